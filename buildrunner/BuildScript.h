// The build script of Zelto: lines of key, "=" and value naming the sources and the output
// file and saying whether to build at once, show source information and close after a clean
// build.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace buildrunner {

struct TBuildScript {
    bool ScriptAutoStart = true;
    bool ScriptShowInfo = false;
    bool ScriptAutoClose = false;
    // AUTOCLOSE was named; otherwise the window keeps its own setting.
    bool AutoCloseNamed = false;
    std::string MainSource;
    std::string InitSource;
    std::string EndSource;
    std::string OutputFile;
};

// The values of a script's text, starting from the defaults; malformed lines are ignored.
TBuildScript ParseBuildScript(std::string_view text);

// A real script names four paths and three switches; a larger file is refused.
inline constexpr std::uint64_t kMaxBuildScriptBytes = 1u << 20;

// The script at path; nothing when no readable file is there or it is over the limit. failure,
// when given, receives what to tell the user then: the script is missing, is none, or could
// not be read.
std::optional<TBuildScript> ReadBuildScript(const std::string& path,
                                            std::string* failure = nullptr);

// The first command-line argument, or "asmcfg.ini" in the working folder without one.
std::string BuildScriptPath(int argc, const char* const* argv);

} // namespace buildrunner
