// The engine table viewer's window on large tables (offscreen): the identifiers of a
// 200,000-line program and its 16 MB output (one build), from choosing the table to a drawn grid,
// then a jump to the end and a scroll through the first thousand screens.
#include "BenchHost.h"
#include "BuildJob.h"
#include "GridBench.h"
#include "InfoTables.h"
#include "TfrmInfo.h"

#include <QApplication>
#include <QEventLoop>
#include <QTableView>

#include <sys/resource.h>

#include <cstdio>
#include <string>

namespace {

using bench::MaxRssKiB;

void Measure(ide::TfrmInfo& info, int table) {
    QTableView* grid = info.Grid();
    const bench::GridTimes t = bench::TimeGrid(grid, [&] { info.GenGrid(table); });
    std::printf("%-18s %8d rows: open and draw %.4f s, jump to end %.4f s, %d screens %.3f s "
                "(%.2f ms each); max RSS %ld MiB\n",
                std::string(ide::InfoTableName(table)).c_str(), grid->model()->rowCount(), t.open,
                t.end, t.Screens, t.scroll, t.scroll * 1000 / t.Screens, MaxRssKiB() / 1024);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::ScratchDir dir;
    ide::BuildJob job;
    ide::BuildInputs inputs;
    inputs.mainSource = bench::TablesProgram(dir, 100000, std::int64_t{16} << 20);
    inputs.outputFile = dir.path + "/out.bin";
    QEventLoop loop;
    QObject::connect(&job, &ide::BuildJob::finished, &loop, &QEventLoop::quit);
    job.Start(inputs);
    loop.exec();
    std::printf("after the run: max RSS %ld MiB\n", MaxRssKiB() / 1024);

    ide::TfrmInfo info(job);
    info.show();
    QCoreApplication::processEvents();
    Measure(info, ide::INFO_IDENTIFIERS);
    Measure(info, ide::INFO_SOURCE_LINES);
    Measure(info, ide::INFO_OUTPUT_HEX);
    return 0;
}
