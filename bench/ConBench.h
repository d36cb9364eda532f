// The console assembler benchmarks' driver: sources of N lines, made by a generator, assembled
// in-process with ZeltoCon's own command line for each size, the time per line printed, so that
// it shows whether the pass stays linear.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "zelto/console.h"

namespace bench {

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

// The sizes are the command line's numbers, else 100000 and 1000000. The folder (below the
// temporary one) holds db.zif, which writeDatabase writes, and each source while it is timed.
template <class WriteDatabase, class Generate>
int RunConsoleSizes(int argc, char** argv, const char* folder, const char* stem,
                    WriteDatabase writeDatabase, Generate generate) {
    namespace fs = std::filesystem;
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
    if (sizes.empty()) sizes = {100000, 1000000};

    const fs::path dir = fs::temp_directory_path() / folder;
    fs::create_directories(dir);
    writeDatabase(dir / "db.zif");
    for (long lines : sizes) {
        const fs::path source = dir / (stem + std::to_string(lines) + ".asm");
        generate(source, lines);
        NullTerminal terminal;
        con::Console console(terminal);
        const auto start = std::chrono::steady_clock::now();
        const con::RunResult result = console.Run(
            {source.string(), (dir / "out.bin").string(), "-i:" + (dir / "db.zif").string()});
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%8ld lines: %.3f s, %.0f ns/line, %zu code items, status %d, errors %u\n",
                    lines, seconds, seconds * 1e9 / static_cast<double>(lines), result.codeItems,
                    result.status, result.errors);
        fs::remove(source);
    }
    fs::remove_all(dir);
    return 0;
}

} // namespace bench
