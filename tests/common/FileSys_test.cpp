#include "FileSys.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileSysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("zfs-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "Sub");
        std::ofstream(dir / "Sub" / "Hello.ASM") << "x";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(FileSysTest, ResolvesFoldedComponentsAndBackslashes) {
    std::string want = (dir / "Sub" / "Hello.ASM").string();
    EXPECT_EQ(zfs::ResolvePath(want), want);
    EXPECT_EQ(zfs::ResolvePath(dir.string() + "/sub/hello.asm"), want);
    EXPECT_EQ(zfs::ResolvePath(dir.string() + "\\SUB\\HELLO.asm"), want);
    // A missing last component keeps its spelling; the folder still resolves.
    EXPECT_EQ(zfs::ResolvePath(dir.string() + "/sub/New.bin"), (dir / "Sub" / "New.bin").string());
}

TEST_F(FileSysTest, FileExistsMeansRegularFile) {
    EXPECT_TRUE(zfs::FileExists((dir / "sub" / "hello.asm").string()));
    EXPECT_FALSE(zfs::FileExists((dir / "Sub").string()));
    EXPECT_FALSE(zfs::FileExists((dir / "nothing").string()));
}

TEST_F(FileSysTest, SameFileByIdentityOrFoldedPath) {
    EXPECT_TRUE(
        zfs::SameFile((dir / "Sub" / "Hello.ASM").string(), dir.string() + "/./SUB/hello.asm"));
    EXPECT_TRUE(zfs::SameFile((dir / "a.bin").string(), (dir / "A.BIN").string()));
    EXPECT_FALSE(zfs::SameFile((dir / "a.bin").string(), (dir / "b.bin").string()));
}

TEST_F(FileSysTest, AtomicWriteReplacesWholeFileOrNothing) {
    std::string target = (dir / "out.bin").string();
    ASSERT_TRUE(zfs::AtomicWriteFile(target, std::string("first")));
    ASSERT_TRUE(zfs::AtomicWriteFile(target, std::string("\0two", 4)));
    std::string got;
    ASSERT_TRUE(zfs::ReadWholeFile(target, got));
    EXPECT_EQ(got, std::string("\0two", 4));
    // A folder that does not exist: the write fails and leaves nothing behind.
    EXPECT_FALSE(zfs::AtomicWriteFile((dir / "none" / "x.bin").string(), "x"));
    std::size_t entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 2u); // Sub and out.bin
}

TEST_F(FileSysTest, AtomicWriteKeepsModeOfReplacedFile) {
    std::string target = (dir / "tool").string();
    ASSERT_TRUE(zfs::AtomicWriteFile(target, "v1"));
    fs::permissions(target, fs::perms(0750));
    ASSERT_TRUE(zfs::AtomicWriteFile(target, "v2"));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0750));
}

TEST_F(FileSysTest, AtomicWriterPublishesOnlyOnCommit) {
    std::string target = (dir / "out.txt").string();
    ASSERT_TRUE(zfs::AtomicWriteFile(target, "old"));
    auto count = [&] {
        std::size_t entries = 0;
        for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++entries;
        return entries;
    };
    {
        zfs::AtomicWriter out(target);
        ASSERT_TRUE(out.Write("new "));
        ASSERT_TRUE(out.Write("text"));
        std::string got;
        ASSERT_TRUE(zfs::ReadWholeFile(target, got));
        EXPECT_EQ(got, "old"); // nothing visible before the commit
        // abandoned: the temporary goes, the old file stays
    }
    std::string got;
    ASSERT_TRUE(zfs::ReadWholeFile(target, got));
    EXPECT_EQ(got, "old");
    EXPECT_EQ(count(), 2u);

    zfs::AtomicWriter out(target);
    ASSERT_TRUE(out.Write("new ") && out.Write("text"));
    ASSERT_TRUE(out.Commit());
    EXPECT_FALSE(out.Commit());
    ASSERT_TRUE(zfs::ReadWholeFile(target, got));
    EXPECT_EQ(got, "new text");
    EXPECT_EQ(count(), 2u);
}

TEST_F(FileSysTest, NoReplaceRenamesAndCommitsRefuseTakenNames) {
    const std::string a = (dir / "a").string(), b = (dir / "b").string();
    ASSERT_TRUE(zfs::AtomicWriteFile(a, "A"));
    ASSERT_TRUE(zfs::AtomicWriteFile(b, "B"));
    EXPECT_FALSE(zfs::RenameNoReplace(a, b));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_FALSE(zfs::RenameNoReplace(a, (dir / "Sub").string()));
    EXPECT_TRUE(zfs::RenameNoReplace(a, (dir / "c").string()));

    zfs::AtomicWriter out(b);
    ASSERT_TRUE(out.Write("new"));
    EXPECT_FALSE(out.CommitNew());
    std::string got;
    ASSERT_TRUE(zfs::ReadWholeFile(b, got));
    EXPECT_EQ(got, "B");
    std::size_t entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 3u); // Sub, b, c: no temporary left
}

} // namespace
