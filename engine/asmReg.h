// Registers and register tables declared by the data sources.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "NamedTable.h"

namespace engine {

struct Engine;
struct ValuePoolModule;

struct TReg {
    std::string name;
    std::int64_t code = 0;
    std::int64_t value = 0; // segment value of a .SEGREG register, else 0
};

struct TRegTable {
    std::string name;
    std::int64_t poolStart = 0; // member i: ValuePool[poolStart + i], an index of RegisterTable
    std::int64_t count = 0;
};

// Hash of a name that also accepts string views, for lookups without a copy.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct RegisterModule {
    zfs::NamedTable<TReg> RegisterTable;
    zfs::NamedTable<TRegTable> RegTableList;

    std::int64_t RegisterCount() const { return static_cast<std::int64_t>(RegisterTable.size()); }
    std::int64_t RegTableCount() const { return static_cast<std::int64_t>(RegTableList.size()); }
};

void ResetRegisters(RegisterModule& r);
// Index of the entry with exactly this name, -1 when none.
std::int64_t FindRegister(const RegisterModule& r, std::string_view name);
std::int64_t FindRegTable(const RegisterModule& r, std::string_view name);
// False (and a statement error) when the name exists.
bool DefineRegister(Engine& e, RegisterModule& r, std::string_view name, std::int64_t code,
                    std::int64_t value);
// Reads the member list from the current line; the members' indexes go to the pool.
void DefineRegTable(Engine& e, RegisterModule& r, ValuePoolModule& pool, std::string_view name);

// Code and segment value of the register at an index of the table; 0 outside it.
std::int64_t RegisterCode(const RegisterModule& r, std::int64_t index);
std::int64_t RegisterValue(const RegisterModule& r, std::int64_t index);

// Directives.
void HandleReg(Engine& e, RegisterModule& r);    // .REG name code
void HandleSegReg(Engine& e, RegisterModule& r); // .SEGREG name code value
void HandleRegTable(Engine& e, RegisterModule& r,
                    ValuePoolModule& pool); // .REGTABLE name register {, register}
// The directive table's entries: the above on e's registers.
void HandleReg(Engine& e);
void HandleSegReg(Engine& e);
void HandleRegTable(Engine& e);

} // namespace engine
