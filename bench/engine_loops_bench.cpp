// Loop and expansion cost: a .FOR whose short body is re-read from the line store on every
// pass, and the same loop calling a macro, at 100k and 1M iterations.
#include <cstdio>
#include <string>

#include "BenchHost.h"

namespace {

struct Workload {
    const char* name;
    std::string (*source)(std::int64_t);
    std::int64_t linesPerPass; // lines dispatched per iteration
};

std::string PlainFor(std::int64_t n) {
    return "X = 0\n.FOR I = 1 TO " + std::to_string(n) +
           "\nX = X + I\n.IF X LT 0\nX = 0\n.ENDIF\n.NEXT\n";
}

std::string MacroFor(std::int64_t n) {
    return "MACRO ADD A, B\nA = A + B\nENDM\nX = 0\n.FOR I = 1 TO " + std::to_string(n) +
           "\nADD X, I\n.NEXT\n";
}

std::string CountedWhile(std::int64_t n) {
    return "N = 0\n.WHILE N LT " + std::to_string(n) + "\nN = N + 1\n.WEND\n";
}

} // namespace

int main() {
    const Workload loads[] = {
        {".FOR with .IF body", PlainFor, 4},
        {".FOR calling a macro", MacroFor, 3},
        {".WHILE", CountedWhile, 2},
    };
    const std::int64_t sizes[] = {100000, 1000000};
    for (const Workload& w : loads) {
        double rate[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            bench::ScratchDir dir;
            const std::string main = dir.Write("main.asm", w.source(sizes[k]));
            const bench::Result best = bench::Best(main);
            const double lines = static_cast<double>(sizes[k] * w.linesPerPass);
            rate[k] = lines / best.seconds;
            std::printf("%-22s %8lld passes: %.3f s, %.0f lines/s, %lld errors\n", w.name,
                        static_cast<long long>(sizes[k]), best.seconds, rate[k],
                        static_cast<long long>(best.errors));
        }
        std::printf("%-22s rate ratio 1M/100k: %.2f (1.00 = linear)\n", w.name, rate[1] / rate[0]);
    }
    return 0;
}
