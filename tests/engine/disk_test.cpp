// .DISK (file existence, current folders) and .STRING (set, upper and lower case in place).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "RecordingHost_support.h"
#include "asmMain.h"

using enginetest::EngineRun;
using enginetest::MainError;
using enginetest::MainMessages;
using Lines = std::vector<std::string>;

namespace {} // namespace

TEST(Disk, FileExistsTellsFilesFromEverythingElse) {
    EngineRun r;
    r.dir.Write("Here.TXT", "x");
    std::filesystem::create_directory(r.dir.path() + "/sub");
    const std::string d = r.dir.path();
    const Lines out = MainMessages(
        r, ".DISK FILEEXISTS A \"" + r.MainPath() + "\"\n" + ".DISK FILEEXISTS B \"" + d +
               "/nothing.txt\"\n" + ".DISK FILEEXISTS C \"" + d + "\\here.txt\"\n" +
               ".DISK FILEEXISTS D \"" + d + "/sub\"\n" + ".DISK FILEEXISTS E \"\"\n" +
               "ECHO A + \" \" + B + \" \" + C + \" \" + D + \" \" + E\n");
    EXPECT_EQ(out, (Lines{"1 0 1 0 0"}));
}

TEST(Disk, EveryDriveHasTheRunsWorkingFolder) {
    EngineRun r;
    const std::string cwd = std::filesystem::current_path().string();
    const Lines out = MainMessages(r, ".DISK GETDIR A\n.DISK GETDISKDIR B 0\n.DISK GETDISKDIR C 3\n"
                                      ".DISK GETDISKDIR D 26\nECHO A\nECHO B\nECHO C\nECHO D\n");
    EXPECT_EQ(out, (Lines{cwd, cwd, cwd, cwd}));
}

TEST(Disk, Messages) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {".DISK", "Item expected [.DISK]!"},
        {".DISK GETFILE X", "Invalid Item [GETFILE] [.DISK]!"},
        {".DISK GETDIR", "Equate expected [.DISK]!"},
        {".DISK FILEEXISTS", "Equate expected [.DISK]!"},
        {".DISK GETDISKDIR X 27", "Invalid Drive ID [.DISK]!"},
        {".DISK GETDISKDIR X -1", "Invalid Drive ID [.DISK]!"},
        {".DISK GETDISKDIR X 256", "BYTE out of range (-128 to +255)!"},
        {"L:\n.DISK GETDIR L", "Identifier is not an Equate [L]!"},
        {".STRING", "Item expected [.STRING]!"},
        {".STRING UPPER S", "Invalid Item [UPPER] [.STRING]!"},
        {".STRING SET", "String Equate expected [.STRING]!"},
        {".STRING TOUPPER NOPE", "[NOPE] not found!"},
        {"N EQU 5\n.STRING TOUPPER N", "[N] is not a String Equate [.STRING]!"},
        {"L:\n.STRING TOLOWER L", "[L] is not a String Equate [.STRING]!"},
        {"L:\n.STRING SET L \"x\"", "Identifier is not an Equate [L]!"},
    };
    for (const Case& c : cases) {
        EngineRun r;
        const std::string line = c.line;
        const int n = 1 + static_cast<int>(std::count(line.begin(), line.end(), '\n'));
        EXPECT_EQ(MainMessages(r, line + "\n"), (Lines{MainError(c.message, n)})) << c.line;
    }
}

TEST(Disk, AFailedItemKeepsTheTarget) {
    EngineRun r;
    const Lines out = MainMessages(r, "X EQU 7\n.DISK GETDISKDIR X 99\nECHO X\n");
    EXPECT_EQ(out, (Lines{MainError("Invalid Drive ID [.DISK]!", 2), "7"}));
}

TEST(String, CaseChangesOnlyLettersInPlace) {
    EngineRun r;
    const Lines out =
        MainMessages(r, ".STRING SET S \"Abc-1 \" + 'zZ' + #255\n"
                        "T EQUS S\n"
                        ".STRING TOUPPER S\nECHO S\n"
                        ".STRING TOLOWER S\nECHO S\n"
                        // T took its own copy of the characters.
                        "ECHO T\n"
                        ".STRING SET S \"\"\n.STRING TOUPPER S\nECHO \"<\" + S + \">\"\n"
                        // A name not yet defined becomes the equate.
                        ".STRING SET NEW 'q'\nECHO NEW\n");
    EXPECT_EQ(out, (Lines{"ABC-1 ZZ\xFF", "abc-1 zz\xFF", "Abc-1 zZ\xFF", "<>", "q"}));
}

TEST(String, SetTakesANewRunSoSharersKeepTheirText) {
    EngineRun r;
    const Lines out = MainMessages(r, ".STRING SET A \"one\"\nB EQUS A\n.STRING SET A \"two\"\n"
                                      ".STRING TOUPPER A\nECHO A + B\n");
    EXPECT_EQ(out, (Lines{"TWOone"}));
}

TEST(String, CaseChangeReachesTheDynamicArrayItemItShares) {
    EngineRun r;
    const Lines out =
        MainMessages(r, ".DYNARRAY NEW A STRING 2\n.DYNARRAY SETITEM A 1 \"mixed Case\"\n"
                        ".DYNARRAY GETITEM A 1 S\n.STRING TOUPPER S\n"
                        ".DYNARRAY GETITEM A 1 T\nECHO T\n");
    EXPECT_EQ(out, (Lines{"MIXED CASE"}));
}
