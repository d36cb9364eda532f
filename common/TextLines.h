// The one rule for splitting a text into lines, shared by the programs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zfs {

// Lines end at CR LF, LF or a lone CR; a last line without a line end counts; an empty text
// has no lines. NextLine sets line to the line at pos (without its end), moves pos past the
// line end and returns false at the end of the text.
bool NextLine(std::string_view text, std::size_t& pos, std::string_view& line);
// The number of lines NextLine finds.
std::uint32_t CountLines(std::string_view text);

} // namespace zfs
