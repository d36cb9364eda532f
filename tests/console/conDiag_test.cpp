// Console lines, message forms, counters and the first-error-per-line rule.
#include <gtest/gtest.h>

#include "../idecore/FileSizeLimit_support.h"
#include "con_support.h"

namespace {

TEST(ConDiag, SummaryLinesAlignAtTheStatusColumn) {
    contest::LineFixture f;
    auto& a = f.assembler;
    a.Diag().SetStatusColumn(50);
    a.Diag().WriteSummaryLine("Output File", "x.bin", con::kWhite);
    a.Diag().WriteSummaryLine(std::string(55, 'L'), "v", con::kWhite);
    a.Diag().WriteSummaryLine(std::string(50, 'E'), "w", con::kWhite);
    a.Diag().WriteSummaryPair("SEGMENT", con::PadRight("SIZE", 10), con::PadRight("TOTAL SIZE", 10),
                              con::kLightGrey, con::kLightGrey);
    EXPECT_EQ(f.Text(), "Output File" + std::string(38, ' ') + "[x.bin]\n" + std::string(55, 'L') +
                            "\n" + std::string(49, ' ') + "[v]\n" + std::string(50, 'E') + "[w]\n" +
                            "SEGMENT" + std::string(42, ' ') + "[SIZE       : TOTAL SIZE]\n");
}

TEST(ConDiag, MessageForms) {
    contest::LineFixture f;
    auto& a = f.assembler;
    a.Frame().name = "PROG.ASM";
    a.Frame().lineNumber = 12;
    f.Line("");
    a.ReportWarning("w1");
    a.ReportError("e1");
    a.ReportError("e2");               // suppressed: not printed, not counted
    a.Diag().ReportFatalError("f1");   // suppressed too
    a.Diag().ReportFatalWarning("fw"); // warnings always print
    a.Diag().ReportCommandError("c1"); // suppressed
    EXPECT_EQ(f.Text(), "WARNING: PROG.ASM: w1 LINE: [12]\n"
                        "ERROR: PROG.ASM: e1 LINE: [12]\n"
                        "FATAL WARNING: fw\n");
    EXPECT_EQ(a.Diag().ErrorCount(), 1u);
    EXPECT_EQ(a.Diag().WarningCount(), 2u);

    f.Line("");
    a.Diag().ReportFatalError(std::string(300, 'x'));
    EXPECT_EQ(f.Text(), "FATAL ERROR: " + std::string(255 - 13, 'x') + "\n");
    f.Line("");
    a.Diag().ReportCommandError("Input-file missing!");
    EXPECT_EQ(f.Text(), "ZELTO: Input-file missing!\n");
    EXPECT_EQ(a.Diag().ErrorCount(), 2u); // start-up errors are not counted

    a.Diag().Reset();
    EXPECT_EQ(a.Diag().ErrorCount(), 0u);
    EXPECT_EQ(a.Diag().WarningCount(), 0u);
    EXPECT_FALSE(a.LineFailed());
    EXPECT_FALSE(a.Diag().ErrorLogOn());
    EXPECT_TRUE(a.Diag().ErrorLogEmpty());
}

TEST(ConDiag, ErrorLogHoldsTheMessagesOfTheLastRunOnly) {
    contest::ScratchDir dir;
    contest::LineFixture f;
    auto& a = f.assembler;
    a.Diag().EnableErrorLog(dir / "run.err");
    dir.Write("run.err", "stale\n");
    a.Frame().name = "P";
    f.Line("");
    a.ReportError("one");
    f.Line("");
    a.ReportWarning("two");
    a.Diag().WriteErrorLog();
    EXPECT_EQ(dir.Read("run.err"), "ERROR: P: one LINE: [0]\nWARNING: P: two LINE: [0]\n");
}

TEST(ConDiag, ALogThatCannotBeWrittenInFullKeepsTheOldOne) {
    contest::ScratchDir dir;
    contest::LineFixture f;
    auto& a = f.assembler;
    a.Diag().EnableErrorLog(dir / "run.err");
    dir.Write("run.err", "old log\n");
    a.ReportError(std::string(200, 'x'));
    // Writes beyond 64 bytes fail, as on a full disk.
    idetest::FileSizeLimit limit(64);
    EXPECT_THROW(a.Diag().WriteErrorLog(), con::IoFailure);
    EXPECT_EQ(dir.Read("run.err"), "old log\n");
}

} // namespace
