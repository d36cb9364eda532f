// Headers: named lists of items that become the bytes in front of the segment data.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "NamedTable.h"
#include "asmReg.h"

namespace engine {

struct Engine;
struct SegmentModule;
struct TOutput;
struct ValuePoolModule;

enum HeaderItemId : std::int64_t {
    HDR_VALUE = 1,
    HDR_TEXT = 2,
    HDR_RELOCTBL = 3,
    HDR_FILL = 4,
    HDR_ROUND = 5,
    HDR_MEMO = 6,
    HDR_WRITEMEMO = 7,
    HDR_BLOCKCNT = 10,
    HDR_LASTBLOCKSIZE = 11,
    HDR_RELOCCNT = 12,
    HDR_SIZE = 13,
    HDR_STACK = 14,
    HDR_SEGOFFSET = 32,
    HDR_SEGSIZE = 33,
    HDR_END = 254
};

struct THeader {
    std::string description;
    std::string name;
    std::int64_t size = 0; // after preparing: the header's size in bytes
    std::int64_t patternStart = 0;
    std::int64_t patternLength = 0;
};

struct THeaderItem {
    std::int64_t header = 0;
    std::int64_t itemId = 0;
    std::uint8_t sizeCode = 0;
    std::uint8_t secondCode = 0;
    std::int64_t value1 = 0;
    std::int64_t value2 = 0;
    std::uint8_t op = 0;
    std::string text;
};

// A laid-out item. Runs of BYTE items (the characters of a text, pad bytes, the relocation
// table) are kept as one item with a count, so a large header costs no item per byte.
enum PreparedRun : std::int64_t {
    PREP_TEXT_RUN = -2,  // the characters of the declared item's text
    PREP_PAD_RUN = -3,   // count pad bytes of the header's fill pattern, from its first entry
    PREP_RELOC_RUN = -4, // every relocation, each of the item's size code
};

struct TPreparedItem {
    std::int64_t itemId = 0; // as declared, or a PreparedRun
    std::uint8_t sizeCode = 0;
    std::uint8_t secondCode = 0;
    std::int64_t value1 = 0;
    std::int64_t value2 = 0;
    std::uint8_t op = 0;
    std::int64_t count = 1;
    std::int64_t source = -1; // declared item: its text or segment name
};

struct HeaderModule {
    zfs::NamedTable<THeader> HeaderTable;
    std::vector<THeaderItem> HeaderItemTable;
    std::vector<TPreparedItem> PreparedItemTable;
    std::vector<std::int64_t> RelocationList;

    std::int64_t HeaderCount() const { return static_cast<std::int64_t>(HeaderTable.size()); }
};

void ResetHeaders(HeaderModule& m);
std::int64_t FindHeader(const HeaderModule& m, std::string_view name);
// The size PrepareHeader gave the header; 0 for no header.
std::int64_t HeaderSize(const HeaderModule& m, std::int64_t header);
void DefineHeader(Engine& e, HeaderModule& m, std::string_view description, std::string_view name,
                  std::int64_t patternStart, std::int64_t patternLength);
void AddHeaderEntry(Engine& e, HeaderModule& m, std::string_view headerName, std::int32_t sizeCode,
                    std::int32_t secondCode, std::string_view text, std::int32_t op,
                    std::int64_t value2, std::int64_t value1, std::int64_t itemId);
void AddHeaderValue(Engine& e, HeaderModule& m, std::string_view headerName, std::int32_t sizeCode,
                    std::int64_t value);
void AddHeaderText(Engine& e, HeaderModule& m, std::string_view headerName, std::string_view text);
void AddHeaderRelocTable(Engine& e, HeaderModule& m, std::string_view headerName,
                         std::int32_t sizeCode);
void AddHeaderFill(Engine& e, HeaderModule& m, std::string_view headerName, std::int64_t n);
void AddHeaderRound(Engine& e, HeaderModule& m, std::string_view headerName, std::int64_t n);
// Memo letters are kept as slot numbers 0-25.
void AddHeaderMemo(Engine& e, HeaderModule& m, std::string_view headerName, std::int64_t slot);
void AddHeaderWriteMemo(Engine& e, HeaderModule& m, std::string_view headerName,
                        std::int32_t sizeCode, std::int64_t slot1, std::int32_t op,
                        std::int64_t slot2);
void AddHeaderWrite(Engine& e, HeaderModule& m, std::string_view headerName, std::int32_t sizeCode,
                    std::int64_t itemId, std::int32_t op, std::int64_t constant);
void AddHeaderSegOffset(Engine& e, HeaderModule& m, std::string_view headerName,
                        std::int32_t sizeCode, std::string_view segment, std::int32_t op,
                        std::int64_t constant);
void AddHeaderSegSize(Engine& e, HeaderModule& m, std::string_view headerName,
                      std::int32_t sizeCode, std::string_view segment, std::int32_t op,
                      std::int64_t constant);
void AddPreparedItem(HeaderModule& m, const TPreparedItem& item);
// False (and a statement error naming word, the statement's) when the list is full.
bool AddRelocation(Engine& e, HeaderModule& m, const std::string& word, std::int64_t value);

// Build steps, for the header of the selected output, each only while no error is counted.
// PrepareHeader lays the items out and sets the header's size and the memo slots;
// BuildHeader computes the output's total size and writes the header into image, which it
// empties first.
void PrepareHeader(Engine& e, HeaderModule& m, ValuePoolModule& pool, std::int64_t header);
void BuildHeader(Engine& e, const HeaderModule& m, const ValuePoolModule& pool,
                 const SegmentModule& segs, const TOutput* out, std::int64_t header,
                 std::int64_t& total, std::vector<std::uint8_t>& image);

// A fill pattern named on a directive line: the value-pool run of a string equate. False
// after a statement error; an empty name gives an empty pattern.
bool ReadFillPattern(Engine& e, std::int64_t& start, std::int64_t& length);

// Directives; word is the directive's (the line's first word).
void HandleHeader(Engine& e, HeaderModule& m); // .HEADER description name [pattern]
// .HEADERITEM header word arguments
void HandleHeaderItem(Engine& e, HeaderModule& m, const std::string& word);
void HandleAddReloc(Engine& e, HeaderModule& m, const std::string& word); // .ADDRELOC expression
// The directive table's entries: the above on e's headers.
void HandleHeader(Engine& e);
void HandleHeaderItem(Engine& e);
void HandleAddReloc(Engine& e);

} // namespace engine
