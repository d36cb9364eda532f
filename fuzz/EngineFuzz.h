// One engine run per input for the engine harnesses, with a watchdog that presses the stop
// flag of a run that takes too long: only a loop that ignores the flag can still time out.
#pragma once

#include <string>
#include <string_view>

namespace zfuzz {

// Assembles and builds main with the given init and end sources (paths in the scratch folder).
void RunEngine(std::string_view main, std::string_view init, std::string_view end);

// A small initial data source: the repository's, with a few instructions only.
const std::string& SmallInit();

} // namespace zfuzz
