// The program bench/peers.py times, through the engine with the shipped tables (init.zds and
// end.zds): moves, ALU, unbracketed base+index operands, sized immediates, data lines and a
// label every ten lines. Every line is dispatched by its first word, scanned and encoded, so
// the time per line is what the dispatcher, the scanner and the encoder cost together.
#include <cstdio>
#include <string>

#include "BenchHost.h"

namespace {

const std::string InitTables = ZELTO_DATA_DIR "/init.zds";
const std::string EndTables = ZELTO_DATA_DIR "/end.zds";

std::string Hex(unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0%Xh", v);
    return buf;
}

// The blocks of peers.py, alternating; {i} block, {d} displacement, {v} immediate.
std::string Program(std::int64_t lines) {
    std::string s = "BIN\n.386\n.LIMIT 0\n";
    std::int64_t n = 0;
    for (unsigned i = 0; n < lines; ++i) {
        const std::string l = "L" + std::to_string(i);
        const std::string d = Hex(0x100 + 2 * (i % 0x700));
        const std::string v = Hex(0x1000 + i % 0xE000);
        const std::string block =
            i % 2 == 0
                ? l + ":\n        MOV AX, BX\n        MOV CX, " + v +
                      "\n        ADD AX, CX\n        SUB DX, BYTE 5\n        MOV AL, BX+SI+" + d +
                      "\n        PUSH AX\n        POP DX\n        DB 1, 2, 3\n        JNZ " + l +
                      "\n"
                : l + ":\n        XOR AX, AX\n        MOV CX, BX+SI+" + d +
                      "\n        AND BL, 0Fh\n        CMP AX, " + v + "\n        MOV BX+DI+" + d +
                      ", DL\n        INC SI\n        OR CX, DX\n        DB 7, 8\n"
                      "        LOOP " +
                      l + "\n";
        s += block;
        n += 10;
    }
    return s;
}

} // namespace

int main() {
    // The tables alone, timed apart and left out of the time per line.
    bench::ScratchDir empty;
    const double tables =
        bench::Best(empty.Write("empty.asm", "BIN\n"), InitTables, EndTables).seconds;
    std::printf("reading the tables alone: %.3f s\n", tables);
    const std::int64_t sizes[] = {50000, 200000};
    double perLine[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        bench::ScratchDir dir;
        const bench::Result r =
            bench::Best(dir.Write("prog.asm", Program(sizes[k])), InitTables, EndTables);
        perLine[k] = (r.seconds - tables) / static_cast<double>(sizes[k]);
        std::printf("%8lld lines: %8lld bytes, %.3f s, %.1f ns/line, %lld errors\n",
                    static_cast<long long>(sizes[k]), static_cast<long long>(r.bytes), r.seconds,
                    perLine[k] * 1e9, static_cast<long long>(r.errors));
    }
    std::printf("time per line, larger/smaller: %.2f (1.00 = linear)\n", perLine[1] / perLine[0]);
    return 0;
}
