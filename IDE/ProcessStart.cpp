#include "ProcessStart.h"

#include "FileSys.h"
#include "PathName.h"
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
    const std::string ext = zfs::UpperAscii(zfs::ExtensionOf(path));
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

// A path DOSBox's MOUNT takes as written: printable ASCII without the quote that would end it
// or the percent sign its start-up lines expand.
bool IsPlainDosboxPath(std::string_view path) {
    for (char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7e || c == '"' || c == '%') return false;
    }
    return true;
}

// DOS cannot start a program with a long name. DOSBox starts it by a short name from a second
// drive, a private folder holding a link to it, while the program's own folder is the current
// drive, so what the program writes beside itself stays there; a folder MOUNT cannot take as
// written is reached through a link too. A small shell removes the private folder once DOSBox
// ends (paths are arguments, never script).
std::vector<std::string> ShortNameCommand(const std::string& dosbox, const std::string& program) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path path = fs::absolute(program, ec).lexically_normal();
    if (ec) return {dosbox, program};
    std::string temp = PathFromQt(QDir::tempPath());
    if (!IsPlainDosboxPath(temp)) temp = "/tmp";
    std::string folder = temp + "/zelto-dos-XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) return {dosbox, program};
    const std::string shortName = DosShortName(path.filename().string());
    const std::string drive = folder + "/D";
    std::string own = path.parent_path().string();
    fs::create_directory(drive, ec);
    if (!ec) fs::create_symlink(path, drive + "/" + shortName, ec);
    if (!ec && !IsPlainDosboxPath(own)) {
        fs::create_directory_symlink(own, folder + "/C", ec);
        own = folder + "/C";
    }
    if (ec) {
        fs::remove_all(folder, ec);
        return {dosbox, program};
    }
    return {"/bin/sh",
            "-c",
            "dir=$1; shift; \"$@\"; rm -rf -- \"$dir\"",
            "zelto-dos",
            folder,
            dosbox,
            "-c",
            "MOUNT C \"" + own + "\"",
            "-c",
            "C:",
            "-c",
            "MOUNT D \"" + drive + "\"",
            "-c",
            "D:\\" + shortName};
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
