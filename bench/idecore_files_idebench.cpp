// The hex viewer on a large file (open, rows on screen, a scroll through a million rows, the
// text dump) and the file browser's list of a folder of 100,000 files.
// Usage: idecore_files_idebench [megabytes of the hex file, default 512]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "BenchHost.h"
#include "FileBrowser.h"
#include "HexView.h"

namespace {

using bench::Seconds;

void HexViewer(const bench::ScratchDir& dir, std::size_t megabytes) {
    const std::string path = dir.path + "/big.bin";
    bench::WriteBigFile(path, megabytes);
    const double mb = static_cast<double>(megabytes);

    ide::THexDoc doc;
    auto t0 = std::chrono::steady_clock::now();
    if (!doc.OpenHEX(path).empty()) std::exit(1);
    std::size_t bytes = 0;
    for (std::int64_t r = 0; r < 60; ++r)
        for (const std::string& cell : doc.Row(r)) bytes += cell.size();
    const double open = Seconds(t0);

    constexpr std::int64_t scrolled = 1000000;
    t0 = std::chrono::steady_clock::now();
    for (std::int64_t r = 0; r < scrolled && r < doc.RowCount(); ++r)
        for (const std::string& cell : doc.Row(r)) bytes += cell.size();
    const double scroll = Seconds(t0);

    t0 = std::chrono::steady_clock::now();
    if (!doc.SaveAsText(dir.path + "/big.txt").empty()) std::exit(1);
    const double dump = Seconds(t0);

    std::printf("hex viewer %5zu MB: open + first screen %.3f s, %lld rows in %.3f s "
                "(%.0f rows/s), text dump %.3f s (%.0f MB/s of file), %zu cell bytes\n",
                megabytes, open, static_cast<long long>(scrolled), scroll,
                static_cast<double>(scrolled) / scroll, dump, mb / dump, bytes);
}

void FileList(const bench::ScratchDir& dir) {
    constexpr int count = 100000;
    const std::string folder = dir.path + "/many";
    if (!ide::MakeFolder(dir.path, "many").empty()) std::exit(1);
    for (int i = 0; i < count; ++i)
        std::ofstream(folder + "/File" + std::to_string(i * 7919 % count) +
                      (i % 3 == 0 ? ".ASM" : ".inc"));
    auto t0 = std::chrono::steady_clock::now();
    const std::size_t all = ide::ListFiles(folder, "*.*").size();
    const double listAll = Seconds(t0);
    t0 = std::chrono::steady_clock::now();
    const std::size_t asm_ = ide::ListFiles(folder, "*.asm").size();
    const double listAsm = Seconds(t0);
    std::printf("file list %d files: *.* %zu names in %.3f s, *.asm %zu names in %.3f s\n", count,
                all, listAll, asm_, listAsm);
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 512;
    bench::ScratchDir dir;
    HexViewer(dir, megabytes);
    FileList(dir);
    return 0;
}
