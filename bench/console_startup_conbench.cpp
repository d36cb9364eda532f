// ZeltoCon start-up: assembles a program of a few lines with the shipped instruction database
// in-process, many times, so that the time is that of reading and indexing the database.
//
//   console_startup_conbench [runs]      (default: 50)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ConBench.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const long runs = argc > 1 ? std::max(1L, std::atol(argv[1])) : 50;
    const fs::path dir = fs::temp_directory_path() / "zeltocon-startup-bench";
    fs::create_directories(dir);
    const fs::path source = dir / "small.asm";
    std::ofstream(source) << ".386\nL0:\n  MOV AX, BX\n  ADD EAX, [BX+SI+4]\n  JNZ L0\n";
    const std::string database = std::string(ZELTO_DATA_DIR) + "/80x86.zif";
    std::vector<double> times;
    int status = 0;
    std::uint32_t entries = 0;
    for (long run = 0; run < runs; ++run) {
        bench::NullTerminal terminal;
        con::Console console(terminal);
        const auto start = std::chrono::steady_clock::now();
        const con::RunResult result =
            console.Run({source.string(), (dir / "out.bin").string(), "-i:" + database});
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        status = result.status;
        entries = result.instructions;
    }
    std::sort(times.begin(), times.end());
    std::printf("%ld runs: median %.3f ms, best %.3f ms, %u entries, status %d\n", runs,
                times[times.size() / 2] * 1e3, times.front() * 1e3, entries, status);
    fs::remove_all(dir);
    return 0;
}
