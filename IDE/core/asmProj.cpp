// The project record and the project file.
#include "asmProj.h"

#include "DiskCmd.h"
#include "FileSys.h"
#include "asmCfg.h"

#include <filesystem>
#include <system_error>

namespace ide {
namespace {

ProjResult Fail(std::string message) {
    return ProjResult{false, std::move(message)};
}

std::string NotValidText(std::string_view path) {
    return "This is not a valid Project File [" + std::string(path) + "]!";
}

void ParseProject(zfs::DiskFile& f, TProject& p) {
    int version = SignatureVersion(f.ReadChars(8), kProjectSignatureBase, kProjectVersion);
    if (version == 0) throw zfs::DiskIOError("Foreign signature");
    p.mainSource = f.ReadShortStr();
    p.initSource = f.ReadShortStr();
    p.endSource = f.ReadShortStr();
    p.outputFile = f.ReadShortStr();
    if (version >= 2) p.fileFolder = f.ReadShortStr();
    if (version >= 4) {
        p.fileFilters = f.ReadShortStr();
        p.exeFilters = f.ReadShortStr();
        p.defext = f.ReadShortStr();
        p.extraFile = f.ReadShortStr();
    }
    std::uint32_t files = ReadRecordCount(f, 1, kMaxProjectFiles);
    p.files.reserve(files);
    for (std::uint32_t i = 0; i < files; ++i) p.files.push_back(TProjFile{f.ReadShortStr()});
    if (version >= 3) p.todo = ReadToDoRows(f);
}

} // namespace

int SignatureVersion(std::string_view sig, std::string_view base, int maxVersion) {
    if (sig.size() != base.size() + 1 || sig.substr(0, base.size()) != base) return 0;
    int v = sig.back() - '0';
    return v >= 1 && v <= maxVersion ? v : 0;
}

std::uint32_t ReadRecordCount(zfs::DiskFile& f, std::uint64_t min, std::uint32_t max) {
    std::uint32_t n = f.ReadDWord();
    if (n > f.Remaining() / min) throw zfs::DiskIOError("Count past the end of file");
    if (n > max) throw zfs::DiskIOError("More records than a file holds");
    return n;
}

std::vector<TToDo> ReadToDoRows(zfs::DiskFile& f) {
    std::uint32_t n = ReadRecordCount(f, 3, kMaxToDoRows);
    std::vector<TToDo> rows;
    rows.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        TToDo row;
        row.status = f.ReadShortStr();
        row.action = f.ReadShortStr();
        row.fileName = f.ReadShortStr();
        rows.push_back(std::move(row));
    }
    return rows;
}

void WriteToDoRows(zfs::DiskFile& f, const std::vector<TToDo>& rows) {
    f.WriteDWord(rows.size());
    for (const TToDo& row : rows) {
        f.WriteShortStr(row.status);
        f.WriteShortStr(row.action);
        f.WriteShortStr(row.fileName);
    }
}

std::string* TProject::SlotPath(int slot) {
    switch (slot) {
    case psMainSource:
        return &mainSource;
    case psInitSource:
        return &initSource;
    case psEndSource:
        return &endSource;
    case psOutputFile:
        return &outputFile;
    default:
        return nullptr;
    }
}

const std::string* TProject::SlotPath(int slot) const {
    return const_cast<TProject*>(this)->SlotPath(slot);
}

void ResetProject(TProject& project, const TBuildCfg& build) {
    project = TProject{};
    project.fileFilters = build.dffilters;
    project.exeFilters = build.defilters;
    project.defext = build.defext;
}

bool IsProjectFile(const TProject& project, std::string_view path, int slot) {
    for (int s = psMainSource; s <= psOutputFile; ++s)
        if (s != slot && EqualsIgnoreCase(*project.SlotPath(s), path)) return true;
    for (const TProjFile& f : project.files)
        if (EqualsIgnoreCase(f.path, path)) return true;
    return false;
}

ProjResult LoadProject(std::string_view path, Config& cfg, TProject& project) {
    if (!zfs::FileExists(path)) return Fail("File not found [" + std::string(path) + "]!");
    // Not read at all when larger than the largest project file there can be.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(zfs::ResolvePath(path), ec);
    if (!ec && size > kMaxProjectFileBytes) return Fail(NotValidText(path));
    TProject loaded;
    ResetProject(loaded, cfg.BuildCfg);
    try {
        zfs::DiskFile f = zfs::DiskFile::OpenRead(path);
        try {
            ParseProject(f, loaded);
        } catch (const zfs::DiskIOError&) {
            return Fail(NotValidText(path)); // foreign or cut short
        }
    } catch (const zfs::DiskIOError&) {
        return Fail("Could not read [" + std::string(path) + "]!");
    }
    loaded.fileName = std::string(path);
    loaded.saved = true;
    project = std::move(loaded);
    cfg.AddRecentProject(path);
    return {};
}

ProjResult OpenProject(std::string_view path, Config& cfg, TProject& project) {
    if (!zfs::FileExists(path)) return Fail("Project not found [" + std::string(path) + "]!");
    ResetProject(project, cfg.BuildCfg);
    return LoadProject(path, cfg, project);
}

std::string ProjectFileBytes(const TProject& project) {
    zfs::DiskFile f = zfs::DiskFile::Create("");
    f.WriteChars(std::string(kProjectSignatureBase) + std::to_string(kProjectVersion));
    f.WriteShortStr(project.mainSource);
    f.WriteShortStr(project.initSource);
    f.WriteShortStr(project.endSource);
    f.WriteShortStr(project.outputFile);
    f.WriteShortStr(project.fileFolder);
    f.WriteShortStr(project.fileFilters);
    f.WriteShortStr(project.exeFilters);
    f.WriteShortStr(project.defext);
    f.WriteShortStr(project.extraFile);
    f.WriteDWord(project.files.size());
    for (const TProjFile& file : project.files) f.WriteShortStr(file.path);
    WriteToDoRows(f, project.todo);
    return f.Bytes();
}

ProjResult SaveProjectFile(std::string_view path, TProject& project, Config& cfg) {
    if (project.fileFolder.empty()) project.fileFolder = std::string(kDefaultFileFolder);
    try {
        std::string bytes = ProjectFileBytes(project);
        zfs::DiskFile f = zfs::DiskFile::Create(path);
        f.WriteBlock(bytes);
        f.Commit();
    } catch (const zfs::DiskIOError& e) {
        // Covers the long-text refusal too; its text is the error box's.
        return Fail(e.what());
    }
    cfg.AddRecentProject(path);
    return {};
}

} // namespace ide
