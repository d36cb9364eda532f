// Lines per second of one engine pass over generated sources: comments, blank lines,
// assignments, aliases and labels, spread over nested INCLUDEs.
#include <cstdio>
#include <string>

#include "BenchHost.h"

namespace {

// A block of ten lines of the kinds a data source is made of.
void AppendBlock(std::string& out, std::int64_t i) {
    out += "; comment line ";
    out += std::to_string(i);
    out += "\n\n";
    out += "COUNT = COUNT + 1 ; bump\n";
    out += "  VALUE = (COUNT * 3 + 0FFh) SHL 2 - %101\r\n";
    out += "\t; indented comment\n";
    out += "\n";
    out += "MASK = VALUE MOD 7 + 'AB' ^ 2\n";
    out += "STEP = -COUNT / 3 + 0x1F\n";
    out += "        \n";
    out += "; " + std::string(40, '-') + "\n";
}

// main includes level1, which includes level2; each of the three holds a third of the lines,
// and level2 is also included again from main at its end.
std::string Generate(const bench::ScratchDir& dir, std::int64_t lines) {
    const std::int64_t blocks = lines / 10;
    std::string l2, l1, main;
    for (std::int64_t i = 0; i < blocks / 4; ++i) AppendBlock(l2, i);
    const std::string p2 = dir.Write("level2.asm", l2);
    l1 += "INCLUDE \"" + p2 + "\"\n";
    for (std::int64_t i = 0; i < blocks / 4; ++i) AppendBlock(l1, i);
    const std::string p1 = dir.Write("level1.asm", l1);
    main += "COUNT = 0\nALIAS CNT COUNT\n";
    main += "INCLUDE \"" + p1 + "\"\n";
    for (std::int64_t i = 0; i < blocks / 4; ++i) AppendBlock(main, i);
    main += "INCLUDE \"" + p2 + "\"\n";
    main += "CNT = CNT\n";
    return dir.Write("main.asm", main);
}

} // namespace

int main() {
    const std::int64_t sizes[] = {100000, 1000000};
    double rate[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        bench::ScratchDir dir;
        const std::string main = Generate(dir, sizes[k]);
        const bench::Result best = bench::Best(main);
        rate[k] = best.lines / best.seconds;
        std::printf("%8lld lines: %.3f s, %.0f lines/s, %lld errors\n",
                    static_cast<long long>(best.lines), best.seconds, rate[k],
                    static_cast<long long>(best.errors));
    }
    std::printf("rate ratio 1M/100k: %.2f (1.00 = linear)\n", rate[1] / rate[0]);
    return 0;
}
