// Time stamps for the phase banners.
#pragma once

#include <string>

namespace engine {

// Local wall-clock time "hh:mm:ss", with ":mmmm" (milliseconds, four digits) when asked.
std::string TimeStampText(bool withMilliseconds);

} // namespace engine
