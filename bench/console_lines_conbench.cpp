// ZeltoCon pass speed: generates sources of N data lines (DB, DW, DD with constants, strings,
// forward references, labels and equates) and assembles them in-process, for two sizes, so
// that the time per line shows whether the pass stays linear.
//
//   console_lines_conbench [lines...]      (default: 100000 1000000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "conAssembler.h"

namespace {

namespace fs = std::filesystem;

// Console text is not what is measured.
class NullTerminal : public con::Terminal {
  public:
    void SetTextColour(std::uint8_t) override {}
    void Write(std::string_view) override {}
    void WriteRule(std::uint32_t) override {}
    void MoveToColumn(std::uint32_t) override {}
    void ClearScreen() override {}
    void WaitKey() override {}
};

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
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
    if (sizes.empty()) sizes = {100000, 1000000};

    const fs::path dir = fs::temp_directory_path() / "zeltocon-bench";
    fs::create_directories(dir);
    std::ofstream(dir / "db.zif") << "; empty database\n";
    for (long lines : sizes) {
        const fs::path source = dir / ("lines" + std::to_string(lines) + ".asm");
        Generate(source, lines);
        NullTerminal terminal;
        con::Assembler assembler(terminal);
        const auto start = std::chrono::steady_clock::now();
        const int status = assembler.ConsoleMain(
            {source.string(), (dir / "out.bin").string(), "-i:" + (dir / "db.zif").string()});
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%8ld lines: %.3f s, %.0f ns/line, %zu code items, status %d, errors %u\n",
                    lines, seconds, seconds * 1e9 / static_cast<double>(lines),
                    assembler.CodeStore().size(), status, assembler.ErrorCount());
        fs::remove(source);
    }
    fs::remove_all(dir);
    return 0;
}
