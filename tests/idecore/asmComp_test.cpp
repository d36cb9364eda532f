#include "asmComp.h"

#include "asmCfg.h"

#include "Bytes_support.h"
#include "Prompt_support.h"
#include "TempDir_support.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using ide::TCompiler;
using ide::TCompilerRows;
using idetest::E;
using idetest::S;
using idetest::TempDirTest;

const std::string kQuestion = "Compiler already installed! Overwrite? [No = Add to new slot]";

std::string SampleFile() {
    return "ZCP_0001" + S("My Asm") + S("F|*.f") + S("E|*.e") + S("f") + S("*.asm;*.inc") +
           E("my.zds", "IDS") + E("end.zds", "EDS");
}

class CompilerTest : public TempDirTest, public idetest::ScriptedAnswers {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        cfg.SetDefaultConfig(dir.string());
        std::filesystem::create_directories(cfg.DirCfg.idsdir);
        std::filesystem::create_directories(cfg.DirCfg.edsdir);
        rows = cfg.Compilers;
    }

    ide::InstallResult Install(std::string_view bytes, std::deque<bool> answers = {}) {
        Write("c.zcp", bytes);
        return ide::InstallCompiler(Path("c.zcp"), cfg.DirCfg, rows, cfg.FileTypes,
                                    Script(std::move(answers)));
    }

    // Extension, name and action of every file-type row.
    std::string TypeSummary() const {
        std::string out;
        for (const ide::TFileType& t : cfg.FileTypes)
            out += t.ext + "|" + t.name + "|" + std::to_string(t.action) + "\n";
        return out;
    }

    ide::Config cfg;
    TCompilerRows rows;
};

TEST_F(CompilerTest, ExportWritesTheEditBoxesByteForByte) {
    Put("x/my.zds", "IDS");
    Put("x/end.zds", "EDS");
    TCompiler boxes{"My Asm", Path("x/my.zds"), Path("x/end.zds"), "F|*.f", "E|*.e", "f", "hid"};
    ASSERT_TRUE(ide::ExportCompiler(Path("my.zcp"), boxes, "*.asm;*.inc"));
    EXPECT_EQ(Read("my.zcp"), SampleFile());

    boxes.name.clear();
    ide::ProjResult r = ide::ExportCompiler(Path("none.zcp"), boxes, "");
    EXPECT_EQ(r.message, "Compiler Name is missing!");
    EXPECT_EQ(Tree().count("none.zcp"), 0u);
}

TEST_F(CompilerTest, InstallExtractsChoosesTheFirstFreeRowAndRegisters) {
    rows[1].extrafile = "left over";
    ide::InstallResult r = Install(SampleFile());
    ASSERT_EQ(r.outcome, ide::InstallResult::Installed) << r.message;
    ASSERT_EQ(r.row, 1);
    std::string ids = ide::FolderWithSeparator(cfg.DirCfg.idsdir) + "my.zds";
    std::string eds = ide::FolderWithSeparator(cfg.DirCfg.edsdir) + "end.zds";
    const TCompiler& c = rows[1];
    EXPECT_EQ(c.name, "My Asm");
    EXPECT_EQ(c.ids, ids);
    EXPECT_EQ(c.eds, eds);
    EXPECT_EQ(c.filters, "F|*.f");
    EXPECT_EQ(c.exefilters, "E|*.e");
    EXPECT_EQ(c.stdext, "f");
    EXPECT_EQ(c.extrafile, "");
    EXPECT_EQ(Read(std::filesystem::relative(ids, dir).string()), "IDS");
    EXPECT_EQ(Read(std::filesystem::relative(eds, dir).string()), "EDS");
    EXPECT_EQ(cfg.Compilers[1].name, ""); // the slots change only on OK
    for (const char* ext : {".ASM", ".INC"}) {
        int i = cfg.FindFileType(ext);
        ASSERT_GE(i, 0) << ext;
        EXPECT_EQ(cfg.FileTypes[static_cast<std::size_t>(i)].action, ide::faTextFile);
        EXPECT_EQ(cfg.FileTypes[static_cast<std::size_t>(i)].name, "Source");
    }

    // Installing again asks before each data source and about the name.
    asked.clear();
    r = Install(SampleFile(), {false, false, true});
    EXPECT_EQ(r.row, 1);
    std::string idsq = "Overwrite [" + ids + "]?", edsq = "Overwrite [" + eds + "]?";
    EXPECT_EQ(asked, (std::vector<std::string>{idsq, edsq, kQuestion}));
}

TEST_F(CompilerTest, ChoosesTheRow) {
    TCompilerRows full;
    for (int i = 0; i < ide::kCompilerCount; ++i) full[static_cast<std::size_t>(i)].name = "c";
    TCompilerRows some{};
    some[0].name = "ZELTO";
    some[4].name = "my ASM";
    TCompilerRows fullWithMatch = full;
    fullWithMatch[4].name = "my ASM";
    struct Case {
        const char* what;
        const TCompilerRows& rows;
        std::deque<bool> answers;
        int row;
        std::size_t questions;
        const char* name = "My Asm";
    };
    const Case cases[] = {
        {"match, Yes", some, {true}, 4, 1},
        {"match, No", some, {false}, 1, 1},
        {"no match", some, {}, 1, 0, "Other"},
        {"all used", full, {}, -1, 0},
        {"all used, match, No", fullWithMatch, {false}, -1, 1},
        {"all used, match, Yes", fullWithMatch, {true}, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        EXPECT_EQ(ide::ChooseCompilerRow(c.rows, c.name, Script(c.answers)), c.row);
        EXPECT_EQ(asked.size(), c.questions);
        for (const std::string& q : asked) EXPECT_EQ(q, kQuestion);
    }
}

TEST_F(CompilerTest, NoFreeSlotKeepsRowsAndFileTypes) {
    for (TCompiler& c : rows) c.name = "other";
    TCompilerRows before = rows;
    std::string types = TypeSummary();
    ide::InstallResult r = Install(SampleFile());
    EXPECT_EQ(r.outcome, ide::InstallResult::Failed);
    EXPECT_EQ(r.message, "No free slots! Could not install compiler.");
    EXPECT_EQ(rows[63].name, before[63].name);
    EXPECT_EQ(TypeSummary(), types);
}

TEST_F(CompilerTest, RefusesMalformedFilesWithoutChangingAnything) {
    std::vector<std::pair<std::string, std::string>> notValid = {
        {"empty name", "ZCP_0001" + S("") + S("") + S("") + S("") + S("") + S("") + S("")},
        {"traversal", "ZCP_0001" + S("n") + S("") + S("") + S("") + S("") + E("../x", "x") + S("")},
        {"absolute", "ZCP_0001" + S("n") + S("") + S("") + S("") + S("") + S("") + E("/x", "x")},
        {"huge size", "ZCP_0001" + S("n") + S("") + S("") + S("") + S("") + S("a") +
                          idetest::Q(0x00FFFFFFFFFFFFFFull) + "x" + S("")},
    };
    std::string whole = SampleFile();
    for (std::size_t n = 8; n < whole.size(); ++n)
        notValid.emplace_back("cut at " + std::to_string(n), whole.substr(0, n));

    TCompilerRows before = rows;
    std::string types = TypeSummary();
    auto unchanged = [&] {
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].name, before[i].name);
        EXPECT_EQ(TypeSummary(), types);
    };
    auto tree = Tree();
    for (const auto& [what, bytes] : notValid) {
        SCOPED_TRACE(what);
        ide::InstallResult r = Install(bytes);
        EXPECT_EQ(r.outcome, ide::InstallResult::Failed);
        EXPECT_EQ(r.message, "This is not a valid Compiler File [" + Path("c.zcp") + "]!");
        tree["c.zcp"] = bytes;
        EXPECT_EQ(Tree(), tree);
        unchanged();
    }
    for (std::string bytes :
         {std::string(""), std::string("ZCP_000"), "ZPK_0004" + whole.substr(8)}) {
        ide::InstallResult r = Install(bytes);
        EXPECT_EQ(r.outcome, ide::InstallResult::Ignored);
        EXPECT_EQ(r.message, "");
        unchanged();
    }
    EXPECT_TRUE(asked.empty());
}

TEST_F(CompilerTest, InstallReportsADataSourceThatCannotBeWritten) {
    std::filesystem::remove_all(cfg.DirCfg.edsdir);
    ide::InstallResult r = Install(SampleFile());
    EXPECT_EQ(r.outcome, ide::InstallResult::Failed);
    EXPECT_EQ(r.message,
              "Could not write [" + ide::FolderWithSeparator(cfg.DirCfg.edsdir) + "end.zds]!");
    EXPECT_EQ(rows[1].name, "");
}

// A link where a data source goes is replaced only on Yes, never written through.
TEST_F(CompilerTest, ALinkAtADataSourceIsReplacedOnlyAfterTheQuestion) {
    namespace fs = std::filesystem;
    Put("outside/kept.zds", "theirs");
    const fs::path ids = fs::path(cfg.DirCfg.idsdir) / "my.zds";
    const fs::path eds = fs::path(cfg.DirCfg.edsdir) / "end.zds";
    const std::string idsq =
        "Overwrite [" + ide::FolderWithSeparator(cfg.DirCfg.idsdir) + "my.zds]?";
    const std::string edsq =
        "Overwrite [" + ide::FolderWithSeparator(cfg.DirCfg.edsdir) + "end.zds]?";
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        fs::remove(ids);
        fs::remove(eds);
        fs::create_symlink(dir / "outside" / "kept.zds", ids);
        fs::create_symlink(dir / "outside" / "none.zds", eds); // leads nowhere
        asked.clear();
        ide::InstallResult r = Install(SampleFile(), {yes, yes});
        ASSERT_EQ(r.outcome, ide::InstallResult::Installed) << r.message;
        EXPECT_EQ(asked, (std::vector<std::string>{idsq, edsq}));
        const auto want = yes ? fs::file_type::regular : fs::file_type::symlink;
        EXPECT_EQ(fs::symlink_status(ids).type(), want);
        EXPECT_EQ(fs::symlink_status(eds).type(), want);
        EXPECT_EQ(Entries("outside"), (std::map<std::string, std::string>{{"kept.zds", "theirs"}}));
        rows = cfg.Compilers;
    }
    EXPECT_EQ(Read(fs::relative(ids, dir).string()), "IDS");
}

TEST(CompilerFilters, SplitsExportFilters) {
    using V = std::vector<std::string>;
    const std::pair<const char*, V> cases[] = {
        {"*.asm", V{".ASM"}},
        {"*.asm;*.inc", V{".ASM", ".INC"}},
        {"asm, inc |lib", V{"ASM", "INC", "LIB"}},
        {"a\tb/c:d\\e", V{"A", "B", "C", "D", "E"}},
        {"Asm (*.asm)", V{"ASM", "(", ".ASM)"}},
        {"x\xe4y", V{"X\xe4Y"}}, // only a-z change
        {"", V{}},
        {" ;| ", V{}},
    };
    for (const auto& [text, words] : cases) EXPECT_EQ(ide::SplitExportFilters(text), words) << text;
}

TEST(CompilerFilters, RegisterExtReplacesOrAppends) {
    ide::Config cfg;
    cfg.SetDefaultConfig("/r");
    std::size_t n = cfg.FileTypes.size();
    int txt = cfg.FindFileType(".TXT");
    ASSERT_GE(txt, 0);
    cfg.FileTypes[static_cast<std::size_t>(txt)].program = "prog";
    ide::RegisterExt(cfg.FileTypes, "TXT");
    ide::RegisterExt(cfg.FileTypes, ".ZZZ");
    ide::RegisterExt(cfg.FileTypes, ".ZZZ");
    ASSERT_EQ(cfg.FileTypes.size(), n + 1);
    const ide::TFileType& t = cfg.FileTypes[static_cast<std::size_t>(txt)];
    EXPECT_EQ(t.ext, ".TXT");
    EXPECT_EQ(t.action, ide::faTextFile);
    EXPECT_EQ(t.name, "Source");
    EXPECT_EQ(t.description, "Text File");
    EXPECT_EQ(t.program, "Plain Text File");
    EXPECT_EQ(t.image, 0);
    EXPECT_EQ(cfg.FileTypes.back().ext, ".ZZZ");
}

TEST(CompilerRows, StoreDeleteAndMoveCarryTheExtraFile) {
    TCompilerRows rows{};
    rows[0] = TCompiler{"A", "ia", "ea", "fa", "xa", "sa", "extra A"};
    rows[1] = TCompiler{"B", "ib", "eb", "fb", "xb", "sb", "extra B"};

    EXPECT_EQ(ide::MoveCompilerRow(rows, 0, true), 0);
    EXPECT_EQ(rows[0].name, "A");
    EXPECT_EQ(ide::MoveCompilerRow(rows, 63, false), 63);
    EXPECT_EQ(ide::MoveCompilerRow(rows, 1, true), 0);
    EXPECT_EQ(rows[0].name, "B");
    EXPECT_EQ(rows[0].extrafile, "extra B");
    EXPECT_EQ(rows[1].extrafile, "extra A");

    ide::StoreCompilerRow(rows, 0, TCompiler{"C", "i", "e", "f", "x", "s", "ignored"});
    EXPECT_EQ(rows[0].name, "C");
    EXPECT_EQ(rows[0].stdext, "s");
    EXPECT_EQ(rows[0].extrafile, "extra B");

    ide::DeleteCompilerRow(rows, 0);
    EXPECT_EQ(rows[0].name, "");
    EXPECT_EQ(rows[0].extrafile, "");
}

} // namespace
