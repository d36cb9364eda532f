// The lookup indexes of the identifier table: a name's filter count follows its removal, and
// names defined after the first removal are found by later ones.
#include <gtest/gtest.h>

#include "con_support.h"

namespace {

TEST(ConIndex, RemovalsSeeNamesDefinedBeforeAndAfterTheFirstOne) {
    contest::LineFixture f;
    con::Assembler& a = f.assembler;
    a.Idents().AddLabelName("A.B", 1);
    a.RemoveIdent("A.B");
    EXPECT_LT(a.Idents().Find("A.B"), 0);
    a.Idents().AddLabelName("A.C", 2);
    a.Idents().AddLabelName("A", 3);
    a.Idents().AddLabelName("AB", 4);
    a.RemoveIdent("A");
    EXPECT_LT(a.Idents().Find("A"), 0);
    EXPECT_LT(a.Idents().Find("A.C"), 0);
    EXPECT_EQ(a.Idents().FindData("AB")->value1, 4u);
    // Same first character and length as a removed name: still found while it lives.
    a.Idents().AddLabelName("A.D", 5);
    EXPECT_EQ(a.Idents().FindData("A.D")->value1, 5u);
    a.RemoveIdent("A.D");
    EXPECT_EQ(a.Idents().FindData("A.D"), nullptr);
    a.Idents().AddLabelName("A.D", 6);
    EXPECT_EQ(a.Idents().FindData("A.D")->value1, 6u);
}

// Enough names for the index to grow; a name stored twice is found in its first slot in slot
// order, also when the second went into a slot freed before the first.
TEST(ConIndex, ManyNamesAndTheFirstSlotOfAName) {
    contest::LineFixture f;
    con::Assembler& a = f.assembler;
    constexpr std::uint32_t n = 5000;
    for (std::uint32_t i = 0; i < n; ++i) a.Idents().AddLabelName("N" + std::to_string(i), i);
    for (std::uint32_t i = 0; i < n; ++i) {
        const con::TIdentData* d = a.Idents().FindData("N" + std::to_string(i));
        ASSERT_NE(d, nullptr) << i;
        EXPECT_EQ(d->value1, i);
        EXPECT_EQ(a.Idents().FindData("M" + std::to_string(i)), nullptr);
    }
    a.Idents().AddLabelName("N5", 99); // a later slot: N5 keeps its first
    EXPECT_EQ(a.Idents().FindData("N5")->value1, 5u);
    a.RemoveIdent("N7");
    a.Idents().AddLabelName("N100", 42); // into slot 7, before N100's own slot
    EXPECT_EQ(a.Idents().FindData("N100")->value1, 42u);
    a.RemoveIdent("N100"); // both
    EXPECT_EQ(a.Idents().FindData("N100"), nullptr);
    a.RemoveIdent("N5");
    EXPECT_EQ(a.Idents().FindData("N5"), nullptr);
    EXPECT_EQ(a.Idents().FindData("N4999")->value1, 4999u);
    EXPECT_EQ(a.Diag().ErrorCount(), 0u);
}

// A register name defined as an equate is a value operand, as before the lookup filter.
TEST(ConIndex, RegisterNamedEquateStaysAValue) {
    const auto r =
        contest::Assemble("AX EQU 7\nMOV CX, AX\n",
                          "INSTR MOV 2 2 " + contest::InstrData("12=89 16=1") + "\n" +
                              "INSTR MOV 2 65 " + contest::InstrData("12=B8 30=1 27=1 5=1") + "\n");
    ASSERT_EQ(r.status, 0) << r.text;
    EXPECT_EQ(r.output, std::string("\xB9\x07\x00", 3));
}

} // namespace

// Names are compared by overlapping loads up to eight characters: a difference at any position
// of any length must show, and views into a longer text compare only their own characters.
TEST(ConIndex, WordIsSeesEveryCharacter) {
    static_assert(con::WordIs("INSTR", "INSTR") && !con::WordIs("INSTR", "INSTX"));
    const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (std::size_t n = 0; n <= 12; ++n) {
        const std::string word = text.substr(0, n);
        EXPECT_TRUE(con::WordIs(std::string_view(text).substr(0, n), word)) << n;
        EXPECT_FALSE(con::WordIs(std::string_view(text).substr(0, n + 1), word)) << n;
        for (std::size_t at = 0; at < n; ++at) {
            std::string other = word;
            other[at] = 'a';
            EXPECT_FALSE(con::WordIs(other, word)) << n << " " << at;
        }
    }
}
