// The IDE's root folder: the user's data folder by default, seeded with the system's data
// sources so that a new project builds without any set-up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ide {

// $XDG_DATA_HOME/zelto when the variable holds an absolute path, else
// $HOME/.local/share/zelto; empty when neither is usable.
std::string DefaultRootFolder();

// The system's data sources and the folder of the root they are copied into.
struct SystemDataSource {
    std::string_view name;
    bool endSource; // EDS folder, else IDS folder
};
inline constexpr SystemDataSource kSystemDataSources[] = {
    {"init.zds", false}, {"init32.zds", false}, {"end.zds", true}};

// The first of the folders that holds every system data source; empty when none does.
std::string FindSystemDataFolder(const std::vector<std::string>& candidates);

// The root folder and the folders of its initial and end data sources, as configured.
struct DataFolders {
    std::string_view root;
    std::string_view ids;
    std::string_view eds;
};

// Creates the root, IDS and EDS folders where missing and copies each system data source from
// systemFolder into its folder when no file of that name is there yet (a user's file is never
// replaced). An empty systemFolder only creates the folders. Returns the error-box texts of
// what could not be created or written.
std::vector<std::string> SeedRootFolder(const DataFolders& dirs, std::string_view systemFolder);

} // namespace ide
