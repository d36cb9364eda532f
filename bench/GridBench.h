// A grid window timed as a user reads it: opened and drawn, a jump to its end, then the first
// thousand screens scrolled through from the top (offscreen, each screen grabbed).
#pragma once

#include <QAbstractItemView>
#include <QScrollBar>

#include <chrono>

#include "BenchHost.h"

namespace bench {

struct GridTimes {
    static constexpr int Screens = 1000;
    double open = 0;
    double end = 0;
    double scroll = 0; // all the screens
};

// open fills the grid.
template <class Open> GridTimes TimeGrid(QAbstractItemView* grid, Open open) {
    GridTimes t;
    auto t0 = std::chrono::steady_clock::now();
    open();
    grid->viewport()->grab();
    t.open = Seconds(t0);
    t0 = std::chrono::steady_clock::now();
    grid->scrollToBottom();
    grid->viewport()->grab();
    t.end = Seconds(t0);
    grid->scrollToTop();
    QScrollBar* bar = grid->verticalScrollBar();
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < GridTimes::Screens; ++i) {
        bar->setValue(bar->value() + bar->pageStep());
        grid->viewport()->grab();
    }
    t.scroll = Seconds(t0);
    return t;
}

} // namespace bench
