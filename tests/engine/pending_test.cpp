// Forward OFFSET/SIZE equates and late-bound names: which definition satisfies them, when,
// and in what order; and the wait lists that retry them only when a name appears.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "SegData_support.h"
#include "asmIdent.h"
#include "asmSrc.h"

using enginetest::AssembleInSegment;
using enginetest::EngineRun;
using enginetest::HexBytes;
using enginetest::Problems;
using Lines = std::vector<std::string>;
using Items = std::vector<std::int64_t>;
using namespace engine;

namespace {

// The statements' shown lines, each error cut to its message; a build phase ends them.
Lines Shown(const EngineRun& r) {
    Lines out;
    for (const std::string& m : r.Body()) {
        if (m.rfind("------", 0) == 0) break;
        const std::size_t from = m.find(": ", 7), to = m.rfind(" Line: [");
        if (m.rfind("ERROR: ", 0) == 0 && from != std::string::npos && to != std::string::npos)
            out.push_back(m.substr(from + 2, to - from - 2));
        else
            out.push_back(m);
    }
    return out;
}

// Assembles body after a segment line, without an output.
void AssembleEchoes(EngineRun& r, const std::string& body) {
    r.Assemble("SEGMENT \"code\" C\n" + body);
}

struct Waits : ::testing::Test {
    enginetest::RecordingHost host;
    Engine e{host};
    NameWaitList w;
    Items tries;
    std::int64_t scope = 0;
    void SetUp() override {
        enginetest::SetLine(e, "");
        scope = CurrentSource(e.Src).scope;
    }
    Items Take() {
        if (!TakeItemsToTry(e, w, tries)) return {};
        return tries;
    }
};

} // namespace

TEST(PendingEquates, ResolveInTableOrderWithTheirTails) {
    EngineRun r;
    // WM and WD wait for the same label: their zero divisors are met in table order on the
    // (empty) line after it, which shows its first error only. Labels come in another order
    // than the equates that wait.
    AssembleEchoes(r, "A EQU OFFSET L2 + 4\n"
                      "B EQU SIZE D1\n"
                      "CC EQU OFFSET L1 - 1 + 3\n"
                      "D EQU OFFSET L2 SHL 2\n"
                      "WM EQU OFFSET L1 MOD 0\n"
                      "WD EQU OFFSET L1 DIV 0\n"
                      "E EQU OFFSET L1\n"
                      "ECHO A\n"
                      "DB 0, 0, 0\n"
                      "L1:\n"
                      "\n"
                      "D1 ARRAY BYTE 0, 5\n"
                      "L2:\n"
                      "ECHO A\nECHO B\nECHO CC\nECHO D\nECHO E\n");
    EXPECT_EQ(Shown(r),
              (Lines{"Incompatible equate type [A]!", "Modulo by 0!", "12", "5", "5", "32", "3"}));
    EXPECT_EQ(r.engine.Idents.Pending.size(), 7u);
    for (const PendingEquate& p : r.engine.Idents.Pending) {
        const TIdent& id = Ident(r.engine, p.index);
        EXPECT_EQ(id.equateType, EquateType::INTEGER) << id.name;
        EXPECT_TRUE(id.More().refName.empty()) << id.name;
        EXPECT_EQ(id.More().refIndex, -1) << id.name;
    }
}

TEST(PendingEquates, ResolveOnlyUnderTheScopesThatMadeThem) {
    struct Case {
        const char* what;
        const char* include; // written as inc.asm; "INC" in main names it
        std::string main;
        Lines shown;
    };
    const Case cases[] = {
        {"a later label of the same file",
         "~~F EQU OFFSET L + 1\nDB 0\nL:\n",
         "DB 0, 0\nINC\nECHO F\n",
         {"4"}},
        {"a label of the including file is not seen, a global one is",
         "~~F EQU OFFSET L\n",
         "INC\nDB 0\nL:\nECHO F\nDB 0\n~~L:\nECHO F\n",
         {"Incompatible equate type [F]!", "2"}},
        {"an expansion waits for a label of the calling file",
         "",
         "M MACRO\n~~F EQU OFFSET ~L + 2\nENDM\nM\nDB 0, 0, 0\nL:\nECHO F\n",
         {"5"}},
        {"an expansion's own later label",
         "",
         "M MACRO\n~~G EQU OFFSET L\nDB 0\nL:\nENDM\nDB 0\nM\nECHO G\n",
         {"2"}},
        {"another expansion's label is private, the calling file's is seen",
         "",
         "M1 MACRO\n~~H EQU OFFSET L\nENDM\nM2 MACRO\nL:\nENDM\n"
         "M1\nDB 0\nM2\nECHO H\nDB 0\nL:\nECHO H\n",
         {"Incompatible equate type [H]!", "2"}},
        {"a global reference ignores a local label",
         "",
         "~~F EQU OFFSET ~~L\nDB 0\nL:\nECHO F\n~~L:\nECHO F\n",
         {"Incompatible equate type [F]!", "1"}},
        {"an assignment while pending stays", "", "F EQU OFFSET L\nF = 7\nL:\nECHO F\n", {"7"}},
        {"sizes of a later string equate and array",
         "",
         "S EQU SIZE T\nZ EQU SIZE D\nT EQUS \"abcd\"\nD ARRAY BYTE 0, 6\nECHO S\nECHO Z\n",
         {"4", "6"}},
        {"resolved before a DELETE of its label",
         "",
         "F EQU OFFSET L\nDB 0\nL:\nDELETE L\nECHO F\n",
         {"1"}},
    };
    for (const Case& c : cases) {
        EngineRun r;
        std::string main = c.main;
        const std::size_t at = main.find("INC\n");
        if (at != std::string::npos)
            main.replace(at, 3, "INCLUDE \"" + r.dir.Write("inc.asm", c.include) + "\"");
        AssembleEchoes(r, main);
        EXPECT_EQ(Shown(r), c.shown) << c.what;
    }
}

TEST(PendingEquates, DataPlacedWhileWaitingBindsUnderTheEquatesScopes) {
    EngineRun r;
    // F waits in the included file: the main file's L is not its L, the global one is.
    const std::string inc = r.dir.Write("inc.asm", "~~F EQU OFFSET L + 1\n");
    AssembleInSegment(r, "INCLUDE \"" + inc + "\"\nDW F\nL:\nDB 0\n~~L:\n");
    EXPECT_TRUE(Problems(r).empty());
    EXPECT_EQ(r.engine.Segs.SegmentBytes, HexBytes("04 00 00"));
}

TEST(PendingEquates, ExpansionEntriesBindTheCallersLaterLabels) {
    EngineRun r;
    // X of the second macro's expansion is private to it; the file's X and the global Y bind.
    AssembleInSegment(r, "M MACRO\nDB OFFSET X\nDB OFFSET ~~Y\nENDM\nN MACRO\nX:\nENDM\n"
                         "M\nN\nDB 0\nX:\nDB 0\n~~Y:\n");
    EXPECT_TRUE(Problems(r).empty());
    EXPECT_EQ(r.engine.Segs.SegmentBytes, HexBytes("03 04 00 00"));
}

TEST_F(Waits, HandOutFreshAndWokenItemsInOrder) {
    EXPECT_EQ(Take(), Items{});
    AddFreshItem(w, 7);
    EXPECT_EQ(Take(), Items{7});
    WaitForIdent(w, "A", scope, scope, 7);
    WaitForIdent(w, "~~B", scope, scope, 3);
    WaitForIdent(w, "A", scope, scope, 2);
    WaitForIdent(w, "C", scope, scope, 9);
    AddFreshItem(w, 5);
    DefineLabel(e, "A", 0);
    DefineLabel(e, "C", 0);
    DeleteIdents(e, "C"); // hidden before anyone looked: wakes nothing
    EXPECT_EQ(Take(), (Items{2, 5, 7}));
    EXPECT_EQ(Take(), Items{});

    // 3 waits for a global B: a B of this file's scope or of an expansion does not wake it.
    DefineLabel(e, "B", 0);
    ASSERT_TRUE(PushSource(e, e.Src, e.Main, "M", SOURCE_EXPANSION));
    FinishPushSource(e.Src);
    const std::int64_t inner = CurrentSource(e.Src).scope;
    WaitForIdent(w, "D", inner, scope, 4);
    WaitForIdent(w, "~E", inner, scope, 6);
    DefineLabel(e, "E", 0); // in the expansion: not the outer scope 6 looks in
    EXPECT_EQ(Take(), Items{});
    SetMacroArgLevel(e.Macros, PopSource(e.Src));
    DefineLabel(e, "D", 0); // the outer scope of 4
    DefineLabel(e, "~~B", 0);
    EXPECT_EQ(Take(), (Items{3, 4}));
    DefineLabel(e, "E", 0);
    EXPECT_EQ(Take(), Items{6});
}

TEST_F(Waits, ManyNamesEachWakeTheirOwnItemsInAnyOrder) {
    // Enough keys to grow the table several times; definitions in a scrambled order empty
    // slots in the middle of probe runs, which must leave every other key reachable.
    constexpr std::int64_t n = 3000;
    for (std::int64_t i = 0; i < n; ++i) WaitForIdent(w, "~~N" + std::to_string(i), 0, 0, i);
    std::vector<std::int64_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    for (std::int64_t i = 0; i < n; ++i)
        std::swap(order[static_cast<std::size_t>(i)],
                  order[static_cast<std::size_t>((i * 7919 + 13) % n)]);
    for (const std::int64_t k : order) {
        DefineLabel(e, "~~N" + std::to_string(k), 0);
        ASSERT_EQ(Take(), Items{k});
    }
    EXPECT_EQ(w.SlotsUsed, 0);
    EXPECT_TRUE(w.Links.empty());
}
