#include "asmHdr.h"

#include "asmCode.h"
#include "asmConv.h"
#include "asmDisp.h"
#include "asmError.h"
#include "asmFunc.h"
#include "asmGen.h"
#include "asmIdent.h"
#include "asmMem.h"
#include "asmOut.h"
#include "asmParse.h"
#include "asmScan.h"
#include "asmSeg.h"

namespace engine {
namespace {

std::int64_t Add(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

// A memo letter A-Z (either case) as its slot 0-25; -1 after an error.
Status ReadMemoLetter(Engine& e, std::int64_t& slot) {
    const char c = LineNextNonBlank(e);
    if (!IsLetter(c)) {
        slot = -1;
        return ReportAsmError(e, "Header variable [A]-[Z] expected!");
    }
    LineTakeChar(e);
    slot = UpperChar(c) - 'A';
    return StatementStatus(e);
}

std::int64_t WriteItemId(std::string_view word) {
    if (word == "BLOCKCNT") return HDR_BLOCKCNT;
    if (word == "LASTBLOCKSIZE") return HDR_LASTBLOCKSIZE;
    if (word == "RELOCCNT") return HDR_RELOCCNT;
    if (word == "SIZE") return HDR_SIZE;
    if (word == "STACK") return HDR_STACK;
    return 0;
}

// left op right for a build item; a zero divisor is fatal, as everywhere in the build.
std::int64_t Combine(Engine& e, std::int32_t op, std::int64_t left, std::int64_t right) {
    if (op == OP_NONE) return left;
    if (right == 0 && (op == OP_DIV || op == OP_MOD)) {
        ReportAsmFatal(e, op == OP_DIV ? "Divide by 0!" : "Modulo by 0!");
        return left;
    }
    return ApplyOperator(e, op, left, right);
}

std::uint8_t HeaderPatternByte(const ValuePoolModule& pool, const THeader& h,
                               std::int64_t position) {
    return PoolLowByte(pool, static_cast<std::uint64_t>(h.patternStart) +
                                 static_cast<std::uint64_t>(position));
}

void AppendValue(std::vector<std::uint8_t>& out, std::int64_t value, std::int32_t sizeCode) {
    const zfs::ConvBuffer bytes = zfs::SplitInt64(value);
    const auto n = static_cast<std::size_t>(SizeCodeBytes(sizeCode));
    out.insert(out.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
}

// Sum of the sizes of the segments before the named one, or its size; false when missing.
bool SegmentValue(Engine& e, const SegmentModule& segs, const std::string& name, bool offset,
                  std::int64_t& value) {
    const std::int64_t idx = FindSegment(e, name);
    if (idx < 0) {
        ReportAsmFatal(e, "Segment not found [" + name + "]!");
        return false;
    }
    const auto& table = segs.SegmentTable;
    if (!offset) {
        value = table[static_cast<std::size_t>(idx)].size;
        return true;
    }
    value = 0;
    for (std::int64_t i = 0; i < idx; ++i)
        value = Add(value, table[static_cast<std::size_t>(i)].size);
    return true;
}

// A header item as prepared: its fields, and where it came from.
TPreparedItem PreparedFrom(const THeaderItem& d, std::int64_t source) {
    TPreparedItem p;
    p.itemId = d.itemId;
    p.sizeCode = d.sizeCode;
    p.secondCode = d.secondCode;
    p.value1 = d.value1;
    p.value2 = d.value2;
    p.op = d.op;
    p.source = source;
    return p;
}

// Turns header item d, at header offset size, into its prepared form p and the bytes it adds
// to the header (grow). False for a memo: it only keeps the offset, so nothing is prepared.
// Every count is below the size limit, so the sums the caller makes cannot overflow.
bool PrepareItem(Engine& e, const HeaderModule& m, ValuePoolModule& pool, const THeaderItem& d,
                 std::int64_t size, TPreparedItem& p, std::int64_t& grow) {
    switch (d.itemId) {
    case HDR_VALUE:
        grow = SizeCodeBytes(d.sizeCode);
        break;
    case HDR_TEXT:
        p.itemId = PREP_TEXT_RUN;
        p.count = static_cast<std::int64_t>(d.text.size());
        grow = p.count;
        break;
    case HDR_RELOCTBL: {
        const auto relocs = static_cast<std::int64_t>(m.RelocationList.size());
        p.itemId = PREP_RELOC_RUN;
        p.count = relocs;
        grow = relocs > SizeLimit ? SizeLimit + 1 : relocs * SizeCodeBytes(d.sizeCode);
        break;
    }
    case HDR_FILL:
        p.itemId = PREP_PAD_RUN;
        p.count = d.value1 > size ? (d.value1 > SizeLimit ? SizeLimit + 1 : d.value1 - size) : 0;
        grow = p.count;
        break;
    case HDR_ROUND: {
        p.itemId = PREP_PAD_RUN;
        p.count = 0;
        if (d.value1 == 0) {
            ReportAsmFatal(e, "Modulo by 0!");
            break;
        }
        const std::int64_t r = d.value1 == -1 ? 0 : size % d.value1;
        if (r > 0 && r < d.value1) p.count = d.value1 - r;
        grow = p.count;
        break;
    }
    case HDR_MEMO:
        SetMemoSlot(pool, d.value1, size);
        return false;
    default:
        grow = SizeCodeBytes(d.sizeCode);
        break;
    }
    return true;
}

// The size of the whole file: the header and the segments with output on, then filled and
// rounded as the output asks.
std::int64_t TotalFileSize(const SegmentModule& segs, std::int64_t headerSize, const TOutput* out) {
    std::int64_t total = headerSize;
    for (const TSegment& s : segs.SegmentTable)
        if (s.output) total = Add(total, s.size);
    if (out == nullptr) return total;
    if (out->fillSize > 0 && total < out->fillSize) total = out->fillSize;
    if (out->roundSize > 0) {
        const std::int64_t r = total % out->roundSize;
        if (r > 0 && r < out->roundSize) total = Add(total, out->roundSize - r);
    }
    return total;
}

// What the header's value items may ask about the file.
struct FileSizes {
    std::int64_t header = 0;
    std::int64_t total = 0;
    std::int64_t block = 0;
};

// Appends a run item (text, pad bytes or the relocation table) to image; false for any other
// item.
bool AppendRunItem(const HeaderModule& m, const ValuePoolModule& pool, const THeader& h,
                   const TPreparedItem& p, const THeaderItem* d, std::vector<std::uint8_t>& image) {
    switch (p.itemId) {
    case PREP_TEXT_RUN:
        if (d != nullptr) image.insert(image.end(), d->text.begin(), d->text.end());
        return true;
    case PREP_PAD_RUN:
        for (std::int64_t k = 0; k < p.count; ++k)
            image.push_back(h.patternLength > 0 ? HeaderPatternByte(pool, h, k % h.patternLength)
                                                : 0);
        return true;
    case PREP_RELOC_RUN:
        for (std::int64_t k = 0; k < p.count; ++k)
            AppendValue(image, m.RelocationList[static_cast<std::size_t>(k)], p.sizeCode);
        return true;
    default:
        return false;
    }
}

// The value a value item writes; what fails is reported (the statement has then failed).
std::int64_t HeaderItemValue(Engine& e, const HeaderModule& m, const ValuePoolModule& pool,
                             const SegmentModule& segs, const TPreparedItem& p,
                             const THeaderItem* d, const FileSizes& sizes) {
    switch (p.itemId) {
    case HDR_VALUE:
        return p.value1;
    case HDR_WRITEMEMO:
        return Combine(e, p.op, MemoSlot(pool, p.value1), MemoSlot(pool, p.value2));
    case HDR_BLOCKCNT:
    case HDR_LASTBLOCKSIZE: {
        if (sizes.block == 0) {
            ReportAsmFatal(e, p.itemId == HDR_BLOCKCNT ? "Divide by 0!" : "Modulo by 0!");
            return 0;
        }
        const std::int64_t both = Add(sizes.header, sizes.total);
        const std::int64_t v =
            p.itemId == HDR_BLOCKCNT ? Add(both / sizes.block, 1) : both % sizes.block;
        return Combine(e, p.op, v, p.value1);
    }
    case HDR_RELOCCNT:
        return Combine(e, p.op, static_cast<std::int64_t>(m.RelocationList.size()), p.value1);
    case HDR_SIZE:
        return Combine(e, p.op, sizes.header, p.value1);
    case HDR_STACK:
        return Combine(e, p.op, segs.StackValue, p.value1);
    case HDR_SEGOFFSET:
    case HDR_SEGSIZE: {
        std::int64_t v = 0;
        if (d != nullptr && SegmentValue(e, segs, d->text, p.itemId == HDR_SEGOFFSET, v))
            v = Combine(e, p.op, v, p.value1);
        return v;
    }
    default:
        ReportAsmFatal(e, "Invalid Header Item ID [" + std::to_string(p.itemId) + "]!");
        return 0;
    }
}

// The header items of the source, one reader an item word; each adds its item to the header
// unless the statement fails.

void ReadValueItem(Engine& e, HeaderModule& m, const std::string& header, std::int32_t valueSize) {
    const bool checked =
        valueSize == SIZE_BYTE || valueSize == SIZE_WORD || valueSize == SIZE_DWORD;
    std::int64_t v = 0;
    if (checked ? EvalSized(e, valueSize, v) : EvalExpr(e, v))
        AddHeaderValue(e, m, header, valueSize, v);
}

void ReadTextItem(Engine& e, HeaderModule& m, const std::string& header) {
    std::string text;
    if (EvalString(e, text)) AddHeaderText(e, m, header, text);
}

void ReadRelocTableItem(Engine& e, HeaderModule& m, const std::string& header) {
    std::int32_t size = SIZE_NONE;
    if (ReadTypeWord(e, "RELOCATION type expected!", "Invalid RELOCATION type [", "]!", size))
        AddHeaderRelocTable(e, m, header, size);
}

void ReadPadItem(Engine& e, HeaderModule& m, const std::string& word, const std::string& header,
                 bool fill) {
    std::int64_t n = 0;
    if (!EvalExpr(e, n)) return;
    // Pad bytes are a count from the source, so bounded.
    if (n > SizeLimit) {
        ReportAsmError(e, "Size limit exceeded [" + word + "]!");
        return;
    }
    if (fill)
        AddHeaderFill(e, m, header, n);
    else
        AddHeaderRound(e, m, header, n);
}

void ReadMemoItem(Engine& e, HeaderModule& m, const std::string& header) {
    std::int64_t slot = 0;
    if (ReadMemoLetter(e, slot)) AddHeaderMemo(e, m, header, slot);
}

// The operator between two memo letters; OP_NONE when none follows.
std::int32_t ReadMemoOperator(Engine& e) {
    switch (LineNextNonBlank(e)) {
    case '+':
        return OP_ADD;
    case '-':
        return OP_SUB;
    case '*':
        return OP_MUL;
    case '/':
        return OP_DIV;
    default:
        return OP_NONE;
    }
}

void ReadWriteMemoItem(Engine& e, HeaderModule& m, const std::string& header) {
    std::int32_t size = SIZE_NONE;
    if (!ReadTypeWord(e, "Type identifier expected!", "Invalid type identifier [", "]!", size))
        return;
    std::int64_t first = 0;
    if (!ReadMemoLetter(e, first)) return;
    const std::int32_t op = ReadMemoOperator(e);
    std::int64_t second = 0;
    if (op != OP_NONE) {
        LineTakeChar(e);
        if (!ReadMemoLetter(e, second)) return;
    }
    AddHeaderWriteMemo(e, m, header, size, first, op, second);
}

// A type word, then a name (missing: the message); false after an error.
bool ReadTypeAndName(Engine& e, const char* missing, std::int32_t& size, std::string& name) {
    if (!ReadTypeWord(e, "Type identifier expected!", "Invalid type identifier [", "]!", size))
        return false;
    if (!LineGetName(e, name)) return false;
    if (name.empty()) {
        ReportAsmError(e, missing);
        return false;
    }
    return true;
}

void ReadSegmentItem(Engine& e, HeaderModule& m, const std::string& header, bool offset) {
    std::int32_t size = SIZE_NONE;
    std::string segment;
    if (!ReadTypeAndName(e, "Segment name expected!", size, segment)) return;
    std::int64_t constant = 0;
    if (!EvalOperatorTail(e, constant)) return;
    const std::int32_t op = LastOperator(e);
    if (offset)
        AddHeaderSegOffset(e, m, header, size, segment, op, constant);
    else
        AddHeaderSegSize(e, m, header, size, segment, op, constant);
}

void ReadWriteItem(Engine& e, HeaderModule& m, const std::string& header) {
    std::int32_t size = SIZE_NONE;
    std::string item;
    if (!ReadTypeAndName(e, "Item name expected!", size, item)) return;
    const std::int64_t id = WriteItemId(item);
    if (id == 0) {
        ReportAsmError(e, "Invalid item name [" + item + "]!");
        return;
    }
    std::int64_t constant = 0;
    if (!EvalOperatorTail(e, constant)) return;
    AddHeaderWrite(e, m, header, size, id, LastOperator(e), constant);
}

} // namespace

void ResetHeaders(HeaderModule& m) {
    m = HeaderModule{};
}

std::int64_t FindHeader(const HeaderModule& m, std::string_view name) {
    return m.HeaderTable.Find(name);
}

std::int64_t HeaderSize(const HeaderModule& m, std::int64_t header) {
    return header >= 0 && header < m.HeaderCount()
               ? m.HeaderTable[static_cast<std::size_t>(header)].size
               : 0;
}

void DefineHeader(Engine& e, HeaderModule& m, std::string_view description, std::string_view name,
                  std::int64_t patternStart, std::int64_t patternLength) {
    if (FindHeader(m, name) >= 0) {
        ReportAsmError(e, "Header already exists [" + std::string(name) + "]!");
        return;
    }
    THeader h;
    h.description.assign(description);
    h.name.assign(name);
    h.patternStart = patternStart;
    h.patternLength = patternLength;
    m.HeaderTable.Add(std::move(h));
}

void AddHeaderEntry(Engine& e, HeaderModule& m, std::string_view headerName, std::int32_t sizeCode,
                    std::int32_t secondCode, std::string_view text, std::int32_t op,
                    std::int64_t value2, std::int64_t value1, std::int64_t itemId) {
    const std::int64_t header = FindHeader(m, headerName);
    if (header < 0) {
        ReportAsmError(e, "Header not found [" + std::string(headerName) + "]!");
        return;
    }
    THeaderItem item;
    item.header = header;
    item.itemId = itemId;
    item.sizeCode = static_cast<std::uint8_t>(sizeCode);
    item.secondCode = static_cast<std::uint8_t>(secondCode);
    item.value1 = value1;
    item.value2 = value2;
    item.op = static_cast<std::uint8_t>(op);
    item.text.assign(text);
    m.HeaderItemTable.push_back(std::move(item));
}

void AddHeaderValue(Engine& e, HeaderModule& m, std::string_view headerName, std::int32_t sizeCode,
                    std::int64_t value) {
    AddHeaderEntry(e, m, headerName, sizeCode, 0, {}, OP_NONE, 0, value, HDR_VALUE);
}
void AddHeaderText(Engine& e, HeaderModule& m, std::string_view headerName, std::string_view text) {
    AddHeaderEntry(e, m, headerName, SIZE_BYTE, 0, text, OP_NONE, 0, 0, HDR_TEXT);
}
void AddHeaderRelocTable(Engine& e, HeaderModule& m, std::string_view headerName,
                         std::int32_t sizeCode) {
    AddHeaderEntry(e, m, headerName, sizeCode, 0, {}, OP_NONE, 0, 0, HDR_RELOCTBL);
}
void AddHeaderFill(Engine& e, HeaderModule& m, std::string_view headerName, std::int64_t n) {
    AddHeaderEntry(e, m, headerName, SIZE_BYTE, 0, {}, OP_NONE, 0, n, HDR_FILL);
}
void AddHeaderRound(Engine& e, HeaderModule& m, std::string_view headerName, std::int64_t n) {
    AddHeaderEntry(e, m, headerName, SIZE_BYTE, 0, {}, OP_NONE, 0, n, HDR_ROUND);
}
void AddHeaderMemo(Engine& e, HeaderModule& m, std::string_view headerName, std::int64_t slot) {
    AddHeaderEntry(e, m, headerName, SIZE_NONE, 0, {}, OP_NONE, 0, slot, HDR_MEMO);
}
void AddHeaderWriteMemo(Engine& e, HeaderModule& m, std::string_view headerName,
                        std::int32_t sizeCode, std::int64_t slot1, std::int32_t op,
                        std::int64_t slot2) {
    AddHeaderEntry(e, m, headerName, sizeCode, 0, {}, op, slot2, slot1, HDR_WRITEMEMO);
}
void AddHeaderWrite(Engine& e, HeaderModule& m, std::string_view headerName, std::int32_t sizeCode,
                    std::int64_t itemId, std::int32_t op, std::int64_t constant) {
    AddHeaderEntry(e, m, headerName, sizeCode, 0, {}, op, 0, constant, itemId);
}
void AddHeaderSegOffset(Engine& e, HeaderModule& m, std::string_view headerName,
                        std::int32_t sizeCode, std::string_view segment, std::int32_t op,
                        std::int64_t constant) {
    AddHeaderEntry(e, m, headerName, sizeCode, 0, segment, op, 0, constant, HDR_SEGOFFSET);
}
void AddHeaderSegSize(Engine& e, HeaderModule& m, std::string_view headerName,
                      std::int32_t sizeCode, std::string_view segment, std::int32_t op,
                      std::int64_t constant) {
    AddHeaderEntry(e, m, headerName, sizeCode, 0, segment, op, 0, constant, HDR_SEGSIZE);
}

void AddPreparedItem(HeaderModule& m, const TPreparedItem& item) {
    m.PreparedItemTable.push_back(item);
}

bool AddRelocation(Engine& e, HeaderModule& m, const std::string& word, std::int64_t value) {
    auto& list = m.RelocationList;
    if (static_cast<std::int64_t>(list.size()) >= SizeLimit) {
        ReportAsmError(e, "Size limit exceeded [" + word + "]!");
        return false;
    }
    list.push_back(value);
    return true;
}

void PrepareHeader(Engine& e, HeaderModule& m, ValuePoolModule& pool, std::int64_t header) {
    if (m.HeaderItemTable.empty() || header < 0 || header >= m.HeaderCount()) return;
    DisplayMessage(e, "------ START PREPARING HEADER [" + TimeStampText(true) + "] ------");
    THeader& h = m.HeaderTable[static_cast<std::size_t>(header)];
    m.PreparedItemTable.clear();
    std::int64_t size = 0;
    const auto count = static_cast<std::int64_t>(m.HeaderItemTable.size());
    for (std::int64_t i = 0; i < count; ++i) {
        const THeaderItem& d = m.HeaderItemTable[static_cast<std::size_t>(i)];
        if (d.header != header) continue;
        const StatementScope item(e);
        if (d.itemId == HDR_END) break;
        TPreparedItem p = PreparedFrom(d, i);
        std::int64_t grow = 0;
        if (!PrepareItem(e, m, pool, d, size, p, grow)) continue;
        if (StatementFailed(e)) break;
        if (grow > SizeLimit - size) {
            ReportAsmFatal(e, "Size limit exceeded [" + h.name + "]!");
            break;
        }
        size += grow;
        if (p.count > 0 || p.itemId >= 0) AddPreparedItem(m, p);
    }
    h.size = size;
    DisplayMessage(e, "Header Size: " + std::to_string(size));
    DisplayMessage(e, "------ END PREPARING HEADER [" + TimeStampText(true) + "] ------");
}

void BuildHeader(Engine& e, const HeaderModule& m, const ValuePoolModule& pool,
                 const SegmentModule& segs, const TOutput* out, std::int64_t header,
                 std::int64_t& total, std::vector<std::uint8_t>& image) {
    DisplayMessage(e, "------ START BUILDING HEADER [" + TimeStampText(true) + "] ------");
    const bool known = header >= 0 && header < m.HeaderCount();
    const THeader none;
    const THeader& h = known ? m.HeaderTable[static_cast<std::size_t>(header)] : none;
    total = TotalFileSize(segs, h.size, out);
    image.clear();
    if (total < 0 || total > SizeLimit) {
        ReportAsmFatal(e, "Size limit exceeded [" + (out ? out->name : h.name) + "]!");
        DisplayMessage(e, "------ END BUILDING HEADER [" + TimeStampText(true) + "] ------");
        return;
    }
    image.reserve(static_cast<std::size_t>(total));

    const FileSizes sizes{h.size, total, out != nullptr ? out->blockSize : 0};
    if (known) {
        for (const TPreparedItem& p : m.PreparedItemTable) {
            const StatementScope item(e);
            const THeaderItem* d =
                p.source >= 0 && p.source < static_cast<std::int64_t>(m.HeaderItemTable.size())
                    ? &m.HeaderItemTable[static_cast<std::size_t>(p.source)]
                    : nullptr;
            if (AppendRunItem(m, pool, h, p, d, image)) continue;
            const std::int64_t v = HeaderItemValue(e, m, pool, segs, p, d, sizes);
            if (!StatementFailed(e)) AppendValue(image, v, p.sizeCode);
        }
    }
    DisplayMessage(e, "------ END BUILDING HEADER [" + TimeStampText(true) + "] ------");
}

bool ReadFillPattern(Engine& e, std::int64_t& start, std::int64_t& length) {
    start = length = 0;
    std::string pattern;
    if (!LineGetName(e, pattern)) return false;
    if (pattern.empty()) return true;
    const std::int64_t idx = LookupIdent(e, pattern);
    if (idx < 0) {
        ReportAsmError(e, "Identifier not found [" + pattern + "]!");
        return false;
    }
    const TIdent& id = Ident(e, idx);
    if (id.type != IdentType::EQUATE || id.equateType != EquateType::STRING) {
        ReportAsmError(e, "Expected string equate [" + pattern + "]!");
        return false;
    }
    start = id.More().poolStart;
    length = id.More().length;
    return true;
}

void HandleHeader(Engine& e, HeaderModule& m) {
    std::string description;
    if (!EvalString(e, description)) return;
    std::string name;
    if (!LineGetName(e, name)) return;
    if (name.empty()) {
        ReportAsmError(e, "Header identifier expected!");
        return;
    }
    std::int64_t start = 0, length = 0;
    if (ReadFillPattern(e, start, length)) DefineHeader(e, m, description, name, start, length);
}

void HandleHeaderItem(Engine& e, HeaderModule& m, const std::string& directive) {
    std::string header;
    if (!LineGetName(e, header)) return;
    if (header.empty()) {
        ReportAsmError(e, "Header name expected!");
        return;
    }
    std::string word;
    if (!LineGetName(e, word)) return;
    if (word.empty()) {
        ReportAsmError(e, "Header item expected!");
        return;
    }
    const std::int32_t valueSize = TypeWordCode(word);
    if (valueSize != SIZE_NONE)
        ReadValueItem(e, m, header, valueSize);
    else if (word == "TEXT")
        ReadTextItem(e, m, header);
    else if (word == "RELOCTBL")
        ReadRelocTableItem(e, m, header);
    else if (word == "FILL" || word == "ROUND")
        ReadPadItem(e, m, directive, header, word == "FILL");
    else if (word == "MEMO")
        ReadMemoItem(e, m, header);
    else if (word == "WRITEMEMO")
        ReadWriteMemoItem(e, m, header);
    else if (word == "GETSEGOFFSET" || word == "GETSEGSIZE")
        ReadSegmentItem(e, m, header, word == "GETSEGOFFSET");
    else if (word == "WRITE")
        ReadWriteItem(e, m, header);
    else
        ReportAsmError(e, "Invalid header item [" + word + "]!");
}

void HandleAddReloc(Engine& e, HeaderModule& m, const std::string& word) {
    std::int64_t value = 0;
    if (EvalExpr(e, value)) AddRelocation(e, m, word, value);
}

} // namespace engine
