// Instruction lines through the operand parser and the encoder: the same program at two
// lengths (time per line should stay flat) and with instruction tables of 20 and 20,000
// entries (the mnemonic index keeps the cost per line the same).
#include <cstdio>
#include <string>

#include "BenchHost.h"

namespace {

const char* const Table = "INSTR MOV 1 65 --0000000--B0--0----000000100100\n"
                          "INSTR MOV 2 65 --0010000--B8--0----000000100100\n"
                          "INSTR MOV 61 9 --0100000--A3--0----000100000000\n"
                          "INSTR MOV 9 158 --0010000--A1--0----000010000000\n"
                          "INSTR MOV 2 2 --0000000--89--1----000000000000\n"
                          "INSTR MOV 1 104 --0000000--8A--400--000000000000\n"
                          "INSTR MOV 108 1 --0100000--88--580--000100000000\n"
                          "INSTR ADD 2 2 --0000000--01--1----000000000000\n"
                          "INSTR PUSH 2 0 --0000000--50--0----000000000100\n"
                          "INSTR POP 2 0 --0000000--58--0----000000000100\n"
                          "INSTR SHL 2 69 --0000000--D1--204--000000000000\n"
                          "INSTR JNZ 61 0 --0000000--75--0----010000000000\n"
                          "INSTR CALL 61 0 --0100000--E8--0----010000000000\n"
                          "INSTR RET 0 0 --0000000--C3--0----000000000000\n"
                          // A two-byte opcode, a size prefix, a segment override.
                          "INSTR BTS 2 65 --0000000--0FBA205--000000100000\n"
                          "INSTR MOVD 2 65 --0020100--B8--0----000000100100\n"
                          "INSTR MOVES 1 104 --0000000268A--400--000000000000\n";
constexpr std::int64_t TableEntries = 17;

// A flat output, a processor, the table, fillers up to the table size, one segment.
std::string Prologue(std::int64_t tableSize) {
    std::string s = std::string(bench::FlatOutput) + ".PROCESSOR P86 0\n";
    s += Table;
    for (std::int64_t i = TableEntries; i < tableSize; ++i)
        s += "INSTR F" + std::to_string(i) + " 0 0 --0000000--90--0----000000000000\n";
    return s + "SEGMENT \"code\" CODE\nVAR DW 0\n";
}

// Blocks of ten instruction lines with a backward and a forward jump each; the prefixed ones
// use entries with more of the data's fields.
std::string Program(const bench::ScratchDir& dir, std::int64_t lines, std::int64_t tableSize,
                    bool prefixed) {
    std::string s = Prologue(tableSize);
    s.reserve(s.size() + static_cast<std::size_t>(lines) * 20);
    for (std::int64_t i = 0; i < lines; i += 10) {
        const std::string n = std::to_string(i);
        s += "L" + n + ":\n";
        s += prefixed ? "bts ax, 3\nmovd cx, 12345678h\nmoves al, [bx+si]\nmov [bx+si+VAR+2], cl\n"
                      : "mov ax, 1234h\nmov [bx+si+VAR+2], cl\nmov al, [bx+si]\nadd ax, bx\n";
        s += "push cx\nshl dx, 1\nmov VAR, ax\njnz L" + n + "\njnz M" + n + "\npop cx\nM" + n +
             ":\n";
    }
    return dir.Write("instr.asm", s);
}

void Report(const char* what, std::int64_t small, std::int64_t large, std::int64_t tableSize,
            bool prefixed = false) {
    double perLine[2] = {0, 0};
    const std::int64_t sizes[2] = {small, large};
    // Reading the table itself is timed apart and left out of the time per line.
    double tableSeconds = 0;
    {
        bench::ScratchDir dir;
        tableSeconds = bench::Best(Program(dir, 0, tableSize, prefixed)).seconds;
        std::printf("%-22s reading the table alone: %.3f s\n", what, tableSeconds);
    }
    for (int k = 0; k < 2; ++k) {
        bench::ScratchDir dir;
        const bench::Result r = bench::Best(Program(dir, sizes[k], tableSize, prefixed));
        perLine[k] = (r.seconds - tableSeconds) / static_cast<double>(sizes[k]);
        std::printf("%-22s %8lld lines: %8lld bytes, %.3f s, %.1f ns/line, %lld errors\n", what,
                    static_cast<long long>(sizes[k]), static_cast<long long>(r.bytes), r.seconds,
                    perLine[k] * 1e9, static_cast<long long>(r.errors));
    }
    std::printf("%-22s time per line, larger/smaller: %.2f (1.00 = linear)\n", what,
                perLine[1] / perLine[0]);
}

} // namespace

int main() {
    Report("table of 20 entries", 50000, 200000, 20);
    Report("table of 20000 entries", 50000, 200000, 20000);
    Report("prefixed forms", 50000, 200000, 20, true);
    return 0;
}
