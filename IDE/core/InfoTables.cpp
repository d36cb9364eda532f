#include "InfoTables.h"

#include "OperandTypes.h"
#include "asmConv.h"

#include <array>

namespace ide {

namespace {

using engine::Engine;
using engine::EngineTable;

constexpr InfoColumn HexColumns[] = {
    {"OFFSET", 80}, {"+00", 32}, {"+01", 32}, {"+02", 32}, {"+03", 32}, {"+04", 32},
    {"+05", 32},    {"+06", 32}, {"+07", 32}, {"+08", 32}, {"+09", 32}, {"+0A", 32},
    {"+0B", 32},    {"+0C", 32}, {"+0D", 32}, {"+0E", 32}, {"+0F", 32}, {"ASCII", 140}};
constexpr InfoColumn MessageColumns[] = {{"#", 64}, {"Message", 510}};
constexpr InfoColumn SourceColumns[] = {{"Index", 64},  {"Level", 64}, {"Type", 64},
                                        {"Offset", 64}, {"Lines", 64}, {"Name", 256}};
constexpr InfoColumn LineColumns[] = {{"Index", 64}, {"Line", 510}};
constexpr InfoColumn IdentColumns[] = {{"Index", 64},
                                       {"Name", 128},
                                       {"Source ID", 80},
                                       {"Deleted?", 80},
                                       {"Type", 72},
                                       {"Mem.Type", 80},
                                       {"Offset", 80},
                                       {"Size", 80},
                                       {"Equate Type", 96},
                                       {"Equ. Ident. Name", 160},
                                       {"Equ. Ident. Index", 160},
                                       {"Equ. Opr", 80},
                                       {"Equ. Integer", 190},
                                       {"Equ. String", 190},
                                       {"Macro (offset / lines)", 190}};
constexpr InfoColumn AliasColumns[] = {{"#", 64}, {"Alias Name", 160}, {"Target Name", 160}};
constexpr InfoColumn CharAliasColumns[] = {{"#", 64}, {"Alias Char.", 160}, {"Target Char.", 160}};
constexpr InfoColumn ProcessorColumns[] = {{"Index", 64}, {"Name", 96}, {"Value", 96}};
constexpr InfoColumn ModelColumns[] = {{"Index", 64}, {"Name", 96}, {"Segment Data", 1024}};
constexpr InfoColumn HeaderColumns[] = {
    {"Index", 64}, {"Identifier", 96}, {"Name", 160}, {"Gen. Size", 160}};
constexpr InfoColumn SegmentColumns[] = {
    {"Index", 64}, {"Identifier", 96}, {"Name", 128},      {"Bits", 80},      {"ORG", 80},
    {"Size", 96},  {"Real Size", 96},  {"Limit Size", 96}, {"Fill Size", 96}, {"Round Size", 96}};
constexpr InfoColumn CodeColumns[] = {{"Index", 64},     {"Segment", 96},   {"Data Type", 96},
                                      {"Id. Name", 96},  {"Id. Index", 96}, {"Type [1]", 96},
                                      {"Value [1]", 96}, {"Type [2]", 96},  {"Value [2]", 96},
                                      {"Operator", 80},  {"String", 160}};
constexpr InfoColumn OutputColumns[] = {{"Index", 64},      {"Identifier", 96}, {"Name", 128},
                                        {"File Ext.", 80},  {"Header", 80},     {"Block Size", 96},
                                        {"Limit Size", 96}, {"Fill Size", 96},  {"Round Size", 96}};
constexpr InfoColumn RegisterColumns[] = {
    {"Index", 64}, {"Name", 96}, {"Code", 96}, {"Seg. Value", 96}};
constexpr InfoColumn RegTableColumns[] = {{"Index", 64}, {"Name", 96}, {"Registers", 320}};
constexpr InfoColumn ModRMTableColumns[] = {
    {"Index", 64}, {"Name", 96}, {"Columns", 96}, {"Size", 96}};
constexpr InfoColumn ModRMDataColumns[] = {
    {"Index", 64}, {"Table", 96}, {"Bits", 96}, {"Registers", 128}, {"Values", 720}};
constexpr InfoColumn InstrColumns[] = {
    {"Index", 64}, {"Name", 96}, {"Parameter 1", 128}, {"Parameter 2", 128}, {"Data", 300}};
constexpr InfoColumn DynArrayColumns[] = {
    {"Index", 64}, {"Name", 128}, {"Type", 128}, {"Length", 128}};
constexpr InfoColumn FileColumns[] = {
    {"Index", 64}, {"Name", 128}, {"FileName", 196}, {"Size", 128}, {"Error Code", 128}};

struct TableInfo {
    std::string_view name;
    std::span<const InfoColumn> columns;
};

constexpr std::array<TableInfo, InfoTableCount> Tables = {{
    {"Messages", MessageColumns},
    {"Output File [HEX]", HexColumns},
    {"Sources", SourceColumns},
    {"Source Lines", LineColumns},
    {"Identifiers", IdentColumns},
    {"Alias Names", AliasColumns},
    {"Alias Characters", CharAliasColumns},
    {"Processor IDs", ProcessorColumns},
    {"Models", ModelColumns},
    {"Headers", HeaderColumns},
    {"Segments", SegmentColumns},
    {"Segment Data", CodeColumns},
    {"Outputs", OutputColumns},
    {"Registers", RegisterColumns},
    {"Register Tables", RegTableColumns},
    {"ModR/M Tables", ModRMTableColumns},
    {"ModR/M Data", ModRMDataColumns},
    {"Sys.Mem. [HEX]", HexColumns},
    {"Instructions", InstrColumns},
    {"Array Objects", DynArrayColumns},
    {"File Objects", FileColumns},
}};

bool ValidTable(int table) {
    return table >= 0 && table < InfoTableCount;
}

std::string Num(std::int64_t v) {
    return std::to_string(v);
}

bool IsHexTable(int table) {
    return table == INFO_OUTPUT_HEX || table == INFO_POOL_HEX;
}

std::vector<std::string> HexRow(const Engine& e, int table, std::int64_t row) {
    std::array<std::uint8_t, 16> bytes{};
    const std::size_t n = engine::TableBytes(e, static_cast<EngineTable>(table), row * 16, bytes);
    if (n == 0) return std::vector<std::string>(std::size(HexColumns));
    return HexRowCells(row * 16, std::span(bytes).first(n));
}

std::int64_t EntryCount(const Engine& e, int table) {
    return engine::TableEntryCount(e, static_cast<EngineTable>(table));
}

// The cells after column 0 of entry i; the engine makes all but the instructions' operand
// type names, which are the instruction maker's.
void EntryCells(const Engine& e, int table, std::int64_t i, std::vector<std::string>& c) {
    if (table != INFO_INSTRUCTIONS) {
        engine::AppendTableCells(e, static_cast<EngineTable>(table), i, c);
        return;
    }
    const engine::InstrEntryView t = engine::InstrEntry(e, i);
    c.insert(c.end(), {std::string(t.mnemonic), std::string(OperandTypeText(t.type1)),
                       std::string(OperandTypeText(t.type2)), std::string(t.data)});
}

} // namespace

std::vector<std::string> HexRowCells(std::int64_t offset, std::span<const std::uint8_t> bytes) {
    std::vector<std::string> cells(std::size(HexColumns));
    if (bytes.empty()) return cells;
    const std::size_t n = std::min<std::size_t>(16, bytes.size());
    cells[0] = zfs::DWordToHex(offset);
    std::string& ascii = cells[17];
    for (std::size_t k = 0; k < n; ++k) {
        cells[1 + k] = zfs::ByteToHex(bytes[k]);
        ascii += static_cast<char>(bytes[k]);
    }
    return cells;
}

std::string_view InfoTableName(int table) {
    return ValidTable(table) ? Tables[static_cast<std::size_t>(table)].name : std::string_view{};
}

std::span<const InfoColumn> InfoTableColumns(int table) {
    return ValidTable(table) ? Tables[static_cast<std::size_t>(table)].columns
                             : std::span<const InfoColumn>{};
}

std::int64_t InfoTableRowCount(const engine::Engine& e, int table) {
    if (!ValidTable(table)) return 0;
    const std::int64_t count = EntryCount(e, table);
    const std::int64_t rows = IsHexTable(table) ? count / 16 + (count % 16 != 0 ? 1 : 0) : count;
    return std::max<std::int64_t>(rows, 1);
}

std::vector<std::string> InfoTableRow(const engine::Engine& e, int table, std::int64_t row) {
    const std::size_t width = InfoTableColumns(table).size();
    const std::int64_t count = ValidTable(table) ? EntryCount(e, table) : 0;
    if (IsHexTable(table))
        return row >= 0 ? HexRow(e, table, row) : std::vector<std::string>(width);
    std::vector<std::string> cells;
    if (row < 0 || row >= count) return std::vector<std::string>(width);
    cells.reserve(width);
    const bool numbered = InfoTableColumns(table)[0].title == "#" || table == INFO_SOURCES;
    cells.push_back(Num(numbered ? row + 1 : row));
    EntryCells(e, table, row, cells);
    cells.resize(width);
    return cells;
}

int InfoSizeForScreenWidth(int screenWidth) {
    if (screenWidth < 800) return 0;
    return screenWidth < 1024 ? 1 : 2;
}

} // namespace ide
