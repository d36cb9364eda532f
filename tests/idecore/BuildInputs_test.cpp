// Choosing a build's inputs and the external assembler's command line.
#include "BuildInputs.h"

#include "asmCfg.h"
#include "asmProj.h"

#include "TempDir_support.h"

#include <gtest/gtest.h>

using namespace ide;

namespace {

Config ConfigWith(bool pmode) {
    Config cfg;
    cfg.BuildCfg.pmode = pmode;
    cfg.BuildCfg.ids = "C:\\ids\\init.zds";
    cfg.BuildCfg.eds = "end data.zds";
    cfg.BuildCfg.displine = true;
    cfg.BuildCfg.asmspeed = 3;
    return cfg;
}

TProject SampleProject() {
    TProject p;
    p.mainSource = "/p/main src.asm";
    p.initSource = "/p/i.zds";
    p.endSource = "";
    p.outputFile = "/p/out.com";
    return p;
}

} // namespace

TEST(ChooseBuildInputs, ByProjectModeAndActiveWindow) {
    struct Case {
        const char* name;
        bool pmode;
        std::optional<std::string> editor;
        std::string main, init, end, output;
    };
    const Case cases[] = {
        // Project mode takes the project's four names whatever window is active.
        {"project", true, "/e/ignored.asm", "/p/main src.asm", "/p/i.zds", "", "/p/out.com"},
        {"project, no editor", true, std::nullopt, "/p/main src.asm", "/p/i.zds", "", "/p/out.com"},
        // Otherwise the editor's caption, the configured data sources and ".exe".
        {"no editor", false, std::nullopt, "", "C:\\ids\\init.zds", "end data.zds", ""},
        {"textpad untitled", false, "Untitled", "Untitled", "C:\\ids\\init.zds", "end data.zds",
         "Untitled.exe"},
        {"blanks and dots", false, "/a b/my.prog.asm", "/a b/my.prog.asm", "C:\\ids\\init.zds",
         "end data.zds", "/a b/my.prog.exe"},
        {"backslash folder with a dot", false, "C:\\v1.2\\prog", "C:\\v1.2\\prog",
         "C:\\ids\\init.zds", "end data.zds", "C:\\v1.2\\prog.exe"},
    };
    const TProject project = SampleProject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Config cfg = ConfigWith(c.pmode);
        const BuildInputs in = ChooseBuildInputs(cfg, project, c.editor);
        EXPECT_EQ(in.mainSource, c.main);
        EXPECT_EQ(in.initSource, c.init);
        EXPECT_EQ(in.endSource, c.end);
        EXPECT_EQ(in.outputFile, c.output);
        EXPECT_EQ(in.projectMode, c.pmode);
        EXPECT_TRUE(in.displayLine);
        EXPECT_EQ(in.priority, TThreadPriority::Higher);
        EXPECT_EQ(in.projectOutput, "/p/out.com");
        EXPECT_EQ(in.Path(engine::PathLabel::OutputFile), c.output);
    }
}

TEST(ChooseBuildInputs, ZeroConfigurationRunsAtTheLowestPriority) {
    const BuildInputs in = ChooseBuildInputs(Config{}, TProject{}, std::nullopt);
    EXPECT_EQ(in, BuildInputs{});
}

TEST(RunTarget, ProjectOutputOrEditorWithTheCommandsExtension) {
    const TProject project = SampleProject();
    EXPECT_EQ(RunTarget(ConfigWith(true), project, "/e/x.asm", ".exe"), "/p/out.com");
    EXPECT_EQ(RunTarget(ConfigWith(false), project, "/e/x.y.asm", ".com"), "/e/x.y.com");
    EXPECT_EQ(RunTarget(ConfigWith(false), project, std::nullopt, ".exe"), "");
}

TEST(ExternalCommandLine, BySettings) {
    struct Case {
        const char* name;
        bool datafiles;
        std::string params, spacechr;
        BuildInputs in;
        std::string expected;
    };
    auto inputs = [](std::string m, std::string i, std::string e, std::string o) {
        BuildInputs in;
        in.mainSource = std::move(m);
        in.initSource = std::move(i);
        in.endSource = std::move(e);
        in.outputFile = std::move(o);
        return in;
    };
    const Case cases[] = {
        // No end data source: no " -eds:"; the data source keeps its blanks, the source and
        // output have theirs replaced.
        {"defaults", true, "-key", "*", inputs("my src.asm", "in it.zds", "", "my out.exe"),
         "/opt/asm -ids:in it.zds -key my*src.asm -opf:my*out.exe"},
        {"both data sources", true, "", "", inputs("C:\\a b\\s.asm", "i", "e", "o"),
         "/opt/asm -ids:i -eds:e C:\\a b\\s.asm -opf:o"},
        {"no data files, blank kept", false, "", "", inputs("a b", "i", "e", ""), "/opt/asm a b"},
        {"only the path", false, "", "", inputs("", "i", "e", ""), "/opt/asm"},
        {"first character of the space setting", false, "", "_x",
         inputs("C:\\my dir\\p q.asm", "", "", "C:\\o u t"),
         "/opt/asm C:\\my_dir\\p_q.asm -opf:C:\\o_u_t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBuildCfg cfg;
        cfg.asmpath = "/opt/asm";
        cfg.asmdatafiles = c.datafiles;
        cfg.asmparams = c.params;
        cfg.asmspacechr = c.spacechr;
        cfg.oswitch = "-opf:";
        EXPECT_EQ(ExternalCommandLine(cfg, c.in), c.expected);
    }
}

class PathDialog : public idetest::TempDirTest {};

TEST_F(PathDialog, DataSourcesStartInTheirFolderWhenItExists) {
    std::filesystem::create_directories(dir / "ids");
    TDirCfg dirs;
    dirs.curdir = "/cur";
    dirs.idsdir = Path("ids");
    dirs.edsdir = Path("missing");
    using engine::PathLabel;
    EXPECT_EQ(PathDialogFolder(dirs, PathLabel::MainSource), "/cur");
    EXPECT_EQ(PathDialogFolder(dirs, PathLabel::InitSource), Path("ids"));
    EXPECT_EQ(PathDialogFolder(dirs, PathLabel::EndSource), "/cur");
    EXPECT_EQ(PathDialogFolder(dirs, PathLabel::OutputFile), "/cur");
    EXPECT_EQ(PathDialogCaption(PathLabel::EndSource), "Select [End Data Source]...");
    EXPECT_EQ(PathDialogCaption(PathLabel::OutputFile), "Set [Output File]...");
    EXPECT_EQ(PathCommandText(PathLabel::MainSource), "Select Main Source...");
    EXPECT_EQ(PathCommandText(PathLabel::OutputFile), "Set Output File...");
}
