// Output formats and the build step that turns the assembled segments into one file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct Engine;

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
    std::vector<TOutput> OutputTable;
    std::unordered_map<std::string, std::int64_t> NameIndex; // names are unique
    std::int64_t CurrentOutputIndex = -1;
    std::vector<std::uint8_t> OutputImage; // the file built by the last run
    std::int64_t TotalSize = 0;            // T, computed while the header is built

    std::int64_t OutputCount() const { return static_cast<std::int64_t>(OutputTable.size()); }
    std::int64_t OutputImageSize() const { return static_cast<std::int64_t>(OutputImage.size()); }
};

void ResetOutputs(Engine& e);
std::int64_t FindOutput(const Engine& e, std::string_view name);
void DefineOutput(Engine& e, std::string_view description, std::string_view name,
                  std::string_view extension, std::int64_t header, std::int64_t blockSize,
                  std::int64_t sizeLimit, std::int64_t fillSize, std::int64_t roundSize,
                  std::int64_t patternStart, std::int64_t patternLength);
// The current output, or nullptr.
const TOutput* CurrentOutput(const Engine& e);
// A line naming an output selects it; false when the word names none.
bool SelectOutputByName(Engine& e, std::string_view name);

// The image becomes total bytes; bytes from position from on are the output's fill pattern
// (cycling from its first entry) or 0.
void SizeOutputImage(Engine& e, std::int64_t total, std::int64_t from);
void GenerateOutputImage(Engine& e, std::int64_t header);
void WriteOutputFile(Engine& e);
// The build step: segment data, header, image, size limit, the file and its name.
void BuildOutput(Engine& e);

// Directives.
void HandleOutput(
    Engine& e); // .OUTPUT description name ext header block limit fill round [pattern]
void HandleOutputSetting(Engine& e); // .OUTLIMIT, .OUTROUND, .OUTFILL, .BLOCKSIZE expression
void HandleOutputExt(Engine& e);     // .EXT string

} // namespace engine
