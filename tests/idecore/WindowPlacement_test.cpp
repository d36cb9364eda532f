// Stored window rectangles brought onto the visible screen.
#include "WindowPlacement.h"

#include <gtest/gtest.h>

using ide::ClampToScreen;
using ide::WindowRect;

TEST(ClampToScreen, KeepsFitsShrinksAndMoves) {
    const WindowRect screen{0, 24, 1024, 744}; // a panel takes the top 24 rows
    struct Case {
        const char* name;
        WindowRect stored;
        WindowRect expected;
    };
    const Case cases[] = {
        {"fits", {100, 100, 630, 460}, {100, 100, 630, 460}},
        {"under the panel", {0, 0, 630, 460}, {0, 24, 630, 460}},
        {"off the right and bottom", {900, 700, 630, 460}, {394, 308, 630, 460}},
        {"negative position", {-500, -500, 300, 200}, {0, 24, 300, 200}},
        {"larger than the screen", {0, 0, 4000, 3000}, {0, 24, 1024, 744}},
        {"no stored size", {50, 60, 0, 0}, {0, 24, 1024, 744}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClampToScreen(c.stored, screen), c.expected);
    }
}

TEST(ClampToScreen, ScreenOffTheOrigin) {
    // A second monitor to the right of the first.
    const WindowRect screen{1920, 0, 1280, 1024};
    EXPECT_EQ(ClampToScreen({0, 0, 630, 460}, screen), (WindowRect{1920, 0, 630, 460}));
    EXPECT_EQ(ClampToScreen({3000, 900, 630, 460}, screen), (WindowRect{2570, 564, 630, 460}));
}
