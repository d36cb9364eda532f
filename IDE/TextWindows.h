// The TextPad (type 1) and source window (type 5) join the main window here.
#pragma once

namespace ide {

class MainWindowHooks;

void RegisterTextWindows(MainWindowHooks& main);

} // namespace ide
