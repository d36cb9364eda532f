// File-name helpers, the line splitter and the number conversions of ZeltoCon.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace con {

// Strings of the console assembler are short strings.
constexpr std::size_t kMaxShort = 255;

// Every count from a source and every segment is bounded by this many bytes.
constexpr std::uint32_t kSizeLimit = 16777216;

// A file that the run cannot read (after its checks passed) or an error log that cannot be
// written ends the program.
struct IoFailure {
    std::string path;
};

inline void CutShort(std::string& s) {
    if (s.size() > kMaxShort) s.resize(kMaxShort);
}

// File names.
bool FileExists(std::string_view name);
std::string StripExtension(std::string_view name);
std::string DirectoryPart(std::string_view name);
std::string FoldNameCase(std::string_view name);
std::uint32_t CountFileLines(std::string_view name); // throws IoFailure on a read error

// Lines end at CR LF, LF or a lone CR; a last line without a line end counts; an empty text
// has no lines. NextLine returns false at the end of the text.
bool NextLine(std::string_view text, std::size_t& pos, std::string_view& line);
std::uint32_t CountLines(std::string_view text);
// Reads a whole file (resolved like every path); false when it is no readable regular file.
bool ReadSourceFile(std::string_view name, std::string& out);

// Conversions; digit strings wrap modulo 2^32.
std::uint32_t HexDigitValue(char c);
std::uint32_t HexToNumber(std::string_view digits);
std::uint32_t BinToNumber(std::string_view digits);
std::uint32_t OctToNumber(std::string_view digits);
std::array<std::uint8_t, 4> SplitLongBytes(std::uint32_t value);
std::uint32_t MakeLong(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);
std::string PadRight(std::string_view text, std::size_t width);

} // namespace con
