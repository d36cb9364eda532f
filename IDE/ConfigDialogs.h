// The configuration dialogs of the main window: "&Config...", "&File Filters..." and
// "File E&xtensions...".
#pragma once

namespace ide {

class MainWindowHooks;

// Creates the three dialogs (hidden, owned by the main window) and wires the commands that
// open them.
void RegisterConfigDialogs(MainWindowHooks& main);

} // namespace ide
