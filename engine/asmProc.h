// Procedures: PROC .. ENDP, and the report of blocks left open at the end of a source.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct Engine;

struct ProcState {
    std::string name; // empty = no procedure open
    std::int64_t start = 0;
};

void ResetProc(Engine& e);
// The open procedure's name; empty when none is open.
std::string OpenProcName(const Engine& e);
void HandleProc(Engine& e);      // PROC name
void HandleNamedProc(Engine& e); // name PROC
void HandleEndp(Engine& e);      // ENDP
void HandleNamedEndp(Engine& e); // name ENDP

// At the end of a top-level source: an open procedure, then an open section, reported
// fatal and closed without defining their identifiers.
void ReportOpenProcAndSection(Engine& e);

} // namespace engine
