// Macros and objects: definitions, parameter and argument lists, calls and substitution.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "asmParse.h"

namespace engine {

struct Engine;

// The one open definition; an empty name means none is open.
struct DefinitionState {
    std::string name;
    bool object = false;
    std::int64_t bodyStart = 0; // index in the line store of the first body line
    std::int64_t bodyLineCount = 0;
    std::int64_t paramBase = 0;
    std::int64_t paramCount = 0;
    // Scope number of the source holding the defining line: the definition may not outlive it.
    std::int64_t sourceScope = 0;
};

// Parameter names an expansion substitutes, fixed when it was called.
struct ExpansionParams {
    std::int64_t paramBase = 0;
    std::int64_t paramCount = 0;
};

struct MacroModule {
    DefinitionState Definition;
    std::vector<std::string> MacroParams;
    // Used as a stack up to MacroArgLevel; entries above it keep their storage for reuse.
    std::vector<std::string> MacroArgs;
    std::int64_t MacroArgLevel = 0;
    // Per source slot: the parameters of the expansion in that slot.
    std::vector<ExpansionParams> SlotParams;
    // Scratch word of the substitution, kept to avoid an allocation per line.
    std::string Word;

    std::int64_t MacroParamCount() const { return static_cast<std::int64_t>(MacroParams.size()); }
};

enum DefinitionKind : int { DEF_NONE = 0, DEF_MACRO = 1, DEF_OBJECT = 2 };

struct MainState;
struct ProcState;
struct SectionState;

// What definitions, calls and expansions work on besides the services of the engine: the
// macro module, the sources (a call pushes an expansion; a definition may not outlive its
// source) and the line, the first word, and the open procedure and section (reported and
// closed at the end of a top-level source).
struct MacroScope {
    Engine& e;
    MacroModule& macros;
    SourceModule& sources;
    const AliasModule& aliases;
    MainState& main;
    ProcState& proc;
    SectionState& section;

    LineScanner Line() const { return {sources, aliases}; }
};

void ResetMacros(MacroModule& m);
void AddMacroParam(MacroModule& m, std::string_view name);
void AddMacroArg(MacroModule& m, std::string_view text);
inline std::int64_t MacroArgLevel(const MacroModule& m) {
    return m.MacroArgLevel;
}
inline void SetMacroArgLevel(MacroModule& m, std::int64_t level) {
    m.MacroArgLevel = level < 0 ? 0 : level;
}
void ClearMacroArgStack(MacroModule& m);

// MACRO name [params] and OBJECT name instance ( [params] ); the second-word forms pass the
// first word as the name.
void HandleMacroDirective(const MacroScope& ms);
void HandleObjectDirective(const MacroScope& ms);
void HandleNamedMacro(const MacroScope& ms);
void HandleNamedObject(const MacroScope& ms);
void DefineMacro(const MacroScope& ms, std::string_view name);
void DefineObject(const MacroScope& ms, std::string_view name);
// The directive table's entries: the above on the engine's state (Engine.cpp).
void HandleMacroDirective(Engine& e);
void HandleObjectDirective(Engine& e);
void HandleNamedMacro(Engine& e);
void HandleNamedObject(Engine& e);

inline int OpenDefinitionKind(const MacroModule& m) {
    if (m.Definition.name.empty()) return DEF_NONE;
    return m.Definition.object ? DEF_OBJECT : DEF_MACRO;
}
int OpenDefinitionKind(const Engine& e);
inline std::string_view OpenDefinitionName(const MacroModule& m) {
    return m.Definition.name;
}
// ENDM/ENDO of the open definition: defines its identifier and closes it.
void CloseDefinition(Engine& e, MacroModule& m);
inline void AddDefinitionLine(MacroModule& m) {
    ++m.Definition.bodyLineCount;
}

void CallMacro(const MacroScope& ms, std::int64_t identIndex);
void CallObject(const MacroScope& ms, std::int64_t identIndex);
// The call's arguments onto the argument stack; count is their number (with the instance's
// name for an object).
Status ParseMacroArgs(const MacroScope& ms, std::int64_t& count);
Status ParseObjectArgs(const MacroScope& ms, std::int64_t& count);

// The parameter index that word (upper case) names for the current expansion, or -1.
std::int64_t FindExpansionParam(const MacroModule& m, const SourceModule& s, std::string_view word);
// Argument i of the current expansion; empty when the call gave fewer.
std::string_view ExpansionArg(const MacroModule& m, const SourceModule& s, std::int64_t i);
std::string_view ExpansionArg(const Engine& e, std::int64_t i);

std::string SubstituteLine(const MacroScope& ms, std::string_view text);
// As SubstituteLine, into out (reuses its storage); text must not alias out.
void SubstituteLineInto(const MacroScope& ms, std::string_view text, std::string& out);

// End of a top-level source: open definition, procedure and section.
void ReportOpenBlocks(const MacroScope& ms);
// End of any source: a definition begun in it is reported and dropped.
void DropDefinitionOfEndingSource(Engine& e, MacroModule& m, const SourceModule& s);

} // namespace engine
