// The cursor, character classes, token readers, aliases and source frames.
#include <gtest/gtest.h>

#include "con_support.h"

namespace {

using contest::LineFixture;

TEST(ConScanner, TokensAreUpperCasedNamesAndBracketsSeparate) {
    LineFixture f;
    auto& a = f.Line("  [bx] mov.x ?q_1 @a 12 ab,cd ef");
    EXPECT_EQ(a.GetToken(), "BX");
    EXPECT_EQ(a.GetToken(), "MOV.X");
    EXPECT_EQ(a.GetToken(), "?Q_1");
    EXPECT_EQ(a.GetToken(), "@A");
    EXPECT_EQ(a.GetToken(), ""); // a digit cannot start a name
    EXPECT_EQ(a.CurChar(), '1');
    a.Frame().position += 2;
    EXPECT_EQ(a.GetWord(), "AB,CD");
    EXPECT_EQ(a.CurChar(), ' ');
    EXPECT_EQ(a.GetWord(), "EF");
    EXPECT_TRUE(a.AtLineEnd());
    EXPECT_EQ(a.CurChar(), '\r');
    a.AdvanceChar();
    EXPECT_EQ(a.CurChar(), '\r'); // never indexed beyond the line
}

// A word ends at the first separator after it wherever it lies, also past the first eight
// characters and with characters of the high half.
TEST(ConScanner, WordsEndAtTheFirstSeparator) {
    const std::string word = std::string("0123456789-\xC0\x80") + "abcdefABCDEF,.;:!0123456789";
    for (const char separator : {' ', '\t', '[', ']'}) {
        for (std::size_t at = 1; at <= word.size(); ++at) {
            std::string line = word;
            line.insert(at, 1, separator);
            LineFixture f;
            auto& a = f.Line(line);
            EXPECT_EQ(a.ScanWord(), word.substr(0, at)) << at;
            EXPECT_EQ(a.Frame().position, at + 1) << at;
        }
    }
    // A word that runs to the line end, after separators.
    for (std::size_t size = 1; size <= word.size(); ++size) {
        const std::string line = " [\t" + word.substr(0, size);
        LineFixture f;
        auto& a = f.Line(line);
        EXPECT_EQ(a.ScanWord(), word.substr(0, size)) << size;
        EXPECT_EQ(a.Frame().position, line.size() + 1) << size;
    }
}

// Runs of blanks of every length up to twenty, of each kind and mixed, before a word, between
// words and at the line end: each word is read after its run, and the line ends after the last.
TEST(ConScanner, BlankRunsOfEveryLength) {
    const std::string mixed = " \t[] ]\t [ \t\t  ][ \t [ ] \t";
    for (const std::string& kind : {std::string(24, ' '), std::string(24, '\t'),
                                    std::string(24, '['), std::string(24, ']'), mixed}) {
        for (std::size_t n = 0; n <= 20; ++n) {
            const std::string run = kind.substr(0, n);
            LineFixture f;
            auto& a = f.Line(run + "AB" + (n == 0 ? " " : run) + "CD" + run);
            EXPECT_EQ(a.GetToken(), "AB") << n;
            EXPECT_EQ(a.GetToken(), "CD") << n;
            EXPECT_EQ(a.GetToken(), "") << n;
            EXPECT_TRUE(a.AtLineEnd()) << n;
        }
    }
}

TEST(ConScanner, CountersInNames) {
    LineFixture f;
    f.assembler.SetCounter(3, 12);
    auto& a = f.Line("LBL# #X");
    EXPECT_EQ(a.GetToken(), "LBL12");
    EXPECT_EQ(a.GetToken(), "12X");
}

TEST(ConScanner, NameAliasesApplyOnceInTableOrder) {
    LineFixture f;
    f.assembler.Aliases().AddWord("MOVE", "MOV");
    f.assembler.Aliases().AddWord("MOV", "XCHG");
    f.assembler.Aliases().AddWord("MOVE", "LATER"); // a later entry of the same name is never used
    auto& a = f.Line("move mov");
    EXPECT_EQ(a.GetToken(), "MOV");
    EXPECT_EQ(a.GetToken(), "XCHG");
}

TEST(ConScanner, CharacterAliases) {
    LineFixture f;
    f.assembler.AddAliasChar(':', '=');
    f.assembler.AddAliasChar(':', '+'); // first entry wins
    auto& a = f.Line("a:");
    a.AdvanceChar();
    EXPECT_EQ(a.CurChar(), '=');
    a.AdvanceChar();
    EXPECT_EQ(a.CurChar(), '\r');
}

TEST(ConScanner, FramePushesAndLimits) {
    contest::ScratchDir dir;
    dir.Write("inc.asm", "a\nb\n");
    LineFixture f;
    auto& a = f.assembler;
    a.Frame().name = "MAIN.ASM";
    a.PushFileFrame(dir / "missing.asm");
    EXPECT_NE(f.Text().find("File not found \"" + (dir / "missing.asm") + "\"!"),
              std::string::npos);
    EXPECT_EQ(a.Sources().Level(), 0u);

    f.Line("");
    a.PushFileFrame(dir / "inc.asm");
    ASSERT_EQ(a.Sources().Level(), 1u);
    EXPECT_EQ(a.Sources().At(1).lineCount, 2u);
    EXPECT_EQ(a.Sources().FileLevel(), 1u);
    EXPECT_TRUE(a.Sources().IsOpen(dir / "INC.ASM"));

    f.Line("");
    a.PushFileFrame(dir / "inc.asm");
    EXPECT_NE(f.Text().find("is already included!"), std::string::npos);

    std::array<std::string, 16> params;
    while (a.Sources().Level() < con::kMaxFrameLevel) {
        a.Sources().PushMacro("M" + std::to_string(a.Sources().Level()), 0, 0, params);
    }
    EXPECT_EQ(a.Sources().FileLevel(), 1u); // macro frames leave it
    f.Line("");
    dir.Write("other.asm", "x\n");
    a.PushFileFrame(dir / "other.asm");
    EXPECT_NE(f.Text().find("Too many file/macro levels!"), std::string::npos);
    while (a.Sources().Level() > 0) a.Sources().Pop();
    EXPECT_EQ(a.Sources().FileLevel(), 0u);
}

TEST(ConScanner, MacroLineExpansion) {
    LineFixture f;
    auto& a = f.assembler;
    std::array<std::string, 16> params;
    params[1] = "7";
    params[0] = "5";
    params[15] = "last";
    a.Sources().PushMacro("M", 0, 1, params);
    EXPECT_EQ(a.ReadSourceLine(" DB >1,>0,>F >x >"), " DB 7,5,last >x >");
    a.Frame().parameters[2] = std::string(100, 'p');
    EXPECT_EQ(a.ReadSourceLine(std::string(200, 'a') + ">2").size(), 255u);
}

} // namespace
