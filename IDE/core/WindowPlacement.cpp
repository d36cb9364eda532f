#include "WindowPlacement.h"

#include <algorithm>

namespace ide {

WindowRect ClampToScreen(WindowRect window, WindowRect screen) {
    const int maxW = std::max(1, screen.w);
    const int maxH = std::max(1, screen.h);
    WindowRect r = window;
    r.w = r.w <= 0 ? maxW : std::min(r.w, maxW);
    r.h = r.h <= 0 ? maxH : std::min(r.h, maxH);
    r.x = std::clamp(r.x, screen.x, screen.x + maxW - r.w);
    r.y = std::clamp(r.y, screen.y, screen.y + maxH - r.h);
    return r;
}

} // namespace ide
