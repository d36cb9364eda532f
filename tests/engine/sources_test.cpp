// The line store, INCLUDE and the source stack.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

#include "FileSys.h"
#include "RecordingHost_support.h"
#include "asmMain.h"
#include "asmSrc.h"

using enginetest::EngineRun;
using Lines = std::vector<std::string>;

TEST(Sources, LinesEndAtCrLfLfOrLoneCr) {
    struct Case {
        std::string bytes;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"\n\n", {"", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\r\nb\r", {"a", "b"}},
        {"\r\n\r\n", {"", ""}},
        {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
        // Leading spaces come back as they were; tabs and inner spaces are text.
        {"   a\n\t b\n  \n \r\n", {"   a", "\t b", "  ", " "}},
        {"  a \r\n    b\r  c\r\n", {"  a ", "    b", "  c"}},
        // Counts of spaces that are line-end bytes themselves, and more than a count holds.
        {std::string(10, ' ') + "x\n" + std::string(13, ' ') + "\n" + std::string(300, ' ') + "y",
         {std::string(10, ' ') + "x", std::string(13, ' '), std::string(300, ' ') + "y"}},
        // Texts of several 16-byte blocks, with and without CRs in the bytes.
        {std::string(37, 'q') + "\n" + std::string(16, 'r') + "\n  " + std::string(33, 's'),
         {std::string(37, 'q'), std::string(16, 'r'), "  " + std::string(33, 's')}},
        {std::string(37, 'q') + "\r\n" + std::string(16, 'r') + "\n",
         {std::string(37, 'q'), std::string(16, 'r')}},
    };
    // Each case as the third file of the store, after a file of two lines and an empty one,
    // so that its lines are found past other files; the bytes taken in pieces of every size
    // up to a few (a line end or a run of spaces split between two) and whole.
    for (const Case& c : cases) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3},
                                        std::size_t{5}, engine::SourceModule::PieceSize}) {
            engine::SourceModule m;
            for (const std::string& bytes : {std::string("p\r\nq"), std::string(), c.bytes})
                m.AddFile(bytes, piece);
            Lines out;
            for (std::int64_t i = 0; i < m.SourceLineCount(); ++i)
                out.emplace_back(m.SourceLine(i));
            Lines expected = {"p", "q"};
            expected.insert(expected.end(), c.lines.begin(), c.lines.end());
            EXPECT_EQ(out, expected) << c.bytes << " in pieces of " << piece;
            // Read backwards, each line away from the one read before it.
            Lines back;
            for (std::int64_t i = m.SourceLineCount() - 1; i >= 0; --i)
                back.emplace(back.begin(), m.SourceLine(i));
            EXPECT_EQ(back, expected) << c.bytes << " in pieces of " << piece;
        }
    }
}

// Only some line starts are kept: lines of many files, of growing lengths and mixed ends
// (a file of lone CRs, lines longer than the search window), read back in order, in steps
// and from the end.
TEST(Sources, LongStoresKeepEveryLine) {
    engine::SourceModule m;
    Lines expected;
    const char* ends[] = {"\n", "\r\n", "\r"};
    for (int file = 0; file < 4; ++file) {
        std::string bytes;
        for (int i = 0; i < 5000 * file + 3; ++i) {
            expected.push_back(
                std::string(static_cast<std::size_t>(i % 11), ' ') + std::to_string(file) +
                std::string(static_cast<std::size_t>(i % 97 * (file % 2 + 1) * 2), 'x'));
            bytes += expected.back() + (file == 1 && i % 5 == 0   ? ends[1]
                                        : file == 2               ? ends[2]
                                        : file == 3 && i % 7 == 0 ? ends[i % 3]
                                                                  : ends[0]);
        }
        m.AddFile(bytes);
    }
    ASSERT_EQ(m.SourceLineCount(), static_cast<std::int64_t>(expected.size()));
    for (const std::size_t step : {1, 7, 16, 17}) {
        for (std::size_t i = 0; i < expected.size(); i += step)
            ASSERT_EQ(m.SourceLine(static_cast<std::int64_t>(i)), expected[i]) << i;
        for (std::size_t i = expected.size(); i-- > 0; i -= std::min(i, step - 1))
            ASSERT_EQ(m.SourceLine(static_cast<std::int64_t>(i)), expected[i]) << i;
    }
    // Runs of lines from places visited again and again, as loops and calls read them.
    for (std::size_t pass = 0; pass < 40; ++pass) {
        const std::size_t from[] = {pass % 5 * 3001, 17 + pass % 3 * 8, expected.size() - 4};
        for (const std::size_t first : from)
            for (std::size_t i = first; i < first + 4; ++i)
                ASSERT_EQ(m.SourceLine(static_cast<std::int64_t>(i)), expected[i]) << i;
    }
}

TEST(Sources, IncludeReadsTheFileBeforeTheNextLine) {
    EngineRun r;
    const std::string inc = r.dir.Write("sub/inc.asm", "ECHO \"in 1\"\r\nECHO \"in 2\"");
    const std::string empty = r.dir.Write("empty.asm", "");
    r.Assemble("ECHO \"a\"\nINCLUDE \"" + inc + "\"\n.INCLUDE \"" + empty + "\"\nECHO \"b\"\n");
    EXPECT_EQ(r.Body(), (Lines{"a", "in 1", "in 2", "b"}));
    const auto& tree = r.engine.Src.SourceTree;
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(tree[1].name, zfs::UpperAscii(inc));
    EXPECT_EQ(tree[1].level, 1);
    EXPECT_EQ(tree[1].lineCount, 2);
    EXPECT_EQ(tree[1].firstLine, 4);
    EXPECT_EQ(tree[2].lineCount, 0);
    EXPECT_EQ(r.engine.Src.CurrentSourceIndex, 0);
    EXPECT_EQ(r.engine.Src.OuterSourceIndex, 0);
    EXPECT_EQ(r.engine.Src.SourceStack.size(), 1u);
}

TEST(Sources, IncludingTwiceStoresTheLinesTwice) {
    EngineRun r;
    const std::string inc = r.dir.Write("inc.asm", "ECHO \"in\"\n");
    r.Assemble("INCLUDE \"" + inc + "\"\nINCLUDE \"" + inc + "\"\n");
    EXPECT_EQ(r.Body(), (Lines{"in", "in"}));
    EXPECT_EQ(r.engine.Src.SourceLineCount(), 4);
    EXPECT_EQ(r.engine.Src.SourceTreeCount(), 3);
}

TEST(Sources, IncludeErrors) {
    EngineRun r;
    const std::string inc = r.dir.Write("inc.asm", "ECHO \"in\"\n");
    const std::string missing = r.dir.path() + "/nope.asm";
    r.Assemble("INCLUDE \"\"\nINCLUDE \"" + missing + "\"\nINCLUDE \"" + inc +
               "\" extra\nINCLUDE\n");
    const std::string n = r.MainPath();
    EXPECT_EQ(r.Body(), (Lines{"ERROR: " + n + ": Filename expected! Line: [1]",
                               "ERROR: " + n + ": File not found [" + zfs::UpperAscii(missing) +
                                   "]! Line: [2]",
                               "ERROR: " + n + ": Syntax Error! [Expected end of line]! Line: [3]",
                               "ERROR: " + n + ": Expected String! Line: [4]"}));
    EXPECT_EQ(r.engine.Src.SourceTreeCount(), 1);
}

// A file whose read fails (a failing disk; /proc/self/mem here) is one the run cannot access,
// included or named as a data source; the run goes on.
TEST(Sources, FilesWhoseReadFailsAreReportedAndTheRunGoesOn) {
    EngineRun r;
    const std::string inc = r.dir.path() + "/bad.inc";
    const std::string init = r.dir.path() + "/bad.zds";
    std::filesystem::create_symlink("/proc/self/mem", inc);
    std::filesystem::create_symlink("/proc/self/mem", init);
    r.host.SetPath(engine::PathLabel::InitSource, init);
    r.Assemble("INCLUDE \"" + inc + "\"\nECHO \"after\"\n");
    const std::string upper = zfs::UpperAscii(inc);
    EXPECT_EQ(
        r.Body(),
        (Lines{"ERROR: " + init + ": Can not access file [" + init + "]! Line: [1]",
               "ERROR: " + upper + ": Can not access file [" + upper + "]! Line: [1]", "after"}));
    EXPECT_FALSE(r.Built());
}

TEST(Sources, MessagesNameTheUpperCasedIncludeAndItsLine) {
    EngineRun r;
    const std::string inc = r.dir.Write("Inc.asm", "\nERROR \"deep\"\n");
    r.Assemble("INCLUDE \"" + inc + "\"\nERROR \"top\"\n");
    EXPECT_EQ(r.Body(), (Lines{"ERROR: " + zfs::UpperAscii(inc) + ": deep Line: [2]",
                               "ERROR: " + r.MainPath() + ": top Line: [2]"}));
}

TEST(Sources, RelativeIncludeResolvesAgainstTheWorkingDirectory) {
    EngineRun r;
    r.dir.Write("rel.asm", "ECHO \"rel\"\n");
    const std::string keep = std::filesystem::current_path().string();
    std::filesystem::current_path(r.dir.path());
    r.Assemble("INCLUDE \"rel.asm\"\n");
    std::filesystem::current_path(keep);
    EXPECT_EQ(r.Body(), (Lines{"rel"}));
}

TEST(Sources, SelfIncludeStopsAtTheDepthLimit) {
    EngineRun r;
    const std::string self = r.dir.path() + "/self.asm";
    r.dir.Write("self.asm", "INCLUDE \"" + self + "\"\n");
    r.Assemble("INCLUDE \"" + self + "\"\nECHO \"not reached\"\n");
    const Lines body = r.Body();
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0], "FATAL ERROR: Too many nested sources [" + zfs::UpperAscii(self) + "]!");
    EXPECT_FALSE(r.Built());
    EXPECT_LE(static_cast<std::int64_t>(r.engine.Src.SourceStack.size()), engine::MaxOpenSources);
}

TEST(Sources, EveryFileTheRunReadCountsAsAnInput) {
    EngineRun r;
    const std::string inc = r.dir.Write("inc.asm", "");
    const std::string bin = r.dir.Write("data.bin", "x");
    r.Assemble("INCLUDE \"" + inc + "\"\n", "; init\n");
    engine::AddRunInput(r.engine, bin);
    EXPECT_TRUE(engine::IsRunInput(r.engine, r.MainPath()));
    EXPECT_TRUE(engine::IsRunInput(r.engine, r.dir.path() + "/MAIN.ASM"));
    EXPECT_TRUE(engine::IsRunInput(r.engine, r.dir.path() + "/init.zds"));
    EXPECT_TRUE(engine::IsRunInput(r.engine, r.dir.path() + "/./inc.asm"));
    EXPECT_TRUE(engine::IsRunInput(r.engine, bin));
    EXPECT_FALSE(engine::IsRunInput(r.engine, r.dir.path() + "/main"));
    EXPECT_FALSE(engine::IsRunInput(r.engine, r.dir.path() + "/out.bin"));
}

namespace {

// Lines of every kind the store keeps (indents, CR LF, lone CRs, blank lines) until size bytes,
// so that a file of several pieces has line ends of each kind across piece borders.
std::string MixedLines(std::size_t size) {
    std::string bytes;
    const char* ends[] = {"\n", "\r\n", "\r", "\n\n"};
    for (std::size_t i = 0; bytes.size() < size; ++i)
        bytes += std::string(i % 13, ' ') + "; L" + std::to_string(i) + std::string(i % 41, 'x') +
                 ends[i % 4];
    return bytes;
}

std::vector<std::string> StoreLines(const engine::SourceModule& m) {
    std::vector<std::string> out;
    for (std::int64_t i = 0; i < m.SourceLineCount(); ++i) out.push_back(m.SourceLine(i));
    return out;
}

} // namespace

// A preload hands over the file LoadFile makes, byte for byte, whether its thread split all
// of it, part of it or none (taken at once or after a while; a file of one piece has none).
TEST(Sources, APreloadHandsOverTheFileLoadFileMakes) {
    enginetest::TempDir dir;
    // Last lines without an end: the rest of the last piece.
    const std::string big = MixedLines(3 * engine::SourceModule::PieceSize + 1000) + "  end";
    const std::vector<std::string> files = {
        dir.Write("empty.asm", ""),
        dir.Write("small.asm", "  a\r\nb\rc"),
        dir.Write("big.asm", big),
        // A line longer than a piece between others.
        dir.Write("long.asm", "x\n" + std::string(engine::SourceModule::PieceSize + 77, 'q') +
                                  "\r\n" + big + "\r"),
    };
    const std::atomic<bool> stop{false};
    for (const std::string& path : files) {
        engine::LoadedFile expected;
        ASSERT_TRUE(engine::LoadFile(path, expected)) << path;
        engine::SourceModule loaded;
        loaded.Append(std::move(expected));
        const engine::LoadedFile& want = loaded.Files.back();
        for (const int waitMs : {0, 1, 30}) {
            engine::FilePreload preload(path, stop);
            std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
            std::optional<engine::LoadedFile> f = preload.Take();
            ASSERT_TRUE(f.has_value()) << path << " after " << waitMs << " ms";
            EXPECT_FALSE(preload.Take().has_value()) << "handed over once";
            ASSERT_EQ(f->used, want.used) << path;
            EXPECT_EQ(std::memcmp(f->bytes.get(), want.bytes.get(), want.used), 0) << path;
            EXPECT_EQ(f->samples, want.samples) << path;
            engine::SourceModule m;
            m.AddFile("before\n");
            EXPECT_EQ(m.Append(std::move(*f)), want.lineCount) << path;
            EXPECT_EQ(m.Files.back().firstLine, 1);
            std::vector<std::string> lines = StoreLines(loaded);
            lines.insert(lines.begin(), "before");
            EXPECT_EQ(StoreLines(m), lines) << path;
        }
    }
    // What cannot be opened or read hands over nothing: the pass loads it anew and reports it.
    std::filesystem::create_symlink("/proc/self/mem", dir.path() + "/mem.asm");
    for (const std::string& path : {dir.path() + "/missing.asm", dir.path() + "/mem.asm"})
        EXPECT_FALSE(engine::FilePreload(path, stop).Take().has_value()) << path;
}

// The main source read while the data source runs: the same messages, files and lines as a
// store that loaded both files one after the other.
TEST(Sources, TheMainSourceReadBesideTheDataSourceIsStoredAsLoadedAfterIt) {
    const std::string init = "ECHO \"init\"\n\r\n  ; data\n";
    std::string main = "ECHO \"first\"\n" + MixedLines(2 * engine::SourceModule::PieceSize);
    main +=
        "\nECHO \"middle\"\r\n" + MixedLines(engine::SourceModule::PieceSize) + "\nECHO \"last\"";
    EngineRun r;
    r.Assemble(main, init);
    EXPECT_EQ(r.Body(), (Lines{"init", "first", "middle", "last"}));
    engine::SourceModule expected;
    const std::int64_t initLines = expected.AddFile(init);
    const std::int64_t mainLines = expected.AddFile(main);
    const auto& tree = r.engine.Src.SourceTree;
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].firstLine, 0);
    EXPECT_EQ(tree[0].lineCount, initLines);
    EXPECT_EQ(tree[1].firstLine, initLines);
    EXPECT_EQ(tree[1].lineCount, mainLines);
    const std::vector<std::string> lines = StoreLines(expected);
    ASSERT_EQ(engine::TableEntryCount(r.engine, engine::EngineTable::SourceLines),
              static_cast<std::int64_t>(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> cells;
        engine::AppendTableCells(r.engine, engine::EngineTable::SourceLines,
                                 static_cast<std::int64_t>(i), cells);
        ASSERT_EQ(cells, (Lines{lines[i]})) << i;
    }
}

// A main source that cannot be read gives the message it gives without a data source first.
TEST(Sources, AnUnreadableMainSourceIsReportedWithOrWithoutADataSource) {
    for (const bool withInit : {false, true}) {
        EngineRun r;
        const std::string main = r.dir.path() + "/bad.asm";
        std::filesystem::create_symlink("/proc/self/mem", main);
        r.host.SetPath(engine::PathLabel::MainSource, main);
        if (withInit)
            r.host.SetPath(engine::PathLabel::InitSource, r.dir.Write("init.zds", "ECHO \"i\"\n"));
        engine::AssembleAndBuild(r.engine);
        Lines expected = {"ERROR: " + main + ": Can not access file [" + main + "]! Line: [1]"};
        if (withInit) expected.insert(expected.begin(), "i");
        EXPECT_EQ(r.Body(), expected) << withInit;
        EXPECT_FALSE(r.Built());
    }
}

// After Stop, or when the pass ends before the main source, the preload's thread ends after
// the piece it is on: far sooner than the file would take to load.
TEST(Sources, APreloadEndsSoonAfterStopOrWhenDropped) {
    enginetest::TempDir dir;
    const std::string path = dir.Write("huge.asm", MixedLines(std::size_t{32} << 20));
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    engine::LoadedFile whole;
    ASSERT_TRUE(engine::LoadFile(path, whole));
    const auto full = Clock::now() - start;
    for (const bool stopFirst : {true, false}) {
        auto fastest = Clock::duration::max();
        for (int i = 0; i < 3; ++i) {
            std::atomic<bool> stop{false};
            const auto begin = Clock::now();
            {
                engine::FilePreload preload(path, stop);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (stopFirst) stop = true;
            }
            fastest = std::min(fastest, Clock::now() - begin);
        }
        EXPECT_LT(fastest * 4, full) << (stopFirst ? "after Stop" : "dropped");
    }
    // A build stopped while its data source runs ends without the main source.
    EngineRun r;
    r.host.stop = true;
    r.Assemble(MixedLines(std::size_t{4} << 20), "ECHO \"init\"\n");
    EXPECT_TRUE(r.Body().empty());
    EXPECT_FALSE(r.Built());
}
