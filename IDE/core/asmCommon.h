// Priority levels of worker threads, as the configuration stores them.
#pragma once

#include <cstdint>

namespace ide {

class Config;

enum class TThreadPriority { Lowest, Lower, Normal, Higher, Highest, TimeCritical };

// Level 0 lowest .. 5 time-critical; any other level is normal.
TThreadPriority ThreadPriorityForLevel(std::int32_t level);

// The priority of the encryptor, decryptor and file-browser threads (threadlv).
TThreadPriority ConfiguredThreadPriority(const Config& cfg);

// The priority of the build thread (asmspeed).
TThreadPriority BuildThreadPriority(const Config& cfg);

} // namespace ide
