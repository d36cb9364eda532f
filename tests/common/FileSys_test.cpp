#include "FileSys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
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

TEST_F(FileSysTest, ResolverTakesFirstOfTwoSpellingsInByteOrder) {
    std::ofstream(dir / "hello.asm") << "lower";
    std::ofstream(dir / "HELLO.ASM") << "upper";
    // "H" sorts before "h": the upper-case entry is the first match.
    EXPECT_EQ(zfs::ResolvePath((dir / "Hello.asm").string()), (dir / "HELLO.ASM").string());
    EXPECT_EQ(zfs::ResolvePath(dir.string() + "/SUB/HELLO.asm"),
              (dir / "Sub" / "Hello.ASM").string());
}

TEST_F(FileSysTest, AtomicWriteLeavesHardLinksToThePreviousFile) {
    // A new file takes the name; a hard link keeps what was there.
    std::string target = (dir / "out.bin").string();
    ASSERT_TRUE(zfs::AtomicWriteFile(target, "old"));
    fs::create_hard_link(target, dir / "link.bin");
    ASSERT_TRUE(zfs::AtomicWriteFile(target, "new"));
    std::string got;
    ASSERT_TRUE(zfs::ReadWholeFile((dir / "link.bin").string(), got));
    EXPECT_EQ(got, "old");
    ASSERT_TRUE(zfs::ReadWholeFile(target, got));
    EXPECT_EQ(got, "new");
}

TEST_F(FileSysTest, WriteFailingPartWayKeepsPreviousFileAndLeavesNoTemporary) {
    std::string target = (dir / "out.bin").string();
    ASSERT_TRUE(zfs::AtomicWriteFile(target, "previous"));
    // A child whose files may not grow past 1000 bytes: the write stops part-way with EFBIG.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1000, 1000};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        ::_exit(zfs::AtomicWriteFile(target, std::string(100000, 'x')) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write was reported as done";
    std::string got;
    ASSERT_TRUE(zfs::ReadWholeFile(target, got));
    EXPECT_EQ(got, "previous");
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Sub", "out.bin"}));
}

TEST_F(FileSysTest, AtomicWriteRefusesTargetsThatAreNoRegularFile) {
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, dir / "to-pipe");
    fs::create_directory(dir / "folder");
    // A device node like /dev/null, made here (where allowed) so that a fault cannot replace
    // the real one.
    const fs::path device = dir / "null";
    const bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    struct Case {
        std::string path;
        fs::file_type type;
    };
    const Case cases[] = {
        {fifo.string(), fs::file_type::fifo},
        {(dir / "to-pipe").string(), fs::file_type::fifo},
        {(dir / "folder").string(), fs::file_type::directory},
        {device.string(), fs::file_type::character},
    };
    for (const Case& c : cases) {
        if (c.path == device.string() && !haveDevice) continue;
        EXPECT_FALSE(zfs::AtomicWriteFile(c.path, "x")) << c.path;
        EXPECT_EQ(fs::status(c.path).type(), c.type) << c.path;
    }
    EXPECT_TRUE(fs::is_symlink(dir / "to-pipe"));
    // Nothing was left behind beside them.
    std::size_t entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, haveDevice ? 5u : 4u); // Sub, pipe, to-pipe, folder, null
}

TEST_F(FileSysTest, ReadFailingOnTheDiskIsAFalseReturnAndKeepsTheBuffer) {
    // /proc/self/mem is a regular file whose read at offset 0 fails with EIO, as a failing disk
    // or a dropped network mount does; a link to it is what a user would open.
    fs::create_symlink("/proc/self/mem", dir / "bad.asm");
    for (const std::string& path : {std::string("/proc/self/mem"), (dir / "bad.asm").string()}) {
        std::string got = "kept";
        EXPECT_FALSE(zfs::ReadWholeFile(path, got)) << path;
        EXPECT_EQ(got, "kept") << path;
    }
    // Files the size cannot tell about are read to their end, large ones whole.
    std::string got;
    ASSERT_TRUE(zfs::ReadWholeFile("/proc/self/status", got));
    EXPECT_NE(got.find("Pid:"), std::string::npos);
    std::string big(300000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(zfs::AtomicWriteFile((dir / "big.bin").string(), big));
    ASSERT_TRUE(zfs::ReadWholeFile((dir / "big.bin").string(), got));
    EXPECT_EQ(got, big);
    ASSERT_TRUE(zfs::AtomicWriteFile((dir / "empty.bin").string(), ""));
    ASSERT_TRUE(zfs::ReadWholeFile((dir / "empty.bin").string(), got));
    EXPECT_EQ(got, "");
}

} // namespace
