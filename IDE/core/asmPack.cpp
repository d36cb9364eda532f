// Embedded files and project packages.
#include "asmPack.h"

#include "DiskCmd.h"
#include "FileSys.h"
#include "PathName.h"
#include "asmCfg.h"

#include <filesystem>
#include <map>
#include <system_error>

namespace ide {
namespace {

// The embedded name PackFile writes for path.
std::string PackedName(std::string_view path) {
    return zfs::FileExists(path) ? std::string(zfs::FileNamePart(path)) : std::string();
}

// The folder an extraction puts a record into, spelt so that two spellings of one folder
// (case, "." parts, doubled separators) compare equal.
std::string FolderKey(std::string_view folder) {
    std::string key;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= folder.size(); ++i) {
        if (i < folder.size() && !zfs::IsFolderSeparator(folder[i])) continue;
        std::string_view part = folder.substr(start, i - start);
        if (!part.empty() && part != ".") key += zfs::UpperAscii(part) + "/";
        start = i + 1;
    }
    return key;
}

// Two records of one name (ignoring case) would be extracted over each other.
class UniqueNames {
  public:
    void Add(std::string_view folder, std::string name) {
        if (name.empty()) return;
        auto [it, added] = seen_.emplace(FolderKey(folder) + '\0' + zfs::UpperAscii(name), name);
        if (!added) throw DuplicateNameError(it->second);
    }

  private:
    std::map<std::string, std::string> seen_;
};

void ParseInto(zfs::DiskFile& f, TPackage& p) {
    p.version = SignatureVersion(f.ReadChars(8), kPackageSignatureBase, kPackageVersion);
    if (p.version == 0) throw zfs::DiskIOError("Foreign signature");
    if (p.version >= 2) p.fileFolder = f.ReadShortStr();
    if (!zfs::IsSafeSubFolder(zfs::PackedSubFolder(p.fileFolder)))
        throw zfs::DiskIOError("Unsafe file folder");
    if (p.version >= 4) {
        p.fileFilters = f.ReadShortStr();
        p.exeFilters = f.ReadShortStr();
        p.defext = f.ReadShortStr();
    }
    p.mainSource = ReadEmbeddedFile(f);
    p.initSource = ReadEmbeddedFile(f);
    p.endSource = ReadEmbeddedFile(f);
    if (p.version >= 4) p.extraFile = ReadEmbeddedFile(f);
    std::uint32_t files = ReadRecordCount(f, 1, kMaxProjectFiles);
    p.files.reserve(files);
    for (std::uint32_t i = 0; i < files; ++i) p.files.push_back(ReadEmbeddedFile(f));
    if (p.version >= 3) p.todo = ReadToDoRows(f);
}

} // namespace

std::string JoinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    return FolderWithSeparator(folder) + std::string(name);
}

std::string EmbeddedPath(std::string_view folder, std::string_view name) {
    return name.empty() ? std::string() : JoinPath(folder, name);
}

bool MakeFolder(std::string_view folder) {
    std::string resolved = zfs::ResolvePath(folder);
    std::error_code ec;
    std::filesystem::create_directories(resolved, ec);
    return std::filesystem::is_directory(resolved, ec);
}

void PackFile(zfs::DiskFile& out, std::string_view path) {
    std::string name = PackedName(path);
    if (name.empty()) {
        out.WriteShortStr("");
        return;
    }
    std::string data;
    if (!zfs::ReadWholeFile(path, data))
        throw zfs::DiskIOError("Could not read [" + std::string(path) + "]!");
    out.WriteShortStr(name);
    out.WriteQWord(static_cast<std::int64_t>(data.size()));
    out.WriteBlock(data);
}

TEmbeddedFile ReadEmbeddedFile(zfs::DiskFile& in) {
    TEmbeddedFile file;
    file.name = in.ReadShortStr();
    if (file.name.empty()) return file;
    if (!zfs::IsPlainFileName(file.name)) throw zfs::DiskIOError("Unsafe embedded name");
    // Always 0 to 2^56-1; ReadChars refuses a size past the end before allocating.
    std::int64_t size = in.ReadQWord();
    file.data = in.ReadChars(static_cast<std::uint64_t>(size));
    return file;
}

std::string FolderBeneath(std::string_view base, std::string_view sub) {
    return sub.empty() ? std::string(base) : JoinPath(base, sub);
}

std::string MakeFoldersBeneath(std::string_view base, const std::vector<std::string>& subs) {
    for (const std::string& sub : subs)
        if (!zfs::FolderBeneathUsable(base, sub)) return FolderBeneath(base, sub);
    if (!MakeFolder(base)) return std::string(base);
    for (const std::string& sub : subs)
        if (zfs::OpenFolderBeneath(base, sub, true).get() < 0) return FolderBeneath(base, sub);
    return {};
}

std::string UnpackFile(std::string_view base, std::string_view sub, const TEmbeddedFile& file,
                       const AskYesNo& ask) {
    std::string target = EmbeddedPath(FolderBeneath(base, sub), file.name);
    if (target.empty() || file.data.empty()) return target;
    zfs::Fd folder = zfs::OpenFolderBeneath(base, sub, false);
    bool exists = false;
    const std::string name =
        folder.get() < 0 ? file.name : zfs::EntryIn(folder.get(), file.name, exists);
    if (exists && !ask("Overwrite [" + target + "]?")) return target;
    if (folder.get() < 0 || !zfs::AtomicWriteFileAt(folder.get(), name, file.data))
        throw zfs::DiskIOError("Could not write [" + target + "]!");
    return target;
}

std::string UnpackFile(std::string_view folder, const TEmbeddedFile& file, const AskYesNo& ask) {
    return UnpackFile(folder, "", file, ask);
}

bool ParseBytes(std::string bytes, const std::function<void(zfs::DiskFile&)>& parse) {
    zfs::DiskFile f = zfs::DiskFile::FromBytes("", std::move(bytes));
    try {
        parse(f);
    } catch (const zfs::DiskIOError&) {
        return false;
    }
    return true;
}

bool ParsePackage(std::string bytes, TPackage& out) {
    TPackage parsed;
    if (!ParseBytes(std::move(bytes), [&parsed](zfs::DiskFile& f) { ParseInto(f, parsed); }))
        return false;
    out = std::move(parsed);
    return true;
}

std::string PackageBytes(const TProject& project) {
    // The folders ExtractPackage uses: B, B/IDS, B/EDS and B/ + file folder.
    UniqueNames names;
    names.Add("", PackedName(project.mainSource));
    names.Add("IDS", PackedName(project.initSource));
    names.Add("EDS", PackedName(project.endSource));
    names.Add("", PackedName(project.extraFile));
    for (const TProjFile& file : project.files)
        names.Add(zfs::PackedSubFolder(project.fileFolder), PackedName(file.path));

    zfs::DiskFile f = zfs::DiskFile::Create("");
    f.WriteChars(std::string(kPackageSignatureBase) + std::to_string(kPackageVersion));
    f.WriteShortStr(project.fileFolder);
    f.WriteShortStr(project.fileFilters);
    f.WriteShortStr(project.exeFilters);
    f.WriteShortStr(project.defext);
    PackFile(f, project.mainSource);
    PackFile(f, project.initSource);
    PackFile(f, project.endSource);
    PackFile(f, project.extraFile);
    f.WriteDWord(project.files.size());
    for (const TProjFile& file : project.files) PackFile(f, file.path);
    WriteToDoRows(f, project.todo);
    return f.Bytes();
}

ProjResult CreatePackage(std::string_view path, TProject& project) {
    if (project.fileFolder.empty()) project.fileFolder = std::string(kDefaultFileFolder);
    std::string bytes;
    try {
        bytes = PackageBytes(project);
    } catch (const std::runtime_error& e) {
        // A file that cannot be read, a text over 255 characters, a name used twice.
        return ProjResult{false, e.what()};
    }
    if (!zfs::AtomicWriteFile(path, bytes))
        return ProjResult{false, "Could not write [" + std::string(path) + "]!"};
    return {};
}

namespace {

// Where a package unpacks: the project's folder B, B/IDS, B/EDS and B/ + file folder, each
// beneath the file browser's folder.
struct PackageFolders {
    std::string chosen;
    std::string base, ids, eds, files;
    std::string Path(const std::string& sub) const { return FolderBeneath(chosen, sub); }
};

// The project of the unpacked package; its to-do rows move out of pkg.
TProject UnpackedProject(TPackage& pkg, const PackageFolders& to) {
    TProject project;
    project.mainSource = EmbeddedPath(to.Path(to.base), pkg.mainSource.name);
    project.initSource = EmbeddedPath(to.Path(to.ids), pkg.initSource.name);
    project.endSource = EmbeddedPath(to.Path(to.eds), pkg.endSource.name);
    project.fileFolder = pkg.fileFolder;
    project.fileFilters = pkg.fileFilters;
    project.exeFilters = pkg.exeFilters;
    project.defext = pkg.defext;
    project.extraFile = EmbeddedPath(to.Path(to.base), pkg.extraFile.name);
    project.files.reserve(pkg.files.size());
    for (const TEmbeddedFile& file : pkg.files)
        project.files.push_back(TProjFile{EmbeddedPath(to.Path(to.files), file.name)});
    project.todo = std::move(pkg.todo);
    return project;
}

void UnpackFiles(const TPackage& pkg, const PackageFolders& to, const AskYesNo& ask) {
    UnpackFile(to.chosen, to.base, pkg.mainSource, ask);
    UnpackFile(to.chosen, to.ids, pkg.initSource, ask);
    UnpackFile(to.chosen, to.eds, pkg.endSource, ask);
    UnpackFile(to.chosen, to.base, pkg.extraFile, ask);
    for (const TEmbeddedFile& file : pkg.files) UnpackFile(to.chosen, to.files, file, ask);
}

} // namespace

ExtractResult ExtractPackage(std::string_view path, std::string_view browserFolder,
                             const AskYesNo& ask) {
    auto fail = [](std::string message) {
        ExtractResult r;
        r.ok = false;
        r.message = std::move(message);
        return r;
    };
    std::string p(path);
    if (!zfs::FileExists(path)) return fail("File not found [" + p + "]!");
    TPackage pkg;
    {
        std::string bytes;
        if (!zfs::ReadWholeFile(path, bytes)) return fail("Could not read [" + p + "]!");
        if (!ParsePackage(std::move(bytes), pkg))
            return fail("This is not a valid Project Package [" + p + "]!");
    }

    std::string name = zfs::RemoveFileExt(zfs::FileNamePart(path));
    PackageFolders to;
    to.chosen = std::string(browserFolder);
    to.base = name;
    to.ids = JoinPath(to.base, "IDS");
    to.eds = JoinPath(to.base, "EDS");
    to.files = JoinPath(to.base, zfs::PackedSubFolder(pkg.fileFolder));

    // The project file first, so that a path too long for it stops before anything is written.
    std::string projectBytes;
    try {
        projectBytes = ProjectFileBytes(UnpackedProject(pkg, to));
    } catch (const zfs::DiskIOError& e) {
        return fail(e.what());
    }

    // Checked before anything is made: a link or file in the way refuses the whole package.
    if (std::string failed = MakeFoldersBeneath(to.chosen, {to.base, to.ids, to.eds, to.files});
        !failed.empty())
        return fail("Could not write [" + failed + "]!");
    try {
        UnpackFiles(pkg, to, ask);
    } catch (const zfs::DiskIOError& e) {
        return fail(e.what());
    }

    ExtractResult result;
    result.folder = to.Path(to.base);
    const std::string projectName = name + "." + std::string(kProjectExt);
    const std::string projectFile = JoinPath(result.folder, projectName);
    zfs::Fd folder = zfs::OpenFolderBeneath(to.chosen, to.base, false);
    if (folder.get() < 0) return fail("Could not write [" + projectFile + "]!");
    bool exists = false;
    const std::string entry = zfs::EntryIn(folder.get(), projectName, exists);
    if (exists && !ask("Overwrite [" + projectFile + "]?")) return result;
    if (!zfs::AtomicWriteFileAt(folder.get(), entry, projectBytes))
        return fail("Could not write [" + projectFile + "]!");
    result.projectFile = projectFile;
    return result;
}

} // namespace ide
