// Conditional assembly and loops: the .IF family, .ELSE/.ENDIF, .FOR/.NEXT, .WHILE/.WEND,
// .BREAK and .CONTINUE, seen through whole runs. Each form of .IF opening its block by its
// test, the nesting of blocks, .BREAK and .CONTINUE, and loops whose count is not in the
// .FOR line are cases in cases/.
#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "FileSys.h"
#include "RecordingHost_support.h"
#include "asmMain.h"

using enginetest::EngineRun;
using enginetest::MainError;
using enginetest::MainMessages;
using Lines = std::vector<std::string>;

namespace {} // namespace

TEST(BlockIf, MissingNamesAndBadOperators) {
    const char* named[] = {".IFPARSENAME",  ".IFPARSENAMES", ".IFNAMES",    ".IFDEF",
                           ".IFNDEF",       ".IFEQU",        ".IFEQUVALUE", ".IFEQUSTR",
                           ".IFNAMEEQUSTR", ".IFOUTPUT",     ".IFREG",      ".IFREGTABLE",
                           ".IFSEGMENT",    ".IFHEADER",     ".IFMODEL",    ".IFPROCESSOR"};
    for (const char* word : named)
        EXPECT_EQ(MainMessages(std::string(word) + " ; nothing\n.ENDIF\n"),
                  (Lines{MainError("Name expected [" + std::string(word) + "]!", 1),
                         MainError(".ENDIF without .IF!", 2)}))
            << word;

    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {".IFIDN a b", "[ , ] expected [.IFIDN]!"},
        {".IFDIFI a b", "[ , ] expected [.IFDIFI]!"},
        {".IFNAMES a b,", "Name expected [.IFNAMES]!"},
        {".IF 1 XX 2", "Invalid operator [XX]!"},
        {".IF 1 = 2", "Another [ = ] expected!"},
        {".IF 1 ! 2", "[ = ] expected!"},
        {".IF 1 # 2", "Invalid operator [ # ]!"},
        {".IF 1", "Invalid operator [  ]!"},
        {".WHILE 1 XX 2", "Invalid operator [XX]!"},
        {".IFTRUE Y", "Identifier not found [Y]"},
        {".IFB X", "[.IFB] must be used inside a Macro/Object!"},
        {".IFNB X", "[.IFNB] must be used inside a Macro/Object!"},
    };
    // A failed condition in an active region opens no block, so the .ENDIF finds none.
    for (const Case& c : cases)
        EXPECT_EQ(MainMessages(std::string(c.line) + "\n.ENDIF\n"),
                  (Lines{MainError(c.message, 1), MainError(".ENDIF without .IF!", 2)}))
            << c.line;

    // The range forms open their block even after an error in the expression.
    EXPECT_EQ(MainMessages(".IFBYTE Y\nECHO \"in\"\n.ENDIF\n"),
              (Lines{MainError("Identifier not found [Y]", 1), "in"}));
}

TEST(BlockIf, OpenBlocksAreReportedWhenTheirSourceEnds) {
    EngineRun r;
    const std::string inc = r.dir.Write("inc.asm", ".IF 1 EQ 1\n");
    r.Assemble("INCLUDE \"" + inc +
               "\"\nECHO \"back\"\n.IF 1 EQ 1\n.FOR I = 1 TO 2\n.IF 0 EQ 1\n.WHILE 1 EQ 1\n");
    const std::string m = r.MainPath();
    EXPECT_EQ(r.Body(),
              (Lines{"FATAL ERROR: [.IF] without [.ENDIF] [" + zfs::UpperAscii(inc) + "]!", "back",
                     "FATAL ERROR: [.WHILE] without [.WEND] [" + m + "]!",
                     "FATAL ERROR: [.IF] without [.ENDIF] [" + m + "]!",
                     "FATAL ERROR: [.FOR] without [.NEXT] [" + m + "]!",
                     "FATAL ERROR: [.IF] without [.ENDIF] [" + m + "]!"}));
    EXPECT_EQ(r.engine.Errors.ErrorCount, 5);
    EXPECT_FALSE(r.Built());
}

TEST(BlockLoops, CountsAndTheVariableAfterwards) {
    struct Case {
        const char* head;
        Lines body;
        const char* after;
    };
    const Case cases[] = {
        {".FOR I = 1 TO 3", {"1", "2", "3"}, "4"},
        {".FOR I = 3 TO 1 STEP -1", {"3", "2", "1"}, "0"},
        {".FOR I = 1 TO 0", {}, "1"},
        {".FOR I = 1 TO 5 STEP 0", {}, "1"},
        {".FOR I = 5 TO 1 STEP 0", {}, "5"},
        {".FOR I = 0 TO 10 STEP 4", {"0", "4", "8"}, "12"},
        {".FOR i = -2 TO -1", {"-2", "-1"}, "0"},
        // Near the 64-bit limits the loop still ends; the variable wraps.
        {".FOR I = 7FFFFFFFFFFFFFFEh TO 7FFFFFFFFFFFFFFFh",
         {"9223372036854775806", "9223372036854775807"},
         "-9223372036854775808"},
        {".FOR I = 0-7FFFFFFFFFFFFFFFh TO 0-7FFFFFFFFFFFFFFFh-1 STEP -1",
         {"-9223372036854775807", "-9223372036854775808"},
         "9223372036854775807"},
        {".FOR I = 7FFFFFFFFFFFFFF0h TO 7FFFFFFFFFFFFFFFh STEP 7FFFFFFFFFFFFFFFh",
         {"9223372036854775792"},
         "-17"},
    };
    for (const Case& c : cases) {
        Lines expected = c.body;
        expected.push_back(c.after);
        EXPECT_EQ(MainMessages(std::string(c.head) + "\nECHO I\n.NEXT\nECHO I\n"), expected)
            << c.head;
    }
}

TEST(BlockLoops, ForVariableMessages) {
    struct Case {
        const char* source;
        const char* message;
    };
    const Case cases[] = {
        {".FOR = 1 TO 2", "Equate expected!"},
        {".FOR I 1 TO 2", "[ = ] expected!"},
        {".FOR I = 1 UPTO 2", "[TO] expected, but [UPTO] found!"},
        {".FOR I = 1", "[TO] expected!"},
        {".FOR I = 1 TO 2 BY 1", "[STEP] expected, but [BY] found!"},
        {"S EQUS \"a\"\n.FOR S = 1 TO 2", "Identifier is not a valid Equate [S]!"},
        {"L:\n.FOR L = 1 TO 2", "Identifier is not an Equate [L]!"},
    };
    for (const Case& c : cases) {
        const std::string src = std::string(c.source) + "\n.NEXT\n";
        const int line = std::string(c.source).find('\n') == std::string::npos ? 1 : 2;
        EXPECT_EQ(MainMessages(src),
                  (Lines{MainError(c.message, line), MainError(".NEXT without .FOR!", line + 1)}))
            << c.source;
    }
}

TEST(BlockLoops, EndlessWhileIsStoppedByTheHostBetweenLines) {
    // Sets the stop flag once the run has shown a number of lines.
    struct StoppingHost : enginetest::RecordingHost {
        int left = 1000;
        void AppendMessageLine(std::string_view line) override {
            RecordingHost::AppendMessageLine(line);
            if (line == "x" && --left == 0) stop = true;
        }
    };
    StoppingHost host;
    enginetest::TempDir dir;
    engine::Engine e(host);
    host.SetPath(engine::PathLabel::MainSource,
                 dir.Write("main.asm", ".WHILE 1 EQ 1\nECHO \"x\"\n.WEND\n"));
    engine::AssembleAndBuild(e);
    EXPECT_EQ(host.messages.size(), 1002u);
    EXPECT_EQ(host.messages.back().rfind("--- END ASSEMBLING", 0), 0u);
    EXPECT_EQ(e.Errors.ErrorCount, 0);
}

TEST(BlockLoops, RandomBlockAndMacroLinesNeverFault) {
    // Stops every run after a bounded number of lines, as endless loops are allowed.
    struct BoundedHost : enginetest::RecordingHost {
        int left = 5000;
        void RepaintInfoLabels() override {
            if (--left == 0) stop = true;
        }
    };
    const char* fragments[] = {
        ".IF N LT 3",
        ".ELSE",
        ".ENDIF",
        ".FOR I = 1 TO 3",
        ".NEXT",
        ".WHILE N LT 5",
        ".WEND",
        ".BREAK",
        ".CONTINUE",
        "N = N + 1",
        "MACRO M A, B",
        "ENDM",
        "M 1, 'x'",
        "M \"y",
        "OBJECT O I (A)",
        "ENDO",
        "O X (1, (2))",
        "EXITM",
        "EXITO",
        "ECHO {A",
        ".IFB {A}",
        ".IFNB A&B",
        ".IFIDN A, B",
        ".IFDEF ~X",
        "END",
        "M",
        "O",
        ".FOR N = 5 TO 1 STEP -2",
        "X ENDM",
        "O ENDO",
        "~I&.V = A",
        ".IFS A B",
        ".IF 1",
        "",
        "; c",
    };
    std::mt19937 rng(6789);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(fragments) - 1);
    std::uniform_int_distribution<int> len(0, 60);
    for (int round = 0; round < 300; ++round) {
        std::string text = "N = 0\n";
        for (int i = len(rng); i > 0; --i) text += std::string(fragments[pick(rng)]) + "\n";
        BoundedHost host;
        host.displine = true;
        enginetest::TempDir dir;
        engine::Engine e(host);
        host.SetPath(engine::PathLabel::MainSource, dir.Write("main.asm", text));
        engine::AssembleAndBuild(e);
        EXPECT_GE(e.Src.CurrentSourceIndex, 0) << text;
        EXPECT_EQ(host.messages.back().rfind("--- END", 0), 0u) << text;
    }
}
