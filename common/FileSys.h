// File-system helpers shared by the engine, the IDE and the console assembler.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zfs {

// Paths may use "\" or "/" as separators. A component that does not exist as written is
// matched case-insensitively (ASCII folding, first entry in byte order); an unmatched last
// component keeps its spelling. Returns the path to use for opening or creating.
std::string ResolvePath(std::string_view path);

// A readable regular file (never a directory), after resolution.
bool FileExists(std::string_view path);

// True when both name the same file: by device and inode when both exist, else by resolved
// path under ASCII case folding.
bool SameFile(std::string_view a, std::string_view b);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(std::string_view path, std::string& out);

// Writes a whole file through a temporary file in the target folder and a rename; on failure
// the temporary is removed and any previous file stays. Returns false on failure.
bool AtomicWriteFile(std::string_view path, std::string_view bytes);

// ASCII upper-casing, never locale-dependent.
std::string UpperAscii(std::string_view s);

} // namespace zfs
