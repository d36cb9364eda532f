// The line scanner and the expression evaluator over the current line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "asmAlias.h"
#include "asmScan.h"
#include "asmSrc.h"

namespace engine {

struct Engine;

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

inline void LineSkipBlanks(LineScanner s) {
    // LineChar's reading, with the line looked up once for the whole run of blanks.
    TSource& src = CurrentSource(s.Src);
    const std::string_view text = src.LineText();
    std::int64_t p = src.position;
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

inline std::int64_t LinePosition(const SourceModule& s) {
    return CurrentSource(s).position;
}

inline void LineSetPosition(SourceModule& s, std::int64_t position) {
    CurrentSource(s).position = position;
}

// Readers over the current line (the steps above with the engine's scanner are in Engine.h).
void LineSkipChar(Engine& e, char c);
std::string LineGetName(Engine& e);
// As LineGetName, into out (reuses its storage).
void LineGetNameInto(Engine& e, std::string& out);
// As LineGetNameInto, as a view: of the line itself when the name stands there as read (upper
// case, no alias, no tilde), else of ParseModule::ViewedName. Valid until the next call or
// the line's end, whichever comes first.
std::string_view LineGetNameView(Engine& e);
// False when the name LineGetNameInto would read next is certainly neither a nor b (upper-case
// plain names), told in place without moving; true when it may be one of them or only a full
// reading can tell (aliases, a tilde, a name beginning with @).
bool LineNextNameMayBe(const Engine& e, std::string_view a, std::string_view b);
// LineGetNameInto into out, then what LineNextNameMayBe(e, a, b) tells there, in one scan.
bool LineGetNameThenMayBe(Engine& e, std::string& out, std::string_view a, std::string_view b);
std::string LineGetQuoted(Engine& e);
std::string LineGetWord(Engine& e);
// As LineGetWord, into word (reuses its storage).
void LineGetWordInto(Engine& e, std::string& word);

// The inline steps as calls (made at the top, Engine.cpp), for the units that do not see the engine
// (they read a character now and then, not every one of every line): the character after the
// blanks, skipping them (CR at the end of the line); a step past the current character; the
// position to come back to, and the way back.
char LineNextNonBlank(Engine& e);
void LineTakeChar(Engine& e);
std::int64_t LineMark(const Engine& e);
void LineRewind(Engine& e, std::int64_t mark);

// Reports "Syntax Error! [Expected end of line]!" unless only blanks or a comment remain.
void ExpectEndOfLine(Engine& e);

// Evaluator (main instance).
std::int64_t EvalExpr(Engine& e);
std::int64_t EvalTerm(Engine& e);
std::int64_t EvalPower(Engine& e);
std::int64_t EvalUnary(Engine& e);
std::int64_t EvalPrimary(Engine& e);
std::int64_t EvalFactor(Engine& e);
std::int64_t ApplyOperator(Engine& e, std::int32_t code, std::int64_t left, std::int64_t right);
std::int64_t EvalOperatorTail(Engine& e);
// The operator code EvalOperatorTail found last (at the top, Engine.cpp).
std::int32_t LastOperator(const Engine& e);
std::int64_t EvalSized(Engine& e, std::int32_t sizeCode);
std::string EvalString(Engine& e);

// Characters packed into one value, the first in the lowest byte (at most 8 characters).
std::int64_t PackChars(std::string_view s);

} // namespace engine
