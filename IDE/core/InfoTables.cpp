#include "InfoTables.h"

#include "Engine.h"
#include "OperandTypes.h"
#include "asmConv.h"

#include <array>

namespace ide {

namespace {

using engine::Engine;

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

constexpr std::string_view Unknown = "---";

bool ValidTable(int table) {
    return table >= 0 && table < InfoTableCount;
}

template <typename T> bool InRange(const T& container, std::int64_t index) {
    return index >= 0 && static_cast<std::uint64_t>(index) < container.size();
}

template <typename T> const auto& At(const T& container, std::int64_t index) {
    return container[static_cast<std::size_t>(index)];
}

std::string Num(std::int64_t v) {
    return std::to_string(v);
}

// The characters of a value-pool run; "---" when the run leaves the pool.
std::string PoolText(const Engine& e, std::int64_t start, std::int64_t length) {
    if (length <= 0) return {};
    const std::vector<std::int64_t>& pool = e.Pool.ValuePool;
    if (start < 0 || start > static_cast<std::int64_t>(pool.size()) ||
        length > static_cast<std::int64_t>(pool.size()) - start)
        return std::string(Unknown);
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    for (std::int64_t i = start; i < start + length; ++i)
        out += static_cast<char>(static_cast<std::uint64_t>(At(pool, i)) & 0xFF);
    return out;
}

// The name of entry `index` of a table of named records; "---" outside the table.
template <typename T> std::string NameAt(const std::vector<T>& table, std::int64_t index) {
    return InRange(table, index) ? At(table, index).name : std::string(Unknown);
}

std::string_view IdentTypeText(engine::IdentType type) {
    using engine::IdentType;
    switch (type) {
    case IdentType::NONE:
        return "NONE";
    case IdentType::LABEL:
        return "LABEL";
    case IdentType::MEMORY:
        return "MEMORY";
    case IdentType::EQUATE:
        return "EQUATE";
    case IdentType::MACRO:
        return "MACRO";
    case IdentType::OBJECT:
        return "OBJECT";
    case IdentType::SECTION:
        return "SECTION";
    case IdentType::OTHER:
        return "OTHER";
    }
    return Unknown;
}

std::string_view EquateTypeText(engine::EquateType type) {
    using engine::EquateType;
    switch (type) {
    case EquateType::INTEGER:
        return "INTEGER";
    case EquateType::STRING:
        return "STRING";
    case EquateType::OFFSET:
        return "OFFSET";
    case EquateType::SIZE:
        return "SIZE";
    default:
        return Unknown;
    }
}

std::string_view SourceKindText(std::int64_t kind) {
    switch (kind) {
    case engine::TREE_FILE:
        return "FILE";
    case engine::TREE_MACRO:
        return "MACRO";
    case engine::TREE_OBJECT:
        return "OBJECT";
    default:
        return {};
    }
}

std::string_view DynArrayTypeText(std::int64_t type) {
    switch (type) {
    case engine::DYN_VALUE:
        return "INTEGER";
    case engine::DYN_STRING:
        return "STRING";
    case engine::DYN_NAME:
        return "NAME";
    case engine::DYN_REAL:
        return "REAL";
    default:
        return Unknown;
    }
}

std::int64_t EntryCount(const Engine& e, int table) {
    switch (table) {
    case INFO_MESSAGES:
        return e.Messages.MessageCount();
    case INFO_OUTPUT_HEX:
        return e.Out.OutputImageSize();
    case INFO_SOURCES:
        return e.Src.SourceTreeCount();
    case INFO_SOURCE_LINES:
        return e.Src.SourceLineCount();
    case INFO_IDENTIFIERS:
        return e.Idents.IdentCount();
    case INFO_ALIAS_NAMES:
        return e.Aliases.AliasCount();
    case INFO_ALIAS_CHARS:
        return e.Aliases.CharAliasCount();
    case INFO_PROCESSORS:
        return e.CPU.ProcessorCount();
    case INFO_MODELS:
        return e.Models.ModelCount();
    case INFO_HEADERS:
        return e.Hdr.HeaderCount();
    case INFO_SEGMENTS:
        return e.Segs.SegmentCount();
    case INFO_SEGMENT_DATA:
        return e.Code.CodeListCount();
    case INFO_OUTPUTS:
        return e.Out.OutputCount();
    case INFO_REGISTERS:
        return e.Regs.RegisterCount();
    case INFO_REG_TABLES:
        return e.Regs.RegTableCount();
    case INFO_MODRM_TABLES:
        return e.ModRM.ModRMTableCount();
    case INFO_MODRM_DATA:
        return e.ModRM.ModRMDataCount();
    case INFO_POOL_HEX:
        return e.Pool.ValuePoolCount();
    case INFO_INSTRUCTIONS:
        return e.Instrs.InstrCount();
    case INFO_DYN_ARRAYS:
        return e.Gen.DynArrayCount();
    case INFO_FILE_OBJECTS:
        return e.Files.FileObjectCount();
    default:
        return 0;
    }
}

bool IsHexTable(int table) {
    return table == INFO_OUTPUT_HEX || table == INFO_POOL_HEX;
}

std::vector<std::string> HexRow(const Engine& e, int table, std::int64_t row, std::int64_t count) {
    const std::int64_t first = row * 16;
    if (first >= count) return std::vector<std::string>(std::size(HexColumns));
    const std::int64_t n = std::min<std::int64_t>(16, count - first);
    std::array<std::uint8_t, 16> bytes{};
    for (std::int64_t k = 0; k < n; ++k) {
        const std::int64_t i = first + k;
        bytes[static_cast<std::size_t>(k)] =
            table == INFO_OUTPUT_HEX
                ? At(e.Out.OutputImage, i)
                : static_cast<std::uint8_t>(static_cast<std::uint64_t>(At(e.Pool.ValuePool, i)) &
                                            0xFF);
    }
    return HexRowCells(first, std::span(bytes).first(static_cast<std::size_t>(n)));
}

std::string ModelGroups(const Engine& e, const engine::TModel& m) {
    std::string out;
    for (std::int64_t g = 0; g < m.itemCount; ++g) {
        if (g > 0) out += ' ';
        out += '(';
        const std::int64_t slot = m.poolStart + g;
        out += InRange(e.Pool.ValuePool, slot)
                   ? NameAt(e.Segs.SegmentTable, At(e.Pool.ValuePool, slot))
                   : std::string(Unknown);
        const std::int64_t item = m.firstItem + g;
        if (InRange(e.Models.ModelItemTable, item)) {
            const engine::ModelItem& it = At(e.Models.ModelItemTable, item);
            out += ' ' + Num(it.bits) + ' ' + Num(it.limitSize) + ' ' + Num(it.fillSize) + ' ' +
                   Num(it.roundSize) + ' ' + (it.output ? "ON" : "OFF");
        } else {
            out += ' ';
            out += Unknown;
        }
        out += ')';
    }
    return out;
}

std::string RegTableMembers(const Engine& e, const engine::TRegTable& t) {
    std::string out;
    bool first = true;
    for (std::int64_t i = 0; i < t.count; ++i) {
        const std::int64_t slot = t.poolStart + i;
        std::string name;
        if (!InRange(e.Pool.ValuePool, slot)) {
            name = Unknown;
        } else {
            const std::int64_t reg = At(e.Pool.ValuePool, slot);
            if (reg == -1) continue;
            name = NameAt(e.Regs.RegisterTable, reg);
        }
        if (!first) out += ", ";
        out += name;
        first = false;
    }
    return out;
}

std::string ModRMValues(const Engine& e, const engine::TModRMData& d) {
    if (!InRange(e.ModRM.ModRMTableList, d.table)) return std::string(Unknown);
    const std::int64_t columns = At(e.ModRM.ModRMTableList, d.table).columns;
    std::string out;
    for (std::int64_t c = 0; c < columns; ++c) {
        if (c > 0) out += " : ";
        const std::int64_t slot = d.poolStart + c;
        out += InRange(e.Pool.ValuePool, slot) ? engine::DWordToHex(At(e.Pool.ValuePool, slot))
                                               : std::string(Unknown);
    }
    return out;
}

// The cells after column 0 of entry i.
void EntryCells(const Engine& e, int table, std::int64_t i, std::vector<std::string>& c) {
    switch (table) {
    case INFO_MESSAGES:
        c.push_back(At(e.Messages.MessageList, i));
        break;
    case INFO_SOURCES: {
        const engine::TSourceTree& s = At(e.Src.SourceTree, i);
        c.insert(c.end(), {Num(s.level), std::string(SourceKindText(s.kind)), Num(s.firstLine),
                           Num(s.lineCount), s.name});
        break;
    }
    case INFO_SOURCE_LINES:
        c.emplace_back(e.Src.SourceLine(i));
        break;
    case INFO_IDENTIFIERS: {
        const engine::TIdent& d = At(e.Idents.IdentTable, i);
        c.insert(c.end(),
                 {d.name, Num(d.scope), d.deleted ? "Yes" : "No",
                  std::string(IdentTypeText(d.type)), std::string(SizeCodeText(d.memoryType)),
                  engine::DWordToHex(d.offset), Num(d.size),
                  std::string(EquateTypeText(d.equateType)), d.refName,
                  d.refIndex == -1 ? std::string(Unknown) : Num(d.refIndex),
                  std::string(OperatorText(d.op)), Num(d.value), PoolText(e, d.poolStart, d.length),
                  Num(d.bodyFirstLine) + " / " + Num(d.bodyLineCount)});
        break;
    }
    case INFO_ALIAS_NAMES: {
        const engine::TAlias& a = At(e.Aliases.AliasTable, i);
        c.insert(c.end(), {a.alias, a.target});
        break;
    }
    case INFO_ALIAS_CHARS: {
        const engine::CharAliasPair& p = At(e.Aliases.CharAliasTable, i);
        c.insert(c.end(), {std::string(1, static_cast<char>(p.alias)),
                           std::string(1, static_cast<char>(p.target))});
        break;
    }
    case INFO_PROCESSORS: {
        const engine::TProcessor& p = At(e.CPU.ProcessorTable, i);
        c.insert(c.end(), {p.name, Num(p.value)});
        break;
    }
    case INFO_MODELS: {
        const engine::TModel& m = At(e.Models.ModelTable, i);
        c.insert(c.end(), {m.name, ModelGroups(e, m)});
        break;
    }
    case INFO_HEADERS: {
        const engine::THeader& h = At(e.Hdr.HeaderTable, i);
        c.insert(c.end(), {h.name, h.description, Num(h.size)});
        break;
    }
    case INFO_SEGMENTS: {
        const engine::TSegment& s = At(e.Segs.SegmentTable, i);
        c.insert(c.end(),
                 {s.name, s.description, Num(s.bits), engine::DWordToHex(s.base), Num(s.size),
                  Num(s.generated), Num(s.limit), Num(s.fillSize), Num(s.roundSize)});
        break;
    }
    case INFO_SEGMENT_DATA: {
        const engine::TCodeList d = engine::CodeEntry(e, i);
        const std::string_view kind = engine::CodeKindLabel(d.dataTypeId);
        c.insert(c.end(),
                 {NameAt(e.Segs.SegmentTable, d.segment),
                  std::string(kind.empty() ? Unknown : kind), d.identName, Num(d.identIndex),
                  std::string(SizeCodeText(d.sizeCode)), Num(d.value),
                  std::string(SizeCodeText(d.sizeCode2)), Num(d.value2),
                  std::string(OperatorText(d.op)), PoolText(e, d.stringStart, d.stringLength)});
        break;
    }
    case INFO_OUTPUTS: {
        const engine::TOutput& o = At(e.Out.OutputTable, i);
        c.insert(c.end(), {o.name, o.description, o.extension, NameAt(e.Hdr.HeaderTable, o.header),
                           Num(o.blockSize), Num(o.sizeLimit), Num(o.fillSize), Num(o.roundSize)});
        break;
    }
    case INFO_REGISTERS: {
        const engine::TReg& r = At(e.Regs.RegisterTable, i);
        c.insert(c.end(), {r.name, engine::DWordToHex(r.code), engine::DWordToHex(r.value)});
        break;
    }
    case INFO_REG_TABLES: {
        const engine::TRegTable& t = At(e.Regs.RegTableList, i);
        c.insert(c.end(), {t.name, RegTableMembers(e, t)});
        break;
    }
    case INFO_MODRM_TABLES: {
        const engine::TModRMTable& t = At(e.ModRM.ModRMTableList, i);
        c.insert(c.end(), {t.name, Num(t.columns), Num(t.size)});
        break;
    }
    case INFO_MODRM_DATA: {
        const engine::TModRMData& d = At(e.ModRM.ModRMDataTable, i);
        c.insert(c.end(), {NameAt(e.ModRM.ModRMTableList, d.table), Num(d.bits),
                           AddressingForm(d.bracketCode, d.register1, d.register2, d.register3),
                           ModRMValues(e, d)});
        break;
    }
    case INFO_INSTRUCTIONS: {
        const engine::TInstr& t = At(e.Instrs.InstrTable, i);
        c.insert(c.end(), {t.mnemonic, std::string(OperandTypeText(t.type1)),
                           std::string(OperandTypeText(t.type2)), std::string(t.data.View())});
        break;
    }
    case INFO_DYN_ARRAYS: {
        const engine::TDynArray& a = At(e.Gen.DynArrayTable, i);
        c.insert(c.end(), {a.name, std::string(DynArrayTypeText(a.type)), Num(a.length)});
        break;
    }
    case INFO_FILE_OBJECTS: {
        const engine::TFile& f = At(e.Files.FileTable, i);
        c.insert(c.end(), {f.name, f.fileName, Num(f.size), Num(f.lastError)});
        break;
    }
    default:
        break;
    }
}

} // namespace

std::vector<std::string> HexRowCells(std::int64_t offset, std::span<const std::uint8_t> bytes) {
    std::vector<std::string> cells(std::size(HexColumns));
    if (bytes.empty()) return cells;
    const std::size_t n = std::min<std::size_t>(16, bytes.size());
    cells[0] = engine::DWordToHex(offset);
    std::string& ascii = cells[17];
    for (std::size_t k = 0; k < n; ++k) {
        cells[1 + k] = engine::ByteToHex(bytes[k]);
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
        return row >= 0 ? HexRow(e, table, row, count) : std::vector<std::string>(width);
    std::vector<std::string> cells;
    if (row < 0 || row >= count) return std::vector<std::string>(width);
    cells.reserve(width);
    const bool numbered = InfoTableColumns(table)[0].title == "#" || table == INFO_SOURCES;
    cells.push_back(Num(numbered ? row + 1 : row));
    EntryCells(e, table, row, cells);
    cells.resize(width);
    return cells;
}

std::string_view SizeCodeText(std::int64_t code) {
    static constexpr std::string_view texts[] = {"BYTE",  "WORD",    "DWORD",
                                                 "QWORD", "FAR/PTR", "TENBYTE"};
    return code >= 1 && code <= 6 ? texts[code - 1] : Unknown;
}

std::string_view OperatorText(std::int64_t code) {
    static constexpr std::string_view texts[] = {"+", "-", "*", "/", "Modulo", "^", "SHL", "SHR"};
    return code >= 1 && code <= 8 ? texts[code - 1] : Unknown;
}

std::string AddressingForm(std::int64_t bracketCode, std::string_view r1, std::string_view r2,
                           std::string_view r3) {
    const auto plus = [](std::string_view r) {
        return r.empty() ? std::string() : "+" + std::string(r);
    };
    const std::string a(r1);
    switch (bracketCode) {
    case 0:
        return a + plus(r2) + plus(r3);
    case 1:
        return "[" + a + "]" + plus(r2) + plus(r3);
    case 2:
        return a + (r2.empty() ? std::string() : "+[" + std::string(r2) + "]") + plus(r3);
    case 3:
        return a + plus(r2) + (r3.empty() ? std::string() : "+[" + std::string(r3) + "]");
    case 4:
        return "[" + a + plus(r2) + "]" + plus(r3);
    case 5:
        return a + (r2.empty() ? std::string() : "+[" + std::string(r2)) + plus(r3) +
               (r2.empty() ? "" : "]");
    case 6:
        return "[" + a + plus(r2) + plus(r3) + "]";
    default:
        return {};
    }
}

int InfoSizeForScreenWidth(int screenWidth) {
    if (screenWidth < 800) return 0;
    return screenWidth < 1024 ? 1 : 2;
}

} // namespace ide
