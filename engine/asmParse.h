// The line scanner and the expression evaluator over the current line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "asmAlias.h"
#include "asmConv.h"
#include "asmError.h"
#include "asmScan.h"
#include "asmSrc.h"

namespace engine {

struct Engine;
struct ValuePoolModule;

struct ParseModule {
    // Operator code found by the last EvalOperatorTail; 0 = none.
    std::int32_t LastOperator = 0;
    // The name LineGetNameView read last, when it could not be seen in the line as it stands.
    std::string ViewedName;
};

// Operator codes shared by evaluators, equates, header items and code-list entries.
enum OperatorCode : std::int32_t {
    OP_NONE = 0,
    OP_ADD = 1,
    OP_SUB = 2,
    OP_MUL = 3,
    OP_DIV = 4,
    OP_MOD = 5,
    OP_POW = 6,
    OP_SHL = 7,
    OP_SHR = 8
};

// The operator a word names (DIV, MOD, SHL, SHR); OP_NONE for any other word.
inline std::int32_t WordOperatorCode(const std::string& w) {
    if (w == "DIV") return OP_DIV;
    if (w == "MOD") return OP_MOD;
    if (w == "SHL") return OP_SHL;
    if (w == "SHR") return OP_SHR;
    return OP_NONE;
}

// Size codes shared by data, header items, code-list entries and range checks.
enum SizeCode : std::int32_t {
    SIZE_NONE = 0,
    SIZE_BYTE = 1,
    SIZE_WORD = 2,
    SIZE_DWORD = 3,
    SIZE_QWORD = 4,
    SIZE_FARPTR = 5,
    SIZE_TENBYTE = 6
};

// The range a sized value must lie in, with the message when it does not; nullptr for a size
// without one.
struct SizeRange {
    std::int64_t lo, hi;
    const char* message;
};
inline const SizeRange* SizeRangeOf(std::int32_t sizeCode) {
    static constexpr SizeRange byte{-128, 255, "BYTE out of range (-128 to +255)!"};
    static constexpr SizeRange word{-32768, 65535, "WORD out of range (-32768 to +65535)!"};
    static constexpr SizeRange dword{-2147483648LL, 4294967295LL,
                                     "DWORD out of range (-2147483648 to +4294967295)!"};
    static constexpr SizeRange farptr{
        -140737488355328LL, 281474976710655LL,
        "48-BIT out of range (-140737488355328 to +281474976710655)!"};
    switch (sizeCode) {
    case SIZE_BYTE:
        return &byte;
    case SIZE_WORD:
        return &word;
    case SIZE_DWORD:
        return &dword;
    case SIZE_FARPTR:
        return &farptr;
    default:
        return nullptr;
    }
}

// The scanner's state: the current line of the current source, read through the character
// aliases. Two references, taken once by a reader and passed by value.
struct LineScanner {
    SourceModule& Src;
    const AliasModule& Aliases;
};

// The scanner's steps, inline: every statement reads its line through them.

inline bool AtEndOfLine(const SourceModule& s) {
    const TSource& src = CurrentSource(s);
    return src.position > src.length;
}

inline char LineChar(const SourceModule& sources, const AliasModule& aliases) {
    const TSource& src = CurrentSource(sources);
    // Past the end the line reads as CR, never aliased, so no loop can run past it.
    if (src.position > src.length || src.position < 1) return '\r';
    const char c = src.LineText()[static_cast<std::size_t>(src.position - 1)];
    const std::int16_t t = aliases.CharMap[static_cast<unsigned char>(c)];
    return t < 0 ? c : static_cast<char>(t);
}
inline char LineChar(LineScanner s) {
    return LineChar(s.Src, s.Aliases);
}

inline void LineNextChar(SourceModule& s) {
    ++CurrentSource(s).position;
}

// Always inline: the readers take it between every two words of a statement.
[[gnu::always_inline]] inline void LineSkipBlanks(LineScanner s) {
    // LineChar's reading, with the line looked up once for the whole run of blanks.
    TSource& src = CurrentSource(s.Src);
    std::int64_t p = src.position;
    if (p > src.length) return; // past the end: nothing to skip
    const std::string_view text = src.LineText();
    if (p >= 1 && s.Aliases.CharAliasTable.empty()) {
        const auto end = static_cast<std::size_t>(src.length > 0 ? src.length : 0);
        src.position = static_cast<std::int64_t>(
                           SkipBlanksIn(text.data(), static_cast<std::size_t>(p - 1), end)) +
                       1;
        return;
    }
    for (; p >= 1 && p <= src.length; ++p) {
        const char c = text[static_cast<std::size_t>(p - 1)];
        const std::int16_t t = s.Aliases.CharMap[static_cast<unsigned char>(c)];
        if (!IsBlank(t < 0 ? c : static_cast<char>(t))) break;
    }
    src.position = p;
}

// Past the blanks; when a comma follows, past it and the blanks after it too, true. One look
// at the line where no character alias can change a blank or the comma: every operand list
// takes it between its items.
inline bool LineSkipComma(LineScanner s) {
    TSource& src = CurrentSource(s.Src);
    const std::int64_t p = src.position;
    if (p >= 1 && p <= src.length && s.Aliases.CharAliasTable.empty()) {
        const char* text = src.LineText().data();
        const auto end = static_cast<std::size_t>(src.length);
        const std::size_t i = SkipBlanksIn(text, static_cast<std::size_t>(p - 1), end);
        if (i >= end || text[i] != ',') {
            src.position = static_cast<std::int64_t>(i) + 1;
            return false;
        }
        src.position = static_cast<std::int64_t>(SkipBlanksIn(text, i + 1, end)) + 1;
        return true;
    }
    LineSkipBlanks(s);
    if (LineChar(s) != ',') return false;
    LineNextChar(s.Src);
    LineSkipBlanks(s);
    return true;
}

inline std::int64_t LinePosition(const SourceModule& s) {
    return CurrentSource(s).position;
}

inline void LineSetPosition(SourceModule& s, std::int64_t position) {
    CurrentSource(s).position = position;
}

// Readers over the current line. The Engine& forms are the readers on the engine's scanner
// (Engine.cpp). The others take the state they read; the hot ones are inline here, their
// in-place reading of the common line, and leave the rest to a full reading out of line.
void LineSkipChar(Engine& e, char c);
// The next name into out (reuses its storage).
Status LineGetName(Engine& e, std::string& out);
Status LineGetName(Engine& e, LineScanner s, std::string& out);
// As LineGetName, for readers that go on after a failure or test the statement themselves.
void LineGetNameInto(Engine& e, std::string& out);
void LineGetNameInto(Engine& e, LineScanner s, std::string& out);
// As LineGetNameInto, as a view: of the line itself when the name stands there as read (upper
// case, no alias, no tilde), else of ParseModule::ViewedName. Valid until the next call or
// the line's end, whichever comes first.
std::string_view LineGetNameView(Engine& e);
// False when the name LineGetNameInto would read next is certainly neither a nor b (upper-case
// plain names), told in place without moving; true when it may be one of them or only a full
// reading can tell (aliases, a tilde, a name beginning with @).
bool LineNextNameMayBe(const Engine& e, std::string_view a, std::string_view b);
bool LineNextNameMayBe(const SourceModule& sources, const AliasModule& aliases, std::string_view a,
                       std::string_view b);
// LineGetNameInto into out, then what LineNextNameMayBe(e, a, b) tells there, in one scan.
bool LineGetNameThenMayBe(Engine& e, std::string& out, std::string_view a, std::string_view b);
// A quoted text without its quotes, into out.
Status LineGetQuoted(Engine& e, std::string& out);
Status LineGetQuoted(Engine& e, LineScanner s, std::string& out);
// As LineGetQuoted, for the evaluator, which tests the statement itself.
std::string LineGetQuoted(Engine& e, LineScanner s);
std::string LineGetWord(Engine& e);
// As LineGetWord, into word (reuses its storage).
void LineGetWordInto(Engine& e, std::string& word);
void LineGetWordInto(LineScanner s, std::string& word);

inline void LineSkipChar(LineScanner s, char c) {
    LineSkipBlanks(s);
    while (!AtEndOfLine(s.Src) && LineChar(s) == c) LineNextChar(s.Src);
}

// A name of plain characters that the word ends with, upper-cased into out; false when the
// word holds more (a tilde), which only the full reader handles. i ends after the name.
inline bool TakePlainName(const char* text, std::size_t& i, std::size_t end, std::string& out) {
    const std::size_t start = i;
    while (i < end && IsPlainNameCharacter(text[i])) ++i;
    if (i < end && IsNameCharacter(text[i])) return false;
    out.resize(i - start);
    for (std::size_t k = start; k < i; ++k) out[k - start] = UpperChar(text[k]);
    return true;
}

// Copies n (at most 32) bytes by two overlapping copies of one width; every byte is loaded
// before any is stored, so from and to may overlap.
inline void CopyShort(char* to, const char* from, std::size_t n) {
    const auto two = [to, from, n]<std::size_t W>() {
        char a[W], b[W];
        std::memcpy(a, from, W);
        std::memcpy(b, from + n - W, W);
        std::memcpy(to, a, W);
        std::memcpy(to + n - W, b, W);
    };
    if (n >= 16)
        two.template operator()<16>();
    else if (n >= 8)
        two.template operator()<8>();
    else if (n >= 4)
        two.template operator()<4>();
    else if (n >= 2)
        two.template operator()<2>();
    else if (n == 1)
        to[0] = from[0];
}

// TakePlainName with the name's NameBytesHash, in one pass over a name of up to 32 characters
// (upper-cased, checked and hashed as it is copied); a longer one takes the two passes.
inline bool TakePlainNameHashed(const char* text, std::size_t& i, std::size_t end, std::string& out,
                                std::uint64_t& hash) {
    const std::size_t start = i;
    char name[32];
    const std::size_t stop = std::min(end, start + sizeof name);
    std::uint64_t h = NameHashSeed;
    for (; i < stop; ++i) {
        const char c = PlainUpper[static_cast<unsigned char>(text[i])];
        if (c == 0) break;
        name[i - start] = c;
        h = NameHashStep(h, c);
    }
    const std::size_t n = i - start;
    if (n == sizeof name && i < end && IsPlainNameCharacter(text[i])) {
        i = start;
        if (!TakePlainName(text, i, end, out)) return false;
        hash = NameBytesHash(out);
        return true;
    }
    if (i < end && IsNameCharacter(text[i])) return false;
    out.resize(n);
    CopyShort(out.data(), name, n);
    hash = h;
    return true;
}

// LineNextNameMayBe over the bytes as they stand (no aliases), from index i. Inline: every
// line asks after its first word.
inline bool PlainNameMayBe(const char* text, std::size_t i, std::size_t end, std::string_view a,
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

// The full readings of the two below, for what they do not read in place.
std::string_view LineGetNameViewInFull(Engine& e, LineScanner s, ParseModule& p);
bool LineGetNameThenMayBeInFull(Engine& e, LineScanner s, std::string& out, std::string_view a,
                                std::string_view b);

// The next name read in place, in the line's bytes as they stand: where it begins after the
// blanks. Not read so (Aliased) when an alias could change the reading: character aliases,
// and name aliases unless the caller looks them up itself. Without a name there the position
// moves past the blanks (NoName).
struct InPlaceName {
    enum Kind : std::uint8_t { Aliased, NoName, Name } kind = Aliased;
    const char* text = nullptr;
    std::size_t at = 0;
    std::size_t end = 0;
};

template <bool NameAliasesToo>
inline InPlaceName StartNameInPlace(TSource& src, const AliasModule& aliases) {
    InPlaceName n;
    if (src.position < 1 || !aliases.CharAliasTable.empty() ||
        (NameAliasesToo && !aliases.AliasTable.empty()))
        return n;
    n.text = src.LineText().data();
    n.end = static_cast<std::size_t>(src.length > 0 ? src.length : 0);
    n.at = SkipBlanksIn(n.text, static_cast<std::size_t>(src.position - 1), n.end);
    if (n.at >= n.end || !IsNameStart(n.text[n.at])) {
        src.position = static_cast<std::int64_t>(n.at) + 1;
        n.kind = InPlaceName::NoName;
        return n;
    }
    n.kind = InPlaceName::Name;
    return n;
}

// LineGetNameView's in-place part: true, with the name (empty when there is none), when it
// stands in the line as read; false, with nothing moved, when only a full reading can tell.
inline bool NameViewInPlace(TSource& src, const AliasModule& aliases, std::string_view& name) {
    const InPlaceName n = StartNameInPlace<true>(src, aliases);
    if (n.kind == InPlaceName::NoName) {
        name = {};
        return true;
    }
    if (n.kind == InPlaceName::Aliased) return false;
    const char* const text = n.text;
    const std::size_t start = n.at;
    std::size_t i = start;
    while (i < n.end && PlainUpperAsIs[static_cast<unsigned char>(text[i])]) ++i;
    // Stopped at a lower-case letter or a tilde (both name characters), the name needs the
    // full reading.
    if (text[start] == '@' || (i < n.end && IsNameCharacter(text[i]))) return false;
    src.position = static_cast<std::int64_t>(i) + 1;
    name = {text + start, i - start};
    return true;
}

inline std::string_view LineGetNameView(Engine& e, LineScanner s, ParseModule& p) {
    if (std::string_view name; NameViewInPlace(CurrentSource(s.Src), s.Aliases, name)) return name;
    return LineGetNameViewInFull(e, s, p);
}

// LineGetNameThenMayBe's in-place part: true, with the name in out and the answer in mayBe,
// when the name is a plain one (or there is none); false, with nothing moved, when only a full
// reading can tell.
// With hash: NameBytesHash of the name into *hash.
inline bool NameThenMayBeInPlace(TSource& src, const AliasModule& aliases, std::string& out,
                                 std::string_view a, std::string_view b, bool& mayBe,
                                 std::uint64_t* hash = nullptr) {
    const InPlaceName n = StartNameInPlace<true>(src, aliases);
    if (n.kind == InPlaceName::NoName) {
        out.clear();
        if (hash != nullptr) *hash = NameHashSeed;
        mayBe = false; // no name, and so none after it
        return true;
    }
    if (n.kind == InPlaceName::Aliased || n.text[n.at] == '@') return false;
    std::size_t i = n.at;
    if (hash != nullptr ? !TakePlainNameHashed(n.text, i, n.end, out, *hash)
                        : !TakePlainName(n.text, i, n.end, out))
        return false;
    src.position = static_cast<std::int64_t>(i) + 1;
    mayBe = PlainNameMayBe(n.text, i, n.end, a, b);
    return true;
}

// Always inline: the dispatcher takes it for every line's first word.
[[gnu::always_inline]] inline bool LineGetNameThenMayBe(Engine& e, LineScanner s, std::string& out,
                                                        std::string_view a, std::string_view b) {
    if (bool mayBe = false; NameThenMayBeInPlace(CurrentSource(s.Src), s.Aliases, out, a, b, mayBe))
        return mayBe;
    return LineGetNameThenMayBeInFull(e, s, out, a, b);
}
// The same, with NameBytesHash of the name read into hash, made as the name is read in place.
[[gnu::always_inline]] inline bool LineGetNameThenMayBe(Engine& e, LineScanner s, std::string& out,
                                                        std::string_view a, std::string_view b,
                                                        std::uint64_t& hash) {
    if (bool mayBe = false;
        NameThenMayBeInPlace(CurrentSource(s.Src), s.Aliases, out, a, b, mayBe, &hash))
        return mayBe;
    const bool mayBe = LineGetNameThenMayBeInFull(e, s, out, a, b);
    hash = NameBytesHash(out);
    return mayBe;
}

// The inline steps as calls (made at the top, Engine.cpp), for the units that do not see the engine
// (they read a character now and then, not every one of every line): the character after the
// blanks, skipping them (CR at the end of the line); a step past the current character; the
// position to come back to, and the way back.
char LineNextNonBlank(Engine& e);
void LineTakeChar(Engine& e);
std::int64_t LineMark(const Engine& e);
void LineRewind(Engine& e, std::int64_t mark);

// Reports "Syntax Error! [Expected end of line]!" unless only blanks or a comment remain.
Status ExpectEndOfLine(Engine& e);
// The same as a statement's last step, which nothing follows.
void EndStatement(Engine& e);
inline void ExpectEndOfLine(Engine& e, LineScanner s) {
    // Most statements read their line to the end; there no blank is left to skip.
    if (AtEndOfLine(s.Src)) return;
    LineSkipBlanks(s);
    if (!AtEndOfLine(s.Src) && LineChar(s) != ';')
        ReportAsmError(e, "Syntax Error! [Expected end of line]!");
}

// The evaluator's reader of the current line (see asmEval.h): the scanner, the statement's
// error state, the value pool, and where it leaves the operator it found last. The engine
// binds one for good, so that an evaluation is given one reference and a step reaches the
// state it reads with one load.
struct LineEvalReader {
    static constexpr bool HashItem = true;
    Engine& e;
    SourceModule& src;
    const AliasModule& aliases;
    ParseModule& parse;
    const ErrorCounters& errors;
    const ValuePoolModule& pool;

    char Char() const { return LineChar(src, aliases); }
    void Next() const { LineNextChar(src); }
    void SkipBlanks() const { LineSkipBlanks(LineScanner{src, aliases}); }
    std::int64_t Pos() const { return LinePosition(src); }
    void SetPos(std::int64_t p) const { LineSetPosition(src, p); }
    void GetName(std::string& out) const { LineGetNameInto(e, LineScanner{src, aliases}, out); }
    std::string GetQuoted() const { return LineGetQuoted(e, LineScanner{src, aliases}); }
    void SetLastOperator(std::int32_t op) const { parse.LastOperator = op; }
    const ErrorCounters& Errors() const { return errors; }
    const ValuePoolModule& Pool() const { return pool; }
};

// Evaluator (main instance); the Engine& forms on the engine's reader (Engine.cpp).
Status EvalExpr(Engine& e, std::int64_t& out);
Status EvalTerm(Engine& e, std::int64_t& out);
Status EvalPower(Engine& e, std::int64_t& out);
Status EvalUnary(Engine& e, std::int64_t& out);
Status EvalPrimary(Engine& e, std::int64_t& out);
Status EvalFactor(Engine& e, std::int64_t& out);
Status EvalOperatorTail(Engine& e, std::int64_t& out);
Status EvalSized(Engine& e, std::int32_t sizeCode, std::int64_t& out);
Status EvalString(Engine& e, std::string& out);
std::int64_t EvalExpr(const LineEvalReader& r);
std::int64_t EvalTerm(const LineEvalReader& r);
std::int64_t EvalPower(const LineEvalReader& r);
std::int64_t EvalUnary(const LineEvalReader& r);
std::int64_t EvalPrimary(const LineEvalReader& r);
std::int64_t EvalFactor(const LineEvalReader& r);
std::int64_t EvalOperatorTail(const LineEvalReader& r);
std::string EvalString(const LineEvalReader& r);
// EvalSized's full reading, for what the in-place part below leaves.
std::int64_t EvalSizedInFull(const LineEvalReader& r, std::int32_t sizeCode);
std::int64_t ApplyOperator(Engine& e, std::int32_t code, std::int64_t left, std::int64_t right);
// The operator code EvalOperatorTail found last (at the top, Engine.cpp).
std::int32_t LastOperator(const Engine& e);

// An expression that is one number literal (decimal of at most nine digits, or hexadecimal
// with the h mark) with no operator after it, the most common operand of all, read as the
// evaluator reads it: the value and the position the evaluator leaves (past the blanks after
// the number). False for anything else, or with character aliases.
inline bool PlainNumberExpression(const SourceModule& sources, const AliasModule& aliases,
                                  const ErrorCounters& errors, std::int64_t& value,
                                  std::int64_t& after) {
    if (errors.StatementErrorFlag || !aliases.CharAliasTable.empty()) return false;
    const TSource& src = CurrentSource(sources);
    if (src.position < 1 || src.position > src.length) return false;
    const std::string_view text = src.LineText().substr(0, static_cast<std::size_t>(src.length));
    std::size_t i =
        SkipBlanksIn(text.data(), static_cast<std::size_t>(src.position - 1), text.size());
    const std::size_t first = i;
    if (i >= text.size() || !IsDecDigit(text[i])) return false;
    // Both readings in the one scan, in wrapping arithmetic as HexToInt64 sums.
    bool letters = false;
    std::uint64_t hex = 0, dec = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        unsigned d = 0;
        if (IsDecDigit(c)) {
            d = static_cast<unsigned>(c - '0');
        } else if (IsHexLetter(c)) {
            d = static_cast<unsigned>((c | 0x20) - 'a' + 10);
            letters = true;
        } else {
            break;
        }
        hex = hex * 16 + d;
        dec = dec * 10 + d;
    }
    if (i < text.size() && (text[i] == 'h' || text[i] == 'H')) {
        value = static_cast<std::int64_t>(hex);
        ++i;
    } else if (letters || i - first > 9 || (i < text.size() && IsHexMark(text[i]))) {
        return false;
    } else {
        value = static_cast<std::int64_t>(dec);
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

// EvalSized's in-place part: a plain number in the size's range taken into value, true; false
// with nothing read.
inline bool TakeSizedNumber(LineScanner s, ParseModule& p, const ErrorCounters& errors,
                            std::int32_t sizeCode, std::int64_t& value) {
    std::int64_t v = 0, after = 0;
    if (!PlainNumberExpression(s.Src, s.Aliases, errors, v, after)) return false;
    const SizeRange* range = SizeRangeOf(sizeCode);
    if (range != nullptr && (v < range->lo || v > range->hi)) return false;
    p.LastOperator = OP_NONE;
    LineSetPosition(s.Src, after);
    value = v;
    return true;
}

inline std::int64_t EvalSized(const LineEvalReader& r, std::int32_t sizeCode) {
    if (std::int64_t v = 0; TakeSizedNumber({r.src, r.aliases}, r.parse, r.errors, sizeCode, v))
        return v;
    return EvalSizedInFull(r, sizeCode);
}

// Characters packed into one value, the first in the lowest byte (at most 8 characters).
std::int64_t PackChars(std::string_view s);

} // namespace engine
