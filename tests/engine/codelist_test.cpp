// The code list: late binding of names and the making of segment data.
#include <gtest/gtest.h>

#include <span>

#include "SegData_support.h"
#include "asmCode.h"
#include "asmIdent.h"
#include "asmSec.h"
#include "asmSeg.h"

using enginetest::AssembleInSegment;
using enginetest::Bytes;
using enginetest::EngineRun;
using enginetest::ErrorAt;
using enginetest::Fatal;
using enginetest::HexBytes;
using enginetest::Problems;
using enginetest::RecordingHost;
using Lines = std::vector<std::string>;
using namespace engine;

namespace {

// An engine with one segment C and a current source line, for the emit operations.
struct Direct {
    RecordingHost host;
    Engine e{host};
    Direct() {
        enginetest::SetLine(e, "");
        DefineSegment(e, e.Segs, e.Section, "code", "C", 0, 0);
    }
    void Fill(std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i) EmitValueItem(e, SIZE_BYTE, 0);
    }
    // The segment bytes from position from on.
    Bytes Tail(std::size_t from) const {
        const auto& b = e.Segs.SegmentBytes;
        return from >= b.size() ? Bytes{} : Bytes(b.begin() + static_cast<long>(from), b.end());
    }
    Lines Problems() const {
        Lines out;
        for (const std::string& m : host.messages)
            if (m.rfind("FATAL ERROR: ", 0) == 0 || m.rfind("ERROR: ", 0) == 0) out.push_back(m);
        return out;
    }
};

bool SameItem(const CodeItem& a, const CodeItem& b) {
    return a.value == b.value && a.ref == b.ref && a.kind == b.kind && a.size == b.size &&
           a.op == b.op;
}

} // namespace

TEST(CodeList, EntriesAreSmall) {
    EXPECT_LE(sizeof(CodeItem), 16u);
    // Code is mostly single bytes: each keeps a tag and its byte.
    CodeStore store;
    for (int i = 0; i < 100000; ++i)
        store.push_back({.value = i % 256, .kind = CODE_VALUE, .size = SIZE_BYTE});
    EXPECT_LE(store.StoredBytes(), 2u * 100000 + 64);
    // Pushed as code, one after another, they are runs: a byte each and a little.
    CodeStore runs;
    for (int i = 0; i < 100000; ++i) runs.PushConstant(i % 256, SIZE_BYTE);
    EXPECT_LE(runs.StoredBytes(), 100000u + 100000u / 32 + 64);
}

// Every form read back as stored, past many blocks, by index and in order; records change in
// place and constants never do. A ref with neither constant nor operator takes a short record
// whose kind changes (an OFFSET or SIZE equate's entry, whose value binding sets, never does).
TEST(CodeList, PackedEntriesReadBackAsStored) {
    const std::int64_t values[] = {
        0,          1,           127,       128,       255,           256,
        -1,         -128,        -129,      -256,      65535,         -65536,
        0x12345678, -0x7FFFFFFF, INT64_MAX, INT64_MIN, INT64_MIN + 1, 0x00FF00FF00FF00FF};
    const std::uint8_t sizes[] = {0, 1, 2, 3, 4, 5, 6, 7, 200};
    // Sized once: gcc 12 warns falsely on the growing path of a vector of these records.
    std::vector<CodeItem> all(300 * std::size(values) * std::size(sizes) * 3 / 2);
    std::size_t n = 0;
    const auto add = [&](const CodeItem& item) { all.at(n++) = item; };
    for (int round = 0; round < 300; ++round)
        for (const std::int64_t v : values)
            for (const std::uint8_t size : sizes) {
                add({.value = v, .kind = CODE_VALUE, .size = size});
                if ((n & 7) == 0) {
                    const auto k = static_cast<std::uint8_t>(n % 3 == 0   ? CODE_RELATIVE
                                                             : n % 3 == 1 ? CODE_END
                                                                          : CODE_VALUE);
                    add({.value = v,
                         .ref = static_cast<std::int32_t>(round) - 1,
                         .kind = k,
                         .size = size,
                         .op = 3});
                }
                if ((n & 7) == 4) {
                    const std::uint8_t kinds[] = {CODE_RELATIVE, CODE_MEMORY,     CODE_EQU_OFFSET,
                                                  CODE_EQU_SIZE, CODE_SEG_OFFSET, CODE_END};
                    add({.value = 0,
                         .ref = static_cast<std::int32_t>(round),
                         .kind = kinds[n / 8 % std::size(kinds)],
                         .size = size});
                }
            }
    const std::span<const CodeItem> items(all.data(), n);
    CodeStore store;
    std::vector<CodeStore::Position> at;
    for (const CodeItem& item : items) at.push_back(store.push_back(item));
    ASSERT_EQ(store.size(), items.size());
    ASSERT_GT(store.StoredBytes(), std::uint64_t{1} << 17);
    CodeStore::Position next = at[0];
    for (std::size_t i = 0; i < items.size(); ++i) {
        ASSERT_EQ(next, at[i]) << i;
        ASSERT_TRUE(SameItem(store.Read(next, next), items[i])) << i;
        if (i % 997 == 0) {
            ASSERT_TRUE(SameItem(store[i], items[i])) << i;
        }
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        CodeItem want = items[i];
        const bool record = want.kind != CODE_VALUE || want.ref >= 0 || want.op != 0;
        const bool equate = want.kind == CODE_EQU_OFFSET || want.kind == CODE_EQU_SIZE;
        if (record && want.value == 0 && want.op == 0 && !equate) {
            want.kind = CODE_RELATIVE_ID;
            store.Rewrite(at[i], CODE_RELATIVE_ID, 0);
        } else {
            if (record) {
                want.kind = CODE_VALUE;
                want.value = ~want.value;
            }
            store.Rewrite(at[i], CODE_VALUE, ~items[i].value);
        }
        ASSERT_TRUE(SameItem(store[i], want)) << i;
    }
}

// Constants pushed on the inline path, with records and long sizes between them, read back in
// order by a cursor across blocks, as building the segment data reads them; also from the
// middle of the list.
TEST(CodeList, CursorReadsPushedConstantsInOrder) {
    CodeStore store;
    std::vector<CodeItem> items;
    std::vector<CodeStore::Position> at;
    for (std::int64_t i = 0; i < 200000; ++i) {
        CodeItem item;
        if (i % 1009 == 1008) {
            item = {.value = -i, .ref = 3, .kind = CODE_RELATIVE, .size = SIZE_WORD};
            at.push_back(store.push_back(item));
        } else if (i % 1013 == 1012) {
            item = {.value = 0, .ref = 4, .kind = CODE_MEMORY, .size = SIZE_WORD};
            at.push_back(store.push_back(item));
        } else {
            item.value =
                i % 7 == 0
                    ? static_cast<std::int64_t>(static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15u)
                : i % 5 == 0 ? -(i % 70000)
                             : i % 300 - 20;
            item.size = static_cast<std::uint8_t>(i % 97 == 0 ? 7 + i % 3 : 1 + i % 6);
            at.push_back(store.PushConstant(item.value, item.size));
        }
        items.push_back(item);
    }
    ASSERT_EQ(store.size(), items.size());
    for (const std::size_t from : {std::size_t{0}, items.size() / 2 + 1}) {
        CodeStore::Cursor cursor(store, at[from]);
        for (std::size_t i = from; i < items.size(); ++i)
            ASSERT_TRUE(SameItem(cursor.Next(), items[i])) << i;
    }
}

// Bytes pushed as runs are the entries that pushing them one by one makes, across marks and
// blocks, with other entries between the runs (a run ends at each); read back by a cursor, by
// index, and by passing constants a few at a time, so that a pass ends inside a run.
TEST(CodeList, ByteRunsReadBackAsSingleBytes) {
    CodeStore one, runs;
    // Sized once: gcc 12 warns falsely on the growing path of a vector of these records.
    std::vector<CodeItem> all(std::size_t{1} << 19);
    std::size_t count = 0;
    const auto add = [&](const CodeItem& item) { all.at(count++) = item; };
    std::vector<std::uint8_t> run;
    for (std::size_t k = 0; runs.StoredBytes() < (std::uint64_t{3} << 16); ++k) {
        run.clear();
        for (std::size_t i = 0; i < 1 + k % 300; ++i)
            run.push_back(static_cast<std::uint8_t>((k * 7 + i * 13) % 3 == 0 ? 0 : k + i));
        const CodeStore::Position first = runs.PushBytes(run);
        ASSERT_EQ(one.PushConstant(run[0], SIZE_BYTE), first) << k;
        add({.value = run[0], .size = SIZE_BYTE});
        for (std::size_t i = 1; i < run.size(); ++i) {
            one.PushConstant(run[i], SIZE_BYTE);
            add({.value = run[i], .size = SIZE_BYTE});
        }
        if (k % 5 == 0) {
            const CodeItem other = k % 10 == 0 ? CodeItem{.value = -300, .size = SIZE_WORD}
                                               : CodeItem{.ref = 1, .kind = CODE_RELATIVE};
            add(other);
            ASSERT_EQ(runs.push_back(other), one.push_back(other)) << k;
        } else if (k % 7 == 0) {
            // A BYTE constant outside 0 to 255 is no run's.
            add({.value = -2, .size = SIZE_BYTE});
            runs.PushConstant(-2, SIZE_BYTE);
            one.PushConstant(-2, SIZE_BYTE);
        }
    }
    const std::span<const CodeItem> items(all.data(), count);
    ASSERT_EQ(runs.size(), items.size());
    ASSERT_EQ(one.size(), items.size());
    EXPECT_EQ(runs.StoredBytes(), one.StoredBytes());
    EXPECT_LT(runs.StoredBytes(), items.size() * 3 / 2);
    CodeStore::Cursor cursor(runs, 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        ASSERT_TRUE(SameItem(cursor.Next(), items[i])) << i;
        if (i % 7 == 0) {
            ASSERT_TRUE(SameItem(runs[i], items[i])) << i;
        }
    }
    for (const std::size_t step : {1, 3, 64, 1000}) {
        CodeStore::Cursor pass(runs, 0);
        std::size_t i = 0;
        while (i < items.size()) {
            const std::size_t before = i;
            const std::size_t passed = pass.PassConstants(
                std::min(step, items.size() - i), [&](std::int64_t value, std::uint8_t size) {
                    ASSERT_TRUE(value == items[i].value && size == items[i].size) << i;
                    ++i;
                });
            ASSERT_EQ(passed, i - before);
            if (i == before) {
                ASSERT_TRUE(SameItem(pass.Next(), items[i])) << i;
                ++i;
            }
        }
    }
}

TEST(CodeList, RelativeAddressesAndTheirRanges) {
    struct Case {
        std::int32_t size;
        std::int64_t position, target;
        const char* bytes; // empty: the message
        const char* message;
    };
    const Case cases[] = {
        {SIZE_BYTE, 10, 0, "F5", ""},
        {SIZE_BYTE, 10, 138, "7F", ""},
        {SIZE_BYTE, 10, 139, "", "8-bit Relative Address out of range [T]!"},
        {SIZE_BYTE, 10, 10, "FF", ""},
        {SIZE_BYTE, 10, 11, "00", ""},
        {SIZE_BYTE, 200, 73, "80", ""},
        {SIZE_BYTE, 200, 72, "", "8-bit Relative Address out of range [T]!"},
        {SIZE_WORD, 0, 0, "FE FF", ""},
        {SIZE_WORD, 0, 32769, "FF 7F", ""},
        {SIZE_WORD, 0, 32770, "", "16-bit Relative Address out of range [T]!"},
        {SIZE_WORD, 40000, 7234, "00 80", ""},
        {SIZE_WORD, 40000, 7233, "", "16-bit Relative Address out of range [T]!"},
        {SIZE_DWORD, 0, 0, "FC FF FF FF", ""},
        {SIZE_DWORD, 0, 2147483651LL, "FF FF FF 7F", ""},
        {SIZE_DWORD, 0, 2147483652LL, "", "32-bit Relative Address out of range [T]!"},
        {SIZE_DWORD, 8, -2147483636LL, "00 00 00 80", ""},
        {SIZE_DWORD, 8, -2147483637LL, "", "32-bit Relative Address out of range [T]!"},
        {SIZE_QWORD, 0, 0, "", "Only 8-, 16- or 32-bit Relative addresses allowed!"},
        {SIZE_FARPTR, 0, 0, "", "Only 8-, 16- or 32-bit Relative addresses allowed!"},
        {SIZE_TENBYTE, 0, 0, "", "Only 8-, 16- or 32-bit Relative addresses allowed!"},
    };
    for (const Case& c : cases) {
        for (const bool byIndex : {false, true}) {
            Direct d;
            d.Fill(c.position);
            const std::int64_t t = DefineLabel(d.e, "T", c.target);
            if (byIndex)
                AddCodeItem(d.e, {{}, c.size, OP_NONE, 0, t, CODE_RELATIVE_ID});
            else
                AddCodeItem(d.e, {"T", c.size, OP_NONE, 0, -1, CODE_RELATIVE});
            MakeSegmentData(d.e);
            const std::string what = std::to_string(c.position) + " -> " + std::to_string(c.target);
            if (*c.message == '\0') {
                EXPECT_TRUE(d.Problems().empty()) << what;
                EXPECT_EQ(d.Tail(static_cast<std::size_t>(c.position)), HexBytes(c.bytes)) << what;
            } else {
                EXPECT_EQ(d.Problems(), Lines{Fatal(c.message)}) << what;
                EXPECT_EQ(d.Tail(static_cast<std::size_t>(c.position)), Bytes{}) << what;
            }
        }
    }
}

TEST(CodeList, RelativeEntryInsideASectionMeasuresFromTheSectionOffset) {
    Direct d;
    d.Fill(3);
    enginetest::SetLine(d.e, "S");
    DefineSegment(d.e, d.e.Segs, d.e.Section, "code", "C", 0, 0);
    d.Fill(3);
    HandleSection(d.e);
    ASSERT_EQ(d.e.Section.name, "S");
    DefineLabel(d.e, "L", LocationCounter(d.e, false));
    d.Fill(2);
    AddCodeItem(d.e, {"L", SIZE_BYTE, OP_NONE, 0, -1, CODE_RELATIVE});
    MakeSegmentData(d.e);
    EXPECT_TRUE(d.Problems().empty());
    EXPECT_EQ(d.Tail(5), HexBytes("FD")); // 0 - (2 + 1)
}

TEST(CodeList, TargetsWithOperatorsAndIntegerEquates) {
    Direct d;
    DefineLabel(d.e, "L", 0x30);
    DefineIntegerEquate(d.e, "N", 0x1234);
    AddCodeItem(d.e, {"L", SIZE_WORD, OP_ADD, 2, -1, CODE_MEMORY});
    AddCodeItem(d.e, {"L", SIZE_WORD, OP_SHL, 4, -1, CODE_MEMORY});
    // No operator: the constant is ignored.
    AddCodeItem(d.e, {"N", SIZE_WORD, OP_NONE, 99, -1, CODE_MEMORY});
    AddCodeItem(d.e, {"N", SIZE_WORD, OP_NONE, 0, -1, CODE_RELATIVE});
    ResolveCodeListNames(d.e);
    AddCodeItem(d.e, {"N", SIZE_DWORD, OP_SUB, 4, -1, CODE_MEMORY}); // by name at build
    EXPECT_EQ(CodeEntry(d.e.Code, 0).dataTypeId, CODE_MEMORY_ID);
    EXPECT_EQ(CodeEntry(d.e.Code, 4).dataTypeId, CODE_MEMORY);
    MakeSegmentData(d.e);
    EXPECT_TRUE(d.Problems().empty());
    // relative to N at 6: 0x1234 - 8
    EXPECT_EQ(d.Tail(0), HexBytes("32 00 00 03 34 12 2C 12 30 12 00 00"));
}

TEST(CodeList, ForwardReferencesAreFixedUp) {
    EngineRun r;
    AssembleInSegment(r, "DW later\nDD later + 2\nDB OFFSET later\nDB SIZE d\nDW SIZE d * 3\n"
                         "later:\nd DW 7\n");
    EXPECT_TRUE(Problems(r).empty());
    EXPECT_EQ(r.engine.Segs.SegmentBytes, HexBytes("0A 00 0C 00 00 00 0A 02 06 00 07 00"));
    EXPECT_EQ(CodeEntry(r.engine.Code, 0).dataTypeId, CODE_MEMORY_ID);
    EXPECT_EQ(CodeEntry(r.engine.Code, 0).identName, "LATER");
    EXPECT_EQ(CodeEntry(r.engine.Code, 2).dataTypeId, CODE_VALUE);
    EXPECT_EQ(CodeEntry(r.engine.Code, 2).value, 10);
}

TEST(CodeList, UndefinedNamesAreReportedOnceAtBuild) {
    EngineRun r;
    AssembleInSegment(r, "DW nowhere\nDB OFFSET gone\nDW ok\nok:\n");
    EXPECT_EQ(Problems(r), (Lines{Fatal("Identifier not found [NOWHERE]!"),
                                  Fatal("Identifier not found [GONE]!")}));
    EXPECT_EQ(r.engine.Segs.SegmentBytes, HexBytes("05 00")); // OK, after the two that failed
}

TEST(CodeList, ZeroDivisorsWhenResolvingOrBuildingAreFatal) {
    EngineRun resolving;
    AssembleInSegment(resolving, "DB OFFSET later MOD 0\nlater:\n");
    EXPECT_EQ(Problems(resolving), Lines{Fatal("Modulo by 0!")});
    EXPECT_FALSE(resolving.Built());
    EngineRun building;
    AssembleInSegment(building, "DW later / 0\nDW later\nlater:\n");
    EXPECT_EQ(Problems(building), Lines{Fatal("Divide by 0!")});
    EXPECT_EQ(building.engine.Segs.SegmentBytes, HexBytes("04 00"));
}

TEST(CodeList, ForwardReferencesResolveInTheScopeOfTheirSource) {
    EngineRun r;
    const std::string inc = r.dir.Write("inc.asm", "DW Y\nDW ~~G\nDW own\nown:\n");
    AssembleInSegment(r, "INCLUDE \"" + inc + "\"\nY:\n~~G:\n");
    EXPECT_EQ(Problems(r), (Lines{Fatal("Identifier not found [Y]!")}));
    EXPECT_EQ(r.engine.Segs.SegmentBytes, HexBytes("06 00 06 00"));
}

TEST(CodeList, SegmentOffsetsAndSizesUsePaddedSizes) {
    Direct d;
    DefineSegment(d.e, d.e.Segs, d.e.Section, "", "B", 0, 0);
    DefineSegment(d.e, d.e.Segs, d.e.Section, "", "D", 0, 0);
    d.Fill(3);
    d.e.Segs.SegmentTable[0].roundSize = 16;
    d.e.Segs.CurrentSegmentIndex = 1;
    d.Fill(1);
    d.e.Segs.SegmentTable[1].fillSize = 5;
    d.e.Segs.CurrentSegmentIndex = 2;
    AddCodeItem(d.e, {{}, SIZE_DWORD, OP_NONE, 0, 2, CODE_SEG_OFFSET});
    AddCodeItem(d.e, {{}, SIZE_WORD, OP_ADD, 4, 1, CODE_SEG_OFFSET});
    AddCodeItem(d.e, {{}, SIZE_BYTE, OP_NONE, 0, 0, CODE_SEG_SIZE});
    AddCodeItem(d.e, {{}, SIZE_BYTE, OP_MUL, 2, 1, CODE_SEG_SIZE});
    AddCodeItem(d.e, {{}, SIZE_BYTE, OP_NONE, 0, 7, CODE_SEG_OFFSET});
    MakeSegmentData(d.e);
    EXPECT_EQ(d.Problems(), Lines{Fatal("Segment not found [7]!")});
    EXPECT_EQ(d.Tail(21), HexBytes("15 00 00 00 14 00 10 0A"));
    EXPECT_EQ(d.e.Segs.SegmentByteStarts, (std::vector<std::int64_t>{0, 16, 21, 29}));
}

TEST(CodeList, EndAndResetEntriesAndUnknownKinds) {
    Direct d;
    EmitValueItem(d.e, SIZE_BYTE, 1);
    AddCodeItem(d.e, {{}, SIZE_BYTE, OP_NONE, 0, -1, CODE_RESET_SEG});
    AddCodeItem(d.e, {{}, SIZE_BYTE, OP_NONE, 0, -1, 99});
    EmitValueItem(d.e, SIZE_BYTE, 2);
    AddCodeItem(d.e, {{}, SIZE_BYTE, OP_NONE, 0, -1, CODE_END});
    EmitValueItem(d.e, SIZE_BYTE, 3);
    MakeSegmentData(d.e);
    EXPECT_EQ(d.Problems(), Lines{Fatal("Invalid Code ID [99]!")});
    EXPECT_EQ(d.Tail(0), HexBytes("01 02"));
    EXPECT_EQ(CodeKindLabel(CODE_END), "END");
    EXPECT_EQ(CodeKindLabel(65), "");
}

TEST(CodeList, EveryWidthWritesLittleEndianWithSignFill) {
    struct Case {
        std::int32_t size;
        std::int64_t value;
        const char* bytes;
    };
    const Case cases[] = {
        {SIZE_BYTE, -1, "FF"},
        {SIZE_WORD, 0x1234, "34 12"},
        {SIZE_DWORD, -2, "FE FF FF FF"},
        {SIZE_QWORD, static_cast<std::int64_t>(0x8123456789ABCDEFull), "EF CD AB 89 67 45 23 81"},
        {SIZE_FARPTR, 0x112233445566, "66 55 44 33 22 11"},
        {SIZE_TENBYTE, -1, "FF FF FF FF FF FF FF FF FF FF"},
        {SIZE_TENBYTE, 0x7F00000000000001, "01 00 00 00 00 00 00 7F 00 00"},
    };
    for (const Case& c : cases) {
        Direct d;
        EmitValueItem(d.e, c.size, c.value);
        EXPECT_EQ(d.e.Segs.SegmentTable[0].size, SizeCodeBytes(c.size));
        MakeSegmentData(d.e);
        EXPECT_EQ(d.Tail(0), HexBytes(c.bytes)) << c.bytes;
    }
}

TEST(CodeList, PaddingLimitsAndLogLines) {
    struct Case {
        const char* settings;
        int placed;
        std::int64_t total;
        const char* bytes;
        const char* fatal;
    };
    const Case cases[] = {
        {".FILLSEG 16\n.ROUNDSEG 8\n", 5, 16, "1 1 1 1 1 0 0 0 0 0 0 0 0 0 0 0", ""},
        {".ROUNDSEG 8\n", 5, 8, "1 1 1 1 1 0 0 0", ""},
        {".ROUNDSEG 4\n", 8, 8, "1 1 1 1 1 1 1 1", ""},
        {".FILLSEG 4\n", 8, 8, "1 1 1 1 1 1 1 1", ""},
        {".FILLSEG 3\n.ROUNDSEG 2\n", 0, 4, "0 0 0 0", ""},
        {".LIMIT 4\n", 5, 5, "1 1 1 1 1", "Segment is larger than the limit [C]!"},
        {".LIMIT 5\n", 5, 5, "1 1 1 1 1", ""},
        {".FILLSEG 16777216\n.ROUNDSEG 3\n", 1, 16777218, "1", "Size limit exceeded [C]!"},
    };
    for (const Case& c : cases) {
        EngineRun r;
        AssembleInSegment(r, std::string(c.settings) +
                                 (c.placed ? "ARRAY BYTE 1, " + std::to_string(c.placed) : ""));
        if (*c.fatal == '\0')
            EXPECT_TRUE(Problems(r).empty()) << c.settings;
        else
            EXPECT_EQ(Problems(r), Lines{Fatal(c.fatal)}) << c.settings;
        EXPECT_EQ(r.engine.Segs.SegmentBytes, HexBytes(c.bytes)) << c.settings;
        EXPECT_EQ(r.engine.Segs.SegmentTable[0].size, c.total) << c.settings;
        const std::string log =
            "C, Size: " + std::to_string(c.placed) + ", Total Size: " + std::to_string(c.total);
        EXPECT_NE(std::find(r.host.messages.begin(), r.host.messages.end(), log),
                  r.host.messages.end())
            << log;
    }
}

TEST(CodeList, SegmentDataIsMadeOnce) {
    Direct d;
    EmitValueItem(d.e, SIZE_BYTE, 7);
    d.e.Segs.SegmentTable[0].roundSize = 4;
    MakeSegmentData(d.e);
    MakeSegmentData(d.e);
    EXPECT_EQ(d.Tail(0), HexBytes("07 00 00 00"));
}

TEST(CodeList, OutputOffSegmentsGetNoPadBytesButTheirSize) {
    Direct d;
    EmitValueItem(d.e, SIZE_BYTE, 7);
    TSegment& s = d.e.Segs.SegmentTable[0];
    s.fillSize = 16;
    s.output = false;
    MakeSegmentData(d.e);
    EXPECT_EQ(d.Tail(0), HexBytes("07"));
    EXPECT_EQ(d.e.Segs.SegmentTable[0].size, 16);
}

TEST(CodeList, BuildPaddingContinuesThePatternWithoutMovingIt) {
    EngineRun r;
    r.Assemble("P EQUS #1, #2, #3\nSEGMENT \"c\" C P\n.FILL 2\n.FILLSEG 6\n",
               enginetest::PlainOutput);
    EXPECT_EQ(r.engine.Segs.SegmentBytes, HexBytes("1 2 3 1 2 3"));
    EXPECT_EQ(r.engine.Segs.SegmentTable[0].patternPosition, 2);
}

TEST(CodeList, NoSegmentsMeansNoSegmentData) {
    EngineRun r;
    r.Assemble("X = 1\n");
    for (const std::string& m : r.host.messages)
        EXPECT_EQ(m.find("SEGMENT DATA"), std::string::npos);
}

TEST(CodeList, MakingDataLogsBannersAndEachSegment) {
    EngineRun r;
    r.Assemble("SEGMENT \"a\" A\nSEGMENT \"b\" B\nDB 1\n", enginetest::PlainOutput);
    const Lines build = r.BuildBody();
    ASSERT_GE(build.size(), 4u);
    EXPECT_EQ(Lines(build.begin(), build.begin() + 4),
              (Lines{"------ START MAKING SEGMENT DATA [T] ------", "A, Size: 1, Total Size: 1",
                     "B, Size: 0, Total Size: 0", "------ END MAKING SEGMENT DATA [T] ------"}));
}

// A run of bytes passing the size limit places the bytes below it, then gives one message.
TEST(CodeList, ByteRunsStopAtTheSizeLimit) {
    const std::uint8_t bytes[] = {1, 0, 3};
    for (const std::int64_t room : {0, 1, 2, 3, 4}) {
        Direct d;
        d.e.Segs.SegmentTable[0].size = SizeLimit - room;
        const bool fits = room >= 3;
        EXPECT_EQ(EmitByteItems(d.e, bytes), fits) << room;
        const std::int64_t placed = std::min<std::int64_t>(room, 3);
        EXPECT_EQ(d.e.Code.CodeListCount(), placed) << room;
        EXPECT_EQ(d.e.Segs.SegmentTable[0].size, SizeLimit - room + placed) << room;
        EXPECT_EQ(d.e.Code.EntryBytes, placed) << room;
        EXPECT_EQ(d.Problems(),
                  fits ? Lines{} : Lines{"ERROR: T: Size limit exceeded [C]! Line: [1]"})
            << room;
    }
}

// A DB line passing the size limit places the bytes below it, gives one message and reads no
// further (the open parenthesis would be a message of its own).
TEST(CodeList, DataBytesStopAtTheSizeLimit) {
    for (const std::int64_t room : {0, 1, 2, 3}) {
        Direct d;
        d.e.Segs.SegmentTable[0].size = SizeLimit - room;
        enginetest::PutLine(d.e, "DB 1, 0, 3, -1, (");
        engine::DispatchLine(d.e);
        EXPECT_EQ(d.e.Code.CodeListCount(), room) << room;
        EXPECT_EQ(d.e.Segs.SegmentTable[0].size, SizeLimit) << room;
        EXPECT_EQ(d.Problems(), Lines{"ERROR: T: Size limit exceeded [C]! Line: [1]"}) << room;
    }
}

TEST(CodeList, SegmentGrowthStopsAtTheSizeLimit) {
    Direct d;
    d.e.Segs.SegmentTable[0].size = SizeLimit - 2;
    EXPECT_TRUE(EmitValueItem(d.e, SIZE_WORD, 1));
    EXPECT_FALSE(EmitValueItem(d.e, SIZE_BYTE, 1));
    EXPECT_EQ(d.e.Segs.SegmentTable[0].size, SizeLimit);
    EXPECT_EQ(d.e.Code.CodeListCount(), 1);
    EXPECT_EQ(d.Problems(), Lines{"ERROR: T: Size limit exceeded [C]! Line: [1]"});
}

TEST(CodeList, EachExpansionBindsItsOwnForwardLabel) {
    EngineRun r;
    AssembleInSegment(r, "M MACRO\nDW here\nDB 0\nhere:\nENDM\nM\nM\nDW tail\ntail:\n");
    EXPECT_TRUE(Problems(r).empty());
    EXPECT_EQ(r.engine.Segs.SegmentBytes, HexBytes("03 00 00 06 00 00 08 00"));
}

TEST(CodeList, DeleteBindsEntriesBeforeTheNameGoes) {
    EngineRun r;
    AssembleInSegment(r, "DW x\nDB OFFSET x\nx:\nDELETE x\nDB 0\nx:\nDW x\n");
    EXPECT_TRUE(Problems(r).empty());
    EXPECT_EQ(r.engine.Segs.SegmentBytes, HexBytes("03 00 03 00 04 00"));
}
