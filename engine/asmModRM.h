// ModR/M tables: rows of values by addressing form, columns by register code or digit, and
// the query record that .MODRM fills and evaluates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct Engine;
struct RegisterModule;
struct ValuePoolModule;

struct TModRMTable {
    std::string name;
    std::int64_t columns = 0;
    std::int64_t size = 0; // values stored so far: columns per row
};

struct TModRMData {
    std::int64_t table = 0;
    std::int64_t poolStart = 0; // column c is ValuePool[poolStart + c]
    std::int64_t bits = 0;
    std::uint8_t bracketCode = 0;
    std::string register1, register2, register3;
};

struct TModRMInput {
    std::string tableName;
    std::int64_t bits = 0;
    std::uint8_t bracketCode = 0;
    std::string reg;
    std::string register1, register2, register3;
    std::int64_t digit = 0;
    std::int64_t value = 0;
    std::int64_t returnValue = 0;
};

struct ModRMModule {
    std::vector<TModRMTable> ModRMTableList;
    std::vector<TModRMData> ModRMDataTable;
    TModRMInput ModRMInput;
    std::unordered_map<std::string, std::int64_t> TableIndex; // names are unique
    // Rows by (table, bits, bracket code), in declaration order.
    std::unordered_map<std::uint64_t, std::vector<std::int64_t>> RowIndex;

    std::int64_t ModRMTableCount() const {
        return static_cast<std::int64_t>(ModRMTableList.size());
    }
    std::int64_t ModRMDataCount() const { return static_cast<std::int64_t>(ModRMDataTable.size()); }
};

void ResetModRM(ModRMModule& m);
void ClearModRMInput(ModRMModule& m);
std::int64_t FindModRMTable(const ModRMModule& m, std::string_view name);
void AddModRMTable(Engine& e, ModRMModule& m, std::string_view name, std::int64_t columns);
// Reads the rest of a .MODRMDATA line for the table; its values go to the pool.
void AddModRMData(Engine& e, ModRMModule& m, const RegisterModule& regs, ValuePoolModule& pool,
                  std::string_view tableName);
// The generators store their result (0 after a failure) as the query's return value.
std::int64_t GenModRMStandard(Engine& e, ModRMModule& m, const RegisterModule& regs,
                              const ValuePoolModule& pool);
std::int64_t GenModRMDigit(Engine& e, ModRMModule& m, const RegisterModule& regs,
                           const ValuePoolModule& pool);
std::int64_t GenModRMSpecial(Engine& e, ModRMModule& m, const RegisterModule& regs);

// .MODRMTBL name columns
void HandleModRMTable(Engine& e, ModRMModule& m);
// .MODRMDATA table registers bits bracket values
void HandleModRMData(Engine& e, ModRMModule& m, const RegisterModule& regs, ValuePoolModule& pool);
// .MODRM item [argument]
void HandleModRM(Engine& e, ModRMModule& m, const RegisterModule& regs,
                 const ValuePoolModule& pool);
// The directive tables' entries: the above on e's state.
void HandleModRMTable(Engine& e);
void HandleModRMData(Engine& e);
void HandleModRM(Engine& e);

} // namespace engine
