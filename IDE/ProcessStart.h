// Starting programs and opening files, folders and URLs: no shell is ever involved, and
// every start is detached so the IDE never waits for what it started.
#pragma once

#include <string>
#include <vector>

namespace ide {

// Starts a program with the given arguments. False when it could not be started.
bool StartProgram(const std::string& program, const std::vector<std::string>& args);

// A command line split at blanks (no quoting): the first word is the program, a file path.
bool StartCommandLine(const std::string& commandLine);

// A regular file with execute permission is started itself; anything else (a document, a
// folder, a URL) is handed to the desktop's opener.
bool OpenWithDesktop(const std::string& target);

// A file path as a program to start: resolved, and never a bare name, which the start would
// look up in the search path instead of the current folder.
std::string FileProgramPath(const std::string& path);

// True for a regular file the user may execute.
bool IsExecutableFile(const std::string& path);

} // namespace ide
