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
    idents_.assign(1, TIdent{});
    identData_.assign(1, TIdentData{});
    identTexts_.assign(1, std::string());
    identCount_ = 0;
    identDataCount_ = 0;
    identKeys_.assign(1024, IdentKey{});
    identKeysUsed_ = 0;
    identNext_.clear();
    identNames_.clear();
    identNamesBuilt_ = false;
    freeSlots_.clear();
    identFilter_.fill(0);
}

// The key of the name, or the empty key where it would go.
std::size_t Assembler::FindIdentKey(std::string_view name, std::uint64_t hash) const {
    const std::size_t mask = identKeys_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const IdentKey& k = identKeys_[i];
        if (k.head == -1) return i;
        if (k.head >= 0 && k.hash == hash &&
            WordIs(idents_[static_cast<std::size_t>(k.head)].name, name))
            return i;
    }
}

void Assembler::IndexIdentSlot(std::uint32_t slot) {
    if (identNext_.size() < idents_.size()) identNext_.resize(idents_.size(), -1);
    const std::string& name = idents_[slot].name;
    if ((identKeysUsed_ + 1) * 2 > identKeys_.size()) {
        // Grow, leaving the tombstones behind.
        std::vector<IdentKey> old = std::move(identKeys_);
        identKeys_.assign(old.size() * 2, IdentKey{});
        identKeysUsed_ = 0;
        const std::size_t mask = identKeys_.size() - 1;
        for (const IdentKey& k : old) {
            if (k.head < 0) continue;
            std::size_t i = k.hash & mask;
            while (identKeys_[i].head != -1) i = (i + 1) & mask;
            identKeys_[i] = k;
            ++identKeysUsed_;
        }
    }
    const std::uint64_t hash = IndexHash(name);
    IdentKey& key = identKeys_[FindIdentKey(name, hash)];
    identNext_[slot] = -1;
    if (key.head == -1) {
        key = IdentKey{hash, static_cast<std::int32_t>(slot)};
        ++identKeysUsed_;
        return;
    }
    // Into the chain in slot order, so the first slot of the name stays its head.
    std::int32_t* link = &key.head;
    while (*link >= 0 && static_cast<std::uint32_t>(*link) < slot)
        link = &identNext_[static_cast<std::size_t>(*link)];
    identNext_[slot] = *link;
    *link = static_cast<std::int32_t>(slot);
}

void Assembler::UnindexIdentSlot(std::uint32_t slot) {
    const std::string& name = idents_[slot].name;
    IdentKey& key = identKeys_[FindIdentKey(name, IndexHash(name))];
    if (key.head < 0) return;
    std::int32_t* link = &key.head;
    while (*link >= 0 && static_cast<std::uint32_t>(*link) != slot)
        link = &identNext_[static_cast<std::size_t>(*link)];
    if (*link < 0) return;
    *link = identNext_[slot];
    identNext_[slot] = -1;
    // A name without slots keeps its key as a tombstone until the keys grow.
    if (key.head < 0) key.head = -2;
}

void Assembler::AddIdent(const std::string& name, std::uint8_t kind, std::uint32_t value1,
                         std::uint32_t value2, const std::string& text, std::uint8_t textLength,
                         std::uint32_t bodyStart, std::uint32_t bodyLines) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = *freeSlots_.begin();
        freeSlots_.erase(freeSlots_.begin());
    } else {
        slot = identCount_++;
        idents_.emplace_back(); // keep the spare entry
    }
    idents_[slot].name = name;
    CutShort(idents_[slot].name);
    idents_[slot].dataIndex = static_cast<std::int32_t>(identDataCount_);

    TIdentData& d = identData_[identDataCount_++];
    d.kind = kind;
    d.value1 = value1;
    d.value2 = value2;
    if (!text.empty()) {
        d.text = static_cast<std::uint32_t>(identTexts_.size());
        identTexts_.push_back(text);
        CutShort(identTexts_.back());
    }
    d.textLength = textLength;
    d.bodyStart = bodyStart;
    d.bodyLines = bodyLines;
    identData_.emplace_back();

    if (!idents_[slot].name.empty()) {
        if (identNamesBuilt_ && FirstIdentSlot(idents_[slot].name) < 0)
            identNames_.insert(idents_[slot].name);
        ++identFilter_[FilterKey(idents_[slot].name)];
        IndexIdentSlot(slot);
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
            for (std::int32_t i = FirstIdentSlot(key); i >= 0;
                 i = identNext_[static_cast<std::size_t>(i)])
                doomed.push_back(static_cast<std::uint32_t>(i));
        };
        // The sorted names are made at the first removal and kept from then on.
        if (!identNamesBuilt_) {
            for (const IdentKey& k : identKeys_) {
                if (k.head >= 0) identNames_.insert(idents_[static_cast<std::size_t>(k.head)].name);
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
        TIdent& ident = idents_[slot];
        // Code items still naming it take its value now.
        code_.ResolveName(ident.name, ident.dataIndex);
        if (FirstIdentSlot(ident.name) >= 0) {
            UnindexIdentSlot(slot);
            --identFilter_[FilterKey(ident.name)];
            if (FirstIdentSlot(ident.name) < 0) identNames_.erase(ident.name);
        }
        ident.name.clear();
        ident.dataIndex = 0;
        freeSlots_.insert(slot);
    }
}

void Assembler::DumpIdents(const std::string& fileName) {
    std::string out = PadRight("NAME", 40) + " TYPE\n";
    out += PadRight("--------", 40) + " --------\n";
    for (std::uint32_t slot = 0; slot < identCount_; ++slot) {
        const TIdent& ident = idents_[slot];
        if (ident.name.empty()) continue;
        const TIdentData* d = FindIdentData(ident.name);
        out += PadRight(ident.name, 40);
        out += ' ';
        if (d != nullptr && d->kind < std::size(kKindNames)) out += kKindNames[d->kind];
        out += '\n';
    }
    // A dump that cannot be written is shown but leaves the result of the run alone.
    if (IsIncludedFile(fileName)) {
        diag_.ReportFatalWarning("File " + Quoted(fileName) + " is an input file!");
    } else if (!zfs::AtomicWriteFile(fileName, out)) {
        diag_.ReportFatalWarning("Can not create output file " + Quoted(fileName) + "!");
    }
}

} // namespace con
