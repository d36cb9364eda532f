// Pending OFFSET equates: N forward equates whose labels all come at the end of the source,
// alone and used by data items, at two sizes, so that the time per equate shows whether the
// cost stays linear while many equates wait at once.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchHost.h"

namespace {

// N equates, then N labels: each label resolves its equate on the next line.
std::string Equates(const bench::ScratchDir& dir, std::int64_t count) {
    std::string s;
    s.reserve(static_cast<std::size_t>(count) * 40);
    for (std::int64_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        s += "E" + n + " EQU OFFSET L" + n + " + 4\n";
    }
    for (std::int64_t i = 0; i < count; ++i) s += "L" + std::to_string(i) + ":\n";
    s += "CHECK = E0 + E" + std::to_string(count - 1) + "\n";
    return dir.Write("equates.asm", s);
}

// The control: the labels first, so that every equate is known at once.
std::string BackwardEquates(const bench::ScratchDir& dir, std::int64_t count) {
    std::string s;
    s.reserve(static_cast<std::size_t>(count) * 40);
    for (std::int64_t i = 0; i < count; ++i) s += "L" + std::to_string(i) + ":\n";
    for (std::int64_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        s += "E" + n + " EQU OFFSET L" + n + " + 4\n";
    }
    s += "CHECK = E0 + E" + std::to_string(count - 1) + "\n";
    return dir.Write("backward.asm", s);
}

// The same equates, each also placed by a data item while it still waits.
std::string EquatesInData(const bench::ScratchDir& dir, std::int64_t count) {
    std::string s = "SEGMENT \"data\" DATA\n";
    s.reserve(static_cast<std::size_t>(count) * 60);
    for (std::int64_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        s += "E" + n + " EQU OFFSET L" + n + " + 4\n";
    }
    for (std::int64_t i = 0; i < count; ++i) s += "DW E" + std::to_string(i) + "\n";
    for (std::int64_t i = 0; i < count; ++i) s += "L" + std::to_string(i) + ":\n";
    return dir.Write("data.asm", s);
}

void Report(const char* what, const std::int64_t (&sizes)[2],
            std::string (*make)(const bench::ScratchDir&, std::int64_t)) {
    double perEquate[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        bench::ScratchDir dir;
        const std::string main = make(dir, sizes[k]);
        // Best of three, or a single run when one takes long (the quadratic case).
        bench::Result best;
        double spent = 0;
        for (int run = 0; run < 3 && spent < 5.0; ++run) {
            const bench::Result r = bench::Assemble(main);
            spent += r.seconds;
            if (run == 0 || r.seconds < best.seconds) best = r;
        }
        perEquate[k] = best.seconds / static_cast<double>(sizes[k]);
        std::printf("%-16s %7lld equates: %8lld lines, %.3f s, %.0f ns/equate, %lld errors\n", what,
                    static_cast<long long>(sizes[k]), static_cast<long long>(best.lines),
                    best.seconds, perEquate[k] * 1e9, static_cast<long long>(best.errors));
        std::fflush(stdout);
    }
    std::printf("%-16s time per equate, larger/smaller: %.2f (1.00 = linear)\n", what,
                perEquate[1] / perEquate[0]);
}

} // namespace

int main(int argc, char** argv) {
    // Optional: two other equate counts to compare.
    std::int64_t sizes[2] = {25000, 100000};
    if (argc == 3) {
        sizes[0] = std::atoll(argv[1]);
        sizes[1] = std::atoll(argv[2]);
    }
    if (sizes[0] < 1 || sizes[1] < 1) return 1;
    // The one error of each run is the build step's "No output selected!".
    Report("forward equates", sizes, Equates);
    Report("backward control", sizes, BackwardEquates);
    Report("equates in data", sizes, EquatesInData);
    return 0;
}
