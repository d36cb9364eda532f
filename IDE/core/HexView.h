// The hex viewer's contents, headless: a file read whole, the rows of its grid (the layout of
// the engine table viewer's hex tables) and its text dump.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ide {

// Larger files are refused: the whole file is held in memory and shown row by row.
inline constexpr std::uint64_t kHexMaxFileSize = std::uint64_t{1} << 30;

// The first three lines of a dump, each ending in CR LF.
std::string HexDumpHead(std::string_view fileName);

// Appends the dump line of up to 16 bytes starting at offset, with its CR LF.
void AppendHexDumpLine(std::string& out, std::uint64_t offset, std::string_view bytes);

// The whole dump: the head, then one line per 16 bytes (the last for the rest).
std::string HexDumpText(std::string_view fileName, std::string_view data);

// One hex window's document: the loaded file and the name last chosen for its text dump.
class THexDoc {
  public:
    // Empty until a file is loaded; the window's caption then.
    const std::string& FileName() const { return fileName_; }
    const std::string& Data() const { return data_; }
    std::uint64_t Length() const { return data_.size(); }

    // Reads the file whole and shows it. On failure returns the text for the error box
    // ("File is too large [" path "]!" above kHexMaxFileSize, else "Could not read [" path
    // "]!") and keeps what the document held; empty on success.
    std::string OpenHEX(std::string_view path);

    // Data rows of the grid: one per 16 bytes, at least one (empty for an empty document).
    std::int64_t RowCount() const;
    // The 18 cells of data row `row` (0-based); a row outside the data gives empty cells.
    std::vector<std::string> Row(std::int64_t row) const;

    // Writes the dump to textPath through a temporary file (written piece by piece, so a large
    // file is never held twice). Returns "" or "Could not write [" textPath "]!"; a failure
    // leaves any previous file at textPath as it was.
    std::string SaveAsText(std::string_view textPath) const;

    // The name last chosen for "Save As Text File...", the dialog's start.
    std::string textFileName;

  private:
    std::string fileName_;
    std::string data_;
};

} // namespace ide
