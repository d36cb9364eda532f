// The headless half of opening and saving a 20 MB source: file bytes to editor characters
// and back, the TextPad's line ends, a search to the end of the text and the atomic write.
// With a path argument it only writes the source there, for timing the windows.
#include <chrono>
#include <cstdio>
#include <string>

#include "BenchHost.h"
#include "BigSource.h"
#include "FileSys.h"
#include "asmEdit.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int main(int argc, char** argv) {
    const std::string source = bench::MakeBigSource(20u << 20);
    if (argc > 1) return zfs::AtomicWriteFile(argv[1], source) ? 0 : 1;

    bench::ScratchDir dir;
    const std::string path = dir.path + "/big.asm";
    auto t0 = std::chrono::steady_clock::now();
    if (!zfs::AtomicWriteFile(path, source)) return 1;
    std::printf("write %zu bytes      %.3f s\n", source.size(), Seconds(t0));

    t0 = std::chrono::steady_clock::now();
    std::string bytes;
    if (!zfs::ReadWholeFile(path, bytes)) return 1;
    std::printf("read                    %.3f s\n", Seconds(t0));

    t0 = std::chrono::steady_clock::now();
    const std::u16string text = ide::BytesToLatin1(ide::LineEndsToLf(bytes));
    std::printf("bytes to TextPad text   %.3f s\n", Seconds(t0));

    t0 = std::chrono::steady_clock::now();
    const std::string back = ide::LineEndsToCrLf(ide::Latin1ToBytes(text));
    std::printf("TextPad text to bytes   %.3f s (%s)\n", Seconds(t0),
                back == bytes ? "same bytes" : "DIFFERENT");

    for (const bool matchCase : {true, false}) {
        t0 = std::chrono::steady_clock::now();
        ide::TSearchOptions opt;
        opt.matchCase = matchCase;
        opt.wholeWord = true;
        const std::size_t pos = ide::FindText(bytes, "not_there", 0, opt);
        std::printf("search to the end (%s) %.3f s%s\n", matchCase ? "case" : "any ", Seconds(t0),
                    pos == ide::kNotFound ? "" : " (found?)");
    }
    return back == bytes ? 0 : 1;
}
