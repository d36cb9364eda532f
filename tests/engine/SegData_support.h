// Helpers for the segment, code list and data tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RecordingHost_support.h"
#include "asmIdent.h"

namespace enginetest {

using Bytes = std::vector<std::uint8_t>;

// "ERROR: <main>: text Line: [n]" for the main source of a run.
std::string ErrorAt(const EngineRun& r, const std::string& text, int line);
std::string Fatal(const std::string& text);

// The identifier name in the main source's scope after a run; null when there is none.
const engine::TIdent* MainIdent(const EngineRun& r, const std::string& name);

// The run's error and fatal messages, in order.
std::vector<std::string> Problems(const EngineRun& r);

// Assembles "SEGMENT \"code\" C" followed by body, with PlainOutput as the initial data
// source.
void AssembleInSegment(EngineRun& r, const std::string& body);

// Bytes from hex text: "41 42 0a".
Bytes HexBytes(const std::string& text);

} // namespace enginetest
