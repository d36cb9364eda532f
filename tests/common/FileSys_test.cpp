#include "FileSys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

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

// Every entry below a folder, relative path -> contents ("<dir>", or "-> target" for a link).
std::map<std::string, std::string> TreeOf(const fs::path& top) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(top)) {
        std::string rel = fs::relative(e.path(), top).string();
        if (e.is_symlink())
            out[rel] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_directory())
            out[rel] = "<dir>";
        else
            out[rel] = std::string(std::istreambuf_iterator<char>(std::ifstream(e.path()).rdbuf()),
                                   std::istreambuf_iterator<char>());
    }
    return out;
}

TEST_F(FileSysTest, FoldersBeneathABaseNeverPassALink) {
    const fs::path base = dir / "base", outside = dir / "outside";
    struct Case {
        const char* what;
        std::function<void()> plant;
        std::string sub;
        int err;
    };
    const Case cases[] = {
        {"link to a folder", [&] { fs::create_directory_symlink(outside, base / "a"); }, "a/b",
         ELOOP},
        {"link deeper down",
         [&] {
             fs::create_directories(base / "a");
             fs::create_directory_symlink(outside, base / "a" / "b");
         },
         "a\\b\\c", ELOOP},
        {"link as the folder itself", [&] { fs::create_directory_symlink(outside, base / "a"); },
         "a", ELOOP},
        {"link found by folding", [&] { fs::create_directory_symlink(outside, base / "A"); }, "a/b",
         ELOOP},
        {"dangling link", [&] { fs::create_symlink(outside / "none", base / "a"); }, "a/b", ELOOP},
        {"file in the way", [&] { std::ofstream(base / "a") << "f"; }, "a/b", ENOTDIR},
        {"up and out", [] {}, "a/../../outside", EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(base);
        fs::remove_all(outside);
        fs::create_directories(base);
        fs::create_directories(outside);
        c.plant();
        const auto before = TreeOf(dir);
        errno = 0;
        EXPECT_FALSE(zfs::FolderBeneathUsable(base.string(), c.sub));
        EXPECT_EQ(errno, c.err);
        for (bool create : {false, true}) {
            errno = 0;
            zfs::Fd fd = zfs::OpenFolderBeneath(base.string(), c.sub, create);
            EXPECT_EQ(fd.get(), -1);
            EXPECT_EQ(errno, c.err);
        }
        EXPECT_EQ(TreeOf(dir), before);
    }
}

TEST_F(FileSysTest, FoldersBeneathABaseAreMadeAndFoundIgnoringCase) {
    // The base itself is followed: the user chose it.
    fs::create_directories(dir / "real" / "Old");
    fs::create_directory_symlink(dir / "real", dir / "chosen");
    const std::string base = (dir / "chosen").string();
    EXPECT_TRUE(zfs::FolderBeneathUsable(base, "old/New/./x"));
    EXPECT_TRUE(zfs::FolderBeneathUsable((dir / "missing").string(), "a"));
    errno = 0;
    EXPECT_EQ(zfs::OpenFolderBeneath(base, "old/New", false).get(), -1);
    EXPECT_EQ(errno, ENOENT);
    zfs::Fd fd = zfs::OpenFolderBeneath(base, "old\\New//x", true);
    ASSERT_GE(fd.get(), 0);
    EXPECT_TRUE(fs::is_directory(dir / "real" / "Old" / "New" / "x"));
    EXPECT_FALSE(fs::exists(dir / "real" / "old"));
    ASSERT_TRUE(zfs::AtomicWriteFileAt(fd.get(), "f.txt", "in x"));
    EXPECT_EQ(TreeOf(dir / "real" / "Old" / "New" / "x"),
              (std::map<std::string, std::string>{{"f.txt", "in x"}}));
    EXPECT_GE(zfs::OpenFolderBeneath(base, "", false).get(), 0);
}

TEST_F(FileSysTest, WritingBeneathReplacesALinkAndNeverItsTarget) {
    fs::create_directories(dir / "outside");
    std::ofstream(dir / "outside" / "kept.txt") << "theirs";
    const fs::path to = dir / "to";
    fs::create_directories(to);
    fs::create_symlink(dir / "outside" / "kept.txt", to / "file.txt");
    fs::create_symlink(dir / "outside" / "none.txt", to / "dangling.txt");
    fs::create_directory_symlink(dir / "outside", to / "folder");
    std::ofstream(to / "Mixed.TXT") << "old";
    zfs::Fd fd = zfs::OpenFolderBeneath(to.string(), "", false);
    ASSERT_GE(fd.get(), 0);

    bool exists = false;
    EXPECT_EQ(zfs::EntryIn(fd.get(), "dangling.txt", exists), "dangling.txt");
    EXPECT_TRUE(exists);
    EXPECT_EQ(zfs::EntryIn(fd.get(), "mixed.txt", exists), "Mixed.TXT");
    EXPECT_TRUE(exists);
    EXPECT_EQ(zfs::EntryIn(fd.get(), "new.txt", exists), "new.txt");
    EXPECT_FALSE(exists);

    for (const char* name : {"file.txt", "dangling.txt", "folder", "Mixed.TXT"}) {
        EXPECT_TRUE(zfs::AtomicWriteFileAt(fd.get(), name, "mine")) << name;
        EXPECT_EQ(fs::symlink_status(to / name).type(), fs::file_type::regular) << name;
    }
    for (const char* name : {"", ".", "..", "a/b"})
        EXPECT_FALSE(zfs::AtomicWriteFileAt(fd.get(), name, "x")) << name;
    fs::create_directory(to / "sub");
    EXPECT_FALSE(zfs::AtomicWriteFileAt(fd.get(), "sub", "x"));
    EXPECT_EQ(TreeOf(dir / "outside"),
              (std::map<std::string, std::string>{{"kept.txt", "theirs"}}));
    EXPECT_EQ(TreeOf(to), (std::map<std::string, std::string>{{"dangling.txt", "mine"},
                                                              {"file.txt", "mine"},
                                                              {"folder", "mine"},
                                                              {"Mixed.TXT", "mine"},
                                                              {"sub", "<dir>"}}));
}

} // namespace
