// Where a window with a stored position and size comes up: wholly on the visible screen.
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

} // namespace ide
