#include "RootFolder.h"

#include "FileSys.h"
#include "PathName.h"
#include "asmPack.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace ide {

namespace {

bool IsAbsolute(const char* value) {
    return value != nullptr && value[0] == '/';
}

} // namespace

std::string DefaultRootFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (IsAbsolute(xdg)) return std::string(xdg) + "/zelto";
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) return std::string(home) + "/.local/share/zelto";
    return {};
}

std::string FindSystemDataFolder(const std::vector<std::string>& candidates) {
    for (const std::string& folder : candidates) {
        if (folder.empty()) continue;
        bool complete = true;
        for (const auto& source : kSystemDataSources)
            complete = complete &&
                       zfs::FileExists(zfs::FolderWithSeparator(folder) + std::string(source.name));
        if (complete) return folder;
    }
    return {};
}

std::vector<std::string> SeedRootFolder(const DataFolders& dirs, std::string_view systemFolder) {
    std::vector<std::string> failures;
    for (const std::string_view folder : {dirs.root, dirs.ids, dirs.eds})
        if (!folder.empty() && !MakeFolder(folder))
            failures.push_back("Could not write [" + std::string(folder) + "]!");
    if (systemFolder.empty()) return failures;
    for (const auto& source : kSystemDataSources) {
        const std::string folder(source.endSource ? dirs.eds : dirs.ids);
        if (folder.empty()) continue;
        const std::string target = zfs::FolderWithSeparator(folder) + std::string(source.name);
        std::error_code ec;
        // Any entry of that name, even one that is not a readable file, is the user's.
        if (std::filesystem::symlink_status(zfs::ResolvePath(target), ec).type() !=
            std::filesystem::file_type::not_found)
            continue;
        std::string bytes;
        const std::string from = zfs::FolderWithSeparator(systemFolder) + std::string(source.name);
        if (!zfs::ReadWholeFile(from, bytes))
            failures.push_back("Could not read [" + from + "]!");
        else if (!zfs::AtomicWriteFile(target, bytes))
            failures.push_back("Could not write [" + target + "]!");
    }
    return failures;
}

} // namespace ide
