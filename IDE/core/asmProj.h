// The open project: its record, the project file ".ZPJ" and the checks of the project
// commands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zfs {
class DiskFile;
}

namespace ide {

class Config;
struct TBuildCfg;

inline constexpr std::string_view kUntitledProject = "Untitled";
inline constexpr std::string_view kDefaultFileFolder = "Files";
inline constexpr std::string_view kProjectSignatureBase = "ZPJ_000"; // + "1".."4"
inline constexpr int kProjectVersion = 4;                            // the version written
inline constexpr std::string_view kProjectExt = "zpj";
// The most files and to-do rows a project file may hold, and so the largest one there can
// be (signature, nine texts, two counts, rows of one and three texts); beyond: not valid.
inline constexpr std::uint32_t kMaxProjectFiles = 65536;
inline constexpr std::uint32_t kMaxToDoRows = 65536;
inline constexpr std::uint64_t kMaxProjectFileBytes =
    8 + 9 * 256 + 4 + kMaxProjectFiles * 256ull + 4 + kMaxToDoRows * 3 * 256ull;

struct TProjFile {
    std::string path;
};

// One to-do row: status empty = open, "[OK]" = done.
struct TToDo {
    std::string status;
    std::string action;
    std::string fileName;
};
inline constexpr std::string_view kToDoDone = "[OK]";

// Build-file slots of IsProjectFile.
enum TProjSlot : int {
    psNone = 0,
    psMainSource = 1,
    psInitSource = 2,
    psEndSource = 3,
    psOutputFile = 4,
};

struct TProject {
    std::string fileName{kUntitledProject};
    bool saved = true;
    std::string mainSource;
    std::string initSource;
    std::string endSource;
    std::string outputFile;
    std::string fileFolder{kDefaultFileFolder};
    std::string fileFilters;
    std::string exeFilters;
    std::string defext;
    std::string extraFile;
    std::vector<TProjFile> files;
    std::vector<TToDo> todo; // the to-do list, stored with the project

    std::uint32_t FileCount() const { return static_cast<std::uint32_t>(files.size()); }
    // The path of a build-file slot (1-4); nullptr for any other slot.
    std::string* SlotPath(int slot);
    const std::string* SlotPath(int slot) const;
};

// The values of a new project: "Untitled", saved, file folder "Files", filters and default
// extension from the build settings, everything else empty.
void ResetProject(TProject& project, const TBuildCfg& build);

// Whether path, ignoring case, is already used by the project: one of the four build files
// other than the one of slot, or a project file.
bool IsProjectFile(const TProject& project, std::string_view path, int slot);

// Outcome of a load or save: ok, or the error-box text.
struct ProjResult {
    bool ok = true;
    std::string message;
    explicit operator bool() const { return ok; }
};

// Reads a project file of any known version. On success the project holds the file's values
// over those of ResetProject, with fileName = path and saved = true, and path heads the recent
// projects. On failure ("File not found [" path "]!", "This is not a valid Project File ["
// path "]!", "Could not read [" path "]!") nothing is changed.
ProjResult LoadProject(std::string_view path, Config& cfg, TProject& project);

// The open-project step with a path: a missing file gives "Project not found [" path "]!"
// and changes nothing; a file that cannot be loaded leaves the project reset ("Untitled",
// off the recent list); else as LoadProject.
ProjResult OpenProject(std::string_view path, Config& cfg, TProject& project);

// The bytes of the newest project-file version. Throws zfs::TextTooLongError for a text
// over 255 characters.
std::string ProjectFileBytes(const TProject& project);

// Writes the project file atomically (an empty file folder becomes "Files" first) and puts
// path at the head of the recent projects. Nothing is written on failure ("Text is longer
// than 255 characters [" text "]!" or "Could not write [" path "]!"). The caller marks the
// project saved only on success.
ProjResult SaveProjectFile(std::string_view path, TProject& project, Config& cfg);

// Record helpers of the project file, which the package shares.

// The version of a signature base + one digit 1 to maxVersion; 0 when it is none.
int SignatureVersion(std::string_view sig, std::string_view base, int maxVersion);
// A count of records that take at least min bytes each; throws zfs::DiskIOError when the
// bytes left cannot hold them or there are more than max (what a real file holds).
std::uint32_t ReadRecordCount(zfs::DiskFile& f, std::uint64_t min, std::uint32_t max);
// The to-do rows: a count, then status, action and file name (short strings) per row.
std::vector<TToDo> ReadToDoRows(zfs::DiskFile& f);
void WriteToDoRows(zfs::DiskFile& f, const std::vector<TToDo>& rows);

} // namespace ide
