// Data lists of DB, DW, DD, DQ, DF, DP and DT.
#include "conAssembler.h"

namespace con {

namespace {

constexpr std::uint32_t kClassBytes[7] = {1, 2, 4, 8, 6, 6, 10};

// The items one value becomes: the first carries the value, the others are zero fillers.
struct ClassRow {
    std::uint32_t first; // kind of a constant; a reference uses the MEM kind of that size
    std::uint32_t fillers[2];
    std::uint32_t fillerCount;
};
constexpr ClassRow kRows[7] = {
    {kCodeByte, {0, 0}, 0},
    {kCodeWord, {0, 0}, 0},
    {kCodeDword, {0, 0}, 0},
    {kCodeDword, {kCodeDword, 0}, 1},
    {kCodeDword, {kCodeWord, 0}, 1},
    {kCodeDword, {kCodeWord, 0}, 1},
    {kCodeDword, {kCodeDword, kCodeWord}, 2},
};

std::uint8_t RangeOf(std::uint8_t sizeClass) {
    return sizeClass == 0 ? 1 : sizeClass == 1 ? 2 : 0;
}

} // namespace

// A list's value, stored in place when it is a plain byte, word or dword that joins the open
// run (nearly every one); anything else as EmitDataValue stores it.
inline void Assembler::EmitListValue(std::uint8_t sizeClass, std::uint32_t value) {
    const ClassRow& row = kRows[sizeClass];
    const std::uint8_t segment = code_.Current();
    const std::uint32_t size = kClassBytes[sizeClass];
    if (row.fillerCount == 0 &&
        static_cast<std::uint64_t>(code_.Segment(segment).ByteCount) + size <= kSizeLimit &&
        code_.AppendToOpenRun(segment, row.first, value)) {
        code_.Advance(segment, size);
        return;
    }
    EmitDataValue(sizeClass, value);
}

void Assembler::EmitDataValue(std::uint8_t sizeClass, std::uint32_t value, std::uint32_t repeat) {
    if (repeat == 0) return;
    const std::uint32_t size = kClassBytes[sizeClass];
    if (!CheckGrowth(code_.Current(), static_cast<std::uint64_t>(size) * repeat)) return;
    const ClassRow& row = kRows[sizeClass];
    if (row.fillerCount == 0 || repeat == 1 || value == 0) {
        if (row.fillerCount == 0) {
            // A plain byte, word or dword mostly joins the open run: no call for it.
            if (!code_.AppendToRun(code_.Current(), row.first, value, repeat))
                EmitCode(kCurrentSegment, row.first, {}, value, 0, 0, repeat);
        } else if (value == 0 && repeat > 1) {
            // Zeros of any width are zero bytes.
            EmitCode(kCurrentSegment, kCodeByte, {}, 0, 0, 0, size * repeat);
        } else {
            EmitCode(kCurrentSegment, row.first, {}, value, 0, 0);
            for (std::uint32_t i = 0; i < row.fillerCount; ++i) {
                EmitCode(kCurrentSegment, row.fillers[i], {}, 0, 0, 0);
            }
        }
        AdvanceLocation(size * repeat);
        return;
    }
    for (std::uint32_t r = 0; r < repeat; ++r) {
        EmitCode(kCurrentSegment, row.first, {}, value, 0, 0);
        for (std::uint32_t i = 0; i < row.fillerCount; ++i) {
            EmitCode(kCurrentSegment, row.fillers[i], {}, 0, 0, 0);
        }
        AdvanceLocation(size);
    }
}

void Assembler::EmitDataRef(std::uint8_t sizeClass, const std::string& name, std::uint32_t operand,
                            std::uint8_t op, std::uint32_t repeat) {
    if (repeat == 0) return;
    const std::uint32_t size = kClassBytes[sizeClass];
    if (!CheckGrowth(code_.Current(), static_cast<std::uint64_t>(size) * repeat)) return;
    const ClassRow& row = kRows[sizeClass];
    // MEM8, MEM16 or MEM32 by the width of the first item.
    const std::uint32_t kind = kMem8Name + (row.first - kCodeByte);
    if (row.fillerCount == 0) {
        EmitCode(kCurrentSegment, kind, name, operand, 0, op, repeat);
        AdvanceLocation(size * repeat);
        return;
    }
    for (std::uint32_t r = 0; r < repeat; ++r) {
        EmitCode(kCurrentSegment, kind, name, operand, 0, op);
        for (std::uint32_t i = 0; i < row.fillerCount; ++i) {
            EmitCode(kCurrentSegment, row.fillers[i], {}, 0, 0, 0);
        }
        AdvanceLocation(size);
    }
}

void Assembler::EmitDataString(std::uint8_t sizeClass, std::string_view text,
                               std::uint32_t repeat) {
    const std::uint64_t bytes =
        static_cast<std::uint64_t>(kClassBytes[sizeClass]) * text.size() * repeat;
    if (!CheckGrowth(code_.Current(), bytes)) return;
    if (text.size() == 1) {
        EmitDataValue(sizeClass, static_cast<unsigned char>(text[0]), repeat);
        return;
    }
    for (std::uint32_t r = 0; r < repeat && !LineFailed(); ++r) {
        for (char c : text) EmitDataValue(sizeClass, static_cast<unsigned char>(c));
    }
}

void Assembler::ParseDataList(std::uint8_t sizeClass) {
    const std::uint8_t range = RangeOf(sizeClass);
    for (;;) {
        SkipBlanks();
        const std::uint32_t start = Frame().position;
        // A number is no word the scanner reads: its value comes at once.
        if (!aliases_.HasWords() && !AtLineEnd() && IsDigit(CurChar())) {
            std::uint32_t value = 0;
            if (!ParseRangedValue(range, value)) return;
            EmitListValue(sizeClass, value);
        } else if (const std::string_view token = ScanToken(); WordIs(token, "?")) {
            // (The token is valid until the next one: a reference keeps a copy.)
            EmitDataValue(sizeClass, 0);
        } else if (WordIs(token, "DUP")) {
            ParseRepeatedItem(sizeClass, range);
        } else {
            const bool named =
                !token.empty() && !WordIs(token, "OFFSET") && !WordIs(token, "VALUE");
            const TIdentData* d = named ? idents_.FindData(token) : nullptr;
            if (named && d != nullptr && d->kind == kStringEquate) {
                EmitDataString(sizeClass, idents_.TextOf(*d).substr(0, d->textLength), 1);
            } else if (named && (d == nullptr || d->kind != kValueEquate)) {
                const std::string name(token);
                std::uint32_t operand = 0;
                if (!ParseExpression(operand)) return;
                EmitDataRef(sizeClass, name, operand, LastOperator());
            } else {
                Frame().position = start;
                SkipBlanks();
                if (!AtLineEnd() && CurChar() == '\'') {
                    std::string text;
                    if (!ParseStringExpr(text)) return;
                    EmitDataString(sizeClass, text, 1);
                } else {
                    std::uint32_t value = 0;
                    if (!ParseRangedValue(range, value)) return;
                    EmitDataValue(sizeClass, value);
                }
            }
        }
        if (LineFailed()) return;
        SkipBlanks();
        if (AtLineEnd() || CurChar() != ',') return;
        AdvanceChar();
    }
}

void Assembler::ParseRepeatedItem(std::uint8_t sizeClass, std::uint8_t range) {
    auto readCount = [&](std::uint32_t& count) {
        SkipBlanks();
        if (AtLineEnd() || CurChar() != ':') {
            ReportError("\":\" expected!");
            return false;
        }
        AdvanceChar();
        if (!ParseRangedValue(0, count)) return false;
        if (count > kSizeLimit) {
            ReportError("Size limit exceeded!");
            return false;
        }
        return true;
    };
    SkipBlanks();
    std::uint32_t count = 0;
    const char c = CurChar();
    if (!AtLineEnd() && (c == '\'' || c == '"')) {
        std::string text;
        if (!ParseStringExpr(text) || !readCount(count)) return;
        EmitDataString(sizeClass, text, count);
        return;
    }
    const std::uint32_t start = Frame().position;
    const std::string token = GetToken();
    const bool named = !token.empty() && !WordIs(token, "OFFSET") && !WordIs(token, "VALUE");
    const TIdentData* d = named ? idents_.FindData(token) : nullptr;
    if (named && (d == nullptr || (d->kind != kValueEquate && d->kind != kStringEquate))) {
        std::uint32_t operand = 0;
        const Status read = ParseExpression(operand);
        const std::uint8_t op = LastOperator();
        if (!read || !readCount(count)) return;
        EmitDataRef(sizeClass, token, operand, op, count);
        return;
    }
    Frame().position = start;
    std::uint32_t value = 0;
    if (!ParseRangedValue(range, value) || !readCount(count)) return;
    EmitDataValue(sizeClass, value, count);
}

} // namespace con
