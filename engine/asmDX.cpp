#include "asmDX.h"

#include <fstream>

#include "DiskCmd.h"
#include "Engine.h"
#include "FileSys.h"
#include "asmCode.h"
#include "asmEqu.h"
#include "asmError.h"
#include "asmEval.h"
#include "asmIdent.h"
#include "asmParse.h"
#include "asmScan.h"
#include "asmSeg.h"

namespace engine {
namespace {

std::int32_t DataSizeCode(std::string_view word) {
    if (word == "DB") return SIZE_BYTE;
    if (word == "DW") return SIZE_WORD;
    if (word == "DD") return SIZE_DWORD;
    if (word == "DQ") return SIZE_QWORD;
    if (word == "DF" || word == "DP") return SIZE_FARPTR;
    if (word == "DT") return SIZE_TENBYTE;
    return SIZE_NONE;
}

// A string item: chars so far, then its "+" parts; each character is one BYTE entry, and
// beyond DB zero bytes end it on the next multiple of the element size.
void StringItem(Engine& e, std::string chars, std::int64_t elem) {
    std::string name;
    for (;;) {
        LineSkipBlanks(e);
        if (LineChar(e) != '+') break;
        LineNextChar(e);
        LineSkipBlanks(e);
        const char c = LineChar(e);
        if (c == '"' || c == '\'') {
            chars += LineGetQuoted(e);
        } else if (IsNameStart(c)) {
            LineGetNameInto(e, name);
            if (StatementFailed(e.Errors)) return;
            const TIdent* equate = FindEquate(e, name);
            if (equate == nullptr) return;
            const TIdent& id = *equate;
            if (id.equateType == EquateType::INTEGER)
                chars += std::to_string(id.value);
            else if (id.equateType == EquateType::STRING)
                AppendEquateChars(e.Pool, id, chars);
            else {
                ReportAsmError(e, "Incompatible equate type [" + name + "]!");
                return;
            }
        } else {
            const std::int64_t v = EvalFactor(e);
            if (StatementFailed(e.Errors)) return;
            chars += std::to_string(v);
        }
        if (StatementFailed(e.Errors)) return;
    }
    for (const char ch : chars)
        if (!EmitValueItem(e, e.Code, e.Segs, e.Section, SIZE_BYTE, static_cast<unsigned char>(ch)))
            return;
    if (elem > 1) {
        const std::int64_t pad = elem - static_cast<std::int64_t>(chars.size()) % elem;
        for (std::int64_t i = 0; i < pad; ++i)
            if (!EmitValueItem(e, e.Code, e.Segs, e.Section, SIZE_BYTE, 0)) return;
    }
}

// The scopes of the source that made a pending equate.
void UseEquateScopes(Engine& e, std::int64_t equate) {
    if (const PendingEquate* p = FindPendingEquate(e.Idents, equate))
        UseScopesForLastRef(e.Code, p->scope, p->outerScope);
}

// A pending OFFSET or SIZE equate followed by a tail: one operator and constant that give
// what the same item gives once the equate is known; false after the message.
bool FoldEquateTail(Engine& e, const TIdent& id, const std::string& name, std::int32_t tailOp,
                    std::int64_t tail, std::int32_t& op, std::int64_t& constant) {
    const std::int32_t eqOp = id.op;
    const auto additive = [](std::int32_t o) { return o == OP_ADD || o == OP_SUB; };
    if (tailOp == OP_NONE) {
        op = eqOp;
        constant = id.value;
    } else if (eqOp == OP_NONE) {
        op = tailOp;
        constant = tail;
    } else if (additive(eqOp) && additive(tailOp)) {
        const std::uint64_t k = eqOp == OP_SUB ? 0 - static_cast<std::uint64_t>(id.value)
                                               : static_cast<std::uint64_t>(id.value);
        const std::uint64_t v = static_cast<std::uint64_t>(tail);
        op = OP_ADD;
        constant = static_cast<std::int64_t>(tailOp == OP_ADD ? k + v : k - v);
    } else {
        ReportAsmError(e, "Incompatible equate type [" + name + "]!");
        return false;
    }
    return true;
}

// The operator and operand after an item's name; op is OP_NONE when none follows.
std::int64_t ReadItemTail(Engine& e, std::int32_t& op) {
    const std::int64_t v = EvalOperatorTail(e);
    op = e.Parse.LastOperator;
    return v;
}

// OFFSET name or SIZE name (word), with its tail, left for the name to be known.
void OffsetSizeItem(Engine& e, std::int32_t sizeCode, const std::string& word) {
    const std::string ref = ReadOffsetSizeName(e, word);
    if (ref.empty()) return;
    std::int32_t op = OP_NONE;
    const std::int64_t v = ReadItemTail(e, op);
    if (StatementFailed(e.Errors)) return;
    if (word == "OFFSET")
        EmitEquOffsetItem(e, sizeCode, ref, op, v);
    else
        EmitEquSizeItem(e, sizeCode, ref, op, v);
}

// A name not defined yet: a segment's offset, or a memory name found later.
void UnknownNameItem(Engine& e, std::int32_t sizeCode, const std::string& name) {
    std::int32_t op = OP_NONE;
    const std::int64_t v = ReadItemTail(e, op);
    if (StatementFailed(e.Errors)) return;
    const std::int64_t seg = FindSegment(e, name);
    if (seg >= 0)
        EmitSegOffsetItem(e, sizeCode, op, v, seg);
    else
        EmitMemoryItem(e, sizeCode, name, op, v);
}

// An OFFSET or SIZE equate with its tail: the value when the name it refers to is known,
// else an item left for that name, in the scopes the equate was made in.
void OffsetSizeEquateItem(Engine& e, std::int32_t sizeCode, const std::string& name,
                          std::int64_t idx) {
    std::int32_t op = OP_NONE;
    const std::int64_t v = ReadItemTail(e, op);
    if (StatementFailed(e.Errors)) return;
    const TIdent& eq = Ident(e, idx);
    std::int32_t foldOp = OP_NONE;
    std::int64_t constant = 0;
    if (!FoldEquateTail(e, eq, name, op, v, foldOp, constant)) return;
    const bool offset = eq.equateType == EquateType::OFFSET;
    if (eq.More().refIndex >= 0) {
        const TIdent& ref = Ident(e, eq.More().refIndex);
        const std::int64_t base = offset ? ref.offset : ref.size;
        const std::int64_t value =
            foldOp == OP_NONE ? base : ApplyOperator(e, foldOp, base, constant);
        if (!StatementFailed(e.Errors))
            EmitValueItem(e, e.Code, e.Segs, e.Section, sizeCode, value);
        return;
    }
    const std::string refName = eq.More().refName;
    const bool added = offset ? EmitEquOffsetItem(e, sizeCode, refName, foldOp, constant)
                              : EmitEquSizeItem(e, sizeCode, refName, foldOp, constant);
    if (added) UseEquateScopes(e, idx);
}

// An equate's name: its characters, its number with the tail applied, or its OFFSET/SIZE.
void EquateItem(Engine& e, std::int32_t sizeCode, std::int64_t elem, const std::string& name,
                std::int64_t idx) {
    const TIdent& id = Ident(e, idx);
    switch (id.equateType) {
    case EquateType::STRING: {
        std::string chars;
        AppendEquateChars(e.Pool, id, chars);
        StringItem(e, std::move(chars), elem);
        return;
    }
    case EquateType::INTEGER: {
        const std::int64_t base = id.value;
        std::int32_t op = OP_NONE;
        const std::int64_t v = ReadItemTail(e, op);
        if (StatementFailed(e.Errors)) return;
        const std::int64_t value = op == OP_NONE ? base : ApplyOperator(e, op, base, v);
        if (!StatementFailed(e.Errors))
            EmitValueItem(e, e.Code, e.Segs, e.Section, sizeCode, value);
        return;
    }
    case EquateType::OFFSET:
    case EquateType::SIZE:
        OffsetSizeEquateItem(e, sizeCode, name, idx);
        return;
    default:
        ReportAsmError(e, "Incompatible equate type [" + name + "]!");
        return;
    }
}

// An item that begins with a name; it ends the item list.
void NameItem(Engine& e, std::int32_t sizeCode, std::int64_t elem) {
    const std::string name = LineGetName(e);
    if (StatementFailed(e.Errors)) return;
    if (name == "OFFSET" || name == "SIZE") {
        OffsetSizeItem(e, sizeCode, name);
        return;
    }
    const std::int64_t idx = LookupIdent(e, name);
    if (idx < 0) {
        UnknownNameItem(e, sizeCode, name);
        return;
    }
    if (Ident(e, idx).type == IdentType::EQUATE) {
        EquateItem(e, sizeCode, elem, name, idx);
        return;
    }
    std::int32_t op = OP_NONE;
    const std::int64_t v = ReadItemTail(e, op);
    if (!StatementFailed(e.Errors)) EmitMemoryIdItem(e, sizeCode, op, v, idx);
}

} // namespace

void DefineData(Engine& e, std::string_view name, std::int32_t sizeCode) {
    const std::int64_t offset = LocationCounter(e.Segs, e.Section, true);
    const std::int64_t elem = SizeCodeBytes(sizeCode);
    for (;;) {
        LineSkipBlanks(e);
        const char c = LineChar(e);
        if (c == '"' || c == '\'') {
            std::string chars = LineGetQuoted(e);
            if (StatementFailed(e.Errors)) return;
            StringItem(e, std::move(chars), elem);
        } else if (IsNameStart(c)) {
            NameItem(e, sizeCode, elem);
            break;
        } else {
            const std::int64_t v = EvalSized(e, sizeCode);
            if (StatementFailed(e.Errors)) return;
            EmitValueItem(e, e.Code, e.Segs, e.Section, sizeCode, v);
        }
        if (StatementFailed(e.Errors)) return;
        LineSkipBlanks(e);
        if (LineChar(e) != ',') break;
        LineNextChar(e);
    }
    if (!StatementFailed(e.Errors) && !name.empty())
        DefineMemoryIdent(e, name, static_cast<std::uint8_t>(sizeCode), elem, offset);
}

void DefineArray(Engine& e, std::string_view name) {
    const std::string word = LineGetName(e);
    if (StatementFailed(e.Errors)) return;
    if (word.empty()) {
        ReportAsmError(e, "Array Type expected!");
        return;
    }
    const std::int32_t type = TypeWordCode(word);
    if (type == SIZE_NONE) {
        ReportAsmError(e, "Invalid Type [" + word + "]!");
        return;
    }
    const std::int64_t value = EvalSized(e, type);
    if (StatementFailed(e.Errors)) return;
    LineSkipBlanks(e);
    if (LineChar(e) != ',') {
        ReportAsmError(e, "[ , ] expected!");
        return;
    }
    LineNextChar(e);
    const std::int64_t count = EvalSized(e, SIZE_DWORD);
    if (StatementFailed(e.Errors)) return;
    if (count <= 0) {
        ReportAsmError(e, "Array Count must be over 0!");
        return;
    }
    if (count > SizeLimit) {
        ReportAsmError(e, "Size limit exceeded [ARRAY]!");
        return;
    }
    const std::int64_t offset = LocationCounter(e.Segs, e.Section, true);
    for (std::int64_t i = 0; i < count; ++i)
        if (!EmitValueItem(e, e.Code, e.Segs, e.Section, type, value)) return;
    if (!name.empty())
        DefineMemoryIdent(e, name, static_cast<std::uint8_t>(type), SizeCodeBytes(type) * count,
                          offset);
}

void HandleData(Engine& e) {
    DefineData(e, {}, DataSizeCode(e.Main.FirstWord));
}
void HandleNamedData(Engine& e) {
    DefineData(e, e.Main.FirstWord, DataSizeCode(e.Main.SecondWord));
}
void HandleArray(Engine& e) {
    DefineArray(e, {});
}
void HandleNamedArray(Engine& e) {
    DefineArray(e, e.Main.FirstWord);
}

namespace {

// The optional ", start[, length]" of INCLUDEBIN; zero for what is left out.
bool ReadIncludeRange(Engine& e, std::int64_t& start, std::int64_t& length) {
    start = length = 0;
    LineSkipBlanks(e);
    if (LineChar(e) != ',') return true;
    LineNextChar(e);
    start = EvalExpr(e);
    if (StatementFailed(e.Errors)) return false;
    LineSkipBlanks(e);
    if (LineChar(e) != ',') return true;
    LineNextChar(e);
    length = EvalExpr(e);
    return !StatementFailed(e.Errors);
}

// How many bytes of a file of size bytes the range takes; -1 after the message (word is the
// directive, for the message).
std::int64_t IncludeCount(Engine& e, const std::string& word, std::int64_t size, std::int64_t start,
                          std::int64_t length) {
    if (start < 0 || (start > 0 && start >= size)) {
        ReportAsmError(e, "Start position out of range [" + word + "]!");
        return -1;
    }
    std::int64_t count = size - start;
    if (length > 0) {
        if (length > size - start) {
            ReportAsmError(e, "Read Length out of range [" + word + "]!");
            return -1;
        }
        count = length;
    }
    if (count > SizeLimit) {
        ReportAsmError(e, "Size limit exceeded [" + word + "]!");
        return -1;
    }
    return count;
}

// Count bytes of in, from where it stands, as BYTE entries; a file that ends before them is
// reported.
void EmitFileBytes(Engine& e, std::ifstream& in, std::int64_t count, const std::string& word) {
    char block[65536];
    while (count > 0 && in) {
        const std::int64_t want = count < static_cast<std::int64_t>(sizeof block)
                                      ? count
                                      : static_cast<std::int64_t>(sizeof block);
        in.read(block, want);
        const std::int64_t got = in.gcount();
        for (std::int64_t i = 0; i < got; ++i)
            if (!EmitValueItem(e, e.Code, e.Segs, e.Section, SIZE_BYTE,
                               static_cast<unsigned char>(block[i])))
                return;
        count -= got;
        if (got < want) break;
    }
    if (count > 0) ReportAsmError(e, "Read Length out of range [" + word + "]!");
}

} // namespace

void HandleIncludeBin(Engine& e) {
    const std::string word = e.Main.FirstWord;
    const std::string name = EvalString(e);
    if (StatementFailed(e.Errors)) return;
    if (name.empty()) {
        ReportAsmError(e, "Filename expected!");
        return;
    }
    const std::string path = zfs::ResolvePath(RunPath(e, name));
    if (!zfs::FileExists(path)) {
        ReportAsmError(e, "File not found [" + FoldCase(name, false) + "]!");
        return;
    }
    std::int64_t start = 0, length = 0;
    if (!ReadIncludeRange(e, start, length)) return;
    // Nothing is placed for a statement that does not end here.
    ExpectEndOfLine(e);
    if (StatementFailed(e.Errors)) return;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff end = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (end < 0) {
        ReportAsmError(e, "File not found [" + FoldCase(name, false) + "]!");
        return;
    }
    const std::int64_t count = IncludeCount(e, word, end, start, length);
    if (count < 0) return;
    AddRunInput(e, name);
    in.seekg(start);
    EmitFileBytes(e, in, count, word);
}

} // namespace engine
