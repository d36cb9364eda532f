// One flat open-addressing index from names to entry numbers of a table kept elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zfs {

// The index keeps a hash and an entry number per slot; the owner's table keeps the names, and
// a `same(entry)` callback tells whether an entry holds the name looked for, so each table
// keeps its own rule for equal names (case, scope). Removed names leave tombstones that
// lookups pass over and growth drops, so no probe run is cut.
template <typename Hash = std::uint64_t> class BasicNameIndex {
  public:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    static constexpr std::uint32_t kGone = 0xFFFFFFFEu;

    struct Slot {
        Hash hash = 0;
        std::uint32_t entry = kEmpty;
    };

    // The slot count stays a power of two; firstSize must be one.
    BasicNameIndex() : BasicNameIndex(1024) {}
    explicit BasicNameIndex(std::size_t firstSize) { Clear(firstSize); }

    void Clear(std::size_t firstSize = 1024) {
        slots_.assign(firstSize, Slot{});
        used_ = 0;
    }

    // The entry of the name, or kEmpty.
    template <typename Same> std::uint32_t Find(Hash hash, const Same& same) const {
        const Slot* slot = FindSlot(hash, same);
        return slot == nullptr ? kEmpty : slot->entry;
    }

    // The slot of the name, or null; the caller may store another entry or kGone into it.
    template <typename Same> Slot* FindSlot(Hash hash, const Same& same) {
        return const_cast<Slot*>(std::as_const(*this).FindSlot(hash, same));
    }
    template <typename Same> const Slot* FindSlot(Hash hash, const Same& same) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.entry == kEmpty) return nullptr;
            if (slot.entry != kGone && slot.hash == hash && same(slot.entry)) return &slot;
        }
    }

    // The entry of the name, by reference; a name not there gets a slot whose entry is kEmpty,
    // and the caller stores its entry number there at once.
    template <typename Same> std::uint32_t& Place(Hash hash, const Same& same) {
        if ((used_ + 1) * 2 > slots_.size()) Grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.entry == kEmpty) {
                slot.hash = hash;
                ++used_;
                return slot.entry;
            }
            if (slot.entry != kGone && slot.hash == hash && same(slot.entry)) return slot.entry;
        }
    }

    // Every slot, empty, removed or not, in slot order.
    const std::vector<Slot>& Slots() const { return slots_; }
    // Slots taken by names and tombstones.
    std::size_t Used() const { return used_; }

  private:
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.size() * 2, Slot{});
        used_ = 0;
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.entry >= kGone) continue;
            std::size_t i = static_cast<std::size_t>(slot.hash) & mask;
            while (slots_[i].entry != kEmpty) i = (i + 1) & mask;
            slots_[i] = slot;
            ++used_;
        }
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

using NameIndex = BasicNameIndex<>;

} // namespace zfs
