#include "asmDX.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <span>

#include "DiskCmd.h"
#include "FileSys.h"
#include "asmCode.h"
#include "asmEqu.h"
#include "asmError.h"
#include "asmEval.h"
#include "asmIdent.h"
#include "asmMain.h"
#include "asmParse.h"
#include "asmScan.h"
#include "asmSeg.h"
#include "asmSrc.h"

namespace engine {

std::int32_t DataSizeCode(std::string_view word) {
    if (word == "DB") return SIZE_BYTE;
    if (word == "DW") return SIZE_WORD;
    if (word == "DD") return SIZE_DWORD;
    if (word == "DQ") return SIZE_QWORD;
    if (word == "DF" || word == "DP") return SIZE_FARPTR;
    if (word == "DT") return SIZE_TENBYTE;
    return SIZE_NONE;
}

namespace {

// A string item: chars so far, then its "+" parts; each character is one BYTE entry, and
// beyond DB zero bytes end it on the next multiple of the element size.
void StringItem(const DataScope& d, std::string chars, std::int64_t elem) {
    std::string name;
    for (;;) {
        LineSkipBlanks(d.scan);
        if (LineChar(d.scan) != '+') break;
        LineNextChar(d.scan.Src);
        LineSkipBlanks(d.scan);
        const char c = LineChar(d.scan);
        if (c == '"' || c == '\'') {
            std::string quoted;
            if (!LineGetQuoted(d.e, d.scan, quoted)) return;
            chars += quoted;
        } else if (IsNameStart(c)) {
            if (!LineGetName(d.e, d.scan, name)) return;
            const TIdent* equate = FindEquate(d.e, name);
            if (equate == nullptr) return;
            const TIdent& id = *equate;
            if (id.equateType == EquateType::INTEGER)
                chars += std::to_string(id.value);
            else if (id.equateType == EquateType::STRING)
                AppendEquateChars(d.pool, id, chars);
            else {
                ReportAsmError(d.e, "Incompatible equate type [" + name + "]!");
                return;
            }
        } else {
            std::int64_t v = 0;
            if (!EvalFactor(d.e, v)) return;
            chars += std::to_string(v);
        }
        if (StatementFailed(d.errors)) return;
    }
    for (const char ch : chars)
        if (!EmitValueItem(d.e, d.code, d.segs, d.section, SIZE_BYTE,
                           static_cast<unsigned char>(ch)))
            return;
    if (elem > 1) {
        const std::int64_t pad = elem - static_cast<std::int64_t>(chars.size()) % elem;
        for (std::int64_t i = 0; i < pad; ++i)
            if (!EmitValueItem(d.e, d.code, d.segs, d.section, SIZE_BYTE, 0)) return;
    }
}

// The scopes of the source that made a pending equate.
void UseEquateScopes(const DataScope& d, std::int64_t equate) {
    if (const PendingEquate* p = FindPendingEquate(d.idents, equate))
        UseScopesForLastRef(d.code, p->scope, p->outerScope);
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
Status ReadItemTail(const DataScope& d, std::int64_t& v, std::int32_t& op) {
    const Status read = EvalOperatorTail(d.e, v);
    op = LastOperator(d.e);
    return read;
}

// OFFSET name or SIZE name (word), with its tail, left for the name to be known.
void OffsetSizeItem(const DataScope& d, std::int32_t sizeCode, const std::string& word) {
    const std::string ref = ReadOffsetSizeName(d.e, word);
    if (ref.empty()) return;
    std::int32_t op = OP_NONE;
    std::int64_t v = 0;
    if (!ReadItemTail(d, v, op)) return;
    if (word == "OFFSET")
        AddCodeItem(d.e, {ref, sizeCode, op, v, -1, CODE_EQU_OFFSET});
    else
        AddCodeItem(d.e, {ref, sizeCode, op, v, -1, CODE_EQU_SIZE});
}

// A name not defined yet: a segment's offset, or a memory name found later.
void UnknownNameItem(const DataScope& d, std::int32_t sizeCode, const std::string& name) {
    std::int32_t op = OP_NONE;
    std::int64_t v = 0;
    if (!ReadItemTail(d, v, op)) return;
    const std::int64_t seg = FindSegment(d.e, name);
    if (seg >= 0)
        AddCodeItem(d.e, {{}, sizeCode, op, v, seg, CODE_SEG_OFFSET});
    else
        AddCodeItem(d.e, {name, sizeCode, op, v, -1, CODE_MEMORY});
}

// An OFFSET or SIZE equate with its tail: the value when the name it refers to is known,
// else an item left for that name, in the scopes the equate was made in.
void OffsetSizeEquateItem(const DataScope& d, std::int32_t sizeCode, const std::string& name,
                          std::int64_t idx) {
    std::int32_t op = OP_NONE;
    std::int64_t v = 0;
    if (!ReadItemTail(d, v, op)) return;
    const TIdent& eq = Ident(d.idents, idx);
    std::int32_t foldOp = OP_NONE;
    std::int64_t constant = 0;
    if (!FoldEquateTail(d.e, eq, name, op, v, foldOp, constant)) return;
    const bool offset = eq.equateType == EquateType::OFFSET;
    if (eq.More().refIndex >= 0) {
        const TIdent& ref = Ident(d.idents, eq.More().refIndex);
        const std::int64_t base = offset ? ref.offset : ref.size;
        const std::int64_t value =
            foldOp == OP_NONE ? base : ApplyOperator(d.e, foldOp, base, constant);
        if (!StatementFailed(d.errors))
            EmitValueItem(d.e, d.code, d.segs, d.section, sizeCode, value);
        return;
    }
    const std::string refName = eq.More().refName;
    const bool added =
        offset ? AddCodeItem(d.e, {refName, sizeCode, foldOp, constant, -1, CODE_EQU_OFFSET})
               : AddCodeItem(d.e, {refName, sizeCode, foldOp, constant, -1, CODE_EQU_SIZE});
    if (added) UseEquateScopes(d, idx);
}

// An equate's name: its characters, its number with the tail applied, or its OFFSET/SIZE.
void EquateItem(const DataScope& d, std::int32_t sizeCode, std::int64_t elem,
                const std::string& name, std::int64_t idx) {
    const TIdent& id = Ident(d.idents, idx);
    switch (id.equateType) {
    case EquateType::STRING: {
        std::string chars;
        AppendEquateChars(d.pool, id, chars);
        StringItem(d, std::move(chars), elem);
        return;
    }
    case EquateType::INTEGER: {
        const std::int64_t base = id.value;
        std::int32_t op = OP_NONE;
        std::int64_t v = 0;
        if (!ReadItemTail(d, v, op)) return;
        const std::int64_t value = op == OP_NONE ? base : ApplyOperator(d.e, op, base, v);
        if (!StatementFailed(d.errors))
            EmitValueItem(d.e, d.code, d.segs, d.section, sizeCode, value);
        return;
    }
    case EquateType::OFFSET:
    case EquateType::SIZE:
        OffsetSizeEquateItem(d, sizeCode, name, idx);
        return;
    default:
        ReportAsmError(d.e, "Incompatible equate type [" + name + "]!");
        return;
    }
}

// An item that begins with a name; it ends the item list.
void NameItem(const DataScope& d, std::int32_t sizeCode, std::int64_t elem) {
    std::string name;
    if (!LineGetName(d.e, name)) return;
    if (name == "OFFSET" || name == "SIZE") {
        OffsetSizeItem(d, sizeCode, name);
        return;
    }
    const std::int64_t idx = LookupIdent(d.e, name);
    if (idx < 0) {
        UnknownNameItem(d, sizeCode, name);
        return;
    }
    if (Ident(d.idents, idx).type == IdentType::EQUATE) {
        EquateItem(d, sizeCode, elem, name, idx);
        return;
    }
    std::int32_t op = OP_NONE;
    std::int64_t v = 0;
    if (ReadItemTail(d, v, op)) AddCodeItem(d.e, {{}, sizeCode, op, v, idx, CODE_MEMORY_ID});
}

} // namespace

namespace {

// Plain byte numbers of a DB line, placed together as the entries each would make: nothing
// that reads them can see the location counter. Placed before anything else is read.
class PendingBytes {
  public:
    explicit PendingBytes(const DataScope& d) : d_(d) {}
    // False when the bytes were taken into the statement's number.
    bool Add(std::int64_t v) {
        bytes_[n_++] = static_cast<std::uint8_t>(v);
        return n_ < bytes_.size() || Place();
    }
    // False after a message.
    bool Place() {
        if (n_ == 0) return true;
        const std::span<const std::uint8_t> all(bytes_.data(), n_);
        n_ = 0;
        return EmitByteItems(d_.e, d_.code, d_.segs, d_.section, all) &&
               !StatementFailed(d_.errors);
    }

  private:
    const DataScope& d_;
    std::array<std::uint8_t, 32> bytes_{};
    std::size_t n_ = 0;
};

} // namespace

void DefineData(const DataScope& d, std::string_view name, std::int32_t sizeCode) {
    const std::int64_t offset = LocationCounter(d.segs, d.section, true);
    const std::int64_t elem = SizeCodeBytes(sizeCode);
    PendingBytes pending(d);
    for (;;) {
        LineSkipBlanks(d.scan);
        // The evaluator's short path, as EvalSized takes it first.
        std::int64_t plain = 0;
        if (sizeCode == SIZE_BYTE && TakeSizedNumber(d.scan, d.parse, d.errors, sizeCode, plain)) {
            if (plain >= 0) {
                if (!pending.Add(plain)) return;
            } else {
                if (!pending.Place()) return;
                EmitValueItem(d.e, d.code, d.segs, d.section, sizeCode, plain);
                if (StatementFailed(d.errors)) return;
            }
            if (!LineSkipComma(d.scan)) break;
            continue;
        }
        if (!pending.Place()) return;
        const char c = LineChar(d.scan);
        if (c == '"' || c == '\'') {
            std::string chars;
            if (!LineGetQuoted(d.e, d.scan, chars)) return;
            StringItem(d, std::move(chars), elem);
        } else if (IsNameStart(c)) {
            NameItem(d, sizeCode, elem);
            break;
        } else {
            std::int64_t v = 0;
            if (!EvalSized(d.e, sizeCode, v)) return;
            EmitValueItem(d.e, d.code, d.segs, d.section, sizeCode, v);
        }
        if (StatementFailed(d.errors)) return;
        LineSkipBlanks(d.scan);
        if (LineChar(d.scan) != ',') break;
        LineNextChar(d.scan.Src);
    }
    if (!pending.Place()) return;
    if (!StatementFailed(d.errors) && !name.empty())
        DefineMemoryIdent(d.e, name, static_cast<std::uint8_t>(sizeCode), elem, offset);
}

void DefineArray(const DataScope& d, std::string_view name) {
    std::string word;
    if (!LineGetName(d.e, word)) return;
    if (word.empty()) {
        ReportAsmError(d.e, "Array Type expected!");
        return;
    }
    const std::int32_t type = TypeWordCode(word);
    if (type == SIZE_NONE) {
        ReportAsmError(d.e, "Invalid Type [" + word + "]!");
        return;
    }
    std::int64_t value = 0;
    if (!EvalSized(d.e, type, value)) return;
    LineSkipBlanks(d.scan);
    if (LineChar(d.scan) != ',') {
        ReportAsmError(d.e, "[ , ] expected!");
        return;
    }
    LineNextChar(d.scan.Src);
    std::int64_t count = 0;
    if (!EvalSized(d.e, SIZE_DWORD, count)) return;
    if (count <= 0) {
        ReportAsmError(d.e, "Array Count must be over 0!");
        return;
    }
    if (count > SizeLimit) {
        ReportAsmError(d.e, "Size limit exceeded [ARRAY]!");
        return;
    }
    const std::int64_t offset = LocationCounter(d.segs, d.section, true);
    for (std::int64_t i = 0; i < count; ++i)
        if (!EmitValueItem(d.e, d.code, d.segs, d.section, type, value)) return;
    if (!name.empty())
        DefineMemoryIdent(d.e, name, static_cast<std::uint8_t>(type), SizeCodeBytes(type) * count,
                          offset);
}

namespace {

// The optional ", start[, length]" of INCLUDEBIN; zero for what is left out.
bool ReadIncludeRange(const DataScope& d, std::int64_t& start, std::int64_t& length) {
    start = length = 0;
    LineSkipBlanks(d.scan);
    if (LineChar(d.scan) != ',') return true;
    LineNextChar(d.scan.Src);
    if (!EvalExpr(d.e, start)) return false;
    LineSkipBlanks(d.scan);
    if (LineChar(d.scan) != ',') return true;
    LineNextChar(d.scan.Src);
    return static_cast<bool>(EvalExpr(d.e, length));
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

// Count bytes of fd from start as BYTE entries, or with toEnd every byte up to its end (a file
// may hold more than its size told, as files under /proc do). A file that ends before count is
// reported, and so is a failing read.
void EmitFileBytes(const DataScope& d, int fd, std::int64_t start, std::int64_t count, bool toEnd,
                   const std::string& name, const std::string& word) {
    char block[65536];
    std::int64_t at = start;
    for (;;) {
        const std::int64_t want = toEnd ? static_cast<std::int64_t>(sizeof block)
                                        : std::min<std::int64_t>(count, sizeof block);
        if (want == 0) return;
        const ssize_t got = ::pread(fd, block, static_cast<std::size_t>(want), at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ReportAsmError(d.e, "Can not access file [" + zfs::FoldCase(name, false) + "]!");
            return;
        }
        if (got == 0) break;
        if (toEnd && at - start + got > SizeLimit) {
            ReportAsmError(d.e, "Size limit exceeded [" + word + "]!");
            return;
        }
        for (ssize_t i = 0; i < got; ++i)
            if (!EmitValueItem(d.e, d.code, d.segs, d.section, SIZE_BYTE,
                               static_cast<unsigned char>(block[i])))
                return;
        at += got;
        if (!toEnd) count -= got;
    }
    if (!toEnd && count > 0) ReportAsmError(d.e, "Read Length out of range [" + word + "]!");
}

} // namespace

void HandleIncludeBin(const DataScope& d, const std::string& word) {
    std::string name;
    if (!EvalString(d.e, name)) return;
    if (name.empty()) {
        ReportAsmError(d.e, "Filename expected!");
        return;
    }
    const std::string path = zfs::ResolvePath(RunPath(d.e, name));
    if (!zfs::FileExists(path)) {
        ReportAsmError(d.e, "File not found [" + zfs::FoldCase(name, false) + "]!");
        return;
    }
    std::int64_t start = 0, length = 0;
    if (!ReadIncludeRange(d, start, length)) return;
    // Nothing is placed for a statement that does not end here.
    if (!ExpectEndOfLine(d.e)) return;
    // Non-blocking open: FileExists saw a regular file, but a FIFO put in its place meanwhile
    // must not hang the run.
    zfs::Fd in(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        ReportAsmError(d.e, "File not found [" + zfs::FoldCase(name, false) + "]!");
        return;
    }
    const std::int64_t count = IncludeCount(d.e, word, st.st_size, start, length);
    if (count < 0) return;
    AddRunInput(d.e, name);
    EmitFileBytes(d, in.get(), start, count, length <= 0, name, word);
}

} // namespace engine
