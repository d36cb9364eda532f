// Parts of the configuration a dialog replaced, for the views that show them.
#pragma once

namespace ide {

enum ConfigPart : unsigned {
    cpWindowState = 1, // main window position and size, the preview's size
    cpURLHistory = 2,  // the address box
    cpFileTypes = 4,   // the file browser's filter list
    cpLibraries = 8,   // the library list
    cpRecentLists = 16,
    cpAll = 31,
};

} // namespace ide
