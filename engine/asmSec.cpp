#include "asmSec.h"

#include "Engine.h"
#include "asmError.h"
#include "asmIdent.h"
#include "asmParse.h"
#include "asmSeg.h"

namespace engine {
namespace {

void OpenSection(Engine& e, const std::string& name) {
    if (!e.Section.name.empty()) {
        ReportAsmError(e, "Can not create a section inside another section!");
        return;
    }
    if (!e.Proc.name.empty()) {
        ReportAsmError(e, "Can not create a section inside a procedure!");
        return;
    }
    if (name.empty()) {
        ReportAsmError(e, "Section name expected!");
        return;
    }
    std::int64_t segment = e.Segs.CurrentSegmentIndex;
    const std::string segName = LineGetName(e);
    if (e.Errors.StatementErrorFlag) return;
    if (!segName.empty()) {
        segment = FindSegment(e, segName);
        if (segment < 0) {
            ReportAsmError(e, "Segment not found [" + segName + "]!");
            return;
        }
    }
    const std::int64_t start = LocationCounter(e, true);
    SectionState& s = e.Section;
    s.name = name;
    s.segment = segment;
    s.start = start;
    s.offset = 0;
}

void CloseSection(Engine& e, const std::string* named) {
    SectionState& s = e.Section;
    if (s.name.empty()) {
        ReportAsmError(e, "[ENDS] without [SECTION]!");
        return;
    }
    if (!e.Proc.name.empty()) {
        ReportAsmError(e, "[ENDP] expected, but [ENDS] found!");
        return;
    }
    if (named != nullptr && *named != s.name) {
        ReportAsmError(e, "[" + *named + "] does not match section name!");
        return;
    }
    const std::string name = s.name;
    const std::int64_t start = s.start, size = s.offset;
    // Closed even when its identifier can not be defined.
    ResetSection(e);
    DefineSectionIdent(e, name, start, size);
}

} // namespace

void ResetSection(Engine& e) {
    e.Section.name.clear();
    e.Section.segment = 0;
    e.Section.start = 0;
    e.Section.offset = 0;
}

std::string OpenSectionName(const Engine& e) {
    return e.Section.name;
}

void HandleSection(Engine& e) {
    if (!e.Section.name.empty() || !e.Proc.name.empty()) {
        OpenSection(e, {});
        return;
    }
    const std::string name = LineGetName(e);
    if (!e.Errors.StatementErrorFlag) OpenSection(e, name);
}

void HandleNamedSection(Engine& e) {
    OpenSection(e, e.Main.FirstWord);
}

void HandleEnds(Engine& e) {
    CloseSection(e, nullptr);
}

void HandleNamedEnds(Engine& e) {
    CloseSection(e, &e.Main.FirstWord);
}

} // namespace engine
