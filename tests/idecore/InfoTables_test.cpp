// The engine table viewer's rows: a run through a fresh engine, then the cells of each table.
#include "InfoTables.h"
#include "OperandTypes.h"

#include "FileSys.h"
#include "SegData_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enginetest::EngineRun;
using enginetest::Problems;
using ide::InfoTableRow;
using ide::InfoTableRowCount;
using Row = std::vector<std::string>;

// A data source of our own, with one entry or more in every table it can fill.
constexpr const char* kInit = ".PROCESSOR P86 0\n.PROCESSOR P386 3\n"
                              ".REG AX 0\n.REG BX 3\n.REG SI 6\n.SEGREG ES 0 26h\n"
                              ".REGTABLE RT AX, BX, SI\n"
                              "SEGMENT \"code\" C\nSEGMENT \"data\" D\n"
                              ".ADDMODEL M1 (C 16 65536 0 16) (D 32 100 8 4 OFF)\n.MODEL M1\n"
                              ".MODRMTBL T 3\n"
                              ".MODRMDATA T BX+SI 16 2 10h 20h 0FFFFFFFFh\n"
                              ".MODRMDATA T MEMORY 32 0 1 2 3\n"
                              ".HEADER \"none\" NOHDR\n"
                              ".OUTPUT \"flat\" FLAT \"BIN\" NOHDR 512 0 0 0\n"
                              "INSTR ZOP 9 65 --0110000--B8--0----000000100000\n"
                              "INSTR ZFAR 300 0 --0440000--EA--0----000001000000\n";

constexpr const char* kMain = "ALIAS GO ECHO\n"
                              "ALIASCHAR \"[\" \"(\"\n"
                              "X EQU 5\n"
                              "S EQUS \"Hi\"\n"
                              "L:\nDB 1\n"
                              "DW L + 2\n"
                              "MACRO MM A\nECHO A\nENDM\n"
                              ".DYNARRAY NEW V STRING 3\n"
                              ".FILE NEW FO \"x.txt\"\n";

class InfoTablesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        run = new EngineRun;
        run->Assemble(kMain, kInit);
    }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
    static Row RowOf(int table, std::int64_t row) { return InfoTableRow(run->engine, table, row); }
    static EngineRun* run;
};

EngineRun* InfoTablesTest::run = nullptr;

TEST_F(InfoTablesTest, TheRunIsClean) {
    EXPECT_EQ(Problems(*run), std::vector<std::string>{});
}

TEST_F(InfoTablesTest, EveryTableHasItsNameAndTitles) {
    ASSERT_EQ(ide::InfoTableCount, 21);
    for (int t = 0; t < ide::InfoTableCount; ++t) {
        EXPECT_FALSE(ide::InfoTableName(t).empty()) << t;
        const auto cols = ide::InfoTableColumns(t);
        ASSERT_FALSE(cols.empty()) << t;
        for (std::int64_t r = 0; r < InfoTableRowCount(run->engine, t); ++r)
            ASSERT_EQ(InfoTableRow(run->engine, t, r).size(), cols.size()) << t << " " << r;
    }
    EXPECT_EQ(ide::InfoTableName(17), "Sys.Mem. [HEX]");
    EXPECT_EQ(ide::InfoTableColumns(4).size(), 15u);
    EXPECT_EQ(ide::InfoTableColumns(4)[14].title, "Macro (offset / lines)");
    EXPECT_EQ(ide::InfoTableColumns(1).size(), 18u);
    EXPECT_EQ(ide::InfoTableColumns(1)[16].title, "+0F");
    EXPECT_EQ(ide::InfoTableColumns(1)[17].width, 140);
    EXPECT_EQ(ide::InfoTableColumns(8)[2].width, 1024);
    EXPECT_TRUE(ide::InfoTableName(21).empty());
    EXPECT_TRUE(ide::InfoTableColumns(-1).empty());
    EXPECT_EQ(InfoTableRowCount(run->engine, 21), 0);
}

TEST_F(InfoTablesTest, RowsShowTheEntriesCells) {
    struct Case {
        int table;
        std::int64_t row;
        Row cells;
    };
    const std::string far = "\"seg:offset\"";
    const Case cases[] = {
        {ide::INFO_ALIAS_NAMES, 0, {"1", "GO", "ECHO"}},
        {ide::INFO_ALIAS_CHARS, 0, {"1", "[", "("}},
        {ide::INFO_PROCESSORS, 1, {"1", "P386", "3"}},
        {ide::INFO_MODELS, 0, {"0", "M1", "(C 16 65536 0 16 ON) (D 32 100 8 4 OFF)"}},
        {ide::INFO_HEADERS, 0, {"0", "NOHDR", "none", "0"}},
        {ide::INFO_SEGMENTS,
         0,
         {"0", "C", "code", "16", "00000000", "16", "3", "65536", "0", "16"}},
        {ide::INFO_OUTPUTS, 0, {"0", "FLAT", "flat", "BIN", "NOHDR", "512", "0", "0", "0"}},
        {ide::INFO_REGISTERS, 3, {"3", "ES", "00000000", "00000026"}},
        {ide::INFO_REG_TABLES, 0, {"0", "RT", "AX, BX, SI"}},
        {ide::INFO_MODRM_TABLES, 0, {"0", "T", "3", "6"}},
        {ide::INFO_MODRM_DATA, 0, {"0", "T", "16", "BX+[SI]", "00000010 : 00000020 : FFFFFFFF"}},
        {ide::INFO_MODRM_DATA, 1, {"1", "T", "32", "MEMORY", "00000001 : 00000002 : 00000003"}},
        {ide::INFO_INSTRUCTIONS,
         0,
         {"0", "ZOP", "AX register", "Value", "--0110000--B8--0----000000100000"}},
        {ide::INFO_INSTRUCTIONS,
         1,
         {"1", "ZFAR", far, "[none]", "--0440000--EA--0----000001000000"}},
        {ide::INFO_DYN_ARRAYS, 0, {"0", "V", "STRING", "3"}},
        {ide::INFO_FILE_OBJECTS, 0, {"0", "FO", "x.txt", "0", "0"}},
        // Code list: a value, then a memory item bound to the label.
        {ide::INFO_SEGMENT_DATA,
         0,
         {"0", "C", "VALUE", "", "-1", "BYTE", "1", "---", "0", "---", ""}},
        {ide::INFO_SEGMENT_DATA,
         1,
         {"1", "C", "MEMORY [ID]", "", "2", "WORD", "2", "---", "0", "+", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowOf(c.table, c.row), c.cells) << ide::InfoTableName(c.table) << " " << c.row;
}

TEST_F(InfoTablesTest, IdentifierRowsShowEveryKind) {
    auto find = [](const std::string& name) {
        const std::int64_t n = InfoTableRowCount(run->engine, ide::INFO_IDENTIFIERS);
        for (std::int64_t r = 0; r < n; ++r) {
            Row row = RowOf(ide::INFO_IDENTIFIERS, r);
            if (row[1] == name) return row;
        }
        return Row{};
    };
    // Index, Name, Source ID, Deleted?, Type, Mem.Type, Offset, Size, Equate Type,
    // Equ. Ident. Name, Equ. Ident. Index, Equ. Opr, Equ. Integer, Equ. String, Macro.
    const Row x = find("X");
    ASSERT_EQ(x.size(), 15u);
    EXPECT_EQ(Row(x.begin() + 1, x.end()), (Row{"X", "2", "No", "EQUATE", "---", "00000000", "0",
                                                "INTEGER", "", "---", "---", "5", "", "0 / 0"}));
    const Row s = find("S");
    EXPECT_EQ(s[8], "STRING");
    EXPECT_EQ(s[13], "Hi");
    const Row l = find("L");
    EXPECT_EQ(l[4], "LABEL");
    EXPECT_EQ(l[6], "00000000");
    const Row m = find("MM");
    EXPECT_EQ(m[4], "MACRO");
    EXPECT_EQ(m[14], "26 / 1"); // the body line in the run's line store
}

TEST_F(InfoTablesTest, SourcesCountFromOneAndLinesFromZero) {
    const Row first = RowOf(ide::INFO_SOURCES, 0);
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first[0], "1");
    EXPECT_EQ(first[2], "FILE");
    EXPECT_EQ(RowOf(ide::INFO_SOURCE_LINES, 0)[0], "0");
    EXPECT_EQ(RowOf(ide::INFO_MESSAGES, 0)[0], "1");
    EXPECT_EQ(RowOf(ide::INFO_MESSAGES, 0)[1], run->host.messages[0]);
}

// Every operand type of the shipped instruction table has a text; the shipped model and
// register tables read back as declared.
TEST(InfoTables, ShippedDataSourcesReadBack) {
    std::string init, end;
    ASSERT_TRUE(zfs::ReadWholeFile(std::string(ZELTO_SOURCE_DIR) + "/data/init.zds", init));
    ASSERT_TRUE(zfs::ReadWholeFile(std::string(ZELTO_SOURCE_DIR) + "/data/end.zds", end));
    EngineRun r;
    r.Assemble("BIN\nNOP\n", init, end);
    ASSERT_EQ(Problems(r), std::vector<std::string>{});
    const engine::Engine& e = r.engine;
    const std::int64_t n = InfoTableRowCount(e, ide::INFO_INSTRUCTIONS);
    ASSERT_GT(n, 100);
    for (std::int64_t i = 0; i < n; ++i) {
        const Row row = InfoTableRow(e, ide::INFO_INSTRUCTIONS, i);
        ASSERT_NE(row[2], "---") << row[1];
        ASSERT_NE(row[3], "---") << row[1];
        ASSERT_EQ(row[4].size(), 32u) << row[1];
    }
    EXPECT_EQ(InfoTableRow(e, ide::INFO_MODELS, 0),
              (Row{"0", "TINY",
                   "(.CODE 16 65536 0 0 ON) (.DATA 16 65536 0 0 ON) (.SSEG 16 65536 0 0 ON) "
                   "(.BSS 16 65536 0 0 ON) (.FSEG 16 65536 0 0 ON) (.GSEG 16 65536 0 0 ON)"}));
    EXPECT_EQ(InfoTableRow(e, ide::INFO_REG_TABLES, 3),
              (Row{"3", "SEGREGS", "ES, CS, SS, DS, FS, GS"}));
    EXPECT_EQ(InfoTableRow(e, ide::INFO_OUTPUTS, 1),
              (Row{"1", "EXE", "DOS EXE program", "EXE", "MZHDR", "512", "0", "0", "0"}));
    EXPECT_EQ(InfoTableRow(e, ide::INFO_OUTPUT_HEX, 0)[1], "90");
}

TEST(InfoTables, HexTablesShowSixteenBytesARow) {
    enginetest::RecordingHost host;
    engine::Engine e(host);
    const auto rows = [&e](int table) {
        std::vector<Row> out;
        for (std::int64_t r = 0; r < InfoTableRowCount(e, table); ++r)
            out.push_back(InfoTableRow(e, table, r));
        return out;
    };
    const Row empty(18);
    EXPECT_EQ(rows(ide::INFO_OUTPUT_HEX), std::vector<Row>{empty});

    for (int i = 0; i < 17; ++i) e.Out.ImageHead.push_back(static_cast<std::uint8_t>('a' + i));
    std::vector<Row> got = rows(ide::INFO_OUTPUT_HEX);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0][0], "00000000");
    EXPECT_EQ(got[0][1], "61");
    EXPECT_EQ(got[0][16], "70");
    EXPECT_EQ(got[0][17], "abcdefghijklmnop");
    Row second(18);
    second[0] = "00000010";
    second[1] = "71";
    second[17] = "q";
    EXPECT_EQ(got[1], second);

    e.Out.ImageHead.resize(32, 0);
    got = rows(ide::INFO_OUTPUT_HEX);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1][16], "00");
    EXPECT_EQ(got[1][17].size(), 16u);

    // The pool shows the low byte of each value.
    e.Pool.ValuePool = {0x141, -1, 0x7F};
    got = rows(ide::INFO_POOL_HEX);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Row(got[0].begin(), got[0].begin() + 5), (Row{"00000000", "41", "FF", "7F", ""}));
    EXPECT_EQ(got[0][17], "A\xFF\x7F");
}

TEST(InfoTables, EmptyTablesShowOneEmptyRow) {
    enginetest::RecordingHost host;
    engine::Engine e(host);
    for (int t = 0; t < ide::InfoTableCount; ++t) {
        EXPECT_EQ(InfoTableRowCount(e, t), 1) << t;
        EXPECT_EQ(InfoTableRow(e, t, 0), Row(ide::InfoTableColumns(t).size())) << t;
    }
}

// A record with the named fields set, whatever other fields it has.
template <typename T, typename F> T Make(F set) {
    T t;
    set(t);
    return t;
}

// Codes without a text and indexes that leave the table they point into.
TEST(InfoTables, UnknownCodesAndBrokenIndexesShowDashes) {
    enginetest::RecordingHost host;
    engine::Engine e(host);
    e.Segs.SegmentTable.Add(Make<engine::TSegment>([](auto& s) { s.name = "C"; }));
    e.Pool.ValuePool = {0, 7, -1, 99, 'a'};
    e.Regs.RegisterTable.Add(Make<engine::TReg>([](auto& r) { r.name = "AX"; }));
    // Members AX, ---, (none), ---, ---.
    e.Regs.RegTableList.Add(Make<engine::TRegTable>([](auto& t) {
        t.name = "R";
        t.count = 5;
    }));

    engine::TIdent id;
    id.name = "Q";
    id.type = static_cast<engine::IdentType>(7);
    id.memoryType = 7;
    id.op = 9;
    engine::TIdentMore& idMore = engine::MoreOf(e.Idents, id);
    idMore.poolStart = 3;
    idMore.length = 5; // runs past the pool
    e.Idents.IdentTable.push_back(id);
    engine::TIdent ref;
    ref.name = "P";
    ref.type = engine::IdentType::EQUATE;
    ref.equateType = engine::EquateType::OFFSET;
    engine::TIdentMore& refMore = engine::MoreOf(e.Idents, ref);
    refMore.refName = "L";
    refMore.refIndex = 4;
    ref.op = 1;
    ref.offset = -2;
    e.Idents.IdentTable.push_back(ref);

    // A code-list entry outside every segment run, of a kind without a text.
    engine::CodeItem item;
    item.kind = engine::CODE_SEG_SIZE;
    item.ref = 0;
    item.size = 0;
    e.Code.CodeList.push_back(item);
    e.Code.AddRef(Make<engine::CodeRef>([](auto& r) { r.index = 0; }), "C");

    // Group 0: segment 0 without its settings; group 1: nothing.
    e.Models.ModelTable.Add(Make<engine::TModel>([](auto& m) {
        m.name = "M";
        m.itemCount = 2;
    }));
    e.Models.ModelItemTable.clear();
    e.Models.ModelTable.Add(Make<engine::TModel>([](auto& m) {
        m.name = "N";
        m.poolStart = 3; // holds 99
        m.itemCount = 1;
    }));

    engine::TOutput out;
    out.name = "O";
    out.header = 4;
    e.Out.OutputTable.Add(out);
    out.name = "P";
    out.header = -1;
    e.Out.OutputTable.Add(out);

    e.ModRM.ModRMTableList.push_back(Make<engine::TModRMTable>([](auto& t) {
        t.name = "T";
        t.columns = 2;
    }));
    e.ModRM.ModRMDataTable.push_back(Make<engine::TModRMData>([](auto& d) {
        d.table = 5; // no such table
        d.bits = 16;
        d.bracketCode = 9;
        d.register1 = "BX";
    }));
    e.ModRM.ModRMDataTable.push_back(Make<engine::TModRMData>([](auto& d) {
        d.poolStart = 4; // the last value, then past the pool
        d.bits = 16;
        d.register1 = "BX";
    }));

    e.Instrs.InstrTable.Add("I", 300, 281 /* a list position only */, std::string(32, '0'));
    engine::TDynArray a;
    a.name = "A";
    a.type = 4;
    e.Gen.DynArrayTable.Add(std::move(a));

    const Row ident = InfoTableRow(e, ide::INFO_IDENTIFIERS, 0);
    EXPECT_EQ(ident[4], "---");  // type
    EXPECT_EQ(ident[5], "---");  // memory type
    EXPECT_EQ(ident[8], "---");  // equate type NONE
    EXPECT_EQ(ident[10], "---"); // referenced index -1
    EXPECT_EQ(ident[11], "---"); // operator
    EXPECT_EQ(ident[13], "---"); // string run
    EXPECT_EQ(InfoTableRow(e, ide::INFO_IDENTIFIERS, 1),
              (Row{"1", "P", "0", "No", "EQUATE", "---", "FFFFFFFE", "0", "OFFSET", "L", "4", "+",
                   "0", "", "0 / 0"}));
    EXPECT_EQ(InfoTableRow(e, ide::INFO_SEGMENT_DATA, 0),
              (Row{"0", "---", "---", "C", "0", "---", "0", "---", "0", "---", ""}));
    EXPECT_EQ(InfoTableRow(e, ide::INFO_REG_TABLES, 0)[2], "AX, ---, ---, ---");
    EXPECT_EQ(InfoTableRow(e, ide::INFO_MODELS, 0)[2], "(C ---) (--- ---)");
    EXPECT_EQ(InfoTableRow(e, ide::INFO_MODELS, 1)[2], "(--- ---)");
    EXPECT_EQ(InfoTableRow(e, ide::INFO_OUTPUTS, 0)[4], "---");
    EXPECT_EQ(InfoTableRow(e, ide::INFO_OUTPUTS, 1)[4], "---");
    EXPECT_EQ(InfoTableRow(e, ide::INFO_MODRM_DATA, 0), (Row{"0", "---", "16", "", "---"}));
    EXPECT_EQ(InfoTableRow(e, ide::INFO_MODRM_DATA, 1)[4], "00000061 : ---");
    EXPECT_EQ(InfoTableRow(e, ide::INFO_INSTRUCTIONS, 0)[2], "\"seg:offset\"");
    EXPECT_EQ(InfoTableRow(e, ide::INFO_INSTRUCTIONS, 0)[3], "---");
    EXPECT_EQ(InfoTableRow(e, ide::INFO_DYN_ARRAYS, 0)[2], "---");
    // A row outside the table is empty, not a crash.
    EXPECT_EQ(InfoTableRow(e, ide::INFO_IDENTIFIERS, 5), Row(15));
    EXPECT_EQ(InfoTableRow(e, ide::INFO_IDENTIFIERS, -1), Row(15));
    EXPECT_EQ(InfoTableRow(e, ide::INFO_OUTPUT_HEX, -1), Row(18));
}

TEST(InfoTables, CodeTextsFollowTheirTables) {
    const std::vector<std::pair<std::int64_t, std::string_view>> sizes = {
        {0, "---"}, {1, "BYTE"}, {4, "QWORD"}, {5, "FAR/PTR"}, {6, "TENBYTE"}, {7, "---"}};
    for (const auto& [code, text] : sizes) EXPECT_EQ(ide::SizeCodeText(code), text) << code;
    const std::vector<std::pair<std::int64_t, std::string_view>> ops = {
        {0, "---"}, {1, "+"}, {5, "Modulo"}, {6, "^"}, {8, "SHR"}, {9, "---"}, {-1, "---"}};
    for (const auto& [code, text] : ops) EXPECT_EQ(ide::OperatorText(code), text) << code;
}

TEST(InfoTables, AddressingFormsByBracketCode) {
    struct Case {
        int code;
        const char *r1, *r2, *r3, *form;
    };
    const Case cases[] = {
        {0, "BX", "SI", "", "BX+SI"},
        {0, "BX", "", "D", "BX+D"},
        {1, "BX", "SI", "D", "[BX]+SI+D"},
        {2, "BX", "SI", "D", "BX+[SI]+D"},
        {2, "BX", "", "D", "BX+D"},
        {3, "BX", "SI", "D", "BX+SI+[D]"},
        {3, "BX", "SI", "", "BX+SI"},
        {4, "BX", "SI", "D", "[BX+SI]+D"},
        {5, "BX", "SI", "D", "BX+[SI+D]"},
        {5, "BX", "", "D", "BX+D"},
        {5, "BX", "SI", "", "BX+[SI]"},
        {6, "BX", "SI", "D", "[BX+SI+D]"},
        {6, "", "", "", "[]"},
        {7, "BX", "SI", "D", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ide::AddressingForm(c.code, c.r1, c.r2, c.r3), c.form) << c.code << c.form;
}

TEST(InfoTables, WindowSizeByScreenWidth) {
    EXPECT_EQ(ide::InfoSizeForScreenWidth(799), 0);
    EXPECT_EQ(ide::InfoSizeForScreenWidth(800), 1);
    EXPECT_EQ(ide::InfoSizeForScreenWidth(1023), 1);
    EXPECT_EQ(ide::InfoSizeForScreenWidth(1024), 2);
    EXPECT_EQ(ide::InfoSizes[1].formWidth, 749);
    EXPECT_EQ(ide::InfoSizes[1].gridWidth, 562);
}

} // namespace
