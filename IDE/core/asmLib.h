// Installed libraries: the entries of the "Lib" tab, the checks of the library dialog and of
// the tab's commands, and the installation of a library package.
#pragma once

#include "asmCfg.h"
#include "asmLibFile.h"

#include <string>
#include <string_view>

namespace ide {

// RefreshLibList: LibIndex brought inside the list (the last entry when it lies beyond);
// returns the row to select, -1 for an empty list.
int RefreshLibIndex(Config& cfg);

// The dialog's action button: "Name expected!", "FileName expected!" or "File already used by
// other library [" path "]!" (another entry with the path ignoring case) change nothing. Else
// the entry at editIndex is replaced, or with editIndex -1 the entry is appended, and LibIndex
// := its index.
LibResult StoreLibEntry(Config& cfg, int editIndex, const TLib& entry);

// "Remove Library" for the selected entry (index -1: none, "No library selected!"), after
// "Do you want to remove [" name "]?". LibIndex := the removed position, or the new last one.
// The library file stays on disk.
LibResult RemoveLibEntry(Config& cfg, int index, const AskYesNo& ask);

struct LibInstallResult {
    bool ok = true;
    std::string message;     // the error box's text when !ok
    std::string libraryFile; // the library file written
    explicit operator bool() const { return ok; }
};

// Installs the package at path below browserFolder: its members are extracted into the
// library folder F (browserFolder + "/" + the library name without extension) or below it
// (a member's folder; a drive and leading separators are dropped), the library file
// F + "/" + name is written with the members' new paths and its output files in F, and the
// list entry of that path is updated or appended and selected. The whole package is checked
// first: a package that is not valid gives "[" path "] is not a valid Library Package!" with
// nothing created, and so does a link or file in the way of a folder below browserFolder,
// with "Could not write [" folder "]!". Every existing member file is replaced only after ask
// says Yes, and a link at the library file too (No ends the installation there, ok, with no
// library file and the list unchanged); nothing is written through a link. A failure while
// extracting or writing leaves the list unchanged.
LibInstallResult InstallLibPackage(std::string_view path, std::string_view browserFolder,
                                   Config& cfg, const AskYesNo& ask);

} // namespace ide
