// Macros and objects: definitions, argument splitting, substitution, calls and the reports
// of definitions left open.
#include <gtest/gtest.h>

#include "FileSys.h"
#include "RecordingHost_support.h"
#include "asmMacro.h"
#include "asmMain.h"
#include "asmSrc.h"

using enginetest::EngineRun;
using Lines = std::vector<std::string>;

namespace {

Lines Shown(const EngineRun& r) {
    return r.BodyWithMainAsM();
}

Lines Out(const std::string& source) {
    EngineRun r;
    r.Assemble(source);
    return Shown(r);
}

std::string Err(const std::string& text, int line, const std::string& source = "M") {
    return enginetest::MainError(text, line, source);
}

// An engine whose current source is an expansion of parameters A, B, C called with the
// arguments x and "y z".
struct Expansion {
    enginetest::RecordingHost host;
    engine::Engine e{host};
    Expansion() {
        enginetest::SetLine(e, "");
        engine::TSource& src = e.Src.SourceStack[0];
        src.kind = engine::SOURCE_EXPANSION;
        src.name = "MAC";
        for (const char* p : {"A", "B", "C"}) engine::AddMacroParam(e, p);
        src.savedArgLevel = engine::MacroArgLevel(e);
        engine::AddMacroArg(e, "x");
        engine::AddMacroArg(e, "\"y z\"");
        src.argCount = 2;
        e.Macros.SlotParams.assign(1, engine::ExpansionParams{0, 3});
    }
};

} // namespace

TEST(MacroSubstitution, Rules) {
    struct Case {
        const char* line;
        const char* out;
        const char* error;
    };
    const Case cases[] = {
        {"mov a, b", "MOV x, \"y z\"", ""},
        {"C", "", ""},
        {"'A' \"B&C\" A", "'A' \"B&C\" x", ""},
        {"\"it's A\" A", "\"it's A\" x", ""},
        {"{A} {a&B} {}", "A a&B ", ""},
        {"A&B&C", "x\"y z\"", ""},
        {"A&.member", "x.MEMBER", ""},
        {"A.B a_1 1a 0ffh", "A.B A_1 1A 0FFH", ""},
        {"~A ~~B", "~x ~~\"y z\"", ""},
        {"A+1*(B)", "x+1*(\"y z\")", ""},
        {"x {A", "X ", "[ { ] without [ } ]!"},
        {"{A{B}", "", "[ } ] expected, but another [ { ] found!"},
    };
    for (const Case& c : cases) {
        Expansion x;
        const std::string out = engine::SubstituteLine(x.e, c.line);
        if (*c.error == 0) {
            EXPECT_EQ(out, c.out) << c.line;
            EXPECT_TRUE(x.host.messages.empty()) << c.line;
        } else {
            EXPECT_EQ(x.host.messages, (Lines{Err(c.error, 1, "MAC")})) << c.line;
        }
    }
}

TEST(MacroArguments, Splitting) {
    struct Case {
        bool object;
        const char* line;
        Lines args;
        const char* rest; // what follows the arguments
    };
    const Case cases[] = {
        {false, "", {""}, ""},
        {false, "   ", {""}, ""},
        {false, "a, b", {"a", "b"}, ""},
        {false, "a ,", {"a", ""}, ""},
        {false, "  a b  ;  c", {"a b"}, ";  c"},
        {false, "'x,y', \"a;b\" , (1,2)", {"'x,y'", "\"a;b\"", "(1", "2)"}, ""},
        {false, "\"it's\", 'say \"hi\"'", {"\"it's\"", "'say \"hi\"'"}, ""},
        {false, "a\t\x01", {"a"}, ""},
        {true, "(1,2), 3) ; c", {"(1", "2)", "3"}, ") ; c"},
        {true, "a, f(b)) x", {"a", "f(b)"}, ") x"},
        {true, ")", {""}, ")"},
        {true, "a", {"a"}, ""},
    };
    for (const Case& c : cases) {
        enginetest::RecordingHost host;
        engine::Engine e(host);
        enginetest::SetLine(e, c.line);
        const std::int64_t first = c.object ? 1 : 0;
        const std::int64_t count =
            c.object ? engine::ParseObjectArgs(e) : engine::ParseMacroArgs(e);
        EXPECT_TRUE(host.messages.empty()) << c.line;
        EXPECT_EQ(count, first + static_cast<std::int64_t>(c.args.size())) << c.line;
        const auto& stack = e.Macros.MacroArgs;
        EXPECT_EQ(Lines(stack.begin(), stack.begin() + engine::MacroArgLevel(e)), c.args) << c.line;
        const engine::TSource& src = e.Src.SourceStack[0];
        EXPECT_EQ(std::string(src.LineText().substr(static_cast<std::size_t>(src.position - 1))),
                  c.rest)
            << c.line;
    }
    for (const char* line : {"'abc", "a, \"b"}) {
        enginetest::RecordingHost host;
        engine::Engine e(host);
        enginetest::SetLine(e, line);
        engine::ParseMacroArgs(e);
        const char mark = std::string(line).find('"') != std::string::npos ? '"' : '\'';
        EXPECT_EQ(host.messages, (Lines{Err(std::string("[ ") + mark + " ] expected!", 1, "T")}));
    }
}

TEST(MacroCalls, ArgumentsReachTheBody) {
    struct Case {
        const char* what;
        const char* source;
        Lines out;
    };
    const Case cases[] = {
        {"a missing argument is replaced by nothing",
         "SAY MACRO A, B\nECHO A B\nENDM\nSAY \"one\"\n",
         {"one"}},
        {"a quoted argument keeps its comma",
         "MACRO SAY A\nECHO A\nENDM\nSAY \"x,y\"\nSAY 'a' + \"b\"\n",
         {"x,y", "ab"}},
        {"nothing is substituted inside quotes",
         "MACRO SAY A\nECHO \"A\" + A\nENDM\nSAY \"1\"\n",
         {"A1"}},
        {"& joins a parameter to text",
         "MACRO SET A, V\nA&_VAL = V\nECHO A&_VAL\nENDM\nSET P, 3\nSET Q, 4\n",
         {"3", "4"}},
        {"braces pass a parameter to .IFB unchanged",
         "MACRO T A, B\n.IFB {B}\nECHO \"blank\"\n.ENDIF\n.IFNB {A}\nECHO \"given\"\n.ENDIF\n"
         ".IFB X\nECHO \"never\"\n.ENDIF\nENDM\nT 1\n",
         {"blank", "given"}},
        {"two calls may define the same label without prefix",
         "MACRO M\nL:\nENDM\nM\nM\nECHO \"ok\"\n",
         {"ok"}},
        {"a scope prefix reaches the calling file",
         "MACRO DEF N, V\n~N = V\nENDM\nDEF X, 7\nECHO X\n",
         {"7"}},
        {"objects: the instance parameter names members",
         "POINT OBJECT P (X, Y)\n~P&.X = X\n~P&.Y = Y\nENDO\nPOINT A1 (3, 4)\n"
         "ECHO A1.X + \",\" + A1.Y\n",
         {"3,4"}},
        {"an object named with the first form",
         "OBJECT O I (V)\n~I = V\nENDO\nO K (9) ; comment\nECHO K\n",
         {"9"}},
        {"a macro called inside a macro",
         "MACRO IN A\nECHO A\nENDM\nMACRO OUT A, B\nIN B\nECHO A\nENDM\nOUT \"a\", \"b\"\n",
         {"b", "a"}},
        {"EXITM ends the expansion and its open blocks",
         "MACRO M\n.IF 1 EQ 1\nEXITM\n.ENDIF\nECHO \"no\"\nENDM\nM\nECHO \"after\"\n",
         {"after"}},
        {"EXITO ends an object expansion",
         "OBJECT O I ()\n.FOR K = 1 TO 3\nEXITO\n.NEXT\nENDO\nO X ()\nECHO \"after\"\n",
         {"after"}},
        {"definition bodies do not act",
         "MACRO M\n.IF\nINCLUDE \"none\"\nMACRO N\nTERMINATE\nENDM\nECHO \"ran\"\n",
         {"ran"}},
        {"a call with fewer arguments after one with more gets nothing for the rest",
         "MACRO P A, B\n.IFB {B}\nECHO \"none\"\n.ENDIF\n.IFNB {B}\nECHO B\n.ENDIF\nENDM\n"
         "P 1, 2\nP 3\n",
         {"2", "none"}},
        {"loops over expansion lines substitute on every pass",
         "MACRO REP N, S\n.FOR K = 1 TO N\nECHO S\n.NEXT\nENDM\nREP 2, \"r\"\n",
         {"r", "r"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Out(c.source), c.out) << c.what;
}

TEST(MacroCalls, SourceTreeEntriesAndLevels) {
    EngineRun r;
    r.Assemble("MACRO M A\nECHO A\nENDM\nOBJECT O I (X)\nM X\nENDO\nO P (\"in\")\n");
    EXPECT_EQ(r.Body(), (Lines{"in"}));
    const auto& t = r.engine.Src.SourceTree;
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1].kind, engine::TREE_OBJECT);
    EXPECT_EQ(t[1].name, "O");
    EXPECT_EQ(t[1].level, 1);
    EXPECT_EQ(t[1].firstLine, 4);
    EXPECT_EQ(t[1].lineCount, 1);
    EXPECT_EQ(t[2].kind, engine::TREE_MACRO);
    EXPECT_EQ(t[2].name, "M");
    EXPECT_EQ(t[2].level, 2);
    EXPECT_EQ(t[2].firstLine, 1);
    EXPECT_EQ(t[2].lineCount, 1);
    EXPECT_EQ(engine::MacroArgLevel(r.engine), 0);
    ASSERT_EQ(r.engine.Macros.MacroParams, (Lines{"A", "I", "X"}));
}

TEST(MacroCalls, ExpansionKeepsItsParametersAndArguments) {
    EngineRun r;
    // The body deletes its macro and an include defines another of that name with other
    // parameters; the running expansion keeps those of its call.
    const std::string redef =
        r.dir.Write("redef.asm", "MACRO M Z, A\nECHO A\nENDM\nSHOW \"inner\"\n");
    r.Assemble("MACRO SHOW T\nECHO T\nENDM\nMACRO M A\nDELETE ~~M\nINCLUDE \"" + redef +
               "\"\nECHO A\nENDM\nM \"outer\"\nM \"new\", \"second\"\n");
    EXPECT_EQ(r.Body(), (Lines{"inner", "outer", "second"}));
}

TEST(MacroCalls, IncludeInsideAnExpansionKeepsItsArguments) {
    // After the included file ends, a call made by the expansion must not overwrite the
    // expansion's own arguments.
    EngineRun r;
    const std::string empty = r.dir.Write("empty.asm", "");
    r.Assemble("MACRO N X\nECHO X\nENDM\nMACRO M A\nINCLUDE \"" + empty +
               "\"\nN \"n\"\nECHO A\nENDM\nM \"m\"\n");
    EXPECT_EQ(r.Body(), (Lines{"n", "m"}));
}

TEST(MacroDefinitions, Messages) {
    struct Case {
        const char* source;
        Lines messages;
    };
    const Case cases[] = {
        {"MACRO\n", {Err("Macro name expected!", 1)}},
        {"OBJECT\n", {Err("Object name expected!", 1)}},
        {"OBJECT O\n", {Err("Object name parameter expected!", 1)}},
        {"OBJECT O I A\n", {Err("[ ( ] expected!", 1)}},
        {"OBJECT O I (A\n", {Err("[ ) ] expected!", 1)}},
        {"OBJECT O I (A, I)\nENDO\n",
         {Err("Parameter is already added [I]!", 1), Err("[ENDO] without [OBJECT]!", 2)}},
        {"MACRO M A, B, a\n", {Err("Parameter is already added [A]!", 1)}},
        {"MACRO M A,\n", {Err("Need parameter name after [ , ]!", 1)}},
        {"M MACRO A B\n",
         {Err("Syntax Error! [Expected end of line]!", 1),
          "FATAL ERROR: [MACRO] [M] without [ENDM] [M]!"}},
        {".IF 1 EQ 1\nMACRO M\n.ENDIF\n",
         {Err("Can not create macros inside [.IF], [.FOR] and/or [.WHILE]!", 2)}},
        {".FOR I = 1 TO 1\nX OBJECT I ()\n.NEXT\n",
         {Err("Can not create objects inside [.IF], [.FOR] and/or [.WHILE]!", 2)}},
        {"ENDM\nENDO\nX ENDM\n",
         {Err("[ENDM] without [MACRO]!", 1), Err("[ENDO] without [OBJECT]!", 2),
          Err("[ENDM] without [MACRO]!", 3)}},
        {".IF 0 EQ 1\nENDM\n.ENDIF\n", {Err("[ENDM] without [MACRO]!", 2)}},
        {"MACRO M\nENDO\nN ENDM\nM ENDO\nM ENDM\nM\n",
         {Err("[ENDM] expected, but [ENDO] found!", 2), Err("[N] does not match macro name!", 3),
          Err("[ENDM] expected, but [ENDO] found!", 4)}},
        {"O OBJECT I ()\nENDM\nN ENDO\nO ENDM\nENDO junk\nO Q ()\n",
         {Err("[ENDO] expected, but [ENDM] found!", 2), Err("[N] does not match object name!", 3),
          Err("[ENDO] expected, but [ENDM] found!", 4),
          Err("Syntax Error! [Expected end of line]!", 5)}},
        {"MACRO M\nENDM\nMACRO M\nENDM\nM\n", {Err("Identifier already exists [~~M]!", 4)}},
        {"X EQU 1\nOBJECT X I ()\nENDO\n", {Err("Identifier already exists [X]!", 3)}},
    };
    for (const Case& c : cases) EXPECT_EQ(Out(c.source), c.messages) << c.source;
}

TEST(MacroDefinitions, RefusedInsideProceduresAndSections) {
    EXPECT_EQ(Out("SEGMENT \"c\" C\nPROC P\nMACRO M\nOBJECT O I ()\nENDP\nSECTION S\nM MACRO\n"
                  "X OBJECT I ()\nENDS\n.IFSEGMENT C\nECHO \"segment\"\n.ENDIF\n"),
              (Lines{Err("Can not create macros inside procedures!", 3),
                     Err("Can not create objects inside procedures!", 4),
                     Err("Can not create macros inside sections!", 7),
                     Err("Can not create objects inside sections!", 8), "segment"}));
}

TEST(MacroCalls, Messages) {
    struct Case {
        const char* source;
        Lines messages;
    };
    const Case cases[] = {
        {"OBJECT O I (A)\nENDO\nO\nO P\nO P (1\nO P 1)\nO P (1) x\n",
         {Err("Object name expected!", 3), Err("[ ( ] expected!", 4), Err("[ ) ] expected!", 5),
          Err("[ ( ] expected!", 6), Err("Syntax Error! [Expected end of line]!", 7)}},
        {"MACRO M A\nECHO A\nENDM\nM 'x\nM \"y\n",
         {Err("[ ' ] expected!", 4), Err("[ \" ] expected!", 5)}},
        {"MACRO M\n.IFB\n.IFNB ;\nENDM\nM\n",
         {Err("Name expected [.IFB]!", 1, "M"), Err("Name expected [.IFNB]!", 2, "M")}},
        {"MACRO M A\nECHO {A\nECHO \"next\"\nENDM\nM 1\n",
         {Err("[ { ] without [ } ]!", 1, "M"), "next"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Out(c.source), c.messages) << c.source;

    // Endless recursion stops at the source-depth limit.
    EngineRun r;
    r.Assemble("MACRO R\nR\nENDM\nR\nECHO \"never\"\n");
    EXPECT_EQ(r.Body(), (Lines{"FATAL ERROR: Too many nested sources [R]!"}));
    EXPECT_FALSE(r.Built());
}

TEST(MacroDefinitions, OpenDefinitionEndsWithItsSource) {
    // At the end of the main source: fatal, counted, no build.
    EngineRun r;
    r.Assemble("MACRO M\nECHO \"x\"\n");
    EXPECT_EQ(Shown(r), (Lines{"FATAL ERROR: [MACRO] [M] without [ENDM] [M]!"}));
    EXPECT_EQ(r.engine.Errors.ErrorCount, 1);
    EXPECT_FALSE(r.Built());

    // At the end of an included file: reported there, and the including file goes on.
    EngineRun inc;
    const std::string path = inc.dir.Write("inc.asm", "OBJECT O I ()\nECHO \"body\"\n");
    inc.Assemble("INCLUDE \"" + path + "\"\nECHO \"back\"\nENDO\n");
    EXPECT_EQ(Shown(inc),
              (Lines{"FATAL ERROR: [OBJECT] [O] without [ENDO] [" + zfs::UpperAscii(path) + "]!",
                     "back", Err("[ENDO] without [OBJECT]!", 3)}));

    // Opened inside an expansion: reported when the expansion ends.
    EXPECT_EQ(Out("MACRO OUTER\nMACRO INNER\nENDM\nOUTER\nECHO \"after\"\n"),
              (Lines{"FATAL ERROR: [MACRO] [INNER] without [ENDM] [OUTER]!", "after"}));
}
