#include "asmFunc.h"

#include <ctime>

#include "asmConv.h"

namespace engine {

std::string TimeStampText(bool withMilliseconds) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    ::localtime_r(&now.tv_sec, &local);
    std::string t = zfs::IntToPaddedStr('0', 2, local.tm_hour) + ":" +
                    zfs::IntToPaddedStr('0', 2, local.tm_min) + ":" +
                    zfs::IntToPaddedStr('0', 2, local.tm_sec);
    if (withMilliseconds) t += ":" + zfs::IntToPaddedStr('0', 4, now.tv_nsec / 1000000);
    return t;
}

} // namespace engine
