// The engine's tables as the table viewer shows them: entry counts and the cell texts of
// an entry, made on request one entry at a time.
#include "Engine.h"
#include "asmConv.h"
#include "zelto/engine.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::string_view Unknown = "---";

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

std::string_view IdentTypeText(IdentType type) {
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

std::string_view EquateTypeText(EquateType type) {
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
    case TREE_FILE:
        return "FILE";
    case TREE_MACRO:
        return "MACRO";
    case TREE_OBJECT:
        return "OBJECT";
    default:
        return {};
    }
}

std::string_view DynArrayTypeText(std::int64_t type) {
    switch (type) {
    case DYN_VALUE:
        return "INTEGER";
    case DYN_STRING:
        return "STRING";
    case DYN_NAME:
        return "NAME";
    case DYN_REAL:
        return "REAL";
    default:
        return Unknown;
    }
}

std::int64_t EntryCount(const Engine& e, EngineTable table) {
    switch (table) {
    case EngineTable::Messages:
        return e.Messages.MessageCount();
    case EngineTable::OutputHex:
        return e.Out.OutputImageSize();
    case EngineTable::Sources:
        return e.Src.SourceTreeCount();
    case EngineTable::SourceLines:
        return e.Src.SourceLineCount();
    case EngineTable::Identifiers:
        return e.Idents.IdentCount();
    case EngineTable::AliasNames:
        return e.Aliases.AliasCount();
    case EngineTable::AliasChars:
        return e.Aliases.CharAliasCount();
    case EngineTable::Processors:
        return e.CPU.ProcessorCount();
    case EngineTable::Models:
        return e.Models.ModelCount();
    case EngineTable::Headers:
        return e.Hdr.HeaderCount();
    case EngineTable::Segments:
        return e.Segs.SegmentCount();
    case EngineTable::SegmentData:
        return e.Code.CodeListCount();
    case EngineTable::Outputs:
        return e.Out.OutputCount();
    case EngineTable::Registers:
        return e.Regs.RegisterCount();
    case EngineTable::RegTables:
        return e.Regs.RegTableCount();
    case EngineTable::ModRMTables:
        return e.ModRM.ModRMTableCount();
    case EngineTable::ModRMData:
        return e.ModRM.ModRMDataCount();
    case EngineTable::PoolHex:
        return e.Pool.ValuePoolCount();
    case EngineTable::Instructions:
        return e.Instrs.InstrCount();
    case EngineTable::DynArrays:
        return e.Gen.DynArrayCount();
    case EngineTable::FileObjects:
        return e.Files.FileObjectCount();
    default:
        return 0;
    }
}

std::string ModelGroups(const Engine& e, const TModel& m) {
    std::string out;
    for (std::int64_t g = 0; g < m.itemCount; ++g) {
        if (g > 0) out += ' ';
        out += '(';
        const std::int64_t slot = m.poolStart + g;
        out += InRange(e.Pool.ValuePool, slot)
                   ? NameAt(e.Segs.SegmentTable.Rows(), At(e.Pool.ValuePool, slot))
                   : std::string(Unknown);
        const std::int64_t item = m.firstItem + g;
        if (InRange(e.Models.ModelItemTable, item)) {
            const SegmentSettings& it = At(e.Models.ModelItemTable, item);
            out += ' ' + Num(it.bits) + ' ' + Num(it.limit) + ' ' + Num(it.fillSize) + ' ' +
                   Num(it.roundSize) + ' ' + (it.output ? "ON" : "OFF");
        } else {
            out += ' ';
            out += Unknown;
        }
        out += ')';
    }
    return out;
}

std::string RegTableMembers(const Engine& e, const TRegTable& t) {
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
            name = NameAt(e.Regs.RegisterTable.Rows(), reg);
        }
        if (!first) out += ", ";
        out += name;
        first = false;
    }
    return out;
}

std::string ModRMValues(const Engine& e, const TModRMData& d) {
    if (!InRange(e.ModRM.ModRMTableList, d.table)) return std::string(Unknown);
    const std::int64_t columns = At(e.ModRM.ModRMTableList, d.table).columns;
    std::string out;
    for (std::int64_t c = 0; c < columns; ++c) {
        if (c > 0) out += " : ";
        const std::int64_t slot = d.poolStart + c;
        out += InRange(e.Pool.ValuePool, slot) ? zfs::DWordToHex(At(e.Pool.ValuePool, slot))
                                               : std::string(Unknown);
    }
    return out;
}

// The cells after column 0 of each kind of entry, one overload a record type.
using Cells = std::vector<std::string>;

void AddCells(const Engine&, const TSourceTree& s, Cells& c) {
    c.insert(c.end(), {Num(s.level), std::string(SourceKindText(s.kind)), Num(s.firstLine),
                       Num(s.lineCount), s.name});
}

void AddCells(const Engine& e, const TIdent& d, Cells& c) {
    const TIdentMore& more = d.More();
    c.insert(c.end(),
             {std::string(d.name), Num(d.scope), d.deleted ? "Yes" : "No",
              std::string(IdentTypeText(d.type)), std::string(SizeCodeText(d.memoryType)),
              zfs::DWordToHex(d.offset), Num(d.size), std::string(EquateTypeText(d.equateType)),
              more.refName, more.refIndex == -1 ? std::string(Unknown) : Num(more.refIndex),
              std::string(OperatorText(d.op)), Num(d.value),
              PoolText(e, more.poolStart, more.length),
              Num(more.bodyFirstLine) + " / " + Num(more.bodyLineCount)});
}

void AddCells(const Engine&, const TAlias& a, Cells& c) {
    c.insert(c.end(), {a.alias, a.target});
}

void AddCells(const Engine&, const CharAliasPair& p, Cells& c) {
    c.insert(c.end(), {std::string(1, static_cast<char>(p.alias)),
                       std::string(1, static_cast<char>(p.target))});
}

void AddCells(const Engine&, const TProcessor& p, Cells& c) {
    c.insert(c.end(), {p.name, Num(p.value)});
}

void AddCells(const Engine& e, const TModel& m, Cells& c) {
    c.insert(c.end(), {m.name, ModelGroups(e, m)});
}

void AddCells(const Engine&, const THeader& h, Cells& c) {
    c.insert(c.end(), {h.name, h.description, Num(h.size)});
}

void AddCells(const Engine&, const TSegment& s, Cells& c) {
    c.insert(c.end(), {s.name, s.description, Num(s.bits), zfs::DWordToHex(s.base), Num(s.size),
                       Num(s.generated), Num(s.limit), Num(s.fillSize), Num(s.roundSize)});
}

void AddCells(const Engine& e, const TCodeList& d, Cells& c) {
    const std::string_view kind = CodeKindLabel(d.dataTypeId);
    c.insert(c.end(),
             {NameAt(e.Segs.SegmentTable.Rows(), d.segment),
              std::string(kind.empty() ? Unknown : kind), d.identName, Num(d.identIndex),
              std::string(SizeCodeText(d.sizeCode)), Num(d.value),
              std::string(SizeCodeText(d.sizeCode2)), Num(d.value2),
              std::string(OperatorText(d.op)), PoolText(e, d.stringStart, d.stringLength)});
}

void AddCells(const Engine& e, const TOutput& o, Cells& c) {
    c.insert(c.end(),
             {o.name, o.description, o.extension, NameAt(e.Hdr.HeaderTable.Rows(), o.header),
              Num(o.blockSize), Num(o.sizeLimit), Num(o.fillSize), Num(o.roundSize)});
}

void AddCells(const Engine&, const TReg& r, Cells& c) {
    c.insert(c.end(), {r.name, zfs::DWordToHex(r.code), zfs::DWordToHex(r.value)});
}

void AddCells(const Engine& e, const TRegTable& t, Cells& c) {
    c.insert(c.end(), {t.name, RegTableMembers(e, t)});
}

void AddCells(const Engine&, const TModRMTable& t, Cells& c) {
    c.insert(c.end(), {t.name, Num(t.columns), Num(t.size)});
}

void AddCells(const Engine& e, const TModRMData& d, Cells& c) {
    c.insert(c.end(), {NameAt(e.ModRM.ModRMTableList, d.table), Num(d.bits),
                       AddressingForm(d.bracketCode, d.register1, d.register2, d.register3),
                       ModRMValues(e, d)});
}

void AddCells(const Engine&, const TDynArray& a, Cells& c) {
    c.insert(c.end(), {a.name, std::string(DynArrayTypeText(a.type)), Num(a.length)});
}

void AddCells(const Engine&, const TFile& f, Cells& c) {
    c.insert(c.end(), {f.name, f.fileName, Num(f.size), Num(f.lastError)});
}

} // namespace

std::int64_t TableEntryCount(const Engine& e, EngineTable table) {
    return EntryCount(e, table);
}

std::size_t TableBytes(const Engine& e, EngineTable table, std::int64_t first,
                       std::span<std::uint8_t> out) {
    if (table != EngineTable::OutputHex && table != EngineTable::PoolHex) return 0;
    const std::int64_t count = EntryCount(e, table);
    if (first < 0 || first >= count) return 0;
    const std::size_t n = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(out.size()), count - first));
    for (std::size_t k = 0; k < n; ++k) {
        const std::int64_t i = first + static_cast<std::int64_t>(k);
        out[k] = table == EngineTable::OutputHex
                     ? OutputImageByte(e.Out, e.Segs, i)
                     : static_cast<std::uint8_t>(
                           static_cast<std::uint64_t>(At(e.Pool.ValuePool, i)) & 0xFF);
    }
    return n;
}

void AppendTableCells(const Engine& e, EngineTable table, std::int64_t i, Cells& c) {
    switch (table) {
    case EngineTable::Messages:
        return c.push_back(At(e.Messages.MessageList, i));
    case EngineTable::Sources:
        return AddCells(e, At(e.Src.SourceTree, i), c);
    case EngineTable::SourceLines:
        return c.push_back(std::string(e.Src.SourceLine(i)));
    case EngineTable::Identifiers:
        return AddCells(e, At(e.Idents.IdentTable, i), c);
    case EngineTable::AliasNames:
        return AddCells(e, At(e.Aliases.AliasTable, i), c);
    case EngineTable::AliasChars:
        return AddCells(e, At(e.Aliases.CharAliasTable, i), c);
    case EngineTable::Processors:
        return AddCells(e, At(e.CPU.ProcessorTable, i), c);
    case EngineTable::Models:
        return AddCells(e, At(e.Models.ModelTable, i), c);
    case EngineTable::Headers:
        return AddCells(e, At(e.Hdr.HeaderTable, i), c);
    case EngineTable::Segments:
        return AddCells(e, At(e.Segs.SegmentTable, i), c);
    case EngineTable::SegmentData:
        return AddCells(e, CodeEntry(e.Code, i), c);
    case EngineTable::Outputs:
        return AddCells(e, At(e.Out.OutputTable, i), c);
    case EngineTable::Registers:
        return AddCells(e, At(e.Regs.RegisterTable, i), c);
    case EngineTable::RegTables:
        return AddCells(e, At(e.Regs.RegTableList, i), c);
    case EngineTable::ModRMTables:
        return AddCells(e, At(e.ModRM.ModRMTableList, i), c);
    case EngineTable::ModRMData:
        return AddCells(e, At(e.ModRM.ModRMDataTable, i), c);
    case EngineTable::DynArrays:
        return AddCells(e, At(e.Gen.DynArrayTable, i), c);
    case EngineTable::FileObjects:
        return AddCells(e, At(e.Files.FileTable, i), c);
    default:
        return;
    }
}

InstrEntryView InstrEntry(const Engine& e, std::int64_t i) {
    const InstrList& table = e.Instrs.InstrTable;
    if (i < 0 || static_cast<std::size_t>(i) >= table.size()) return {};
    return table[static_cast<std::size_t>(i)];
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

} // namespace engine
