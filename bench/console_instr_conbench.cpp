// ZeltoCon encoder speed: writes a small instruction database (many entries per mnemonic, so
// that the fitting entry is not the first) and sources of N instruction lines with register,
// memory, immediate, compound and forward-reference operands (indented and in both cases),
// and assembles them in-process for two sizes, so that the time per line shows whether the
// pass stays linear.
//
//   console_instr_conbench [lines...]      (default: 100000 1000000)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ConBench.h"

namespace {

namespace fs = std::filesystem;

// A data string: "-" everywhere, level 0, then "position=text" parts.
std::string Data(const std::string& parts) {
    std::string d(31, '-');
    d[2] = '0';
    std::size_t i = 0;
    while (i < parts.size()) {
        const std::size_t end = std::min(parts.find(' ', i), parts.size());
        const std::string part = parts.substr(i, end - i);
        const std::size_t eq = part.find('=');
        d.replace(std::stoul(part.substr(0, eq)) - 1, part.size() - eq - 1, part.substr(eq + 1));
        i = end + 1;
    }
    return d;
}

void WriteDatabase(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    const char* alu[] = {"ADD", "OR", "ADC", "SBB", "AND", "SUB", "XOR", "CMP"};
    for (int k = 0; k < 8; ++k) {
        const std::string m = alu[k];
        char op[3];
        std::snprintf(op, sizeof op, "%02X", k * 8 + 1);
        out << "INSTR " << m << " 2 2 " << Data(std::string("12=") + op + " 16=1") << "\n";
        out << "INSTR " << m << " 3 3 " << Data(std::string("12=") + op + " 16=1") << "\n";
        out << "INSTR " << m << " 61 2 " << Data(std::string("12=") + op + " 16=1 24=1 4=1")
            << "\n";
        out << "INSTR " << m << " 2 65 "
            << Data("12=81 16=2 17=0" + std::to_string(k) + " 27=1 5=1") << "\n";
    }
    out << "INSTR MOV 1 1 " << Data("12=88 16=1") << "\n";
    out << "INSTR MOV 2 2 " << Data("12=89 16=1") << "\n";
    out << "INSTR MOV 3 3 " << Data("12=89 16=1") << "\n";
    out << "INSTR MOV 4 2 " << Data("12=8E 16=1") << "\n";
    out << "INSTR MOV 2 61 " << Data("12=8B 16=1 25=1 5=1") << "\n";
    out << "INSTR MOV 61 2 " << Data("12=89 16=1 24=1 4=1") << "\n";
    out << "INSTR MOV 2 120 " << Data("12=8B 16=5 17=84 27=1 5=1") << "\n";
    out << "INSTR MOV 2 116 " << Data("12=8B 16=5 17=80 27=1 5=1") << "\n";
    out << "INSTR MOV 2 65 " << Data("12=B8 30=1 27=1 5=1") << "\n";
    out << "INSTR MOV 3 65 " << Data("12=B8 30=1 27=1 5=2") << "\n";
    out << "INSTR MOV 2 71 " << Data("12=B8 30=1 28=2") << "\n";
    out << "INSTR PUSH 2 0 " << Data("12=50 30=1") << "\n";
    out << "INSTR POP 2 0 " << Data("12=58 30=1") << "\n";
    out << "INSTR JMP 61 0 " << Data("12=E9 22=1 4=1") << "\n";
    out << "INSTR JZ 61 0 " << Data("12=74 22=1 4=0") << "\n";
    out << "INSTR CALL 61 0 " << Data("12=E8 22=1 4=1") << "\n";
    out << "INSTR INT 65 0 " << Data("12=CD 26=1 4=0") << "\n";
    out << "INSTR RET 0 0 " << Data("12=C3") << "\n";
    out << "INSTR NOP 0 0 " << Data("12=90") << "\n";
}

void Generate(const fs::path& file, long lines) {
    std::ofstream out(file, std::ios::binary);
    out << "TEN EQU 10\n.DATA\nVAR DW 0\nWRITESEG ON\n.CODE\n";
    for (long i = 0; i < lines; ++i) {
        switch (i % 12) {
        case 0:
            out << "L" << i << ":\n";
            break;
        case 1:
            out << "        MOV AX, BX\n"; // indented as most sources are
            break;
        case 2:
            out << "  MOV CX, 1234h ; comment\n";
            break;
        case 3:
            out << "  ADD VAR, DX\n";
            break;
        case 4:
            out << "  XOR SI, TEN * 3\n";
            break;
        case 5:
            out << "  MOV AX, [SI+TEN+2]\n";
            break;
        case 6:
            out << "  MOV DX, [BX+SI+4]\n";
            break;
        case 7:
            out << "  JZ L" << (i - 7) << "\n";
            break;
        case 8:
            out << "  CALL L" << (i + 4 < lines ? i + 4 : 0) << "\n";
            break;
        case 9:
            out << "  CMP EAX, EDI\n";
            break;
        case 10:
            out << "  MOV AX, @DATA\n";
            break;
        default:
            out << "  push bp\n"; // lower case: the words are copied
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    return bench::RunConsoleSizes(argc, argv, "zeltocon-instr-bench", "instr", WriteDatabase,
                                  Generate);
}
