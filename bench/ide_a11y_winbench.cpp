// The grid windows as a screen reader's user meets them (run it under bench/a11y_session.sh,
// which turns accessibility on; it runs without as well): the engine table viewer after a
// build of the engine's COM example, every table chosen in turn as from its tree, each shown
// one jumped to its end; then the hex viewer on a file of 200 MB opened, jumped to its end
// and scrolled. Every operation is timed until the events it caused are handled and the grid
// is drawn again; the slowest ones are listed.
// Usage: ide_a11y_winbench [megabytes of the hex file, default 200]
#include "A11yReader.h"
#include "BenchHost.h"
#include "BenchPrompts.h"
#include "BuildJob.h"
#include "InfoTables.h"
#include "RunnerServices.h"
#include "TfrmHex.h"
#include "TfrmInfo.h"

#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using bench::Seconds;

struct Timing {
    std::string what;
    double seconds = 0;
};

class Timer {
  public:
    // Runs op, handles the events it left and draws the grid (none when null): what a user
    // waits for.
    void Time(const std::string& what, QAbstractItemView* grid, const std::function<void()>& op) {
        const auto t0 = std::chrono::steady_clock::now();
        op();
        QCoreApplication::processEvents();
        if (grid) grid->viewport()->grab();
        QCoreApplication::processEvents();
        times_.push_back({what, Seconds(t0)});
    }
    void Print(const char* title, std::size_t from) const {
        std::vector<Timing> part(times_.begin() + std::ptrdiff_t(from), times_.end());
        std::sort(part.begin(), part.end(),
                  [](const Timing& a, const Timing& b) { return a.seconds > b.seconds; });
        double total = 0;
        for (const Timing& t : part) total += t.seconds;
        const double median = part.empty() ? 0 : part[part.size() / 2].seconds;
        std::printf("%s: %zu operations, %.3f s in all, median %.1f ms; slowest:\n", title,
                    part.size(), total, median * 1000);
        for (std::size_t i = 0; i < part.size() && i < 5; ++i)
            std::printf("  %8.1f ms  %s\n", part[i].seconds * 1000, part[i].what.c_str());
    }
    std::size_t Count() const { return times_.size(); }
    double Slowest() const {
        double s = 0;
        for (const Timing& t : times_) s = std::max(s, t.seconds);
        return s;
    }

  private:
    std::vector<Timing> times_;
};

void InfoViewer(Timer& timer, bench::Reader& reader) {
    const std::string root = ZELTO_SOURCE_DIR;
    bench::ScratchDir dir;
    ide::BuildJob job;
    ide::BuildInputs inputs;
    inputs.mainSource = root + "/examples/engine/hello_com.asm";
    inputs.initSource = root + "/data/init.zds";
    inputs.endSource = root + "/data/end.zds";
    inputs.outputFile = dir.path + "/hello";
    QEventLoop loop;
    QObject::connect(&job, &ide::BuildJob::finished, &loop, &QEventLoop::quit);
    job.Start(inputs);
    loop.exec();

    ide::TfrmInfo info(job);
    info.show();
    QCoreApplication::processEvents();
    QTableView* grid = info.Grid();
    QTreeWidget* tree = info.Tree();
    // The order of the reported freezes first, then every table.
    std::vector<int> order = {ide::INFO_SOURCE_LINES, ide::INFO_IDENTIFIERS, ide::INFO_INSTRUCTIONS,
                              ide::INFO_POOL_HEX};
    for (int t = 0; t < ide::InfoTableCount; ++t) order.push_back(t);
    const std::size_t from = timer.Count();
    for (int t : order) {
        const std::string name(ide::InfoTableName(t));
        timer.Time("choose " + name, grid, [&] { tree->setCurrentItem(tree->topLevelItem(t)); });
        const std::string rows = std::to_string(grid->model()->rowCount());
        timer.Time("jump to the end of " + name + " (" + rows + " rows)", grid,
                   [&] { grid->scrollToBottom(); });
        timer.Time("click a row of " + name, grid, [&] {
            const QModelIndex at = grid->indexAt(grid->viewport()->rect().center());
            if (at.isValid()) grid->setCurrentIndex(at);
            info.SelectCurrentRow();
        });
        if (reader.Listening())
            timer.Time("a reader lists the children of " + name, grid,
                       [&] { reader.Children(grid); });
    }
    timer.Time("close the viewer", nullptr, [&] { info.close(); });
    timer.Print("table viewer", from);
}

void HexViewer(Timer& timer, bench::Reader& reader, std::size_t megabytes) {
    bench::ScratchDir dir;
    const std::string path = dir.path + "/big.bin";
    bench::WriteBigFile(path, megabytes);
    ide::RunnerServices services(std::make_unique<bench::BenchPrompts>(
        bench::BenchPrompts::Options{true, ide::Answer::No, std::nullopt}));
    // Closing frees a document window.
    auto& hex = *new ide::TfrmHex(services, {});
    hex.resize(900, 700);
    hex.show();
    QCoreApplication::processEvents();
    QTableView* grid = hex.Grid();
    const std::size_t from = timer.Count();
    timer.Time("open " + std::to_string(megabytes) + " MB", grid, [&] {
        if (!hex.LoadFile(path)) std::exit(1);
    });
    const std::string rows = " (" + std::to_string(grid->model()->rowCount()) + " rows)";
    timer.Time("jump to the end" + rows, grid, [&] { grid->scrollToBottom(); });
    timer.Time("jump to the start" + rows, grid, [&] { grid->scrollToTop(); });
    QScrollBar* bar = grid->verticalScrollBar();
    for (int i = 0; i < 200; ++i)
        timer.Time("scroll a screen down", grid,
                   [&] { bar->setValue(bar->value() + bar->pageStep()); });
    timer.Time("click a cell", grid,
               [&] { grid->setCurrentIndex(grid->indexAt(grid->viewport()->rect().center())); });
    timer.Time("select a page of rows", grid, [&] {
        const QModelIndex top = grid->indexAt({1, 1});
        const QModelIndex bottom = grid->indexAt(grid->viewport()->rect().bottomRight());
        if (top.isValid() && bottom.isValid())
            grid->selectionModel()->select(QItemSelection(top, bottom),
                                           QItemSelectionModel::ClearAndSelect);
    });
    timer.Time("select every row", grid, [&] { grid->selectAll(); });
    if (reader.Listening())
        timer.Time("a reader lists the grid's children", grid, [&] { reader.Children(grid); });
    timer.Time("open it again", grid, [&] { hex.UpdateGrid(); });
    timer.Time("close the viewer", nullptr, [&] { hex.close(); });
    timer.Print("hex viewer", from);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
    bench::AwaitAccessibility();
    bench::Reader reader;
    // The bridge learns of the listeners from the registry's signals.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("platform %s, accessibility %s, %s\n", qPrintable(QGuiApplication::platformName()),
                QAccessible::isActive() ? "on" : "off",
                reader.Listening() ? "a reader listening" : "no reader");
    Timer timer;
    InfoViewer(timer, reader);
    HexViewer(timer, reader, megabytes);
    std::printf("slowest operation: %.1f ms\n", timer.Slowest() * 1000);
    return 0;
}
