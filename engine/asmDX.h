// Data definitions: DB .. DT, ARRAY and INCLUDEBIN.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "asmParse.h"

namespace engine {

struct CodeListModule;
struct Engine;
struct ErrorCounters;
struct IdentModule;
struct SectionState;
struct SegmentModule;
struct ValuePoolModule;

// What a data statement works on: the line, the entries it places with the segments and
// section they move, the identifiers and pool its names read, the statement's error state.
struct DataScope {
    Engine& e;
    LineScanner scan;
    CodeListModule& code;
    SegmentModule& segs;
    SectionState& section;
    const IdentModule& idents;
    const ValuePoolModule& pool;
    ErrorCounters& errors;
    ParseModule& parse;
};

// The size code of DB .. DT; SIZE_NONE for any other word.
std::int32_t DataSizeCode(std::string_view word);
// Items of DB, DW, DD, DQ, DF/DP, DT; a name (may be empty) becomes a MEMORY identifier.
void DefineData(const DataScope& d, std::string_view name, std::int32_t sizeCode);
// ARRAY type value, count
void DefineArray(const DataScope& d, std::string_view name);
// INCLUDEBIN file [, start [, length]]; word is the directive.
void HandleIncludeBin(const DataScope& d, const std::string& word);

// Dispatcher forms on e's state (Engine.cpp): "DB items" and "name DB items"; "ARRAY ..." and
// "name ARRAY ..."; INCLUDEBIN.
void HandleData(Engine& e);
void HandleNamedData(Engine& e);
void HandleArray(Engine& e);
void HandleNamedArray(Engine& e);
void HandleIncludeBin(Engine& e);

} // namespace engine
