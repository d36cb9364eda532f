// Operations of engine modules that are not built yet, with neutral stand-ins in
// asmPending.cpp. A module that lands moves its declarations to its own header, its
// definitions to its own unit, and deletes the stand-ins here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct Engine;

// Conditional assembly and loops.
bool HandleBlockDirective(Engine& e); // true when it handled the line without error
void CheckOpenBlocks(Engine& e);

// Macros and objects.
enum DefinitionKind : int { DEF_NONE = 0, DEF_MACRO = 1, DEF_OBJECT = 2 };
int OpenDefinitionKind(const Engine& e);
std::string_view OpenDefinitionName(const Engine& e);
void CloseDefinition(Engine& e);
void AddDefinitionLine(Engine& e);
void CallMacro(Engine& e, std::int64_t identIndex);
void CallObject(Engine& e, std::int64_t identIndex);
std::string SubstituteLine(Engine& e, std::string_view text);
void ReportOpenBlocks(Engine& e);
std::int64_t MacroArgLevel(const Engine& e);
void SetMacroArgLevel(Engine& e, std::int64_t level);
void ClearMacroArgStack(Engine& e);

// Segments, sections and the location counter.
std::int64_t LocationCounter(Engine& e);
std::int64_t SectionOffset(Engine& e);
bool SelectSegmentByName(Engine& e, std::string_view name);

// Processors, outputs, instructions.
bool SelectProcessorByName(Engine& e, std::string_view name);
bool SelectOutputByName(Engine& e, std::string_view name);
// True when the word is a mnemonic or the encoder reported an error.
bool EncodeInstr(Engine& e);

// Code list, file objects and the build step.
void ResolveCodeListNames(Engine& e);
void CloseAllFileObjects(Engine& e);
void BuildOutput(Engine& e);

// Names the scanner replaces: "@PARSENAME@" and "@ITEMNAME@".
std::string ParserLastName(const Engine& e);
std::string DynArrayItemName(const Engine& e);

} // namespace engine
