// The .PARSER buffer: its character routines, its evaluator and the directive.
#include <string>
#include <string_view>
#include <unordered_map>

#include "Engine.h"
#include "asmAlias.h"
#include "asmCode.h"
#include "asmEqu.h"
#include "asmError.h"
#include "asmEval.h"
#include "asmGen.h"
#include "asmMacro.h"
#include "asmMem.h"
#include "asmParse.h"
#include "asmScan.h"

namespace engine {
namespace {

TParse& Buffer(Engine& e) {
    return e.Gen.ParseBuffer;
}

// Past either end the buffer reads as CR, never aliased, so no loop can run past it.
char CharAt(const Engine& e, std::int64_t p) {
    const TParse& b = e.Gen.ParseBuffer;
    if (p < 0 || p >= b.length) return '\r';
    const char c = b.bytes[static_cast<std::size_t>(p)];
    const std::int16_t t = e.Aliases.CharMap[static_cast<unsigned char>(c)];
    return t < 0 ? c : static_cast<char>(t);
}

void ResetPosition(TParse& b) {
    b.position = 0;
    b.lastName.clear();
    b.lastOperator = OP_NONE;
}

} // namespace

void ParserLoad(Engine& e, std::int64_t length, std::int64_t poolStart) {
    TParse& b = Buffer(e);
    const auto& pool = e.Pool.ValuePool;
    b.bytes.clear();
    for (std::int64_t i = 0; i < length; ++i) {
        const std::int64_t at = poolStart + i;
        if (at < 0 || at >= static_cast<std::int64_t>(pool.size())) break;
        b.bytes += static_cast<char>(pool[static_cast<std::size_t>(at)] & 0xFF);
    }
    b.length = static_cast<std::int64_t>(b.bytes.size());
    ResetPosition(b);
}

void ParserLoadText(Engine& e, std::string_view text) {
    TParse& b = Buffer(e);
    b.bytes.assign(text);
    b.length = static_cast<std::int64_t>(b.bytes.size());
    ResetPosition(b);
}

void ParserSetPos(Engine& e, std::int64_t position) {
    Buffer(e).position = position;
}

void ParserNextChar(Engine& e) {
    TParse& b = Buffer(e);
    b.position = static_cast<std::int64_t>(static_cast<std::uint64_t>(b.position) + 1);
}

bool ParserAtEnd(const Engine& e) {
    const TParse& b = e.Gen.ParseBuffer;
    return b.position >= b.length;
}

char ParserChar(const Engine& e) {
    return CharAt(e, e.Gen.ParseBuffer.position);
}

char ParserCharAt(const Engine& e, std::int64_t position) {
    return CharAt(e, position);
}

void ParserSkipBlanks(Engine& e) {
    while (IsBlank(ParserChar(e))) ParserNextChar(e);
}

void ParserIgnoreChar(Engine& e, std::int64_t code) {
    ParserSkipBlanks(e);
    if (code < 0 || code > 255) return;
    while (!ParserAtEnd(e) && static_cast<unsigned char>(ParserChar(e)) == code) ParserNextChar(e);
}

void ParserGetNameInto(Engine& e, std::string& out) {
    ParserSkipBlanks(e);
    out.clear();
    if (IsNameStart(ParserChar(e))) {
        for (char c = ParserChar(e); IsNameCharacter(c); c = ParserChar(e)) {
            if (c != '~')
                out += UpperChar(c);
            else if (out.empty() || out == "~")
                out += '~';
            else
                ReportAsmError(e, "Illegal use of [ ~ ]!");
            ParserNextChar(e);
        }
    }
    if (!out.empty()) {
        if (const std::string* target = FindAlias(e.Aliases, out)) out = *target;
    }
    if (out == "~" || out == "~~") ReportAsmError(e, "Illegal use of [ ~ ]!");
    if (out == "@ITEMNAME@") out = e.Gen.ItemName;
    Buffer(e).lastName = out;
}

std::string ParserGetName(Engine& e) {
    std::string name;
    ParserGetNameInto(e, name);
    return name;
}

std::string ParserGetQuoted(Engine& e) {
    ParserSkipBlanks(e);
    const char mark = ParserChar(e);
    std::string text;
    if (mark != '"' && mark != '\'') return text;
    ParserNextChar(e);
    for (;;) {
        if (ParserAtEnd(e)) {
            ReportAsmError(e, std::string("Expected [ ") + mark + " ]!");
            return text;
        }
        const char c = ParserChar(e);
        ParserNextChar(e);
        if (c == mark) return text;
        text += c;
    }
}

namespace {

// Reads the parse buffer for the evaluator.
struct BufferReader {
    static constexpr bool HashItem = false;
    Engine& e;
    char Char() const { return ParserChar(e); }
    void Next() { ParserNextChar(e); }
    void SkipBlanks() { ParserSkipBlanks(e); }
    std::int64_t Pos() const { return e.Gen.ParseBuffer.position; }
    void SetPos(std::int64_t p) { ParserSetPos(e, p); }
    void GetName(std::string& out) { ParserGetNameInto(e, out); }
    std::string GetQuoted() { return ParserGetQuoted(e); }
    void SetLastOperator(std::int32_t op) { e.Gen.ParseBuffer.lastOperator = op; }
};

template <class F> auto WithParserEvaluator(Engine& e, F f) {
    BufferReader reader{e};
    Evaluator<BufferReader> ev(e, e.Errors, e.Pool, reader);
    return f(ev);
}

} // namespace

std::int64_t ParserEvalExpr(Engine& e) {
    return WithParserEvaluator(e, [](auto& ev) { return ev.Expr(); });
}
std::int64_t ParserEvalTerm(Engine& e) {
    return WithParserEvaluator(e, [](auto& ev) { return ev.Term(); });
}
std::int64_t ParserEvalPower(Engine& e) {
    return WithParserEvaluator(e, [](auto& ev) { return ev.Power(); });
}
std::int64_t ParserEvalUnary(Engine& e) {
    return WithParserEvaluator(e, [](auto& ev) { return ev.Unary(); });
}
std::int64_t ParserEvalPrimary(Engine& e) {
    return WithParserEvaluator(e, [](auto& ev) { return ev.Primary(); });
}
std::int64_t ParserEvalFactor(Engine& e) {
    return WithParserEvaluator(e, [](auto& ev) { return ev.Factor(); });
}
std::int64_t ParserApplyOperator(Engine& e, std::int32_t code, std::int64_t left,
                                 std::int64_t right) {
    return ApplyOperator(e, code, left, right);
}
std::int64_t ParserGetOperator(Engine& e) {
    return WithParserEvaluator(e, [](auto& ev) { return ev.OperatorTail(); });
}
std::int64_t ParserEvalSized(Engine& e, std::int32_t sizeCode) {
    return WithParserEvaluator(e, [sizeCode](auto& ev) { return ev.Sized(sizeCode); });
}
std::string ParserEvalString(Engine& e) {
    return WithParserEvaluator(e, [](auto& ev) { return ev.String(); });
}

// --- .PARSER -------------------------------------------------------------------------------

namespace {

enum ParserItem : int {
    PI_SET,
    PI_GETITEM,
    PI_GETPARAM,
    PI_SETPOS,
    PI_NEXTCHAR,
    PI_SKIPBLANK,
    PI_IGNORECHAR,
    PI_GETNAME,
    PI_GETNUMBER,
    PI_GETCALC,
    PI_GETOPR,
    PI_GETSTRING,
    PI_GETBASICSTRING,
    PI_GETNUM,
    PI_NAMETOEQU,
    PI_ISENDLINE,
    PI_GETPOS,
    PI_GETLEN,
    PI_GETCHAR,
    PI_GETCHARAT
};

const std::unordered_map<std::string_view, int>& ParserItems() {
    static const std::unordered_map<std::string_view, int> m = {
        {"SET", PI_SET},
        {"GETITEM", PI_GETITEM},
        {"GETPARAM", PI_GETPARAM},
        {"SETPOS", PI_SETPOS},
        {"NEXTCHAR", PI_NEXTCHAR},
        {"SKIPBLANK", PI_SKIPBLANK},
        {"IGNORECHAR", PI_IGNORECHAR},
        {"GETNAME", PI_GETNAME},
        {"GETNUMBER", PI_GETNUMBER},
        {"GETCALC", PI_GETCALC},
        {"GETOPR", PI_GETOPR},
        {"GETSTRING", PI_GETSTRING},
        {"GETBASICSTRING", PI_GETBASICSTRING},
        {"GETNUM", PI_GETNUM},
        {"NAMETOEQU", PI_NAMETOEQU},
        {"ISENDLINE", PI_ISENDLINE},
        {"GETPOS", PI_GETPOS},
        {"GETLEN", PI_GETLEN},
        {"GETCHAR", PI_GETCHAR},
        {"GETCHARAT", PI_GETCHARAT},
    };
    return m;
}

void SetFromEquate(Engine& e) {
    const std::string name = LineGetName(e);
    if (StatementFailed(e.Errors)) return;
    if (name.empty()) {
        ReportAsmError(e, "Equate expected!");
        return;
    }
    const std::int64_t idx = LookupIdent(e, name);
    if (idx < 0) {
        ReportAsmError(e, "[" + name + "] not found!");
        return;
    }
    const TIdent& id = Ident(e, idx);
    if (id.type != IdentType::EQUATE) {
        ReportAsmError(e, "Identifier is not an Equate [" + name + "]!");
        return;
    }
    if (id.equateType != EquateType::STRING) {
        ReportAsmError(e, "[" + name + "] is not a String Equate!");
        return;
    }
    ParserLoad(e, id.More().length, id.More().poolStart);
}

void SetFromArrayItem(Engine& e) {
    const std::string name = LineGetName(e);
    if (StatementFailed(e.Errors)) return;
    if (name.empty()) {
        ReportAsmError(e, "Dynamic Array Name expected [.PARSER]!");
        return;
    }
    const std::int64_t index = EvalSized(e, SIZE_DWORD);
    if (StatementFailed(e.Errors)) return;
    const std::int64_t idx = FindDynArray(e.Gen, name);
    if (idx < 0) {
        ReportAsmError(e, "Dynamic Array not found [" + name + "]!");
        return;
    }
    if (e.Gen.DynArrayTable[static_cast<std::size_t>(idx)].type != DYN_STRING) {
        ReportAsmError(e, "String Array expected [.PARSER]!");
        return;
    }
    const TDynArrayItem item = GetDynArrayItem(e, name, index);
    if (!StatementFailed(e.Errors)) ParserLoad(e, item.textLength, item.textStart);
}

void SetFromParameter(Engine& e) {
    std::string text;
    if (ReadParameter(e, text)) ParserLoadText(e, text);
}

void GetNumber(Engine& e) {
    const std::int32_t type = ReadDirectiveType(e, ".PARSER");
    if (type == 0) return;
    std::string target;
    if (!ReadDirectiveTarget(e, target, ".PARSER")) return;
    const std::int64_t v = ParserEvalSized(e, type);
    if (!StatementFailed(e.Errors)) SetIntegerEquate(e, target, v);
}

// Items whose only argument is a target that receives an integer.
bool IntegerResult(Engine& e, int item, std::int64_t& value) {
    const TParse& b = e.Gen.ParseBuffer;
    switch (item) {
    case PI_GETCALC:
        value = ParserGetOperator(e);
        return true;
    case PI_GETOPR:
        value = b.lastOperator;
        return true;
    case PI_GETNUM:
        value = ParserEvalFactor(e);
        return true;
    case PI_ISENDLINE:
        value = ParserAtEnd(e) ? 1 : 0;
        return true;
    case PI_GETPOS:
        value = b.position;
        return true;
    case PI_GETLEN:
        value = b.length;
        return true;
    case PI_GETCHAR:
        value = static_cast<unsigned char>(ParserChar(e));
        return true;
    default:
        return false;
    }
}

// GETSTRING (a string expression) or GETBASICSTRING (a quoted string) into the target.
void GetString(Engine& e, int item) {
    std::string target;
    if (!ReadDirectiveTarget(e, target, ".PARSER")) return;
    const std::string text = item == PI_GETSTRING ? ParserEvalString(e) : ParserGetQuoted(e);
    if (!StatementFailed(e.Errors)) SetStringEquateText(e, target, text);
}

// NAMETOEQU: the name read last into the target.
void NameToEquate(Engine& e) {
    std::string target;
    if (!ReadDirectiveTarget(e, target, ".PARSER")) return;
    const std::string name = e.Gen.ParseBuffer.lastName;
    SetStringEquateText(e, target, name);
}

// GETCHARAT: the character at a position into the target.
void GetCharAt(Engine& e) {
    std::string target;
    const std::int64_t p = EvalExpr(e);
    if (StatementFailed(e.Errors) || !ReadDirectiveTarget(e, target, ".PARSER")) return;
    SetIntegerEquate(e, target, static_cast<unsigned char>(ParserCharAt(e, p)));
}

// An item whose only argument is the target of its number.
void GetInteger(Engine& e, int item) {
    std::string target;
    if (!ReadDirectiveTarget(e, target, ".PARSER")) return;
    std::int64_t value = 0;
    if (IntegerResult(e, item, value) && !StatementFailed(e.Errors))
        SetIntegerEquate(e, target, value);
}

// Runs the item on the buffer.
void ParserItem(Engine& e, int item) {
    switch (item) {
    case PI_SET:
        SetFromEquate(e);
        return;
    case PI_GETITEM:
        SetFromArrayItem(e);
        return;
    case PI_GETPARAM:
        SetFromParameter(e);
        return;
    case PI_SETPOS: {
        const std::int64_t p = EvalSized(e, SIZE_DWORD);
        if (!StatementFailed(e.Errors)) ParserSetPos(e, p);
        return;
    }
    case PI_NEXTCHAR:
        ParserNextChar(e);
        return;
    case PI_SKIPBLANK:
        ParserSkipBlanks(e);
        return;
    case PI_IGNORECHAR: {
        const std::int64_t code = EvalSized(e, SIZE_BYTE);
        if (!StatementFailed(e.Errors)) ParserIgnoreChar(e, code);
        return;
    }
    case PI_GETNAME:
        ParserGetName(e);
        return;
    case PI_GETNUMBER:
        GetNumber(e);
        return;
    case PI_GETSTRING:
    case PI_GETBASICSTRING:
        GetString(e, item);
        return;
    case PI_NAMETOEQU:
        NameToEquate(e);
        return;
    case PI_GETCHARAT:
        GetCharAt(e);
        return;
    default:
        GetInteger(e, item);
        return;
    }
}

} // namespace

void HandleParser(Engine& e) {
    const std::string word = ReadDirectiveItem(e, ".PARSER");
    if (StatementFailed(e.Errors) || word.empty()) return;
    const auto& items = ParserItems();
    const auto it = items.find(word);
    if (it == items.end()) {
        ReportInvalidItem(e, word, ".PARSER");
        return;
    }
    ParserItem(e, it->second);
}

} // namespace engine
