// The .PARSER buffer: its character routines, its evaluator and the directive.
#include <string>
#include <string_view>
#include <unordered_map>

#include "asmAlias.h"
#include "asmCode.h"
#include "asmEqu.h"
#include "asmError.h"
#include "asmEval.h"
#include "asmGen.h"
#include "asmIdent.h"
#include "asmMacro.h"
#include "asmMem.h"
#include "asmParse.h"
#include "asmScan.h"

namespace engine {
namespace {

void ResetPosition(TParse& b) {
    b.position = 0;
    b.lastName.clear();
    b.lastOperator = OP_NONE;
}

} // namespace

void ParserLoad(TParse& b, const ValuePoolModule& values, std::int64_t length,
                std::int64_t poolStart) {
    const auto& pool = values.ValuePool;
    b.bytes.clear();
    for (std::int64_t i = 0; i < length; ++i) {
        const std::int64_t at = poolStart + i;
        if (at < 0 || at >= static_cast<std::int64_t>(pool.size())) break;
        b.bytes += static_cast<char>(pool[static_cast<std::size_t>(at)] & 0xFF);
    }
    b.length = static_cast<std::int64_t>(b.bytes.size());
    ResetPosition(b);
}

void ParserLoadText(TParse& b, std::string_view text) {
    b.bytes.assign(text);
    b.length = static_cast<std::int64_t>(b.bytes.size());
    ResetPosition(b);
}

void ParserSetPos(TParse& b, std::int64_t position) {
    b.position = position;
}

void ParserNextChar(TParse& b) {
    b.position = static_cast<std::int64_t>(static_cast<std::uint64_t>(b.position) + 1);
}

bool ParserAtEnd(const TParse& b) {
    return b.position >= b.length;
}

// Past either end the buffer reads as CR, never aliased, so no loop can run past it.
char ParserCharAt(const TParse& b, const AliasModule& a, std::int64_t position) {
    if (position < 0 || position >= b.length) return '\r';
    const char c = b.bytes[static_cast<std::size_t>(position)];
    const std::int16_t t = a.CharMap[static_cast<unsigned char>(c)];
    return t < 0 ? c : static_cast<char>(t);
}

char ParserChar(const TParse& b, const AliasModule& a) {
    return ParserCharAt(b, a, b.position);
}

void ParserSkipBlanks(TParse& b, const AliasModule& a) {
    while (IsBlank(ParserChar(b, a))) ParserNextChar(b);
}

void ParserIgnoreChar(TParse& b, const AliasModule& a, std::int64_t code) {
    ParserSkipBlanks(b, a);
    if (code < 0 || code > 255) return;
    while (!ParserAtEnd(b) && static_cast<unsigned char>(ParserChar(b, a)) == code)
        ParserNextChar(b);
}

void ParserGetNameInto(Engine& e, GenModule& g, const AliasModule& a, std::string& out) {
    TParse& b = g.ParseBuffer;
    ParserSkipBlanks(b, a);
    out.clear();
    if (IsNameStart(ParserChar(b, a))) {
        for (char c = ParserChar(b, a); IsNameCharacter(c); c = ParserChar(b, a)) {
            if (c != '~')
                out += UpperChar(c);
            else if (out.empty() || out == "~")
                out += '~';
            else
                ReportAsmError(e, "Illegal use of [ ~ ]!");
            ParserNextChar(b);
        }
    }
    if (!out.empty()) {
        if (const std::string* target = FindAlias(a, out)) out = *target;
    }
    if (out == "~" || out == "~~") ReportAsmError(e, "Illegal use of [ ~ ]!");
    if (out == "@ITEMNAME@") out = g.ItemName;
    b.lastName = out;
}

std::string ParserGetName(Engine& e, GenModule& g, const AliasModule& a) {
    std::string name;
    ParserGetNameInto(e, g, a, name);
    return name;
}

std::string ParserGetQuoted(Engine& e, TParse& b, const AliasModule& a) {
    ParserSkipBlanks(b, a);
    const char mark = ParserChar(b, a);
    std::string text;
    if (mark != '"' && mark != '\'') return text;
    ParserNextChar(b);
    for (;;) {
        if (ParserAtEnd(b)) {
            ReportAsmError(e, std::string("Expected [ ") + mark + " ]!");
            return text;
        }
        const char c = ParserChar(b, a);
        ParserNextChar(b);
        if (c == mark) return text;
        text += c;
    }
}

// --- .PARSER -------------------------------------------------------------------------------

namespace {

// What .PARSER works on: the engine's services, the buffer and item-name text it keeps, the
// character aliases the buffer reads through, and what the evaluator reads besides.
struct ParserParts {
    Engine& e;
    const ErrorCounters& errors;
    GenModule& gen;
    const AliasModule& aliases;
    const ValuePoolModule& pool;

    TParse& Buffer() const { return gen.ParseBuffer; }
    bool Failed() const { return StatementFailed(errors); }
};

// Reads the parse buffer for the evaluator.
struct BufferReader {
    static constexpr bool HashItem = false;
    const ParserParts& p;
    char Char() const { return ParserChar(p.Buffer(), p.aliases); }
    void Next() { ParserNextChar(p.Buffer()); }
    void SkipBlanks() { ParserSkipBlanks(p.Buffer(), p.aliases); }
    std::int64_t Pos() const { return p.Buffer().position; }
    void SetPos(std::int64_t at) { ParserSetPos(p.Buffer(), at); }
    void GetName(std::string& out) { ParserGetNameInto(p.e, p.gen, p.aliases, out); }
    std::string GetQuoted() { return ParserGetQuoted(p.e, p.Buffer(), p.aliases); }
    void SetLastOperator(std::int32_t op) { p.Buffer().lastOperator = op; }
    const ErrorCounters& Errors() const { return p.errors; }
    const ValuePoolModule& Pool() const { return p.pool; }
};

template <class F> auto WithParserEvaluator(const ParserParts& p, F f) {
    BufferReader reader{p};
    Evaluator<BufferReader> ev(p.e, reader);
    return f(ev);
}

Status SizedValue(const ParserParts& p, std::int32_t sizeCode, std::int64_t& value) {
    value = WithParserEvaluator(p, [sizeCode](auto& ev) { return ev.Sized(sizeCode); });
    return StatementStatus(p.e);
}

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

void SetFromEquate(const ParserParts& p) {
    std::string name;
    if (!LineGetName(p.e, name)) return;
    if (name.empty()) {
        ReportAsmError(p.e, "Equate expected!");
        return;
    }
    const std::int64_t idx = LookupIdent(p.e, name);
    if (idx < 0) {
        ReportAsmError(p.e, "[" + name + "] not found!");
        return;
    }
    const TIdent& id = Ident(p.e, idx);
    if (id.type != IdentType::EQUATE) {
        ReportAsmError(p.e, "Identifier is not an Equate [" + name + "]!");
        return;
    }
    if (id.equateType != EquateType::STRING) {
        ReportAsmError(p.e, "[" + name + "] is not a String Equate!");
        return;
    }
    ParserLoad(p.Buffer(), p.pool, id.More().length, id.More().poolStart);
}

void SetFromArrayItem(const ParserParts& p) {
    std::string name;
    if (!LineGetName(p.e, name)) return;
    if (name.empty()) {
        ReportAsmError(p.e, "Dynamic Array Name expected [.PARSER]!");
        return;
    }
    std::int64_t index = 0;
    if (!EvalSized(p.e, SIZE_DWORD, index)) return;
    const std::int64_t idx = FindDynArray(p.gen, name);
    if (idx < 0) {
        ReportAsmError(p.e, "Dynamic Array not found [" + name + "]!");
        return;
    }
    if (p.gen.DynArrayTable[static_cast<std::size_t>(idx)].type != DYN_STRING) {
        ReportAsmError(p.e, "String Array expected [.PARSER]!");
        return;
    }
    const TDynArrayItem item = GetDynArrayItem(p.e, p.gen, name, index);
    if (!p.Failed()) ParserLoad(p.Buffer(), p.pool, item.textLength, item.textStart);
}

void SetFromParameter(const ParserParts& p) {
    std::string text;
    if (ReadParameter(p.e, text)) ParserLoadText(p.Buffer(), text);
}

void GetNumber(const ParserParts& p) {
    std::int32_t type = SIZE_NONE;
    if (!ReadDirectiveType(p.e, ".PARSER", type)) return;
    std::string target;
    if (!ReadDirectiveTarget(p.e, target, ".PARSER")) return;
    std::int64_t v = 0;
    if (SizedValue(p, type, v)) SetIntegerEquate(p.e, target, v);
}

// Items whose only argument is a target that receives an integer.
bool IntegerResult(const ParserParts& p, int item, std::int64_t& value) {
    const TParse& b = p.Buffer();
    switch (item) {
    case PI_GETCALC:
        value = WithParserEvaluator(p, [](auto& ev) { return ev.OperatorTail(); });
        return true;
    case PI_GETOPR:
        value = b.lastOperator;
        return true;
    case PI_GETNUM:
        value = WithParserEvaluator(p, [](auto& ev) { return ev.Factor(); });
        return true;
    case PI_ISENDLINE:
        value = ParserAtEnd(b) ? 1 : 0;
        return true;
    case PI_GETPOS:
        value = b.position;
        return true;
    case PI_GETLEN:
        value = b.length;
        return true;
    case PI_GETCHAR:
        value = static_cast<unsigned char>(ParserChar(b, p.aliases));
        return true;
    default:
        return false;
    }
}

// GETSTRING (a string expression) or GETBASICSTRING (a quoted string) into the target.
void GetString(const ParserParts& p, int item) {
    std::string target;
    if (!ReadDirectiveTarget(p.e, target, ".PARSER")) return;
    const std::string text = item == PI_GETSTRING
                                 ? WithParserEvaluator(p, [](auto& ev) { return ev.String(); })
                                 : ParserGetQuoted(p.e, p.Buffer(), p.aliases);
    if (!p.Failed()) SetStringEquateText(p.e, target, text);
}

// NAMETOEQU: the name read last into the target.
void NameToEquate(const ParserParts& p) {
    std::string target;
    if (!ReadDirectiveTarget(p.e, target, ".PARSER")) return;
    const std::string name = p.Buffer().lastName;
    SetStringEquateText(p.e, target, name);
}

// GETCHARAT: the character at a position into the target.
void GetCharAt(const ParserParts& p) {
    std::string target;
    std::int64_t at = 0;
    if (!EvalExpr(p.e, at) || !ReadDirectiveTarget(p.e, target, ".PARSER")) return;
    SetIntegerEquate(p.e, target,
                     static_cast<unsigned char>(ParserCharAt(p.Buffer(), p.aliases, at)));
}

// An item whose only argument is the target of its number.
void GetInteger(const ParserParts& p, int item) {
    std::string target;
    if (!ReadDirectiveTarget(p.e, target, ".PARSER")) return;
    std::int64_t value = 0;
    if (IntegerResult(p, item, value) && !p.Failed()) SetIntegerEquate(p.e, target, value);
}

// Runs the item on the buffer.
void ParserItem(const ParserParts& p, int item) {
    switch (item) {
    case PI_SET:
        SetFromEquate(p);
        return;
    case PI_GETITEM:
        SetFromArrayItem(p);
        return;
    case PI_GETPARAM:
        SetFromParameter(p);
        return;
    case PI_SETPOS: {
        std::int64_t at = 0;
        if (EvalSized(p.e, SIZE_DWORD, at)) ParserSetPos(p.Buffer(), at);
        return;
    }
    case PI_NEXTCHAR:
        ParserNextChar(p.Buffer());
        return;
    case PI_SKIPBLANK:
        ParserSkipBlanks(p.Buffer(), p.aliases);
        return;
    case PI_IGNORECHAR: {
        std::int64_t code = 0;
        if (EvalSized(p.e, SIZE_BYTE, code)) ParserIgnoreChar(p.Buffer(), p.aliases, code);
        return;
    }
    case PI_GETNAME:
        ParserGetName(p.e, p.gen, p.aliases);
        return;
    case PI_GETNUMBER:
        GetNumber(p);
        return;
    case PI_GETSTRING:
    case PI_GETBASICSTRING:
        GetString(p, item);
        return;
    case PI_NAMETOEQU:
        NameToEquate(p);
        return;
    case PI_GETCHARAT:
        GetCharAt(p);
        return;
    default:
        GetInteger(p, item);
        return;
    }
}

} // namespace

void HandleParser(Engine& e, const ErrorCounters& errors, GenModule& g, const AliasModule& aliases,
                  const ValuePoolModule& pool) {
    const ParserParts p{e, errors, g, aliases, pool};
    std::string word;
    if (!ReadDirectiveItem(p.e, ".PARSER", word) || word.empty()) return;
    const auto& items = ParserItems();
    const auto it = items.find(word);
    if (it == items.end()) {
        ReportInvalidItem(p.e, word, ".PARSER");
        return;
    }
    ParserItem(p, it->second);
}

} // namespace engine
