// The code store: segments, padding, custom segments, references, relocations and the
// conversion of items into output bytes.
#include <gtest/gtest.h>

#include "con_support.h"

namespace {

using con::Assembler;

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// Emits n constant bytes into the current segment as the data lists do.
void Put(Assembler& a, std::uint32_t n) {
    a.EmitCode(con::kCurrentSegment, con::kCodeByte, {}, 0x11, 0, 0, n);
    a.AdvanceLocation(n);
}

TEST(ConCode, ResetLeavesOnlyTheCodeSegmentWritten) {
    contest::LineFixture f;
    auto& a = f.assembler;
    Put(a, 3);
    a.Code().Select(2);
    a.ResetCodeStore();
    EXPECT_EQ(a.Code().Selected(), 0);
    EXPECT_TRUE(a.Code().Items().empty());
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(a.Code().Segment(s).Location, 0u);
        EXPECT_EQ(a.Code().Segment(s).WriteOut, s == 0);
    }
}

TEST(ConCode, AlignAndFill) {
    struct Case {
        std::uint32_t location;
        bool fill; // FillSegmentTo, else AlignSegment
        std::uint32_t n;
        std::uint32_t added;
    };
    const Case cases[] = {
        {6, false, 4, 2},      {8, false, 4, 0},      {0x11, false, 16, 15},
        {0x20, false, 16, 0},  {5, false, 0, 0},      {5, false, 1, 0},
        {0x20, true, 0x10, 0}, {0x0C, true, 0x10, 4}, {0, true, 0, 0},
    };
    for (const Case& c : cases) {
        contest::LineFixture f;
        auto& a = f.assembler;
        Put(a, c.location);
        const bool ok = c.fill ? a.FillSegmentTo(0, c.n) : a.AlignSegment(0, c.n);
        EXPECT_TRUE(ok);
        EXPECT_EQ(a.Code().Segment(0).Location, c.location + c.added) << c.location << " " << c.n;
        EXPECT_EQ(a.Code().Segment(0).ByteCount, c.location + c.added);
        EXPECT_EQ(a.Code().Segment(0).ContentSize, c.location); // padding is no content
    }
    contest::LineFixture f;
    f.Line("");
    EXPECT_FALSE(f.assembler.FillSegmentTo(0, 0xFFFFFFF0u));
    EXPECT_NE(f.Text().find("Size limit exceeded!"), std::string::npos);
    EXPECT_TRUE(f.assembler.Code().Items().empty());
}

TEST(ConCode, CustomSegmentsCountTheirOwnLocation) {
    contest::LineFixture f;
    auto& a = f.assembler;
    Put(a, 2);
    a.Code().Select(1);
    a.Code().SetOrigin(0x100);
    a.Code().SetLocation(1, 4);
    a.Code().Select(0);
    for (const char* line : {"S SEGMENT DS NOPARA", "DB 1,2,3", "IN:"}) {
        f.Line(line);
        a.ProcessLine();
        ASSERT_FALSE(a.LineFailed()) << line << f.Text();
    }
    EXPECT_EQ(a.Code().Current(), 1);
    EXPECT_EQ(a.Code().Items().back().Segment, 1);
    EXPECT_EQ(a.Code().CustomLocation(), 3u);
    EXPECT_EQ(a.Code().Segment(1).Location, 7u);
    EXPECT_EQ(a.Code().Segment(1).ContentSize, 3u);
    EXPECT_EQ(a.Idents().FindData("S")->value1, 0x104u);
    EXPECT_EQ(a.Idents().FindData("IN")->value1, 3u);
    EXPECT_EQ(a.Code().CurrentLocation(true), 0x103u);
    // ROUND inside the custom segment aligns its own counter and advances both.
    EXPECT_TRUE(a.AlignSegment(1, 4));
    EXPECT_EQ(a.Code().CustomLocation(), 4u);
    EXPECT_EQ(a.Code().Segment(1).Location, 8u);
    f.Line("S ENDS");
    a.ProcessLine();
    EXPECT_FALSE(a.Code().InCustom());
    EXPECT_EQ(a.Code().Current(), 0);
    EXPECT_EQ(a.Code().CurrentLocation(false), 2u);
}

TEST(ConCode, SegmentWithParaAlignsAndNamesAParagraph) {
    const auto r = contest::Assemble("DB 1,2,3\nS SEGMENT CS PARA\nDB OFFSET S\nL:\nENDS\n"
                                     "DB OFFSET L\nT SEGMENT\nDB OFFSET T\nENDS\n");
    EXPECT_EQ(r.status, 0) << r.text;
    EXPECT_EQ(r.output, Bytes({1, 2, 3}) + std::string(13, '\0') + Bytes({1, 1, 18}));
}

TEST(ConCode, ReferencesResolveOnceTheirNameIsKnown) {
    contest::LineFixture f;
    auto& a = f.assembler;
    a.EmitCode(con::kCurrentSegment, con::kMem16Name, "LATER", 2, 0, 6);
    a.ResolveCodeNames();
    EXPECT_EQ(a.Code().Items()[0].Kind, con::kMem16Name);
    a.Idents().AddLabelName("LATER", 5);
    a.ResolveCodeNames();
    EXPECT_EQ(a.Code().Items()[0].Kind, con::kMem16Name + 3);
    EXPECT_EQ(a.Code().Items()[0].Value2, 0u);
    a.ResolveCodeNames();
    EXPECT_EQ(a.Code().Items()[0].Kind, con::kMem16Name + 3);
}

// Converts the store of an assembler into the output file and returns its bytes.
std::string Output(Assembler& a, const contest::ScratchDir& dir) {
    con::RunSettings s = a.Settings();
    s.OutputFile = dir / "out.bin";
    s.InputFile = dir / "in.asm";
    a.Configure(std::move(s));
    if (!a.WriteOutput()) return "<not written>";
    return dir.Read("out.bin");
}

TEST(ConCode, RelativeItems) {
    struct Case {
        std::uint32_t kind;
        std::uint32_t at; // location of the item
        std::uint32_t target;
        std::string bytes; // "" = out of range
    };
    const Case cases[] = {
        {con::kRel8, 10, 11, Bytes({0x00})},
        {con::kRel8, 10, 0, Bytes({0xF5})},
        {con::kRel8, 10, 138, Bytes({0x7F})},
        {con::kRel8, 10, 139, ""},
        {con::kRel8, 200, 73, Bytes({0x80})},
        {con::kRel8, 200, 72, ""},
        {con::kRel8 + 1, 0x10, 0x08, Bytes({0xF6, 0xFF})},
        {con::kRel8 + 1, 0x10, 0x12, Bytes({0x00, 0x00})},
        {con::kRel8 + 1, 0x10, 0x10, ""},
        {con::kRel8 + 1, 0x10, 0x11, ""},
        {con::kRel32, 4, 0, Bytes({0xF8, 0xFF, 0xFF, 0xFF})},
    };
    for (const Case& c : cases) {
        contest::ScratchDir dir;
        contest::LineFixture f;
        auto& a = f.assembler;
        a.Idents().AddLabelName("T", c.target);
        a.Code().SetLocation(0, c.at); // the label space, as after RESETSEG
        a.EmitCode(con::kCurrentSegment, c.kind, "T", 0, 0, 0);
        const std::string out = Output(a, dir);
        if (c.bytes.empty()) {
            EXPECT_EQ(out, "<not written>") << c.at << " -> " << c.target;
            EXPECT_NE(f.Text().find(" address out of range!"), std::string::npos);
        } else {
            EXPECT_EQ(out, c.bytes) << c.at << " -> " << c.target << f.Text();
        }
    }
}

TEST(ConCode, SegmentBasesAndRelocations) {
    contest::ScratchDir dir;
    contest::LineFixture f;
    auto& a = f.assembler;
    Put(a, 0x40);
    a.Code().Select(1);
    Put(a, 0x20);
    a.Code().Select(0);
    con::RunSettings s = a.Settings();
    s.StackSize = 0x100;
    a.Configure(s);
    a.Code().AddReloc(a.Code().Current(), a.Code().Segment(0).ByteCount);
    a.EmitCode(con::kCurrentSegment, con::kBase16 + 3, {}, 0, 0, 0); // BSS, 16-bit
    a.AdvanceLocation(2);
    a.EmitCode(con::kCurrentSegment, con::kBase32 + 2, {}, 0, 0, 0); // stack, 32-bit
    a.AdvanceLocation(4);
    ASSERT_EQ(a.Code().Relocations().size(), 1u);
    EXPECT_EQ(a.Code().Relocations()[0].Segment, 0);
    EXPECT_EQ(a.Code().Relocations()[0].Location, 0x40u);
    // Bases count the finished sizes: code 0x46, data 0x20, stack 0x100.
    const std::string out = Output(a, dir);
    ASSERT_EQ(out.size(), 0x46u) << f.Text();
    EXPECT_EQ(out.substr(0x40), Bytes({0x16, 0x00, 0x06, 0x00, 0x00, 0x00}));

    con::RunSettings byteOffsets;
    byteOffsets.OutputKind = 7; // byte offsets instead of paragraphs
    contest::LineFixture g;
    auto& b = g.assembler;
    b.Configure(byteOffsets);
    Put(b, 0x40);
    b.EmitCode(con::kCurrentSegment, con::kBase32 + 1, {}, 0, 0, 0);
    b.AdvanceLocation(4);
    EXPECT_EQ(Output(b, dir).substr(0x40), Bytes({0x44, 0, 0, 0}));
}

TEST(ConCode, OnlySegmentsMarkedForWritingAreWrittenInOrder) {
    contest::ScratchDir dir;
    contest::LineFixture f;
    auto& a = f.assembler;
    a.Code().Select(3);
    a.EmitCode(con::kCurrentSegment, con::kCodeByte, {}, 3, 0, 0);
    a.AdvanceLocation(1);
    a.Code().Select(1);
    a.EmitCode(con::kCurrentSegment, con::kCodeWord, {}, 0x0201, 0, 0);
    a.AdvanceLocation(2);
    a.Code().Select(0);
    a.EmitCode(con::kCurrentSegment, con::kCodeDword, {}, 0x12345678, 0, 0);
    a.AdvanceLocation(4);
    a.Code().Select(3);
    a.Code().SetWriteOut(true);
    EXPECT_EQ(Output(a, dir), Bytes({0x78, 0x56, 0x34, 0x12, 3}));
}

TEST(ConCode, OutputNameNeverAnInputFile) {
    contest::ScratchDir dir;
    dir.Write("in.asm", "source");
    contest::LineFixture f;
    auto& a = f.assembler;
    Put(a, 1);
    con::RunSettings s;
    s.InputFile = dir / "in.asm";
    s.OutputFile = dir / "IN.bin";
    s.OutputExtension = "asm"; // the final name is the input
    a.Configure(s);
    EXPECT_FALSE(a.WriteOutput());
    EXPECT_NE(f.Text().find("FATAL ERROR: The Input- and Output-filename is the same!"),
              std::string::npos);
    EXPECT_EQ(dir.Read("in.asm"), "source");
}

} // namespace
