// Segments, the location counter, procedures and sections.
// Source-level cases of the segment directives' messages are files in cases/.
#include <gtest/gtest.h>

#include "SegData_support.h"
#include "asmCode.h"
#include "asmIdent.h"
#include "asmSeg.h"

using enginetest::AssembleInSegment;
using enginetest::EngineRun;
using enginetest::ErrorAt;
using enginetest::Fatal;
using enginetest::HexBytes;
using enginetest::MainIdent;
using enginetest::Problems;
using Lines = std::vector<std::string>;

namespace {

std::int64_t Equate(const EngineRun& r, const std::string& name) {
    const engine::TIdent* id = MainIdent(r, name);
    return id == nullptr ? -999 : id->value;
}

} // namespace

TEST(Segments, FirstSegmentBecomesCurrentAndNamesAreUnique) {
    EngineRun r;
    r.Assemble("SEGMENT \"code\" CODE\nSEGMENT \"da\" + \"ta\" DATA\nSEGMENT \"again\" CODE\n"
               "DB 1\nDATA\nDW 2\n");
    const auto& segs = r.engine.Segs;
    ASSERT_EQ(segs.SegmentCount(), 2);
    EXPECT_EQ(segs.SegmentTable[1].description, "data");
    EXPECT_EQ(segs.SegmentTable[0].size, 1);
    EXPECT_EQ(segs.SegmentTable[1].size, 2);
    EXPECT_EQ(segs.CurrentSegmentIndex, 1);
    EXPECT_EQ(Problems(r), (Lines{ErrorAt(r, "Segment already exists [CODE]!", 3)}));
}

TEST(Segments, RoundAndFillPlacePadBytesNow) {
    struct Case {
        int placed;
        const char* directive;
        std::int64_t size;
    };
    const Case cases[] = {
        {16, ".ROUND 16", 16},   {17, ".ROUND 16", 32}, {17, ".ROUND 0", 17}, {5, ".ROUND -4", 5},
        {120, ".FILL 100", 120}, {3, ".FILL 10", 10},   {0, ".FILL 1", 1},    {0, ".ROUND 1", 0},
    };
    for (const Case& c : cases) {
        EngineRun r;
        std::string body = c.placed > 0 ? "ARRAY BYTE 9, " + std::to_string(c.placed) + "\n" : "";
        AssembleInSegment(r, body + c.directive + "\n");
        EXPECT_TRUE(Problems(r).empty()) << c.directive;
        EXPECT_EQ(r.engine.Segs.SegmentTable[0].size, c.size) << c.placed << " " << c.directive;
        EXPECT_EQ(r.engine.Code.CodeListCount(), c.size) << c.directive;
    }
}

TEST(Segments, FillPatternCyclesAndKeepsItsPosition) {
    struct Case {
        const char* body;
        const char* bytes;
    };
    const Case cases[] = {
        {".FILL 5\n.ROUND 8\n", "1 2 3 1 2 3 1 2"},
        {".FILL 5\n.RESETFILLPATTERNPOS\n.ROUND 8\n", "1 2 3 1 2 1 2 3"},
        {"DB 9\n.ROUND 4\n.FILL 6\n", "9 1 2 3 1 2"},
    };
    for (const Case& c : cases) {
        EngineRun r;
        r.Assemble(std::string("P EQUS #1, #2, #3\nSEGMENT \"c\" C P\n") + c.body,
                   enginetest::PlainOutput);
        EXPECT_TRUE(Problems(r).empty()) << c.body;
        EXPECT_EQ(r.engine.Segs.SegmentBytes, HexBytes(c.bytes)) << c.body;
    }
}

TEST(Segments, DataNamesCarryTheOriginLabelsDoNot) {
    EngineRun r;
    AssembleInSegment(r, ".ORG 100h\nDB 1,2,3,4,5\nlbl:\nd DB 0\nX = $\nSTACK 400h\n");
    ASSERT_NE(MainIdent(r, "LBL"), nullptr);
    EXPECT_EQ(MainIdent(r, "LBL")->offset, 5);
    EXPECT_EQ(MainIdent(r, "D")->offset, 0x105);
    EXPECT_EQ(Equate(r, "X"), 6);
    EXPECT_EQ(r.engine.Segs.StackValue, 0x400);
}

TEST(Segments, SectionsAddressFromTheirOwnStart) {
    EngineRun r;
    AssembleInSegment(r, ".ORG 192\nARRAY BYTE 0, 8\nS SECTION\nARRAY BYTE 0, 8\nin:\n"
                         "X = $$\nY = $\nd DB 1\nENDS\nZ = $$\nP PROC\nDB 2\nENDP\nafter:\n");
    EXPECT_TRUE(Problems(r).empty());
    EXPECT_EQ(MainIdent(r, "IN")->offset, 8);
    EXPECT_EQ(MainIdent(r, "D")->offset, 8); // absolute form is the section offset too
    EXPECT_EQ(Equate(r, "X"), 8);
    EXPECT_EQ(Equate(r, "Y"), 16);
    EXPECT_EQ(Equate(r, "Z"), 0);
    const engine::TIdent* s = MainIdent(r, "S");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->type, engine::IdentType::SECTION);
    EXPECT_EQ(s->offset, 200);
    EXPECT_EQ(s->size, 9);
    EXPECT_EQ(MainIdent(r, "P")->type, engine::IdentType::LABEL);
    EXPECT_EQ(MainIdent(r, "P")->offset, 17);
    EXPECT_EQ(MainIdent(r, "AFTER")->offset, 18);
}

TEST(Segments, SelectingBySegmentNameMovesTheSectionOrTheCurrentSegment) {
    EngineRun r;
    r.Assemble("SEGMENT \"a\" A\nSEGMENT \"b\" B\nDB 1\nB\nDW 1\nSECTION S\nA\nDB 1\nENDS\n"
               "SECTION T A\nDD 0\nT ENDS\n",
               enginetest::PlainOutput);
    EXPECT_TRUE(Problems(r).empty());
    const auto& segs = r.engine.Segs;
    EXPECT_EQ(segs.CurrentSegmentIndex, 1);
    EXPECT_EQ(segs.SegmentTable[0].size, 6);
    EXPECT_EQ(segs.SegmentTable[1].size, 2);
    EXPECT_EQ(MainIdent(r, "S")->offset, 2);
    EXPECT_EQ(MainIdent(r, "T")->offset, 2); // opened at the current segment's location
    EXPECT_EQ(MainIdent(r, "T")->size, 4);
    EXPECT_EQ(segs.SegmentBytes, HexBytes("1 1 0 0 0 0 1 0"));
}

TEST(Segments, ProcedureNamesExistAfterEndp) {
    EngineRun r;
    AssembleInSegment(r, "DB 0\nPROC first\nDW first\nENDP\nsecond PROC\nDB 1\nsecond ENDP\n");
    EXPECT_TRUE(Problems(r).empty());
    EXPECT_EQ(MainIdent(r, "FIRST")->offset, 1);
    EXPECT_EQ(MainIdent(r, "SECOND")->offset, 3);
    EXPECT_EQ(r.engine.Segs.SegmentBytes, HexBytes("0 1 0 1"));
}

TEST(Segments, FailedDirectivesChangeNothing) {
    EngineRun r;
    AssembleInSegment(r, ".LIMIT 7\n.FILLSEG 3 / 0\n.ORG 1 / 0\nPROC p\nb ENDP\nENDP\n");
    const engine::TSegment& s = r.engine.Segs.SegmentTable[0];
    EXPECT_EQ(s.limit, 7);
    EXPECT_EQ(s.fillSize, 0);
    EXPECT_EQ(s.base, 0);
    EXPECT_NE(MainIdent(r, "P"), nullptr); // the procedure stayed open until its ENDP
}

TEST(Segments, OpenBlocksAtTheEndOfASourceAreFatalAndDropped) {
    EngineRun r;
    AssembleInSegment(r, "S SECTION\nPROC p\nDB 1\n");
    const std::string src = r.MainPath();
    EXPECT_EQ(Problems(r), (Lines{Fatal("[PROC] [P] without [ENDP] [" + src + "]!"),
                                  Fatal("[SECTION] [S] without [ENDS] [" + src + "]!")}));
    EXPECT_EQ(MainIdent(r, "P"), nullptr);
    EXPECT_EQ(MainIdent(r, "S"), nullptr);
    EXPECT_TRUE(r.engine.Proc.name.empty());
    EXPECT_TRUE(r.engine.Section.name.empty());
    EXPECT_FALSE(r.Built());
}

TEST(Segments, OpenBlocksDoNotCarryIntoTheNextTopLevelSource) {
    EngineRun r;
    r.Assemble("DB 2\n", "SEGMENT \"c\" C\nPROC p\n");
    EXPECT_EQ(Problems(r).size(), 1u);
    EXPECT_EQ(r.engine.Code.CodeListCount(), 1);
}
