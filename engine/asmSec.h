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

void ResetSection(Engine& e);
// The open section's name; empty when none is open.
std::string OpenSectionName(const Engine& e);
void HandleSection(Engine& e);      // SECTION name [segment]
void HandleNamedSection(Engine& e); // name SECTION [segment]
void HandleEnds(Engine& e);         // ENDS
void HandleNamedEnds(Engine& e);    // name ENDS

} // namespace engine
