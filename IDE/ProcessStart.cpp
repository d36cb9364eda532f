#include "ProcessStart.h"

#include "FileSys.h"
#include "UserPrompts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace ide {

bool StartProgram(const std::string& program, const std::vector<std::string>& args) {
    if (program.empty()) return false;
    QStringList list;
    list.reserve(static_cast<qsizetype>(args.size()));
    for (const auto& a : args) list.append(PathToQt(a));
    return QProcess::startDetached(PathToQt(program), list);
}

bool StartCommandLine(const std::string& commandLine) {
    std::vector<std::string> words;
    std::string word;
    for (char c : commandLine) {
        if (c == ' ') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    if (words.empty()) return false;
    std::string program = FileProgramPath(words.front());
    words.erase(words.begin());
    return StartProgram(program, words);
}

std::string FileProgramPath(const std::string& path) {
    std::string resolved = zfs::ResolvePath(path);
    if (!resolved.empty() && resolved.find('/') == std::string::npos) resolved.insert(0, "./");
    return resolved;
}

bool IsExecutableFile(const std::string& path) {
    const std::string resolved = zfs::ResolvePath(path);
    struct stat st {};
    if (::stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return ::access(resolved.c_str(), X_OK) == 0;
}

bool IsDosProgram(std::string_view path, std::string_view head) {
    const auto sep = path.find_last_of("\\/:");
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep)) return false;
    const std::string ext = zfs::UpperAscii(path.substr(dot));
    if (head.starts_with("\x7f"
                         "ELF") ||
        head.starts_with("#!"))
        return false;
    return ext == ".COM" || (ext == ".EXE" && head.starts_with("MZ"));
}

std::vector<std::string> OpenCommand(const std::string& target, bool executable,
                                     std::string_view head, const std::string& dosbox) {
    const bool isUrl = target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0;
    if (isUrl) return {"xdg-open", target};
    if (!dosbox.empty() && IsDosProgram(target, head)) return {dosbox, zfs::ResolvePath(target)};
    if (executable) return {FileProgramPath(target)};
    return {"xdg-open", zfs::ResolvePath(target)};
}

namespace {

bool IsDosNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// DOSBox runs a program given by a long name from a copy under a short one in a folder of its
// own; a small shell removes the folder once DOSBox ends (paths are arguments, never script).
std::vector<std::string> ShortNameCommand(const std::string& dosbox, const std::string& program) {
    const std::string name = std::filesystem::path(program).filename().string();
    std::string pattern = PathFromQt(QDir::tempPath()) + "/zelto-dos-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return {dosbox, program};
    const std::string copy = pattern + "/" + DosShortName(name);
    std::error_code ec;
    if (!std::filesystem::copy_file(program, copy, ec)) {
        std::filesystem::remove_all(pattern, ec);
        return {dosbox, program};
    }
    return {"/bin/sh", "-c", "\"$1\" \"$2\"; rm -rf -- \"$3\"", "zelto-dos", dosbox, copy, pattern};
}

} // namespace

bool IsDosShortName(std::string_view name) {
    const auto dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    for (char c : base)
        if (!IsDosNameChar(c)) return false;
    for (char c : ext)
        if (!IsDosNameChar(c)) return false;
    return true;
}

std::string DosShortName(std::string_view name) {
    const auto dot = name.rfind('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
    auto shorten = [](std::string_view part, std::size_t most) {
        std::string out;
        for (char c : part) {
            if (out.size() == most) break;
            if (IsDosNameChar(c)) out.push_back(zfs::UpperAscii(std::string_view(&c, 1))[0]);
        }
        return out;
    };
    std::string result = shorten(base, 8);
    if (result.empty()) result = "PROGRAM";
    const std::string e = shorten(ext, 3);
    if (!e.empty()) result += "." + e;
    return result;
}

bool OpenWithDesktop(const std::string& target) {
    if (target.empty()) return false;
    std::string head, dosbox;
    if (zfs::FileExists(target)) {
        QFile file(PathToQt(zfs::ResolvePath(target)));
        if (file.open(QIODevice::ReadOnly)) head = file.read(4).toStdString();
        dosbox = PathFromQt(QStandardPaths::findExecutable(QStringLiteral("dosbox")));
    }
    std::vector<std::string> command = OpenCommand(target, IsExecutableFile(target), head, dosbox);
    if (!dosbox.empty() && command.size() == 2 && command[0] == dosbox &&
        !IsDosShortName(std::filesystem::path(command[1]).filename().string()))
        command = ShortNameCommand(dosbox, command[1]);
    const std::string program = std::move(command.front());
    command.erase(command.begin());
    return StartProgram(program, command);
}

} // namespace ide
