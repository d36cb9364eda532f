#include "asmReg.h"

#include "Engine.h"
#include "asmError.h"
#include "asmMem.h"
#include "asmParse.h"
#include "asmSrc.h"

namespace engine {
namespace {

void ReadRegister(Engine& e, bool withValue) {
    const std::string name = LineGetName(e);
    if (StatementFailed(e.Errors)) return;
    if (name.empty()) {
        ReportAsmError(e, "Register name expected!");
        return;
    }
    const std::int64_t code = EvalSized(e, SIZE_NONE);
    if (StatementFailed(e.Errors)) return;
    std::int64_t value = 0;
    if (withValue) {
        value = EvalSized(e, SIZE_NONE);
        if (StatementFailed(e.Errors)) return;
    }
    DefineRegister(e, name, code, value);
}

} // namespace

std::int64_t FindInIndex(const NameIndexMap& index, std::string_view name) {
    auto it = index.find(name);
    return it == index.end() ? -1 : it->second;
}

void ResetRegisters(Engine& e) {
    e.Regs.RegisterTable.clear();
    e.Regs.RegTableList.clear();
    e.Regs.RegisterIndex.clear();
    e.Regs.RegTableIndex.clear();
}

std::int64_t FindRegister(const Engine& e, std::string_view name) {
    return FindInIndex(e.Regs.RegisterIndex, name);
}

std::int64_t FindRegTable(const Engine& e, std::string_view name) {
    return FindInIndex(e.Regs.RegTableIndex, name);
}

bool DefineRegister(Engine& e, std::string_view name, std::int64_t code, std::int64_t value) {
    RegisterModule& r = e.Regs;
    if (FindRegister(e, name) >= 0) {
        ReportAsmError(e, "Register already exists [" + std::string(name) + "]!");
        return false;
    }
    r.RegisterIndex.emplace(std::string(name), r.RegisterCount());
    r.RegisterTable.push_back(TReg{std::string(name), code, value});
    return true;
}

void DefineRegTable(Engine& e, std::string_view name) {
    if (FindRegTable(e, name) >= 0) {
        ReportAsmError(e, "Register Table already exists [" + std::string(name) + "]!");
        return;
    }
    const std::int64_t start = e.Pool.ValuePoolCount();
    std::int64_t count = 0;
    std::string member;
    for (;;) {
        LineGetNameInto(e, member);
        if (StatementFailed(e.Errors)) return;
        if (member.empty()) {
            ReportAsmError(e, "Register name expected!");
            break;
        }
        const std::int64_t reg = FindRegister(e, member);
        if (reg < 0) {
            ReportAsmError(e, "Register does not exists [" + member + "]!");
            break;
        }
        e.Pool.PoolWritePos = -1;
        PutPoolValue(e.Pool, reg);
        ++count;
        LineSkipBlanks(e);
        if (LineChar(e) != ',') break;
        LineNextChar(e);
    }
    if (StatementFailed(e.Errors)) return;
    e.Regs.RegTableIndex.emplace(std::string(name), e.Regs.RegTableCount());
    e.Regs.RegTableList.push_back(TRegTable{std::string(name), start, count});
}

std::int64_t RegisterCode(const Engine& e, std::int64_t index) {
    if (index < 0 || index >= e.Regs.RegisterCount()) return 0;
    return e.Regs.RegisterTable[static_cast<std::size_t>(index)].code;
}

std::int64_t RegisterValue(const Engine& e, std::int64_t index) {
    if (index < 0 || index >= e.Regs.RegisterCount()) return 0;
    return e.Regs.RegisterTable[static_cast<std::size_t>(index)].value;
}

void HandleReg(Engine& e) {
    ReadRegister(e, false);
}

void HandleSegReg(Engine& e) {
    ReadRegister(e, true);
}

void HandleRegTable(Engine& e) {
    const std::string name = LineGetName(e);
    if (StatementFailed(e.Errors)) return;
    if (name.empty()) {
        ReportAsmError(e, "Name expected!");
        return;
    }
    DefineRegTable(e, name);
}

} // namespace engine
