// The rows a grid drew last, kept by row number modulo the slot count: a view asks for one
// row's cells one after another, and a screen holds far fewer rows than slots.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace ide {

class RowCache {
  public:
    using Cells = std::vector<std::string>;
    static constexpr std::size_t Slots = 256;

    // The row's cells when kept, else null.
    const Cells* Find(int row) const {
        const Slot& slot = slots_[Index(row)];
        return slot.row == row ? &slot.cells : nullptr;
    }
    const Cells& Put(int row, Cells cells) {
        Slot& slot = slots_[Index(row)];
        slot.row = row;
        slot.cells = std::move(cells);
        return slot.cells;
    }
    void Clear() { slots_.fill(Slot{}); }

  private:
    struct Slot {
        int row = -1;
        Cells cells;
    };
    static std::size_t Index(int row) { return static_cast<std::size_t>(row) % Slots; }
    std::array<Slot, Slots> slots_;
};

} // namespace ide
