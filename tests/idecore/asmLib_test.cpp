#include "asmLib.h"

#include "Bytes_support.h"
#include "Prompt_support.h"
#include "TempDir_support.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using ide::TLib;
using idetest::D;
using idetest::E;
using idetest::Q;
using idetest::S;
using idetest::TempDirTest;
using idetest::W;

std::string Widths() {
    return W(7) + W(64) + W(160) + W(160) + W(128) + W(128) + W(128) + W(160);
}

// The package head up to the widths, with the library file name lib.
std::string Head(std::string_view lib = "mylib.zlb") {
    return "ZLP_0001" + S(lib) + S("Macros") + S("Ann") + S("C:\\out\\my (Initial).zds") + S("") +
           S("Asm|*.asm") + Widths();
}

// One packed member: folder, flags, description, embedded file.
std::string Member(std::string_view folder, std::string_view flags, std::string_view name,
                   std::string_view data) {
    return S(folder) + std::string(flags) + S("d") + E(name, data);
}

// mylib.zlp: a member without folder, one in "inc", one in "C:\shared\".
std::string SamplePackage() {
    return Head() + D(3) + Member("", "\1\1\1", "a.inc", "A") +
           Member("inc", std::string("\0\1\0", 3), "b.inc", "B") +
           Member("C:\\shared\\", "\1\1\1", "c.inc", "C");
}

class LibInstallTest : public TempDirTest, public idetest::ScriptedAnswers {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::filesystem::create_directories(dir / "work");
        cfg.Libs = {TLib{"other", "", "/x/other.zlb"}};
    }

    ide::LibInstallResult Install(std::string_view bytes, std::deque<bool> answers = {}) {
        Write("mylib.zlp", bytes);
        return ide::InstallLibPackage(Path("mylib.zlp"), Path("work"), cfg,
                                      Script(std::move(answers)));
    }

    ide::Config cfg;
};

TEST_F(LibInstallTest, ExtractsTheMembersWritesTheLibraryAndAddsTheEntry) {
    ide::LibInstallResult r = Install(SamplePackage());
    ASSERT_TRUE(r) << r.message;
    const std::string f = Path("work/mylib");
    EXPECT_EQ(r.libraryFile, f + "/mylib.zlb");
    EXPECT_EQ(Read("work/mylib/a.inc"), "A");
    EXPECT_EQ(Read("work/mylib/inc/b.inc"), "B");
    EXPECT_EQ(Read("work/mylib/shared/c.inc"), "C");
    EXPECT_EQ(Read("work/mylib/mylib.zlb"),
              "ZLB_0001" + S("Macros") + S("Ann") + S(f + "/my (Initial).zds") + S("") +
                  S("Asm|*.asm") + Widths() + D(3) + S(f + "/a.inc") + S("") + "\1\1\1" + S("d") +
                  S(f + "/inc/b.inc") + S("inc") + std::string("\0\1\0", 3) + S("d") +
                  S(f + "/shared/c.inc") + S("C:\\shared\\") + "\1\1\1" + S("d"));
    ASSERT_EQ(cfg.Libs.size(), 2u);
    EXPECT_EQ(cfg.Libs[1].name, "mylib");
    EXPECT_EQ(cfg.Libs[1].description, "Macros");
    EXPECT_EQ(cfg.Libs[1].path, f + "/mylib.zlb");
    EXPECT_EQ(cfg.LibIndex, 1);
    EXPECT_TRUE(asked.empty());
}

TEST_F(LibInstallTest, InstallingAgainAsksBeforeEachFileAndUpdatesTheEntry) {
    ASSERT_TRUE(Install(SamplePackage()));
    Put("work/mylib/a.inc", "mine");
    Put("work/mylib/inc/b.inc", "mine");
    cfg.Libs[1] = TLib{"renamed", "old", Path("work/MYLIB/mylib.ZLB")};
    cfg.Libs.push_back(TLib{"third", "", "/x/third.zlb"});
    cfg.LibIndex = 2;

    const std::string newer = Head() + D(3) + Member("", "\1\1\1", "a.inc", "A2") +
                              Member("inc", "\1\1\1", "b.inc", "B2") +
                              Member("C:\\shared\\", "\1\1\1", "c.inc", "C2");
    ide::LibInstallResult r = Install(newer, {true, false, true});
    ASSERT_TRUE(r) << r.message;
    const std::string f = Path("work/mylib");
    EXPECT_EQ(asked, (std::vector<std::string>{"Overwrite [" + f + "/a.inc]?",
                                               "Overwrite [" + f + "/inc/b.inc]?",
                                               "Overwrite [" + f + "/shared/c.inc]?"}));
    EXPECT_EQ(Read("work/mylib/a.inc"), "A2");
    EXPECT_EQ(Read("work/mylib/inc/b.inc"), "mine");
    EXPECT_EQ(Read("work/mylib/shared/c.inc"), "C2");
    ASSERT_EQ(cfg.Libs.size(), 3u);
    EXPECT_EQ(cfg.Libs[1].name, "mylib");
    EXPECT_EQ(cfg.Libs[1].description, "Macros");
    EXPECT_EQ(cfg.Libs[1].path, f + "/mylib.zlb");
    EXPECT_EQ(cfg.LibIndex, 1);
}

TEST_F(LibInstallTest, RefusesHostilePackagesBeforeWritingAnything) {
    const std::string whole = SamplePackage();
    std::vector<std::pair<std::string, std::string>> cases = {
        {"foreign signature", "ZLB_0001" + whole.substr(8)},
        {"empty", ""},
        {"huge packed count", Head() + D(0xFFFFFFFFu) + Member("", "\1\1\1", "a.inc", "A")},
        {"huge column count",
         "ZLP_0001" + S("l.zlb") + S("") + S("") + S("") + S("") + S("") + W(0xFFFF) + W(1)},
        {"size past end", Head() + D(1) + S("") + "\1\1\1" + S("") + S("a") + Q(100) + "x"},
        {"huge size", Head() + D(1) + S("") + "\1\1\1" + S("") + S("a") + Q(~0ull) + "x"},
    };
    for (std::string_view lib :
         {"", ".", "..", "../evil.zlb", "a/b.zlb", "C:x.zlb", "..zlb", "...", "a\rb.zlb"})
        cases.emplace_back("library name " + std::string(lib), Head(lib) + D(0));
    for (std::string_view name : {"..", "../x", "a/b", "..\\x", "/etc/x", "C:x", "a\nb"})
        cases.emplace_back("member name " + std::string(name),
                           Head() + D(1) + Member("", "\1\1\1", name, "x"));
    for (std::string_view folder : {"..", "../x", "a/../..", "a\\..\\..\\x", "/..", "\\..\\x",
                                    "C:..", "C:\\..\\x", "x/..", "a\x01"})
        cases.emplace_back("member folder " + std::string(folder),
                           Head() + D(1) + Member(folder, "\1\1\1", "a.inc", "A"));
    for (std::size_t n = 0; n < whole.size(); ++n)
        cases.emplace_back("cut at " + std::to_string(n), whole.substr(0, n));
    // A member that would be extracted where the library file goes.
    for (std::string_view folder : {"", ".", "C:\\", "./.", "./"})
        for (std::string_view name : {"mylib.zlb", "MyLib.ZLB"})
            cases.emplace_back("member on the library file " + std::string(folder) +
                                   std::string(name),
                               Head() + D(2) + Member("", "\1\1\1", "a.inc", "A") +
                                   Member(folder, "\1\1\1", name, "X"));

    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        ide::LibInstallResult r = Install(bytes);
        EXPECT_EQ(r.message, "[" + Path("mylib.zlp") + "] is not a valid Library Package!");
        auto tree = Tree();
        EXPECT_EQ(tree,
                  (std::map<std::string, std::string>{{"mylib.zlp", bytes}, {"work", "<dir>"}}));
        ASSERT_EQ(cfg.Libs.size(), 1u);
        EXPECT_EQ(cfg.Libs[0].path, "/x/other.zlb");
    }
    // The same shapes with safe names install.
    for (std::string_view folder : {"a/b", "C:", "\\\\x\\", "C:/x/./y", "..x"})
        EXPECT_TRUE(Install(Head() + D(1) + Member(folder, "\1\1\1", "a.inc", "A"))) << folder;
}

TEST_F(LibInstallTest, APathTooLongForTheLibraryFileStopsBeforeAnythingIsWritten) {
    const std::string folder(250, 'f');
    const std::string bytes = Head() + D(1) + Member(folder, "\1\1\1", "a.inc", "A");
    ide::LibInstallResult r = Install(bytes);
    EXPECT_EQ(r.message.rfind("Text is longer than 255 characters [", 0), 0u) << r.message;
    EXPECT_EQ(Tree(),
              (std::map<std::string, std::string>{{"mylib.zlp", bytes}, {"work", "<dir>"}}));
    EXPECT_EQ(cfg.Libs.size(), 1u);
}

TEST_F(LibInstallTest, AFailedExtractionLeavesTheListUnchanged) {
    Put("work/mylib/inc", "a file where the folder should be");
    ide::LibInstallResult r = Install(SamplePackage());
    EXPECT_EQ(r.message, "Could not write [" + Path("work/mylib/inc") + "]!");
    EXPECT_EQ(cfg.Libs.size(), 1u);
    EXPECT_EQ(Tree().count("work/mylib/mylib.zlb"), 0u);
}

// A link already below the browser's folder never leads a member out of it.
TEST_F(LibInstallTest, ALinkOnTheWayRefusesThePackageAndChangesNothing) {
    namespace fs = std::filesystem;
    Put("outside/kept.txt", "theirs");
    const fs::path outside = dir / "outside";
    struct Case {
        const char* what;
        const char* link; // below work/
        fs::path to;
        const char* refused;
    };
    const Case cases[] = {
        {"member folder", "mylib/inc", outside, "mylib/inc"},
        {"folder of a drive member", "mylib/shared", outside, "mylib/shared"},
        {"library folder", "mylib", outside, "mylib"},
        {"dangling member folder", "mylib/inc", outside / "none", "mylib/inc"},
        {"member folder by folding", "mylib/INC", outside, "mylib/inc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "work");
        fs::create_directories((dir / "work" / c.link).parent_path());
        fs::create_symlink(c.to, dir / "work" / c.link);
        Write("mylib.zlp", SamplePackage());
        const auto before = Entries();
        ide::LibInstallResult r = Install(SamplePackage());
        EXPECT_FALSE(r);
        EXPECT_EQ(r.message, "Could not write [" + Path("work") + "/" + c.refused + "]!");
        EXPECT_EQ(Entries(), before);
        EXPECT_EQ(cfg.Libs.size(), 1u);
    }
    EXPECT_TRUE(asked.empty());
}

// A link where a member or the library file goes is replaced only on Yes, never written
// through.
TEST_F(LibInstallTest, ALinkAtAFileIsReplacedOnlyAfterTheQuestion) {
    namespace fs = std::filesystem;
    Put("outside/kept.txt", "theirs");
    const std::string f = Path("work/mylib");
    struct Case {
        const char* link; // below work/mylib/
        fs::path to;
    };
    const Case cases[] = {
        {"a.inc", dir / "outside" / "kept.txt"},
        {"inc/b.inc", dir / "outside" / "new.inc"},
        {"mylib.zlb", dir / "outside" / "kept.txt"},
    };
    for (const Case& c : cases) {
        for (bool yes : {false, true}) {
            SCOPED_TRACE(std::string(c.link) + (yes ? ", Yes" : ", No"));
            fs::remove_all(dir / "work");
            fs::create_directories((dir / "work/mylib" / c.link).parent_path());
            fs::create_symlink(c.to, dir / "work/mylib" / c.link);
            cfg.Libs.resize(1);
            asked.clear();
            ide::LibInstallResult r = Install(SamplePackage(), {yes});
            ASSERT_TRUE(r) << r.message;
            EXPECT_EQ(asked, std::vector<std::string>{"Overwrite [" + f + "/" + c.link + "]?"});
            const bool isLibrary = std::string_view(c.link) == "mylib.zlb";
            EXPECT_EQ(fs::symlink_status(dir / "work/mylib" / c.link).type(),
                      yes ? fs::file_type::regular : fs::file_type::symlink);
            // Declining the library file leaves the list as it was.
            EXPECT_EQ(cfg.Libs.size(), isLibrary && !yes ? 1u : 2u);
            EXPECT_EQ(r.libraryFile, isLibrary && !yes ? "" : f + "/mylib.zlb");
            EXPECT_EQ(Entries("outside"),
                      (std::map<std::string, std::string>{{"kept.txt", "theirs"}}));
        }
    }
}

TEST(LibList, StoreChecksTheFieldsAndPathsOfOtherEntries) {
    ide::Config cfg;
    cfg.Libs = {TLib{"a", "", "/l/A.zlb"}, TLib{"b", "", "/l/B.zlb"}};
    struct Case {
        int edit;
        TLib entry;
        std::string message;
    };
    const Case refused[] = {
        {-1, TLib{"", "d", "/l/c.zlb"}, "Name expected!"},
        {-1, TLib{"c", "d", ""}, "FileName expected!"},
        {-1, TLib{"c", "d", "/L/a.ZLB"}, "File already used by other library [/L/a.ZLB]!"},
        {0, TLib{"c", "d", "/l/b.zlb"}, "File already used by other library [/l/b.zlb]!"},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(ide::StoreLibEntry(cfg, c.edit, c.entry).message, c.message);
        EXPECT_EQ(cfg.Libs.size(), 2u);
        EXPECT_EQ(cfg.Libs[0].name, "a");
        EXPECT_EQ(cfg.LibIndex, 0);
    }
    ASSERT_TRUE(ide::StoreLibEntry(cfg, 1, TLib{"B2", "d", "/L/b.ZLB"})); // its own path
    EXPECT_EQ(cfg.Libs[1].name, "B2");
    EXPECT_EQ(cfg.LibIndex, 1);
    ASSERT_TRUE(ide::StoreLibEntry(cfg, -1, TLib{"c", "", "/l/c.zlb"}));
    EXPECT_EQ(cfg.Libs.size(), 3u);
    EXPECT_EQ(cfg.LibIndex, 2);
}

TEST(LibList, RemoveSelectsTheSamePositionOrTheNewLast) {
    idetest::ScriptedAnswers answers;
    ide::Config cfg;
    cfg.Libs = {TLib{"a", "", "/a"}, TLib{"b", "", "/b"}, TLib{"c", "", "/c"}};
    EXPECT_EQ(ide::RemoveLibEntry(cfg, -1, answers.Script({})).message, "No library selected!");
    ASSERT_TRUE(ide::RemoveLibEntry(cfg, 2, answers.Script({false})));
    EXPECT_EQ(cfg.Libs.size(), 3u);
    ASSERT_TRUE(ide::RemoveLibEntry(cfg, 2, answers.Script({true})));
    EXPECT_EQ(answers.asked, (std::vector<std::string>{"Do you want to remove [c]?",
                                                       "Do you want to remove [c]?"}));
    EXPECT_EQ(cfg.LibIndex, 1);
    ASSERT_TRUE(ide::RemoveLibEntry(cfg, 0, answers.Script({true})));
    EXPECT_EQ(cfg.LibIndex, 0);
    EXPECT_EQ(cfg.Libs[0].name, "b");
    ASSERT_TRUE(ide::RemoveLibEntry(cfg, 0, answers.Script({true})));
    EXPECT_TRUE(cfg.Libs.empty());
    EXPECT_EQ(cfg.LibIndex, 0);
    EXPECT_EQ(ide::RefreshLibIndex(cfg), -1);

    cfg.Libs = {TLib{"a", "", "/a"}, TLib{"b", "", "/b"}};
    cfg.LibIndex = 5;
    EXPECT_EQ(ide::RefreshLibIndex(cfg), 1);
    EXPECT_EQ(cfg.LibIndex, 1);
}

} // namespace
