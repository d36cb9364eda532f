// Worker-thread priority levels.
#include "asmCommon.h"

#include "asmCfg.h"

namespace ide {

TThreadPriority ThreadPriorityForLevel(std::int32_t level) {
    switch (level) {
    case 0:
        return TThreadPriority::Lowest;
    case 1:
        return TThreadPriority::Lower;
    case 3:
        return TThreadPriority::Higher;
    case 4:
        return TThreadPriority::Highest;
    case 5:
        return TThreadPriority::TimeCritical;
    default:
        return TThreadPriority::Normal;
    }
}

TThreadPriority ConfiguredThreadPriority(const Config& cfg) {
    return ThreadPriorityForLevel(cfg.EditorCfg.threadlv);
}

TThreadPriority BuildThreadPriority(const Config& cfg) {
    return ThreadPriorityForLevel(cfg.BuildCfg.asmspeed);
}

} // namespace ide
