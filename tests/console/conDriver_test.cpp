// zeltocon as a program: banner, options, file checks, the source loop, the error log, the
// identifier dump and the exit status.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <set>

#include "con_support.h"

namespace {

using contest::RunProgram;
using contest::ScratchDir;

const std::string kRule(79, '-');

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class ConDriver : public ::testing::Test {
  protected:
    void SetUp() override { dir.Write("80x86.zif", "; database\n"); }
    ScratchDir dir;
};

TEST_F(ConDriver, NoArgumentsShowsUsage) {
    const auto r = RunProgram(dir.path(), {});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.text.starts_with("ZELTO 0.14"));
    EXPECT_TRUE(Has(r.text, "\nCompiled: 2003-04-04\n" + kRule + "\n"));
    EXPECT_TRUE(Has(r.text, "usage: zelto [options] input-file [output-file]\n\n  -e  "));
    EXPECT_TRUE(r.text.ends_with(
        "  -key      Wait for keypress before closing window (DOS-prompt)\n" + kRule + "\n"));
}

TEST_F(ConDriver, StartUpErrors) {
    dir.Write("prog.asm", "DB 1\n");
    dir.Write("noext", "DB 1\n");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"-"}, "ZELTO: Parameter expected!"},
        {{"\\"}, "ZELTO: Parameter expected!"},
        {{"-x", "prog.asm"}, "ZELTO: Invalid parameter \"-x\"!"},
        {{"prog.asm", "-O:Exe2"}, "ZELTO: Invalid parameter \"-O:Exe2\"!"},
        {{"a", "b", "c"}, "ZELTO: Input- and Output-file already set!"},
        {{"-e"}, "ZELTO: Input-file missing!"},
        {{"nothing"}, "ZELTO: File not found \"nothing\"!"},
        {{"prog.asm", "PROG.ASM"}, "ZELTO: The Input- and Output-filename is the same!"},
        {{"prog.asm", "./prog.asm"}, "ZELTO: The Input- and Output-filename is the same!"},
        {{"noext", "-o:zxf"}, "ZELTO: The Input- and Output-filename is the same!"},
        {{"prog.asm", "-i:"}, "ZELTO: Database file is missing!"},
        {{"prog.asm", "-i:nodb.zif"}, "ZELTO: Can not find database file \"NODB.ZIF\"!"},
        {{"prog.asm", "80x86.zif"}, "ZELTO: The Input- and Output-filename is the same!"},
    };
    for (const Case& c : cases) {
        const auto r = RunProgram(dir.path(), c.args);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_TRUE(Has(r.text, "\n" + c.message + "\n" + kRule + "\n")) << r.text;
        EXPECT_FALSE(Has(r.text, "Assembling file")) << c.message;
    }
    // Only the first start-up error is printed.
    const auto r = RunProgram(dir.path(), {"-q", "-", "a", "b", "c"});
    EXPECT_TRUE(Has(r.text, "Invalid parameter \"-q\"!"));
    EXPECT_FALSE(Has(r.text, "Parameter expected"));
    EXPECT_FALSE(Has(r.text, "already set"));
}

TEST_F(ConDriver, LogAndDumpNeverReplaceAnotherFile) {
    dir.Write("prog.err", "DB 1\n");
    dir.Write("x.id", "DB 1\n");
    dir.Write("b.asm", "DB 1\n");
    auto r = RunProgram(dir.path(), {"-e", "prog.err"});
    EXPECT_TRUE(Has(r.text, "ZELTO: File \"prog.err\" is an input file!")) << r.text;
    EXPECT_EQ(dir.Read("prog.err"), "DB 1\n");
    r = RunProgram(dir.path(), {"-id", "x.id"});
    EXPECT_TRUE(Has(r.text, "ZELTO: File \"X.id\" is an input file!")) << r.text;
    r = RunProgram(dir.path(), {"-e", "b.asm", "b.err"});
    EXPECT_TRUE(Has(r.text, "ZELTO: File \"b.err\" is an input file!")) << r.text;
    EXPECT_EQ(r.status, 1);
}

TEST_F(ConDriver, LogAndDumpNeverReplaceAnIncludedFile) {
    // The source includes the files that the log and the dump would be; an error comes
    // before the include and one after it.
    struct Case {
        std::string option;
        std::string target;
        std::string shown;
    };
    const Case cases[] = {{"-e", "prog.err", "prog.err"}, {"-id", "prog.id", "PROG.id"}};
    for (const Case& c : cases) {
        dir.Write(c.target, "; kept\n");
        dir.Write("prog.asm", "BAD1\ninclude '" + c.target + "'\nBAD2\nDB 1\n");
        const auto r = RunProgram(dir.path(), {c.option, "prog.asm"});
        EXPECT_TRUE(Has(r.text, "FATAL WARNING: File \"" + c.shown + "\" is an input file!"))
            << r.text;
        EXPECT_EQ(dir.Read(c.target), "; kept\n") << c.option;
        EXPECT_EQ(r.status, 1) << c.option; // the two errors
    }
}

// The output's final name, given by the source, is that of the log or the dump: the output is
// written and the other one is refused.
TEST_F(ConDriver, LogAndDumpNeverReplaceTheOutput) {
    struct Case {
        std::string option;
        std::string ext;
        std::string output;
        std::string shown;
    };
    const Case cases[] = {{"-e", "err", "prog.err", "prog.err"},
                          {"-id", "id", "prog.id", "PROG.id"}};
    for (const Case& c : cases) {
        std::filesystem::remove(dir.path() / c.output);
        dir.Write("prog.asm", "EXT '" + c.ext + "'\nWARNING 'w'\nDB 1\n");
        const auto r = RunProgram(dir.path(), {c.option, "prog.asm"});
        EXPECT_EQ(r.status, 0) << r.text;
        EXPECT_TRUE(Has(r.text, "FATAL WARNING: File \"" + c.shown + "\" is an input file!"))
            << r.text;
        EXPECT_EQ(dir.Read(c.output), "\x01") << c.option;
    }
}

TEST_F(ConDriver, OutputNeverReplacesAPipeOrDevice) {
    dir.Write("prog.asm", "DB 1\n");
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
    const auto r = RunProgram(dir.path(), {"prog.asm", "pipe"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Has(r.text, "Can not create output file \"pipe\"!")) << r.text;
    EXPECT_TRUE(std::filesystem::is_fifo(dir.path() / "pipe"));
}

TEST_F(ConDriver, DatabaseIsReadByItsPathAsItStands) {
    // A quote in the name, and a path of over 255 characters.
    const std::string quoted = "it's.zif";
    std::string deep = "d" + std::string(120, 'x') + "/e" + std::string(120, 'y') + "/f";
    std::filesystem::create_directories(dir.path() / deep);
    const std::string longPath = (dir.path() / deep / "db.zif").string();
    ASSERT_GE(longPath.size(), 255u);
    dir.Write("prog.asm", "DB NAMED_IN_DB\n");
    for (const std::string& db : {(dir.path() / quoted).string(), longPath}) {
        { std::ofstream(db) << "NAMED_IN_DB EQU 5\n"; }
        const auto r = RunProgram(dir.path(), {"prog.asm", "-i:" + db});
        EXPECT_EQ(r.status, 0) << r.text;
        EXPECT_EQ(dir.Read("prog.bin"), "\x05") << db;
        EXPECT_FALSE(Has(r.text, "LINE: [0]")) << r.text;
    }
    // A path no file can have is named in the message.
    const std::string tooLong = (dir.path() / std::string(5000, 'z')).string();
    const auto r = RunProgram(dir.path(), {"prog.asm", "-i:" + tooLong});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Has(r.text, "Can not find database file \"")) << r.text.substr(0, 400);
    EXPECT_FALSE(Has(r.text, "LINE: [0]"));
}

TEST_F(ConDriver, OptionsPrefixesAndDerivedNames) {
    dir.Write("prog.asm", "DB 1\n");
    struct Case {
        std::vector<std::string> args;
        std::string output;
        std::size_t size = 1; // of the file, whose byte "at" is the code byte
        std::size_t at = 0;
    };
    const Case cases[] = {
        {{"prog"}, "prog.bin"},
        {{"/O:EXE", "prog.asm"}, "prog.exe", 513, 512},
        {{"-o:com", "prog.asm"}, "prog.com"},
        {{"\\o:boot", "prog.asm"}, "prog.bin", 512, 0},
        {{"-o:com", "-o:bin", "-O:Com", "prog.asm"}, "prog.com"},
        {{"prog.asm", "-o:zxf"}, "prog", 369, 368},
        {{"prog.asm", "out.dat", "-p:586+", "-KEY"}, "out.dat"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir.path() / c.output);
        const auto r = RunProgram(dir.path(), c.args);
        EXPECT_EQ(r.status, 0) << r.text;
        EXPECT_TRUE(
            Has(r.text, "Output File                                      [" + c.output + "]"))
            << r.text;
        const std::string bytes = dir.Read(c.output);
        ASSERT_EQ(bytes.size(), c.size) << c.output;
        EXPECT_EQ(bytes[c.at], '\x01') << c.output;
    }
    // An absolute path is a file name, not an option.
    const auto r = RunProgram(dir.path(), {dir / "prog.asm", dir / "abs.bin"});
    EXPECT_EQ(r.status, 0) << r.text;
    EXPECT_TRUE(dir.Exists("abs.bin"));
}

TEST_F(ConDriver, StatusLinesAndCountsOfACleanRun) {
    dir.Write("prog.asm", "DB 1\n");
    const auto r = RunProgram(dir.path(), {"prog.asm", "-e"});
    EXPECT_EQ(r.status, 0);
    const std::string pad = std::string(34, ' ');
    EXPECT_TRUE(Has(r.text, kRule + "\nAssembling file" + pad +
                                "[prog.asm]\n"
                                "Error log" +
                                std::string(40, ' ') +
                                "[YES]\n"
                                "Identifier dump" +
                                pad +
                                "[NO]\n\n"
                                "0 errors, and 0 warnings.\n" +
                                kRule + "\n"))
        << r.text;
    EXPECT_FALSE(dir.Exists("prog.err")); // no message, no log
}

TEST_F(ConDriver, ErrorsLogAndExitStatus) {
    dir.Write("prog.asm", "DB 300\nDB 1 2\n");
    dir.Write("prog.bin", "old");
    dir.Write("prog.err", "older log");
    const auto r = RunProgram(dir.path(), {"prog.asm", "-e"});
    EXPECT_EQ(r.status, 1);
    const std::string first = "ERROR: PROG.ASM: BYTE value expected (-128 to 255)! LINE: [1]";
    const std::string second = "ERROR: PROG.ASM: Expected end of line! LINE: [2]";
    EXPECT_TRUE(Has(r.text, first + "\n" + second + "\n\n2 errors, and 0 warnings.\n" + kRule))
        << r.text;
    EXPECT_EQ(dir.Read("prog.err"), first + "\n" + second + "\n");
    EXPECT_EQ(dir.Read("prog.bin"), "old"); // not touched after errors
}

TEST_F(ConDriver, OutputNeverReplacesAnIncludedFile) {
    struct Case {
        std::string source;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"DB 1\ninclude 'data.inc'\n", {"prog.asm", "data.inc"}},
        {"DB 1\ninclude 'data.inc'\n", {"prog.asm", "Data.Inc"}},
        // Another spelling of the path to the file that was read.
        {"DB 1\ninclude 'data.inc'\n", {"prog.asm", "./Data.inc"}},
        {"DB 1\ninclude 'data.inc'\nEXT 'inc'\n", {"prog.asm", "data.bin"}},
        // Included and finished before the end of the run, from a nested include.
        {"include 'outer.inc'\nDB 1\n", {"prog.asm", "data.inc"}},
    };
    for (const Case& c : cases) {
        dir.Write("prog.asm", c.source);
        dir.Write("outer.inc", "include 'data.inc'\n");
        dir.Write("data.inc", "DB 2\n");
        const auto r = RunProgram(dir.path(), c.args);
        EXPECT_EQ(r.status, 1) << c.source;
        EXPECT_TRUE(Has(r.text, "FATAL ERROR: The Input- and Output-filename is the same!"))
            << r.text;
        EXPECT_EQ(dir.Read("data.inc"), "DB 2\n") << c.source;
    }
}

TEST_F(ConDriver, OutputThatCannotBeCreated) {
    dir.Write("prog.asm", "DB 1\n");
    const auto r = RunProgram(dir.path(), {"prog.asm", "nodir/x.bin"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Has(r.text, "FATAL ERROR: Can not create output file \"nodir/x.bin\"!")) << r.text;
}

TEST_F(ConDriver, IdentifierDump) {
    dir.Write("prog.asm", "START:\nN EQU 1\nM MACRO\nENDM\n");
    const auto r = RunProgram(dir.path(), {"prog.asm", "-id"});
    EXPECT_EQ(r.status, 0) << r.text;
    const std::string dump = dir.Read("PROG.id");
    EXPECT_TRUE(Has(dump, "START" + std::string(35, ' ') + " LABEL/PROCEDURE\n"));
    EXPECT_TRUE(Has(dump, "N" + std::string(39, ' ') + " EQUATE (VALUE)\n"));
    EXPECT_TRUE(Has(dump, "M" + std::string(39, ' ') + " MACRO\n"));
}

TEST_F(ConDriver, KeyWait) {
    dir.Write("prog.asm", "DB 1\n");
    auto r = RunProgram(dir.path(), {"-key", "prog.asm"}, "k");
    EXPECT_TRUE(Has(r.text, "\n\nPress any key... \n" + kRule + "\n")) << r.text;
    // Also after a start-up error, and with no input at all.
    r = RunProgram(dir.path(), {"-key", "-x"});
    EXPECT_TRUE(Has(r.text, "Press any key... \n" + kRule)) << r.text;
}

TEST_F(ConDriver, UnreadableLogEndsTheRun) {
    dir.Write("prog.asm", "DB 300\n");
    std::filesystem::create_directory(dir.path() / "prog.err");
    const auto r = RunProgram(dir.path(), {"prog.asm", "-e"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Has(r.text, "ZELTO: Input/output error \"")) << r.text;
}

// A run that fails leaves no new output and keeps an older one, whatever step failed; the
// names left in the folder afterwards show that no temporary stayed behind either.
TEST_F(ConDriver, FailingRunLeavesNoOutput) {
    struct Case {
        std::string what;
        std::string source;
        std::vector<std::string> args;
        std::string taken; // a folder in the place of a file the run writes
    };
    const Case cases[] = {
        {"log after a warning", "WARNING 'w'\nDB 1\n", {"-e", "T.asm"}, "T.err"},
        {"log after the output's size warning",
         "DB DUP 0:600\n",
         {"-e", "-o:boot", "T.asm"},
         "T.err"},
        {"log with the dump written", "WARNING 'w'\nDB 1\n", {"-e", "-id", "T.asm"}, "T.err"},
        {"unreadable database", "DB 1\n", {"-e", "T.asm", "-i:/proc/self/mem"}, ""},
    };
    for (const bool older : {true, false}) {
        for (const Case& c : cases) {
            std::filesystem::remove_all(dir.path());
            std::filesystem::create_directory(dir.path());
            const ScratchDir& work = dir;
            work.Write("80x86.zif", "; database\n");
            work.Write("T.asm", c.source);
            if (older) work.Write("T.bin", std::string("old\0bytes", 9));
            if (!c.taken.empty()) std::filesystem::create_directory(work.path() / c.taken);
            std::set<std::string> before;
            for (const auto& e : std::filesystem::directory_iterator(work.path()))
                before.insert(e.path().filename().string());
            const auto r = RunProgram(work.path(), c.args);
            EXPECT_EQ(r.status, 1) << c.what << "\n" << r.text;
            EXPECT_TRUE(Has(r.text, "ZELTO: Input/output error \"")) << c.what << "\n" << r.text;
            if (older) {
                EXPECT_EQ(work.Read("T.bin"), std::string("old\0bytes", 9)) << c.what;
            } else {
                EXPECT_FALSE(work.Exists("T.bin")) << c.what;
            }
            std::set<std::string> after;
            for (const auto& e : std::filesystem::directory_iterator(work.path())) {
                const std::string name = e.path().filename().string();
                if (name != "T.id") after.insert(name); // the dump is no output of the run
            }
            EXPECT_EQ(after, before) << c.what;
        }
    }
}

// A dump that cannot be written is a warning only: the run keeps its result.
TEST_F(ConDriver, FailingDumpKeepsTheOutput) {
    dir.Write("T.asm", "DB 1\n");
    std::filesystem::create_directory(dir.path() / "T.id");
    const auto r = RunProgram(dir.path(), {"-id", "-e", "T.asm"});
    EXPECT_EQ(r.status, 0) << r.text;
    EXPECT_TRUE(Has(r.text, "FATAL WARNING: Can not create output file \"T.id\"!")) << r.text;
    EXPECT_EQ(dir.Read("T.bin"), "\x01");
    EXPECT_EQ(dir.Read("T.err"), "FATAL WARNING: Can not create output file \"T.id\"!\n");
}

// The log written ahead of the output still gets the output's own failure.
TEST_F(ConDriver, LogHoldsTheOutputsFailure) {
    const std::string failure = "FATAL ERROR: Can not create output file \"nodir/x.bin\"!\n";
    struct Case {
        std::string source;
        std::string log;
    };
    const Case cases[] = {
        {"DB 1\n", failure},
        {"WARNING 'w'\nDB 1\n", "WARNING: PROG.ASM: w LINE: [1]\n" + failure},
    };
    for (const Case& c : cases) {
        dir.Write("prog.asm", c.source);
        const auto r = RunProgram(dir.path(), {"-e", "prog.asm", "nodir/x.bin"});
        EXPECT_EQ(r.status, 1) << r.text;
        EXPECT_EQ(dir.Read("prog.err"), c.log);
    }
}

TEST_F(ConDriver, DatabaseComesFirstAndIncludesNest) {
    dir.Write("80x86.zif", "DB 0DBh\nDBNAME EQU 7\n");
    dir.Write("Inc.asm", "DB DBNAME\nEND\nDB 0EEh\n");
    dir.Write("prog.asm", "DB 1\ninclude 'inc.asm'\nDB 2\nEND\nDB 3\n");
    const auto r = RunProgram(dir.path(), {"prog.asm"});
    EXPECT_EQ(r.status, 0) << r.text;
    EXPECT_EQ(dir.Read("prog.bin"), std::string("\xDB\x01\x07\x02", 4));
}

} // namespace

// A file too large to be read whole has its lines counted as they are read: the same program
// padded past that size assembles the same bytes, stops at END and numbers its lines alike.
TEST_F(ConDriver, LargeFilesReadLikeSmallOnes) {
    const std::string padLine = "; padding\r\n";
    const std::size_t padLines = con::LineReader::kWholeFile / padLine.size() + 1;
    std::string padding;
    for (std::size_t i = 0; i < padLines; ++i) padding += padLine;
    for (const std::size_t pad : {std::size_t{0}, padLines}) {
        const std::string front = pad == 0 ? std::string() : padding;
        dir.Write("inc.asm", front + "DB 3\rEND\r\nDB 0EEh\n");
        dir.Write("prog.asm", front + "DB 1\ninclude 'inc.asm'\nDB 2\nEND\nDB 4\n");
        const auto good = RunProgram(dir.path(), {"prog.asm"});
        EXPECT_EQ(good.status, 0) << good.text;
        EXPECT_EQ(dir.Read("prog.bin"), std::string("\x01\x03\x02", 3)) << pad;
        // The last line has no line end.
        dir.Write("bad.asm", front + "DB 1\ninclude 'inc.asm'\nDB 300\nDB 2\nDB 1 2");
        const auto bad = RunProgram(dir.path(), {"bad.asm"});
        EXPECT_EQ(bad.status, 1);
        const std::string at = std::to_string(pad + 3);
        const std::string last = std::to_string(pad + 5);
        EXPECT_TRUE(Has(bad.text, "ERROR: BAD.ASM: BYTE value expected (-128 to 255)! LINE: [" +
                                      at + "]\nERROR: BAD.ASM: Expected end of line! LINE: [" +
                                      last + "]\n\n2 errors"))
            << bad.text.substr(0, 2000);
    }
}
