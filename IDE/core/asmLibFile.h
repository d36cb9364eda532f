// Libraries: a named set of source files (members) built into an initial and an end data
// source. The library document with its member operations, the library file ".zlb", the
// library package ".zlp" and the library build.
#pragma once

#include "asmPack.h"
#include "asmProj.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ide {

inline constexpr std::string_view kLibrarySignature = "ZLB_0001";
inline constexpr std::string_view kLibPackageSignature = "ZLP_0001";
inline constexpr std::string_view kLibraryExt = "zlb";
inline constexpr std::string_view kLibPackageExt = "zlp";

// The member grid: "#", file, folder, initial/end, in package, build, description.
inline constexpr int kLibColumnCount = 7;
using TLibColumnWidths = std::array<std::uint16_t, kLibColumnCount>;
inline constexpr TLibColumnWidths kLibColumnWidths{64, 160, 160, 128, 128, 128, 160};
inline constexpr std::array<std::string_view, kLibColumnCount> kLibColumnHeadings{
    "#", "FileName", "Folder", "Initial/End", "Inc. in Package", "Build", "Description"};

// One member.
struct TLibFile {
    std::string file;    // full path
    std::string folder;  // target folder on install: empty, relative, or with a drive ("X:")
    bool initial = true; // true: initial data source; false: end data source
    bool inPackage = true;
    bool build = true;
    std::string description;
};

// The settings page: the five strings of the library file, in their order.
struct TLibSettings {
    std::string description;
    std::string author;
    std::string initialOutput; // built initial data source
    std::string endOutput;     // built end data source
    std::string filters;       // file-dialog filter for adding members
};

// What a library file holds.
struct TLibContent {
    TLibSettings settings;
    TLibColumnWidths widths = kLibColumnWidths;
    std::vector<TLibFile> members;
};

// A library as its window edits it. The window copies its settings fields and column widths
// into it before saving, packing or building, and shows them again afterwards.
struct TLibrary : TLibContent {
    std::string path;              // the ".zlb" file; the window's caption
    std::string descriptionPreset; // description of the list entry that opened it
    bool saved = true;
};

// Outcome of a library operation: ok, or the error box's text.
using LibResult = ProjResult;

// The library file and the package.

// Parses a whole library file. False for a foreign signature or a record or count past the
// end; out is set only on success. Widths beyond the seventh are
// read and dropped; a file with fewer keeps the others of out.widths.
bool ParseLibraryFile(std::string bytes, TLibContent& out);

// The bytes of a library file. Throws zfs::TextTooLongError for a text over 255
// characters.
std::string LibraryFileBytes(const TLibContent& lib);

// A package as read, before anything of it is written.
struct TLibPackMember {
    std::string folder;
    bool initial = true;
    bool inPackage = true;
    bool build = true;
    std::string description;
    TEmbeddedFile file;
};
struct TLibPackage {
    std::string libraryName; // the library file's name without folder
    TLibSettings settings;
    TLibColumnWidths widths = kLibColumnWidths;
    std::vector<TLibPackMember> members;
};

// Parses a whole package. False for a foreign signature, a record or count past the end, a
// library name or embedded name that is not plain, or a member
// folder with a ".." part; out is set only on success.
bool ParseLibPackage(std::string bytes, TLibPackage& out);

// The bytes of the package of lib: its file name, settings, widths and the members with the
// in-package flag, their files read from disk. Throws zfs::DiskIOError (a member that
// cannot be read, a text over 255 characters).
std::string LibPackageBytes(const TLibrary& lib);

// The library window's file operations.

// Loads the library file at path into lib (a new window's): the settings start as the
// description preset, empty author and outputs and defaultFilters, with no members; an
// existing file's values replace them. A file that does not exist is no error. lib.path :=
// path and saved := true also when the file is refused with "[" path "] is not a valid
// Library File!" or "Could not read [" path "]!"; the start values stay then.
LibResult OpenLib(TLibrary& lib, std::string_view path, std::string_view defaultFilters);

// Writes the library file atomically; on success lib.path := path and saved := true. A text
// over 255 characters or a failed write gives the error box's text, nothing is written and
// the library stays modified.
LibResult SaveLib(TLibrary& lib, std::string_view path);

// Writes the package of lib at path atomically. The saved flag does not change.
LibResult SaveLibPack(const TLibrary& lib, std::string_view path);

// Member operations. index is the member's 0-based position; one outside the table gives
// "No file selected!" and changes nothing. A change sets saved := false.

// "Add File...": appends a member (folder empty, every flag set) unless a member already has
// the path ignoring case ("File is already included [" path "]!"). The library is marked
// modified either way.
LibResult AddLibMember(TLibrary& lib, std::string_view path);
// "Remove selected File", after "Do you want to remove [" file "]?"; No changes nothing.
LibResult RemoveLibMember(TLibrary& lib, int index, const AskYesNo& ask);

enum class TLibFlag { Initial, InPackage, Build };
LibResult ToggleLibFlag(TLibrary& lib, int index, TLibFlag flag);
// The input boxes "Set Folder" and "Set Description": an answer that differs (case counts)
// becomes the value.
LibResult SetLibMemberFolder(TLibrary& lib, int index, std::string_view folder);
LibResult SetLibMemberDescription(TLibrary& lib, int index, std::string_view description);
// The spin button: the member changes places with the one before (up) or after it. Returns
// the index now selected; the first does not move up nor the last down (nothing changes).
int MoveLibMember(TLibrary& lib, int index, bool up);

// The seven cells of the grid row of the member at index: its number from 1, file, folder,
// "Initial" or "End", "Yes" or "No" twice, description.
std::array<std::string, kLibColumnCount> LibGridRow(const TLibrary& lib, int index);

// The library build.

// One data-source text, lines ending in CR LF: the header ("; Library: " path, the source
// line, the author with date and the description when given), then each member with the build
// flag, of this text's kind (initial or end) and with contents (nullopt: missing, passed
// over), its lines copied between comment lines, then "; EOF". Lines of a member end at CR LF,
// LF or a lone CR, and a last line without a line end counts; each is written with CR LF.
std::string LibraryBuildText(std::string_view libraryPath, const TLibSettings& settings,
                             const std::vector<TLibFile>& members,
                             const std::vector<std::optional<std::string>>& contents, bool initial,
                             std::string_view date);

struct LibBuildResult {
    std::vector<std::string> messages; // error boxes, in order; empty when all went well
    bool wroteInitial = false;
    bool wroteEnd = false;
};

// "Build": empty output fields become the library path without extension + " (Initial).zds"
// and " (End).zds" (saved := false). Outputs equal to each other (ignoring case) or to a
// member file stop the build with nothing written. Both texts are made before either is
// written; an output that is the library file is not written ("Initial- and Library FileName
// is matching!", "End- and Library FileName is matching!"); a failed write is shown. date is
// today's date in the locale's short format.
LibBuildResult BuildLibrary(TLibrary& lib, std::string_view date);

} // namespace ide
