#include "ConfigForm.h"
#include "asmProj.h"

#include "TempDir_support.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using ide::Config;
using ide::TConfigForm;
using idetest::TempDirTest;

class ConfigFormTest : public TempDirTest {
  protected:
    Config Defaults() const {
        Config cfg;
        cfg.SetDefaultConfig(dir.string());
        return cfg;
    }
    // Every stored value of cfg by name.
    std::map<std::string, std::string> Values(const Config& cfg) const {
        ide::RegStore store(Path("values"));
        cfg.WriteValues(store);
        EXPECT_TRUE(store.Save());
        std::map<std::string, std::string> out;
        const std::string text = Read("values");
        for (std::string_view line : ide::SplitLines(text)) {
            const auto eq = line.find('=');
            out[std::string(line.substr(0, eq))] = std::string(line.substr(eq + 1));
        }
        return out;
    }
};

// A value of its own, within the control's range, for every field the dialog edits.
void SetEveryDialogField(Config& c) {
    auto& d = c.DirCfg;
    d.rootdir = "/r";
    d.idsdir = "/r/ids";
    d.edsdir = "/r/eds";
    d.templatedir = "/r/tpl";
    d.tempdir = "/r/tmp";
    d.helpdir = "/r/help";
    d.tooldir = "/r/tools";
    d.projdir = "/r/proj";
    auto& e = c.EditorCfg;
    e.mainx = 11;
    e.mainy = 12;
    e.mainw = 813;
    e.mainh = 614;
    e.mainmax = false;
    e.prew = 321;
    e.preh = 123;
    e.hpage = "https://example.org/home";
    e.updinterval = 1500;
    e.threadlv = 5;
    e.realdelcnt = 7;
    e.cprintl = 1;
    e.cprintt = 2;
    e.cprintr = 3;
    e.cprintb = 4;
    e.printl = 5;
    e.printt = 6;
    e.printr = 7;
    e.printb = 8;
    auto& b = c.BuildCfg;
    b.pmode = false;
    b.ids = "/x/i.zds";
    b.eds = "/x/e.zds";
    b.autostart = true;
    b.asmspeed = 0;
    b.displine = true;
    b.usecmd = true;
    b.asmpath = "/usr/bin/asm";
    b.asmparams = "-q";
    b.asmdatafiles = false;
    b.asmspacechr = "_";
    b.oswitch = "-o";
    for (int k = 0; k < ide::kToolCount; ++k) {
        const std::string n = std::to_string(k);
        c.Tools[std::size_t(k)] = {"tool" + n, "/bin/t" + n, k};
        c.Favorites[std::size_t(k)] = {"fav" + n, "https://example.org/" + n};
    }
}

TEST_F(ConfigFormTest, OkStoresExactlyTheFieldsOfTheDialog) {
    const Config before = Defaults();
    Config edited = before;
    SetEveryDialogField(edited);
    // Fields that the dialog does not show stay as they are.
    edited.EditorCfg.actpage = 2;
    edited.EditorCfg.weboff = true;
    edited.EditorCfg.rununreg = false;
    edited.EditorCfg.urlfile = "/elsewhere/URLs.dat";
    edited.BuildCfg.defext = "inc";
    edited.RecentFiles[0] = "/recent.asm";

    Config target = before;
    ide::FormToConfig(ide::ConfigToForm(edited), target);

    const auto want = Values(edited), got = Values(target), old = Values(before);
    std::set<std::string> taken, kept;
    for (const auto& [name, value] : want) {
        if (value == old.at(name)) continue;
        (got.at(name) == value ? taken : kept).insert(name);
    }
    std::set<std::string> dialogFields = {
        "rootdir",    "idsdir",  "edsdir",  "templatedir", "tempdir",      "helpdir",
        "tooldir",    "projdir", "mainx",   "mainy",       "mainw",        "mainh",
        "mainmax",    "prew",    "preh",    "hpage",       "updinterval",  "threadlv",
        "realdelcnt", "pmode",   "ids",     "eds",         "autostart",    "asmspeed",
        "displine",   "usecmd",  "asmpath", "asmparams",   "asmdatafiles", "asmspacechr",
        "oswitch",    "cprintl", "cprintt", "cprintr",     "cprintb",      "printl",
        "printt",     "printr",  "printb"};
    for (int k = 1; k <= 15; ++k)
        for (const char* v : {"favtitle", "favurl", "toolname", "toolpath", "toolimg"})
            dialogFields.insert(v + std::to_string(k));
    EXPECT_EQ(taken, dialogFields);
    EXPECT_EQ(kept, (std::set<std::string>{"actpage", "weboff", "rununreg", "urlfile", "defext",
                                           "rec1"}));
}

TEST_F(ConfigFormTest, ControlsKeepTheirLimits) {
    struct Case {
        const char* what;
        void (*set)(Config&);
        void (*check)(const TConfigForm&, const Config&);
    };
    const Case cases[] = {
        {"interval above 60000", [](Config& c) { c.EditorCfg.updinterval = 70000; },
         [](const TConfigForm& f, const Config& c) {
             EXPECT_EQ(f.updinterval, 60000);
             EXPECT_EQ(c.EditorCfg.updinterval, 60000);
         }},
        {"negative interval", [](Config& c) { c.EditorCfg.updinterval = -100; },
         [](const TConfigForm& f, const Config& c) {
             EXPECT_EQ(f.updinterval, 0);
             EXPECT_EQ(c.EditorCfg.updinterval, 0);
         }},
        {"passes 0", [](Config& c) { c.EditorCfg.realdelcnt = 0; },
         [](const TConfigForm& f, const Config& c) {
             EXPECT_EQ(f.realdelcnt, 1);
             EXPECT_EQ(c.EditorCfg.realdelcnt, 1);
         }},
        {"passes 11", [](Config& c) { c.EditorCfg.realdelcnt = 11; },
         [](const TConfigForm& f, const Config& c) {
             EXPECT_EQ(f.realdelcnt, 10);
             EXPECT_EQ(c.EditorCfg.realdelcnt, 10);
         }},
        {"levels outside the list",
         [](Config& c) {
             c.EditorCfg.threadlv = 6;
             c.BuildCfg.asmspeed = -1;
         },
         [](const TConfigForm& f, const Config& c) {
             EXPECT_EQ(f.threadlv, 2);
             EXPECT_EQ(f.asmspeed, 2);
             EXPECT_EQ(c.EditorCfg.threadlv, 2);
             EXPECT_EQ(c.BuildCfg.asmspeed, 2);
         }},
        {"empty space char", [](Config& c) { c.BuildCfg.asmspacechr.clear(); },
         [](const TConfigForm& f, const Config& c) {
             EXPECT_EQ(f.asmspacechr, "");
             EXPECT_EQ(c.BuildCfg.asmspacechr, " ");
         }},
        {"long space char", [](Config& c) { c.BuildCfg.asmspacechr = "#+"; },
         [](const TConfigForm& f, const Config& c) {
             EXPECT_EQ(f.asmspacechr, "#");
             EXPECT_EQ(c.BuildCfg.asmspacechr, "#");
         }},
        {"tool image -1", [](Config& c) { c.Tools[3].image = -1; },
         [](const TConfigForm& f, const Config& c) {
             EXPECT_EQ(f.tools[3].image, "-1");
             EXPECT_EQ(c.Tools[3].image, -1);
         }},
        {"folder beyond 255 characters",
         [](Config& c) { c.DirCfg.helpdir = std::string(300, 'h'); },
         [](const TConfigForm& f, const Config& c) {
             EXPECT_EQ(ide::FieldLimit(f.helpdir), 300);
             EXPECT_EQ(c.DirCfg.helpdir, std::string(300, 'h'));
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Config cfg = Defaults();
        k.set(cfg);
        const TConfigForm form = ide::ConfigToForm(cfg);
        Config out = Defaults();
        ide::FormToConfig(form, out);
        k.check(form, out);
    }
    EXPECT_EQ(ide::FieldLimit("short"), 255);
    EXPECT_EQ(ide::ToolImage("not a number"), ide::kDefaultToolImage);
    EXPECT_EQ(ide::LevelName(5), "Real-Time");
    EXPECT_EQ(ide::LevelName(6), "");
}

TEST_F(ConfigFormTest, ToolAndFavoriteRows) {
    Config cfg = Defaults();
    TConfigForm form = ide::ConfigToForm(cfg);
    EXPECT_EQ(form.tools[0].image, "35");
    ide::StoreTool(form, 0, "Calc", "/usr/bin/calc", 7);
    ide::StoreTool(form, 14, "Last", "/bin/last", 1);
    ide::SetToolImage(form, 14, 9);
    ide::StoreFavorite(form, 2, "Docs", "https://example.org/docs");
    // Rows outside the grid change nothing.
    const TConfigForm inside = form;
    ide::StoreTool(form, 15, "x", "y", 1);
    ide::StoreTool(form, -1, "x", "y", 1);
    ide::SetToolImage(form, 15, 1);
    ide::RemoveFavorite(form, 15);
    for (std::size_t i = 0; i < form.tools.size(); ++i) {
        EXPECT_EQ(form.tools[i].name, inside.tools[i].name);
        EXPECT_EQ(form.tools[i].image, inside.tools[i].image);
    }
    ide::FormToConfig(form, cfg);
    EXPECT_EQ(cfg.Tools[0].name, "Calc");
    EXPECT_EQ(cfg.Tools[0].image, 7);
    EXPECT_EQ(cfg.Tools[14].image, 9);
    EXPECT_EQ(cfg.Favorites[2].url, "https://example.org/docs");

    ide::RemoveTool(form, 0);
    ide::RemoveFavorite(form, 2);
    EXPECT_EQ(form.tools[0].name, "");
    EXPECT_EQ(form.tools[0].path, "");
    EXPECT_EQ(form.tools[0].image, "35");
    EXPECT_EQ(form.favorites[2].title, "");
    EXPECT_EQ(form.favorites[2].url, "");
}

TEST(FileFilters, OnlyAChangedFieldModifiesTheProject) {
    ide::TProject p;
    p.fileFilters = "Src (*.asm)|*.asm";
    p.exeFilters = "Exe (*.exe)|*.exe";
    p.defext = "asm";
    EXPECT_FALSE(ide::ApplyFileFilters(p, p.fileFilters, p.exeFilters, p.defext));
    EXPECT_TRUE(ide::ApplyFileFilters(p, "Src (*.asm)|*.asm", "Exe (*.exe)|*.exe", "inc"));
    EXPECT_EQ(p.defext, "inc");
    EXPECT_EQ(p.fileFilters, "Src (*.asm)|*.asm");
    // The comparison is exact.
    EXPECT_TRUE(ide::ApplyFileFilters(p, "Src (*.asm)|*.asm", "Exe (*.exe)|*.exe", "INC"));
    EXPECT_EQ(p.defext, "INC");
}

} // namespace
