#include "asmParse.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "asmAlias.h"
#include "asmConv.h"
#include "asmError.h"
#include "asmEval.h"
#include "asmGen.h"
#include "asmMem.h"
#include "asmScan.h"

namespace engine {

namespace {

// What LineGetNameInto does after reading a name: name aliases, then the tilde and the
// words of the parser and the dynamic arrays.
[[gnu::noinline]] void AfterName(Engine& e, const AliasModule& aliases, std::string& out) {
    if (!out.empty() && !aliases.AliasTable.empty()) {
        if (const std::string* target = FindAlias(aliases, out)) out = *target;
    }
    if (out.size() <= 2 && !out.empty() && out[0] == '~' && (out.size() == 1 || out[1] == '~'))
        ReportAsmError(e, "Illegal use of [ ~ ]!");
    if (out.size() > 1 && out[0] == '@') {
        if (out == "@PARSENAME@")
            out = ParserLastName(e);
        else if (out == "@ITEMNAME@")
            out = DynArrayItemName(e);
    }
}

// LineGetNameInto for any line: character aliases and tildes. The same characters LineChar
// gives (aliased, CR past the end), read in one local loop.
[[gnu::noinline]] void GetNameAnyway(Engine& e, const AliasModule& aliases, TSource& src,
                                     std::string& out) {
    const std::string_view text = src.LineText();
    const std::array<std::int16_t, 256>& map = aliases.CharMap;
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

} // namespace

void LineGetNameInto(Engine& e, LineScanner s, std::string& out) {
    out.clear();
    TSource& src = CurrentSource(s.Src);
    const InPlaceName n = StartNameInPlace<false>(src, s.Aliases);
    if (n.kind == InPlaceName::NoName) return;
    if (n.kind == InPlaceName::Name) {
        // A name without a tilde (the common one) taken in place.
        std::size_t i = n.at;
        if (TakePlainName(n.text, i, n.end, out)) {
            src.position = static_cast<std::int64_t>(i) + 1;
            if (!s.Aliases.AliasTable.empty() || out[0] == '@') AfterName(e, s.Aliases, out);
            return;
        }
    }
    GetNameAnyway(e, s.Aliases, src, out);
    AfterName(e, s.Aliases, out);
}

std::string_view LineGetNameViewInFull(Engine& e, LineScanner s, ParseModule& p) {
    LineGetNameInto(e, s, p.ViewedName);
    return p.ViewedName;
}

bool LineGetNameThenMayBeInFull(Engine& e, LineScanner s, std::string& out, std::string_view a,
                                std::string_view b) {
    LineGetNameInto(e, s, out);
    return LineNextNameMayBe(s.Src, s.Aliases, a, b);
}

bool LineNextNameMayBe(const SourceModule& sources, const AliasModule& aliases, std::string_view a,
                       std::string_view b) {
    const TSource& src = CurrentSource(sources);
    if (src.position < 1 || !aliases.CharAliasTable.empty() || !aliases.AliasTable.empty())
        return true;
    const auto end = static_cast<std::size_t>(std::max<std::int64_t>(src.length, 0));
    return PlainNameMayBe(src.LineText().data(), static_cast<std::size_t>(src.position - 1), end, a,
                          b);
}

std::string LineGetQuoted(Engine& e, LineScanner s) {
    LineSkipBlanks(s);
    const char mark = LineChar(s);
    std::string text;
    if (mark != '"' && mark != '\'') return text;
    LineNextChar(s.Src);
    for (;;) {
        if (AtEndOfLine(s.Src)) {
            ReportAsmError(e, std::string("Expected [ ") + mark + " ]!");
            return text;
        }
        const char c = LineChar(s);
        LineNextChar(s.Src);
        if (c == mark) return text;
        text += c;
    }
}

void LineGetWordInto(LineScanner s, std::string& word) {
    // One local loop over the same characters LineChar gives, as in LineGetNameInto.
    word.clear();
    TSource& src = CurrentSource(s.Src);
    const std::string_view text = src.LineText();
    const std::array<std::int16_t, 256>& map = s.Aliases.CharMap;
    const std::int64_t length = src.length;
    auto at = [&](std::int64_t p) {
        if (p > length || p < 1) return '\r';
        const char c = text[static_cast<std::size_t>(p - 1)];
        const std::int16_t t = map[static_cast<unsigned char>(c)];
        return t < 0 ? c : static_cast<char>(t);
    };
    std::int64_t pos = src.position;
    if (pos >= 1 && s.Aliases.CharAliasTable.empty()) {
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

template <class F> auto WithEvaluator(const LineEvalReader& r, F f) {
    Evaluator<const LineEvalReader> ev(r.e, r);
    return f(ev);
}

} // namespace

std::int64_t EvalExpr(const LineEvalReader& r) {
    return WithEvaluator(r, [](auto& ev) { return ev.Expr(); });
}
std::int64_t EvalTerm(const LineEvalReader& r) {
    return WithEvaluator(r, [](auto& ev) { return ev.Term(); });
}
std::int64_t EvalPower(const LineEvalReader& r) {
    return WithEvaluator(r, [](auto& ev) { return ev.Power(); });
}
std::int64_t EvalUnary(const LineEvalReader& r) {
    return WithEvaluator(r, [](auto& ev) { return ev.Unary(); });
}
std::int64_t EvalPrimary(const LineEvalReader& r) {
    return WithEvaluator(r, [](auto& ev) { return ev.Primary(); });
}
namespace {

// A factor that is a plain decimal number of at most nine digits (the type codes of INSTR,
// most operands of directives), read as the evaluator reads it: false, with nothing read,
// for anything else. Character aliases could change what the digits read as: none then.
bool PlainDecimalFactor(const LineEvalReader& r, std::int64_t& value) {
    if (r.errors.StatementErrorFlag || !r.aliases.CharAliasTable.empty()) return false;
    TSource& src = CurrentSource(r.src);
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

std::int64_t EvalFactor(const LineEvalReader& r) {
    if (std::int64_t v = 0; PlainDecimalFactor(r, v)) return v;
    return WithEvaluator(r, [](auto& ev) { return ev.Factor(); });
}
std::int64_t EvalOperatorTail(const LineEvalReader& r) {
    return WithEvaluator(r, [](auto& ev) { return ev.OperatorTail(); });
}
std::int64_t EvalSizedInFull(const LineEvalReader& r, std::int32_t sizeCode) {
    return WithEvaluator(r, [sizeCode](auto& ev) { return ev.Sized(sizeCode); });
}
std::string EvalString(const LineEvalReader& r) {
    return WithEvaluator(r, [](auto& ev) { return ev.String(); });
}

} // namespace engine
