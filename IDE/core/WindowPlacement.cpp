#include "WindowPlacement.h"

#include <algorithm>
#include <utility>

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

WindowRect FitIntoArea(WindowRect window, WindowRect area, int leastW, int leastH) {
    const auto fit = [](int pos, int size, int least, int start, int extent) {
        size = std::max({size, least, 0});
        if (size > extent) size = std::max({extent, least, 0});
        pos = std::max(start, std::min(pos, start + extent - size));
        return std::pair{pos, size};
    };
    const auto [x, w] = fit(window.x, window.w, leastW, area.x, area.w);
    const auto [y, h] = fit(window.y, window.h, leastH, area.y, area.h);
    return {x, y, w, h};
}

} // namespace ide
