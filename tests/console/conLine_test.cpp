// The line processor: every kind of line, macros, counters, labels, segments, procedures and
// equates, through whole runs.
#include <gtest/gtest.h>

#include "con_support.h"

namespace {

using contest::Assemble;

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

struct SourceCase {
    const char* source;
    std::string bytes;
};

void ExpectBytes(const SourceCase& c, const std::string& database = "") {
    const auto r = Assemble(c.source, database);
    EXPECT_EQ(r.errors, 0u) << c.source << "\n" << r.text;
    EXPECT_EQ(r.status, 0) << c.source;
    EXPECT_EQ(r.output, c.bytes) << c.source << "\n" << r.text;
}

struct MessageCase {
    const char* source;
    const char* message; // a whole printed line
};

void ExpectMessage(const MessageCase& c, const std::string& database = "") {
    const auto r = Assemble(c.source, database);
    EXPECT_NE(r.text.find(std::string(c.message) + "\n"), std::string::npos) << c.source << "\n"
                                                                             << r.text;
    EXPECT_EQ(r.status, 1) << c.source;
}

TEST(ConLine, StatementsThatAssemble) {
    const SourceCase cases[] = {
        {"", ""},
        {"; only a comment\n\n   \t\n", ""},
        {"L1:\nL2: ; comment\nDB OFFSET L2 + 1\n", Bytes({1})},
        {"N EQU 2+3\nDB N, VALUE N\n", Bytes({5, 5})},
        {"S EQUS 'ab' + 'c'\nDB S\n", "abc"},
        {"Q EQUS \"x\"\nT EQUS Q + 'y'\nDB T\n", "xy"},
        {"COUNTER.INDEX 5\nCOUNTER.SET 7\nL# EQU 9\nDB L7\n", Bytes({9})},
        {"COUNTER.INC\nCOUNTER.INC\nCOUNTER.DEC\nX# EQU 1\nDB X1\n", Bytes({1})},
        {"COUNTER.SET 3\nCOUNTER.RESET\nA# EQU 4\nDB A0\n", Bytes({4})},
        {"COUNTER.INDEX -1\nCOUNTER.SET 2\nB# EQU 6\nCOUNTER.INDEX 255\nDB B2\n", Bytes({6})},
        {"COUNTER.INDEX 9\nCOUNTER.SET 1\nCOUNTER.RESETALL\nC# EQU 3\nDB C0\n", Bytes({3})},
        {"P PROC\nDB 1\nP ENDP\nQ PROC\nDB OFFSET P\nENDP\n", Bytes({1, 0})},
        {"X EQU 1\nDELETE X\nX EQU 2\nDB X\n", Bytes({2})},
        {"DB 1\nTERMINATE\nDB 2\n", Bytes({1})},
        {"DB 1\nEND\nDB 2\n", Bytes({1})},
    };
    for (const SourceCase& c : cases) ExpectBytes(c);
}

TEST(ConLine, MacroBodiesAndCalls) {
    const SourceCase cases[] = {
        {"M MACRO\nDB >0, >1\nENDM\nM 5, 7\nM 1,2\n", Bytes({5, 7, 1, 2})},
        {"M MACRO\nDB 1\nM ENDM\nM\n", Bytes({1})},
        {"M MACRO\nS EQUS >0\nDB S\nENDM\nM 'a,b' ; comment\n", "a,b"},
        {"M MACRO\n.IF nothing is run here\nENDM\nDB 9\n", Bytes({9})},
        {"A MACRO\nDB >0\nENDM\nB MACRO\nA >1\nDB >0\nENDM\nB 1, 2\n", Bytes({2, 1})},
        {"M MACRO\nDB 1\nEND\nDB 2\nENDM\nM\nDB 3\n", Bytes({1, 3})},
        {"M MACRO\nDB >F\nENDM\nM 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15\n", Bytes({15})},
    };
    for (const SourceCase& c : cases) ExpectBytes(c);
}

TEST(ConLine, Messages) {
    const MessageCase cases[] = {
        {"+x\n", "ERROR: PROG.ASM: Syntax error! LINE: [1]"},
        {"!!\n", "ERROR: PROG.ASM: Invalid instruction \"!!\"! LINE: [1]"},
        {"FOO\n", "ERROR: PROG.ASM: Invalid instruction \"FOO\"! LINE: [1]"},
        {"X EQU 1\nX\n", "ERROR: PROG.ASM: Illegal use of identifier \"X\"! LINE: [2]"},
        {"A B\n", "ERROR: PROG.ASM: Invalid instructions \"A\" and/or \"B\"! LINE: [1]"},
        {"L :\n", "ERROR: PROG.ASM: Invalid instruction \"L\"! LINE: [1]"},
        {"L: DB 1\n", "ERROR: PROG.ASM: Expected end of line! LINE: [1]"},
        {"L:\nL:\n", "ERROR: PROG.ASM: Identifier already exists \"L\"! LINE: [2]"},
        {"L:\nL EQU 1\n", "ERROR: PROG.ASM: Identifier already exists \"L\"! LINE: [2]"},
        {"X EQU\n", "ERROR: PROG.ASM: Value expected! LINE: [1]"},
        {"ENDM\n", "ERROR: PROG.ASM: ENDM without MACRO! LINE: [1]"},
        {"X ENDM\n", "ERROR: PROG.ASM: ENDM without MACRO! LINE: [1]"},
        {"ENDS\n", "ERROR: PROG.ASM: ENDS without SEGMENT! LINE: [1]"},
        {"ENDP\n", "ERROR: PROG.ASM: ENDP without PROC! LINE: [1]"},
        {"P PROC\nQ PROC\n", "ERROR: PROG.ASM: Procedures can not be nested! LINE: [2]"},
        {"P PROC\nQ ENDP\n", "ERROR: PROG.ASM: Name does not match PROC name \"Q\"! LINE: [2]"},
        {"S SEGMENT\nT ENDS\n",
         "ERROR: PROG.ASM: Name does not match SEGMENT name \"T\"! LINE: [2]"},
        {"S SEGMENT\nT SEGMENT\n", "ERROR: PROG.ASM: Segments can not be nested! LINE: [2]"},
        {"S SEGMENT FS\n",
         "ERROR: PROG.ASM: This segment is only available in 386-mode and higher! LINE: [1]"},
        {"S SEGMENT AX\n", "ERROR: PROG.ASM: Segment register expected! LINE: [1]"},
        {"S SEGMENT CS WORD\n", "ERROR: PROG.ASM: PARA or NOPARA expected! LINE: [1]"},
        {"M MACRO\nX ENDM\nENDM\n",
         "ERROR: PROG.ASM: Name does not match Macro name! \"X\"! LINE: [2]"},
        {"X EQU 1\nX MACRO\n", "ERROR: PROG.ASM: Identifier already exists \"X\"! LINE: [2]"},
        {"M MACRO\nDB 300\nENDM\nM\n", "ERROR: M: BYTE value expected (-128 to 255)! LINE: [1]"},
        {"M MACRO\nM\nENDM\nM\n", "ERROR: M: Macro \"M\" is already running! LINE: [1]"},
        {"M MACRO\nENDM\nM 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n",
         "ERROR: PROG.ASM: Only 16 parameters allowed! LINE: [3]"},
        {"COUNTER.INDEX 256\n", "ERROR: PROG.ASM: BYTE value expected (-128 to 255)! LINE: [1]"},
        {"COUNTER.RESETALL 1\n", "ERROR: PROG.ASM: Expected end of line! LINE: [1]"},
        {"END START\n", "ERROR: PROG.ASM: Expected end of line! LINE: [1]"},
        {"DELETE\n", "ERROR: PROG.ASM: Name expected! LINE: [1]"},
        {"DELETE X\n", "ERROR: PROG.ASM: Identifier \"X\" does not exists! LINE: [1]"},
        {"INCLUDE ''\n", "ERROR: PROG.ASM: Filename expected! LINE: [1]"},
        {"INCLUDE 'none.asm'\n", "ERROR: PROG.ASM: File not found \"NONE.ASM\"! LINE: [1]"},
        {"INCLUDE 'a' x\n", "ERROR: PROG.ASM: Expected end of line! LINE: [1]"},
        {"S SEGMENT\n", "FATAL ERROR: SEGMENT without ENDS!"},
        {"P PROC\n", "FATAL ERROR: PROC without ENDP!"},
        {"M MACRO\nDB 1\n", "FATAL ERROR: MACRO without ENDM!"},
    };
    for (const MessageCase& c : cases) ExpectMessage(c);
}

TEST(ConLine, CounterAssignmentsStoreNothingAfterAnError) {
    contest::LineFixture f;
    auto& a = f.assembler;
    for (const char* line : {"COUNTER.INDEX 5", "COUNTER.SET 9", "COUNTER.INDEX 300",
                             "COUNTER.SET 'ABCDE'", "COUNTER.SET 1/0"}) {
        f.Line(line);
        a.ProcessLine();
    }
    EXPECT_EQ(a.CounterIndex(), 5u);
    EXPECT_EQ(a.CounterValue(5), 9u);
    EXPECT_EQ(a.Diag().ErrorCount(), 3u);
}

TEST(ConLine, ProcessorOptionOpensTheFsAndGsSegments) {
    const auto r = Assemble("S SEGMENT FS\nDB 1\nENDS\nT SEGMENT GS PARA\nENDS\n", "", {"-p:386"});
    EXPECT_EQ(r.errors, 0u) << r.text;
}

TEST(ConLine, OnlyOneEndOfRunMessageAndNoneAfterAnErrorOnTheLastLine) {
    auto r = Assemble("S SEGMENT\nP PROC\n");
    EXPECT_NE(r.text.find("FATAL ERROR: SEGMENT without ENDS!"), std::string::npos);
    EXPECT_EQ(r.text.find("PROC without ENDP"), std::string::npos);
    r = Assemble("P PROC\nDB 300\n");
    EXPECT_EQ(r.text.find("PROC without ENDP"), std::string::npos);
    EXPECT_EQ(r.errors, 1u);
}

TEST(ConLine, IncludeOfTheMainSourceAndTooManyLevels) {
    contest::ScratchDir dir;
    dir.Write("80x86.zif", "");
    dir.Write("self.asm", "INCLUDE 'self.asm'\n");
    // Each file includes the next; 31 user levels fit above the database level.
    for (int i = 0; i < 40; ++i) {
        dir.Write("n" + std::to_string(i) + ".asm",
                  "INCLUDE 'n" + std::to_string(i + 1) + ".asm'\n");
    }
    contest::WorkingDir cwd(dir.path());
    con::TextTerminal t1;
    con::Assembler a1(t1);
    a1.ConsoleMain({"self.asm"});
    EXPECT_NE(t1.text.find("is already included!"), std::string::npos) << t1.text;

    con::TextTerminal t2;
    con::Assembler a2(t2);
    a2.ConsoleMain({"n0.asm"});
    EXPECT_NE(t2.text.find("Too many file/macro levels! LINE: [1]"), std::string::npos);
    EXPECT_EQ(a2.Diag().ErrorCount(), 1u);
}

TEST(ConLine, EquatesOfTheSourceFile) {
    contest::ScratchDir dir;
    dir.Write("80x86.zif", "");
    dir.Write("inc.asm", "F EQUF\nD EQUFILEDIR\nM MACRO\nG EQUF\nENDM\nM\nDIR EQUDIR\n"
                         "DAY EQUD\nTIME EQUT\n");
    dir.Write("prog.asm", "INCLUDE '" + (dir / "inc.asm") + "'\n");
    contest::WorkingDir cwd(dir.path());
    con::TextTerminal t;
    con::Assembler a(t);
    EXPECT_EQ(a.ConsoleMain({"prog.asm"}), 0) << t.text;
    const std::string inc = con::FoldNameCase(dir / "inc.asm");
    EXPECT_EQ(a.Idents().TextOf(*a.Idents().FindData("F")), inc);
    EXPECT_EQ(a.Idents().TextOf(*a.Idents().FindData("G")),
              inc); // inside a macro: the file below it
    EXPECT_EQ(a.Idents().TextOf(*a.Idents().FindData("D")), con::DirectoryPart(inc) + "/");
    EXPECT_TRUE(a.Idents().TextOf(*a.Idents().FindData("DIR")).ends_with("/"));
    EXPECT_EQ(a.Idents().FindData("DIR")->kind, con::kStringEquate);
    EXPECT_EQ(a.Idents().FindData("DAY")->kind, con::kStringEquate);
    EXPECT_EQ(a.Idents().FindData("TIME")->kind, con::kStringEquate);
}

TEST(ConLine, LabelsAndEquatesTakeTheLocationWithoutOrigin) {
    contest::LineFixture f;
    auto& a = f.assembler;
    a.Code().SetOrigin(0x100);
    a.AdvanceLocation(4);
    for (const char* line : {"L:", "E EQU 1", "P PROC", "ENDP", "D DB 0", "M MACRO", "ENDM"}) {
        f.Line(line);
        a.ProcessLine();
        EXPECT_FALSE(a.LineFailed()) << line << f.Text();
    }
    EXPECT_EQ(a.Idents().FindData("L")->value1, 4u);
    EXPECT_EQ(a.Idents().FindData("E")->value1, 4u);
    EXPECT_EQ(a.Idents().FindData("P")->value1, 4u);
    EXPECT_EQ(a.Idents().FindData("D")->value1, 0x104u); // data names with the origin
    EXPECT_EQ(a.Idents().FindData("M")->value1, 5u);
    EXPECT_EQ(a.Idents().FindData("M")->kind, con::kMacroName);
}

} // namespace
