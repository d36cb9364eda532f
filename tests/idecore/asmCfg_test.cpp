#include "asmCfg.h"
#include "asmCommon.h"

#include "TempDir_support.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using ide::Config;
using ide::RegStore;
using idetest::TempDirTest;

std::string Repeat(std::string_view text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

class ConfigTest : public TempDirTest {
  protected:
    // Defaults rooted in the test folder, so the list files live there.
    Config Defaults() const {
        Config cfg;
        cfg.SetDefaultConfig(dir.string());
        return cfg;
    }
    std::string StorePath() const { return Path("store/config"); }
    void WriteStore(std::string_view text) const {
        std::filesystem::create_directories(dir / "store");
        Write("store/config", text);
    }
    // Loads the store (and list files) over fresh defaults.
    Config Loaded() const {
        Config cfg = Defaults();
        cfg.LoadConfig(StorePath());
        return cfg;
    }
};

TEST_F(ConfigTest, ProgramStartIsAllZero) {
    Config cfg;
    EXPECT_TRUE(cfg.DirCfg.rootdir.empty());
    EXPECT_EQ(cfg.EditorCfg.mainw, 0);
    EXPECT_FALSE(cfg.EditorCfg.mainmax);
    EXPECT_FALSE(cfg.BuildCfg.pmode);
    EXPECT_TRUE(cfg.Compilers[0].name.empty());
    EXPECT_TRUE(cfg.FileTypes.empty());
    EXPECT_TRUE(cfg.URLHistory.empty());
}

TEST_F(ConfigTest, DefaultsComposeFoldersWithOneSeparator) {
    for (std::string root : {"/opt/zelto", "/opt/zelto/", "C:\\ZELTO\\"}) {
        Config cfg;
        cfg.SetDefaultConfig(root);
        std::string r = root.back() == '/' || root.back() == '\\' ? root : root + "/";
        SCOPED_TRACE(root);
        EXPECT_EQ(cfg.DirCfg.rootdir, root);
        EXPECT_EQ(cfg.DirCfg.curdir, root);
        EXPECT_EQ(cfg.DirCfg.idsdir, r + "IDS");
        EXPECT_EQ(cfg.DirCfg.projdir, r + "Projects");
        EXPECT_EQ(cfg.EditorCfg.urlfile, r + "URLs.dat");
        EXPECT_EQ(cfg.EditorCfg.todofile, r + "ToDo.dat");
        EXPECT_EQ(cfg.EditorCfg.libfile, r + "Lib.dat");
        EXPECT_EQ(cfg.BuildCfg.ids, r + "IDS/init.zds");
        EXPECT_EQ(cfg.BuildCfg.eds, r + "EDS/end.zds");
        EXPECT_EQ(cfg.BuildCfg.asmpath, r + "asm.exe");
    }
}

// What a first start gives the user: the configuration file as saved, and the lists the
// windows show.
TEST_F(ConfigTest, DefaultValues) {
    Config cfg = Defaults();
    ASSERT_TRUE(cfg.SaveConfig(StorePath()).empty());
    const std::string text = "\n" + Read("store/config");
    const char* const lines[] = {
        // A maximised main window with the project box, restored to 630 x 460.
        "mainw=630", "mainh=460", "mainmax=1", "prew=640", "preh=480", "projbox=1", "todobox=0",
        // Print margins; the code window's are all equal.
        "printl=400", "printt=150", "printr=4400", "printb=6750", "cprintl=1500", "cprintb=1500",
        // Builds in protected mode; the external assembler's command line.
        "pmode=1", "autostart=0", "asmspeed=2", "displine=0", "usecmd=0", "asmdatafiles=1",
        "defext=asm", "asmparams=-key", "asmspacechr=*", "oswitch=-opf:", "threadlv=2",
        "realdelcnt=1", "rununreg=1",
        // Nothing recent, no favourites, tools without a name.
        "rec1=", "recprj1=", "favtitle1=", "toolname1=", "toolimg1=35", "toolimg15=35"};
    for (const char* line : lines) {
        EXPECT_NE(text.find("\n" + std::string(line) + "\n"), std::string::npos) << line;
    }
    const std::string filters = cfg.BuildCfg.dffilters;
    EXPECT_EQ(filters.substr(0, 60),
              "All Compatible Formats (*.asm; *.zds; *.inc; *.lib; *.txt)|*");
    EXPECT_EQ(cfg.BuildCfg.defilters,
              "All Compatible Formats (*.bin; *.exe; *.com)|*.bin; *.exe; *.com|"
              "Binary File (*.bin)|*.bin|EXE File (*.exe)|*.exe|COM File "
              "(*.com)|*.com|All Files (*.*)|*.*");
    EXPECT_EQ(cfg.URLHistory, std::vector<std::string>{std::string(ide::kDefaultHomePage)});

    // The one compiler is ZELTO with the build's own data sources and filters.
    const auto& b = cfg.BuildCfg;
    const auto& slot1 = cfg.Compilers[0];
    EXPECT_EQ(slot1.name, "ZELTO (Assembler)");
    EXPECT_EQ(slot1.ids, b.ids);
    EXPECT_EQ(slot1.filters, b.dffilters);
    EXPECT_EQ(slot1.exefilters, b.defilters);
    EXPECT_EQ(slot1.stdext, "asm");
    for (int i = 1; i < ide::kCompilerCount; ++i) EXPECT_TRUE(cfg.Compilers[i].name.empty());

    ASSERT_EQ(cfg.FileTypes.size(), 19u);
    const auto& first = cfg.FileTypes.front();
    EXPECT_EQ(first.ext, ".ZPJ");
    EXPECT_EQ(first.name, "ZELTO Project");
    EXPECT_EQ(first.description, "Project File");
    EXPECT_EQ(first.image, 3);
    EXPECT_EQ(first.action, ide::faProject);
    EXPECT_EQ(cfg.FileTypes[11].ext, ".DQF");
    EXPECT_EQ(cfg.FileTypes[11].name, "DORV Encrypted File Format");
    EXPECT_EQ(cfg.FileTypes[11].action, ide::faDQF);
    EXPECT_EQ(cfg.FileTypes.back().ext, ".BAT");
    EXPECT_EQ(cfg.FileTypes.back().description, "DOS BAT-File");
    EXPECT_EQ(cfg.FileTypes.back().image, 36);
    // The list shows each extension once, each with a name and a description.
    std::set<std::string> extensions;
    for (const auto& t : cfg.FileTypes) {
        EXPECT_TRUE(extensions.insert(t.ext).second) << t.ext;
        EXPECT_EQ(t.ext.substr(0, 1), ".") << t.ext;
        EXPECT_FALSE(t.name.empty()) << t.ext;
        EXPECT_FALSE(t.description.empty()) << t.ext;
    }
    for (const auto& t : cfg.Tools) EXPECT_EQ(t.image, 35);
}

// A store or list file that is there but cannot be read (a failing disk) is reported and left
// alone by the save: the defaults that stand in for its values must not replace it.
TEST_F(ConfigTest, FilesWhoseReadFailsAreReportedAndNotOverwritten) {
    std::filesystem::create_directories(dir / "store");
    std::filesystem::create_symlink("/proc/self/mem", StorePath());
    std::filesystem::create_symlink("/proc/self/mem", dir / "Comp.dat");
    Config cfg = Defaults();
    EXPECT_EQ(cfg.LoadConfig(StorePath()),
              (std::vector<std::string>{"Could not read [" + StorePath() + "]!",
                                        "Could not read [" + Path("Comp.dat") + "]!"}));
    // Missing files are no failure.
    EXPECT_FALSE(std::filesystem::exists(dir / "URLs.dat"));
    EXPECT_TRUE(cfg.SaveConfig(StorePath()).empty());
    EXPECT_TRUE(std::filesystem::is_symlink(StorePath()));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "Comp.dat"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "URLs.dat"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "Ext.dat"));
    // A later load that reads them clears the mark.
    std::filesystem::remove(dir / "Comp.dat");
    std::filesystem::remove(StorePath());
    EXPECT_TRUE(cfg.LoadConfig(StorePath()).empty());
    EXPECT_TRUE(cfg.SaveConfig(StorePath()).empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "Comp.dat"));
    EXPECT_TRUE(std::filesystem::is_regular_file(StorePath()));
}

TEST_F(ConfigTest, StoreRoundTripKeepsEveryValue) {
    Config cfg = Defaults();
    cfg.DirCfg.tempdir = "/tmp/x y";
    cfg.EditorCfg.mainx = -8;
    cfg.EditorCfg.mainmax = false;
    cfg.EditorCfg.hpage = "http://h/?a=b";
    cfg.EditorCfg.actpage = 3;
    cfg.BuildCfg.asmparams = "";
    cfg.BuildCfg.usecmd = true;
    cfg.RecentFiles[8] = "C:\\last.asm";
    cfg.RecentProjects[0] = "/p/a.zpj";
    cfg.Favorites[14] = {"T", "U"};
    cfg.Tools[0] = {"Tool", "/bin/true", 7};
    ASSERT_TRUE(cfg.SaveConfig(StorePath()).empty());

    Config back = Defaults();
    back.BuildCfg.asmparams = "other";
    back.LoadConfig(StorePath());
    RegStore a, b;
    cfg.WriteValues(a);
    back.WriteValues(b);
    for (const char* name :
         {"tempdir", "mainx", "mainmax", "hpage", "actpage", "asmparams", "usecmd", "rec9",
          "recprj1", "favtitle15", "favurl15", "toolname1", "toolpath1", "toolimg1"})
        EXPECT_EQ(b.RegReadStr(name), a.RegReadStr(name)) << name;
    EXPECT_EQ(back.EditorCfg.mainx, -8);
    EXPECT_EQ(back.Favorites[14].url, "U");

    // The file is the values in their fixed order, one line each; unstored fields stay out.
    std::string text = Read("store/config");
    EXPECT_EQ(text.substr(0, text.find("edsdir")),
              "rootdir=" + dir.string() + "\nidsdir=" + dir.string() + "/IDS\n");
    EXPECT_EQ(text.find("curdir"), std::string::npos);
    EXPECT_EQ(text.find("clippath"), std::string::npos);
    EXPECT_LT(text.find("\nrununreg="), text.find("\nids="));
    EXPECT_LT(text.find("\nusecmd="), text.find("\nasmdatafiles="));
    EXPECT_LT(text.find("\nasmdatafiles="), text.find("\nasmpath="));
    EXPECT_LT(text.find("\nrec9="), text.find("\nrecprj1="));
    EXPECT_LT(text.find("\ntoolimg1="), text.find("\nfavtitle2="));
    EXPECT_EQ(text.substr(text.size() - 14), "\ntoolimg15=35\n");
}

// Every stored value, changed from its default, is read back into its own field: a store
// saved from the loaded configuration is the changed store, line for line.
TEST_F(ConfigTest, EveryStoredValueLoadsBack) {
    std::filesystem::create_directories(dir / "store");
    RegStore seed(StorePath());
    Defaults().WriteValues(seed);
    ASSERT_TRUE(seed.Save());
    const std::string saved = Read("store/config");
    std::string changed;
    for (std::string_view line : ide::SplitLines(saved)) {
        const std::size_t eq = line.find('=');
        const std::string name(line.substr(0, eq));
        const std::string value(line.substr(eq + 1));
        std::string other = value + "+";
        if (auto n = ide::ParseDecimal(value)) other = std::to_string(*n == 1 ? 0 : *n + 1);
        if (name == "realdelcnt") other = "5"; // zero passes would be raised to one
        changed += name + "=" + other + "\n";
    }
    WriteStore(changed);
    Config loaded = Loaded();
    ASSERT_TRUE(loaded.SaveConfig(StorePath()).empty());
    EXPECT_EQ(Read("store/config"), changed);
    EXPECT_EQ(loaded.EditorCfg.mainw, 631);
    EXPECT_FALSE(loaded.EditorCfg.mainmax);
    EXPECT_TRUE(loaded.EditorCfg.todobox);
    EXPECT_EQ(loaded.BuildCfg.oswitch, "-opf:+");
    EXPECT_EQ(loaded.Tools[14].image, ide::kDefaultToolImage + 1);
}

// The print dialogs' "Default" and the file-type editor's reset only their own settings.
TEST_F(ConfigTest, PartialDefaultsResetTheirOwnSettings) {
    Config cfg = Defaults();
    cfg.EditorCfg.printl = 1;
    cfg.EditorCfg.cprintb = 2;
    cfg.EditorCfg.mainw = 3;
    cfg.EditorCfg.rununreg = false;
    cfg.SetDefaultPrintMargins();
    EXPECT_EQ(cfg.EditorCfg.printl, 400);
    EXPECT_EQ(cfg.EditorCfg.cprintb, 1500);
    EXPECT_EQ(cfg.EditorCfg.mainw, 3);
    EXPECT_FALSE(cfg.EditorCfg.rununreg);
    cfg.FileTypes.clear();
    cfg.SetDefaultFileTypes();
    EXPECT_TRUE(cfg.EditorCfg.rununreg);
    EXPECT_EQ(cfg.FileTypes.size(), Defaults().FileTypes.size());
    EXPECT_EQ(cfg.EditorCfg.mainw, 3);
}

TEST_F(ConfigTest, AbsentAndUnparsableValuesKeepDefaults) {
    const Config defaults = Defaults();
    struct Case {
        const char* store;
        std::int32_t mainw;
        bool mainmax;
    };
    const Case cases[] = {
        {"", 630, true},
        {"mainw=800\n", 800, true},
        {"mainw=800", 800, true}, // last line without a line end
        {"mainw=abc\n", 630, true},
        {"mainw=\n", 630, true},
        {"mainw= 5\n", 630, true},
        {"mainw=5x\n", 630, true},
        {"mainw=99999999999\n", 630, true},
        {"mainw=-\n", 630, true},
        {"mainmax=0\r\n", 630, false},
        {"mainmax=2\r", 630, true},
        {"mainmax=yes\n", 630, true},
        {"MAINW=800\n", 630, true},
        {"garbage line\nmainw=1\nmainw=2\n", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        WriteStore(c.store);
        Config cfg = Loaded();
        EXPECT_EQ(cfg.EditorCfg.mainw, c.mainw);
        EXPECT_EQ(cfg.EditorCfg.mainmax, c.mainmax);
        EXPECT_EQ(cfg.EditorCfg.mainh, 460);
        EXPECT_EQ(cfg.DirCfg.rootdir, defaults.DirCfg.rootdir);
        EXPECT_EQ(cfg.BuildCfg.dffilters, defaults.BuildCfg.dffilters);
    }
}

TEST_F(ConfigTest, OnlyMainwStoredDiffersOnlyThere) {
    WriteStore("mainw=800\n");
    Config cfg = Loaded();
    EXPECT_EQ(cfg.EditorCfg.mainw, 800);
    cfg.EditorCfg.mainw = 630;
    const Config defaults = Defaults();
    std::filesystem::create_directories(dir / "cmp");
    RegStore fa(Path("cmp/a")), fb(Path("cmp/b"));
    cfg.WriteValues(fa);
    defaults.WriteValues(fb);
    ASSERT_TRUE(fa.Save());
    ASSERT_TRUE(fb.Save());
    EXPECT_EQ(Read("cmp/a"), Read("cmp/b"));
    EXPECT_EQ(cfg.URLFileText(), defaults.URLFileText());
    EXPECT_EQ(cfg.CompFileText(), defaults.CompFileText());
    EXPECT_EQ(cfg.ExtFileText(), defaults.ExtFileText());
    EXPECT_EQ(cfg.LibFileText(), defaults.LibFileText());
}

TEST_F(ConfigTest, MissingStoreKeepsDefaults) {
    Config cfg = Loaded(); // no store file at all
    EXPECT_EQ(cfg.EditorCfg.mainw, 630);
    EXPECT_EQ(cfg.URLHistory.size(), 1u);
}

TEST_F(ConfigTest, LoadedValuesAreClampedWhereOutOfRange) {
    struct Case {
        const char* store;
        std::int32_t realdelcnt, actpage;
    };
    const Case cases[] = {
        {"realdelcnt=0\nactpage=4\n", 1, 0},
        {"realdelcnt=-3\nactpage=-1\n", 1, 0},
        {"realdelcnt=11\nactpage=3\n", 10, 3},
        {"realdelcnt=7\nactpage=1\n", 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        WriteStore(c.store);
        Config cfg = Loaded();
        EXPECT_EQ(cfg.EditorCfg.realdelcnt, c.realdelcnt);
        EXPECT_EQ(cfg.EditorCfg.actpage, c.actpage);
    }
}

TEST_F(ConfigTest, LineBreakInAValueCannotSetAnotherValue) {
    Config cfg = Defaults();
    cfg.EditorCfg.hpage = "http://a\nrootdir=/evil";
    cfg.BuildCfg.asmparams = "-x\r-y";
    ASSERT_TRUE(cfg.SaveConfig(StorePath()).empty());
    Config back = Loaded();
    EXPECT_EQ(back.EditorCfg.hpage, "http://a");
    EXPECT_EQ(back.BuildCfg.asmparams, "-x");
    EXPECT_EQ(back.DirCfg.rootdir, dir.string());
}

TEST_F(ConfigTest, StoreReadsValuesWithEqualsAndAnyLineEnd) {
    WriteStore("hpage=a=b\r\nweboff=1\rasmspacechr=\nrootdir\n=x\n");
    RegStore store(StorePath());
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.RegReadStr("hpage"), "a=b");
    EXPECT_EQ(store.RegReadBool("weboff"), true);
    EXPECT_EQ(store.RegReadStr("asmspacechr"), "");
    EXPECT_TRUE(store.RegValueExists("asmspacechr"));
    EXPECT_FALSE(store.RegValueExists("rootdir"));
    EXPECT_FALSE(store.RegReadInt("hpage").has_value());
}

TEST_F(ConfigTest, StorePathFollowsTheEnvironment) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
    ::setenv("XDG_CONFIG_HOME", "/x/cfg", 1);
    EXPECT_EQ(ide::ConfigStorePath(), "/x/cfg/zelto/config");
    ::setenv("XDG_CONFIG_HOME", "", 1);
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(ide::ConfigStorePath(), "/home/u/.config/zelto/config");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ(ide::ConfigStorePath(), "/home/u/.config/zelto/config");
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    if (oldHome)
        ::setenv("HOME", keepHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

TEST_F(ConfigTest, SaveCreatesTheStoreFolderAndReportsFailedWrites) {
    Config cfg = Defaults();
    std::string store = Path("new/deeper/config");
    cfg.EditorCfg.libfile = Path("missing-folder/Lib.dat");
    auto errors = cfg.SaveConfig(store);
    EXPECT_TRUE(std::filesystem::exists(store));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Could not write [" + cfg.EditorCfg.libfile + "]!");
    EXPECT_EQ(Read("Comp.dat"), cfg.CompFileText());

    // A store whose folder cannot be made is reported; the lists are still written.
    Write("plain", "x");
    std::filesystem::remove(Path("Comp.dat"));
    errors = cfg.SaveConfig(Path("plain/config"));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Could not write [" + Path("plain/config") + "]!");
    EXPECT_EQ(Read("Comp.dat"), cfg.CompFileText());
}

// ---- list files ----

TEST_F(ConfigTest, CompFileSkipsEmptySlotsAndIsWrittenWhole) {
    Config cfg = Defaults();
    cfg.Compilers[0] = {"A", "a.zds", "", "F", "E", "asm", "x"};
    cfg.Compilers[2] = {"C", "", "", "", "", "", ""};
    std::string text = cfg.CompFileText();
    std::string want = "A\r\na.zds\r\n\r\nF\r\nE\r\nasm\r\nx\r\n" + Repeat("\r\n", 7) + "C\r\n" +
                       Repeat("\r\n", 6);
    EXPECT_EQ(text.substr(0, want.size()), want);
    EXPECT_EQ(text.size(), want.size() + 61u * 7u * 2u);
    ASSERT_TRUE(cfg.SaveCompFile(Path("Comp.dat")));

    Config back = Defaults();
    back.Compilers[5].name = "kept"; // slots are not emptied first
    ASSERT_TRUE(back.LoadCompFile(Path("Comp.dat")));
    EXPECT_EQ(back.Compilers[0].extrafile, "x");
    EXPECT_EQ(back.Compilers[0].eds, "");
    EXPECT_EQ(back.Compilers[1].name, "C");
    EXPECT_EQ(back.Compilers[2].name, "");
    EXPECT_EQ(back.Compilers[5].name, "kept");
}

TEST_F(ConfigTest, CompFileReadsAtMost64RecordsAndShortTails) {
    std::string text;
    for (int i = 1; i <= 70; ++i) text += "N" + std::to_string(i) + "\n1\n2\n3\n4\n5\n6\n";
    Write("Comp.dat", text);
    Config cfg = Defaults();
    ASSERT_TRUE(cfg.LoadCompFile(Path("Comp.dat")));
    EXPECT_EQ(cfg.Compilers[63].name, "N64");
    EXPECT_EQ(cfg.Compilers[63].extrafile, "6");

    Write("Comp.dat", "Only\r\nids");
    ASSERT_TRUE(cfg.LoadCompFile(Path("Comp.dat")));
    EXPECT_EQ(cfg.Compilers[0].name, "Only");
    EXPECT_EQ(cfg.Compilers[0].ids, "ids");
    EXPECT_EQ(cfg.Compilers[0].stdext, "");
    EXPECT_EQ(cfg.Compilers[1].name, "N2");
}

TEST_F(ConfigTest, ExtFileRowsAndNumbers) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::uint8_t, std::int32_t>> rows; // action, image
    };
    const Case cases[] = {
        {".A\nn\nd\np\n3\n7\n", {{3, 7}}},
        {".A\nn\nd\np", {{0, 0}}},           // the row ends after the program line
        {".A\nn\nd\np\n4", {{4, 0}}},        // image line missing at the end
        {".A\nn\nd\np\nx\ny\n", {{255, 0}}}, // not decimal
        {".A\nn\nd\np\n\n\n", {{255, 0}}},   // empty number lines
        {".A\nn\nd\np\n300\n-1\n", {{255, -1}}},
        {"\n\n.A\nn\nd\np\n1\n2\n\n.B\nn\nd\np\n11\n5\n", {{1, 2}, {11, 5}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Write("Ext.dat", c.text);
        Config cfg = Defaults();
        cfg.EditorCfg.rununreg = false;
        ASSERT_TRUE(cfg.LoadExtFile(Path("Ext.dat")));
        ASSERT_EQ(cfg.FileTypes.size(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(cfg.FileTypes[i].action, c.rows[i].first);
            EXPECT_EQ(cfg.FileTypes[i].image, c.rows[i].second);
            EXPECT_EQ(cfg.FileTypes[i].program, "p");
        }
        EXPECT_FALSE(cfg.EditorCfg.rununreg);
    }
}

TEST_F(ConfigTest, ExtFileWrittenFieldOrder) {
    Config cfg = Defaults();
    std::string text = cfg.ExtFileText();
    const std::string first = ".ZPJ\r\nZELTO Project\r\nProject File\r\n\r\n4\r\n3\r\n";
    EXPECT_EQ(text.substr(0, first.size()), first);
    ASSERT_TRUE(cfg.SaveExtFile(Path("Ext.dat")));
    cfg.FileTypes.clear();
    ASSERT_TRUE(cfg.LoadExtFile(Path("Ext.dat")));
    EXPECT_EQ(cfg.ExtFileText(), text);
}

TEST_F(ConfigTest, UrlFile) {
    Config cfg = Defaults();
    EXPECT_FALSE(cfg.LoadURLFile(Path("URLs.dat"))); // missing: default entry stays
    EXPECT_EQ(cfg.URLHistory.size(), 1u);
    Write("URLs.dat", "");
    ASSERT_TRUE(cfg.LoadURLFile(Path("URLs.dat")));
    EXPECT_TRUE(cfg.URLHistory.empty());
    Write("URLs.dat", "a\r\n\r\nb\rc\n d");
    ASSERT_TRUE(cfg.LoadURLFile(Path("URLs.dat")));
    EXPECT_EQ(cfg.URLHistory, (std::vector<std::string>{"a", "b", "c", " d"}));
    EXPECT_EQ(cfg.URLFileText(), "a\r\nb\r\nc\r\n d\r\n");
}

TEST_F(ConfigTest, LibFile) {
    Write("Lib.dat", "\r\nL1\r\nD1\r\n/l1.zlb\r\n\r\n\r\nL2\r\nD2");
    Config cfg = Defaults();
    cfg.LibIndex = 5;
    ASSERT_TRUE(cfg.LoadLibFile(Path("Lib.dat")));
    ASSERT_EQ(cfg.Libs.size(), 2u);
    EXPECT_EQ(cfg.LibIndex, 0);
    EXPECT_EQ(cfg.Libs[0].path, "/l1.zlb");
    EXPECT_EQ(cfg.Libs[1].description, "D2");
    EXPECT_EQ(cfg.Libs[1].path, "");
    EXPECT_EQ(cfg.LibFileText(), "L1\r\nD1\r\n/l1.zlb\r\nL2\r\nD2\r\n\r\n");
}

TEST_F(ConfigTest, LoadConfigReadsTheListFilesTheStoreNames) {
    std::filesystem::create_directories(dir / "lists");
    Write("lists/u.dat", "http://x\r\n");
    Write("lists/e.dat", ".Q\r\nq\r\nq\r\n\r\n1\r\n0\r\n");
    WriteStore("urlfile=" + Path("lists/u.dat") + "\nextfile=" + Path("lists/e.dat") + "\n");
    Config cfg = Loaded();
    EXPECT_EQ(cfg.URLHistory, std::vector<std::string>{"http://x"});
    ASSERT_EQ(cfg.FileTypes.size(), 1u);
    EXPECT_EQ(cfg.FileTypes[0].ext, ".Q");
    EXPECT_EQ(cfg.Compilers[0].name, "ZELTO (Assembler)"); // no Comp.dat: defaults stay
}

TEST_F(ConfigTest, SavedListsLoadBackEqual) {
    Config cfg = Defaults();
    cfg.URLHistory = {"u1", "u2"};
    cfg.Compilers[10] = {"Ten", "i", "e", "f", "x", "s", "extra"};
    cfg.AddFileType(".ZZ", "Z", "Zed", 9, "/bin/z", 200);
    cfg.Libs = {{"n", "d", "p"}};
    ASSERT_TRUE(cfg.SaveConfig(StorePath()).empty());
    Config back = Loaded();
    EXPECT_EQ(back.URLFileText(), cfg.URLFileText());
    EXPECT_EQ(back.Compilers[1].name, "Ten"); // empty slots take no place
    EXPECT_EQ(back.Compilers[1].extrafile, "extra");
    EXPECT_EQ(back.ExtFileText(), cfg.ExtFileText());
    EXPECT_EQ(back.FileTypes.back().action, 200);
    EXPECT_EQ(back.LibFileText(), cfg.LibFileText());
}

TEST_F(ConfigTest, FindFileType) {
    Config cfg = Defaults();
    EXPECT_EQ(cfg.FindFileType(".asm"), 2);
    EXPECT_EQ(cfg.FindFileType(".Html"), 14);
    EXPECT_EQ(cfg.FindFileType(".nope"), -1);
    cfg.FileTypes.insert(cfg.FileTypes.begin(), ide::TFileType{".asm", "x", "x", 255, 0, ""});
    EXPECT_EQ(cfg.FindFileType(".ASM"), 0);
    EXPECT_EQ(cfg.FindFileType(".ASM", true), 3);
    // The last known action code counts as known; one above it does not.
    const int zlp = cfg.FindFileType(".zlp");
    ASSERT_GE(zlp, 0);
    EXPECT_EQ(cfg.FileTypes[zlp].action, ide::kLastFileAction);
    EXPECT_EQ(cfg.FindFileType(".zlp", true), zlp);
    cfg.FileTypes[zlp].action = ide::kLastFileAction + 1;
    EXPECT_EQ(cfg.FindFileType(".zlp", true), -1);
    EXPECT_EQ(ide::FileActionName(ide::faHexViewer), "Open in HEX-Viewer");
    EXPECT_EQ(ide::FileActionName(255), "");
}

TEST_F(ConfigTest, OversizedListsAndStoresAreRefusedWhole) {
    auto lines = [](std::size_t n, std::string_view each) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) out += std::string(each) + std::to_string(i) + "\r\n";
        return out;
    };
    Config cfg = Defaults();
    // At the limit a list loads; one entry more and nothing changes.
    Write("urls", lines(65536, "u"));
    ASSERT_TRUE(cfg.LoadURLFile(Path("urls")));
    EXPECT_EQ(cfg.URLHistory.size(), 65536u);
    cfg.URLHistory = {"kept"};
    Write("urls", lines(65537, "u"));
    EXPECT_FALSE(cfg.LoadURLFile(Path("urls")));
    Write("ext", lines(65537 * 6, ""));
    EXPECT_FALSE(cfg.LoadExtFile(Path("ext")));
    Write("lib", lines(65537 * 3, ""));
    EXPECT_FALSE(cfg.LoadLibFile(Path("lib")));
    EXPECT_EQ(cfg.URLHistory, std::vector<std::string>{"kept"});
    EXPECT_EQ(cfg.FileTypes.size(), Defaults().FileTypes.size());
    EXPECT_TRUE(cfg.Libs.empty() == Defaults().Libs.empty());
    // A file past the size limit is not read at all (a sparse file costs no disk).
    Write("big", "http://x\r\n");
    std::filesystem::resize_file(Path("big"), (16u << 20) + 1);
    EXPECT_FALSE(cfg.LoadURLFile(Path("big")));
    EXPECT_FALSE(cfg.LoadCompFile(Path("big")));
    EXPECT_EQ(cfg.URLHistory, std::vector<std::string>{"kept"});

    // The store: 4,096 values load, one more gives an empty store.
    Write("store", lines(4096, "v="));
    ide::RegStore ok(Path("store"));
    EXPECT_TRUE(ok.Load());
    EXPECT_TRUE(ok.RegValueExists("v"));
    std::string many;
    for (int i = 0; i < 4097; ++i) many += "v" + std::to_string(i) + "=1\n";
    Write("store", many);
    ide::RegStore refused(Path("store"));
    EXPECT_FALSE(refused.Load());
    EXPECT_FALSE(refused.RegValueExists("v0"));
}

TEST_F(ConfigTest, RecentLists) {
    Config cfg = Defaults();
    for (int i = 9; i >= 1; --i) cfg.AddRecentFile("f" + std::to_string(i));
    using L = std::array<std::string, 9>;
    EXPECT_EQ(cfg.RecentFiles, (L{"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9"}));
    cfg.AddRecentFile("F1"); // equal to the first: the stored spelling stays
    EXPECT_EQ(cfg.RecentFiles[0], "f1");
    cfg.AddRecentFile("F3");
    EXPECT_EQ(cfg.RecentFiles, (L{"F3", "f1", "f2", "f4", "f5", "f6", "f7", "f8", "f9"}));
    cfg.AddRecentFile("new");
    EXPECT_EQ(cfg.RecentFiles, (L{"new", "F3", "f1", "f2", "f4", "f5", "f6", "f7", "f8"}));
    cfg.AddRecentFile("f8"); // the last entry
    EXPECT_EQ(cfg.RecentFiles, (L{"f8", "new", "F3", "f1", "f2", "f4", "f5", "f6", "f7"}));

    for (const char* p : {"a", "b", "c", "d", "e"}) cfg.AddRecentProject(p);
    EXPECT_EQ(cfg.RecentProjects, (std::array<std::string, 4>{"e", "d", "c", "b"}));
}

TEST(ThreadPriority, Levels) {
    using P = ide::TThreadPriority;
    const std::pair<int, P> cases[] = {{0, P::Lowest}, {1, P::Lower},   {2, P::Normal},
                                       {3, P::Higher}, {4, P::Highest}, {5, P::TimeCritical},
                                       {6, P::Normal}, {-1, P::Normal}};
    for (auto [level, want] : cases) EXPECT_EQ(ide::ThreadPriorityForLevel(level), want) << level;
    Config cfg;
    cfg.EditorCfg.threadlv = 5;
    cfg.BuildCfg.asmspeed = 0;
    EXPECT_EQ(ide::ConfiguredThreadPriority(cfg), P::TimeCritical);
    EXPECT_EQ(ide::BuildThreadPriority(cfg), P::Lowest);
}

} // namespace
