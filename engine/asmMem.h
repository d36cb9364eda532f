// The value pool: runs of 64-bit values kept by other tables, and the memo slots.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

struct ValuePoolModule {
    std::vector<std::int64_t> ValuePool;
    std::int64_t PoolWritePos = -1; // -1 = append
    std::array<std::int64_t, 31> MemoSlots{};

    std::int64_t ValuePoolCount() const { return static_cast<std::int64_t>(ValuePool.size()); }
};

void ResetValuePool(ValuePoolModule& p);
// At the write position (which moves on), else at the end.
void PutPoolValue(ValuePoolModule& p, std::int64_t value);
// Makes the puts after it append; the index the first of them takes.
std::int64_t StartPoolRun(ValuePoolModule& p);
// At the end; the puts after it append too.
void AppendPoolValue(ValuePoolModule& p, std::int64_t value);
// The letters of the run of length values at start, to upper or lower case, in place (so
// every table sharing the run sees it); the part of the run outside the pool is left alone.
// The low byte of the value at; 0 outside the pool.
std::uint8_t PoolLowByte(const ValuePoolModule& p, std::uint64_t at);
// A memo slot's value (0 for a slot that is none), and setting it (none: nothing happens).
std::int64_t MemoSlot(const ValuePoolModule& p, std::int64_t slot);
void SetMemoSlot(ValuePoolModule& p, std::int64_t slot, std::int64_t value);
void ChangePoolRunCase(ValuePoolModule& p, std::int64_t start, std::int64_t length, bool upper);

} // namespace engine
