// ZeltoCon's identifier table: one global name space of name slots and their data records,
// lookup, insertion with slot reuse and removal.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "NameIndex.h"
#include "conNames.h"

namespace con {

enum IdentKind : std::uint8_t {
    kDefinedName = 0,
    kLabelName = 1,
    kMemoryName = 2,
    kValueEquate = 3,
    kStringEquate = 4,
    kMacroName = 5,
    kSegmentName = 6,
};

// A name slot: its name lies in the table's name text (IdentTable::NameOf reads it), so a
// large source's labels take few pages.
struct TIdent {
    std::uint64_t nameAt = 0;
    std::uint32_t nameLength = 0; // 0 = free slot
    std::int32_t dataIndex = 0;
};

// A record is written once; a label's, the common one, has no text, which lives apart so
// that records stay small (IdentTable::TextOf reads it).
struct TIdentData {
    std::uint8_t kind = 0;
    std::uint8_t textLength = 0;
    std::uint32_t value1 = 0;
    std::uint32_t value2 = 0;
    std::uint32_t text = 0; // index of the text; 0 = none
    std::uint32_t bodyStart = 0;
    std::uint32_t bodyLines = 0;
};

// What a reference may point at: every record but a text and a macro.
constexpr bool HasAddress(const TIdentData& d) {
    return d.kind != kStringEquate && d.kind != kMacroName;
}

class IdentTable {
  public:
    IdentTable() { Clear(); }
    void Clear();

    // Room for the identifiers of a source of that many lines, so that the tables of a large
    // one do not grow by copying themselves again and again. Only the room taken is touched.
    void Reserve(std::uint32_t lines);

    // The data index of a name, or -1.
    std::int32_t Find(std::string_view name) const {
        const std::int32_t slot = FirstSlot(name);
        return slot < 0 ? -1 : slots_[static_cast<std::size_t>(slot)].dataIndex;
    }
    // The data record of a name, or null.
    const TIdentData* FindData(std::string_view name) const {
        const std::int32_t index = Find(name);
        return index < 0 ? nullptr : &records_[static_cast<std::size_t>(index)];
    }
    // A slot's name, valid until the next name is added.
    std::string_view NameOf(const TIdent& ident) const {
        return {nameText_.data() + ident.nameAt, ident.nameLength};
    }
    // The text of a string equate's record.
    std::string_view TextOf(const TIdentData& d) const { return texts_[d.text]; }

    void AddDefinedName(const std::string& name, std::uint32_t value1);
    void AddLabelName(const std::string& name, std::uint32_t value1);
    void AddMemoryName(const std::string& name, std::uint32_t value1);
    void AddValueEquate(const std::string& name, std::uint32_t value1, std::uint32_t value2);
    void AddStringEquate(const std::string& name, std::uint32_t value1, const std::string& text,
                         std::uint8_t textLength);
    void AddMacroName(const std::string& name, std::uint32_t value1, std::uint32_t bodyStart,
                      std::uint32_t bodyLines);
    void AddSegmentName(const std::string& name, std::uint32_t value1);

    // Removes the name and every name that continues it with "." and more characters, in
    // slot order; removed(name, data index) sees each slot first. False when there is none.
    template <typename Removed> bool Remove(const std::string& name, const Removed& removed) {
        const std::vector<std::uint32_t> doomed = SlotsToRemove(name);
        for (std::uint32_t slot : doomed) {
            removed(NameOf(slots_[slot]), slots_[slot].dataIndex);
            Release(slot);
        }
        return !doomed.empty();
    }

    // Name slots and data records, each with one spare entry at the end.
    const std::vector<TIdent>& Slots() const { return slots_; }
    const std::vector<TIdentData>& Records() const { return records_; }
    std::uint32_t SlotCount() const { return static_cast<std::uint32_t>(slots_.size() - 1); }
    std::uint32_t RecordCount() const { return static_cast<std::uint32_t>(records_.size() - 1); }
    // Record index, below RecordCount().
    const TIdentData& Record(std::uint32_t index) const { return records_[index]; }

  private:
    void Add(const std::string& name, std::uint8_t kind, std::uint32_t value1, std::uint32_t value2,
             const std::string& text, std::uint8_t textLength, std::uint32_t bodyStart,
             std::uint32_t bodyLines);
    // Sorted slots of the name and its dotted names.
    std::vector<std::uint32_t> SlotsToRemove(const std::string& name);
    void Release(std::uint32_t slot);

    std::vector<TIdent> slots_;
    // The slots' names one after another; a freed slot's name stays until the table is cleared.
    std::string nameText_;
    std::vector<TIdentData> records_;
    std::vector<std::string> texts_; // entry 0 is the empty text

    // Lookup indexes; they keep the meaning of a first match in table order.
    // Name slots by name: open addressing over the first slot of each name; the slots of
    // one name are chained in slot order through next_ (parallel to slots_).
    // Half-width hashes: the index is touched page by page as a large source's labels come in,
    // and the name is compared anyway.
    using KeyIndex = zfs::BasicNameIndex<std::uint32_t>;
    static std::uint32_t KeyHash(std::string_view name) {
        return static_cast<std::uint32_t>(IndexHash(name));
    }
    KeyIndex keys_;                   // a name's entry is its first slot, or kGone once it has none
    std::vector<std::uint32_t> next_; // kEnd ends a chain
    static constexpr std::uint32_t kEnd = KeyIndex::kEmpty;
    auto SameName(std::string_view name) const {
        return [this, name](std::uint32_t slot) { return WordIs(NameOf(slots_[slot]), name); };
    }
    void IndexSlot(std::uint32_t slot);
    void UnindexSlot(std::uint32_t slot);
    // Most words that name no identifier are told apart by the filter, inline.
    std::int32_t FirstSlot(std::string_view name) const {
        if (name.empty() || filter_[FilterKey(name)] == 0) return -1;
        const std::uint32_t slot = keys_.Find(KeyHash(name), SameName(name));
        return slot == kEnd ? -1 : static_cast<std::int32_t>(slot);
    }
    std::set<std::string> names_; // sorted, for the dotted names of Remove
    bool namesBuilt_ = false;
    std::set<std::uint32_t> freeSlots_;
    // Live names by first character and length (15 = longer): most words that name no
    // identifier (mnemonics, registers) are told apart without a lookup.
    std::array<std::uint32_t, 256 * 16> filter_{};
    static std::size_t FilterKey(std::string_view name) {
        return static_cast<unsigned char>(name[0]) * 16u + (name.size() < 15 ? name.size() : 15u);
    }
};

} // namespace con
