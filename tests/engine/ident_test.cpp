// Identifier scopes, definitions, DELETE and the equate statements.
#include <gtest/gtest.h>

#include "FileSys.h"
#include "SegData_support.h"
#include "asmEqu.h"
#include "asmIdent.h"
#include "asmMem.h"
#include "asmParse.h"
#include "asmSrc.h"

using enginetest::EngineRun;
using enginetest::ErrorAt;
using enginetest::SetLine;
using Lines = std::vector<std::string>;

namespace {

struct Idents : ::testing::Test {
    enginetest::RecordingHost host;
    engine::Engine e{host};
    void SetUp() override { SetLine(e, ""); }
    std::vector<std::string> Messages() const { return e.Messages.MessageList; }
    void NextStatement() { e.Errors.StatementErrorFlag = false; }
};

} // namespace

TEST(IdentNames, ScopePrefixes) {
    struct Case {
        const char* name;
        int prefix;
        const char* stripped;
    };
    const Case cases[] = {{"A", 0, "A"}, {"~A", 1, "A"},  {"~~A", 2, "A"}, {"~", 0, ""},
                          {"~~", 2, ""}, {"AB", 0, "AB"}, {"~~~A", 2, "A"}};
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ScopePrefixCount(c.name), c.prefix) << c.name;
        EXPECT_EQ(engine::StripScopePrefix(c.name), c.stripped) << c.name;
    }
}

TEST_F(Idents, ExpansionScopes) {
    // The file has scope 1; an expansion above it gets its own scope.
    ASSERT_TRUE(engine::PushSource(e, e.Src, e.Main, "M", engine::SOURCE_EXPANSION));
    engine::FinishPushSource(e.Src);
    engine::DefineIntegerEquate(e, "~SHARED", 1);
    engine::DefineIntegerEquate(e, "PRIVATE", 2);
    engine::DefineIntegerEquate(e, "~~GLOBAL", 3);
    EXPECT_GE(engine::LookupIdent(e, "SHARED"), 0);
    EXPECT_GE(engine::LookupIdent(e, "PRIVATE"), 0);
    EXPECT_EQ(engine::LookupIdent(e, "~PRIVATE"), -1);
    EXPECT_EQ(engine::LookupIdent(e, "~~SHARED"), -1);
    engine::SetMacroArgLevel(e.Macros, engine::PopSource(e.Src));
    EXPECT_GE(engine::LookupIdent(e, "SHARED"), 0);
    EXPECT_EQ(engine::LookupIdent(e, "PRIVATE"), -1);
    EXPECT_GE(engine::LookupIdent(e, "GLOBAL"), 0);

    // A second expansion may define its own PRIVATE without a clash.
    ASSERT_TRUE(engine::PushSource(e, e.Src, e.Main, "M", engine::SOURCE_EXPANSION));
    engine::FinishPushSource(e.Src);
    EXPECT_GE(engine::DefineLabel(e, "PRIVATE", 0), 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Idents, DefinitionClashesAndLocalFirstLookup) {
    engine::DefineIntegerEquate(e, "~~G", 1);
    EXPECT_EQ(engine::DefineIntegerEquate(e, "G", 2), -1);
    EXPECT_EQ(Messages(), (Lines{"ERROR: T: Identifier already exists [G]! Line: [1]"}));
    NextStatement();
    // A global definition of a name that exists only locally is accepted; lookups without
    // prefix then find the local one first.
    const std::int64_t local = engine::DefineIntegerEquate(e, "L", 1);
    const std::int64_t global = engine::DefineIntegerEquate(e, "~~L", 2);
    ASSERT_GE(global, 0);
    EXPECT_EQ(engine::LookupIdent(e, "L"), local);
    EXPECT_EQ(engine::LookupIdent(e, "~~L"), global);
    // Macros are always global; their clash message names the "~~" form.
    engine::DefineMacroIdent(e, "MAC", 0, 0, 0, 0);
    EXPECT_EQ(engine::Ident(e, engine::LookupIdent(e, "~~MAC")).type, engine::IdentType::MACRO);
    NextStatement();
    engine::DefineMacroIdent(e, "MAC", 0, 0, 0, 0);
    EXPECT_EQ(Messages().back(), "ERROR: T: Identifier already exists [~~MAC]! Line: [1]");
}

TEST_F(Idents, LargeTableFindsEveryNameAndNoOther) {
    // Enough names for the index and its name filter to grow several times; every name is
    // found from its scope (the first of two definitions of one name), none of the names
    // that were never defined is, and a deleted name is not.
    constexpr int n = 20000;
    std::vector<std::int64_t> first(n);
    for (int i = 0; i < n; ++i) {
        first[static_cast<std::size_t>(i)] = engine::DefineLabel(e, "N" + std::to_string(i), i);
        engine::DefineLabel(e, "~~N" + std::to_string(i), i);
    }
    for (int i = 0; i < n; ++i) {
        const std::string name = "N" + std::to_string(i);
        ASSERT_EQ(engine::LookupIdent(e, name), first[static_cast<std::size_t>(i)]) << name;
        ASSERT_GE(engine::LookupIdent(e, "~~" + name), 0) << name;
        ASSERT_EQ(engine::LookupIdent(e, "M" + std::to_string(i)), -1);
    }
    EXPECT_TRUE(engine::DeleteIdents(e, "N7"));
    EXPECT_EQ(engine::FindIdentInScope(e, engine::CurrentSource(e.Src).scope, "N7"), -1);
    EXPECT_GE(engine::LookupIdent(e, "N7"), 0); // the global one
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Idents, AKeyWithTwoLiveEntriesFindsTheFirstAndDeletesBoth) {
    // A name with an inner "~" is kept without it, so its key may get a second live entry.
    for (const std::string prefix : {"", "OBJ."}) {
        const std::string a = prefix + "A";
        const std::int64_t first = engine::DefineIntegerEquate(e, a, 1);
        const std::int64_t second = engine::DefineIntegerEquate(e, a + "~", 2);
        ASSERT_GE(second, 0) << a;
        EXPECT_EQ(engine::LookupIdent(e, a), first) << a;
        // DELETE of the name, or of all members of the object.
        EXPECT_TRUE(engine::DeleteIdents(e, prefix.empty() ? a : prefix)) << a;
        EXPECT_TRUE(engine::Ident(e, first).deleted && engine::Ident(e, second).deleted) << a;
        EXPECT_EQ(engine::LookupIdent(e, a), -1) << a;
        EXPECT_FALSE(engine::DeleteIdents(e, a)) << a;
        const std::int64_t third = engine::DefineIntegerEquate(e, a, 3);
        EXPECT_EQ(engine::LookupIdent(e, a), third) << a;
        EXPECT_EQ(engine::LookupIdent(e, a + "~"), -1) << a;
    }
    // A name longer than a block of the name store, between short ones.
    const std::string longName(20000, 'L');
    const std::int64_t before = engine::DefineLabel(e, "B", 1);
    const std::int64_t named = engine::DefineLabel(e, longName, 2);
    const std::int64_t after = engine::DefineLabel(e, "C", 3);
    EXPECT_EQ(engine::LookupIdent(e, "B"), before);
    EXPECT_EQ(engine::LookupIdent(e, longName), named);
    EXPECT_EQ(engine::Ident(e, named).name, longName);
    EXPECT_EQ(engine::LookupIdent(e, "C"), after);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Idents, FailedStatementLeavesANoneEntry) {
    engine::ReportAsmError(e, "earlier");
    const std::int64_t idx = engine::DefineLabel(e, "X", 5);
    ASSERT_GE(idx, 0);
    EXPECT_EQ(engine::Ident(e, idx).type, engine::IdentType::NONE);
    EXPECT_EQ(engine::Ident(e, idx).offset, 0);
}

TEST(IdentRuns, NamesAreNotSharedBetweenFilesUnlessGlobal) {
    EngineRun r;
    const std::string inc =
        r.dir.Write("inc.asm", "PRIV EQU 1\n~~PUB EQU 2\n~OWN EQU 3\nECHO OWN\nECHO TOP\n");
    r.Assemble("TOP EQU 9\nINCLUDE \"" + inc + "\"\nECHO PUB\nECHO PRIV\nECHO OWN\n");
    const std::string in = zfs::UpperAscii(inc);
    EXPECT_EQ(r.Body(), (Lines{"3", "ERROR: " + in + ": Identifier not found [TOP]! Line: [5]", "2",
                               ErrorAt(r, "Identifier not found [PRIV]!", 4),
                               ErrorAt(r, "Identifier not found [OWN]!", 5)}));
}

TEST(IdentRuns, DeleteWithTildeRemovesTheOuterScopesName) {
    // Inside an expansion "~" names the scope of the file that holds the call.
    EngineRun r;
    r.Assemble("X EQU 1\nMACRO M\nDELETE ~X\nENDM\nM\nECHO X\n");
    EXPECT_EQ(r.Body(), (Lines{ErrorAt(r, "Identifier not found [X]!", 6)}));
}

TEST(IdentRuns, DeleteHidesAndAllowsRedefinition) {
    EngineRun r;
    r.Assemble("X EQU 1\nDELETE X\nECHO X\nX EQU 2\nECHO X\n"
               "OBJ.A EQU 1\nOBJ.B EQU 2\nOBJX EQU 3\nDELETE OBJ.\nECHO OBJX\nECHO OBJ.A\n"
               "~~G EQU 1\nDELETE G\n.DELETE ~~G\nECHO G\nDELETE\n");
    EXPECT_EQ(r.Body(), (Lines{ErrorAt(r, "Identifier not found [X]!", 3), "2", "3",
                               ErrorAt(r, "Identifier not found [OBJ.A]!", 11),
                               ErrorAt(r, "Identifier not found [G]!", 13),
                               ErrorAt(r, "Identifier not found [G]!", 15),
                               ErrorAt(r, "Identifier not found []!", 16)}));
    EXPECT_EQ(r.engine.Idents.IdentCount(), 6); // deleted entries stay in the table
}

TEST(IdentRuns, EquStatement) {
    EngineRun r;
    r.Assemble("A EQU 2 + 3 * 4\nECHO A\nA EQU 1\nL:\nB EQU OFFSET L + 4\nECHO B\n"
               "C EQU SIZE\nD EQU (1\nE EQU OFFSET\nECHO E\n");
    EXPECT_EQ(r.Body(),
              (Lines{"14", ErrorAt(r, "Identifier already exists [A]!", 3), "4",
                     ErrorAt(r, "Name expected after [SIZE]!", 7), ErrorAt(r, "[ ) ] expected!", 8),
                     ErrorAt(r, "Name expected after [OFFSET]!", 9),
                     ErrorAt(r, "Identifier not found [E]!", 10)}));
    // B was an INTEGER equate at once.
    const std::int64_t b = engine::LookupIdent(r.engine, "B");
    EXPECT_EQ(engine::Ident(r.engine, b).equateType, engine::EquateType::INTEGER);
}

TEST(IdentRuns, ForwardOffsetAndSizeEquatesResolveAfterTheirName) {
    EngineRun r;
    r.Assemble("F EQU OFFSET L + 4\nECHO F\nS EQU SIZE T\nL:\nECHO F\nT EQUS \"abc\"\n"
               "ECHO S\nN EQU OFFSET M - 4 + 2\nM:\nECHO N\nP EQU OFFSET Q * 2 + 1\n"
               "R EQU OFFSET Q SHL 3\nQ:\nECHO R\nW EQU OFFSET Q2 DIV 0\nQ2:\nECHO W\n");
    EXPECT_EQ(r.Body(), (Lines{ErrorAt(r, "Incompatible equate type [F]!", 2), "4", "3", "-2",
                               ErrorAt(r, "Incompatible equate type [P]!", 11), "0",
                               // resolving divides by 0 before the line after Q2, which then fails
                               ErrorAt(r, "Divide by 0!", 17)}));
}

TEST(IdentRuns, PendingEquateResolvesInTheScopesThatMadeIt) {
    EngineRun r;
    const std::string inc = r.dir.Write("inc.asm", "~~F EQU OFFSET L\n");
    // L of the main source is not visible from the included file, so F stays pending.
    r.Assemble("INCLUDE \"" + inc + "\"\nL:\nECHO F\n");
    EXPECT_EQ(r.Body(), (Lines{ErrorAt(r, "Incompatible equate type [F]!", 3)}));

    EngineRun g;
    const std::string inc2 = g.dir.Write("inc.asm", "~~F EQU OFFSET L\n");
    g.Assemble("INCLUDE \"" + inc2 + "\"\n~~L:\nECHO F\n");
    EXPECT_EQ(g.Body(), (Lines{"0"}));
}

TEST(IdentRuns, EqusBuildsStringsFromItems) {
    EngineRun r;
    r.Assemble("N EQU 12\nS EQUS \"A\", #66 + N\nECHO S\nT EQUS S, S, OFFSET LBL, '!'\nLBL:\n"
               "NEG EQU -1\nU EQUS 7 + $ + 'x'\nECHO U\nV EQUS #NEG\nW EQUS NOPE\nX EQUS LBL\n"
               "Y EQUS SIZE\nZ EQUS \"a\" 5\n");
    EXPECT_EQ(r.Body(), (Lines{"AB12", ErrorAt(r, "Identifier not found [LBL]!", 4), "70x",
                               ErrorAt(r, "ASCII out of range (0-255)!", 9),
                               ErrorAt(r, "Identifier not found [NOPE]!", 10),
                               ErrorAt(r, "Identifier is not an equate [LBL]!", 11),
                               ErrorAt(r, "Name expected after [SIZE]!", 12),
                               ErrorAt(r, "Syntax Error! [Expected end of line]!", 13)}));
    const std::int64_t s = engine::LookupIdent(r.engine, "S");
    EXPECT_EQ(engine::Ident(r.engine, s).More().length, 4);
    EXPECT_EQ(engine::Ident(r.engine, s).size, 4);
}

TEST_F(Idents, AssignmentsNeverOverwriteASharedRun) {
    // Two equates share one run, as dynamic-array items may; assigning one of them a shorter
    // string must leave the other intact.
    const std::int64_t start = e.Pool.ValuePoolCount();
    for (char c : std::string("hello")) engine::PutPoolValue(e.Pool, c);
    engine::DefineStringEquateIdent(e, "A", 5, start);
    engine::DefineStringEquateIdent(e, "B", 5, start);
    engine::SetStringEquate(e, e.Pool, "A", false, 2, e.Pool.ValuePoolCount());
    engine::PutPoolValue(e.Pool, 'h');
    engine::PutPoolValue(e.Pool, 'i');
    auto text = [&](const char* name) {
        const engine::TIdentMore& id = engine::Ident(e, engine::LookupIdent(e, name)).More();
        std::string out;
        for (std::int64_t i = 0; i < id.length; ++i)
            out += static_cast<char>(e.Pool.ValuePool[static_cast<std::size_t>(id.poolStart + i)]);
        return out;
    };
    EXPECT_EQ(text("A"), "hi");
    EXPECT_EQ(text("B"), "hello");
}

TEST_F(Idents, SetIntegerAndStringEquates) {
    engine::SetIntegerEquate(e, "V", 7);
    EXPECT_EQ(engine::Ident(e, engine::LookupIdent(e, "V")).value, 7);
    engine::DefineLabel(e, "LBL", 0);
    engine::SetIntegerEquate(e, "LBL", 1);
    EXPECT_EQ(Messages(), (Lines{"ERROR: T: Identifier is not an Equate [LBL]! Line: [1]"}));
    NextStatement();
    const std::int64_t start = e.Pool.ValuePoolCount();
    engine::SetStringEquate(e, e.Pool, "V", true, 2, start);
    engine::PutPoolValue(e.Pool, 'o');
    engine::PutPoolValue(e.Pool, 'k');
    const engine::TIdent& v = engine::Ident(e, engine::LookupIdent(e, "V"));
    EXPECT_EQ(v.equateType, engine::EquateType::STRING);
    EXPECT_EQ(v.value, 0);
    EXPECT_EQ(v.More().length, 2);
    EXPECT_EQ(v.More().poolStart, start);
}
