// Embedded files and project packages ".ZPK": a whole project, with the contents of its files
// and its to-do rows, in one file.
#pragma once

#include "asmProj.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zfs {
class DiskFile;
}

namespace ide {

// A Yes/No question of a headless operation ("Overwrite [" target "]?"): true for Yes. The
// window answers with a message box, a test with a script.
using AskYesNo = std::function<bool(const std::string& question)>;

inline constexpr std::string_view kPackageSignatureBase = "ZPK_000"; // + "1".."4"
inline constexpr int kPackageVersion = 4;                            // the version written
inline constexpr std::string_view kPackageExt = "zpk";

// Folder and name joined by one "/"; an empty folder is the current one.
std::string JoinPath(std::string_view folder, std::string_view name);
// Where a record of this name is extracted to: empty for an empty name, never the folder.
std::string EmbeddedPath(std::string_view folder, std::string_view name);
// Creates folder and its parents; false when it is not a folder afterwards.
bool MakeFolder(std::string_view folder);

// One embedded-file record: a name (empty when there is no file), then, for a name, a signed
// 64-bit size and that many bytes.
struct TEmbeddedFile {
    std::string name;
    std::string data;
};

// Appends the record of the file at path to out. A path without an existing file (an empty
// path included) writes only an empty name. Throws zfs::DiskIOError when the file cannot be
// read ("Could not read [" path "]!") and zfs::TextTooLongError for a name over 255
// characters.
void PackFile(zfs::DiskFile& out, std::string_view path);

// Reads one record. Throws zfs::DiskIOError for a record cut short or a name that is not
// plain; nothing is written.
TEmbeddedFile ReadEmbeddedFile(zfs::DiskFile& in);

// Writes a record read before into the folder sub beneath the chosen folder base and returns
// the path it names: base + "/" + sub + "/" + name, or empty for an empty name. The folder
// must exist; no link on the way below base is followed (zfs::OpenFolderBeneath). An entry of
// the name that exists (a link too, even one that leads nowhere) is replaced only after
// "Overwrite [" target "]?"; No keeps it, and a link is replaced itself, never written
// through. A size of 0 writes no file. The write is atomic; a failure throws
// zfs::DiskIOError "Could not write [" target "]!".
std::string UnpackFile(std::string_view base, std::string_view sub, const TEmbeddedFile& file,
                       const AskYesNo& ask);
// The same into the chosen folder itself.
std::string UnpackFile(std::string_view folder, const TEmbeddedFile& file, const AskYesNo& ask);

// The folder sub beneath the chosen folder base as a path: base itself for an empty sub.
std::string FolderBeneath(std::string_view base, std::string_view sub);

// Makes the folders subs beneath the chosen folder base (base too when missing), following
// no link below base. Every sub is checked before anything is made, so that a link or file
// in the way changes nothing. Returns the path of the first folder that could not be made,
// empty when all are there.
std::string MakeFoldersBeneath(std::string_view base, const std::vector<std::string>& subs);

// Runs parse over bytes read as a file; false when it throws zfs::DiskIOError (a record
// cut short, a value refused). Parsers fill a temporary and commit it only on true.
bool ParseBytes(std::string bytes, const std::function<void(zfs::DiskFile&)>& parse);

// A package as read, before anything of it is written.
struct TPackage {
    int version = kPackageVersion;
    std::string fileFolder{kDefaultFileFolder};
    std::string fileFilters; // these three are empty before version 4
    std::string exeFilters;
    std::string defext;
    TEmbeddedFile mainSource;
    TEmbeddedFile initSource;
    TEmbeddedFile endSource;
    TEmbeddedFile extraFile; // version 4
    std::vector<TEmbeddedFile> files;
    std::vector<TToDo> todo; // versions 3 and 4
};

// Parses a whole package of any known version. False for anything else: a foreign signature,
// a record or count past the end, a name or file folder that is not safe.
bool ParsePackage(std::string bytes, TPackage& out);

// The bytes of the newest package version for the project, the files read from disk. Throws
// zfs::DiskIOError (a file that cannot be read, a text over 255 characters) and
// DuplicateNameError.
std::string PackageBytes(const TProject& project);

// Two embedded files of one name (ignoring case) that would be extracted into one folder.
class DuplicateNameError : public std::runtime_error {
  public:
    explicit DuplicateNameError(const std::string& name)
        : std::runtime_error("File name is used twice in package [" + name + "]!") {}
};

// Writes the open project as a package at path, atomically. An empty file folder becomes
// "Files" first. The failure text is the error box's; nothing is written then.
ProjResult CreatePackage(std::string_view path, TProject& project);

struct ExtractResult {
    bool ok = true;
    std::string message;     // the error box's text when !ok
    std::string projectFile; // the project file written; empty when its overwrite was declined
    std::string folder;      // the folder the package was extracted into (B)
    explicit operator bool() const { return ok; }
};

// Extracts the package at path into browserFolder + "/" + the package's name without folder
// and extension (B): the main source and extra file into B, the data sources into B/IDS and
// B/EDS, the project files into B/ + file folder, then the project file B/ + name + ".zpj".
// The whole package is checked first: a package that is not valid gives "This is not a valid
// Project Package [" path "]!" with nothing created, and a link or file in the way of one of
// the folders below browserFolder gives "Could not write [" folder "]!", again with nothing
// created. Every existing file is replaced only after ask says Yes; nothing is written through
// a link. The open project is not touched.
ExtractResult ExtractPackage(std::string_view path, std::string_view browserFolder,
                             const AskYesNo& ask);

} // namespace ide
