// ZeltoCon pass speed: generates sources of N data lines (DB, DW, DD with constants, strings,
// forward references, labels and equates) and assembles them in-process, for two sizes, so
// that the time per line shows whether the pass stays linear.
//
//   console_lines_conbench [lines...]      (default: 100000 1000000)
#include <filesystem>
#include <fstream>
#include <string>

#include "ConBench.h"

namespace {

namespace fs = std::filesystem;

void Generate(const fs::path& file, long lines) {
    std::ofstream out(file, std::ios::binary);
    for (long i = 0; i < lines; ++i) {
        switch (i % 8) {
        case 0:
            out << "L" << i << ":\n";
            break;
        case 1:
            out << "  DB 1, 2, 3, 0FFh, 'text', ?\n";
            break;
        case 2:
            out << "  DW L" << (i - 2) << ", F" << (i + 6) << "+2, -1\n";
            break;
        case 3:
            out << "E" << i << " EQU " << i << " * 2 + 1\n";
            break;
        case 4:
            out << "  DD E" << (i - 1) << ", 12345678h ; comment\n";
            break;
        case 5:
            out << "  DB DUP 0:8\n";
            break;
        case 6:
            out << "D" << i << " DW 1234, %1010, ~17\n";
            break;
        default:
            out << "F" << (i + 1) << " EQU " << (i & 0xFF) << "\n";
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    return bench::RunConsoleSizes(
        argc, argv, "zeltocon-bench", "lines",
        [](const fs::path& file) { std::ofstream(file) << "; empty database\n"; }, Generate);
}
