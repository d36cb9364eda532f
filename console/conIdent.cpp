// The identifier table (conIdent.h) and the identifier dump.
#include "conIdent.h"

#include <algorithm>

#include "FileSys.h"
#include "conAssembler.h"

namespace con {

namespace {
constexpr const char* kKindNames[] = {"DEFINED NAME",   "LABEL/PROCEDURE", "MEMORY LOCATION",
                                      "EQUATE (VALUE)", "EQUATE (STRING)", "MACRO",
                                      "SEGMENT"};
} // namespace

void IdentTable::Clear() {
    slots_.assign(1, TIdent{});
    nameText_.clear();
    records_.assign(1, TIdentData{});
    texts_.assign(1, std::string());
    keys_.Clear();
    next_.clear();
    names_.clear();
    namesBuilt_ = false;
    freeSlots_.clear();
    filter_.fill(0);
}

void IdentTable::Reserve(std::uint32_t lines) {
    // Seldom more than one name in four lines; a bound keeps the address space asked for small.
    const std::size_t n = std::min<std::size_t>(lines / 4, std::size_t{1} << 20) + 1;
    if (n <= slots_.capacity()) return;
    slots_.reserve(n);
    // Room for the usual names; the pages are touched only as names come in.
    nameText_.reserve(n * 16);
    records_.reserve(n);
    next_.reserve(n);
}

void IdentTable::IndexSlot(std::uint32_t slot) {
    while (next_.size() < slots_.size()) next_.push_back(kEnd);
    const std::string_view name = NameOf(slots_[slot]);
    // Into the chain in slot order, so the first slot of the name stays its head.
    std::uint32_t* link = &keys_.Place(KeyHash(name), SameName(name));
    while (*link != kEnd && *link < slot) link = &next_[*link];
    next_[slot] = *link;
    *link = slot;
}

void IdentTable::UnindexSlot(std::uint32_t slot) {
    const std::string_view name = NameOf(slots_[slot]);
    KeyIndex::Slot* key = keys_.FindSlot(KeyHash(name), SameName(name));
    if (key == nullptr) return;
    std::uint32_t* link = &key->entry;
    while (*link != kEnd && *link != slot) link = &next_[*link];
    if (*link == kEnd) return;
    *link = next_[slot];
    next_[slot] = kEnd;
    // A name without slots keeps its key as a tombstone until the keys grow.
    if (key->entry == kEnd) key->entry = KeyIndex::kGone;
}

void IdentTable::Add(const std::string& name, std::uint8_t kind, std::uint32_t value1,
                     std::uint32_t value2, const std::string& text, std::uint8_t textLength,
                     std::uint32_t bodyStart, std::uint32_t bodyLines) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = *freeSlots_.begin();
        freeSlots_.erase(freeSlots_.begin());
    } else {
        slot = SlotCount();
        slots_.emplace_back(); // keep the spare entry
    }
    TIdent& ident = slots_[slot];
    ident.nameAt = nameText_.size();
    ident.nameLength = static_cast<std::uint32_t>(std::min(name.size(), kMaxShort));
    nameText_.append(name, 0, ident.nameLength);
    const std::uint32_t record = RecordCount();
    ident.dataIndex = static_cast<std::int32_t>(record);

    TIdentData& d = records_[record];
    d.kind = kind;
    d.value1 = value1;
    d.value2 = value2;
    if (!text.empty()) {
        d.text = static_cast<std::uint32_t>(texts_.size());
        texts_.push_back(text);
        CutShort(texts_.back());
    }
    d.textLength = textLength;
    d.bodyStart = bodyStart;
    d.bodyLines = bodyLines;
    records_.emplace_back();

    if (ident.nameLength != 0) {
        const std::string_view stored = NameOf(ident);
        if (namesBuilt_ && FirstSlot(stored) < 0) names_.emplace(stored);
        ++filter_[FilterKey(stored)];
        IndexSlot(slot);
    }
}

void IdentTable::AddDefinedName(const std::string& name, std::uint32_t value1) {
    Add(name, kDefinedName, value1, 0, {}, 0, 0, 0);
}
void IdentTable::AddLabelName(const std::string& name, std::uint32_t value1) {
    Add(name, kLabelName, value1, 0, {}, 0, 0, 0);
}
void IdentTable::AddMemoryName(const std::string& name, std::uint32_t value1) {
    Add(name, kMemoryName, value1, 0, {}, 0, 0, 0);
}
void IdentTable::AddValueEquate(const std::string& name, std::uint32_t value1,
                                std::uint32_t value2) {
    Add(name, kValueEquate, value1, value2, {}, 0, 0, 0);
}
void IdentTable::AddStringEquate(const std::string& name, std::uint32_t value1,
                                 const std::string& text, std::uint8_t textLength) {
    Add(name, kStringEquate, value1, 0, text, textLength, 0, 0);
}
void IdentTable::AddMacroName(const std::string& name, std::uint32_t value1,
                              std::uint32_t bodyStart, std::uint32_t bodyLines) {
    Add(name, kMacroName, value1, 0, {}, 0, bodyStart, bodyLines);
}
void IdentTable::AddSegmentName(const std::string& name, std::uint32_t value1) {
    Add(name, kSegmentName, value1, 0, {}, 0, 0, 0);
}

std::vector<std::uint32_t> IdentTable::SlotsToRemove(const std::string& name) {
    std::vector<std::uint32_t> doomed;
    if (!name.empty()) {
        const std::string dotted = name + ".";
        auto take = [&](const std::string& key) {
            const std::int32_t first = FirstSlot(key);
            if (first < 0) return;
            for (auto i = static_cast<std::uint32_t>(first); i != kEnd; i = next_[i])
                doomed.push_back(i);
        };
        // The sorted names are made at the first removal and kept from then on.
        if (!namesBuilt_) {
            for (const KeyIndex::Slot& k : keys_.Slots()) {
                if (k.entry < KeyIndex::kGone) names_.emplace(NameOf(slots_[k.entry]));
            }
            namesBuilt_ = true;
        }
        if (names_.contains(name)) take(name);
        for (auto it = names_.upper_bound(dotted); it != names_.end() && it->starts_with(dotted);
             ++it) {
            take(*it);
        }
    }
    std::sort(doomed.begin(), doomed.end());
    return doomed;
}

void IdentTable::Release(std::uint32_t slot) {
    TIdent& ident = slots_[slot];
    const std::string_view name = NameOf(ident);
    if (FirstSlot(name) >= 0) {
        UnindexSlot(slot);
        --filter_[FilterKey(name)];
        if (FirstSlot(name) < 0) names_.erase(std::string(name));
    }
    ident = TIdent{};
    freeSlots_.insert(slot);
}

void Assembler::RemoveIdent(const std::string& name) {
    const bool removed =
        idents_.Remove(name, [this](std::string_view slotName, std::int32_t index) {
            code_.ResolveName(slotName, index);
        });
    if (!removed) ReportError("Identifier " + Quoted(name) + " does not exists!");
}

void Assembler::DumpIdents(const std::string& fileName) {
    std::string out = PadRight("NAME", 40) + " TYPE\n";
    out += PadRight("--------", 40) + " --------\n";
    for (std::uint32_t slot = 0; slot < idents_.SlotCount(); ++slot) {
        const std::string_view name = idents_.NameOf(idents_.Slots()[slot]);
        if (name.empty()) continue;
        const TIdentData* d = idents_.FindData(name);
        out += PadRight(name, 40);
        out += ' ';
        if (d != nullptr && d->kind < std::size(kKindNames)) out += kKindNames[d->kind];
        out += '\n';
    }
    // A dump that cannot be written is shown but leaves the result of the run alone.
    if (IsRunFile(fileName)) {
        diag_.ReportFatalWarning("File " + Quoted(fileName) + " is an input file!");
    } else if (!zfs::AtomicWriteFile(fileName, out)) {
        diag_.ReportFatalWarning("Can not create output file " + Quoted(fileName) + "!");
    }
}

} // namespace con
