// ZeltoCon's instruction table: the entries INSTR lines define, indexed by mnemonic (a
// group) and, within a group, by the low bytes of the two type codes, each list in table
// order.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "NameIndex.h"
#include "conNames.h"

namespace con {

inline constexpr std::size_t kInstrDataLength = 31;

// An entry of the instruction table: plain data, so that a large database costs no
// allocation per entry.
struct TInstr {
    std::uint32_t group = 0; // the mnemonic, an index of the group names
    std::uint32_t type1 = 0;
    std::uint32_t type2 = 0;
    // The next entry of the same group and low type bytes in table order; 0 = none (entry 0
    // is never a next one).
    std::uint32_t next = 0;
    // In upper case; its hex pairs are read when an encoding plan is made from it.
    std::array<char, kInstrDataLength> data{};
    std::string_view Data() const { return {data.data(), data.size()}; }
};

// No entry, no group.
inline constexpr std::uint32_t kNoEntry = 0x7FFFFFFF;

class InstrTable {
    // Defined before the lookups that use it, for its return type.
    auto SameName(std::string_view mnemonic) const {
        return
            [this, mnemonic](std::uint32_t group) { return WordIs(groupNames_[group], mnemonic); };
    }

  public:
    InstrTable() { Clear(); }
    void Clear();
    // Room for this many entries, for an empty table: a database's lines are a bound.
    void Reserve(std::size_t entries);

    // The group of a mnemonic, or kNoEntry.
    std::uint32_t FindGroup(std::string_view mnemonic) const {
        if (count_ == 0) return kNoEntry;
        if (IsShortName(mnemonic)) {
            const std::uint64_t key = PackName(mnemonic);
            const std::size_t mask = shortNames_.size() - 1;
            for (std::size_t i = ShortHome(key, mnemonic.size()) & mask;; i = (i + 1) & mask) {
                const ShortName& slot = shortNames_[i];
                if (slot.group == zfs::NameIndex::kEmpty) return kNoEntry;
                if (slot.key == key && slot.length == mnemonic.size()) return slot.group;
            }
        }
        const std::uint32_t group = names_.Find(IndexHash(mnemonic), SameName(mnemonic));
        return group == zfs::NameIndex::kEmpty ? kNoEntry : group;
    }
    // The group's mnemonic is no statement word, so a line it begins needs no statement
    // lookups.
    bool IsPlain(std::uint32_t group) const { return groupPlain_[group]; }
    // The first entry of a group and type pair in table order, or kNoEntry.
    std::uint32_t ListHead(std::uint32_t group, std::uint16_t types) const;

    // The entry the next INSTR line fills in (its data); Add then makes it part of the table.
    TInstr& Spare() { return entries_[count_]; }
    // statementWord tells whether a new group's mnemonic is a statement word.
    void Add(std::string_view mnemonic, std::uint32_t type1, std::uint32_t type2,
             bool (*statementWord)(std::string_view));

    // The entries, with one spare entry beyond the count.
    const std::vector<TInstr>& Entries() const { return entries_; }
    const TInstr& Entry(std::uint32_t index) const { return entries_[index]; }
    std::uint32_t Count() const { return count_; }
    std::string_view Mnemonic(const TInstr& entry) const { return groupNames_[entry.group]; }

  private:
    // A list is chained through the entries' next fields.
    struct PairSlot {
        std::uint32_t key = 0;   // group << 16 | type pair
        std::uint32_t first = 0; // first entry + 1; 0 = empty slot
        std::uint32_t last = 0;
    };
    std::size_t PairSlotOf(std::uint32_t key) const;
    // The group of a mnemonic, made when it has none.
    std::uint32_t Group(std::string_view mnemonic, bool (*statementWord)(std::string_view));

    // Mnemonics of one to eight characters (every usual one) are found by their characters
    // packed into a word, one compare a slot; longer ones by names_.
    static bool IsShortName(std::string_view name) { return name.size() - 1 < 8; }
    static std::uint64_t PackName(std::string_view name) {
        const char* p = name.data();
        const std::size_t n = name.size();
        if (n >= 4) {
            // Two loads that may overlap, the second one's bytes in their places.
            std::uint32_t first, last;
            std::memcpy(&first, p, 4);
            std::memcpy(&last, p + n - 4, 4);
            return first | static_cast<std::uint64_t>(last) << (8 * (n - 4));
        }
        std::uint64_t key = static_cast<unsigned char>(p[0]);
        if (n > 1) key |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[1])) << 8;
        if (n > 2) key |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[2])) << 16;
        return key;
    }
    static std::size_t ShortHome(std::uint64_t key, std::size_t length) {
        return static_cast<std::size_t>(((key ^ length) * 0x9e3779b97f4a7c15ull) >> 40);
    }
    struct ShortName {
        std::uint64_t key = 0;
        std::uint32_t group = zfs::NameIndex::kEmpty; // kEmpty: a free slot
        std::uint32_t length = 0;
    };
    // The group of a short mnemonic by reference, kEmpty when new (the caller stores it).
    std::uint32_t& PlaceShort(std::string_view mnemonic);

    std::vector<TInstr> entries_;
    std::uint32_t count_ = 0;
    std::vector<ShortName> shortNames_; // sizes are powers of two, at most half full
    std::size_t shortUsed_ = 0;
    zfs::NameIndex names_; // longer mnemonics -> group
    std::vector<std::string> groupNames_;
    // By group: the mnemonic is no statement word (of a conditional, directive, header
    // word, data definition or INSTR).
    std::vector<bool> groupPlain_;
    std::vector<PairSlot> pairs_; // sizes are powers of two
    std::size_t pairsUsed_ = 0;
    std::uint32_t lastGroup_ = 0; // the group of the last entry
};

} // namespace con
