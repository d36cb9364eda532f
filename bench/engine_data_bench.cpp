// Data workloads: many DB/DW items, forward references and a large INCLUDEBIN, each at two
// sizes, so that the time per placed byte shows whether the cost stays linear. The size of
// the code list's entries is checked by the engine's own tests.
#include <cstdio>
#include <string>

#include "BenchHost.h"

namespace {

// items DB/DW values, ten to a line.
std::string DataItems(const bench::ScratchDir& dir, std::int64_t items) {
    std::string s = std::string(bench::FlatOutput) + "SEGMENT \"data\" DATA\n";
    for (std::int64_t i = 0; i < items; i += 10)
        s += (i / 10) % 2 ? "DW 1, 2, 3, 4, 5, 6, 7, 8, 9, 10\n"
                          : "DB 1, 2, 3, 4, 5, 6, 7, 8, 9, 10\n";
    return dir.Write("items.asm", s);
}

// Words naming labels defined further down, resolved late.
std::string ForwardRefs(const bench::ScratchDir& dir, std::int64_t count) {
    std::string s = std::string(bench::FlatOutput) + "SEGMENT \"data\" DATA\n";
    for (std::int64_t i = 0; i < count; ++i) s += "DW L" + std::to_string(i) + "\n";
    for (std::int64_t i = 0; i < count; ++i) s += "L" + std::to_string(i) + ":\nDB 0\n";
    return dir.Write("fwd.asm", s);
}

std::string IncludeBin(const bench::ScratchDir& dir, std::int64_t size) {
    const std::string bin = bench::WriteBlob(dir, "blob.bin", size);
    return dir.Write("bin.asm", std::string(bench::FlatOutput) +
                                    "SEGMENT \"data\" DATA\nINCLUDEBIN \"" + bin + "\"\n");
}

void Report(const char* what, std::int64_t small, std::int64_t large,
            std::string (*make)(const bench::ScratchDir&, std::int64_t)) {
    double perByte[2] = {0, 0};
    const std::int64_t sizes[2] = {small, large};
    for (int k = 0; k < 2; ++k) {
        bench::ScratchDir dir;
        const bench::Result r = bench::Best(make(dir, sizes[k]));
        perByte[k] = r.seconds / static_cast<double>(r.bytes > 0 ? r.bytes : 1);
        std::printf("%-14s %9lld: %9lld entries, %9lld bytes, %.3f s, %.1f ns/byte, %lld errors\n",
                    what, static_cast<long long>(sizes[k]), static_cast<long long>(r.entries),
                    static_cast<long long>(r.bytes), r.seconds, perByte[k] * 1e9,
                    static_cast<long long>(r.errors));
    }
    std::printf("%-14s time per byte, larger/smaller: %.2f (1.00 = linear)\n", what,
                perByte[1] / perByte[0]);
}

} // namespace

int main() {
    Report("DB/DW items", 250000, 1000000, DataItems);
    Report("forward refs", 50000, 200000, ForwardRefs);
    // The larger file is as large as an output may be.
    Report("INCLUDEBIN", 4194304, 16777216, IncludeBin);
    return 0;
}
