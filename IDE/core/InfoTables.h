// The engine table viewer's contents, headless: the 21 tables of an Engine as column titles
// and rows of cell texts. Rows are made one at a time on request, so a window can show a
// table of millions of rows without holding them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zelto/engine.h"

namespace ide {

inline constexpr int InfoTableCount = engine::EngineTableCount;

// Numbered as engine::EngineTable.
enum InfoTable : int {
    INFO_MESSAGES = 0,
    INFO_OUTPUT_HEX = 1,
    INFO_SOURCES = 2,
    INFO_SOURCE_LINES = 3,
    INFO_IDENTIFIERS = 4,
    INFO_ALIAS_NAMES = 5,
    INFO_ALIAS_CHARS = 6,
    INFO_PROCESSORS = 7,
    INFO_MODELS = 8,
    INFO_HEADERS = 9,
    INFO_SEGMENTS = 10,
    INFO_SEGMENT_DATA = 11,
    INFO_OUTPUTS = 12,
    INFO_REGISTERS = 13,
    INFO_REG_TABLES = 14,
    INFO_MODRM_TABLES = 15,
    INFO_MODRM_DATA = 16,
    INFO_POOL_HEX = 17,
    INFO_INSTRUCTIONS = 18,
    INFO_DYN_ARRAYS = 19,
    INFO_FILE_OBJECTS = 20
};
static_assert(INFO_FILE_OBJECTS == static_cast<int>(engine::EngineTable::FileObjects));

struct InfoColumn {
    std::string_view title;
    int width = 0;
};

// The tree item text of a table; empty for a number outside 0-20.
std::string_view InfoTableName(int table);

// Title row and widths of a table (column 0 first); empty for a number outside 0-20.
std::span<const InfoColumn> InfoTableColumns(int table);

// Data rows under the title row: one per entry (per 16 bytes in the hex tables), and a single
// row of empty cells for a table without entries; 0 for a number outside 0-20.
std::int64_t InfoTableRowCount(const engine::Engine& e, int table);

// The cells of data row `row` (0-based, under the title row), one per column. A row outside
// the table gives empty cells.
std::vector<std::string> InfoTableRow(const engine::Engine& e, int table, std::int64_t row);

// The cells of a hex row (the layout the hex viewer shares): the offset of its first byte, up
// to 16 bytes in hex and the same bytes as characters, unfiltered. Cells past the last byte
// stay empty, so do all cells of an empty row.
std::vector<std::string> HexRowCells(std::int64_t offset, std::span<const std::uint8_t> bytes);

// Texts of codes, as the engine shows them in its tables.
using engine::AddressingForm;
using engine::OperatorText;
using engine::SizeCodeText;

// The window sizes: form and grid widths of "Small", "Medium" and "Large".
struct InfoSize {
    int formWidth = 0;
    int gridWidth = 0;
};
inline constexpr InfoSize InfoSizes[3] = {{599, 417}, {749, 562}, {983, 796}};

// The size first chosen for a screen width: 0 Small, 1 Medium, 2 Large.
int InfoSizeForScreenWidth(int screenWidth);

} // namespace ide
