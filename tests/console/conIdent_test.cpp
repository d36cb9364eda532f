// The identifier table and its dump.
#include <gtest/gtest.h>

#include "con_support.h"

namespace {

TEST(ConIdent, FindAddAndSlotReuse) {
    contest::LineFixture f;
    auto& a = f.assembler;
    EXPECT_EQ(a.Idents().Find(""), -1);
    a.Idents().AddLabelName("A", 1);
    a.Idents().AddLabelName("B", 2);
    a.Idents().AddValueEquate("C", 3, 30);
    EXPECT_EQ(a.Idents().Find("B"), 1);
    EXPECT_EQ(a.Idents().Find("b"), -1); // exact, byte for byte
    f.Line("");
    a.RemoveIdent("A");
    EXPECT_EQ(a.Idents().Find("A"), -1);
    EXPECT_EQ(a.Idents().Find(""), -1); // a free slot never matches
    a.Idents().AddLabelName("A", 9);
    // The freed first slot is taken again, with a new data record.
    EXPECT_EQ(a.Idents().NameOf(a.Idents().Slots()[0]), "A");
    EXPECT_EQ(a.Idents().Find("A"), 3);
    EXPECT_EQ(a.Idents().Records()[3].value1, 9u);
    EXPECT_EQ(a.Idents().SlotCount(), 3u);
    EXPECT_EQ(a.Idents().Slots().size(), 4u); // one spare entry
}

// The names live in one text that grows as they come in: each stays readable and found after
// it has moved, a freed slot takes a name of another length, and a long one is kept cut.
TEST(ConIdent, NamesStayFoundAsTheirTextGrows) {
    contest::LineFixture f;
    auto& a = f.assembler;
    auto nameOf = [](int i) {
        return "N" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 7 * 5), 'x');
    };
    for (int i = 0; i < 3000; ++i)
        a.Idents().AddLabelName(nameOf(i), static_cast<std::uint32_t>(i));
    f.Line("");
    a.RemoveIdent(nameOf(1));
    a.RemoveIdent(nameOf(2));
    const std::string longName(300, 'L');
    a.Idents().AddLabelName(longName, 7001);   // into the slot of name 1
    a.Idents().AddLabelName("N2.SHORT", 7002); // into the slot of name 2
    const auto& slots = a.Idents().Slots();
    EXPECT_EQ(a.Idents().NameOf(slots[1]), std::string(255, 'L'));
    EXPECT_EQ(a.Idents().NameOf(slots[2]), "N2.SHORT");
    EXPECT_EQ(a.Idents().FindData(std::string(255, 'L'))->value1, 7001u);
    EXPECT_EQ(a.Idents().FindData("N2.SHORT")->value1, 7002u);
    EXPECT_EQ(a.Idents().Find(nameOf(1)), -1);
    EXPECT_EQ(a.Idents().Find(nameOf(2)), -1);
    for (int i = 0; i < 3000; ++i) {
        if (i == 1 || i == 2) continue;
        ASSERT_EQ(a.Idents().NameOf(slots[static_cast<std::size_t>(i)]), nameOf(i));
        const con::TIdentData* d = a.Idents().FindData(nameOf(i));
        ASSERT_NE(d, nullptr) << i;
        EXPECT_EQ(d->value1, static_cast<std::uint32_t>(i));
    }
}

TEST(ConIdent, RemoveTakesDottedNames) {
    contest::LineFixture f;
    auto& a = f.assembler;
    for (const char* name : {"PROC1", "PROC1.LOOP", "PROC10", "PROC1.", "PROC1X.Y", "PROC1.A.B"}) {
        a.Idents().AddLabelName(name, 0);
    }
    f.Line("");
    a.RemoveIdent("PROC1");
    EXPECT_EQ(a.Idents().Find("PROC1"), -1);
    EXPECT_EQ(a.Idents().Find("PROC1.LOOP"), -1);
    EXPECT_EQ(a.Idents().Find("PROC1.A.B"), -1);
    EXPECT_GE(a.Idents().Find("PROC10"), 0);
    EXPECT_GE(a.Idents().Find("PROC1."), 0); // a bare dot is no continuation
    EXPECT_GE(a.Idents().Find("PROC1X.Y"), 0);

    f.Line("");
    a.RemoveIdent("NOTHING");
    EXPECT_NE(f.Text().find("Identifier \"NOTHING\" does not exists!"), std::string::npos);
}

TEST(ConIdent, DumpListsSlotsInOrder) {
    contest::ScratchDir dir;
    contest::LineFixture f;
    auto& a = f.assembler;
    a.DumpIdents(dir / "empty.id");
    EXPECT_EQ(dir.Read("empty.id"), std::string("NAME") + std::string(36, ' ') + " TYPE\n" +
                                        "--------" + std::string(32, ' ') + " --------\n");
    a.Idents().AddDefinedName("D", 0);
    a.Idents().AddLabelName("L", 0);
    a.Idents().AddMemoryName(std::string(50, 'M'), 0);
    a.Idents().AddValueEquate("V", 0, 0);
    a.Idents().AddStringEquate("S", 0, "", 0);
    a.Idents().AddMacroName("MAC", 0, 0, 0);
    a.Idents().AddSegmentName("SEG", 0);
    a.DumpIdents(dir / "all.id");
    const std::string dump = dir.Read("all.id");
    const std::string pad(39, ' ');
    EXPECT_NE(dump.find("D" + pad + " DEFINED NAME\n"), std::string::npos);
    EXPECT_NE(dump.find("L" + pad + " LABEL/PROCEDURE\n"), std::string::npos);
    EXPECT_NE(dump.find(std::string(40, 'M') + " MEMORY LOCATION\n"), std::string::npos);
    EXPECT_NE(dump.find("V" + pad + " EQUATE (VALUE)\n"), std::string::npos);
    EXPECT_NE(dump.find("S" + pad + " EQUATE (STRING)\n"), std::string::npos);
    EXPECT_NE(dump.find("MAC" + std::string(37, ' ') + " MACRO\n"), std::string::npos);
    EXPECT_NE(dump.find("SEG" + std::string(37, ' ') + " SEGMENT\n"), std::string::npos);
    EXPECT_LT(dump.find("D "), dump.find("L "));
}

} // namespace
