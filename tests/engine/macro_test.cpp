// Macros and objects: argument splitting, substitution, the source tree, expansions that
// include files, and the reports of definitions left open. The messages of definitions and
// calls, and what arguments do in a body, are cases in cases/macros and cases/objects.
#include <gtest/gtest.h>

#include "FileSys.h"
#include "RecordingHost_support.h"
#include "asmMacro.h"
#include "asmMain.h"
#include "asmSrc.h"

using enginetest::EngineRun;
using enginetest::MainError;
using Lines = std::vector<std::string>;

namespace {

Lines Shown(const EngineRun& r) {
    return r.BodyWithMainAsM();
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
        for (const char* p : {"A", "B", "C"}) engine::AddMacroParam(e.Macros, p);
        src.savedArgLevel = engine::MacroArgLevel(e.Macros);
        engine::AddMacroArg(e.Macros, "x");
        engine::AddMacroArg(e.Macros, "\"y z\"");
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
        {"{A{B}", "", "[ } ] expected, but another [ { ] found!"},
    };
    for (const Case& c : cases) {
        Expansion x;
        const std::string out = engine::SubstituteLine(engine::MacroScopeOf(x.e), c.line);
        if (*c.error == 0) {
            EXPECT_EQ(out, c.out) << c.line;
            EXPECT_TRUE(x.host.messages.empty()) << c.line;
        } else {
            EXPECT_EQ(x.host.messages, (Lines{MainError(c.error, 1, "MAC")})) << c.line;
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
        std::int64_t count = 0;
        const bool goesOn =
            static_cast<bool>(c.object ? engine::ParseObjectArgs(engine::MacroScopeOf(e), count)
                                       : engine::ParseMacroArgs(engine::MacroScopeOf(e), count));
        EXPECT_TRUE(goesOn) << c.line;
        EXPECT_TRUE(host.messages.empty()) << c.line;
        EXPECT_EQ(count, first + static_cast<std::int64_t>(c.args.size())) << c.line;
        const auto& stack = e.Macros.MacroArgs;
        EXPECT_EQ(Lines(stack.begin(), stack.begin() + engine::MacroArgLevel(e.Macros)), c.args)
            << c.line;
        const engine::TSource& src = e.Src.SourceStack[0];
        EXPECT_EQ(std::string(src.LineText().substr(static_cast<std::size_t>(src.position - 1))),
                  c.rest)
            << c.line;
    }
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
    EXPECT_EQ(engine::MacroArgLevel(r.engine.Macros), 0);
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

// A line's first word is upper-cased and hashed as it is read, in one pass up to 32
// characters and in two past them: a call finds its macro at every length, in any case.
TEST(MacroCalls, CallsFindMacrosOfAnyNameLength) {
    std::string source, calls;
    Lines want;
    for (const std::size_t n : {1, 2, 3, 8, 16, 31, 32, 33, 40}) {
        std::string name;
        for (std::size_t i = 0; i < n; ++i) name += static_cast<char>('A' + (i * 7 + n) % 26);
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
        source += "MACRO " + name + "\nECHO \"" + std::to_string(n) + "\"\nENDM\n";
        calls += lower + "\n";
        want.push_back(std::to_string(n));
    }
    EngineRun r;
    r.Assemble(source + calls);
    EXPECT_EQ(r.Body(), want);
}

TEST(MacroCalls, EndlessRecursionStopsAtTheSourceDepthLimit) {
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

    // At the end of an included file: reported there, and the including file goes on. Opened
    // inside an expansion, it is reported when the expansion ends: a case in cases/macros.
    EngineRun inc;
    const std::string path = inc.dir.Write("inc.asm", "OBJECT O I ()\nECHO \"body\"\n");
    inc.Assemble("INCLUDE \"" + path + "\"\nECHO \"back\"\nENDO\n");
    EXPECT_EQ(Shown(inc),
              (Lines{"FATAL ERROR: [OBJECT] [O] without [ENDO] [" + zfs::UpperAscii(path) + "]!",
                     "back", MainError("[ENDO] without [OBJECT]!", 3)}));
}
