// The hex viewer and the "Files" tab join the main window here.
#pragma once

namespace ide {

class MainWindowHooks;

void RegisterFileWindows(MainWindowHooks& main);

} // namespace ide
