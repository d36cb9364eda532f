#include "asmPack.h"

#include "DiskCmd.h"
#include "asmCfg.h"
#include "asmProj.h"

#include "Bytes_support.h"
#include "Prompt_support.h"
#include "TempDir_support.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using ide::TProject;
using idetest::D;
using idetest::E;
using idetest::S;
using idetest::TempDirTest;

class PackageTest : public TempDirTest, public idetest::ScriptedAnswers {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        cfg.SetDefaultConfig(dir.string());
    }

    // A project with every kind of entry: present, missing, empty and empty-sized files.
    TProject Sample() {
        Put("src/main.asm", "nop\r\n");
        Put("ids/init.zds", "I");
        Put("src/a.inc", "AB");
        Put("src/empty.inc", "");
        TProject p;
        ide::ResetProject(p, cfg.BuildCfg);
        p.mainSource = Path("src/main.asm");
        p.initSource = Path("ids/init.zds");
        p.endSource = "";
        p.outputFile = Path("out.com"); // not packed
        p.fileFolder = "";              // becomes "Files"
        p.fileFilters = "F|*.f";
        p.exeFilters = "E|*.e";
        p.defext = "f";
        p.extraFile = Path("gone.txt"); // missing: an empty name
        p.files = {{Path("src/a.inc")}, {Path("src/empty.inc")}};
        p.todo = {{"[OK]", "Fix it", "a.inc"}};
        return p;
    }

    static std::string SamplePackage() {
        return "ZPK_0004" + S("Files") + S("F|*.f") + S("E|*.e") + S("f") +
               E("main.asm", "nop\r\n") + E("init.zds", "I") + S("") + S("") + D(2) +
               E("a.inc", "AB") + E("empty.inc", "") + D(1) + S("[OK]") + S("Fix it") + S("a.inc");
    }

    ide::Config cfg;
};

TEST_F(PackageTest, EmbeddedRecordByteForByte) {
    Put("f/main.asm", "nop\r\n");
    zfs::DiskFile out = zfs::DiskFile::Create("");
    ide::PackFile(out, Path("f/main.asm"));
    ide::PackFile(out, Path("f/missing.asm"));
    ide::PackFile(out, "");
    EXPECT_EQ(out.Bytes(), std::string("\x08main.asm\x05\0\0\0\0\0\0\0nop\r\n\0\0", 24));

    zfs::DiskFile in = zfs::DiskFile::FromBytes("", out.Bytes());
    ide::TEmbeddedFile f = ide::ReadEmbeddedFile(in);
    EXPECT_EQ(f.name, "main.asm");
    EXPECT_EQ(f.data, "nop\r\n");
    EXPECT_EQ(ide::ReadEmbeddedFile(in).name, "");
}

TEST_F(PackageTest, CreateWritesTheNewestVersionByteForByte) {
    TProject p = Sample();
    ASSERT_TRUE(ide::CreatePackage(Path("Proj.zpk"), p));
    EXPECT_EQ(Read("Proj.zpk"), SamplePackage());
    EXPECT_EQ(p.fileFolder, "Files");
}

TEST_F(PackageTest, CreateThenExtractReproducesTheProject) {
    TProject p = Sample();
    ASSERT_TRUE(ide::CreatePackage(Path("Proj.zpk"), p));
    TProject before = p;

    ide::ExtractResult r = ide::ExtractPackage(Path("Proj.zpk"), Path("browse"), Script({}));
    ASSERT_TRUE(r) << r.message;
    std::string b = Path("browse/Proj");
    EXPECT_EQ(r.folder, b);
    EXPECT_EQ(r.projectFile, b + "/Proj.zpj");
    EXPECT_EQ(Read("browse/Proj/main.asm"), "nop\r\n");
    EXPECT_EQ(Read("browse/Proj/IDS/init.zds"), "I");
    EXPECT_EQ(Read("browse/Proj/Files/a.inc"), "AB");
    auto tree = Tree();
    EXPECT_EQ(tree["browse/Proj/EDS"], "<dir>");
    EXPECT_EQ(tree.count("browse/Proj/Files/empty.inc"), 0u); // size 0: listed, not written

    TProject q;
    ASSERT_TRUE(ide::LoadProject(r.projectFile, cfg, q));
    EXPECT_EQ(q.mainSource, b + "/main.asm");
    EXPECT_EQ(q.initSource, b + "/IDS/init.zds");
    EXPECT_EQ(q.endSource, "");
    EXPECT_EQ(q.outputFile, "");
    EXPECT_EQ(q.extraFile, "");
    EXPECT_EQ(q.fileFolder, "Files");
    EXPECT_EQ(q.fileFilters, "F|*.f");
    EXPECT_EQ(q.exeFilters, "E|*.e");
    EXPECT_EQ(q.defext, "f");
    ASSERT_EQ(q.files.size(), 2u);
    EXPECT_EQ(q.files[0].path, b + "/Files/a.inc");
    EXPECT_EQ(q.files[1].path, b + "/Files/empty.inc");
    ASSERT_EQ(q.todo.size(), 1u);
    EXPECT_EQ(q.todo[0].status, "[OK]");
    EXPECT_EQ(q.todo[0].action, "Fix it");
    EXPECT_EQ(q.todo[0].fileName, "a.inc");
    EXPECT_EQ(p.mainSource, before.mainSource); // the open project stays as it was
}

TEST_F(PackageTest, ReadsEveryVersion) {
    struct Case {
        int version;
        std::string folder;
        std::string filters;
        std::string extra;
        std::size_t todo;
    };
    for (const Case& c : {Case{1, "Files", "", "", 0}, Case{2, "Src", "", "", 0},
                          Case{3, "Src", "", "", 1}, Case{4, "Src", "F", "x.txt", 1}}) {
        SCOPED_TRACE(c.version);
        std::string bytes = "ZPK_000" + std::to_string(c.version);
        if (c.version >= 2) bytes += S("Src");
        if (c.version >= 4) bytes += S("F") + S("E") + S("f");
        bytes += E("m.asm", "M") + S("") + S("");
        if (c.version >= 4) bytes += E("x.txt", "X");
        bytes += D(1) + E("a.inc", "A");
        if (c.version >= 3) bytes += D(1) + S("") + S("Do") + S("");
        ide::TPackage pkg;
        ASSERT_TRUE(ide::ParsePackage(bytes, pkg));
        EXPECT_EQ(pkg.version, c.version);
        EXPECT_EQ(pkg.fileFolder, c.folder);
        EXPECT_EQ(pkg.fileFilters, c.filters);
        EXPECT_EQ(pkg.extraFile.name, c.extra);
        EXPECT_EQ(pkg.mainSource.data, "M");
        ASSERT_EQ(pkg.files.size(), 1u);
        EXPECT_EQ(pkg.files[0].data, "A");
        EXPECT_EQ(pkg.todo.size(), c.todo);
    }
}

TEST_F(PackageTest, Version2ExtractsWithoutToDoRowsAndWithEmptyFilters) {
    // A drive and outer separators of the file folder go, as in a library package; the
    // project keeps the folder as stored.
    for (std::string folder : {"Src", "C:\\Src\\", "\\Src", "C:Src/"}) {
        SCOPED_TRACE(folder);
        std::filesystem::remove_all(dir / "Old");
        Write("Old.zpk",
              "ZPK_0002" + S(folder) + E("m.asm", "M") + S("") + S("") + D(1) + E("a.inc", "A"));
        ide::ExtractResult r = ide::ExtractPackage(Path("Old.zpk"), dir.string(), Script({}));
        ASSERT_TRUE(r) << r.message;
        EXPECT_EQ(Read("Old/Src/a.inc"), "A");
        TProject q;
        ASSERT_TRUE(ide::LoadProject(r.projectFile, cfg, q));
        EXPECT_EQ(q.files[0].path, Path("Old/Src/a.inc"));
        EXPECT_EQ(q.fileFolder, folder);
        EXPECT_EQ(q.fileFilters, "");
        EXPECT_EQ(q.defext, "");
        EXPECT_TRUE(q.todo.empty());
    }
}

TEST_F(PackageTest, RefusesMalformedPackagesBeforeWritingAnything) {
    const std::string head = "ZPK_0004" + S("Files") + S("") + S("") + S("");
    std::vector<std::pair<std::string, std::string>> cases = {
        {"foreign signature", "ZPK_0005" + SamplePackage().substr(8)},
        {"project file", "ZPJ_0004" + SamplePackage().substr(8)},
        {"empty", ""},
        {"folder up", "ZPK_0004" + S("a/../..") + S("") + S("") + S("") + S("") + S("") + S("") +
                          S("") + D(0) + D(0)},
        {"folder up, backslash", "ZPK_0002" + S("..\\x") + S("") + S("") + S("") + D(0)},
        {"folder up behind a drive", "ZPK_0002" + S("C:..\\x") + S("") + S("") + S("") + D(0)},
        {"size past end", head + S("m") + idetest::Q(6) + "12345"},
        {"huge size", head + S("m") + idetest::Q(~0ull) + "1"},
        {"huge file count", head + S("") + S("") + S("") + S("") + D(0xFFFFFFFFu)},
        {"huge to-do count", head + S("") + S("") + S("") + S("") + D(0) + D(0x40000000u)},
    };
    // An embedded name in slot 0-3 (build files, extra file) or 4 (a project file).
    auto withName = [&head](int slot, const std::string& name) {
        std::string out = head;
        for (int i = 0; i < 4; ++i) out += i == slot ? E(name, "x") : S("");
        out += slot == 4 ? D(1) + E(name, "x") : D(0);
        return out + D(0);
    };
    const std::pair<int, std::string> names[] = {{0, ".."},    {0, "../x"}, {1, "/etc/x"},
                                                 {2, "C:\\x"}, {3, "a\nb"}, {4, "."}};
    for (const auto& [slot, name] : names) {
        ide::TPackage pkg;
        ASSERT_TRUE(ide::ParsePackage(withName(slot, "plain"), pkg)) << slot;
        cases.emplace_back("name " + name, withName(slot, name));
    }
    std::string whole = SamplePackage();
    for (std::size_t n = 0; n < whole.size(); ++n)
        cases.emplace_back("cut at " + std::to_string(n), whole.substr(0, n));

    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        ide::TPackage pkg;
        EXPECT_FALSE(ide::ParsePackage(bytes, pkg));
        Write("Bad.zpk", bytes);
        auto before = Tree();
        ide::ExtractResult r = ide::ExtractPackage(Path("Bad.zpk"), Path("browse"), Script({}));
        EXPECT_FALSE(r);
        EXPECT_EQ(r.message, "This is not a valid Project Package [" + Path("Bad.zpk") + "]!");
        EXPECT_EQ(Tree(), before);
    }
    EXPECT_TRUE(asked.empty());
}

TEST_F(PackageTest, ExtractingAgainAsksBeforeEachExistingFile) {
    TProject p = Sample();
    ASSERT_TRUE(ide::CreatePackage(Path("Proj.zpk"), p));
    ASSERT_TRUE(ide::ExtractPackage(Path("Proj.zpk"), Path("b"), Script({})));
    Write("b/Proj/main.asm", "mine");
    Write("b/Proj/Proj.zpj", "my project");

    std::string b = Path("b/Proj");
    const std::vector<std::string> questions = {
        "Overwrite [" + b + "/main.asm]?", "Overwrite [" + b + "/IDS/init.zds]?",
        "Overwrite [" + b + "/Files/a.inc]?", "Overwrite [" + b + "/Proj.zpj]?"};

    ide::ExtractResult no =
        ide::ExtractPackage(Path("Proj.zpk"), Path("b"), Script({false, false, false, false}));
    ASSERT_TRUE(no) << no.message;
    EXPECT_EQ(asked, questions);
    EXPECT_EQ(no.projectFile, "");
    EXPECT_EQ(Read("b/Proj/main.asm"), "mine");
    EXPECT_EQ(Read("b/Proj/Proj.zpj"), "my project");

    asked.clear();
    ide::ExtractResult yes =
        ide::ExtractPackage(Path("Proj.zpk"), Path("b"), Script({true, true, true, true}));
    ASSERT_TRUE(yes) << yes.message;
    EXPECT_EQ(asked, questions);
    EXPECT_EQ(Read("b/Proj/main.asm"), "nop\r\n");
    EXPECT_EQ(yes.projectFile, b + "/Proj.zpj");
    TProject q;
    EXPECT_TRUE(ide::LoadProject(yes.projectFile, cfg, q));
}

// A link already in the browser's folder never leads the package out of it.
TEST_F(PackageTest, ExtractingRefusesALinkOnTheWayAndChangesNothing) {
    TProject p = Sample();
    ASSERT_TRUE(ide::CreatePackage(Path("Proj.zpk"), p));
    Put("outside/kept.txt", "theirs");
    namespace fs = std::filesystem;
    const fs::path outside = dir / "outside";
    struct Case {
        const char* what;
        const char* link; // below b/, made with the folders before it
        fs::path to;
        const char* refused; // the folder named, below b/
    };
    const Case cases[] = {
        {"file folder", "Proj/Files", outside, "Proj/Files"},
        {"IDS folder", "Proj/IDS", outside, "Proj/IDS"},
        {"project folder", "Proj", outside, "Proj"},
        {"dangling file folder", "Proj/Files", outside / "none", "Proj/Files"},
        {"file folder by folding", "Proj/files", outside, "Proj/Files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "b");
        fs::create_directories((dir / "b" / c.link).parent_path());
        fs::create_symlink(c.to, dir / "b" / c.link);
        const auto before = Entries();
        ide::ExtractResult r = ide::ExtractPackage(Path("Proj.zpk"), Path("b"), Script({}));
        EXPECT_FALSE(r);
        EXPECT_EQ(r.message, "Could not write [" + Path("b") + "/" + c.refused + "]!");
        EXPECT_EQ(Entries(), before);
    }
    EXPECT_TRUE(asked.empty());
}

// A link where a file goes is a file that exists: replaced only on Yes, never written through.
TEST_F(PackageTest, ExtractingReplacesALinkAtAFileOnlyAfterTheQuestion) {
    TProject p = Sample();
    ASSERT_TRUE(ide::CreatePackage(Path("Proj.zpk"), p));
    Put("outside/kept.txt", "theirs");
    namespace fs = std::filesystem;
    const std::string b = Path("b/Proj");
    struct Case {
        const char* what;
        const char* link; // below b/Proj/
        fs::path to;
        std::string written;
        const char* named; // in the question, as the package spells it
    };
    const Case cases[] = {
        {"main source", "main.asm", dir / "outside" / "kept.txt", "nop\r\n", "main.asm"},
        {"initial data source, dangling", "IDS/init.zds", dir / "outside" / "new.zds", "I",
         "IDS/init.zds"},
        {"project file file", "Files/a.inc", dir / "outside" / "kept.txt", "AB", "Files/a.inc"},
        {"project file", "Proj.zpj", dir / "outside" / "kept.txt", "", "Proj.zpj"},
        {"a folder by folding", "MAIN.ASM", dir / "outside", "nop\r\n", "main.asm"},
    };
    for (const Case& c : cases) {
        for (bool yes : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (yes ? ", Yes" : ", No"));
            fs::remove_all(dir / "b");
            fs::create_directories((dir / "b/Proj" / c.link).parent_path());
            fs::create_symlink(c.to, dir / "b/Proj" / c.link);
            asked.clear();
            ide::ExtractResult r = ide::ExtractPackage(Path("Proj.zpk"), Path("b"), Script({yes}));
            ASSERT_TRUE(r) << r.message;
            EXPECT_EQ(asked, std::vector<std::string>{"Overwrite [" + b + "/" + c.named + "]?"});
            const auto type = fs::symlink_status(dir / "b/Proj" / c.link).type();
            EXPECT_EQ(type, yes ? fs::file_type::regular : fs::file_type::symlink);
            if (yes && !c.written.empty()) {
                EXPECT_EQ(Read(std::string("b/Proj/") + c.link), c.written);
            }
            EXPECT_EQ(Entries("outside"),
                      (std::map<std::string, std::string>{{"kept.txt", "theirs"}}));
        }
    }
}

TEST_F(PackageTest, CreateRefusesAndWritesNothing) {
    struct Case {
        const char* what;
        std::function<void(TProject&)> change;
        std::string message;
    };
    Put("other/A.INC", "x");
    Put("other/main.asm", "y");
    std::string longText(256, 'x');
    const Case cases[] = {
        {"two project files of one name",
         [this](TProject& p) { p.files.push_back({Path("other/A.INC")}); },
         "File name is used twice in package [a.inc]!"},
        {"main source and extra file of one name",
         [this](TProject& p) { p.extraFile = Path("other/main.asm"); },
         "File name is used twice in package [main.asm]!"},
        // Whatever spelling the file folder has, its files land beside the others there.
        {"project file beside the main source",
         [this](TProject& p) {
             p.fileFolder = "./";
             p.files.push_back({Path("other/main.asm")});
         },
         "File name is used twice in package [main.asm]!"},
        {"project file beside the main source, the folder a bare drive",
         [this](TProject& p) {
             p.fileFolder = "C:\\";
             p.files.push_back({Path("other/main.asm")});
         },
         "File name is used twice in package [main.asm]!"},
        {"project file beside the initial data source",
         [this](TProject& p) {
             Put("other/INIT.zds", "z");
             p.fileFolder = "ids//.";
             p.files.push_back({Path("other/INIT.zds")});
         },
         "File name is used twice in package [init.zds]!"},
        {"text over 255", [](TProject& p) { p.exeFilters.assign(256, 'x'); },
         "Text is longer than 255 characters [" + longText + "]!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TProject p = Sample();
        c.change(p);
        ide::ProjResult r = ide::CreatePackage(Path("Proj.zpk"), p);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(Tree().count("Proj.zpk"), 0u);
    }
    TProject p = Sample();
    ide::ProjResult r = ide::CreatePackage(Path("no/such/Proj.zpk"), p);
    EXPECT_EQ(r.message, "Could not write [" + Path("no/such/Proj.zpk") + "]!");
}

} // namespace
