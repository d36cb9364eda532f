// The library windows, the "Lib" tab and the opening of library packages, registered with the
// main window in one place.
#pragma once

namespace ide {

class MainWindowHooks;

// The library window's factory (type 6), the "Lib" tab of the project box with "Install
// Library...", and the file-type action that installs a package.
void RegisterLibraries(MainWindowHooks& main);

} // namespace ide
