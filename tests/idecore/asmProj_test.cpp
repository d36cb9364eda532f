#include "asmProj.h"

#include "asmCfg.h"

#include "Bytes_support.h"
#include "TempDir_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using ide::Config;
using ide::TProject;
using idetest::TempDirTest;

using idetest::D;
using idetest::S;

// A file of the given version with every field that version holds.
std::string ProjectFile(int version) {
    std::string out = "ZPJ_000" + std::to_string(version);
    out += S("main.asm") + S("C:\\IDS\\init.zds") + S("/e/end.zds") + S("out.com");
    if (version >= 2) out += S("Src");
    if (version >= 4) out += S("F|*.f") + S("E|*.e") + S("f") + S("extra.txt");
    out += D(2) + S("a.inc") + S("");
    if (version >= 3) out += D(1) + S("[OK]") + S("Fix it") + S("a.inc");
    return out;
}

class ProjectTest : public TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        cfg.SetDefaultConfig(dir.string());
    }
    // A project whose every field differs from a reset one, to see what a load replaces.
    TProject Marked() const {
        TProject p;
        ide::ResetProject(p, cfg.BuildCfg);
        p.fileName = "marked.zpj";
        p.mainSource = "marked.asm";
        p.todo.push_back({"", "marked", ""});
        return p;
    }
    Config cfg;
};

TEST_F(ProjectTest, LimitsOfAProjectFile) {
    // As many files and rows as a project holds load.
    std::string full = "ZPJ_0003" + S("") + S("") + S("") + S("") + S("F") + D(65536);
    for (int i = 0; i < 65536; ++i) full += S("f");
    full += D(65536) + std::string(65536 * 3, '\0');
    Write("full.zpj", full);
    TProject p;
    ASSERT_TRUE(ide::LoadProject(Path("full.zpj"), cfg, p));
    EXPECT_EQ(p.FileCount(), 65536u);
    EXPECT_EQ(p.todo.size(), 65536u);
    // A file larger than any project file is refused unread (sparse: no disk used).
    Write("huge.zpj", ProjectFile(4));
    std::filesystem::resize_file(Path("huge.zpj"), ide::kMaxProjectFileBytes + 1);
    const ide::ProjResult r = ide::LoadProject(Path("huge.zpj"), cfg, p);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.message, "This is not a valid Project File [" + Path("huge.zpj") + "]!");
    EXPECT_EQ(p.FileCount(), 65536u);
}

TEST_F(ProjectTest, ResetValues) {
    TProject p = Marked();
    p.saved = false;
    ide::ResetProject(p, cfg.BuildCfg);
    EXPECT_EQ(p.fileName, "Untitled");
    EXPECT_TRUE(p.saved);
    EXPECT_EQ(p.mainSource, "");
    EXPECT_EQ(p.fileFolder, "Files");
    EXPECT_EQ(p.fileFilters, cfg.BuildCfg.dffilters);
    EXPECT_EQ(p.exeFilters, cfg.BuildCfg.defilters);
    EXPECT_EQ(p.defext, "asm");
    EXPECT_EQ(p.extraFile, "");
    EXPECT_EQ(p.FileCount(), 0u);
    EXPECT_TRUE(p.todo.empty());
}

TEST_F(ProjectTest, WritesTheNewestVersionByteForByte) {
    TProject p;
    ide::ResetProject(p, cfg.BuildCfg);
    p.mainSource = "main.asm";
    p.initSource = "C:\\IDS\\init.zds";
    p.endSource = "/e/end.zds";
    p.outputFile = "out.com";
    p.fileFolder = "Src";
    p.fileFilters = "F|*.f";
    p.exeFilters = "E|*.e";
    p.defext = "f";
    p.extraFile = "extra.txt";
    p.files = {{"a.inc"}, {""}};
    p.todo = {{"[OK]", "Fix it", "a.inc"}};
    EXPECT_EQ(ide::ProjectFileBytes(p), ProjectFile(4));

    ASSERT_TRUE(ide::SaveProjectFile(Path("p.zpj"), p, cfg));
    EXPECT_EQ(Read("p.zpj"), ProjectFile(4));
    EXPECT_EQ(cfg.RecentProjects[0], Path("p.zpj"));
}

TEST_F(ProjectTest, EmptyProjectWritesZeroCountsAndTheDefaultFolder) {
    TProject p;
    ide::ResetProject(p, cfg.BuildCfg);
    p.fileFolder.clear();
    p.fileFilters = p.exeFilters = p.defext = "";
    ASSERT_TRUE(ide::SaveProjectFile(Path("e.zpj"), p, cfg));
    EXPECT_EQ(p.fileFolder, "Files");
    EXPECT_EQ(Read("e.zpj"),
              "ZPJ_0004" + std::string(4, '\0') + S("Files") + std::string(4, '\0') + D(0) + D(0));
}

TEST_F(ProjectTest, ReadsEveryVersion) {
    for (int version = 1; version <= 4; ++version) {
        SCOPED_TRACE(version);
        Write("v.zpj", ProjectFile(version));
        TProject p = Marked();
        ASSERT_TRUE(ide::LoadProject(Path("v.zpj"), cfg, p));
        EXPECT_EQ(p.fileName, Path("v.zpj"));
        EXPECT_TRUE(p.saved);
        EXPECT_EQ(p.mainSource, "main.asm");
        EXPECT_EQ(p.initSource, "C:\\IDS\\init.zds");
        EXPECT_EQ(p.endSource, "/e/end.zds");
        EXPECT_EQ(p.outputFile, "out.com");
        EXPECT_EQ(p.fileFolder, version == 1 ? "Files" : "Src");
        EXPECT_EQ(p.fileFilters, version == 4 ? "F|*.f" : cfg.BuildCfg.dffilters);
        EXPECT_EQ(p.exeFilters, version == 4 ? "E|*.e" : cfg.BuildCfg.defilters);
        EXPECT_EQ(p.defext, version == 4 ? "f" : "asm");
        EXPECT_EQ(p.extraFile, version == 4 ? "extra.txt" : "");
        ASSERT_EQ(p.FileCount(), 2u);
        EXPECT_EQ(p.files[0].path, "a.inc");
        EXPECT_EQ(p.files[1].path, "");
        if (version >= 3) {
            ASSERT_EQ(p.todo.size(), 1u);
            EXPECT_EQ(p.todo[0].status, "[OK]");
            EXPECT_EQ(p.todo[0].action, "Fix it");
            EXPECT_EQ(p.todo[0].fileName, "a.inc");
        } else {
            EXPECT_TRUE(p.todo.empty());
        }
        EXPECT_EQ(cfg.RecentProjects[0], Path("v.zpj"));
        // Saving it again writes the newest version.
        ASSERT_TRUE(ide::SaveProjectFile(Path("w.zpj"), p, cfg));
        EXPECT_EQ(Read("w.zpj").substr(0, 8), "ZPJ_0004");
    }
}

TEST_F(ProjectTest, MalformedFilesAreRefusedAndChangeNothing) {
    const std::string good = ProjectFile(4);
    std::vector<std::string> bad = {
        "",
        "ZPJ_000",
        "ZPJ_0005" + good.substr(8),
        "ZPJ_0000" + good.substr(8),
        "zpj_0004" + good.substr(8),
        "ZPK_0004" + good.substr(8),
        // A huge file count must be refused, not allocated.
        "ZPJ_0001" + S("") + S("") + S("") + S("") + D(0xFFFFFFFFu),
        "ZPJ_0003" + S("") + S("") + S("") + S("") + S("F") + D(0) + D(0x40000000u),
        // More files or to-do rows than a project holds, though the bytes are there.
        "ZPJ_0001" + S("") + S("") + S("") + S("") + D(65537) + std::string(65537, '\0'),
        "ZPJ_0003" + S("") + S("") + S("") + S("") + S("F") + D(0) + D(65537) +
            std::string(65537 * 3, '\0'),
    };
    // Every cut-short prefix of a valid file.
    for (std::size_t n = 8; n < good.size(); ++n) bad.push_back(good.substr(0, n));
    cfg.AddRecentProject("before.zpj");
    for (const std::string& bytes : bad) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        Write("bad.zpj", bytes);
        TProject p = Marked();
        ide::ProjResult r = ide::LoadProject(Path("bad.zpj"), cfg, p);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.message, "This is not a valid Project File [" + Path("bad.zpj") + "]!");
        EXPECT_EQ(p.fileName, "marked.zpj");
        EXPECT_EQ(p.mainSource, "marked.asm");
        EXPECT_EQ(p.todo.size(), 1u);
        EXPECT_EQ(cfg.RecentProjects[0], "before.zpj");
    }
}

TEST_F(ProjectTest, TrailingBytesAfterTheRowsAreIgnored) {
    Write("t.zpj", ProjectFile(3) + "junk");
    TProject p;
    EXPECT_TRUE(ide::LoadProject(Path("t.zpj"), cfg, p));
    EXPECT_EQ(p.todo.size(), 1u);
}

TEST_F(ProjectTest, MissingFiles) {
    TProject p = Marked();
    ide::ProjResult r = ide::LoadProject(Path("none.zpj"), cfg, p);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.message, "File not found [" + Path("none.zpj") + "]!");
    EXPECT_EQ(p.fileName, "marked.zpj");

    r = ide::OpenProject(Path("none.zpj"), cfg, p);
    EXPECT_EQ(r.message, "Project not found [" + Path("none.zpj") + "]!");
    EXPECT_EQ(p.fileName, "marked.zpj");
    EXPECT_EQ(cfg.RecentProjects[0], "");
}

TEST_F(ProjectTest, OpeningARefusedFileLeavesAnUntitledProject) {
    Write("bad.zpj", "ZPJ_0004");
    TProject p = Marked();
    p.saved = false;
    ide::ProjResult r = ide::OpenProject(Path("bad.zpj"), cfg, p);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.message, "This is not a valid Project File [" + Path("bad.zpj") + "]!");
    EXPECT_EQ(p.fileName, "Untitled");
    EXPECT_TRUE(p.saved);
    EXPECT_EQ(p.mainSource, "");
    EXPECT_TRUE(p.todo.empty());
    EXPECT_EQ(cfg.RecentProjects[0], "");

    Write("good.zpj", ProjectFile(2));
    ASSERT_TRUE(ide::OpenProject(Path("good.zpj"), cfg, p));
    EXPECT_EQ(p.fileName, Path("good.zpj"));
    EXPECT_TRUE(p.todo.empty());
}

TEST_F(ProjectTest, UnreadableFileIsRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    Write("locked.zpj", ProjectFile(4));
    ::chmod(Path("locked.zpj").c_str(), 0);
    TProject p = Marked();
    EXPECT_FALSE(ide::OpenProject(Path("locked.zpj"), cfg, p));
    EXPECT_EQ(p.fileName, "Untitled");
}

TEST_F(ProjectTest, LongTextRefusesTheSaveAndKeepsTheOldFile) {
    Write("p.zpj", "old");
    TProject p;
    ide::ResetProject(p, cfg.BuildCfg);
    std::string longPath(256, 'x');
    p.todo.push_back({"", longPath, ""});
    ide::ProjResult r = ide::SaveProjectFile(Path("p.zpj"), p, cfg);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.message, "Text is longer than 255 characters [" + longPath + "]!");
    EXPECT_EQ(Read("p.zpj"), "old");
    EXPECT_EQ(cfg.RecentProjects[0], "");

    p.todo[0].action = std::string(255, 'y'); // the longest that fits
    EXPECT_TRUE(ide::SaveProjectFile(Path("p.zpj"), p, cfg));
}

TEST_F(ProjectTest, FailedWriteIsReported) {
    TProject p;
    ide::ResetProject(p, cfg.BuildCfg);
    std::string path = Path("no-such-folder/p.zpj");
    ide::ProjResult r = ide::SaveProjectFile(path, p, cfg);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.message, "Could not write [" + path + "]!");
    EXPECT_EQ(cfg.RecentProjects[0], "");
}

TEST_F(ProjectTest, IsProjectFileSkipsOnlyItsOwnSlot) {
    TProject p;
    ide::ResetProject(p, cfg.BuildCfg);
    p.mainSource = "/src/Main.asm";
    p.outputFile = "/out/a.com";
    p.files = {{"/src/inc.inc"}};
    struct Case {
        const char* path;
        int slot;
        bool used;
    };
    const Case cases[] = {
        {"/SRC/main.ASM", ide::psInitSource, true},  // main source, other case
        {"/src/Main.asm", ide::psOutputFile, true},  // output = main source
        {"/src/Main.asm", ide::psMainSource, false}, // main source again for itself
        {"/out/A.COM", ide::psNone, true},           // adding the output file
        {"/src/INC.inc", ide::psMainSource, true},   // a project file, any slot
        {"/src/other.asm", ide::psNone, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ide::IsProjectFile(p, c.path, c.slot), c.used) << c.path << " " << c.slot;
}

TEST_F(ProjectTest, SlotPaths) {
    TProject p;
    EXPECT_EQ(p.SlotPath(ide::psMainSource), &p.mainSource);
    EXPECT_EQ(p.SlotPath(ide::psOutputFile), &p.outputFile);
    EXPECT_EQ(p.SlotPath(ide::psNone), nullptr);
    EXPECT_EQ(p.SlotPath(5), nullptr);
}

} // namespace
