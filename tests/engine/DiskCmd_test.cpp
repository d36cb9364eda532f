#include "DiskCmd.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using zfs::DiskFile;
using zfs::DiskIOError;

class DiskCmdTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("zdisk-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "Sub");
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string PathOf(const std::string& name) const { return (dir / name).string(); }
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir;
};

// One record of each kind: what is written, the exact bytes on disk and what is read back.
struct RecordCase {
    const char* name;
    std::function<void(DiskFile&)> write;
    std::string bytes;
    std::function<void(DiskFile&)> readAndCheck;
};

std::vector<RecordCase> RecordCases() {
    using S = std::string;
    return {
        {"byte", [](DiskFile& f) { f.WriteByte(0xAB); }, S("\xAB"),
         [](DiskFile& f) { EXPECT_EQ(f.ReadByte(), 0xAB); }},
        {"word", [](DiskFile& f) { f.WriteWord(0x12345); }, S("\x45\x23"),
         [](DiskFile& f) { EXPECT_EQ(f.ReadWord(), 0x2345); }},
        {"word -1", [](DiskFile& f) { f.WriteWord(static_cast<std::uint64_t>(-1)); }, S("\xFF\xFF"),
         [](DiskFile& f) { EXPECT_EQ(f.ReadWord(), 0xFFFF); }},
        {"dword", [](DiskFile& f) { f.WriteDWord(0x1122334455); }, S("\x55\x44\x33\x22"),
         [](DiskFile& f) { EXPECT_EQ(f.ReadDWord(), 0x22334455u); }},
        {"dword top bit", [](DiskFile& f) { f.WriteDWord(0x80000001); }, S("\x01\0\0\x80", 4),
         [](DiskFile& f) { EXPECT_EQ(f.ReadDWord(), 0x80000001u); }},
        {"qword file size", [](DiskFile& f) { f.WriteQWord(0x0102030405); },
         S("\x05\x04\x03\x02\x01\0\0\0", 8),
         [](DiskFile& f) { EXPECT_EQ(f.ReadQWord(), 0x0102030405); }},
        {"qword largest kept", [](DiskFile& f) { f.WriteQWord((std::int64_t{1} << 56) - 1); },
         S("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\0", 8),
         [](DiskFile& f) { EXPECT_EQ(f.ReadQWord(), (std::int64_t{1} << 56) - 1); }},
        // Stored files rely on the eighth byte being ignored.
        {"qword -1", [](DiskFile& f) { f.WriteQWord(-1); }, S(8, '\xFF'),
         [](DiskFile& f) { EXPECT_EQ(f.ReadQWord(), (std::int64_t{1} << 56) - 1); }},
        {"qword 2^56", [](DiskFile& f) { f.WriteQWord(std::int64_t{1} << 56); },
         S("\0\0\0\0\0\0\0\x01", 8), [](DiskFile& f) { EXPECT_EQ(f.ReadQWord(), 0); }},
        {"short string", [](DiskFile& f) { f.WriteShortStr("Main.asm"); }, S("\x08Main.asm"),
         [](DiskFile& f) { EXPECT_EQ(f.ReadShortStr(), "Main.asm"); }},
        {"empty short string", [](DiskFile& f) { f.WriteShortStr(""); }, S("\0", 1),
         [](DiskFile& f) { EXPECT_EQ(f.ReadShortStr(), ""); }},
        {"longest short string", [](DiskFile& f) { f.WriteShortStr(S(255, 'x')); },
         S("\xFF") + S(255, 'x'), [](DiskFile& f) { EXPECT_EQ(f.ReadShortStr(), S(255, 'x')); }},
        {"signature", [](DiskFile& f) { f.WriteChars("ZPJ_0004"); }, S("ZPJ_0004"),
         [](DiskFile& f) { EXPECT_EQ(f.ReadChars(8), "ZPJ_0004"); }},
        {"block", [](DiskFile& f) { f.WriteBlock(S(1000, '\0') + S(300, 'z')); },
         S(1000, '\0') + S(300, 'z'),
         [](DiskFile& f) { EXPECT_EQ(f.ReadChars(1300), S(1000, '\0') + S(300, 'z')); }},
    };
}

TEST_F(DiskCmdTest, EveryRecordRoundTripsWithItsExactBytes) {
    std::string all;
    {
        DiskFile out = DiskFile::Create(PathOf("rec.bin"));
        for (const auto& c : RecordCases()) {
            c.write(out);
            all += c.bytes;
        }
        EXPECT_EQ(out.Bytes(), all);
        out.Commit();
    }
    ASSERT_EQ(Get("rec.bin"), all);

    DiskFile in = DiskFile::OpenRead(PathOf("rec.bin"));
    EXPECT_EQ(in.Size(), all.size());
    for (const auto& c : RecordCases()) {
        SCOPED_TRACE(c.name);
        std::uint64_t before = in.Remaining();
        c.readAndCheck(in);
        EXPECT_EQ(before - in.Remaining(), c.bytes.size());
    }
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(in.Position(), all.size());
}

// Each record cut short by one byte (or more) fails as a whole, also after good records.
TEST_F(DiskCmdTest, TruncatedFileMakesEveryReaderFail) {
    for (const auto& c : RecordCases()) {
        SCOPED_TRACE(c.name);
        for (std::size_t keep = 0; keep < c.bytes.size(); ++keep) {
            Put("cut.bin", "\x01" + c.bytes.substr(0, keep));
            DiskFile in = DiskFile::OpenRead(PathOf("cut.bin"));
            EXPECT_EQ(in.ReadByte(), 1);
            EXPECT_THROW(c.readAndCheck(in), DiskIOError) << keep;
        }
    }
    Put("empty.bin", "");
    DiskFile in = DiskFile::OpenRead(PathOf("empty.bin"));
    EXPECT_THROW(in.ReadByte(), DiskIOError);
    EXPECT_THROW(in.ReadShortStr(), DiskIOError);
    EXPECT_EQ(in.ReadChars(0), "");
}

TEST_F(DiskCmdTest, HugeCountFailsWithoutAllocating) {
    Put("small.bin", "abc");
    DiskFile in = DiskFile::OpenRead(PathOf("small.bin"));
    EXPECT_THROW(in.ReadChars(std::numeric_limits<std::uint64_t>::max()), DiskIOError);
    EXPECT_THROW(in.ReadChars(4), DiskIOError);
    EXPECT_EQ(in.ReadChars(3), "abc");
}

TEST_F(DiskCmdTest, OverlongTextIsRefusedNotCut) {
    Put("old.zpj", "previous");
    const std::string text(300, 'q');
    for (auto write : {&DiskFile::WriteShortStr, &DiskFile::WriteChars}) {
        {
            DiskFile out = DiskFile::Create(PathOf("old.zpj"));
            out.WriteChars("ZPJ_0004");
            try {
                (out.*write)(text);
                ADD_FAILURE() << "300 characters accepted";
            } catch (const zfs::TextTooLongError& e) {
                EXPECT_EQ(e.Text(), text);
                EXPECT_EQ(std::string(e.what()),
                          "Text is longer than 255 characters [" + text + "]!");
            }
            EXPECT_EQ(out.Bytes(), "ZPJ_0004");
        } // abandoned without Commit
        EXPECT_EQ(Get("old.zpj"), "previous");
    }
    DiskFile out = DiskFile::Create(PathOf("x.bin"));
    EXPECT_THROW(out.WriteChars(std::string(256, 'c')), DiskIOError);
}

TEST_F(DiskCmdTest, WriterWritesOnlyOnCommit) {
    {
        DiskFile out = DiskFile::Create(PathOf("new.bin"));
        out.WriteDWord(7);
    }
    EXPECT_FALSE(fs::exists(dir / "new.bin"));

    Put("keep.bin", "old");
    {
        DiskFile out = DiskFile::Create(PathOf("keep.bin"));
        out.WriteChars("new");
        EXPECT_EQ(Get("keep.bin"), "old");
        out.Commit();
        // Closed after the commit.
        EXPECT_THROW(out.WriteByte(1), DiskIOError);
        EXPECT_THROW(out.Commit(), DiskIOError);
    }
    EXPECT_EQ(Get("keep.bin"), "new");

    DiskFile bad = DiskFile::Create(PathOf("missing-folder/x.bin"));
    bad.WriteByte(1);
    EXPECT_THROW(bad.Commit(), DiskIOError);
}

TEST_F(DiskCmdTest, WrongDirectionAndUnreadableFilesFail) {
    EXPECT_THROW(DiskFile::OpenRead(PathOf("absent.bin")), DiskIOError);
    EXPECT_THROW(DiskFile::OpenRead(PathOf("Sub")), DiskIOError);

    Put("r.bin", "abcd");
    DiskFile in = DiskFile::OpenRead(PathOf("r.bin"));
    EXPECT_THROW(in.WriteByte(1), DiskIOError);
    EXPECT_THROW(in.Commit(), DiskIOError);
    EXPECT_EQ(in.ReadChars(4), "abcd");

    DiskFile out = DiskFile::Create(PathOf("w.bin"));
    EXPECT_THROW(out.ReadByte(), DiskIOError);
}

TEST_F(DiskCmdTest, PathsFoldCaseAndTakeBackslashes) {
    Put("Sub/Data.BIN", "\x02\x01");
    DiskFile in = DiskFile::OpenRead(dir.string() + "\\SUB\\data.bin");
    EXPECT_EQ(in.ReadWord(), 0x0102);

    DiskFile out = DiskFile::Create(dir.string() + "/sub/DATA.bin");
    out.WriteChars("zz");
    out.Commit();
    EXPECT_EQ(Get("Sub/Data.BIN"), "zz"); // replaced, not a second file
}

TEST(DiskTextTest, FoldCaseAndReplaceSpaces) {
    EXPECT_EQ(zfs::FoldCase("main.Asm \xE4z", false), "MAIN.ASM \xE4Z");
    EXPECT_EQ(zfs::FoldCase("main.Asm", true), "main.Asm");
    EXPECT_EQ(zfs::ReplaceSpaces(" a b  c ", '_'), "_a_b__c_");
    EXPECT_EQ(zfs::ReplaceSpaces("a\tb", '_'), "a\tb");
}

TEST(DiskTextTest, RemoveFileExtLooksOnlyInTheFileName) {
    const std::pair<std::string, std::string> cases[] = {
        {"main.asm", "main"},
        {"a.b.c", "a.b"},
        {"noext", "noext"},
        {"", ""},
        {".profile", ".profile"}, // the first position is never taken
        {"src.v2/main", "src.v2/main"},
        {"src.v2\\main", "src.v2\\main"},
        {"C:.v2\\main", "C:.v2\\main"},
        {"src.v2/main.asm", "src.v2/main"},
        {"C:\\work.d\\prog.asm", "C:\\work.d\\prog"},
        {"x.y:z", "x.y:z"},
        {"dir/", "dir/"},
        {"dir/name.", "dir/name"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(zfs::RemoveFileExt(in), out) << in;
}

// Records what a secure delete reports, in order.
struct ProgressLog {
    std::vector<std::string> events;
    zfs::SecureDeleteProgress Hooks() {
        return {[this](const std::string& s) { events.push_back("status " + s); },
                [this](int p) { events.push_back("percent " + std::to_string(p)); },
                [this] { events.push_back("finished"); }};
    }
};

TEST_F(DiskCmdTest, SecureDeleteOverwritesInPlaceThenDeletes) {
    const std::string original(200000, '\xFF');
    Put("secret.bin", original);
    // A second name for the same data shows what the passes left on the disk.
    fs::create_hard_link(dir / "secret.bin", dir / "witness.bin");

    ProgressLog log;
    EXPECT_TRUE(zfs::SecureDeleteFile(PathOf("SECRET.BIN"), 2, log.Hooks()));
    EXPECT_FALSE(fs::exists(dir / "secret.bin"));

    std::string left = Get("witness.bin");
    ASSERT_EQ(left.size(), original.size());
    EXPECT_EQ(left.find('\xFF'), std::string::npos); // bytes 0-254 only

    ASSERT_GE(log.events.size(), 6u);
    EXPECT_EQ(log.events.front(), "status Deleting...");
    EXPECT_EQ(log.events[1], "percent 0");
    EXPECT_EQ(log.events.back(), "finished");
    std::vector<std::string> statuses;
    int last = -1;
    for (const auto& e : log.events) {
        if (e.rfind("status ", 0) == 0) {
            statuses.push_back(e);
            last = -1;
        } else if (e.rfind("percent ", 0) == 0) {
            int p = std::stoi(e.substr(8));
            EXPECT_GE(p, last);
            EXPECT_LE(p, 100);
            last = p;
        }
    }
    EXPECT_EQ(statuses,
              (std::vector<std::string>{"status Deleting...", "status Deleting [1 of 2]...",
                                        "status Deleting [2 of 2]..."}));
    EXPECT_EQ(log.events[log.events.size() - 2], "percent 100");
}

TEST_F(DiskCmdTest, SecureDeleteWithoutPassesAndOfEmptyFiles) {
    Put("plain.bin", "keep me");
    fs::create_hard_link(dir / "plain.bin", dir / "witness.bin");
    EXPECT_TRUE(zfs::SecureDeleteFile(PathOf("plain.bin"), 0));
    EXPECT_FALSE(fs::exists(dir / "plain.bin"));
    EXPECT_EQ(Get("witness.bin"), "keep me");

    Put("empty.bin", "");
    ProgressLog log;
    EXPECT_TRUE(zfs::SecureDeleteFile(PathOf("empty.bin"), 1, log.Hooks()));
    EXPECT_FALSE(fs::exists(dir / "empty.bin"));
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"status Deleting...", "percent 0",
                                        "status Deleting [1 of 1]...", "percent 100", "finished"}));
}

TEST_F(DiskCmdTest, SecureDeleteRefusesMissingFilesFoldersAndLinks) {
    ProgressLog log;
    EXPECT_FALSE(zfs::SecureDeleteFile(PathOf("absent.bin"), 3, log.Hooks()));
    EXPECT_EQ(log.events, std::vector<std::string>{"finished"});
    EXPECT_FALSE(zfs::SecureDeleteFile(PathOf("Sub"), 1));
    EXPECT_TRUE(fs::exists(dir / "Sub"));

    Put("target.bin", "precious");
    fs::create_symlink(dir / "target.bin", dir / "link.bin");
    EXPECT_FALSE(zfs::SecureDeleteFile(PathOf("link.bin"), 1));
    EXPECT_EQ(Get("target.bin"), "precious");
    EXPECT_TRUE(fs::is_symlink(dir / "link.bin"));
}

} // namespace
