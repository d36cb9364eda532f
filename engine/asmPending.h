// Operations of engine modules that are not built yet, with neutral stand-ins in
// asmPending.cpp. A module that lands moves its declarations to its own header, its
// definitions to its own unit, and deletes the stand-ins here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Modules that have landed, for the units that still include this header.
#include "asmCode.h"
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

// File objects.
void CloseAllFileObjects(Engine& e);

// Names the scanner replaces: "@PARSENAME@" and "@ITEMNAME@".
std::string ParserLastName(const Engine& e);
std::string DynArrayItemName(const Engine& e);

} // namespace engine
