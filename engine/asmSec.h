// Sections: SECTION .. ENDS, code addressed from the section's own start.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct Engine;

struct SectionState {
    std::string name; // empty = no section open
    std::int64_t segment = 0;
    std::int64_t start = 0;  // absolute location at which the section was opened
    std::int64_t offset = 0; // bytes placed since
};

void ResetSection(SectionState& s);
// The open section's name; empty when none is open.
const std::string& OpenSectionName(const SectionState& s);
// Inline: every entry of code moves the offset on.
inline void AdvanceSection(SectionState& s, std::int64_t bytes) {
    if (!s.name.empty()) s.offset += bytes;
}
// Code goes on in the segment from here; only while a section is open.
inline void SetSectionSegment(SectionState& s, std::int64_t segment) {
    s.segment = segment;
}
// The open procedure p is the procedure's name, empty when none is open: no section opens
// or closes inside one.
void HandleSection(Engine& e, SectionState& s, const std::string& openProc);
void HandleNamedSection(Engine& e, SectionState& s, const std::string& openProc,
                        const std::string& name);
void HandleEnds(Engine& e, SectionState& s, const std::string& openProc);
void HandleNamedEnds(Engine& e, SectionState& s, const std::string& openProc,
                     const std::string& name);
// The directive tables' entries: the above on e's section, named by the line's first word.
void HandleSection(Engine& e);      // SECTION name [segment]
void HandleNamedSection(Engine& e); // name SECTION [segment]
void HandleEnds(Engine& e);         // ENDS
void HandleNamedEnds(Engine& e);    // name ENDS

} // namespace engine
