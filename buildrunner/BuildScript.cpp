#include "BuildScript.h"

#include "FileSys.h"
#include "TextLines.h"

#include <filesystem>
#include <system_error>

namespace buildrunner {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The run of letters and digits at pos, upper-cased; pos moves past it.
std::string Word(std::string_view line, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < line.size() && IsLetterOrDigit(line[pos])) ++pos;
    return zfs::UpperAscii(line.substr(start, pos - start));
}

void ParseLine(std::string_view line, TBuildScript& s) {
    std::size_t pos = 0;
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    const std::string key = Word(line, pos);
    if (key.empty()) return;
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    if (pos >= line.size() || line[pos] != '=' || pos + 1 >= line.size()) return;
    ++pos;
    const std::string_view rest = line.substr(pos);
    auto flag = [&](bool& target) { target = Word(line, pos) == "TRUE"; };
    if (key == "AUTOSTART") {
        flag(s.ScriptAutoStart);
    } else if (key == "SHOWINFO") {
        flag(s.ScriptShowInfo);
    } else if (key == "AUTOCLOSE") {
        flag(s.ScriptAutoClose);
        s.AutoCloseNamed = true;
    } else if (key == "MAINSOURCE") {
        s.MainSource = rest;
    } else if (key == "INITSOURCE") {
        s.InitSource = rest;
    } else if (key == "ENDSOURCE") {
        s.EndSource = rest;
    } else if (key == "OUTPUTFILE") {
        s.OutputFile = rest;
    }
}

} // namespace

TBuildScript ParseBuildScript(std::string_view text) {
    TBuildScript script;
    std::size_t pos = 0;
    std::string_view line;
    while (zfs::NextLine(text, pos, line)) ParseLine(line, script);
    return script;
}

std::optional<TBuildScript> ReadBuildScript(const std::string& path, std::string* failure) {
    auto fail = [&](const std::string& message) -> std::optional<TBuildScript> {
        if (failure) *failure = message + " [" + path + "]!";
        return std::nullopt;
    };
    if (!zfs::FileExists(path)) return fail("Build script not found");
    const std::string resolved = zfs::ResolvePath(path);
    std::error_code ec;
    if (std::filesystem::file_size(resolved, ec) > kMaxBuildScriptBytes || ec)
        return fail("This is not a valid Build Script");
    std::string text;
    if (!zfs::ReadWholeFile(resolved, text)) return fail("Could not read");
    if (text.size() > kMaxBuildScriptBytes) return fail("This is not a valid Build Script");
    return ParseBuildScript(text);
}

std::string BuildScriptPath(int argc, const char* const* argv) {
    if (argc >= 2 && argv[1] != nullptr) return argv[1];
    return "asmcfg.ini";
}

} // namespace buildrunner
