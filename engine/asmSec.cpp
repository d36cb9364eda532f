#include "asmSec.h"

#include "asmError.h"
#include "asmIdent.h"
#include "asmParse.h"
#include "asmSeg.h"

namespace engine {
namespace {

void OpenSection(Engine& e, SectionState& s, const std::string& openProc, const std::string& name) {
    if (!s.name.empty()) {
        ReportAsmError(e, "Can not create a section inside another section!");
        return;
    }
    if (!openProc.empty()) {
        ReportAsmError(e, "Can not create a section inside a procedure!");
        return;
    }
    if (name.empty()) {
        ReportAsmError(e, "Section name expected!");
        return;
    }
    // With no section open, the current segment.
    std::int64_t segment = ActiveSegment(e);
    std::string segName;
    if (!LineGetName(e, segName)) return;
    if (!segName.empty()) {
        segment = FindSegment(e, segName);
        if (segment < 0) {
            ReportAsmError(e, "Segment not found [" + segName + "]!");
            return;
        }
    }
    const std::int64_t start = LocationCounter(e, true);
    s.name = name;
    s.segment = segment;
    s.start = start;
    s.offset = 0;
}

void CloseSection(Engine& e, SectionState& s, const std::string& openProc,
                  const std::string* named) {
    if (s.name.empty()) {
        ReportAsmError(e, "[ENDS] without [SECTION]!");
        return;
    }
    if (!openProc.empty()) {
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
    ResetSection(s);
    DefineSectionIdent(e, name, start, size);
}

} // namespace

void ResetSection(SectionState& s) {
    s.name.clear();
    s.segment = 0;
    s.start = 0;
    s.offset = 0;
}

const std::string& OpenSectionName(const SectionState& s) {
    return s.name;
}

void HandleSection(Engine& e, SectionState& s, const std::string& openProc) {
    if (!s.name.empty() || !openProc.empty()) {
        OpenSection(e, s, openProc, {});
        return;
    }
    std::string name;
    if (LineGetName(e, name)) OpenSection(e, s, openProc, name);
}

void HandleNamedSection(Engine& e, SectionState& s, const std::string& openProc,
                        const std::string& name) {
    OpenSection(e, s, openProc, name);
}

void HandleEnds(Engine& e, SectionState& s, const std::string& openProc) {
    CloseSection(e, s, openProc, nullptr);
}

void HandleNamedEnds(Engine& e, SectionState& s, const std::string& openProc,
                     const std::string& name) {
    CloseSection(e, s, openProc, &name);
}

} // namespace engine
