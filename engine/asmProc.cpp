#include "asmProc.h"

#include "Engine.h"
#include "asmError.h"
#include "asmIdent.h"
#include "asmParse.h"
#include "asmSeg.h"

namespace engine {
namespace {

void OpenProc(Engine& e, const std::string& name) {
    if (name.empty()) {
        ReportAsmError(e, "Procedure name expected!");
        return;
    }
    e.Proc.name = name;
    e.Proc.start = LocationCounter(e, false);
}

bool ProcAlreadyOpen(Engine& e) {
    if (e.Proc.name.empty()) return false;
    ReportAsmError(e, "Can not create a procedure inside another procedure!");
    return true;
}

void CloseProc(Engine& e, const std::string* named) {
    if (e.Proc.name.empty()) {
        ReportAsmError(e, "[ENDP] without [PROC]!");
        return;
    }
    if (named != nullptr && *named != e.Proc.name) {
        ReportAsmError(e, "[" + *named + "] does not match procedure name!");
        return;
    }
    const std::string name = e.Proc.name;
    const std::int64_t start = e.Proc.start;
    // Closed even when its identifier can not be defined.
    ResetProc(e);
    DefineLabel(e, name, start);
}

} // namespace

void ResetProc(Engine& e) {
    e.Proc.name.clear();
    e.Proc.start = 0;
}

std::string OpenProcName(const Engine& e) {
    return e.Proc.name;
}

void HandleProc(Engine& e) {
    if (ProcAlreadyOpen(e)) return;
    const std::string name = LineGetName(e);
    if (!e.Errors.StatementErrorFlag) OpenProc(e, name);
}

void HandleNamedProc(Engine& e) {
    if (!ProcAlreadyOpen(e)) OpenProc(e, e.Main.FirstWord);
}

void HandleEndp(Engine& e) {
    CloseProc(e, nullptr);
}

void HandleNamedEndp(Engine& e) {
    CloseProc(e, &e.Main.FirstWord);
}

void ReportOpenProcAndSection(Engine& e) {
    const std::string& source = CurrentSource(e.Src).name;
    if (!e.Proc.name.empty())
        ReportAsmFatal(e, "[PROC] [" + e.Proc.name + "] without [ENDP] [" + source + "]!");
    if (!e.Section.name.empty())
        ReportAsmFatal(e, "[SECTION] [" + e.Section.name + "] without [ENDS] [" + source + "]!");
    ResetProc(e);
    ResetSection(e);
}

} // namespace engine
