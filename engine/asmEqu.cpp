#include "asmEqu.h"

#include "asmError.h"
#include "asmIdent.h"
#include "asmMem.h"
#include "asmParse.h"
#include "asmScan.h"

namespace engine {
namespace {

// The tail of a forward OFFSET/SIZE equate, read so that the pending value equals what the
// same expression gives once the name is known: an additive tail folds into one "+"
// constant; any other operator takes one operand, and a further operator is refused.
bool ReadForwardTail(Engine& e, const std::string& name, std::uint8_t& op, std::int64_t& constant) {
    op = OP_NONE;
    constant = 0;
    const char c = LineNextNonBlank(e);
    if (c == '+' || c == '-') {
        LineTakeChar(e);
        std::int64_t sum = 0;
        if (!EvalTerm(e, sum)) return false;
        if (c == '-') sum = static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(sum));
        while (!StatementFailed(e)) {
            const char d = LineNextNonBlank(e);
            if (d != '+' && d != '-') break;
            LineTakeChar(e);
            std::int64_t t = 0;
            if (!EvalTerm(e, t)) break;
            sum = ApplyOperator(e, d == '+' ? OP_ADD : OP_SUB, sum, t);
        }
        op = OP_ADD;
        constant = sum;
        return !StatementFailed(e);
    }
    std::int32_t code = OP_NONE;
    if (c == '*' || c == '/' || c == '^') {
        code = c == '*' ? OP_MUL : c == '/' ? OP_DIV : OP_POW;
        LineTakeChar(e);
    } else if (IsNameStart(c)) {
        const std::int64_t pos = LineMark(e);
        std::string word;
        const Status read = LineGetName(e, word);
        code = WordOperatorCode(word);
        if (code == OP_NONE) LineRewind(e, pos);
        if (!read) return false;
    }
    if (code == OP_NONE) return !StatementFailed(e);
    if (!(code == OP_POW ? EvalUnary(e, constant) : EvalPower(e, constant))) return false;
    op = static_cast<std::uint8_t>(code);
    const char next = LineNextNonBlank(e);
    bool more = next == '+' || next == '-' || next == '*' || next == '/' || next == '^';
    if (!more && IsNameStart(next)) {
        const std::int64_t pos = LineMark(e);
        std::string word;
        // Only a look ahead: the statement goes on to its end-of-line check either way.
        static_cast<void>(LineGetName(e, word));
        more = WordOperatorCode(word) != OP_NONE;
        LineRewind(e, pos);
    }
    if (more) {
        ReportAsmError(e, "Incompatible equate type [" + name + "]!");
        return false;
    }
    return true;
}

void AppendText(ValuePoolModule& pool, std::string_view text, std::int64_t& length) {
    for (char c : text) PutPoolValue(pool, static_cast<unsigned char>(c));
    length += static_cast<std::int64_t>(text.size());
}

} // namespace

void DefineEquate(Engine& e, const std::string& name) {
    LineNextNonBlank(e);
    const std::int64_t pos = LineMark(e);
    std::string word;
    if (!LineGetName(e, word)) return;
    if (word == "OFFSET" || word == "SIZE") {
        const std::string ref = ReadOffsetSizeName(e, word);
        if (ref.empty()) return;
        if (LookupIdent(e, ref) < 0) {
            std::uint8_t op;
            std::int64_t constant;
            if (!ReadForwardTail(e, name, op, constant)) return;
            if (word == "OFFSET")
                DefineOffsetEquate(e, name, ref, op, constant);
            else
                DefineSizeEquate(e, name, ref, op, constant);
            return;
        }
    }
    LineRewind(e, pos);
    std::int64_t value = 0;
    if (EvalSized(e, SIZE_NONE, value)) DefineIntegerEquate(e, name, value);
}

namespace {

// OFFSET name or SIZE name (word) in EQUS: the decimal number of a name that must be known.
bool AppendOffsetSizeText(Engine& e, ValuePoolModule& pool, const std::string& word,
                          std::int64_t& length) {
    const std::string ref = ReadOffsetSizeName(e, word);
    if (ref.empty()) return false;
    const std::int64_t ri = LookupIdent(e, ref);
    if (ri < 0) {
        ReportAsmError(e, "Identifier not found [" + ref + "]!");
        return false;
    }
    const TIdent& r = Ident(e, ri);
    AppendText(pool, std::to_string(word == "OFFSET" ? r.offset : r.size), length);
    return true;
}

// An equate's name in EQUS: a STRING's characters, an INTEGER's decimal number.
bool AppendEquateText(Engine& e, ValuePoolModule& pool, const std::string& name,
                      std::int64_t& length) {
    const TIdent* equate = FindEquate(e, name);
    if (equate == nullptr) return false;
    const TIdent& id = *equate;
    if (id.equateType == EquateType::STRING) {
        // Copy by index: the pool may grow while its own run is copied.
        const std::int64_t from = id.More().poolStart, n = id.More().length;
        for (std::int64_t i = 0; i < n; ++i) {
            const std::int64_t at = from + i;
            if (at < 0 || at >= pool.ValuePoolCount()) break;
            PutPoolValue(pool, PoolLowByte(pool, static_cast<std::uint64_t>(at)));
            ++length;
        }
        return true;
    }
    if (id.equateType == EquateType::INTEGER) {
        AppendText(pool, std::to_string(id.value), length);
        return true;
    }
    ReportAsmError(e, "Incompatible equate type [" + name + "]!");
    return false;
}

// #code in EQUS: one character by its code.
bool AppendCharCode(Engine& e, ValuePoolModule& pool, std::int64_t& length) {
    LineTakeChar(e);
    std::int64_t code = 0;
    if (!EvalFactor(e, code)) return false;
    if (code < 0 || code > 255) {
        ReportAsmError(e, "ASCII out of range (0-255)!");
        return false;
    }
    PutPoolValue(pool, code);
    ++length;
    return true;
}

// One part of EQUS, after blanks, appended to the pool; false after an error. name is the
// caller's buffer for the words it reads.
bool AppendStringPart(Engine& e, ValuePoolModule& pool, std::string& name, std::int64_t& length) {
    const char c = LineNextNonBlank(e);
    if (IsNameStart(c)) {
        if (!LineGetName(e, name)) return false;
        if (name == "OFFSET" || name == "SIZE") return AppendOffsetSizeText(e, pool, name, length);
        return AppendEquateText(e, pool, name, length);
    }
    if (c == '"' || c == '\'') {
        std::string text;
        if (!LineGetQuoted(e, text)) return false;
        AppendText(pool, text, length);
        return true;
    }
    if (c == '#') return AppendCharCode(e, pool, length);
    std::int64_t v = 0;
    if (!EvalFactor(e, v)) return false;
    AppendText(pool, std::to_string(v), length);
    return true;
}

} // namespace

void DefineStringEquate(Engine& e, ValuePoolModule& pool, const std::string& name) {
    const std::int64_t start = StartPoolRun(pool);
    std::int64_t length = 0;
    std::string word;
    for (;;) {
        if (!AppendStringPart(e, pool, word, length)) return;
        const char sep = LineNextNonBlank(e);
        if (sep != ',' && sep != '+') break;
        LineTakeChar(e);
    }
    if (!StatementFailed(e)) DefineStringEquateIdent(e, name, length, start);
}

void HandleDelete(Engine& e) {
    std::string name;
    if (!LineGetName(e, name)) return;
    if (!DeleteIdents(e, name)) ReportAsmError(e, "Identifier not found [" + name + "]!");
}

namespace {

// The equate to assign: found, or defined as INTEGER 0; -1 after an error.
std::int64_t AssignTarget(Engine& e, std::string_view name) {
    std::int64_t idx = LookupIdent(e, name);
    if (idx < 0) {
        DefineIntegerEquate(e, name, 0);
        if (StatementFailed(e)) return -1;
        idx = LookupIdent(e, name);
        if (idx < 0) return -1;
    }
    if (Ident(e, idx).type != IdentType::EQUATE) {
        ReportAsmError(e, "Identifier is not an Equate [" + std::string(name) + "]!");
        return -1;
    }
    return idx;
}

} // namespace

std::string ReadOffsetSizeName(Engine& e, const std::string& word) {
    std::string ref;
    if (!LineGetName(e, ref)) return {};
    if (ref.empty()) ReportAsmError(e, "Name expected after [" + word + "]!");
    return ref;
}

const TIdent* FindEquate(Engine& e, const std::string& name) {
    const std::int64_t idx = LookupIdent(e, name);
    if (idx < 0) {
        ReportAsmError(e, "Identifier not found [" + name + "]!");
        return nullptr;
    }
    const TIdent& id = Ident(e, idx);
    if (id.type != IdentType::EQUATE) {
        ReportAsmError(e, "Identifier is not an equate [" + name + "]!");
        return nullptr;
    }
    return &id;
}

void SetIntegerEquate(Engine& e, std::string_view name, std::int64_t value) {
    const std::int64_t idx = AssignTarget(e, name);
    if (idx >= 0) MakeIntegerEquate(Ident(e, idx), value);
}

void SetStringEquate(Engine& e, ValuePoolModule& pool, std::string_view name, bool /*newRun*/,
                     std::int64_t length, std::int64_t start) {
    StartPoolRun(pool);
    const std::int64_t idx = AssignTarget(e, name);
    if (idx < 0) return;
    TIdent& id = Ident(e, idx);
    MakeIntegerEquate(id, 0);
    id.equateType = EquateType::STRING;
    TIdentMore& more = MoreOf(e, id);
    more.poolStart = start;
    more.length = length;
    id.size = length;
}

} // namespace engine
