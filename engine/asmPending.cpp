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

std::int64_t RegisterCode(const Engine&, std::int64_t) {
    return 0;
}

std::int64_t RegisterValue(const Engine&, std::int64_t) {
    return 0;
}
bool CurrentProcessorValue(const Engine&, std::int64_t&) {
    return false;
}

} // namespace engine
