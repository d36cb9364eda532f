// Data workloads: many DB/DW items, forward references and a large INCLUDEBIN, each at two
// sizes, so that the time per placed byte shows whether the cost stays linear.
#include <chrono>
#include <cstdio>
#include <string>

#include "BenchHost.h"
#include "Engine.h"
#include "asmCode.h"
#include "asmSeg.h"

namespace {

struct Run {
    double seconds = 0;
    std::int64_t entries = 0;
    std::int64_t bytes = 0;
    std::int64_t errors = 0;
    std::size_t refs = 0;
    std::uint64_t stored = 0; // bytes the code list keeps its entries in
};

Run AssembleOnce(const std::string& main) {
    bench::QuietHost host;
    host.main = main;
    engine::Engine e(host);
    const auto t0 = std::chrono::steady_clock::now();
    engine::AssembleAndBuild(e);
    const auto t1 = std::chrono::steady_clock::now();
    Run r;
    r.seconds = std::chrono::duration<double>(t1 - t0).count();
    r.entries = e.Code.CodeListCount();
    r.bytes = static_cast<std::int64_t>(e.Segs.SegmentBytes.size());
    r.errors = e.Errors.ErrorCount;
    r.refs = e.Code.Refs.size();
    r.stored = e.Code.CodeList.StoredBytes();
    return r;
}

Run Best(const std::string& main) {
    Run best;
    for (int k = 0; k < 3; ++k) {
        Run r = AssembleOnce(main);
        if (k == 0 || r.seconds < best.seconds) best = r;
    }
    return best;
}

// Every source declares a flat output, so the build makes the segment data and writes it.
const std::string FlatOutput = ".HEADER \"none\" NONE\n.OUTPUT \"flat\" FLAT \"\" NONE 0 0 0 0\n";

// items DB/DW values, ten to a line.
std::string DataItems(const bench::ScratchDir& dir, std::int64_t items) {
    std::string s = FlatOutput + "SEGMENT \"data\" DATA\n";
    for (std::int64_t i = 0; i < items; i += 10)
        s += (i / 10) % 2 ? "DW 1, 2, 3, 4, 5, 6, 7, 8, 9, 10\n"
                          : "DB 1, 2, 3, 4, 5, 6, 7, 8, 9, 10\n";
    return dir.Write("items.asm", s);
}

// Words naming labels defined further down, resolved late.
std::string ForwardRefs(const bench::ScratchDir& dir, std::int64_t count) {
    std::string s = FlatOutput + "SEGMENT \"data\" DATA\n";
    for (std::int64_t i = 0; i < count; ++i) s += "DW L" + std::to_string(i) + "\n";
    for (std::int64_t i = 0; i < count; ++i) s += "L" + std::to_string(i) + ":\nDB 0\n";
    return dir.Write("fwd.asm", s);
}

std::string IncludeBin(const bench::ScratchDir& dir, std::int64_t size) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    for (std::int64_t i = 0; i < size; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(i * 7);
    const std::string bin = dir.Write("blob.bin", bytes);
    return dir.Write("bin.asm", FlatOutput + "SEGMENT \"data\" DATA\nINCLUDEBIN \"" + bin + "\"\n");
}

void Report(const char* what, std::int64_t small, std::int64_t large,
            std::string (*make)(const bench::ScratchDir&, std::int64_t)) {
    double perByte[2] = {0, 0};
    const std::int64_t sizes[2] = {small, large};
    for (int k = 0; k < 2; ++k) {
        bench::ScratchDir dir;
        const Run r = Best(make(dir, sizes[k]));
        perByte[k] = r.seconds / static_cast<double>(r.bytes > 0 ? r.bytes : 1);
        std::printf("%-14s %9lld: %9lld entries (%.2f B each), %9lld bytes, %7zu refs, %.3f s, "
                    "%.1f ns/byte, %lld errors\n",
                    what, static_cast<long long>(sizes[k]), static_cast<long long>(r.entries),
                    static_cast<double>(r.stored) /
                        static_cast<double>(r.entries > 0 ? r.entries : 1),
                    static_cast<long long>(r.bytes), r.refs, r.seconds, perByte[k] * 1e9,
                    static_cast<long long>(r.errors));
    }
    std::printf("%-14s time per byte, larger/smaller: %.2f (1.00 = linear)\n", what,
                perByte[1] / perByte[0]);
}

// The code list alone: constants of one and two bytes pushed, then read back in order with a
// cursor, as building the segment data reads them.
void StoreWalk(std::size_t count) {
    engine::CodeStore store;
    const auto t0 = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < count; ++i)
        store.PushConstant(static_cast<std::int64_t>(i % 300) - 20, i % 3 ? 1 : 2);
    const auto t1 = std::chrono::steady_clock::now();
    engine::CodeStore::Cursor cursor(store, 0);
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += cursor.Next().value;
    const auto t2 = std::chrono::steady_clock::now();
    const auto ns = [count](auto d) {
        return std::chrono::duration<double, std::nano>(d).count() / static_cast<double>(count);
    };
    std::printf(
        "code store     %9zu: push %.2f ns, walk %.2f ns per entry (%.2f B each, sum %lld)\n",
        count, ns(t1 - t0), ns(t2 - t1),
        static_cast<double>(store.StoredBytes()) / static_cast<double>(count),
        static_cast<long long>(sum));
}

} // namespace

int main() {
    std::printf("reference record: %zu bytes plus its name\n", sizeof(engine::CodeRef));
    StoreWalk(1000000);
    StoreWalk(4000000);
    Report("DB/DW items", 250000, 1000000, DataItems);
    Report("forward refs", 50000, 200000, ForwardRefs);
    Report("INCLUDEBIN", 4194304, engine::SizeLimit, IncludeBin);
    return 0;
}
