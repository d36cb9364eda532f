// ModR/M tables: .MODRMTBL, .MODRMDATA, the .MODRM query and its three generators, and a
// macro that builds instructions from them.
#include <gtest/gtest.h>

#include <algorithm>

#include "SegData_support.h"
#include "asmMain.h"
#include "asmModRM.h"

using enginetest::Bytes;
using enginetest::EngineRun;
using enginetest::HexBytes;
using enginetest::MainError;
using enginetest::MainMessages;
using Lines = std::vector<std::string>;

namespace {

int LineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The 16-bit direct-address form: mod 00, r/m 110, the digit in bits 3-5.
constexpr const char* kDirect = ".MODRMTBL D16 8\n"
                                ".MODRMDATA D16 MEMORY 16 0 6 14 22 30 38 46 54 62\n";

// Declares registers when the engine knows .REG; false when it does not (yet).
bool DeclaresRegisters() {
    EngineRun r;
    r.Assemble(".REG AX 0\n");
    return r.Body().empty();
}

} // namespace

TEST(ModRM, DigitLookupFindsTheRowOfTheForm) {
    struct Case {
        const char* query; // after the table, bits 16 and bracket code 0
        Lines results;
    };
    const Case cases[] = {
        {".MODRM SETREG1 MEMORY\n.MODRM SETDIGIT 3", {"30"}},
        {".MODRM SETREG1 MEMORY\n.MODRM SETDIGIT 0", {"6"}},
        {".MODRM SETREG1 MEMORY\n.MODRM SETDIGIT 7", {"62"}},
        // MEMORY, an empty field and an unknown name all stand for no register.
        {".MODRM SETDIGIT 1", {"14"}},
        {".MODRM SETREG1 DISP\n.MODRM SETDIGIT 2", {"22"}},
        // Another width, bracket code or a second register finds no row: 0, no message.
        {".MODRM SETBITS 32\n.MODRM SETDIGIT 2", {"0"}},
        {".MODRM SETBRACKETCODE 1\n.MODRM SETDIGIT 2", {"0"}},
        {".MODRM SETREG2 MEMORY\n.MODRM CLEARREG2\n.MODRM SETDIGIT 4", {"38"}},
        // A reset clears every field, the table too.
        {".MODRM SETDIGIT 4\n.MODRM GENDIGIT\n.MODRM RESET\n.MODRM GETRETURNVALUE R\n"
         "ECHO R\n.MODRM SETTABLE D16\n.MODRM SETBITS 16",
         {"0", "6"}},
    };
    for (const Case& c : cases) {
        EngineRun r;
        const Lines out = MainMessages(r, std::string(kDirect) +
                                              ".MODRM SETTABLE D16\n.MODRM SETBITS 16\n"
                                              ".MODRM SETBRACKETCODE 0\n" +
                                              c.query +
                                              "\n.MODRM GENDIGIT\n"
                                              ".MODRM GETRETURNVALUE R\nECHO R\n");
        EXPECT_EQ(out, c.results) << c.query;
    }
}

TEST(ModRM, TablesAndRowsAreAppendedOnlyWhenWhole) {
    EngineRun r;
    const Lines out =
        MainMessages(r, std::string(kDirect) +
                            // The first row of a form wins.
                            ".MODRMDATA D16 MEMORY 16 0 1 2 3 4 5 6 7 8\n"
                            ".MODRMDATA D16 MEMORY 16 0 1 2 3\n"
                            ".MODRMDATA D16 MEMORY 16 7 1 2 3 4 5 6 7 8\n"
                            ".MODRMTBL D16 4\n"
                            ".MODRMTBL W 2\n"
                            ".MODRMDATA W MEMORY+MEMORY+MEMORY 32 6 (-1) 0x7FFFFFFFFFFFFFFF\n"
                            ".MODRM SETTABLE D16\n.MODRM SETBITS 16\n.MODRM SETDIGIT 5\n"
                            ".MODRM GENDIGIT\n.MODRM GETRETURNVALUE R\nECHO R\n"
                            ".MODRM SETTABLE W\n.MODRM SETBITS 32\n"
                            ".MODRM SETBRACKETCODE 6\n.MODRM SETDIGIT 1\n"
                            ".MODRM GENDIGIT\n.MODRM GETRETURNVALUE R\nECHO R\n");
    EXPECT_EQ(
        out,
        (Lines{MainError("Value expected!", 4), MainError("Invalid bracket code [0 to 6]!", 5),
               MainError("ModR/M Table already exists [D16]!", 6), "46", "9223372036854775807"}));
    const engine::ModRMModule& m = r.engine.ModRM;
    ASSERT_EQ(m.ModRMTableCount(), 2);
    EXPECT_EQ(m.ModRMTableList[0].columns, 8);
    EXPECT_EQ(m.ModRMTableList[0].size, 16);
    EXPECT_EQ(m.ModRMTableList[1].size, 2);
    ASSERT_EQ(m.ModRMDataCount(), 3);
    EXPECT_EQ(m.ModRMDataTable[2].register2, "MEMORY");
    EXPECT_EQ(m.ModRMDataTable[2].register3, "MEMORY");
    EXPECT_EQ(m.ModRMDataTable[2].bracketCode, 6);
}

TEST(ModRM, Messages) {
    struct Case {
        const char* lines;
        const char* message;
    };
    const Case cases[] = {
        {".MODRMTBL", "ModR/M table name expected!"},
        {".MODRMTBL T", "Value expected!"},
        {".MODRMTBL T 16777217", "Size limit exceeded [.MODRMTBL]!"},
        {".MODRMDATA", "ModR/M table name expected!"},
        {".MODRMDATA NONE MEMORY 16 0", "ModR/M table not found [NONE]!"},
        {".MODRMTBL T 1\n.MODRMDATA T", "Register name or [MEMORY] expected!"},
        {".MODRMTBL T 1\n.MODRMDATA T MEMORY +", "Register name or [MEMORY] expected!"},
        {".MODRMTBL T 1\n.MODRMDATA T MEMORY + MEMORY + 16", "Register name or [MEMORY] expected!"},
        {".MODRMTBL T 1\n.MODRMDATA T BX 16 0 1", "Register not found [BX]!"},
        {".MODRMTBL T 1\n.MODRMDATA T MEMORY + SI 16 0 1", "Register not found [SI]!"},
        {".MODRMTBL T 1\n.MODRMDATA T MEMORY 16 300 1", "BYTE out of range (-128 to +255)!"},
        {".MODRMTBL T 1\n.MODRMDATA T MEMORY 16 (-1) 1", "Invalid bracket code [0 to 6]!"},
        {".MODRM", "Item expected [.MODRM]!"},
        {".MODRM SETTBL X", "Invalid Item [SETTBL] [.MODRM]!"},
        {".MODRM SETTABLE", "Table Name expected [.MODRM]!"},
        {".MODRM SETREG", "Register/Memory Name expected [.MODRM]!"},
        {".MODRM SETREG3", "Register/Memory Name expected [.MODRM]!"},
        {".MODRM SETBRACKETCODE 300", "BYTE out of range (-128 to +255)!"},
        {".MODRM SETDIGIT", "Value expected!"},
        {".MODRM GETRETURNVALUE", "Target Equate expected [.MODRM]!"},
        {"L:\n.MODRM GETRETURNVALUE L", "Identifier is not an Equate [L]!"},
        {".MODRM GENDIGIT", "ModR/M table not found []!"},
        {".MODRM SETTABLE X\n.MODRM GENSTANDARD", "ModR/M table not found [X]!"},
        {".MODRMTBL T 8\n.MODRM SETTABLE T\n.MODRM SETDIGIT 8\n.MODRM GENDIGIT",
         "Invalid ModR/M table column (digit too high) [8]!"},
        {".MODRMTBL T 8\n.MODRM SETTABLE T\n.MODRM SETDIGIT -1\n.MODRM GENDIGIT",
         "Invalid ModR/M table column (digit too high) [-1]!"},
        {".MODRMTBL T 8\n.MODRM SETTABLE T\n.MODRM GENSTANDARD", "Register not found []!"},
        {".MODRMTBL T 8\n.MODRM SETTABLE T\n.MODRM SETREG DX\n.MODRM GENSTANDARD",
         "Register not found [DX]!"},
        {".MODRMTBL T 8\n.MODRM SETTABLE T\n.MODRM SETREG DX\n.MODRM GENSPECIAL",
         "Register not found [DX]"},
    };
    for (const Case& c : cases) {
        EngineRun r;
        const std::string lines = c.lines;
        EXPECT_EQ(MainMessages(r, lines + "\n"),
                  (Lines{MainError(c.message, LineCount(lines) + 1)}))
            << c.lines;
    }
}

TEST(ModRM, AFailedGeneratorLeavesZero) {
    EngineRun r;
    const Lines out = MainMessages(
        r, std::string(kDirect) + ".MODRM SETTABLE D16\n.MODRM SETBITS 16\n.MODRM SETDIGIT 2\n"
                                  ".MODRM GENDIGIT\n.MODRM GETRETURNVALUE A\n"
                                  ".MODRM SETDIGIT 9\n.MODRM GENDIGIT\n"
                                  ".MODRM GETRETURNVALUE B\nECHO A + \" \" + B\n");
    EXPECT_EQ(out,
              (Lines{MainError("Invalid ModR/M table column (digit too high) [9]!", 9), "22 0"}));
}

// A macro that encodes "op word [address]" for the group opcodes FFh and F7h from the digit
// of the operation, through the direct-address row.
TEST(ModRM, AMacroBuildsInstructionsFromTheTable) {
    EngineRun r;
    enginetest::AssembleInSegment(r, std::string(kDirect) +
                                         "MACRO GRP OPC, DIGIT, ADDR\n"
                                         ".MODRM RESET\n.MODRM SETTABLE D16\n.MODRM SETBITS 16\n"
                                         ".MODRM SETREG1 MEMORY\n.MODRM SETDIGIT DIGIT\n"
                                         ".MODRM GENDIGIT\n.MODRM GETRETURNVALUE MODRM_BYTE\n"
                                         "DB OPC, MODRM_BYTE\nDW ADDR\n"
                                         "ENDM\n"
                                         "GRP 0FFh, 0, 1234h\n"  // inc word [1234h]
                                         "GRP 0FFh, 6, 0\n"      // push word [0]
                                         "GRP 0F7h, 2, 0BEEFh\n" // not word [0BEEFh]
                                         "GRP 0F7h, 3, 10h\n");  // neg word [10h]
    EXPECT_EQ(enginetest::Problems(r), Lines{});
    EXPECT_EQ(r.engine.Segs.SegmentBytes,
              HexBytes("FF 06 34 12  FF 36 00 00  F7 16 EF BE  F7 1E 10 00"));
}

TEST(ModRM, RegisterFormsAndTheRegisterGenerators) {
    if (!DeclaresRegisters()) GTEST_SKIP() << "registers are not declared by this engine yet";
    EngineRun r;
    const Lines out = MainMessages(
        r, ".REG BX 3\n.REG SI 6\n.REG DX 2\n.REG BIG 9\n"
           ".MODRMTBL T 8\n"
           ".MODRMDATA T BX + SI 16 6 0 8 16 24 32 40 48 56\n"
           ".MODRMDATA T BX + MEMORY 16 4 1 2 3 4 5 6 7 8\n"
           ".MODRM SETTABLE T\n.MODRM SETBITS 16\n.MODRM SETBRACKETCODE 6\n"
           ".MODRM SETREG1 BX\n.MODRM SETREG2 SI\n.MODRM SETDIGIT 3\n.MODRM GENDIGIT\n"
           ".MODRM GETRETURNVALUE A\n"
           ".MODRM CLEARREG2\n.MODRM GENDIGIT\n.MODRM GETRETURNVALUE B\n"
           ".MODRM SETREG2 SI\n.MODRM SETREG DX\n.MODRM GENSTANDARD\n.MODRM GETRETURNVALUE C\n"
           ".MODRM SETBRACKETCODE 4\n.MODRM SETREG2 NOTAREG\n.MODRM GENSTANDARD\n"
           ".MODRM GETRETURNVALUE D\n"
           ".MODRM SETVALUE 0C0h\n.MODRM SETREG BX\n.MODRM GENSPECIAL\n"
           ".MODRM GETRETURNVALUE E\n"
           ".MODRM SETREG BIG\n.MODRM GENSPECIAL\n.MODRM GETRETURNVALUE F\n"
           ".MODRM GENSTANDARD\n"
           "ECHO A + \" \" + B + \" \" + C + \" \" + D + \" \" + E + \" \" + F\n");
    EXPECT_EQ(out,
              (Lines{MainError("Invalid ModR/M table column (register code too high) [BIG]!", 32),
                     MainError("Invalid ModR/M table column (digit too high) [9]!", 34),
                     "24 0 16 3 216 0"}));
}
