// Web windows of the main window: the document factory, the WebBrowser menu's commands, the
// address box's history and the offline mode.
#pragma once

namespace ide {

class MainWindowHooks;

void RegisterWebWindows(MainWindowHooks& main);

} // namespace ide
