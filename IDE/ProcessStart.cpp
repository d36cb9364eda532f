#include "ProcessStart.h"

#include "FileSys.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

namespace ide {

namespace {

// Paths and arguments are bytes; the file-name codec keeps them byte for byte.
QString FromBytes(const std::string& s) {
    return QFile::decodeName(QByteArray::fromStdString(s));
}

} // namespace

bool StartProgram(const std::string& program, const std::vector<std::string>& args) {
    if (program.empty()) return false;
    QStringList list;
    list.reserve(static_cast<qsizetype>(args.size()));
    for (const auto& a : args) list.append(FromBytes(a));
    return QProcess::startDetached(FromBytes(program), list);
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

bool OpenWithDesktop(const std::string& target) {
    if (target.empty()) return false;
    if (IsExecutableFile(target)) return StartProgram(FileProgramPath(target), {});
    const bool isUrl = target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0;
    return StartProgram("xdg-open", {isUrl ? target : zfs::ResolvePath(target)});
}

} // namespace ide
