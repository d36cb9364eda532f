#include "Engine.h"

#include "asmPIE.h"
#include "asmScan.h"
#include "zelto/engine.h"

namespace engine {

void EngineDeleter::operator()(Engine* e) const noexcept {
    delete e;
}

EnginePtr MakeEngine(EngineHost& host) {
    return EnginePtr(new Engine(host));
}

std::int64_t ErrorCount(const Engine& e) {
    return e.Errors.ErrorCount;
}

bool SetupFailed(const Engine& e) {
    return e.Errors.SetupErrorFlag;
}

const std::string& OutputFileName(const Engine& e) {
    return e.Main.OutputFileName;
}

std::string InstrLineText(std::string_view mnemonic, std::uint16_t type1, std::uint16_t type2,
                          std::string_view data) {
    return InstrLine(mnemonic, type1, type2, data);
}

bool IsNameStartChar(char c) {
    return IsNameStart(c);
}

bool IsNameChar(char c) {
    return IsNameCharacter(c);
}

} // namespace engine
