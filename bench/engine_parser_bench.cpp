// .PARSER over a long buffer (a walk by GETNAME and IGNORECHAR, and one GETSTRING over all of
// it) and a dynamic array filled and read back, at 100k and 1M items.
#include <cstdio>
#include <string>

#include "BenchHost.h"

namespace {

struct Workload {
    const char* name;
    std::string (*source)(std::int64_t);
};

std::string Items(std::int64_t n, const char* sep) {
    std::string items;
    for (std::int64_t i = 0; i < n; ++i) items += "a" + std::to_string(i) + sep;
    return items;
}

std::string NameWalk(std::int64_t n) {
    return "S EQUS \"" + Items(n, ",") +
           "\"\n.PARSER SET S\nE = 0\n.WHILE E EQ 0\n.PARSER GETNAME\n"
           ".PARSER IGNORECHAR 44\n.PARSER ISENDLINE E\n.WEND\n";
}

std::string OneString(std::int64_t n) {
    std::string s = "S EQUS \"";
    for (std::int64_t i = 0; i < n; ++i) s += "'ab' + ";
    s += "'c'\"\n.PARSER SET S\n.PARSER GETSTRING T\n.PARSER GETLEN L\n";
    return s;
}

std::string ArrayFill(std::int64_t n) {
    const std::string last = std::to_string(n - 1);
    return ".DYNARRAY NEW A VALUE " + std::to_string(n) + "\n.FOR I = 0 TO " + last +
           "\n.DYNARRAY SETITEM A I I * 3\n.NEXT\n.FOR I = 0 TO " + last +
           "\n.DYNARRAY GETITEM A I X\n.NEXT\n";
}

} // namespace

int main() {
    const Workload loads[] = {
        {"GETNAME walk", NameWalk},
        {"one GETSTRING", OneString},
        {".DYNARRAY fill+read", ArrayFill},
    };
    const std::int64_t sizes[] = {100000, 1000000};
    for (const Workload& w : loads) {
        double rate[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            bench::ScratchDir dir;
            // No build step: the sources declare no output.
            const std::string main =
                dir.Write("main.asm", w.source(sizes[k]) + "TERMINATE NOBUILD\n");
            const bench::Result best = bench::Best(main);
            rate[k] = static_cast<double>(sizes[k]) / best.seconds;
            std::printf("%-20s %8lld items: %.3f s, %.0f items/s, %lld errors\n", w.name,
                        static_cast<long long>(sizes[k]), best.seconds, rate[k],
                        static_cast<long long>(best.errors));
        }
        std::printf("%-20s rate ratio 1M/100k: %.2f (1.00 = linear)\n", w.name, rate[1] / rate[0]);
    }
    return 0;
}
