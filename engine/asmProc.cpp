#include "asmProc.h"

#include "asmError.h"
#include "asmIdent.h"
#include "asmParse.h"
#include "asmSeg.h"

namespace engine {
namespace {

void OpenProc(Engine& e, ProcState& p, const std::string& name) {
    if (name.empty()) {
        ReportAsmError(e, "Procedure name expected!");
        return;
    }
    p.name = name;
    p.start = LocationCounter(e, false);
}

bool ProcAlreadyOpen(Engine& e, const ProcState& p) {
    if (p.name.empty()) return false;
    ReportAsmError(e, "Can not create a procedure inside another procedure!");
    return true;
}

void CloseProc(Engine& e, ProcState& p, const std::string* named) {
    if (p.name.empty()) {
        ReportAsmError(e, "[ENDP] without [PROC]!");
        return;
    }
    if (named != nullptr && *named != p.name) {
        ReportAsmError(e, "[" + *named + "] does not match procedure name!");
        return;
    }
    const std::string name = p.name;
    const std::int64_t start = p.start;
    // Closed even when its identifier can not be defined.
    ResetProc(p);
    DefineLabel(e, name, start);
}

} // namespace

void ResetProc(ProcState& p) {
    p.name.clear();
    p.start = 0;
}

const std::string& OpenProcName(const ProcState& p) {
    return p.name;
}

void HandleProc(Engine& e, ProcState& p) {
    if (ProcAlreadyOpen(e, p)) return;
    std::string name;
    if (LineGetName(e, name)) OpenProc(e, p, name);
}

void HandleNamedProc(Engine& e, ProcState& p, const std::string& name) {
    if (!ProcAlreadyOpen(e, p)) OpenProc(e, p, name);
}

void HandleEndp(Engine& e, ProcState& p) {
    CloseProc(e, p, nullptr);
}

void HandleNamedEndp(Engine& e, ProcState& p, const std::string& name) {
    CloseProc(e, p, &name);
}

void ReportOpenProcAndSection(Engine& e, ProcState& p, SectionState& s, std::string_view source) {
    const std::string& section = OpenSectionName(s);
    if (!p.name.empty())
        ReportAsmFatal(e, "[PROC] [" + p.name + "] without [ENDP] [" + std::string(source) + "]!");
    if (!section.empty())
        ReportAsmFatal(e,
                       "[SECTION] [" + section + "] without [ENDS] [" + std::string(source) + "]!");
    ResetProc(p);
    ResetSection(s);
}

} // namespace engine
