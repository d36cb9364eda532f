// Data definitions: DB .. DT, ARRAY and INCLUDEBIN.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

struct Engine;

// Items of DB, DW, DD, DQ, DF/DP, DT; a name (may be empty) becomes a MEMORY identifier.
void DefineData(Engine& e, std::string_view name, std::int32_t sizeCode);
// ARRAY type value, count
void DefineArray(Engine& e, std::string_view name);

// Dispatcher forms: "DB items" and "name DB items"; "ARRAY ..." and "name ARRAY ...".
void HandleData(Engine& e);
void HandleNamedData(Engine& e);
void HandleArray(Engine& e);
void HandleNamedArray(Engine& e);
// INCLUDEBIN file [, start [, length]]
void HandleIncludeBin(Engine& e);

} // namespace engine
