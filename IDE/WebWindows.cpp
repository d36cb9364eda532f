#include "WebWindows.h"

#include "TfrmMain.h"

namespace ide {

void RegisterWebWindows(TfrmMain& main) {
    (void)main;
}

} // namespace ide
