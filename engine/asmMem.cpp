#include "asmMem.h"

namespace engine {

void ResetValuePool(ValuePoolModule& p) {
    p = ValuePoolModule{};
}

void PutPoolValue(ValuePoolModule& p, std::int64_t value) {
    if (p.PoolWritePos >= 0 && p.PoolWritePos < p.ValuePoolCount()) {
        p.ValuePool[static_cast<std::size_t>(p.PoolWritePos)] = value;
        ++p.PoolWritePos;
        return;
    }
    // A write position past the pool's end appends, so no caller can write out of bounds.
    if (p.PoolWritePos >= 0) p.PoolWritePos = p.ValuePoolCount() + 1;
    p.ValuePool.push_back(value);
}

std::int64_t StartPoolRun(ValuePoolModule& p) {
    p.PoolWritePos = -1;
    return p.ValuePoolCount();
}

void AppendPoolValue(ValuePoolModule& p, std::int64_t value) {
    p.PoolWritePos = -1;
    p.ValuePool.push_back(value);
}

std::uint8_t PoolLowByte(const ValuePoolModule& p, std::uint64_t at) {
    return at < p.ValuePool.size() ? static_cast<std::uint8_t>(p.ValuePool[at] & 0xFF) : 0;
}

std::int64_t MemoSlot(const ValuePoolModule& p, std::int64_t slot) {
    return slot >= 0 && static_cast<std::size_t>(slot) < p.MemoSlots.size()
               ? p.MemoSlots[static_cast<std::size_t>(slot)]
               : 0;
}

void SetMemoSlot(ValuePoolModule& p, std::int64_t slot, std::int64_t value) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < p.MemoSlots.size())
        p.MemoSlots[static_cast<std::size_t>(slot)] = value;
}

void ChangePoolRunCase(ValuePoolModule& p, std::int64_t start, std::int64_t length, bool upper) {
    const std::int64_t count = p.ValuePoolCount();
    if (start < 0 || length <= 0 || start >= count) return;
    const std::int64_t end = length > count - start ? count : start + length;
    for (std::int64_t i = start; i < end; ++i) {
        std::int64_t& v = p.ValuePool[static_cast<std::size_t>(i)];
        if (upper && v >= 'a' && v <= 'z') v -= 32;
        if (!upper && v >= 'A' && v <= 'Z') v += 32;
    }
}

} // namespace engine
