// The line scanner and the expression evaluator over the current line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// Scanner over the current line of the current source (LineChar, LineNextChar,
// LineSkipBlanks, LinePosition, LineSetPosition are inline, in Engine.h).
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
