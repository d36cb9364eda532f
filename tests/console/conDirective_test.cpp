// The directive processor: names and messages, code-store settings, output items and
// references, segments, processors, output formats and memory models.
#include <gtest/gtest.h>

#include "con_support.h"

namespace {

// Bytes from hex text: "01 02 FF".
std::string H(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size() + 1; i += 3) {
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ConDirective, OutputBytes) {
    struct Case {
        std::string source;
        std::string bytes;
        std::vector<std::string> args = {};
    };
    const Case cases[] = {
        {"echo 'hi'\nDB 1\n", "01"},
        {"DB 1\nQWORD q\nDW q\n", "01 00 00 00 00 00 00 00 00 01 00"},
        {"BYTE b\nWORD w\nDWORD d\nINTEGER i\n.INT64 j\nDB b, w, d, i, j\n",
         "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 03 07 09"},
        {"DB 1,2\nDEFINE X\nDB X\n", "01 02 02"},
        {".ORG 100h\nDB 1\nDEFINE X\nBYTE Y\nDW X, Y\n", "01 00 01 00 01 01"},
        {"ALIAS FOO DB\nFOO 5\n", "05"},
        {"ALIASCHAR '|' ','\nDB 1|2\n", "01 02"},
        {"DB 1\nROUND 4\nDB 2\n", "01 00 00 00 02"},
        {"DB 1\nROUND 0\nROUND 1\nDB 2\n", "01 02"},
        {"DB 1\nFILLTO 3\nDB 2\n", "01 00 00 02"},
        {"ROUNDSEG 4\nDB 1\n", "01 00 00 00"},
        {"FILLSEG 4\nDB 1\n", "01 00 00 00"},
        {"LIMIT 2\nDB 1,2\n", "01 02"},
        // After a reset labels count from 0 while the bytes follow each other.
        {"DB 1,2\nRESETSEG\nL:\nDB 3\nDW L\n", "01 02 03 00 00"},
        {"DB 1,2\nRESETSEG\nOUTPUTREL8 T\nT:\n", "01 02 00"},
        {".DATA\nDB 2\nWRITESEG ON\n.CODE\nDB 1\n", "01 02"},
        {"WRITESEG OFF\nDB 1\n.DATA\nWRITESEG ON\nDB 2\n", "02"},
        {"OUTPUTTEXT 'AB'\nOUTPUTTEXT ''\n", "41 42"},
        {".OUTPUTBYTE -1\nOUTPUTWORD 1234h\nOUTPUTDWORD -1\n", "FF 34 12 FF FF FF FF"},
        {"OUTPUTREL8 LATER\nLATER:\n", "00"},
        {"E:\nOUTPUTREL8 E\nOUTPUTREL16 E\nOUTPUTREL32 E - 1\n", "FF FD FF F8 FF FF FF"},
        {"X EQU 5\nOUTPUTMEM8 X\nOUTPUTMEM16 X+2\nOUTPUTMEM32 Y * 2\nY:\n", "05 07 00 0E 00 00 00"},
        {"OUTPUTBYTEREG 0B8h CX\n", "B9"},
        {"OUTPUTMODRM AX BX\nOUTPUTMODRM ES AX\nOUTPUTMODRM FOO DX\n", "D8 C0 16"},
        {"OUTPUTMODRMDIGIT BX 4\nOUTPUTMODRMDIGIT FOO 2\n", "E3 16"},
        {".386\nUSE32\nOUTPUTMODRMDIGIT FOO 2\nUSE16\nOUTPUTMODRMDIGIT FOO 2\n", "15 16"},
        {"OUTPUTMODRMSPECIAL CX 6\nOUTPUTMODRMSPECIAL FOO 0\n", "0E 40"},
        {".586P\n.IF586P\nDB 1\n.ENDIF\n", "01"},
        {".FSEG\nDB 1\nWRITESEG ON\n", "01", {"-p:386"}},
        {".GSEG\nDB 1\nWRITESEG ON\n.CODE\nDB 2\n", "02 01", {"-p:486"}},
        {"model small\n.DATA\nDB 2\n.CODE\nDB 1\n",
         "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 02"},
        {"MODEL TINY\n.DATA\nDB 2\n.CODE\nDB 1\n", "01"},
        {"OUTFILL 4\nDB 1\n", "01 00 00 00"},
        {"STACK 10h\nDATASEG\nDB 1\nSSEG\nDB 2\nBSS\nDB 3\nCODESEG\nDB 4\n", "04"},
    };
    for (const Case& c : cases) {
        const auto r = contest::Assemble(c.source, "", c.args);
        EXPECT_EQ(r.errors, 0u) << c.source << r.text;
        EXPECT_EQ(r.output, H(c.bytes)) << c.source << r.text;
    }
}

TEST(ConDirective, Messages) {
    struct Case {
        std::string source;
        std::string message;
        std::vector<std::string> args = {};
    };
    const Case cases[] = {
        {"BYTE buffer\nWORD buffer\n", "Identifier already exists \"BUFFER\"!"},
        {"DEFINE\n", "Name expected!"},
        {"ALIAS FOO\n", "Name expected!"},
        {"ALIASCHAR 'ab' 'c'\n", "Only 1 character expected!"},
        {"ERROR 'boom' + '!'\n", "ERROR: PROG.ASM: boom! LINE: [1]"},
        {"LIMIT 1\nDB 1,2\n", "FATAL ERROR: The CS Segment is larger than the limited size!"},
        {".DATA\nLIMIT 1\nDB 1,2\n",
         "FATAL ERROR: The DS Segment is larger than the limited size!"},
        {"USE32\n", "This instruction is only available in 386-mode!"},
        {"S SEGMENT\nLIMIT 5\nENDS\n", "Can not use this instruction inside a custom segment!"},
        {"S SEGMENT\nFILLSEG 5\nENDS\n", "Can not use this instruction inside a custom segment!"},
        {"S SEGMENT\nWRITESEG ON\nENDS\n", "Can not use this instruction inside a custom segment!"},
        {"S SEGMENT\n.DATA\nENDS\n", "Can not use this instruction inside a custom segment!"},
        {"WRITESEG MAYBE\n", "ON or OFF expected!"},
        {"OUTPUTBYTE 300\n", "BYTE value expected (-128 to 255)!"},
        {"OUTPUTWORD 70000\n", "WORD value expected (-32768 to 65535)!"},
        {"OUTPUTREL8\n", "Name expected!"},
        {"OUTPUTREL8 NOWHERE\n", "FATAL ERROR: Identifier does not exists \"NOWHERE\"!"},
        {"OUTPUTREL8 FAR\nFILLTO 200\nFAR:\n", "FATAL ERROR: REL8 address out of range!"},
        {"OUTPUTBYTEREG 0B8h\n", "Register expected!"},
        {"OUTPUTBYTEREG 0B8h FOO\n", "\"FOO\" is not a register!"},
        {"OUTPUTMODRM AX\n", "Name or register expected!"},
        {"OUTPUTMODRMDIGIT\n", "Name or register expected!"},
        {"OUTPUTMODRMDIGIT AX 8\n", "Digit (0-7) expected!"},
        {"OUTPUTMODRM FOO BAR\n", "Invalid ModR/M combination (memory-to-memory)!"},
        {".FSEG\n", "This instruction is only available in 386-mode and higher!"},
        {".GSEG\n", "This instruction is only available in 386-mode and higher!", {"-p:286"}},
        {".ZXFSTRING '123456789'\n", "ZXF string too long! Only 8 characters allowed!"},
        {".ZXFSTUB '" + std::string(65, 'x') + "'\n",
         "ZXF stub too long! Only 64 characters allowed!"},
        {"MODEL\n", "Name expected!"},
        {"MODEL BIG\n", "\"BIG\" is not a valid model!"},
        {"ECHO 'x' y\n", "Expected end of line!"},
        {"ZXFSTRING 'x'\n", "Invalid instruction \"ZXFSTRING\"!"},
        {"DB 1\nROUND 20000000\n", "Size limit exceeded!"},
        {"OUTFILL 20000000\n", "Size limit exceeded!"},
        {"ROUNDSEG 0FFFFFFFFh\nDB 1\n", "FATAL ERROR: Size limit exceeded!"},
        {"FILLSEG 20000000\n", "FATAL ERROR: Size limit exceeded!"},
    };
    for (const Case& c : cases) {
        const auto r = contest::Assemble(c.source, "", c.args);
        EXPECT_TRUE(Has(r.text, c.message)) << c.source << r.text;
        EXPECT_EQ(r.errors, 1u) << c.source << r.text;
        EXPECT_FALSE(r.written) << c.source;
    }
}

TEST(ConDirective, SelectionsAndSettingsSurviveTheirErrors) {
    // .FSEG below level 3 selects nothing; .DATA in a custom segment still selects.
    auto r = contest::Assemble(".FSEG\n.IFCODE\nDB 1\n.ENDIF\n");
    EXPECT_EQ(r.errors, 1u);
    EXPECT_TRUE(Has(r.text, "LINE: [1]")) << r.text;
    contest::LineFixture f;
    auto& a = f.assembler;
    for (const char* line : {"S SEGMENT", ".DATA", "ENDS"}) {
        f.Line(line);
        a.ProcessLine();
    }
    EXPECT_EQ(a.Code().Selected(), 1);
    EXPECT_EQ(a.Diag().ErrorCount(), 1u);
    a.Diag().Reset();
    for (const char* line : {".386", "MODEL SMALL32", ".ZXFSTRING '12345678'",
                             ".ZXFSTUB '"
                             "0123456789012345678901234567890123456789012345678901234567890123"
                             "'",
                             "STACK 300h", "EXT 'sys'", ".EXE", "OUTNAME 'X'"}) {
        f.Line(line);
        a.ProcessLine();
        EXPECT_EQ(a.Diag().ErrorCount(), 0u) << line << f.Text();
    }
    EXPECT_EQ(a.Settings().ProcessorLevel, 3);
    for (int s = 0; s < 6; ++s) {
        EXPECT_TRUE(a.Code().Segment(s).Use32);
        EXPECT_EQ(a.Code().Segment(s).RoundSize, s == 0 ? 512u : 0u);
        EXPECT_EQ(a.Code().Segment(s).WriteOut, s < 2);
    }
    EXPECT_EQ(a.Settings().ZxfString, "12345678");
    EXPECT_EQ(a.Settings().ZxfStub.size(), 64u);
    EXPECT_EQ(a.Settings().StackSize, 0x300u);
    EXPECT_EQ(a.Settings().OutputExtension, "sys"); // the format keeps a set extension
    EXPECT_EQ(a.Settings().OutputKind, 3);
    EXPECT_EQ(a.Settings().HeaderKind, 1);
    EXPECT_EQ(a.Settings().OutputKindName, "X");
}

TEST(ConDirective, EchoWarningAndExtension) {
    auto r = contest::Assemble("ECHO ''\nECHO 'a' + 'b'\nDB 1\n");
    EXPECT_TRUE(Has(r.text, "\n\nab\n\n0 errors, and 0 warnings.\n")) << r.text;
    r = contest::Assemble("WARNING 'careful'\nDB 1\n");
    EXPECT_TRUE(Has(r.text, "WARNING: PROG.ASM: careful LINE: [1]")) << r.text;
    EXPECT_TRUE(Has(r.text, "\n\n0 errors, and 1 warning.\n")) << r.text;
    EXPECT_EQ(r.output, H("01"));
    r = contest::Assemble("EXT 'sys'\nDB 1\n", "", {}, "prog.sys");
    EXPECT_EQ(r.output, H("01"));
    EXPECT_TRUE(Has(r.text, "[prog.sys]")) << r.text;
    r = contest::Assemble(".COM\nDB 1\n", "", {}, "prog.com");
    EXPECT_EQ(r.output, H("01"));
    EXPECT_TRUE(Has(r.text, "Output format                                    [COM]")) << r.text;
}

} // namespace
