#include "asmReg.h"

#include "asmError.h"
#include "asmMem.h"
#include "asmParse.h"

namespace engine {
namespace {

void ReadRegister(Engine& e, RegisterModule& r, bool withValue) {
    std::string name;
    if (!LineGetName(e, name)) return;
    if (name.empty()) {
        ReportAsmError(e, "Register name expected!");
        return;
    }
    std::int64_t code = 0;
    if (!EvalSized(e, SIZE_NONE, code)) return;
    std::int64_t value = 0;
    if (withValue) {
        if (!EvalSized(e, SIZE_NONE, value)) return;
    }
    DefineRegister(e, r, name, code, value);
}

} // namespace

void ResetRegisters(RegisterModule& r) {
    r.RegisterTable.Clear();
    r.RegTableList.Clear();
}

std::int64_t FindRegister(const RegisterModule& r, std::string_view name) {
    return r.RegisterTable.Find(name);
}

std::int64_t FindRegTable(const RegisterModule& r, std::string_view name) {
    return r.RegTableList.Find(name);
}

bool DefineRegister(Engine& e, RegisterModule& r, std::string_view name, std::int64_t code,
                    std::int64_t value) {
    if (FindRegister(r, name) >= 0) {
        ReportAsmError(e, "Register already exists [" + std::string(name) + "]!");
        return false;
    }
    r.RegisterTable.Add(TReg{std::string(name), code, value});
    return true;
}

void DefineRegTable(Engine& e, RegisterModule& r, ValuePoolModule& pool, std::string_view name) {
    if (FindRegTable(r, name) >= 0) {
        ReportAsmError(e, "Register Table already exists [" + std::string(name) + "]!");
        return;
    }
    const std::int64_t start = pool.ValuePoolCount();
    std::int64_t count = 0;
    std::string member;
    for (;;) {
        if (!LineGetName(e, member)) return;
        if (member.empty()) {
            ReportAsmError(e, "Register name expected!");
            break;
        }
        const std::int64_t reg = FindRegister(r, member);
        if (reg < 0) {
            ReportAsmError(e, "Register does not exists [" + member + "]!");
            break;
        }
        AppendPoolValue(pool, reg);
        ++count;
        if (LineNextNonBlank(e) != ',') break;
        LineTakeChar(e);
    }
    if (StatementFailed(e)) return;
    r.RegTableList.Add(TRegTable{std::string(name), start, count});
}

std::int64_t RegisterCode(const RegisterModule& r, std::int64_t index) {
    if (index < 0 || index >= r.RegisterCount()) return 0;
    return r.RegisterTable[static_cast<std::size_t>(index)].code;
}

std::int64_t RegisterValue(const RegisterModule& r, std::int64_t index) {
    if (index < 0 || index >= r.RegisterCount()) return 0;
    return r.RegisterTable[static_cast<std::size_t>(index)].value;
}

void HandleReg(Engine& e, RegisterModule& r) {
    ReadRegister(e, r, false);
}

void HandleSegReg(Engine& e, RegisterModule& r) {
    ReadRegister(e, r, true);
}

void HandleRegTable(Engine& e, RegisterModule& r, ValuePoolModule& pool) {
    std::string name;
    if (!LineGetName(e, name)) return;
    if (name.empty()) {
        ReportAsmError(e, "Name expected!");
        return;
    }
    DefineRegTable(e, r, pool, name);
}

} // namespace engine
