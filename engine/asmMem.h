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
void PutPoolValue(ValuePoolModule& p, std::int64_t value);

} // namespace engine
