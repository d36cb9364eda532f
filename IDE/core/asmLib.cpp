// Installed libraries and library packages.
#include "asmLib.h"

#include "DiskCmd.h"
#include "FileSys.h"
#include "PathName.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <utility>

namespace ide {
namespace {

LibInstallResult Failed(std::string message) {
    LibInstallResult r;
    r.ok = false;
    r.message = std::move(message);
    return r;
}

bool ValidEntry(const Config& cfg, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < cfg.Libs.size();
}

// An output file of a package, moved into the library folder. An empty name stays empty, so
// that the build names the output itself, never the folder.
std::string OutputInFolder(std::string_view folder, std::string_view output) {
    return EmbeddedPath(folder, zfs::FileNamePart(output));
}

// Where a path leads once "\" is read as "/" and "." and ".." parts are taken away, for
// comparisons ignoring case.
std::string Lexical(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return std::filesystem::path(path).lexically_normal().string();
}

// The library of an unpacked package, with the folder of each member beneath the file
// browser's folder; false where a member would be the library file itself, which is written
// last.
bool UnpackedLibrary(const TLibPackage& pkg, std::string_view browserFolder,
                     const std::string& name, const std::string& libraryFile, TLibContent& lib,
                     std::vector<std::string>& subs) {
    const std::string folder = FolderBeneath(browserFolder, name);
    lib.settings = pkg.settings;
    lib.settings.initialOutput = OutputInFolder(folder, pkg.settings.initialOutput);
    lib.settings.endOutput = OutputInFolder(folder, pkg.settings.endOutput);
    lib.widths = pkg.widths;
    subs.reserve(pkg.members.size());
    lib.members.reserve(pkg.members.size());
    for (const TLibPackMember& m : pkg.members) {
        std::string_view sub = zfs::PackedSubFolder(m.folder);
        subs.push_back(sub.empty() ? name : JoinPath(name, sub));
        lib.members.push_back(
            TLibFile{EmbeddedPath(FolderBeneath(browserFolder, subs.back()), m.file.name), m.folder,
                     m.initial, m.inPackage, m.build, m.description});
        if (EqualsIgnoreCase(Lexical(lib.members.back().file), Lexical(libraryFile))) return false;
    }
    return true;
}

// The entry of that library file replaced, or added; either way selected.
void PutLibEntry(Config& cfg, TLib entry) {
    std::size_t i = 0;
    while (i < cfg.Libs.size() && !EqualsIgnoreCase(cfg.Libs[i].path, entry.path)) ++i;
    if (i == cfg.Libs.size())
        cfg.Libs.push_back(std::move(entry));
    else
        cfg.Libs[i] = std::move(entry);
    cfg.LibIndex = static_cast<std::int32_t>(i);
}

} // namespace

int RefreshLibIndex(Config& cfg) {
    if (cfg.Libs.empty()) return -1;
    const auto last = static_cast<std::int32_t>(cfg.Libs.size() - 1);
    if (cfg.LibIndex > last) cfg.LibIndex = last;
    if (cfg.LibIndex < 0) cfg.LibIndex = 0;
    return cfg.LibIndex;
}

LibResult StoreLibEntry(Config& cfg, int editIndex, const TLib& entry) {
    if (entry.name.empty()) return LibResult{false, "Name expected!"};
    if (entry.path.empty()) return LibResult{false, "FileName expected!"};
    const bool edit = ValidEntry(cfg, editIndex);
    for (std::size_t i = 0; i < cfg.Libs.size(); ++i) {
        if (edit && i == static_cast<std::size_t>(editIndex)) continue;
        if (EqualsIgnoreCase(cfg.Libs[i].path, entry.path))
            return LibResult{false, "File already used by other library [" + entry.path + "]!"};
    }
    if (edit) {
        cfg.Libs[static_cast<std::size_t>(editIndex)] = entry;
        cfg.LibIndex = editIndex;
    } else {
        cfg.Libs.push_back(entry);
        cfg.LibIndex = static_cast<std::int32_t>(cfg.Libs.size() - 1);
    }
    return {};
}

LibResult RemoveLibEntry(Config& cfg, int index, const AskYesNo& ask) {
    if (!ValidEntry(cfg, index)) return LibResult{false, "No library selected!"};
    if (!ask("Do you want to remove [" + cfg.Libs[static_cast<std::size_t>(index)].name + "]?"))
        return {};
    cfg.Libs.erase(cfg.Libs.begin() + index);
    cfg.LibIndex = index;
    RefreshLibIndex(cfg);
    if (cfg.Libs.empty()) cfg.LibIndex = 0;
    return {};
}

LibInstallResult InstallLibPackage(std::string_view path, std::string_view browserFolder,
                                   Config& cfg, const AskYesNo& ask) {
    const std::string p(path);
    TLibPackage pkg;
    {
        std::string bytes;
        if (!zfs::ReadWholeFile(path, bytes)) return Failed("Could not read [" + p + "]!");
        if (!ParseLibPackage(std::move(bytes), pkg))
            return Failed("[" + p + "] is not a valid Library Package!");
    }

    const std::string name = zfs::RemoveFileExt(pkg.libraryName);
    const std::string folder = FolderBeneath(browserFolder, name);
    const std::string libraryFile = JoinPath(folder, pkg.libraryName);

    // The library file first, so that a path too long for it stops before anything is written.
    TLibContent lib;
    std::vector<std::string> subs;
    if (!UnpackedLibrary(pkg, browserFolder, name, libraryFile, lib, subs))
        return Failed("[" + p + "] is not a valid Library Package!");
    std::string libraryBytes;
    try {
        libraryBytes = LibraryFileBytes(lib);
    } catch (const zfs::DiskIOError& e) {
        return Failed(e.what());
    }

    // Checked before anything is made: a link or file in the way refuses the whole package.
    std::vector<std::string> folders = subs;
    folders.insert(folders.begin(), name);
    if (std::string failed = MakeFoldersBeneath(browserFolder, folders); !failed.empty())
        return Failed("Could not write [" + failed + "]!");
    try {
        for (std::size_t i = 0; i < pkg.members.size(); ++i)
            UnpackFile(browserFolder, subs[i], pkg.members[i].file, ask);
    } catch (const zfs::DiskIOError& e) {
        return Failed(e.what());
    }

    // A library file of that name is replaced, as a new installation of the library; a link
    // there is replaced only when the user says so, and never written through. Declined, the
    // list stays as it was: its entry would name a file that is not this library.
    zfs::Fd at = zfs::OpenFolderBeneath(browserFolder, name, false);
    if (at.get() < 0) return Failed("Could not write [" + libraryFile + "]!");
    bool exists = false;
    const std::string entry = zfs::EntryIn(at.get(), pkg.libraryName, exists);
    struct stat st {};
    if (exists && ::fstatat(at.get(), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(st.st_mode) && !ask("Overwrite [" + libraryFile + "]?"))
        return {};
    if (!zfs::AtomicWriteFileAt(at.get(), entry, libraryBytes))
        return Failed("Could not write [" + libraryFile + "]!");

    PutLibEntry(cfg, TLib{name, pkg.settings.description, libraryFile});

    LibInstallResult r;
    r.libraryFile = libraryFile;
    return r;
}

} // namespace ide
