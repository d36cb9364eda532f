// Processors declared by the data sources, and the current one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "NamedTable.h"
#include "asmReg.h"

namespace engine {

struct Engine;

struct TProcessor {
    std::string name;
    std::int64_t value = 0; // the level an instruction's data string is checked against
};

struct ProcessorModule {
    zfs::NamedTable<TProcessor> ProcessorTable;
    std::int64_t CurrentProcessor = -1;

    std::int64_t ProcessorCount() const { return static_cast<std::int64_t>(ProcessorTable.size()); }
};

void ResetProcessors(ProcessorModule& p);
std::int64_t FindProcessor(const ProcessorModule& p, std::string_view name);
// The first processor declared becomes current; e takes the report of a name declared twice.
bool DefineProcessor(Engine& e, ProcessorModule& p, std::string_view name, std::int64_t value);
// A line naming a processor selects it; false when the word names none.
bool SelectProcessorByName(ProcessorModule& p, std::string_view name);
// The current processor's value; false when none is selected. Inline: every instruction
// statement asks.
inline bool CurrentProcessorValue(const ProcessorModule& p, std::int64_t& value) {
    if (p.CurrentProcessor < 0 || p.CurrentProcessor >= p.ProcessorCount()) return false;
    value = p.ProcessorTable[static_cast<std::size_t>(p.CurrentProcessor)].value;
    return true;
}

void HandleProcessor(Engine& e, ProcessorModule& p); // .PROCESSOR name value
// The directive table's entry: the above on e's processors.
void HandleProcessor(Engine& e);

} // namespace engine
