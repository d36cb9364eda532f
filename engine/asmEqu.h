// Equates: EQU, EQUS, DELETE, and assignments made by other directives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct Engine;
struct TIdent;
struct ValuePoolModule;

void DefineEquate(Engine& e, const std::string& name); // name EQU value
// name EQUS items; the characters go to the pool.
void DefineStringEquate(Engine& e, ValuePoolModule& pool, const std::string& name);
// The directive table's entries: the above for the line's first word.
void DefineEquate(Engine& e);
void DefineStringEquate(Engine& e);
void HandleDelete(Engine& e); // DELETE name

// Stores a number in an equate, defining it when unknown.
void SetIntegerEquate(Engine& e, std::string_view name, std::int64_t value);
// Makes name a STRING equate of the run (start, length); the caller then writes the
// characters with PutPoolValue. Every assignment takes the run it is given, so a run another
// equate shares is never overwritten; newRun is kept for callers' symmetry.
void SetStringEquate(Engine& e, ValuePoolModule& pool, std::string_view name, bool newRun,
                     std::int64_t length, std::int64_t start);
// The equate of that name; nullptr after the message when it is missing or not an equate.
const TIdent* FindEquate(Engine& e, const std::string& name);
// The name that follows OFFSET or SIZE (word); empty after the message when there is none.
std::string ReadOffsetSizeName(Engine& e, const std::string& word);

} // namespace engine
