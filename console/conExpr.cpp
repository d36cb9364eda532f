// Expressions: unsigned 32-bit values that wrap, string expressions and range checks.
#include "conExpr.h"

#include <array>

#include "conAssembler.h"

namespace con {

namespace {

std::uint8_t WordOperator(std::string_view token) {
    if (WordIs(token, "DIV")) return 2;
    if (WordIs(token, "MOD")) return 3;
    if (WordIs(token, "SHL")) return 4;
    if (WordIs(token, "SHR")) return 5;
    return 0;
}

std::uint32_t Power(std::uint32_t base, std::uint32_t exponent) {
    if (exponent == 0) return 0; // the language's rule, not 1
    std::uint32_t result = 1;
    while (exponent != 0) {
        if ((exponent & 1u) != 0) result *= base;
        base *= base;
        exponent >>= 1;
    }
    return result;
}

} // namespace

std::uint32_t Assembler::ApplyOperator(std::uint32_t left, std::uint8_t op, std::uint32_t right) {
    switch (op) {
    case 1:
        return left * right;
    case 2:
        if (right == 0) {
            ReportError("Divide by 0!");
            return left;
        }
        return left / right;
    case 3:
        if (right == 0) {
            ReportError("Divide by 0!");
            return left;
        }
        return left % right;
    case 4:
        return left << (right % 32);
    case 5:
        return left >> (right % 32);
    case 6:
        return left + right;
    case 7:
        return left - right;
    case 8:
        return Power(left, right);
    default:
        return left;
    }
}

// A number with no operator after it, as most operands are, without the levels of ParseSum;
// anything else is read again by them.
inline std::uint32_t Assembler::ParseLoneNumber() {
    const std::uint32_t start = Frame().position;
    const std::uint32_t value = ParseNumber();
    if (LineFailed()) return value;
    SkipBlanks();
    const char c = CurChar();
    if (!IsAddOp(c) && !IsMulOp(c) && c != '^' && !IsNameStartChar(c)) return value;
    Frame().position = start;
    return ParseSum();
}

std::uint32_t Assembler::RangedValue(std::uint8_t rangeKind) {
    SkipBlanks();
    const std::uint32_t value =
        LineFailed() || !IsDigit(CurChar()) ? ParseSum() : ParseLoneNumber();
    if (LineFailed()) return value;
    if (rangeKind == 1 && !(value <= 255 || value >= 4294967168u)) {
        ReportError("BYTE value expected (-128 to 255)!");
    } else if (rangeKind == 2 && !(value <= 65535 || value >= 4294934528u)) {
        ReportError("WORD value expected (-32768 to 65535)!");
    }
    return value;
}

std::uint32_t Assembler::ExpressionValue() {
    expr_.SetLastOperator(0);
    SkipBlanks();
    std::uint8_t op = 0;
    switch (CurChar()) {
    case '+':
        op = 6;
        break;
    case '-':
        op = 7;
        break;
    case '*':
        op = 1;
        break;
    case '/':
        op = 2;
        break;
    case '^':
        op = 8;
        break;
    default:
        break;
    }
    if (AtLineEnd()) op = 0;
    if (op == 0) {
        // Only a name can be an operator word.
        if (AtLineEnd() || !IsNameStartChar(CurChar())) return 0;
        const std::uint32_t saved = Frame().position;
        op = WordOperator(ScanToken());
        if (op == 0) {
            Frame().position = saved;
            return 0;
        }
    }
    expr_.SetLastOperator(op);
    AdvanceChar(); // the operator character, or the one after an operator word
    SkipBlanks();
    return ParseSum();
}

std::uint32_t Assembler::ParseSum() {
    std::uint32_t value = ParseTerm();
    while (!LineFailed()) {
        SkipBlanks();
        const char c = CurChar();
        if (AtLineEnd() || !IsAddOp(c)) break;
        AdvanceChar();
        const std::uint32_t right = ParseTerm();
        value = ApplyOperator(value, c == '+' ? 6 : 7, right);
    }
    return value;
}

std::uint32_t Assembler::ParseTerm() {
    std::uint32_t value = ParsePower();
    while (!LineFailed()) {
        SkipBlanks();
        const char c = CurChar();
        if (!AtLineEnd() && IsMulOp(c)) {
            AdvanceChar();
            const std::uint32_t right = ParsePower();
            value = ApplyOperator(value, c == '*' ? 1 : 2, right);
            continue;
        }
        if (AtLineEnd() || !IsNameStartChar(c)) break; // only a name can be an operator word
        const std::uint32_t saved = Frame().position;
        const std::uint8_t op = WordOperator(ScanToken());
        if (op == 0) {
            Frame().position = saved;
            break;
        }
        const std::uint32_t right = ParsePower();
        value = ApplyOperator(value, op, right);
    }
    return value;
}

std::uint32_t Assembler::ParsePower() {
    std::uint32_t value = ParseUnary();
    while (!LineFailed()) {
        SkipBlanks();
        if (AtLineEnd() || CurChar() != '^') break;
        AdvanceChar();
        const std::uint32_t right = ParseFactor();
        value = ApplyOperator(value, 8, right);
    }
    return value;
}

std::uint32_t Assembler::ParseUnary() {
    if (LineFailed()) return 0;
    SkipBlanks();
    if (!AtLineEnd() && CurChar() == '+') {
        AdvanceChar();
        SkipBlanks();
    }
    if (!AtLineEnd() && CurChar() == '-') {
        AdvanceChar();
        return 0u - ParseFactor();
    }
    return ParseFactor();
}

std::uint32_t Assembler::ParseFactor() {
    if (LineFailed()) return 0;
    SkipBlanks();
    if (!AtLineEnd() && CurChar() == '(') {
        AdvanceChar();
        const std::uint32_t value = ParseSum();
        if (LineFailed()) return value;
        SkipBlanks();
        if (AtLineEnd() || CurChar() != ')') {
            ReportError(") expected!");
            return value;
        }
        AdvanceChar();
        return value;
    }
    return ParsePrimary();
}

// A string of up to four characters, the first in the low byte.
std::uint32_t Assembler::ParseCharacterValue() {
    std::string text;
    if (!ParseStringExpr(text)) return 0;
    if (text.size() > 4) {
        ReportError("String value too long!");
        return 0;
    }
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    }
    return value;
}

// %binary or ~octal digits.
std::uint32_t Assembler::ParseBinaryOrOctal(bool binary) {
    AdvanceChar();
    std::string digits;
    while (!AtLineEnd() && (binary ? IsBinDigit(CurChar()) : IsOctDigit(CurChar()))) {
        digits.push_back(CurChar());
        AdvanceChar();
    }
    if (digits.empty()) {
        ReportError(binary ? "Binary value expected!" : "Octal value expected!");
        return 0;
    }
    return binary ? BinToNumber(digits) : OctToNumber(digits);
}

// OFFSET name, VALUE name, or an equate: a value, or a string of up to four characters with
// the first in the high byte.
std::uint32_t Assembler::ParseNamedValue() {
    const std::string token = GetToken();
    if (LineFailed()) return 0;
    if (WordIs(token, "OFFSET") || WordIs(token, "VALUE")) {
        const std::string name = GetToken();
        if (name.empty()) {
            ReportError("Identifier expected after " + token + "!");
            return 0;
        }
        const TIdentData* d = idents_.FindData(name);
        if (d == nullptr) {
            ReportError("Identifier " + Quoted(name) + " does not exists!");
            return 0;
        }
        return WordIs(token, "OFFSET") ? d->value1 : d->value2;
    }
    const TIdentData* d = idents_.FindData(token);
    if (d == nullptr) {
        ReportError("Identifier " + Quoted(token) + " does not exists!");
        return 0;
    }
    if (d->kind == kValueEquate) return d->value2;
    if (d->kind == kStringEquate) {
        if (d->textLength > 4) {
            ReportError("String equate too long " + Quoted(token) + "!");
            return 0;
        }
        std::uint32_t value = 0;
        const std::string_view text = idents_.TextOf(*d);
        for (std::size_t i = 0; i < d->textLength && i < text.size(); ++i) {
            value = (value << 8) | static_cast<unsigned char>(text[i]);
        }
        return value;
    }
    ReportError("Identifier is not an equate " + Quoted(token) + "!");
    return 0;
}

std::uint32_t Assembler::ParsePrimary() {
    SkipBlanks();
    if (AtLineEnd()) {
        ReportError("Value expected!");
        return 0;
    }
    const char first = CurChar();
    if (first == '$') {
        AdvanceChar();
        if (!AtLineEnd() && CurChar() == '$') {
            AdvanceChar();
            return 0;
        }
        return code_.CurrentLocation(false);
    }
    if (first == '\'' || first == '"') return ParseCharacterValue();
    if (first == '%' || first == '~') return ParseBinaryOrOctal(first == '%');
    if (IsNameStartChar(first)) return ParseNamedValue();
    return ParseNumber();
}

// The hexadecimal digits after a 0x prefix (no suffix), from position pos.
std::uint32_t Assembler::ParsePrefixedHex(std::uint32_t pos) {
    TSourceFrame& f = Frame();
    const char* text = f.text.data();
    const std::uint32_t length = f.length;
    std::array<char, kMaxShort> digits;
    std::size_t count = 0;
    while (pos - 1 < length && count < digits.size() && IsHexDigit(text[pos - 1])) {
        digits[count++] = text[pos - 1];
        ++pos;
    }
    f.position = pos;
    if (count == 0) {
        ReportError("Hexadecimal value expected!");
        return 0;
    }
    return HexToNumber(std::string_view(digits.data(), count));
}

namespace {
// A number's characters: digit values 0-15, then the h suffix, the x of 0x and the rest.
constexpr std::uint8_t kHexSuffix = 16;
constexpr std::uint8_t kHexPrefix = 17;
constexpr std::uint8_t kNoDigit = 18;
constexpr std::array<std::uint8_t, 256> MakeNumberChars() {
    std::array<std::uint8_t, 256> t{};
    t.fill(kNoDigit);
    for (int c = '0'; c <= '9'; ++c)
        t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - '0');
    for (int c = 0; c < 6; ++c) {
        t[static_cast<std::size_t>('A' + c)] = static_cast<std::uint8_t>(10 + c);
        t[static_cast<std::size_t>('a' + c)] = static_cast<std::uint8_t>(10 + c);
    }
    t['H'] = t['h'] = kHexSuffix;
    t['X'] = t['x'] = kHexPrefix;
    return t;
}
constexpr std::array<std::uint8_t, 256> kNumberChars = MakeNumberChars();
} // namespace

std::uint32_t Assembler::ParseNumber() {
    // The digits are read straight from the line; it holds at most kMaxShort characters.
    TSourceFrame& f = Frame();
    const char* text = f.text.data();
    const std::uint32_t length = f.length;
    std::uint32_t pos = f.position;
    std::size_t count = 0;
    bool hex = false;
    bool suffix = false;
    // Read as hexadecimal (modulo 2^32, as HexToNumber) and as decimal on the way, in case an
    // h follows or not; a decimal past the limit stays past it.
    constexpr std::uint64_t kDecimalLimit = 2147483647u;
    std::uint32_t hexValue = 0;
    std::uint64_t decimal = 0;
    while (pos - 1 < length && count < kMaxShort) {
        const std::uint8_t d = kNumberChars[static_cast<unsigned char>(text[pos - 1])];
        if (d < 16) {
            if (d >= 10) {
                hex = true;
            } else if (decimal <= kDecimalLimit) {
                decimal = decimal * 10 + d;
            }
            hexValue = hexValue * 16 + d;
            ++count;
        } else if (d == kHexSuffix) {
            hex = true;
            suffix = true;
            ++pos;
            break;
        } else {
            // Only a lone 0 before the x makes a prefix.
            if (d == kHexPrefix && count == 1 && hexValue == 0) return ParsePrefixedHex(pos + 1);
            break;
        }
        ++pos;
    }
    f.position = pos;
    if (count == 0) {
        ReportError(hex ? "Hexadecimal value expected!" : "Value expected!");
        return 0;
    }
    if (hex && !suffix) {
        ReportError("\"h\" not found in hexadecimal number!");
        return 0;
    }
    if (hex) return hexValue;
    if (decimal > kDecimalLimit) {
        ReportError("Value expected!");
        return 0;
    }
    return static_cast<std::uint32_t>(decimal);
}

std::string Assembler::StringExprValue() {
    std::string result;
    for (;;) {
        SkipBlanks();
        const char c = CurChar();
        if (!AtLineEnd() && (c == '\'' || c == '"')) {
            AdvanceChar();
            std::string piece;
            while (!AtLineEnd() && CurChar() != c) {
                piece.push_back(CurChar());
                AdvanceChar();
            }
            if (AtLineEnd()) {
                ReportError(std::string("Right \"") + c + "\" expected!");
                return result;
            }
            AdvanceChar();
            result += piece;
        } else {
            const std::string token = GetToken();
            if (token.empty()) {
                ReportError("String is expected!");
                return result;
            }
            const TIdentData* d = idents_.FindData(token);
            if (d == nullptr) {
                ReportError("Identifier does not exists " + Quoted(token) + "!");
                return result;
            }
            if (d->kind == kStringEquate) {
                result += idents_.TextOf(*d);
            } else if (d->kind == kValueEquate) {
                result += std::to_string(d->value2);
            } else {
                ReportError("Identifier is not an equate " + Quoted(token) + "!");
                return result;
            }
        }
        CutShort(result);
        SkipBlanks();
        if (AtLineEnd() || CurChar() != '+') break;
        AdvanceChar();
    }
    return result;
}

} // namespace con
