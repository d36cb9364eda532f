// Processors declared by the data sources, and the current one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "asmReg.h"

namespace engine {

struct Engine;

struct TProcessor {
    std::string name;
    std::int64_t value = 0; // the level an instruction's data string is checked against
};

struct ProcessorModule {
    std::vector<TProcessor> ProcessorTable;
    NameIndexMap ProcessorIndex; // names are unique
    std::int64_t CurrentProcessor = -1;

    std::int64_t ProcessorCount() const { return static_cast<std::int64_t>(ProcessorTable.size()); }
};

void ResetProcessors(Engine& e);
std::int64_t FindProcessor(const Engine& e, std::string_view name);
// The first processor declared becomes current.
bool DefineProcessor(Engine& e, std::string_view name, std::int64_t value);
// A line naming a processor selects it; false when the word names none.
bool SelectProcessorByName(Engine& e, std::string_view name);
// The current processor's value; false when none is selected.
bool CurrentProcessorValue(const Engine& e, std::int64_t& value);

void HandleProcessor(Engine& e); // .PROCESSOR name value

} // namespace engine
