// The build script reader: keys, Boolean words, path values and the lines it ignores.
#include <gtest/gtest.h>

#include "BuildScript.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

using buildrunner::ParseBuildScript;
using buildrunner::TBuildScript;

namespace {

struct Case {
    const char* name;
    std::string text;
    TBuildScript expected;
};

TBuildScript With(std::function<void(TBuildScript&)> change) {
    TBuildScript s;
    change(s);
    return s;
}

bool Same(const TBuildScript& a, const TBuildScript& b) {
    return a.ScriptAutoStart == b.ScriptAutoStart && a.ScriptShowInfo == b.ScriptShowInfo &&
           a.ScriptAutoClose == b.ScriptAutoClose && a.AutoCloseNamed == b.AutoCloseNamed &&
           a.MainSource == b.MainSource && a.InitSource == b.InitSource &&
           a.EndSource == b.EndSource && a.OutputFile == b.OutputFile;
}

} // namespace

TEST(BuildScript, LinesAndValues) {
    const Case cases[] = {
        {"empty script keeps the defaults", "", TBuildScript{}},
        {"four paths, CR LF, LF and lone CR line ends",
         "MAINSOURCE=a.asm\r\nINITSOURCE=i.zds\nENDSOURCE=e.zds\rOUTPUTFILE=out.com",
         With([](TBuildScript& s) {
             s.MainSource = "a.asm";
             s.InitSource = "i.zds";
             s.EndSource = "e.zds";
             s.OutputFile = "out.com";
         })},
        {"Boolean words", "AUTOSTART=FALSE\nSHOWINFO=TRUE\nAUTOCLOSE=TRUE\n",
         With([](TBuildScript& s) {
             s.ScriptAutoStart = false;
             s.ScriptShowInfo = true;
             s.ScriptAutoClose = true;
             s.AutoCloseNamed = true;
         })},
        {"keys and words in lower case", "  autoclose=true\n\tShowInfo=tRuE\n",
         With([](TBuildScript& s) {
             s.ScriptShowInfo = true;
             s.ScriptAutoClose = true;
             s.AutoCloseNamed = true;
         })},
        {"a blank before TRUE gives false; the word ends at a non-letter",
         "SHOWINFO= TRUE\nAUTOCLOSE=TRUE;x\nAUTOSTART=TRUEX\n", With([](TBuildScript& s) {
             s.ScriptAutoClose = true;
             s.AutoCloseNamed = true;
             s.ScriptAutoStart = false;
         })},
        {"blanks before = accepted; path values keep every blank",
         "MAINSOURCE \t= my prog.asm  \nOUTPUTFILE=x=y", With([](TBuildScript& s) {
             s.MainSource = " my prog.asm  ";
             s.OutputFile = "x=y";
         })},
        {"nothing after = leaves the default", "MAINSOURCE=a\nMAINSOURCE=\nAUTOSTART=\nAUTOCLOSE=",
         With([](TBuildScript& s) { s.MainSource = "a"; })},
        {"a key split by a blank, no key, unknown keys and lines without = are ignored",
         "MAIN SOURCE=x\n=y\n_MAINSOURCE=z\nFOO=1\nMAINSOURCE x\n; comment\n", TBuildScript{}},
        {"the last line of a key counts",
         "MAINSOURCE=a\nmainsource=b\nAUTOSTART=FALSE\nAUTOSTART=TRUE",
         With([](TBuildScript& s) { s.MainSource = "b"; })},
        {"AUTOCLOSE named false", "AUTOCLOSE=FALSE",
         With([](TBuildScript& s) { s.AutoCloseNamed = true; })},
    };
    for (const Case& c : cases) {
        const TBuildScript got = ParseBuildScript(c.text);
        EXPECT_TRUE(Same(got, c.expected))
            << c.name << ": main [" << got.MainSource << "] init [" << got.InitSource << "] end ["
            << got.EndSource << "] out [" << got.OutputFile << "] start " << got.ScriptAutoStart
            << " info " << got.ScriptShowInfo << " close " << got.ScriptAutoClose << "/"
            << got.AutoCloseNamed;
    }
}

TEST(BuildScript, PathAndMissingFile) {
    const char* none[] = {"zelto"};
    EXPECT_EQ(buildrunner::BuildScriptPath(1, none), "asmcfg.ini");
    const char* one[] = {"zelto", "x/b.ini", "more"};
    EXPECT_EQ(buildrunner::BuildScriptPath(3, one), "x/b.ini");

    const auto dir =
        std::filesystem::temp_directory_path() / ("zelto-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Sub");
    EXPECT_FALSE(buildrunner::ReadBuildScript((dir / "missing.ini").string()));
    // A folder is no script.
    EXPECT_FALSE(buildrunner::ReadBuildScript((dir / "Sub").string()));
    std::ofstream(dir / "Sub" / "AsmCfg.INI") << "MAINSOURCE=m.asm\n";
    // Names resolve ignoring case, with either separator.
    const auto script = buildrunner::ReadBuildScript(dir.string() + "\\sub\\asmcfg.ini");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->MainSource, "m.asm");
    // A file over the limit is refused unread; one at it is read.
    const std::string big = (dir / "big.ini").string();
    std::ofstream(big) << "MAINSOURCE=m.asm\n";
    std::filesystem::resize_file(big, buildrunner::kMaxBuildScriptBytes);
    EXPECT_TRUE(buildrunner::ReadBuildScript(big));
    std::filesystem::resize_file(big, buildrunner::kMaxBuildScriptBytes + 1);
    EXPECT_FALSE(buildrunner::ReadBuildScript(big));
    // Each refusal says why: missing, no script, or a read that failed (a failing disk).
    std::filesystem::create_symlink("/proc/self/mem", dir / "bad.ini");
    const std::string missing = (dir / "missing.ini").string(), bad = (dir / "bad.ini").string();
    for (const auto& [path, message] :
         {std::pair{missing, "Build script not found [" + missing + "]!"},
          std::pair{big, "This is not a valid Build Script [" + big + "]!"},
          std::pair{bad, "Could not read [" + bad + "]!"}}) {
        std::string failure;
        EXPECT_FALSE(buildrunner::ReadBuildScript(path, &failure)) << path;
        EXPECT_EQ(failure, message);
    }
    std::filesystem::remove_all(dir);
}
