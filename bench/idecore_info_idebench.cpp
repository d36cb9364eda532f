// The engine table viewer's renderer on large tables: the identifiers of a 200,000-line
// program and the hex rows of its 16 MB output, from one engine run. Opening a table costs its row
// count and the rows on screen; a full scroll renders every row once.
#include <chrono>
#include <cstdio>
#include <string>

#include "BenchHost.h"
#include "InfoTables.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Measure(const engine::Engine& e, int table) {
    constexpr std::int64_t screenRows = 60;
    auto t0 = std::chrono::steady_clock::now();
    const std::int64_t rows = ide::InfoTableRowCount(e, table);
    std::size_t bytes = 0;
    for (std::int64_t r = 0; r < rows && r < screenRows; ++r)
        for (const std::string& cell : ide::InfoTableRow(e, table, r)) bytes += cell.size();
    const double open = Seconds(t0);
    t0 = std::chrono::steady_clock::now();
    for (std::int64_t r = 0; r < rows; ++r)
        for (const std::string& cell : ide::InfoTableRow(e, table, r)) bytes += cell.size();
    const double all = Seconds(t0);
    std::printf("%-18s %9lld rows: open %.6f s, every row %.3f s (%.0f rows/s), %zu bytes\n",
                std::string(ide::InfoTableName(table)).c_str(), static_cast<long long>(rows), open,
                all, static_cast<double>(rows) / all, bytes);
}

} // namespace

int main() {
    bench::ScratchDir dir;
    bench::QuietHost host;
    host.main = bench::TablesProgram(dir, 100000, std::int64_t{16} << 20);
    const engine::EnginePtr e = engine::MakeEngine(host);
    engine::AssembleAndBuild(*e);
    Measure(*e, ide::INFO_IDENTIFIERS);
    Measure(*e, ide::INFO_SOURCE_LINES);
    Measure(*e, ide::INFO_OUTPUT_HEX);
    return 0;
}
