// The run driver, the source stack and the messages, seen through the host.
#include <gtest/gtest.h>

#include <regex>

#include "FileSys.h"
#include "RecordingHost_support.h"
#include "asmFunc.h"
#include "asmMain.h"

using engine::PathLabel;
using enginetest::EngineRun;
using enginetest::WithoutTimes;
using Lines = std::vector<std::string>;

TEST(RunDriver, PhaseLinesFrameAnEmptyRunThatBuilds) {
    EngineRun r;
    r.Assemble("");
    EXPECT_EQ(WithoutTimes(r.host.messages),
              (Lines{"--- START ASSEMBLING [T] ---", "--- END ASSEMBLING [T] ---",
                     "--- START BUILDING [T] ---", "FATAL ERROR: No output selected!",
                     "--- END BUILDING [T] ---"}));
    // The reset sets the counter label; then the four captions are read once.
    EXPECT_EQ(
        std::vector<std::string>(r.host.calls.begin(), r.host.calls.begin() + 6),
        (Lines{"SetCounterLabel 0 / 0", "ClearMessageList", "PathCaption [" + r.MainPath() + "]",
               "PathCaption []", "PathCaption []", "PathCaption []"}));
    EXPECT_EQ(r.engine.Messages.MessageList, r.host.messages);
}

TEST(RunDriver, PathCaptionsAndBack) {
    const std::pair<std::string, std::string> cases[] = {
        {"[]", ""}, {"x", ""}, {"", ""}, {"[a b/c.asm]", "a b/c.asm"}, {"ab", ""}, {"(x)", "x"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(engine::RemBrackets(in), out) << in;
    for (const std::string path : {"", "a b\\c.asm", "[x]"})
        EXPECT_EQ(engine::RemBrackets(engine::BracketPath(path)), path);
    EXPECT_EQ(engine::BracketPath("a b"), "[a b]");
}

TEST(RunDriver, TimeStampHasFourDigitMilliseconds) {
    EXPECT_TRUE(
        std::regex_match(engine::TimeStampText(true), std::regex(R"(\d\d:\d\d:\d\d:0\d\d\d)")));
    EXPECT_TRUE(std::regex_match(engine::TimeStampText(false), std::regex(R"(\d\d:\d\d:\d\d)")));
}

TEST(RunDriver, SetupErrorsAreShownUncountedAndPreventTheBuild) {
    struct Case {
        const char* what;
        std::string main, init, end;
        std::string message;
    };
    EngineRun probe;
    const std::string dir = probe.dir.path();
    probe.dir.Write("a.asm", "");
    const std::vector<Case> cases = {
        {"empty main label", "", "", "", "ZELTO (ERROR): Input file expected!"},
        {"missing main", dir + "/none.asm", "", "",
         "ZELTO (ERROR): [" + dir + "/none.asm] not found!"},
        {"init equals main", dir + "/a.asm", dir + "/A.ASM", "",
         "ZELTO (ERROR): Input filename and Initial Data filename is matching!"},
        {"end equals main", dir + "/a.asm", "", dir + "/a.ASM",
         "ZELTO (ERROR): Input filename and End Data filename is matching!"},
    };
    for (const Case& c : cases) {
        enginetest::RecordingHost host;
        engine::Engine e(host);
        host.SetPath(PathLabel::MainSource, c.main);
        host.SetPath(PathLabel::InitSource, c.init);
        host.SetPath(PathLabel::EndSource, c.end);
        engine::AssembleAndBuild(e);
        EXPECT_EQ(WithoutTimes(host.messages),
                  (Lines{"--- START ASSEMBLING [T] ---", c.message, "--- END ASSEMBLING [T] ---"}))
            << c.what;
        EXPECT_EQ(host.counter, "0 / 0") << c.what;
        EXPECT_EQ(e.Errors.ErrorCount, 0) << c.what;
        EXPECT_TRUE(e.Errors.SetupErrorFlag) << c.what;
    }
}

TEST(RunDriver, MainSourceWithoutExtensionFindsTheAsmFile) {
    EngineRun r;
    r.dir.Write("prog.asm", "ECHO \"hi\"\n");
    r.host.SetPath(PathLabel::MainSource, r.dir.path() + "/prog");
    engine::AssembleAndBuild(r.engine);
    EXPECT_EQ(r.Body(), (Lines{"hi"}));
    EXPECT_EQ(r.engine.Main.MainSourceName, r.dir.path() + "/prog.asm");
    EXPECT_EQ(r.engine.Main.OutputFileName, r.dir.path() + "/prog");
    EXPECT_TRUE(r.Built());
}

TEST(RunDriver, GivenOutputNameIsKept) {
    EngineRun r;
    r.host.SetPath(PathLabel::OutputFile, "/x/out.bin");
    r.Assemble("");
    EXPECT_EQ(r.engine.Main.OutputFileName, "/x/out.bin");
}

TEST(RunDriver, ThreePhasesRunInOrderEachInItsOwnScope) {
    EngineRun r;
    r.Assemble("ECHO \"main\"\n", "ECHO \"init\"\nX EQU 1\n~~G EQU 2\n", "ECHO \"end\"\n");
    EXPECT_EQ(r.Body(), (Lines{"init", "main", "end"}));
    ASSERT_EQ(r.engine.Src.SourceTreeCount(), 3);
    EXPECT_EQ(r.engine.Src.SourceTree[1].name, zfs::UpperAscii(r.MainPath()));
    EXPECT_TRUE(r.Built());

    EngineRun s;
    s.Assemble("ECHO G\nECHO X\n", "X EQU 1\n~~G EQU 2\n");
    EXPECT_EQ(s.Body(),
              (Lines{"2", "ERROR: " + s.MainPath() + ": Identifier not found [X]! Line: [2]"}));
}

TEST(RunDriver, MissingDataSourceIsReportedWhenItsTurnComes) {
    EngineRun r;
    r.host.SetPath(PathLabel::InitSource, r.dir.path() + "/none.zds");
    r.Assemble("ECHO \"main\"\n");
    const std::string name = r.dir.path() + "/none.zds";
    EXPECT_EQ(r.Body(), (Lines{"ERROR: " + name + ": Can not access file [" + name + "]! Line: [1]",
                               "main"}));
    EXPECT_FALSE(r.Built());
}

TEST(RunDriver, EchoErrorWarningAndCounters) {
    EngineRun r;
    r.Assemble("ECHO \"a\" + 'b'\n@WARNING \"careful\"\nERROR \"bad\" + \"!\"\n");
    const std::string n = r.MainPath();
    EXPECT_EQ(r.Body(), (Lines{"ab", "WARNING: " + n + ": careful Line: [2]",
                               "ERROR: " + n + ": bad! Line: [3]"}));
    EXPECT_EQ(r.host.counter, "1 / 1");
    EXPECT_FALSE(r.Built());

    EngineRun w;
    w.Assemble("WARNING \"only\"\n", enginetest::PlainOutput);
    EXPECT_EQ(w.host.counter, "0 / 1");
    EXPECT_TRUE(w.Built());
}

TEST(RunDriver, OneErrorPerStatementButWarningsAndFatalsAlwaysShow) {
    EngineRun r;
    r.Assemble("ERROR \"first\" junk\nX = 1/0 + 1/0\n");
    const std::string n = r.MainPath();
    EXPECT_EQ(r.Body(), (Lines{"ERROR: " + n + ": first Line: [1]",
                               "ERROR: " + n + ": Divide by 0! Line: [2]"}));
    EXPECT_EQ(r.engine.Errors.ErrorCount, 2);

    enginetest::SetLine(r.engine, "");
    engine::ReportAsmError(r.engine, "one");
    engine::ReportAsmWarning(r.engine, "warn");
    engine::ReportAsmFatal(r.engine, "fatal");
    engine::ReportAsmError(r.engine, "silent");
    EXPECT_EQ(
        r.engine.Messages.MessageList,
        (Lines{"ERROR: T: one Line: [1]", "WARNING: T: warn Line: [1]", "FATAL ERROR: fatal"}));
    EXPECT_EQ(r.engine.Errors.ErrorCount, 2);
    EXPECT_EQ(r.engine.Errors.WarningCount, 1);
    EXPECT_EQ(r.host.counter, "2 / 1");
}

TEST(RunDriver, EndOfLineRule) {
    EngineRun r;
    r.Assemble(
        "ECHO \"x\"   ; fine\nECHO \"y\" z\n\n   \t\n; comment\n5\nEND ; done\nECHO \"never\"\n");
    const std::string n = r.MainPath();
    EXPECT_EQ(r.Body(),
              (Lines{"x", "y", "ERROR: " + n + ": Syntax Error! [Expected end of line]! Line: [2]",
                     "ERROR: " + n + ": Syntax Error! Line: [6]"}));
}

TEST(RunDriver, TerminateStopsTheWholeRun) {
    EngineRun r;
    r.Assemble("ECHO \"main\"\n", "ECHO \"init\"\nTERMINATE\nECHO \"after\"\n");
    EXPECT_EQ(r.Body(), (Lines{"init"}));
    EXPECT_TRUE(r.Built());

    EngineRun nb;
    nb.Assemble("TERMINATE NOBUILD\nECHO \"after\"\n");
    EXPECT_TRUE(nb.Body().empty());
    EXPECT_FALSE(nb.Built());
    EXPECT_TRUE(nb.host.stop.load());

    EngineRun bad;
    bad.Assemble("TERMINATE FOO\nECHO \"after\"\n");
    EXPECT_EQ(bad.Body(), (Lines{"ERROR: " + bad.MainPath() + ": Invalid Name [FOO]! Line: [1]"}));
}

TEST(RunDriver, StopFlagEndsBeforeTheNextLineWithoutBuild) {
    EngineRun r;
    r.host.stop = true;
    r.Assemble("ECHO \"x\"\n");
    EXPECT_EQ(WithoutTimes(r.host.messages),
              (Lines{"--- START ASSEMBLING [T] ---", "--- END ASSEMBLING [T] ---"}));
}

TEST(RunDriver, EndChecksItsLabelAndEndsTheIncludedFile) {
    EngineRun r;
    const std::string inc = r.dir.Write("inc.asm", "ECHO \"in\"\nEND\nECHO \"skipped\"\n");
    r.Assemble("INCLUDE \"" + inc + "\"\nECHO \"back\"\nL:\nEND L\nECHO \"never\"\n");
    EXPECT_EQ(r.Body(), (Lines{"in", "back"}));

    // Inside an expansion END ends the file it was called from; the expansion's arguments go
    // with it.
    EngineRun x;
    x.Assemble("MACRO M A\nECHO A\nEND\nECHO \"skipped\"\nENDM\nM \"a\"\nECHO \"never\"\n");
    EXPECT_EQ(x.Body(), (Lines{"a"}));
    EXPECT_EQ(x.engine.Src.CurrentSourceIndex, 0);
    EXPECT_EQ(engine::MacroArgLevel(x.engine.Macros), 0);

    EngineRun bad;
    bad.Assemble("X EQU 1\nEND X\nEND Y\n");
    const std::string n = bad.MainPath();
    EXPECT_EQ(bad.Body(), (Lines{"ERROR: " + n + ": Identifier is not a label [X]! Line: [2]",
                                 "ERROR: " + n + ": Identifier not found [Y]! Line: [3]"}));
}

TEST(RunDriver, ExitOutsideAnExpansionAndEndmOutsideADefinition) {
    EngineRun r;
    r.Assemble("EXITM\nENDM\nFOO ENDO\n");
    const std::string n = r.MainPath();
    EXPECT_EQ(r.Body(),
              (Lines{"ERROR: " + n +
                         ": You must use [EXITM]/[EXITO] inside a [MACRO] or [OBJECT]! Line: [1]",
                     "ERROR: " + n + ": [ENDM] without [MACRO]! Line: [2]",
                     "ERROR: " + n + ": [ENDO] without [OBJECT]! Line: [3]"}));
}

TEST(RunDriver, FallbackMessagesForUnknownWords) {
    EngineRun r;
    r.Assemble("FOO\nFOO BAR\nX EQU 1\nX BAR\nFOO X\nX\nfoo :\nSEGMENT\n");
    const std::string n = r.MainPath();
    auto err = [&](const std::string& m, int line) {
        return "ERROR: " + n + ": " + m + " Line: [" + std::to_string(line) + "]";
    };
    EXPECT_EQ(
        r.Body(),
        (Lines{err("Unknown identifier [FOO]!", 1), err("Unknown identifiers [FOO] [BAR]!", 2),
               err("Illegal use of identifier [X]!", 4), err("Illegal use of identifier [X]!", 5),
               err("Illegal use of identifier [X]!", 6), err("Unknown identifier [FOO]!", 7),
               err("Expected String!", 8)}));
}

TEST(RunDriver, FirstWordNamedByATableLaterInTheRun) {
    // A word that named nothing on one line selects what a later line gives that name; an
    // identifier of the name still comes first.
    EngineRun r;
    r.Assemble("P2\n.PROCESSOR P1 0\n.PROCESSOR P2 3\nP2\n"
               "S2\nSEGMENT \"one\" S1\nSEGMENT \"two\" S2\nS2\n"
               ".HEADER \"none\" NOHEADER\nO2\n.OUTPUT \"a\" O1 \"\" NOHEADER 512 0 0 0\n"
               ".OUTPUT \"b\" O2 \"\" NOHEADER 512 0 0 0\nO2\n"
               "Q:\n.PROCESSOR Q 0\nQ\n"
               "ZZ\nINSTR ZZ 0 0 --0--0000--90--0----000000000000\nZZ\n");
    EXPECT_EQ(r.BodyWithMainAsM(),
              (Lines{enginetest::MainError("Unknown identifier [P2]!", 1),
                     enginetest::MainError("Unknown identifier [S2]!", 5),
                     enginetest::MainError("Unknown identifier [O2]!", 10),
                     enginetest::MainError("Illegal use of identifier [Q]!", 16),
                     enginetest::MainError("Unknown identifier [ZZ]!", 17)}));
    EXPECT_EQ(r.engine.CPU.CurrentProcessor, 1); // not Q, which is a label
    EXPECT_EQ(r.engine.Segs.CurrentSegmentIndex, 1);
    EXPECT_EQ(r.engine.Out.CurrentOutputIndex, 1);
    EXPECT_TRUE(r.engine.Instrs.InstrEncoded);
}

TEST(RunDriver, LabelsAndAssignments) {
    EngineRun r;
    r.Assemble("start:\nX = 1\nX = X + 1\nECHO X\nY EQU 5\nY = 3\nECHO Y\nstart = 1\n"
               "Z = Z + 1\nECHO Z\nstart:\n");
    const std::string n = r.MainPath();
    EXPECT_EQ(r.Body(),
              (Lines{"2", "3", "ERROR: " + n + ": Identifier is not an Equate [START]! Line: [8]",
                     "1", "ERROR: " + n + ": Identifier already exists [START]! Line: [11]"}));
    const std::int64_t idx =
        engine::FindIdentInScope(r.engine, r.engine.Src.SourceStack[0].scope, "START");
    ASSERT_GE(idx, 0);
    EXPECT_EQ(engine::Ident(r.engine, idx).type, engine::IdentType::LABEL);
}

TEST(RunDriver, DisplayLineShowsSourceLineAndCount) {
    EngineRun r;
    r.host.displine = true;
    r.Assemble("MACRO M A\n   ECHO A\nENDM\n M \"a\"\n  ECHO \"b\"\n");
    const std::string n = r.MainPath();
    EXPECT_EQ(r.host.info[engine::InfoLabel::CurrentSource], std::make_pair("[" + n + "]", n));
    // Lines as written, leading spaces and all; an expansion's line after its substitution.
    EXPECT_EQ(r.host.info[engine::InfoLabel::CurrentLine],
              std::make_pair(std::string("[  ECHO \"b\"]"), std::string("  ECHO \"b\"")));
    EXPECT_EQ(r.host.info[engine::InfoLabel::LineCount].first, "5 of 5");
    EXPECT_NE(std::find(r.host.calls.begin(), r.host.calls.end(),
                        "SetInfoLabel 1 [   ECHO \"a\"] |    ECHO \"a\""),
              r.host.calls.end());
    // The first display, before any line: "[]" and "1 of 5".
    bool sawFirst = false;
    for (const std::string& c : r.host.calls)
        if (c == "SetInfoLabel 2 1 of 5 | 1 of 5") sawFirst = true;
    EXPECT_TRUE(sawFirst);

    EngineRun empty;
    empty.host.displine = true;
    empty.Assemble("");
    EXPECT_EQ(empty.host.info[engine::InfoLabel::LineCount].first, "0 of 0");
    EXPECT_EQ(empty.host.info[engine::InfoLabel::CurrentLine],
              std::make_pair(std::string("[]"), std::string()));
}
