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

} // namespace engine
