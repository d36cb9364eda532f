// Where windows come up: a window with a stored position and size wholly on the visible
// screen, a new document window inside the visible part of the main window's work area.
#pragma once

namespace ide {

struct WindowRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const WindowRect&) const = default;
};

// The stored rectangle shrunk to fit the screen's visible area and then moved onto it; a
// size of zero or less takes the screen's.
WindowRect ClampToScreen(WindowRect window, WindowRect screen);

// A new document window at the place the work area chose for it, shrunk to the area's
// visible part (never below the window's least size) and moved into it. A window that cannot
// fit even at its least size shows its top left corner.
WindowRect FitIntoArea(WindowRect window, WindowRect area, int leastW, int leastH);

} // namespace ide
