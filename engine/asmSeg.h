// Segments, the current segment and the location counter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "asmReg.h"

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
    std::vector<TSegment> SegmentTable;
    NameIndexMap NameIndex; // names are unique
    std::int64_t CurrentSegmentIndex = -1;
    std::vector<std::uint8_t> SegmentBytes;
    // After segment data is made: where each segment's bytes start in SegmentBytes, and one
    // more element, the total.
    std::vector<std::int64_t> SegmentByteStarts;
    std::int64_t StackValue = 0;

    std::int64_t SegmentCount() const { return static_cast<std::int64_t>(SegmentTable.size()); }
};

void ResetSegments(Engine& e);
void DefineSegment(Engine& e, std::string_view description, std::string_view name,
                   std::int64_t patternStart, std::int64_t patternLength);
std::int64_t FindSegment(const Engine& e, std::string_view name);
// The open section's segment, else the current segment; -1 = none.
std::int64_t ActiveSegment(const Engine& e);
// Labels and procedure starts take the relative form, data names and section starts the
// absolute one (with the segment's base); inside a section both are the section offset.
std::int64_t LocationCounter(const Engine& e, bool absolute);
// "$": the current segment's size without base, 0 without one.
std::int64_t CurrentSegmentSize(const Engine& e);
// "$$": the open section's offset, 0 without one.
std::int64_t SectionOffset(const Engine& e);
void AppendSegmentByte(Engine& e, std::uint8_t b);
// A line naming a segment selects it; false when the word names none.
bool SelectSegmentByName(Engine& e, std::string_view name);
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

// Directives.
void HandleSegment(Engine& e);        // SEGMENT description name [pattern]
void HandleSegmentSetting(Engine& e); // .LIMIT, .ROUNDSEG, .FILLSEG value
void HandleResetFillPatternPos(Engine& e);
void HandleRoundOrFill(Engine& e); // .ROUND n, .FILL n
void HandleOrg(Engine& e);
void HandleStack(Engine& e);
void HandleDefine(Engine& e); // .DEFINE name

} // namespace engine
