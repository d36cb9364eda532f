// Output formats and the build step that turns the assembled segments into one file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "NamedTable.h"
#include "asmReg.h"

namespace engine {

struct Engine;
struct HeaderModule;
struct SegmentModule;
struct ValuePoolModule;

struct TOutput {
    std::string description;
    std::string name;
    std::string extension; // without the dot; empty keeps the output file name
    std::int64_t header = -1;
    std::int64_t blockSize = 0;
    std::int64_t sizeLimit = 0;
    std::int64_t fillSize = 0;
    std::int64_t roundSize = 0;
    std::int64_t patternStart = 0;
    std::int64_t patternLength = 0;
};

struct OutputModule {
    zfs::NamedTable<TOutput> OutputTable;
    std::int64_t CurrentOutputIndex = -1;
    // The file built by the last run: the header's bytes, then the first ImageDataSize bytes
    // of the segment data (kept by the segments, not copied), then the fill after them.
    std::vector<std::uint8_t> ImageHead;
    std::int64_t ImageDataSize = 0;
    std::vector<std::uint8_t> ImageFill;
    std::int64_t TotalSize = 0; // T, computed while the header is built

    std::int64_t OutputCount() const { return static_cast<std::int64_t>(OutputTable.size()); }
    std::int64_t OutputImageSize() const {
        return static_cast<std::int64_t>(ImageHead.size() + ImageFill.size()) + ImageDataSize;
    }
};

// Byte i (below OutputImageSize) of the file built by the last run.
std::uint8_t OutputImageByte(const OutputModule& m, const SegmentModule& segs, std::int64_t i);
// The whole file built by the last run.
std::vector<std::uint8_t> OutputImageBytes(const OutputModule& m, const SegmentModule& segs);

void ResetOutputs(OutputModule& m);
std::int64_t FindOutput(const OutputModule& m, std::string_view name);
void DefineOutput(Engine& e, OutputModule& m, std::string_view description, std::string_view name,
                  std::string_view extension, std::int64_t header, std::int64_t blockSize,
                  std::int64_t sizeLimit, std::int64_t fillSize, std::int64_t roundSize,
                  std::int64_t patternStart, std::int64_t patternLength);
// The current output, or nullptr.
const TOutput* CurrentOutput(const OutputModule& m);
// A line naming an output selects it; false when the word names none.
bool SelectOutputByName(OutputModule& m, std::string_view name);

// The build step: segment data, header, image, size limit, the file and its name.
void BuildOutput(Engine& e, OutputModule& m, const SegmentModule& segs, HeaderModule& hdr,
                 ValuePoolModule& pool);
// Writes the image to the run's output file, named with the output's extension, and shows
// and records the name (the run's, at the top: Engine.cpp).
void WriteOutputFile(Engine& e);

// Directives; word is the directive's (the line's first word).
// .OUTPUT description name ext header block limit fill round [pattern]
void HandleOutput(Engine& e, OutputModule& m, const HeaderModule& hdr, const std::string& word);
// .OUTLIMIT, .OUTROUND, .OUTFILL, .BLOCKSIZE expression
void HandleOutputSetting(Engine& e, OutputModule& m, const std::string& word);
void HandleOutputExt(Engine& e, OutputModule& m, const std::string& word); // .EXT string
// The directive table's entries and the build step on e's outputs.
void HandleOutput(Engine& e);
void HandleOutputSetting(Engine& e);
void HandleOutputExt(Engine& e);
void BuildOutput(Engine& e);

} // namespace engine
