// The identifier table: one global name space, lookup, insertion with slot reuse, removal
// and the identifier dump.
#include <algorithm>

#include "FileSys.h"
#include "conAssembler.h"

namespace con {

namespace {
constexpr const char* kKindNames[] = {"DEFINED NAME",   "LABEL/PROCEDURE", "MEMORY LOCATION",
                                      "EQUATE (VALUE)", "EQUATE (STRING)", "MACRO",
                                      "SEGMENT"};
} // namespace

void Assembler::ResetIdents() {
    Idents.assign(1, TIdent{});
    IdentData.assign(1, TIdentData{});
    IdentCount = 0;
    IdentDataCount = 0;
    identIndex_.clear();
    identNames_.clear();
    identNamesBuilt_ = false;
    freeSlots_.clear();
    identFilter_.fill(0);
}

std::int32_t Assembler::FindIdent(std::string_view name) const {
    if (name.empty() || identFilter_[FilterKey(name)] == 0) return -1;
    auto it = identIndex_.find(name);
    if (it == identIndex_.end() || it->second.empty()) return -1;
    return Idents[it->second.front()].dataIndex;
}

const TIdentData* Assembler::FindIdentData(std::string_view name) const {
    const std::int32_t index = FindIdent(name);
    return index < 0 ? nullptr : &IdentData[static_cast<std::size_t>(index)];
}

void Assembler::AddIdent(const std::string& name, std::uint8_t kind, std::uint32_t value1,
                         std::uint32_t value2, const std::string& text, std::uint8_t textLength,
                         std::uint32_t bodyStart, std::uint32_t bodyLines) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = *freeSlots_.begin();
        freeSlots_.erase(freeSlots_.begin());
    } else {
        slot = IdentCount++;
        Idents.emplace_back(); // keep the spare entry
    }
    Idents[slot].name = name;
    CutShort(Idents[slot].name);
    Idents[slot].dataIndex = static_cast<std::int32_t>(IdentDataCount);

    TIdentData& d = IdentData[IdentDataCount++];
    d.kind = kind;
    d.value1 = value1;
    d.value2 = value2;
    d.text = text;
    CutShort(d.text);
    d.textLength = textLength;
    d.bodyStart = bodyStart;
    d.bodyLines = bodyLines;
    IdentData.emplace_back();

    if (!Idents[slot].name.empty()) {
        std::vector<std::uint32_t>& slots = identIndex_[Idents[slot].name];
        if (slots.empty() && identNamesBuilt_) identNames_.insert(Idents[slot].name);
        ++identFilter_[FilterKey(Idents[slot].name)];
        slots.insert(std::upper_bound(slots.begin(), slots.end(), slot), slot);
    }
}

void Assembler::AddDefinedName(const std::string& name, std::uint32_t value1) {
    AddIdent(name, kDefinedName, value1, 0, {}, 0, 0, 0);
}
void Assembler::AddLabelName(const std::string& name, std::uint32_t value1) {
    AddIdent(name, kLabelName, value1, 0, {}, 0, 0, 0);
}
void Assembler::AddMemoryName(const std::string& name, std::uint32_t value1) {
    AddIdent(name, kMemoryName, value1, 0, {}, 0, 0, 0);
}
void Assembler::AddValueEquate(const std::string& name, std::uint32_t value1,
                               std::uint32_t value2) {
    AddIdent(name, kValueEquate, value1, value2, {}, 0, 0, 0);
}
void Assembler::AddStringEquate(const std::string& name, std::uint32_t value1,
                                const std::string& text, std::uint8_t textLength) {
    AddIdent(name, kStringEquate, value1, 0, text, textLength, 0, 0);
}
void Assembler::AddMacroName(const std::string& name, std::uint32_t value1, std::uint32_t bodyStart,
                             std::uint32_t bodyLines) {
    AddIdent(name, kMacroName, value1, 0, {}, 0, bodyStart, bodyLines);
}
void Assembler::AddSegmentName(const std::string& name, std::uint32_t value1) {
    AddIdent(name, kSegmentName, value1, 0, {}, 0, 0, 0);
}

void Assembler::RemoveIdent(const std::string& name) {
    // The name itself and every name that continues it with "." and more characters.
    std::vector<std::uint32_t> doomed;
    if (!name.empty()) {
        const std::string dotted = name + ".";
        auto take = [&](const std::string& key) {
            const std::vector<std::uint32_t>& slots = identIndex_.at(key);
            doomed.insert(doomed.end(), slots.begin(), slots.end());
        };
        // The sorted names are made at the first removal and kept from then on.
        if (!identNamesBuilt_) {
            for (const auto& entry : identIndex_) {
                if (!entry.second.empty()) identNames_.insert(entry.first);
            }
            identNamesBuilt_ = true;
        }
        if (identNames_.contains(name)) take(name);
        for (auto it = identNames_.upper_bound(dotted);
             it != identNames_.end() && it->starts_with(dotted); ++it) {
            take(*it);
        }
    }
    if (doomed.empty()) {
        ReportError("Identifier " + Quoted(name) + " does not exists!");
        return;
    }
    std::sort(doomed.begin(), doomed.end());
    for (std::uint32_t slot : doomed) {
        TIdent& ident = Idents[slot];
        // Code items still naming it take its value now.
        ResolveCodeName(ident.name, ident.dataIndex);
        auto it = identIndex_.find(ident.name);
        if (it != identIndex_.end()) {
            std::vector<std::uint32_t>& slots = it->second;
            const auto gone = std::remove(slots.begin(), slots.end(), slot);
            if (gone != slots.end()) {
                slots.erase(gone, slots.end());
                --identFilter_[FilterKey(ident.name)];
            }
            if (slots.empty()) {
                identIndex_.erase(it);
                identNames_.erase(ident.name);
            }
        }
        ident.name.clear();
        ident.dataIndex = 0;
        freeSlots_.insert(slot);
    }
}

void Assembler::DumpIdents(const std::string& fileName) {
    std::string out = PadRight("NAME", 40) + " TYPE\n";
    out += PadRight("--------", 40) + " --------\n";
    for (std::uint32_t slot = 0; slot < IdentCount; ++slot) {
        const TIdent& ident = Idents[slot];
        if (ident.name.empty()) continue;
        const TIdentData* d = FindIdentData(ident.name);
        out += PadRight(ident.name, 40);
        out += ' ';
        if (d != nullptr && d->kind < std::size(kKindNames)) out += kKindNames[d->kind];
        out += '\n';
    }
    // A dump that cannot be written is shown but leaves the result of the run alone.
    if (!zfs::AtomicWriteFile(fileName, out)) {
        ReportFatalWarning("Can not create output file " + Quoted(fileName) + "!");
    }
}

} // namespace con
