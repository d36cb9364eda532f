#include "asmPending.h"

#include "Engine.h"

namespace engine {

std::int64_t LocationCounter(Engine&) {
    return 0;
}
std::int64_t SectionOffset(Engine&) {
    return 0;
}
bool SelectSegmentByName(Engine&, std::string_view) {
    return false;
}
std::string OpenProcName(const Engine&) {
    return {};
}
std::string OpenSectionName(const Engine&) {
    return {};
}
void ReportOpenProcAndSection(Engine&) {}

std::int64_t FindSegment(const Engine&, std::string_view) {
    return -1;
}
std::int64_t FindRegister(const Engine&, std::string_view) {
    return -1;
}
std::int64_t FindRegTable(const Engine&, std::string_view) {
    return -1;
}
std::int64_t FindProcessor(const Engine&, std::string_view) {
    return -1;
}
std::int64_t FindModel(const Engine&, std::string_view) {
    return -1;
}
std::int64_t FindHeader(const Engine&, std::string_view) {
    return -1;
}
std::int64_t FindOutput(const Engine&, std::string_view) {
    return -1;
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
