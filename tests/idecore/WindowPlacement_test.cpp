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

TEST(FitIntoArea, NewWindowsOpenInsideTheVisibleArea) {
    using ide::FitIntoArea;
    const WindowRect area{0, 0, 650, 420}; // the work area beside a wide project box
    struct Case {
        const char* name;
        WindowRect placed;
        WindowRect expected;
    };
    const Case cases[] = {
        {"fits", {20, 30, 500, 360}, {20, 30, 500, 360}},
        // A window wider than the area, placed flush with its right edge: 114 pixels cut off
        // at the left.
        {"wider than the area", {-114, 0, 764, 360}, {0, 0, 650, 360}},
        {"off the right and bottom", {400, 300, 500, 360}, {150, 60, 500, 360}},
        {"above and left", {-30, -40, 200, 100}, {0, 0, 200, 100}},
        {"larger both ways", {-10, -10, 2000, 2000}, {0, 0, 650, 420}},
        {"no size", {10, 10, 0, 0}, {10, 10, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitIntoArea(c.placed, area, 0, 0), c.expected);
    }
    // Never below the window's least size; what still cannot fit shows its top left corner.
    EXPECT_EQ(FitIntoArea({-114, 0, 764, 360}, area, 700, 100), (WindowRect{0, 0, 700, 360}));
    EXPECT_EQ(FitIntoArea({50, 50, 100, 80}, area, 120, 90), (WindowRect{50, 50, 120, 90}));
    // An area off the origin, and an empty one.
    EXPECT_EQ(FitIntoArea({0, 0, 300, 200}, {100, 50, 400, 300}, 0, 0),
              (WindowRect{100, 50, 300, 200}));
    EXPECT_EQ(FitIntoArea({-5, 7, 300, 200}, {0, 0, 0, 0}, 40, 30), (WindowRect{0, 0, 40, 30}));
}
