#include "asmParse.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "Engine.h"
#include "asmAlias.h"
#include "asmConv.h"
#include "asmError.h"
#include "asmEval.h"
#include "asmGen.h"
#include "asmScan.h"

namespace engine {

void LineSkipChar(Engine& e, char c) {
    LineSkipBlanks(e);
    while (!AtEndOfLine(e) && LineChar(e) == c) LineNextChar(e);
}

namespace {

// What LineGetNameInto does after reading a name: name aliases, then the tilde and the
// words of the parser and the dynamic arrays.
[[gnu::noinline]] void AfterName(Engine& e, std::string& out) {
    if (!out.empty() && !e.Aliases.AliasTable.empty()) {
        if (const std::string* target = FindAlias(e.Aliases, out)) out = *target;
    }
    if (out.size() <= 2 && !out.empty() && out[0] == '~' && (out.size() == 1 || out[1] == '~'))
        ReportAsmError(e, "Illegal use of [ ~ ]!");
    if (out.size() > 1 && out[0] == '@') {
        if (out == "@PARSENAME@")
            out = ParserLastName(e.Gen);
        else if (out == "@ITEMNAME@")
            out = DynArrayItemName(e.Gen);
    }
}

// LineGetNameInto for any line: character aliases and tildes. The same characters LineChar
// gives (aliased, CR past the end), read in one local loop.
[[gnu::noinline]] void GetNameAnyway(Engine& e, TSource& src, std::string& out) {
    const std::string_view text = src.LineText();
    const std::array<std::int16_t, 256>& map = e.Aliases.CharMap;
    const std::int64_t length = src.length;
    std::int64_t pos = src.position;
    auto at = [&](std::int64_t p) {
        if (p > length || p < 1) return '\r';
        const char c = text[static_cast<std::size_t>(p - 1)];
        const std::int16_t t = map[static_cast<unsigned char>(c)];
        return t < 0 ? c : static_cast<char>(t);
    };
    char c = at(pos);
    while (IsBlank(c)) c = at(++pos);
    if (IsNameStart(c)) {
        const std::int64_t start = pos;
        bool tilde = false;
        for (; IsNameCharacter(c); c = at(++pos)) tilde = tilde || c == '~';
        if (!tilde) {
            for (std::int64_t p = start; p < pos; ++p) out += UpperChar(at(p));
        } else {
            for (pos = start, c = at(pos); IsNameCharacter(c); c = at(++pos)) {
                if (c != '~') {
                    out += UpperChar(c);
                } else if (out.empty() || out == "~") {
                    out += '~';
                } else {
                    src.position = pos;
                    ReportAsmError(e, "Illegal use of [ ~ ]!");
                }
            }
        }
    }
    src.position = pos;
}

// A name of plain characters that the word ends with, upper-cased into out; false when the
// word holds more (a tilde), which only the full reader handles. i ends after the name.
bool TakePlainName(const char* text, std::size_t& i, std::size_t end, std::string& out) {
    const std::size_t start = i;
    while (i < end && IsPlainNameCharacter(text[i])) ++i;
    if (i < end && IsNameCharacter(text[i])) return false;
    out.resize(i - start);
    for (std::size_t k = start; k < i; ++k) out[k - start] = UpperChar(text[k]);
    return true;
}

} // namespace

void LineGetNameInto(Engine& e, std::string& out) {
    out.clear();
    TSource& src = CurrentSource(e.Src);
    if (src.position >= 1 && e.Aliases.CharAliasTable.empty()) {
        // The bytes as they stand, and a name without a tilde (the common one) taken in place.
        const char* const text = src.LineText().data();
        const auto end = static_cast<std::size_t>(std::max<std::int64_t>(src.length, 0));
        std::size_t i = SkipBlanksIn(text, static_cast<std::size_t>(src.position - 1), end);
        if (i >= end || !IsNameStart(text[i])) {
            src.position = static_cast<std::int64_t>(i) + 1;
            return;
        }
        if (TakePlainName(text, i, end, out)) {
            src.position = static_cast<std::int64_t>(i) + 1;
            if (!e.Aliases.AliasTable.empty() || out[0] == '@') AfterName(e, out);
            return;
        }
    }
    GetNameAnyway(e, src, out);
    AfterName(e, out);
}

std::string_view LineGetNameView(Engine& e) {
    TSource& src = CurrentSource(e.Src);
    if (src.position >= 1 && e.Aliases.CharAliasTable.empty() && e.Aliases.AliasTable.empty()) {
        const char* const text = src.LineText().data();
        const auto end = static_cast<std::size_t>(std::max<std::int64_t>(src.length, 0));
        std::size_t i = SkipBlanksIn(text, static_cast<std::size_t>(src.position - 1), end);
        if (i >= end || !IsNameStart(text[i])) {
            src.position = static_cast<std::int64_t>(i) + 1;
            return {};
        }
        const std::size_t start = i;
        unsigned seen = 0;
        for (; i < end; ++i) {
            const unsigned c = NameClasses[static_cast<unsigned char>(text[i])];
            if ((c & 4) == 0) break;
            seen |= c;
        }
        if ((seen & 8) == 0 && text[start] != '@' && (i >= end || !IsNameCharacter(text[i]))) {
            src.position = static_cast<std::int64_t>(i) + 1;
            return {text + start, i - start};
        }
    }
    LineGetNameInto(e, e.Parse.ViewedName);
    return e.Parse.ViewedName;
}

std::string LineGetName(Engine& e) {
    std::string name;
    LineGetNameInto(e, name);
    return name;
}

namespace {

// LineNextNameMayBe over the bytes as they stand (no aliases), from index i.
bool PlainNameMayBe(const char* text, std::size_t i, std::size_t end, std::string_view a,
                    std::string_view b) {
    i = SkipBlanksIn(text, i, end);
    if (i >= end || !IsNameStart(text[i])) return false; // no name: the empty word
    if (text[i] == '@') return true;
    const std::size_t start = i;
    while (i < end && IsPlainNameCharacter(text[i])) ++i;
    if (i < end && text[i] == '~') return true;
    auto is = [&](std::string_view keyword) {
        if (i - start != keyword.size()) return false;
        for (std::size_t k = 0; k < keyword.size(); ++k)
            if (UpperChar(text[start + k]) != keyword[k]) return false;
        return true;
    };
    return is(a) || is(b);
}

} // namespace

bool LineNextNameMayBe(const Engine& e, std::string_view a, std::string_view b) {
    const TSource& src = CurrentSource(e.Src);
    if (src.position < 1 || !e.Aliases.CharAliasTable.empty() || !e.Aliases.AliasTable.empty())
        return true;
    const auto end = static_cast<std::size_t>(std::max<std::int64_t>(src.length, 0));
    return PlainNameMayBe(src.LineText().data(), static_cast<std::size_t>(src.position - 1), end, a,
                          b);
}

bool LineGetNameThenMayBe(Engine& e, std::string& out, std::string_view a, std::string_view b) {
    TSource& src = CurrentSource(e.Src);
    if (src.position >= 1 && e.Aliases.CharAliasTable.empty() && e.Aliases.AliasTable.empty()) {
        const char* const text = src.LineText().data();
        const auto end = static_cast<std::size_t>(std::max<std::int64_t>(src.length, 0));
        std::size_t i = SkipBlanksIn(text, static_cast<std::size_t>(src.position - 1), end);
        if (i >= end || !IsNameStart(text[i])) {
            out.clear();
            src.position = static_cast<std::int64_t>(i) + 1;
            return false; // no name, and so none after it
        }
        if (text[i] != '@' && TakePlainName(text, i, end, out)) {
            src.position = static_cast<std::int64_t>(i) + 1;
            return PlainNameMayBe(text, i, end, a, b);
        }
    }
    LineGetNameInto(e, out);
    return LineNextNameMayBe(e, a, b);
}

std::string LineGetQuoted(Engine& e) {
    LineSkipBlanks(e);
    const char mark = LineChar(e);
    std::string text;
    if (mark != '"' && mark != '\'') return text;
    LineNextChar(e);
    for (;;) {
        if (AtEndOfLine(e)) {
            ReportAsmError(e, std::string("Expected [ ") + mark + " ]!");
            return text;
        }
        const char c = LineChar(e);
        LineNextChar(e);
        if (c == mark) return text;
        text += c;
    }
}

void LineGetWordInto(Engine& e, std::string& word) {
    // One local loop over the same characters LineChar gives, as in LineGetNameInto.
    word.clear();
    TSource& src = CurrentSource(e.Src);
    const std::string_view text = src.LineText();
    const std::array<std::int16_t, 256>& map = e.Aliases.CharMap;
    const std::int64_t length = src.length;
    auto at = [&](std::int64_t p) {
        if (p > length || p < 1) return '\r';
        const char c = text[static_cast<std::size_t>(p - 1)];
        const std::int16_t t = map[static_cast<unsigned char>(c)];
        return t < 0 ? c : static_cast<char>(t);
    };
    std::int64_t pos = src.position;
    if (pos >= 1 && e.Aliases.CharAliasTable.empty()) {
        // No character aliases: the bytes as they stand.
        auto i = static_cast<std::size_t>(pos - 1);
        const auto end = static_cast<std::size_t>(std::max<std::int64_t>(length, 0));
        while (i < end && IsBlank(text[i])) ++i;
        const std::size_t first = i;
        // The word ends at the first space or tab.
        if (i < end) {
            const char* from = text.data() + i;
            const void* space = std::memchr(from, ' ', end - i);
            const std::size_t n =
                space ? static_cast<std::size_t>(static_cast<const char*>(space) - from) : end - i;
            const void* tab = std::memchr(from, '\t', n);
            i += tab ? static_cast<std::size_t>(static_cast<const char*>(tab) - from) : n;
        }
        if (i > first) word.assign(text.data() + first, i - first);
        for (char& c : word) c = UpperChar(c);
        src.position = static_cast<std::int64_t>(i) + 1;
        return;
    }
    while (IsBlank(at(pos))) ++pos;
    const std::int64_t start = pos;
    while (pos <= length && !IsBlank(at(pos))) ++pos;
    word.resize(static_cast<std::size_t>(pos - start));
    for (std::int64_t p = start; p < pos; ++p)
        word[static_cast<std::size_t>(p - start)] = UpperChar(at(p));
    src.position = pos;
}

std::string LineGetWord(Engine& e) {
    std::string word;
    LineGetWordInto(e, word);
    return word;
}

void ExpectEndOfLine(Engine& e) {
    LineSkipBlanks(e);
    if (!AtEndOfLine(e) && LineChar(e) != ';')
        ReportAsmError(e, "Syntax Error! [Expected end of line]!");
}

std::int64_t PackChars(std::string_view s) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < s.size() && i < 8; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(s[i])) << (8 * i);
    return static_cast<std::int64_t>(v);
}

std::int64_t ApplyOperator(Engine& e, std::int32_t code, std::int64_t left, std::int64_t right) {
    const std::uint64_t l = static_cast<std::uint64_t>(left);
    const std::uint64_t r = static_cast<std::uint64_t>(right);
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    switch (code) {
    case OP_ADD:
        return static_cast<std::int64_t>(l + r);
    case OP_SUB:
        return static_cast<std::int64_t>(l - r);
    case OP_MUL:
        return static_cast<std::int64_t>(l * r);
    case OP_DIV:
        if (right == 0) {
            ReportAsmError(e, "Divide by 0!");
            return left;
        }
        if (left == kMin && right == -1) return kMin;
        return left / right;
    case OP_MOD:
        if (right == 0) {
            ReportAsmError(e, "Modulo by 0!");
            return left;
        }
        if (right == -1) return 0;
        return left % right;
    case OP_POW: {
        if (right == 0) return 0;
        if (right < 0) return left;
        std::uint64_t result = 1, base = l;
        for (std::uint64_t n = r; n != 0; n >>= 1) {
            if (n & 1) result *= base;
            base *= base;
        }
        return static_cast<std::int64_t>(result);
    }
    case OP_SHL:
    case OP_SHR: {
        const unsigned n = static_cast<unsigned>(r & 0xFF);
        unsigned shift;
        if (n < 64)
            shift = n;
        else if (n < 128)
            return 0;
        else
            shift = n % 32;
        return static_cast<std::int64_t>(code == OP_SHL ? l << shift : l >> shift);
    }
    default:
        return left;
    }
}

namespace {

// Reads the current line of the current source.
struct LineReader {
    static constexpr bool HashItem = true;
    Engine& e;
    char Char() const { return LineChar(e); }
    void Next() { LineNextChar(e); }
    void SkipBlanks() { LineSkipBlanks(e); }
    std::int64_t Pos() const { return LinePosition(e); }
    void SetPos(std::int64_t p) { LineSetPosition(e, p); }
    void GetName(std::string& out) { LineGetNameInto(e, out); }
    std::string GetQuoted() { return LineGetQuoted(e); }
    void SetLastOperator(std::int32_t op) { e.Parse.LastOperator = op; }
    const ErrorCounters& Errors() const { return e.Errors; }
    const ValuePoolModule& Pool() const { return e.Pool; }
};

template <class F> auto WithEvaluator(Engine& e, F f) {
    LineReader reader{e};
    Evaluator<LineReader> ev(e, reader);
    return f(ev);
}

} // namespace

std::int64_t EvalExpr(Engine& e) {
    return WithEvaluator(e, [](auto& ev) { return ev.Expr(); });
}
std::int64_t EvalTerm(Engine& e) {
    return WithEvaluator(e, [](auto& ev) { return ev.Term(); });
}
std::int64_t EvalPower(Engine& e) {
    return WithEvaluator(e, [](auto& ev) { return ev.Power(); });
}
std::int64_t EvalUnary(Engine& e) {
    return WithEvaluator(e, [](auto& ev) { return ev.Unary(); });
}
std::int64_t EvalPrimary(Engine& e) {
    return WithEvaluator(e, [](auto& ev) { return ev.Primary(); });
}
namespace {

// A factor that is a plain decimal number of at most nine digits (the type codes of INSTR,
// most operands of directives), read as the evaluator reads it: false, with nothing read,
// for anything else. Character aliases could change what the digits read as: none then.
bool PlainDecimalFactor(Engine& e, std::int64_t& value) {
    if (e.Errors.StatementErrorFlag || !e.Aliases.CharAliasTable.empty()) return false;
    TSource& src = CurrentSource(e.Src);
    if (src.position < 1 || src.position > src.length) return false;
    const std::string_view text = src.LineText().substr(0, static_cast<std::size_t>(src.length));
    auto i = static_cast<std::size_t>(src.position - 1);
    while (i < text.size() && IsBlank(text[i])) ++i;
    const std::size_t first = i;
    std::int64_t v = 0;
    for (; i < text.size() && IsDecDigit(text[i]) && i - first < 10; ++i)
        v = v * 10 + (text[i] - '0');
    if (i == first || i - first > 9) return false;
    // A hexadecimal digit, mark or suffix after the digits makes another number.
    if (i < text.size()) {
        const char after = text[i];
        if (IsHexDigit(after) || IsHexMark(after) || after == 'h' || after == 'H') return false;
    }
    src.position = static_cast<std::int64_t>(i) + 1;
    value = v;
    return true;
}

} // namespace

std::int64_t EvalFactor(Engine& e) {
    if (std::int64_t v = 0; PlainDecimalFactor(e, v)) return v;
    return WithEvaluator(e, [](auto& ev) { return ev.Factor(); });
}
std::int64_t EvalOperatorTail(Engine& e) {
    return WithEvaluator(e, [](auto& ev) { return ev.OperatorTail(); });
}
namespace {

// An expression that is one number literal (decimal of at most nine digits, or hexadecimal
// with the h mark) with no operator after it, the most common operand of all, read as the
// evaluator reads it: the value and the position the evaluator leaves (past the blanks after
// the number). False for anything else, or with character aliases.
bool PlainNumberExpression(const Engine& e, std::int64_t& value, std::int64_t& after) {
    if (e.Errors.StatementErrorFlag || !e.Aliases.CharAliasTable.empty()) return false;
    const TSource& src = CurrentSource(e.Src);
    if (src.position < 1 || src.position > src.length) return false;
    const std::string_view text = src.LineText().substr(0, static_cast<std::size_t>(src.length));
    std::size_t i =
        SkipBlanksIn(text.data(), static_cast<std::size_t>(src.position - 1), text.size());
    const std::size_t first = i;
    if (i >= text.size() || !IsDecDigit(text[i])) return false;
    bool letters = false;
    for (; i < text.size() && IsHexDigit(text[i]); ++i) letters = letters || IsHexLetter(text[i]);
    const std::string_view digits = text.substr(first, i - first);
    if (i < text.size() && (text[i] == 'h' || text[i] == 'H')) {
        value = HexToInt64(digits);
        ++i;
    } else if (letters || digits.size() > 9 || (i < text.size() && IsHexMark(text[i]))) {
        return false;
    } else {
        std::int64_t v = 0;
        for (const char d : digits) v = v * 10 + (d - '0');
        value = v;
    }
    i = SkipBlanksIn(text.data(), i, text.size());
    if (i < text.size()) {
        const char c = text[i];
        if (c == '+' || c == '-' || c == '*' || c == '/' || c == '^' || IsNameStart(c))
            return false;
    }
    after = static_cast<std::int64_t>(i) + 1;
    return true;
}

} // namespace

std::int64_t EvalSized(Engine& e, std::int32_t sizeCode) {
    std::int64_t v = 0, after = 0;
    if (PlainNumberExpression(e, v, after)) {
        const SizeRange* range = SizeRangeOf(sizeCode);
        if (range == nullptr || (v >= range->lo && v <= range->hi)) {
            e.Parse.LastOperator = OP_NONE;
            LineSetPosition(e, after);
            return v;
        }
    }
    return WithEvaluator(e, [sizeCode](auto& ev) { return ev.Sized(sizeCode); });
}
std::string EvalString(Engine& e) {
    return WithEvaluator(e, [](auto& ev) { return ev.String(); });
}

} // namespace engine
