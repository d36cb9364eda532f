// Taking a path apart into folder, file name and extension: one separator rule for every
// reader, written down in common/README.md.
#pragma once

#include <string>
#include <string_view>

namespace zfs {

// "\" and "/": what divides folders in every path, on disk and in a file.
constexpr bool IsFolderSeparator(char c) {
    return c == '\\' || c == '/';
}

// A folder separator or ":", which ends a drive. Where a name is taken apart (file name,
// directory, extension) both count, so "C:x" has the file name "x" everywhere, and a name read
// from a file must hold none of them.
constexpr bool IsNameSeparator(char c) {
    return IsFolderSeparator(c) || c == ':';
}

// Everything after the last name separator.
std::string_view FileNamePart(std::string_view path);

// Everything after the last folder separator: the entry a path on disk names, where ":" is an
// ordinary character ("dir/C:x" names the entry "C:x").
std::string_view EntryNamePart(std::string_view path);

// The extension with its ".": from the last "." after the last name separator; empty when
// there is none. A "." in the first position counts (".asm" is all extension).
std::string_view ExtensionOf(std::string_view path);

// The folder with "/" appended when it does not end in a folder separator.
std::string FolderWithSeparator(std::string_view folder);

// A file name read from a file (package, compiler file, DQF) that may be created as it is: not
// empty, "." or "..", and without name separator or control byte.
bool IsPlainFileName(std::string_view name);

// A folder read from a file, as it is put beneath the folder chosen for it: without a leading
// drive ("C:") and without leading and trailing folder separators, so that "C:\\x", "\\x" and
// "x" all mean "x" to every reader.
std::string_view PackedSubFolder(std::string_view folder);

// A folder (after PackedSubFolder) that stays beneath the folder it is put in: no ".." part
// (parts divided by folder separators) and no control byte.
bool IsSafeSubFolder(std::string_view folder);

} // namespace zfs
