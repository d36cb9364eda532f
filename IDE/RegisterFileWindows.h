// The hex viewer and the "Files" tab join the main window here.
#pragma once

namespace ide {

class TfrmMain;

void RegisterFileWindows(TfrmMain& main);

} // namespace ide
