#include "asmPending.h"

#include "Engine.h"

namespace engine {

bool HandleBlockDirective(Engine&) {
    return false;
}
void CheckOpenBlocks(Engine&) {}

int OpenDefinitionKind(const Engine&) {
    return DEF_NONE;
}
std::string_view OpenDefinitionName(const Engine&) {
    return {};
}
void CloseDefinition(Engine&) {}
void AddDefinitionLine(Engine&) {}
void CallMacro(Engine&, std::int64_t) {}
void CallObject(Engine&, std::int64_t) {}
std::string SubstituteLine(Engine&, std::string_view text) {
    return std::string(text);
}
void ReportOpenBlocks(Engine&) {}
std::int64_t MacroArgLevel(const Engine&) {
    return 0;
}
void SetMacroArgLevel(Engine&, std::int64_t) {}
void ClearMacroArgStack(Engine&) {}

std::int64_t LocationCounter(Engine&) {
    return 0;
}
std::int64_t SectionOffset(Engine&) {
    return 0;
}
bool SelectSegmentByName(Engine&, std::string_view) {
    return false;
}

bool SelectProcessorByName(Engine&, std::string_view) {
    return false;
}
bool SelectOutputByName(Engine&, std::string_view) {
    return false;
}
bool EncodeInstr(Engine&) {
    return false;
}

void ResolveCodeListNames(Engine&) {}
void CloseAllFileObjects(Engine&) {}
void BuildOutput(Engine&) {}

std::string ParserLastName(const Engine&) {
    return {};
}
std::string DynArrayItemName(const Engine&) {
    return {};
}

} // namespace engine
