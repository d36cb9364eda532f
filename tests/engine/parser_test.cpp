// .PARSER: the parse buffer, its scanner and evaluator, @PARSENAME@ and the conditions on it.
#include <gtest/gtest.h>

#include <chrono>

#include "RecordingHost_support.h"
#include "asmGen.h"

using enginetest::EngineRun;
using enginetest::MainError;
using enginetest::MainMessages;
using Case = enginetest::MessageCase;
using enginetest::RecordingHost;
using Lines = std::vector<std::string>;

TEST(Parser, ReadsTheBufferPieceByPiece) {
    const Case cases[] = {
        {"operand text",
         "S EQUS \"[bx+4]\"\n.PARSER SET S\n.PARSER GETCHAR C\n.PARSER NEXTCHAR\n"
         ".PARSER GETNAME\n.PARSER GETCALC V\n.PARSER GETOPR O\n.PARSER NAMETOEQU N\n"
         "ECHO C\nECHO V\nECHO O\nECHO N\n.PARSER GETCHAR C\nECHO C\n",
         {"91", "4", "1", "BX", "93"}},
        {"@PARSENAME@ and the conditions",
         "S EQUS \"  abc, x\"\n.PARSER SET S\n.PARSER GETNAME\n@PARSENAME@ EQU 5\nECHO ABC\n"
         ".IFPARSENAME ABC\nECHO \"name\"\n.ENDIF\n.IFPARSENAMESTR \"AB\" + \"C\"\nECHO \"str\"\n"
         ".ENDIF\n.IFPARSENAMES X, ABC\nECHO \"names\"\n.ENDIF\n.IFPARSENAME X\nECHO \"no\"\n"
         ".ENDIF\n",
         {"5", "name", "str", "names"}},
        {"end of the text",
         "S EQUS \"ab\"\n.PARSER SET S\n.PARSER SETPOS 2\n.PARSER GETCHAR C\n"
         ".PARSER ISENDLINE E\n.PARSER GETLEN L\n.PARSER GETPOS P\nECHO C\nECHO E\nECHO L\n"
         "ECHO P\n.PARSER SETPOS 1\n.PARSER ISENDLINE E\nECHO E\n",
         {"13", "1", "2", "2", "0"}},
        {"negative positions read as CR",
         "S EQUS \"ab\"\n.PARSER SET S\n.PARSER SETPOS -1\n.PARSER GETCHAR C\n"
         ".PARSER GETCHARAT -5 D\n.PARSER GETCHARAT 1 F\nECHO C\nECHO D\nECHO F\n",
         {"13", "13", "98"}},
        {"ignoring a character",
         "S EQUS \" ,,,x\"\n.PARSER SET S\n.PARSER IGNORECHAR 44\n.PARSER GETPOS P\n"
         ".PARSER GETNAME\n.PARSER NAMETOEQU N\nECHO P\nECHO N\n.PARSER SETPOS 0\n"
         ".PARSER IGNORECHAR -1\n.PARSER GETPOS P\nECHO P\n",
         {"4", "X", "1"}},
        {"a digit is no name",
         "S EQUS \"9a\"\n.PARSER SET S\n.PARSER GETNAME\n.PARSER GETPOS P\n"
         ".PARSER NAMETOEQU N\nECHO P\nECHO \"[\" + N + \"]\"\n",
         {"0", "[]"}},
        {"a name that is no operator word",
         "S EQUS \" foo 1\"\n.PARSER SET S\n.PARSER GETCALC V\n.PARSER GETPOS P\n"
         ".PARSER GETOPR O\n.PARSER NAMETOEQU N\nECHO V\nECHO P\nECHO O\nECHO N\n",
         {"0", "1", "0", "FOO"}},
        {"numbers, strings and word operators",
         "K EQU 3\nS EQUS \"10h*K, 'ab' + \" + '\"c\"' + \" + K, 'q' rest MOD 4\"\n"
         ".PARSER SET S\n"
         ".PARSER GETNUMBER BYTE N\n.PARSER IGNORECHAR 44\n.PARSER GETSTRING T\n"
         ".PARSER IGNORECHAR 44\n.PARSER GETBASICSTRING B\n.PARSER GETNAME\n"
         ".PARSER GETCALC M\n.PARSER GETOPR O\nECHO N\nECHO T\nECHO B\nECHO M\nECHO O\n",
         {"48", "abc3", "q", "4", "5"}},
        {"a factor",
         "S EQUS \"%101 + 1\"\n.PARSER SET S\n.PARSER GETNUM V\n.PARSER GETPOS P\n"
         "ECHO V\nECHO P\n",
         {"5", "4"}},
        {"macro arguments",
         "M1 MACRO A, B\n.PARSER GETPARAM 1\n.PARSER NEXTCHAR\n.PARSER GETNAME\n"
         ".PARSER NAMETOEQU N\nECHO N\n.PARSER GETPARAM 2\nENDM\nM1 x, [si+2]\n",
         {"SI", MainError("Invalid Parameter Index [2]!", 6, "M1")}},
        {"string array items and @ITEMNAME@",
         ".DYNARRAY NEW T STRING 2\n.DYNARRAY SETITEM T 1 \"dx, @itemname@\"\n"
         ".DYNARRAY NEW N NAME 1\n.DYNARRAY SETITEM N 0 cx\n.PARSER GETITEM T 1\n"
         ".DYNARRAY GETNAME N 0\n.PARSER GETNAME\n.PARSER IGNORECHAR 44\n.PARSER GETNAME\n"
         ".PARSER NAMETOEQU Q\nECHO Q\n",
         {"CX"}},
        {"the buffer lives across statements and loads reset it",
         "S EQUS \"ab+3\"\n.PARSER SET S\n.PARSER GETNAME\n.PARSER GETCALC V\n"
         ".PARSER SET S\n.PARSER GETOPR O\n.PARSER GETPOS P\nECHO V\nECHO O\nECHO P\n"
         ".IFPARSENAMESTR \"\"\nECHO \"cleared\"\n.ENDIF\n",
         {"3", "0", "0", "cleared"}},
    };
    for (const Case& c : cases) EXPECT_EQ(MainMessages(c.source), c.out) << c.what;
}

TEST(Parser, Messages) {
    const Case cases[] = {
        {"items",
         ".PARSER\n.PARSER FOO\n",
         {MainError("Item expected [.PARSER]!", 1), MainError("Invalid Item [FOO] [.PARSER]!", 2)}},
        {"loading an equate",
         "L:\nI EQU 1\n.PARSER SET\n.PARSER SET NONE\n.PARSER SET L\n.PARSER SET I\n",
         {MainError("Equate expected!", 3), MainError("[NONE] not found!", 4),
          MainError("Identifier is not an Equate [L]!", 5),
          MainError("[I] is not a String Equate!", 6)}},
        {"loading an array item",
         ".DYNARRAY NEW V VALUE 1\n.DYNARRAY NEW S STRING 1\n.PARSER GETITEM\n"
         ".PARSER GETITEM NONE 0\n.PARSER GETITEM V 0\n.PARSER GETITEM S 2\n"
         ".PARSER GETITEM S -1\n",
         {MainError("Dynamic Array Name expected [.PARSER]!", 3),
          MainError("Dynamic Array not found [NONE]!", 4),
          MainError("String Array expected [.PARSER]!", 5), MainError("Index of out limit [S]!", 6),
          MainError("Index of out limit [S]!", 7)}},
        {"parameters outside a call",
         ".PARSER GETPARAM 0\n",
         {MainError("Can only get Parameter from [MACRO/OBJECT]!", 1)}},
        {"targets and types",
         "L:\nS EQUS \"1\"\n.PARSER SET S\n.PARSER GETPOS\n.PARSER GETNUMBER\n"
         ".PARSER GETNUMBER REAL X\n.PARSER GETNUMBER WORD\n.PARSER GETLEN L\n",
         {MainError("Target Equate expected [.PARSER]!", 4),
          MainError("Type expected [.PARSER]!", 5), MainError("Invalid Type [REAL] [.PARSER]!", 6),
          MainError("Target Equate expected [.PARSER]!", 7),
          MainError("Identifier is not an Equate [L]!", 8)}},
        {"evaluator messages from the buffer",
         "S EQUS \"300 nope\"\n.PARSER SET S\n.PARSER GETNUMBER BYTE X\n.PARSER SETPOS 4\n"
         ".PARSER GETNUM X\n.PARSER SETPOS 4\n"
         ".PARSER GETSTRING X\nT EQUS \"#65\"\n.PARSER SET T\n.PARSER GETSTRING X\n"
         "U EQUS \"'open\"\n.PARSER SET U\n.PARSER GETBASICSTRING X\n",
         {MainError("BYTE out of range (-128 to +255)!", 3),
          MainError("Identifier not found [NOPE]", 5), MainError("Identifier not found [NOPE]!", 7),
          MainError("Expected String!", 10), MainError("Expected [ ' ]!", 13)}},
        {"range of the arguments",
         "S EQUS \"1\"\n.PARSER SET S\n.PARSER IGNORECHAR 256\n.PARSER SETPOS 100000000h\n",
         {MainError("BYTE out of range (-128 to +255)!", 3),
          MainError("DWORD out of range (-2147483648 to +4294967295)!", 4)}},
    };
    for (const Case& c : cases) EXPECT_EQ(MainMessages(c.source), c.out) << c.what;
}

TEST(Parser, CharacterAliasesApplyButNotPastTheEnd) {
    const std::string source = "ALIASCHAR #9 \" \"\nALIASCHAR #13 \" \"\nS EQUS #9\n"
                               ".PARSER SET S\n.PARSER GETCHAR C\n.PARSER SKIPBLANK\n"
                               ".PARSER GETCHAR D\n.PARSER GETPOS P\nECHO C\nECHO D\nECHO P\n";
    EXPECT_EQ(MainMessages(source), (Lines{"32", "13", "1"}));
}

TEST(Parser, ScannerRoutinesStayInsideTheBuffer) {
    RecordingHost host;
    engine::Engine e{host};
    enginetest::SetLine(e, "");
    engine::TParse& b = e.Gen.ParseBuffer;
    engine::ParserLoadText(b, "  ab~c ~~d");
    EXPECT_EQ(engine::ParserGetName(e, e.Gen, e.Aliases), "ABC");
    EXPECT_TRUE(e.Errors.StatementErrorFlag); // "~" inside a name
    e.Errors.StatementErrorFlag = false;
    EXPECT_EQ(engine::ParserGetName(e, e.Gen, e.Aliases), "~~D");
    EXPECT_TRUE(engine::ParserAtEnd(b));
    engine::ParserIgnoreChar(b, e.Aliases, 13);
    EXPECT_EQ(b.position, 10);
    engine::ParserSetPos(b, INT64_MAX);
    engine::ParserNextChar(b);
    EXPECT_EQ(engine::ParserChar(b, e.Aliases), '\r');
}

// One GETSTRING over a long buffer, and a walk over it by GETNAME and IGNORECHAR: each
// takes time linear in the buffer.
TEST(Parser, LongBuffersAreReadInLinearTime) {
    auto run = [](int n) {
        std::string items;
        for (int i = 0; i < n; ++i) items += "a" + std::to_string(i) + ",";
        std::string source = "S EQUS \"" + items + "\"\n.PARSER SET S\n";
        source += "E = 0\n.WHILE E EQ 0\n.PARSER GETNAME\n.PARSER IGNORECHAR 44\n"
                  ".PARSER ISENDLINE E\n.WEND\n.PARSER GETPOS P\nECHO P\n";
        const auto t0 = std::chrono::steady_clock::now();
        const Lines out = MainMessages(source);
        const auto t = std::chrono::steady_clock::now() - t0;
        EXPECT_EQ(out, Lines{std::to_string(items.size())});
        return std::chrono::duration<double>(t).count();
    };
    const double small = run(2000);
    const double large = run(8000);
    EXPECT_LT(large, small * 12 + 0.5);
}

// A data-source macro takes its operand apart with .PARSER, finds the opcode extension in a
// dynamic array and the ModR/M byte in a ModR/M table, and places an instruction the engine
// has no table entry for: NOT WORD [addr] (F7 /2, direct 16-bit address).
TEST(Parser, DataSourceMacroBuildsAnInstruction) {
    const std::string data = std::string(enginetest::PlainOutput) +
                             ".MODRMTBL MRM 8\n"
                             ".MODRMDATA MRM MEMORY 16 1 6 0Eh 16h 1Eh 26h 2Eh 36h 3Eh\n"
                             ".DYNARRAY NEW DIGITS VALUE 1\n"
                             ".DYNARRAY SETITEM DIGITS 1 2\n"
                             "NOTW MACRO OPERAND\n"
                             ".PARSER GETPARAM 0\n"
                             ".PARSER GETCHAR C\n"
                             ".IF C NE 91\n"
                             "ERROR \"Memory operand expected\"\n"
                             "EXITM\n"
                             ".ENDIF\n"
                             ".PARSER NEXTCHAR\n"
                             ".PARSER GETNUMBER WORD ADDR\n"
                             ".MODRM RESET\n"
                             ".MODRM SETTABLE MRM\n"
                             ".MODRM SETBITS 16\n"
                             ".MODRM SETBRACKETCODE 1\n"
                             ".MODRM SETREG1 MEMORY\n"
                             ".DYNARRAY GETITEM DIGITS 1 D\n"
                             ".MODRM SETDIGIT D\n"
                             ".MODRM GENDIGIT\n"
                             ".MODRM GETRETURNVALUE M\n"
                             ".GEN VALUE BYTE 0F7h\n"
                             ".GEN VALUE BYTE M\n"
                             ".GEN VALUE WORD ADDR\n"
                             "ENDM\n";
    EngineRun r;
    r.Assemble("SEGMENT \"code\" C\nNOTW [1234h]\nNOTW [ 5 + 2 ]\nNOTW ax\n", data);
    Lines problems;
    for (std::string m : r.BodyWithMainAsM()) {
        problems.push_back(m);
    }
    EXPECT_EQ(problems, Lines{"ERROR: NOTW: Memory operand expected Line: [4]"});
    engine::MakeSegmentData(r.engine);
    const std::vector<std::uint8_t> want{0xF7, 0x16, 0x34, 0x12, 0xF7, 0x16, 0x07, 0x00};
    EXPECT_EQ(r.engine.Segs.SegmentBytes, want);
}
