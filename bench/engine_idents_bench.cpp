// Identifier table scaling: a source that defines and uses many distinct identifiers.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchHost.h"

namespace {

std::string Generate(const bench::ScratchDir& dir, std::int64_t count) {
    std::string main;
    main.reserve(static_cast<std::size_t>(count) * 64);
    for (std::int64_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        main += "SYM" + n + " EQU " + n + "\n";
        main += "LBL" + n + ":\n";
        main += "FWD" + n + " EQU OFFSET LATE" + n + " + 4\n";
        main += "LATE" + n + ":\n";
        main += "USE = SYM" + n + " + FWD" + n + " + OFFSET LBL" + n + "\n";
    }
    return dir.Write("idents.asm", main);
}

} // namespace

int main(int argc, char** argv) {
    // Optional: two other name counts to compare.
    std::int64_t sizes[] = {50000, 200000};
    if (argc == 3) {
        sizes[0] = std::atoll(argv[1]);
        sizes[1] = std::atoll(argv[2]);
    }
    double perIdent[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        bench::ScratchDir dir;
        const std::string main = Generate(dir, sizes[k]);
        const bench::Result best = bench::Best(main);
        perIdent[k] = best.seconds / static_cast<double>(best.idents);
        std::printf(
            "%7lld names: %lld identifiers, %lld lines, %.3f s, %.0f lines/s, %lld errors\n",
            static_cast<long long>(sizes[k]), static_cast<long long>(best.idents),
            static_cast<long long>(best.lines), best.seconds, best.lines / best.seconds,
            static_cast<long long>(best.errors));
    }
    std::printf("time per identifier, larger/smaller: %.2f (1.00 = linear)\n",
                perIdent[1] / perIdent[0]);
    return 0;
}
