// Operations of engine modules that are not built yet, with neutral stand-ins in
// asmPending.cpp. A module that lands moves its declarations to its own header, its
// definitions to its own unit, and deletes the stand-ins here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Modules that have landed, for the units that still include this header.
#include "asmCode.h"
#include "asmGen.h"
#include "asmHdr.h"
#include "asmOut.h"
#include "asmProc.h"
#include "asmSec.h"
#include "asmSeg.h"

namespace engine {

struct Engine;

// Table lookups by exact name for the block conditions: index, or -1 when none.
std::int64_t FindRegister(const Engine& e, std::string_view name);
std::int64_t FindRegTable(const Engine& e, std::string_view name);
std::int64_t FindProcessor(const Engine& e, std::string_view name);
std::int64_t FindModel(const Engine& e, std::string_view name);

// Processors, instructions.
bool SelectProcessorByName(Engine& e, std::string_view name);
// True when the word is a mnemonic or the encoder reported an error.
bool EncodeInstr(Engine& e);

// Code of the register at an index of the register table.
std::int64_t RegisterCode(const Engine& e, std::int64_t index);

// Segment value of the register at an index of the register table.
std::int64_t RegisterValue(const Engine& e, std::int64_t index);
// The current processor's value; false when no processor is selected.
bool CurrentProcessorValue(const Engine& e, std::int64_t& value);

} // namespace engine
