#include "asmModRM.h"

#include "asmEqu.h"
#include "asmError.h"
#include "asmMem.h"
#include "asmParse.h"
#include "asmReg.h"
#include "asmSeg.h"

namespace engine {
namespace {

std::uint64_t RowKey(std::int64_t table, std::int64_t bits, std::uint8_t bracket) {
    std::uint64_t h = static_cast<std::uint64_t>(table);
    h = h * 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(bits);
    h = h * 0x9E3779B97F4A7C15ULL ^ bracket;
    return h;
}

// Register index of an addressing-form field: -1 when empty, MEMORY or unknown.
std::int64_t FormIndex(const RegisterModule& regs, const std::string& name) {
    return name.empty() ? -1 : FindRegister(regs, name);
}

const TModRMTable* QueryTable(Engine& e, const ModRMModule& m, std::int64_t& index) {
    const std::string& name = m.ModRMInput.tableName;
    index = FindModRMTable(m, name);
    if (index < 0) {
        ReportAsmError(e, "ModR/M table not found [" + name + "]!");
        return nullptr;
    }
    return &m.ModRMTableList[static_cast<std::size_t>(index)];
}

// The value of a column in the first row of the query's addressing form; 0 when none.
std::int64_t LookUpRow(const ModRMModule& m, const RegisterModule& regs,
                       const ValuePoolModule& pool, std::int64_t table, std::int64_t column) {
    const TModRMInput& q = m.ModRMInput;
    const auto it = m.RowIndex.find(RowKey(table, q.bits, q.bracketCode));
    if (it == m.RowIndex.end()) return 0;
    const std::int64_t r1 = FormIndex(regs, q.register1);
    const std::int64_t r2 = FormIndex(regs, q.register2);
    const std::int64_t r3 = FormIndex(regs, q.register3);
    for (const std::int64_t i : it->second) {
        const TModRMData& row = m.ModRMDataTable[static_cast<std::size_t>(i)];
        if (row.table != table || row.bits != q.bits || row.bracketCode != q.bracketCode) continue;
        if (FormIndex(regs, row.register1) != r1 || FormIndex(regs, row.register2) != r2 ||
            FormIndex(regs, row.register3) != r3)
            continue;
        const std::int64_t at = row.poolStart + column;
        if (at < 0 || at >= pool.ValuePoolCount()) return 0;
        return pool.ValuePool[static_cast<std::size_t>(at)];
    }
    return 0;
}

std::int64_t Lookup(Engine& e, const ModRMModule& m, const RegisterModule& regs,
                    const ValuePoolModule& pool, bool standard) {
    std::int64_t table = -1;
    const TModRMTable* t = QueryTable(e, m, table);
    if (t == nullptr) return 0;
    std::int64_t column = m.ModRMInput.digit;
    if (standard) {
        const std::string& name = m.ModRMInput.reg;
        const std::int64_t reg = name.empty() ? -1 : FindRegister(regs, name);
        if (reg < 0) {
            ReportAsmError(e, "Register not found [" + name + "]!");
            return 0;
        }
        column = RegisterCode(regs, reg);
    }
    if (column < 0 || column >= t->columns) {
        ReportAsmError(e, "Invalid ModR/M table column (digit too high) [" +
                              std::to_string(column) + "]!");
        return 0;
    }
    return LookUpRow(m, regs, pool, table, column);
}

std::int64_t Special(Engine& e, const ModRMModule& m, const RegisterModule& regs) {
    std::int64_t table = -1;
    const TModRMTable* t = QueryTable(e, m, table);
    if (t == nullptr) return 0;
    const TModRMInput& q = m.ModRMInput;
    const std::int64_t reg = q.reg.empty() ? -1 : FindRegister(regs, q.reg);
    if (reg < 0) {
        ReportAsmError(e, "Register not found [" + q.reg + "]");
        return 0;
    }
    const std::int64_t code = RegisterCode(regs, reg);
    if (code >= t->columns) {
        ReportAsmError(e, "Invalid ModR/M table column (register code too high) [" + q.reg + "]!");
        return 0;
    }
    const std::uint64_t r =
        static_cast<std::uint64_t>(q.value) +
        static_cast<std::uint64_t>(code) * static_cast<std::uint64_t>(t->columns);
    return static_cast<std::int64_t>(r);
}

// A register of a .MODRMDATA line; empty after an error.
Status FormRegister(Engine& e, std::string& name) {
    if (!LineGetName(e, name)) return Status::Failed();
    if (name.empty()) return ReportAsmError(e, "Register name or [MEMORY] expected!");
    return Status::Ok();
}

} // namespace

void ClearModRMInput(ModRMModule& m) {
    m.ModRMInput = TModRMInput{};
}

void ResetModRM(ModRMModule& m) {
    m.ModRMTableList.clear();
    m.ModRMDataTable.clear();
    m.TableIndex.clear();
    m.RowIndex.clear();
    ClearModRMInput(m);
}

std::int64_t FindModRMTable(const ModRMModule& m, std::string_view name) {
    const auto it = m.TableIndex.find(std::string(name));
    return it == m.TableIndex.end() ? -1 : it->second;
}

void AddModRMTable(Engine& e, ModRMModule& m, std::string_view name, std::int64_t columns) {
    if (FindModRMTable(m, name) >= 0) {
        ReportAsmError(e, "ModR/M Table already exists [" + std::string(name) + "]!");
        return;
    }
    m.TableIndex.emplace(std::string(name), m.ModRMTableCount());
    m.ModRMTableList.push_back(TModRMTable{std::string(name), columns, 0});
}

namespace {

// A row's "register[+register[+register]]", each a known register or MEMORY; false after
// the message.
bool ReadRowRegisters(Engine& e, const RegisterModule& regs, TModRMData& row) {
    if (!FormRegister(e, row.register1)) return false;
    if (LineNextNonBlank(e) == '+') {
        LineTakeChar(e);
        if (!FormRegister(e, row.register2)) return false;
        if (LineNextNonBlank(e) == '+') {
            LineTakeChar(e);
            if (!FormRegister(e, row.register3)) return false;
        }
    }
    for (const std::string* r : {&row.register1, &row.register2, &row.register3}) {
        if (r->empty() || *r == "MEMORY" || FindRegister(regs, *r) >= 0) continue;
        ReportAsmError(e, "Register not found [" + *r + "]!");
        return false;
    }
    return true;
}

} // namespace

void AddModRMData(Engine& e, ModRMModule& m, const RegisterModule& regs, ValuePoolModule& pool,
                  std::string_view tableName) {
    const std::int64_t table = FindModRMTable(m, tableName);
    if (table < 0) {
        ReportAsmError(e, "ModR/M table not found [" + std::string(tableName) + "]!");
        return;
    }
    const std::int64_t columns = m.ModRMTableList[static_cast<std::size_t>(table)].columns;
    TModRMData row;
    row.table = table;
    row.poolStart = pool.ValuePoolCount();
    if (!ReadRowRegisters(e, regs, row)) return;
    if (!EvalSized(e, SIZE_NONE, row.bits)) return;
    std::int64_t bracket = 0;
    if (!EvalSized(e, SIZE_BYTE, bracket)) return;
    row.bracketCode = static_cast<std::uint8_t>(static_cast<std::uint64_t>(bracket) & 0xFF);
    if (row.bracketCode > 6) {
        ReportAsmError(e, "Invalid bracket code [0 to 6]!");
        return;
    }
    StartPoolRun(pool);
    for (std::int64_t c = 0; c < columns && !StatementFailed(e); ++c) {
        std::int64_t v = 0;
        if (EvalSized(e, SIZE_NONE, v)) PutPoolValue(pool, v);
    }
    if (StatementFailed(e)) return;
    m.RowIndex[RowKey(table, row.bits, row.bracketCode)].push_back(m.ModRMDataCount());
    m.ModRMDataTable.push_back(std::move(row));
    TModRMTable& t = m.ModRMTableList[static_cast<std::size_t>(table)];
    t.size = static_cast<std::int64_t>(static_cast<std::uint64_t>(t.size) +
                                       static_cast<std::uint64_t>(columns));
}

std::int64_t GenModRMStandard(Engine& e, ModRMModule& m, const RegisterModule& regs,
                              const ValuePoolModule& pool) {
    return m.ModRMInput.returnValue = Lookup(e, m, regs, pool, true);
}

std::int64_t GenModRMDigit(Engine& e, ModRMModule& m, const RegisterModule& regs,
                           const ValuePoolModule& pool) {
    return m.ModRMInput.returnValue = Lookup(e, m, regs, pool, false);
}

std::int64_t GenModRMSpecial(Engine& e, ModRMModule& m, const RegisterModule& regs) {
    return m.ModRMInput.returnValue = Special(e, m, regs);
}

void HandleModRMTable(Engine& e, ModRMModule& m) {
    std::string name;
    if (!LineGetName(e, name)) return;
    if (name.empty()) {
        ReportAsmError(e, "ModR/M table name expected!");
        return;
    }
    std::int64_t columns = 0;
    if (!EvalSized(e, SIZE_NONE, columns)) return;
    // Every row stores this many values.
    if (columns > SizeLimit) {
        ReportAsmError(e, "Size limit exceeded [.MODRMTBL]!");
        return;
    }
    AddModRMTable(e, m, name, columns);
}

void HandleModRMData(Engine& e, ModRMModule& m, const RegisterModule& regs, ValuePoolModule& pool) {
    std::string name;
    if (!LineGetName(e, name)) return;
    if (name.empty()) {
        ReportAsmError(e, "ModR/M table name expected!");
        return;
    }
    AddModRMData(e, m, regs, pool, name);
}

namespace {

// A name argument of .MODRM; empty after reporting it missing.
bool QueryName(Engine& e, std::string& field, const char* message) {
    std::string name;
    if (!LineGetName(e, name)) return false;
    if (name.empty()) {
        ReportAsmError(e, message);
        return false;
    }
    field = std::move(name);
    return true;
}

void QueryValue(Engine& e, std::int64_t& field) {
    std::int64_t v = 0;
    if (EvalSized(e, SIZE_NONE, v)) field = v;
}

} // namespace

void HandleModRM(Engine& e, ModRMModule& m, const RegisterModule& regs,
                 const ValuePoolModule& pool) {
    std::string item;
    if (!LineGetName(e, item)) return;
    if (item.empty()) {
        ReportAsmError(e, "Item expected [.MODRM]!");
        return;
    }
    TModRMInput& q = m.ModRMInput;
    static constexpr const char* kRegMessage = "Register/Memory Name expected [.MODRM]!";
    if (item == "RESET") {
        ClearModRMInput(m);
    } else if (item == "SETTABLE") {
        QueryName(e, q.tableName, "Table Name expected [.MODRM]!");
    } else if (item == "CLEARTABLE") {
        q.tableName.clear();
    } else if (item == "SETBITS") {
        QueryValue(e, q.bits);
    } else if (item == "SETBRACKETCODE") {
        std::int64_t v = 0;
        if (EvalSized(e, SIZE_BYTE, v))
            q.bracketCode = static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) & 0xFF);
    } else if (item == "SETREG") {
        QueryName(e, q.reg, kRegMessage);
    } else if (item == "SETREG1") {
        QueryName(e, q.register1, kRegMessage);
    } else if (item == "SETREG2") {
        QueryName(e, q.register2, kRegMessage);
    } else if (item == "SETREG3") {
        QueryName(e, q.register3, kRegMessage);
    } else if (item == "CLEARREG") {
        q.reg.clear();
    } else if (item == "CLEARREG1") {
        q.register1.clear();
    } else if (item == "CLEARREG2") {
        q.register2.clear();
    } else if (item == "CLEARREG3") {
        q.register3.clear();
    } else if (item == "SETDIGIT") {
        QueryValue(e, q.digit);
    } else if (item == "SETVALUE") {
        QueryValue(e, q.value);
    } else if (item == "GENSTANDARD") {
        GenModRMStandard(e, m, regs, pool);
    } else if (item == "GENDIGIT") {
        GenModRMDigit(e, m, regs, pool);
    } else if (item == "GENSPECIAL") {
        GenModRMSpecial(e, m, regs);
    } else if (item == "GETRETURNVALUE") {
        std::string target;
        if (QueryName(e, target, "Target Equate expected [.MODRM]!"))
            SetIntegerEquate(e, target, q.returnValue);
    } else {
        ReportAsmError(e, "Invalid Item [" + item + "] [.MODRM]!");
    }
}

} // namespace engine
