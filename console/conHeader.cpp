// The header description language, the built-in DOS EXE and ZXF headers, the expansion of a
// description into items and the header's bytes.
#include <unordered_map>

#include "conHeader.h"

#include "conAssembler.h"

namespace con {

namespace {

enum HeaderKind : std::uint32_t {
    kHdrByte = 1,
    kHdrWord = 2,
    kHdrDword = 3,
    kHdrText = 4,
    kHdrRelocTable = 5,
    kHdrRound = 6,
    kHdrFillTo = 7,
    kHdrMemo = 8,
    kHdrMemoOffs = 9,
    kHdrOffWrite = 10,
    kHdrSign = 11,
    kHdrBlocks = 12,
    kHdrBlockSize = 13,
    kHdrRelocCount = 14,
    kHdrSize = 15,
    kHdrMinStack = 16,
    kHdrInitSS = 17,
    kHdrInitSP = 18,
    kHdrSizePara = 19,
    kHdrCSSize = 20, // up to kHdrGSSize = 25, segments 0 to 5
};

struct HeaderWord {
    std::uint32_t kind;
    std::uint32_t arg; // size code of the ending 8, 16, 32
};

using HeaderTable = std::unordered_map<std::string, HeaderWord>;

HeaderTable MakeHeaderTable() {
    HeaderTable t = {
        {"HDR_BYTE", {kHdrByte, 0}},           {"HDR_WORD", {kHdrWord, 0}},
        {"HDR_DWORD", {kHdrDword, 0}},         {"HDR_TEXT", {kHdrText, 0}},
        {"HDR_RELOCTBL", {kHdrRelocTable, 0}}, {"HDR_ROUND", {kHdrRound, 0}},
        {"HDR_FILLTO", {kHdrFillTo, 0}},       {"HDR_MEMO", {kHdrMemo, 0}},
        {"HDR_MEMOOFFS", {kHdrMemoOffs, 0}},   {"HDR_OFFWRITE8", {kHdrOffWrite, 1}},
        {"HDR_OFFWRITE16", {kHdrOffWrite, 2}}, {"HDR_OFFWRITE32", {kHdrOffWrite, 3}},
        {"HDR_SIGN", {kHdrSign, 0}},
    };
    static constexpr const char* kVariables[] = {
        "BLOCKS",   "BLOCKSIZE", "RELOCCNT", "SIZE",   "MINSTACK", "INITSS", "INITSP",
        "SIZEPARA", "CSSIZE",    "DSSIZE",   "SSSIZE", "ESSIZE",   "FSSIZE", "GSSIZE",
    };
    static constexpr const char* kEndings[] = {"8", "16", "32"};
    for (std::uint32_t v = 0; v < std::size(kVariables); ++v) {
        for (std::uint32_t e = 0; e < 3; ++e) {
            t.emplace(std::string("HDR_") + kVariables[v] + kEndings[e],
                      HeaderWord{kHdrBlocks + v, e + 1});
        }
    }
    return t;
}

std::uint32_t SizeOfCode(std::uint32_t code) {
    return code == 1 ? 1 : code == 2 ? 2 : 4;
}

// Mark A of the ZXF header: its end.
constexpr std::uint32_t kZxfEndMark = 1;

constexpr std::string_view kZxfSegmentNames[6] = {".CODE", ".DATA", ".STACK",
                                                  ".BSS",  ".FSEG", ".GSEG"};

// What the system variables are worked out from once the image is complete.
struct HeaderFacts {
    std::uint32_t total = 0; // bytes of header and image
    std::uint32_t headerSize = 0;
    std::uint32_t relocCount = 0;
    std::uint32_t stackSize = 0;
    std::array<std::uint32_t, 6> segmentBytes{};
};

// The value of system variable `kind` (HDR_BLOCKS and on) in the written header.
std::uint32_t SystemVariable(std::uint32_t kind, const HeaderFacts& f) {
    switch (kind) {
    case kHdrBlocks:
        return f.total / 512 + 1;
    case kHdrBlockSize:
        return f.total % 512;
    case kHdrRelocCount:
        return f.relocCount;
    case kHdrSize:
        return f.headerSize;
    case kHdrMinStack:
        return f.stackSize / 16;
    case kHdrInitSS:
        return (f.segmentBytes[0] + f.segmentBytes[1]) / 16 + 1;
    case kHdrInitSP:
        return f.stackSize;
    case kHdrSizePara:
        return f.headerSize / 16;
    default:
        return f.segmentBytes[(kind - kHdrCSSize) % 6];
    }
}

} // namespace

void HeaderModule::Clear() {
    memos_.fill(0);
    items_.clear();
    expanded_.clear();
    size_ = 0;
}

void HeaderModule::AddItem(std::uint32_t kind, std::uint32_t value, std::uint32_t arg,
                           const std::string& text, std::uint8_t op, std::uint32_t operand) {
    THeader item;
    item.Kind = kind;
    item.Value = value;
    item.Arg = arg;
    item.Text = text;
    CutShort(item.Text);
    item.Op = op;
    item.Operand = operand;
    items_.push_back(std::move(item));
    size_ = 1;
}

void HeaderModule::AddExpanded(std::uint32_t kind, std::uint32_t value, std::uint32_t arg,
                               std::uint32_t repeat) {
    THeader item;
    item.Kind = kind;
    item.Value = value;
    item.Arg = arg;
    item.Repeat = repeat;
    expanded_.push_back(std::move(item));
}

bool Assembler::ReadHeaderLetter(std::uint32_t& letter) {
    SkipBlanks();
    if (AtLineEnd()) {
        ReportError("System variable expected!");
        return false;
    }
    const char c = UpperChar(CurChar());
    AdvanceChar();
    if (c < 'A' || c > 'Z') {
        ReportError(Quoted(std::string(1, c)) + " is not a valid System variable!");
        return false;
    }
    letter = static_cast<std::uint32_t>(c - 'A' + 1);
    return true;
}

bool Assembler::ParseHeaderDirective() {
    if (lineWord1_.size() < 5 || lineWord1_.compare(0, 4, "HDR_") != 0) return false;
    static const HeaderTable kWords = MakeHeaderTable();
    const auto it = kWords.find(lineWord1_);
    if (it == kWords.end()) return false;
    const HeaderWord hw = it->second;
    if (hw.kind == kHdrText) return AddHeaderText();
    if (hw.kind == kHdrOffWrite) return AddHeaderOffWrite(hw.arg);
    std::uint32_t value = 0;
    std::uint32_t arg = hw.arg;
    if (!ReadHeaderOperands(hw.kind, value, arg)) return false;
    header_.AddItem(hw.kind, value, arg, {}, 0);
    return true;
}

// The number or marks of a header word; the system variables and HDR_SIGN have none.
bool Assembler::ReadHeaderOperands(std::uint32_t kind, std::uint32_t& value, std::uint32_t& arg) {
    switch (kind) {
    case kHdrByte:
    case kHdrWord:
    case kHdrDword:
    case kHdrRound:
    case kHdrFillTo:
        return static_cast<bool>(ParseRangedValue(kind == kHdrByte   ? 1
                                                  : kind == kHdrWord ? 2
                                                                     : 0,
                                                  value));
    case kHdrMemo:
        return ReadHeaderLetter(value);
    case kHdrMemoOffs:
        return ReadHeaderLetter(value) && ReadHeaderLetter(arg);
    default:
        return true;
    }
}

bool Assembler::AddHeaderText() {
    std::string text;
    if (!ParseStringExpr(text)) return false;
    header_.AddItem(kHdrText, 0, 0, text, 0);
    return true;
}

// HDR_OFFWRITE: a mark, then an optional operator and operand applied to its offset.
bool Assembler::AddHeaderOffWrite(std::uint32_t sizeCode) {
    std::uint32_t mark = 0;
    if (!ReadHeaderLetter(mark)) return false;
    std::uint32_t operand = 0;
    if (!ParseExpression(operand)) return false;
    // A division by zero would only show when the header is written.
    if ((LastOperator() == 2 || LastOperator() == 3) && operand == 0) {
        ReportError("Divide by 0!");
        return false;
    }
    header_.AddItem(kHdrOffWrite, mark, sizeCode,
                    operand == 0 ? std::string() : std::to_string(operand), LastOperator(),
                    operand);
    return true;
}

void HeaderModule::AddExeDescription() {
    AddItem(kHdrSign, 0, 0, {}, 0);
    for (std::uint32_t k :
         {kHdrBlockSize, kHdrBlocks, kHdrRelocCount, kHdrSizePara, kHdrMinStack}) {
        AddItem(k, 0, 2, {}, 0);
    }
    AddItem(kHdrWord, 0xFFFF, 0, {}, 0);
    AddItem(kHdrInitSS, 0, 2, {}, 0);
    AddItem(kHdrInitSP, 0, 2, {}, 0);
    AddItem(kHdrWord, 0, 0, {}, 0);
    AddItem(kHdrDword, 0, 0, {}, 0);
    AddItem(kHdrWord, 0x3E, 0, {}, 0);
    AddItem(kHdrFillTo, 0x3E, 0, {}, 0);
    AddItem(kHdrRelocTable, 0, 0, {}, 0);
    AddItem(kHdrFillTo, 0x200, 0, {}, 0);
    AddItem(kHdrRound, 16, 0, {}, 0);
}

// The built-in description of a ZXF header: the fixed part, then one entry a segment; mark A
// is the header's end, which the file offsets count from.
void Assembler::AddZxfHeader() {
    header_.AddItem(kHdrText, 0, 0, "ZXF_0.01", 0);
    header_.AddItem(kHdrText, 0, 0, settings_.ZxfString, 0);
    header_.AddItem(kHdrFillTo, 16, 0, {}, 0);
    header_.AddItem(kHdrOffWrite, kZxfEndMark, 3, {}, 0);
    header_.AddItem(kHdrDword, 0, 0, {}, 0);
    header_.AddItem(kHdrInitSP, 0, 3, {}, 0);
    header_.AddItem(kHdrDword, 0, 0, {}, 0);
    const std::uint32_t level = settings_.ProcessorLevel;
    header_.AddItem(kHdrDword, level < 4 ? 3 : level, 0, {}, 0);
    for (int i = 0; i < 3; ++i) header_.AddItem(kHdrDword, 0, 0, {}, 0);
    header_.AddItem(kHdrText, 0, 0, settings_.ZxfStub, 0);
    header_.AddItem(kHdrFillTo, 112, 0, {}, 0);
    for (std::uint32_t v : {0u, 0u, 6u, 0u}) header_.AddItem(kHdrDword, v, 0, {}, 0);
    std::uint32_t fileOffset = 0;
    std::uint32_t memoryOffset = 0;
    for (std::uint32_t i = 0; i < 6; ++i) {
        AddZxfSegmentEntry(i, fileOffset, memoryOffset);
        const TSegState& seg = code_.Segment(i);
        if (seg.WriteOut) fileOffset += seg.ByteCount;
        memoryOffset += seg.ByteCount;
    }
    header_.AddItem(kHdrRound, 16, 0, {}, 0);
    header_.AddItem(kHdrMemo, kZxfEndMark, 0, {}, 0);
}

// The 40 bytes that describe segment i, whose bytes start fileOffset past the header's end in
// the file and memoryOffset into the image.
void Assembler::AddZxfSegmentEntry(std::uint32_t i, std::uint32_t fileOffset,
                                   std::uint32_t memoryOffset) {
    const TSegState& seg = code_.Segment(i);
    header_.AddItem(kHdrText, 0, 0, std::string(kZxfSegmentNames[i]), 0);
    header_.AddItem(kHdrFillTo, 128 + 40 * i + 8, 0, {}, 0);
    header_.AddItem(kHdrOffWrite, kZxfEndMark, 3,
                    fileOffset == 0 ? std::string() : std::to_string(fileOffset),
                    fileOffset == 0 ? 0 : 6, fileOffset);
    header_.AddItem(kHdrDword, 0, 0, {}, 0);
    header_.AddItem(kHdrDword, memoryOffset, 0, {}, 0);
    header_.AddItem(kHdrDword, 0, 0, {}, 0);
    header_.AddItem(kHdrDword, seg.ByteCount, 0, {}, 0);
    header_.AddItem(kHdrDword, 0, 0, {}, 0);
    header_.AddItem(kHdrByte, seg.WriteOut ? 1 : 0, 0, {}, 0);
    header_.AddItem(kHdrByte, seg.Use32 ? 1 : 0, 0, {}, 0);
    header_.AddItem(kHdrDword, 0, 0, {}, 0);
    header_.AddItem(kHdrWord, 0, 0, {}, 0);
}

// Counts n more header bytes; false (with a fatal error) beyond the size limit.
bool HeaderModule::Grow(std::uint64_t& size, std::uint64_t n, Diagnostics& diag) {
    size += n;
    if (size <= kSizeLimit) return true;
    diag.ReportFatalError("Size limit exceeded!");
    return false;
}

bool HeaderModule::AddZeros(std::uint64_t& size, std::uint64_t n, Diagnostics& diag) {
    if (n == 0) return true;
    if (!Grow(size, n, diag)) return false;
    AddExpanded(kHdrByte, 0, 0, static_cast<std::uint32_t>(n));
    return true;
}

// Expands one item of the description at header offset size, which it advances.
bool HeaderModule::ExpandItem(const THeader& item, const std::array<std::uint32_t, 6>& bases,
                              const std::vector<TReloc>& relocs, std::uint64_t& size,
                              Diagnostics& diag) {
    switch (item.Kind) {
    case kHdrByte:
    case kHdrWord:
    case kHdrDword:
        if (!Grow(size, SizeOfCode(item.Kind), diag)) return false;
        expanded_.push_back(item);
        return true;
    case kHdrText:
        if (!Grow(size, item.Text.size(), diag)) return false;
        for (const char c : item.Text) {
            AddExpanded(kHdrByte, static_cast<unsigned char>(c), 0);
        }
        return true;
    case kHdrRelocTable:
        if (!Grow(size, 4 * static_cast<std::uint64_t>(relocs.size()), diag)) return false;
        for (const TReloc& r : relocs) {
            // Offset in the low word, paragraph of the 64 KiB block in the high word.
            const std::uint32_t linear = bases[r.Segment % 6] + r.Location;
            AddExpanded(kHdrDword, (linear & 0xFFFF) | ((linear >> 16) << 28), 0);
        }
        return true;
    case kHdrRound:
        if (item.Value <= 1 || size % item.Value == 0) return true;
        return AddZeros(size, item.Value - size % item.Value, diag);
    case kHdrFillTo:
        return size >= item.Value || AddZeros(size, item.Value - size, diag);
    case kHdrMemo:
        memos_[(item.Value - 1) % 26] = static_cast<std::uint32_t>(size);
        return true;
    case kHdrMemoOffs:
        memos_[(item.Value - 1) % 26] =
            static_cast<std::uint32_t>(size) - memos_[(item.Arg - 1) % 26];
        return true;
    case kHdrSign:
        if (!Grow(size, 2, diag)) return false;
        AddExpanded(kHdrByte, 0x4D, 0);
        AddExpanded(kHdrByte, 0x5A, 0);
        return true;
    default: // marks written later and the system variables
        if (!Grow(size, SizeOfCode(item.Arg), diag)) return false;
        expanded_.push_back(item);
        return true;
    }
}

bool HeaderModule::Expand(const std::array<std::uint32_t, 6>& bases,
                          const std::vector<TReloc>& relocs, Diagnostics& diag) {
    if (size_ == 0) return true;
    std::uint64_t size = 0;
    for (const THeader& item : items_) {
        if (!ExpandItem(item, bases, relocs, size, diag)) return false;
    }
    size_ = static_cast<std::uint32_t>(size);
    return true;
}

bool Assembler::BuildFormatHeader() {
    if (!header_.HasItems() && settings_.HeaderKind == 1) {
        header_.AddExeDescription();
    } else if (!header_.HasItems() && settings_.HeaderKind == 5) {
        AddZxfHeader();
    }
    return header_.Expand(SegmentBases(false), code_.Relocations(), diag_);
}

std::string Assembler::WriteHeader() {
    HeaderFacts facts;
    facts.total = header_.Size() + ImageSize();
    facts.headerSize = header_.Size();
    facts.relocCount = static_cast<std::uint32_t>(code_.Relocations().size());
    facts.stackSize = settings_.StackSize;
    facts.segmentBytes = code_.ByteCounts();
    std::string out;
    out.reserve(header_.Size());
    for (const THeader& item : header_.Expanded()) {
        std::uint32_t value = item.Value;
        std::uint32_t size = SizeOfCode(item.Kind);
        if (item.Kind == kHdrOffWrite) {
            value = header_.Mark(item.Value);
            if (item.Op != 0) value = ApplyOperator(value, item.Op, item.Operand);
            size = SizeOfCode(item.Arg);
        } else if (item.Kind > kHdrDword) {
            value = SystemVariable(item.Kind, facts);
            size = SizeOfCode(item.Arg);
        }
        for (std::uint32_t r = 0; r < item.Repeat; ++r) AppendLow(out, value, size);
    }
    return out;
}

} // namespace con
