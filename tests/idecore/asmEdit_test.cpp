#include "asmEdit.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

using ide::kNotFound;
using ide::TSearchOptions;

TEST(Latin1, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::u16string text = ide::BytesToLatin1(all);
    ASSERT_EQ(text.size(), 256u);
    EXPECT_EQ(text[0xE9], u'\u00E9');
    EXPECT_EQ(text[0x80], u'\u0080');
    EXPECT_EQ(ide::Latin1ToBytes(text), all);
}

TEST(Latin1, CharactersAboveFFBecomeOneQuestionMark) {
    EXPECT_EQ(ide::Latin1ToBytes(u"a\u20ACb"), "a?b");
    EXPECT_EQ(ide::Latin1ToBytes(u"x\U0001F600y"), "x?y");           // one character, one "?"
    EXPECT_EQ(ide::Latin1ToBytes(std::u16string(u"\xD800z")), "?z"); // lone surrogate
}

TEST(LineEnds, EveryKindOfLineEndIsConverted) {
    struct Case {
        std::string in, lf, crlf;
    };
    const Case cases[] = {
        {"", "", ""},
        {"a", "a", "a"},
        {"a\r\nb", "a\nb", "a\r\nb"},
        {"a\nb\n", "a\nb\n", "a\r\nb\r\n"},
        {"a\rb\r", "a\nb\n", "a\r\nb\r\n"},
        {"\r\r\n\n", "\n\n\n", "\r\n\r\n\r\n"},
        {"\x80\xFF\r\n", "\x80\xFF\n", "\x80\xFF\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ide::LineEndsToLf(c.in), c.lf) << c.in;
        EXPECT_EQ(ide::LineEndsToCrLf(c.in), c.crlf) << c.in;
        EXPECT_EQ(ide::LineEndsToCrLf(ide::LineEndsToLf(c.in)), c.crlf) << c.in;
    }
}

TEST(LineEnds, TextPadRoundTrip) {
    // Lines come back joined by CR LF, nothing appended; other bytes are kept.
    EXPECT_EQ(ide::TextPadText("a\r\n\xE9\rb"), u"a\n\u00E9\nb");
    EXPECT_EQ(ide::TextPadBytes(u"a\n\u00E9\nb\u20AC"), "a\r\n\xE9\r\nb?");
    EXPECT_EQ(ide::TextPadBytes(ide::TextPadText("x\r\n\r\n")), "x\r\n\r\n");
}

TEST(FindText, CaseWholeWordAndDirection) {
    const std::string text = "mov ax, Bx ; MOVE ax_bx bx";
    struct Case {
        std::string what;
        std::size_t from;
        TSearchOptions opt;
        std::size_t expected;
    };
    const TSearchOptions any;
    const TSearchOptions cased{true, false, false};
    const TSearchOptions word{false, true, false};
    const TSearchOptions casedWord{true, true, false};
    const TSearchOptions back{false, false, true};
    const TSearchOptions backWord{false, true, true};
    const Case cases[] = {
        {"MOV", 0, any, 0},
        {"MOV", 0, cased, 13},
        {"MOV", 1, any, 13},
        {"mov", 1, word, kNotFound}, // "MOVE" is not the word
        {"bx", 0, any, 8},
        {"bx", 0, casedWord, 24}, // "Bx" differs in case, "ax_bx" is one word
        {"bx", 9, word, 24},
        {"ax", 26, back, 18},
        {"ax", 26, backWord, 4},
        {"ax", 6, back, 4},
        {"ax", 5, back, kNotFound}, // a match must end at or before the start
        {"ax", 1, back, kNotFound},
        {"", 0, any, kNotFound},
        {"bx", 100, any, kNotFound},
        {"bx bx bx bx bx bx bx bx bx bx bx bx bx bx", 0, any, kNotFound},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ide::FindText(text, c.what, c.from, c.opt), c.expected)
            << c.what << " from " << c.from << " case " << c.opt.matchCase << " word "
            << c.opt.wholeWord << " back " << c.opt.backward;
    // Letters above 0x7F do not fold.
    EXPECT_EQ(ide::FindText("\xC9t\xE9", "\xE9", 0, any), 2u);
}

// The source window's search goes once round the text; only a text without a match is
// not found.
TEST(FindAround, GoesOnceRoundTheText) {
    const std::string text = "beta alpha beta";
    const TSearchOptions down;
    const TSearchOptions up{false, false, true};
    const TSearchOptions word{false, true, false};
    const struct {
        std::string what;
        std::size_t from;
        TSearchOptions opt;
        std::size_t expected;
    } cases[] = {
        {"beta", 0, down, 0},          {"beta", 1, down, 11},
        {"beta", 12, down, 0}, // past the last: round to the first
        {"beta", 15, down, 0}, // the caret at the end
        {"alpha", 6, down, 5},         {"beta", 15, up, 11},
        {"beta", 14, up, 0},           {"beta", 3, up, 11}, // before the first: round to the last
        {"gamma", 7, down, kNotFound}, {"gamma", 7, up, kNotFound},
        {"alph", 0, word, kNotFound},  {"", 0, down, kNotFound},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ide::FindAround(text, c.what, c.from, c.opt), c.expected)
            << c.what << " from " << c.from << " back " << c.opt.backward;
}

TEST(SearchAgain, SecondOccurrenceThenNotFound) {
    const std::string text = "push ax\r\npush bx\r\n";
    TSearchOptions opt;
    // First occurrence selected: the next search selects the second.
    ide::TSearchStep s = ide::SearchAgain(text, "push", 0, 4, opt);
    EXPECT_TRUE(s.found);
    EXPECT_EQ(s.selStart, 9u);
    EXPECT_EQ(s.selLength, 4u);
    // Again: not found, the selection collapsed one character after the match's start.
    s = ide::SearchAgain(text, "push", s.selStart, s.selLength, opt);
    EXPECT_FALSE(s.found);
    EXPECT_EQ(s.selStart, 10u);
    EXPECT_EQ(s.selLength, 0u);
    // No selection: the search starts at the caret, so a match there is found.
    s = ide::SearchAgain(text, "push", 9, 0, opt);
    EXPECT_TRUE(s.found);
    EXPECT_EQ(s.selStart, 9u);
    // A caret past the end is taken as the end.
    EXPECT_EQ(ide::SearchAgain(text, "push", 500, 3, opt).selStart, text.size());
    EXPECT_EQ(ide::NotFoundText("push"), "Text \"push\" not found!");
}

TEST(ReplaceAll, OverBytes) {
    struct Case {
        std::string text, what, with;
        TSearchOptions opt;
        std::string expected;
        std::size_t count;
    };
    const Case cases[] = {
        {"al AL al", "al", "bl", {}, "bl bl bl", 3},
        {"al AL al", "al", "bl", {true, false, false}, "bl AL bl", 2},
        {"al alx al", "al", "cl", {false, true, false}, "cl alx cl", 2},
        {"aaaa", "aa", "a", {}, "aa", 2},    // non-overlapping, left to right
        {"ab", "ab", "abab", {}, "abab", 1}, // the replacement is not searched again
        {"x\0\xFFy"s, "\0\xFF"s, "\r\n", {}, "x\r\ny", 1},
        {"none", "zz", "y", {}, "none", 0},
        {"abc", "", "y", {}, "abc", 0},
    };
    for (const Case& c : cases) {
        std::size_t count = 99;
        EXPECT_EQ(ide::ReplaceAll(c.text, c.what, c.with, c.opt, &count), c.expected) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
    }
    EXPECT_EQ(ide::FindAll("a.a.a", "a", {}), (std::vector<std::size_t>{0, 2, 4}));
}

TEST(PrintMargins, SourceWindowUnitsFollowTheLocale) {
    ide::TEditorCfg cfg;
    cfg.cprintl = 1000;
    cfg.cprintt = 1500;
    cfg.cprintr = 0;
    cfg.cprintb = 2500;
    const ide::TMarginsMm inch = ide::SourcePrintMargins(cfg, false);
    EXPECT_DOUBLE_EQ(inch.left, 25.4);
    EXPECT_DOUBLE_EQ(inch.top, 38.1);
    EXPECT_DOUBLE_EQ(inch.right, 0);
    const ide::TMarginsMm metric = ide::SourcePrintMargins(cfg, true);
    EXPECT_DOUBLE_EQ(metric.left, 10);
    EXPECT_DOUBLE_EQ(metric.bottom, 25);
}

} // namespace
