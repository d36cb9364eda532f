#include "SegData_support.h"

#include <sstream>

namespace enginetest {

std::string ErrorAt(const EngineRun& r, const std::string& text, int line) {
    return "ERROR: " + r.MainPath() + ": " + text + " Line: [" + std::to_string(line) + "]";
}

std::string Fatal(const std::string& text) {
    return "FATAL ERROR: " + text;
}

const engine::TIdent* MainIdent(const EngineRun& r, const std::string& name) {
    const std::int64_t i =
        engine::FindIdentInScope(r.engine, r.engine.Src.SourceStack[0].scope, name);
    return i < 0 ? nullptr : &engine::Ident(r.engine, i);
}

std::vector<std::string> Problems(const EngineRun& r) {
    std::vector<std::string> out;
    for (const std::string& m : r.host.messages)
        if (m.rfind("ERROR: ", 0) == 0 || m.rfind("FATAL ERROR: ", 0) == 0) out.push_back(m);
    return out;
}

void AssembleInSegment(EngineRun& r, const std::string& body) {
    r.Assemble("SEGMENT \"code\" C\n" + body, PlainOutput);
}

Bytes HexBytes(const std::string& text) {
    Bytes out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) out.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
    return out;
}

} // namespace enginetest
