// Segments, the current segment and the location counter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "NamedTable.h"
#include "asmReg.h"
#include "asmSec.h"

namespace engine {

struct Engine;
struct ValuePoolModule;

// Bound of every count taken from a source and of every segment.
inline constexpr std::int64_t SizeLimit = 16777216;

struct TSegment {
    std::string description;
    std::string name;
    std::int64_t size = 0; // location counter; after making data, the size in the output
    std::int64_t base = 0;
    std::int64_t generated = 0; // bytes placed by statements, never raised by padding
    std::int64_t bits = 0;
    std::int64_t limit = 0;
    std::int64_t fillSize = 0;
    std::int64_t roundSize = 0;
    bool output = true;
    std::int64_t patternStart = 0;
    std::int64_t patternLength = 0;
    std::int64_t patternPosition = 0;
};

struct SegmentModule {
    zfs::NamedTable<TSegment> SegmentTable;
    std::int64_t CurrentSegmentIndex = -1;
    std::vector<std::uint8_t> SegmentBytes;
    // After segment data is made: where each segment's bytes start in SegmentBytes, and one
    // more element, the total.
    std::vector<std::int64_t> SegmentByteStarts;
    std::int64_t StackValue = 0;

    std::int64_t SegmentCount() const { return static_cast<std::int64_t>(SegmentTable.size()); }
};

void ResetSegments(SegmentModule& m);
void DefineSegment(Engine& e, SegmentModule& m, const SectionState& section,
                   std::string_view description, std::string_view name, std::int64_t patternStart,
                   std::int64_t patternLength);
std::int64_t FindSegment(const SegmentModule& m, std::string_view name);
// The open section's segment, else the current segment; -1 = none. Inline, with the
// section's fields read in place: every instruction asks.
inline std::int64_t ActiveSegment(const SegmentModule& m, const SectionState& section) {
    return section.name.empty() ? m.CurrentSegmentIndex : section.segment;
}
// Labels and procedure starts take the relative form, data names and section starts the
// absolute one (with the segment's base); inside a section both are the section offset.
inline std::int64_t LocationCounter(const SegmentModule& m, const SectionState& section,
                                    bool absolute) {
    if (!section.name.empty()) return section.offset;
    if (m.CurrentSegmentIndex < 0 || m.CurrentSegmentIndex >= m.SegmentCount()) return 0;
    const TSegment& s = m.SegmentTable[static_cast<std::size_t>(m.CurrentSegmentIndex)];
    return absolute ? static_cast<std::int64_t>(static_cast<std::uint64_t>(s.size) +
                                                static_cast<std::uint64_t>(s.base))
                    : s.size;
}
// "$": the current segment's size without base, 0 without one.
std::int64_t CurrentSegmentSize(const SegmentModule& m);
// "$$": the open section's offset, 0 without one.
std::int64_t SectionOffset(const SectionState& section);
// A line naming a segment selects it; false when the word names none.
bool SelectSegmentByName(SegmentModule& m, SectionState& section, std::string_view name);
// The above on e's segments and section, for the modules that reach them through e (bound
// at the top, Engine.cpp).
std::int64_t FindSegment(const Engine& e, std::string_view name);
std::int64_t ActiveSegment(const Engine& e);
std::int64_t LocationCounter(const Engine& e, bool absolute);
std::int64_t CurrentSegmentSize(const Engine& e);
std::int64_t SectionOffset(const Engine& e);
// Low byte of a fill pattern entry; 0 for an entry outside the value pool.
std::uint8_t PatternByte(const ValuePoolModule& pool, const TSegment& s, std::int64_t position);

// What a model sets in each of its segments.
struct SegmentSettings {
    std::int64_t bits = 0;
    std::int64_t limit = 0;
    std::int64_t fillSize = 0;
    std::int64_t roundSize = 0;
    bool output = true;
};
// Nothing happens for an index that is no segment.
void ApplySegmentSettings(SegmentModule& m, std::int64_t index, const SegmentSettings& settings);

// Directives; word is the line's first word.
// SEGMENT description name [pattern]
void HandleSegment(Engine& e, SegmentModule& m, const SectionState& section);
// .LIMIT, .ROUNDSEG, .FILLSEG value
void HandleSegmentSetting(Engine& e, SegmentModule& m, const std::string& word);
void HandleResetFillPatternPos(Engine& e, SegmentModule& m, const std::string& word);
// .ROUND n, .FILL n
void HandleRoundOrFill(Engine& e, SegmentModule& m, const ValuePoolModule& pool,
                       const std::string& word);
void HandleOrg(Engine& e, SegmentModule& m, const SectionState& section);
void HandleStack(Engine& e, SegmentModule& m);
// The directive tables' entries: the above on e's state.
void HandleSegment(Engine& e);
void HandleSegmentSetting(Engine& e);
void HandleResetFillPatternPos(Engine& e);
void HandleRoundOrFill(Engine& e);
void HandleOrg(Engine& e);
void HandleStack(Engine& e);
void HandleDefine(Engine& e); // .DEFINE name

} // namespace engine
