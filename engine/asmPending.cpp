#include "asmPending.h"

#include "Engine.h"

namespace engine {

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

bool SelectProcessorByName(Engine&, std::string_view) {
    return false;
}
bool EncodeInstr(Engine&) {
    return false;
}

void CloseAllFileObjects(Engine&) {}

std::string ParserLastName(const Engine&) {
    return {};
}
std::string DynArrayItemName(const Engine&) {
    return {};
}

} // namespace engine
