// Starting programs and opening files, folders and URLs: no shell is ever involved, and
// every start is detached so the IDE never waits for what it started.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ide {

// Starts a program with the given arguments. False when it could not be started.
bool StartProgram(const std::string& program, const std::vector<std::string>& args);

// A command line split at blanks (no quoting): the first word is the program, a file path.
bool StartCommandLine(const std::string& commandLine);

// A DOS program runs in DOSBox when dosbox is on the search path; otherwise a regular file
// with execute permission is started itself and anything else (a document, a folder, a URL) is
// handed to the desktop's opener.
bool OpenWithDesktop(const std::string& target);

// A DOS program: a file whose extension is ".COM", or ".EXE" with contents beginning with
// "MZ", either way not a Linux executable (ELF file or "#!" script). head is the file's first
// bytes (at least four when the file has them).
bool IsDosProgram(std::string_view path, std::string_view head);

// DOS knows only names of up to 8 characters with an extension of up to 3, of its own
// character set. DosShortName makes one from a longer name (upper case, other characters
// dropped), the name by which DOSBox starts a program with a long name.
bool IsDosShortName(std::string_view name);
std::string DosShortName(std::string_view name);

// The program and arguments OpenWithDesktop starts for target, from what it found: whether
// target is an executable regular file, its first bytes, and dosbox's path (empty when
// dosbox is not on the search path).
std::vector<std::string> OpenCommand(const std::string& target, bool executable,
                                     std::string_view head, const std::string& dosbox);

// A file path as a program to start: resolved, and never a bare name, which the start would
// look up in the search path instead of the current folder.
std::string FileProgramPath(const std::string& path);

// True for a regular file the user may execute.
bool IsExecutableFile(const std::string& path);

} // namespace ide
