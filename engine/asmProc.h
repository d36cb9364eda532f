// Procedures: PROC .. ENDP, and the report of blocks left open at the end of a source.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "asmSec.h"

namespace engine {

struct Engine;

struct ProcState {
    std::string name; // empty = no procedure open
    std::int64_t start = 0;
};

void ResetProc(ProcState& p);
// The open procedure's name; empty when none is open.
const std::string& OpenProcName(const ProcState& p);
void HandleProc(Engine& e, ProcState& p);                               // PROC name
void HandleNamedProc(Engine& e, ProcState& p, const std::string& name); // name PROC
void HandleEndp(Engine& e, ProcState& p);                               // ENDP
void HandleNamedEndp(Engine& e, ProcState& p, const std::string& name); // name ENDP
// The directive tables' entries: the above on e's procedure, named by the line's first word.
void HandleProc(Engine& e);
void HandleNamedProc(Engine& e);
void HandleEndp(Engine& e);
void HandleNamedEndp(Engine& e);

// At the end of the top-level source: an open procedure, then an open section, reported
// fatal and closed without defining their identifiers.
void ReportOpenProcAndSection(Engine& e, ProcState& p, SectionState& s, std::string_view source);

} // namespace engine
