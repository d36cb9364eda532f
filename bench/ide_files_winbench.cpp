// The hex viewer's and the "Files" tab's windows on large inputs (offscreen): a file of
// 512 MB opened and drawn, a jump to its end, a scroll through the first thousand screens and
// its text dump saved; then the file list of a folder of 100,000 files, read and drawn.
// Usage: ide_files_winbench [megabytes of the hex file, default 512]
#include "BenchHost.h"
#include "BenchPrompts.h"
#include "FilesTab.h"
#include "GridBench.h"
#include "RunnerServices.h"
#include "TfrmHex.h"

#include <QApplication>
#include <QListView>
#include <QTableView>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using bench::MaxRssKiB;
using bench::Seconds;

void HexViewer(const bench::ScratchDir& dir, std::size_t megabytes) {
    const std::string path = dir.path + "/big.bin";
    bench::WriteBigFile(path, megabytes);
    ide::RunnerServices services(std::make_unique<bench::BenchPrompts>(
        bench::BenchPrompts::Options{true, ide::Answer::No, dir.path + "/big.txt"}));
    ide::TfrmHex hex(services, {});
    hex.resize(900, 700);
    hex.show();
    QCoreApplication::processEvents();
    QTableView* grid = hex.Grid();

    const bench::GridTimes t = bench::TimeGrid(grid, [&] {
        if (!hex.LoadFile(path)) std::exit(1);
    });
    const auto t0 = std::chrono::steady_clock::now();
    hex.ChooseTextFileToSave();
    const double dump = Seconds(t0);
    const double mb = static_cast<double>(megabytes);
    std::printf("hex viewer %zu MB, %d rows: open and draw %.3f s, jump to end %.4f s, "
                "%d screens %.3f s (%.2f ms each), text dump %.3f s (%.0f MB/s of file, %.0f "
                "MB/s of text); max RSS %ld MiB\n",
                megabytes, grid->model()->rowCount(), t.open, t.end, t.Screens, t.scroll,
                t.scroll * 1000 / t.Screens, dump, mb / dump, mb * 77 / 16 / dump,
                MaxRssKiB() / 1024);
}

void FileList(const bench::ScratchDir& dir) {
    constexpr int count = 100000;
    const std::string folder = dir.path + "/many";
    std::filesystem::create_directory(folder);
    for (int i = 0; i < count; ++i)
        std::ofstream(folder + "/File" + std::to_string(i * 7919 % count) +
                      (i % 3 == 0 ? ".ASM" : ".inc"));
    ide::RunnerServices services;
    ide::FilesTab tab(services, {});
    tab.resize(260, 700);
    tab.show();
    QCoreApplication::processEvents();
    auto t0 = std::chrono::steady_clock::now();
    tab.SetFolder(folder);
    tab.FileList()->viewport()->grab();
    const double fill = Seconds(t0);
    t0 = std::chrono::steady_clock::now();
    tab.FileList()->scrollToBottom();
    tab.FileList()->viewport()->grab();
    const double end = Seconds(t0);
    t0 = std::chrono::steady_clock::now();
    tab.ApplyFilter(QStringLiteral("*.asm"));
    tab.FileList()->viewport()->grab();
    const double filter = Seconds(t0);
    t0 = std::chrono::steady_clock::now();
    tab.SelectFile("File99999.inc");
    const double select = Seconds(t0);
    std::printf("file list %d files: read and drawn %.3f s, jump to end %.4f s, filter *.asm "
                "(%d names) %.3f s, select %.4f s\n",
                count, fill, end, tab.Files()->rowCount(), filter, select);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 512;
    bench::ScratchDir dir;
    HexViewer(dir, megabytes);
    FileList(dir);
    return 0;
}
