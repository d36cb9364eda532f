#include "asmPIE.h"

#include <bit>
#include <cstring>
#include <span>

#include "Block16.h"
#include "FileSys.h"
#include "asmCPU.h"
#include "asmCode.h"
#include "asmConv.h"
#include "asmError.h"
#include "asmHdr.h"
#include "asmIdent.h"
#include "asmMacro.h"
#include "asmMain.h"
#include "asmParse.h"
#include "asmReg2.h"
#include "asmScan.h"
#include "asmSeg.h"
#include "asmSrc.h"

namespace engine {
namespace {

// ---------------------------------------------------------------- operand parser

// A register operand's type code is its class.
static_assert(int{OPT_REG8} == REG_8BIT && int{OPT_REG16} == REG_16BIT &&
              int{OPT_REG32} == REG_32BIT && int{OPT_SEGREG} == REG_SEGMENT &&
              int{OPT_CONTROLREG} == REG_CONTROL && int{OPT_DEBUGREG} == REG_DEBUG &&
              int{OPT_TESTREG} == REG_TEST);

// Register code of a value form: the values 1 and 7 have codes of their own.
std::uint16_t ValueRegCode(std::int64_t v) {
    return v == 1 ? OPT_VALUE_ONE : v == 7 ? OPT_VALUE_SEVEN : OPT_NONE;
}

bool IsIntegerEquate(const InstrScope& in, std::string_view name, std::int64_t& value) {
    if (!MayBeEquate(in.idents, name)) return false;
    const Engine& e = in.e;
    const std::int64_t idx = LookupIdent(e, name);
    if (idx < 0) return false;
    const TIdent& id = Ident(e, idx);
    if (id.type != IdentType::EQUATE || id.equateType != EquateType::INTEGER) return false;
    value = id.value;
    return true;
}

bool IsValueEquate(const InstrScope& in, std::string_view name) {
    if (!MayBeEquate(in.idents, name)) return false;
    const Engine& e = in.e;
    const std::int64_t idx = LookupIdent(e, name);
    if (idx < 0) return false;
    const TIdent& id = Ident(e, idx);
    return id.type == IdentType::EQUATE &&
           (id.equateType == EquateType::INTEGER || id.equateType == EquateType::STRING);
}

bool StartsValue(char c) {
    return c == '-' || IsRadixPrefix(c) || IsHexDigit(c) || c == '\'' || c == '"' ||
           IsNameStart(c) || c == '$' || c == '(';
}

// Reads one operand into a slot; the encoder keeps both slots.
class OperandReader {
  public:
    OperandReader(const InstrScope& in, int slot)
        : in_(in), s_(in.instrs.Operands[slot == 2 ? 1 : 0]), second_(slot == 2) {}

    // The encoder has skipped the blanks before an operand already.
    void Read(bool blanksSkipped = false) {
        s_.Clear();
        if (!blanksSkipped) LineSkipBlanks(in_.scan);
        const std::int64_t start = LinePosition(in_.scan.Src);
        // The word is only looked at, or copied once into the slot: a view, read inline as
        // every operand takes one. A name read in place stands at neither the end nor a
        // bracket, and most operands are one: those two are looked for after it.
        std::string_view w;
        const bool inPlace = NameViewInPlace(CurrentSource(in_.scan.Src), in_.scan.Aliases, w);
        if (!inPlace || w.empty()) {
            if (AtEndOfLine(in_.scan.Src)) return;
            if (LineChar(in_.scan) == '[') {
                LineNextChar(in_.scan.Src);
                Bracketed();
                return;
            }
            if (!inPlace) w = LineGetNameViewInFull(in_.e, in_.scan, in_.parse);
        }
        if (StatementFailed(in_.errors)) return;
        if (w.empty() || IsValueEquate(in_, w)) {
            LineSetPosition(in_.scan.Src, start);
            ValueForm();
            return;
        }
        const OperandWord word = FindOperandWord(w);
        switch (word.kind) {
        case OperandWordKind::OFFSET:
        case OperandWordKind::VALUE:
        case OperandWordKind::SIZE:
            AddressOf(w);
            return;
        case OperandWordKind::FORM:
            Set(word.formCode, 0, w);
            return;
        case OperandWordKind::BYTE:
        case OperandWordKind::WORD:
        case OperandWordKind::DWORD:
            Sized(word.kind == OperandWordKind::BYTE   ? 0
                  : word.kind == OperandWordKind::WORD ? 1
                                                       : 2);
            return;
        case OperandWordKind::NONE:
            SetName(w);
            // Read on: Read's callers test the statement.
            static_cast<void>(Tail());
            s_.typeCode = OPT_MEMORY;
            return;
        case OperandWordKind::REGISTER:
            break;
        }
        const X86Register* reg = word.reg;
        if (reg->regClass == REG_SEGMENT) {
            SegmentPrefixed(*reg, w);
            return;
        }
        Set(reg->regClass, reg->operandCode, w);
        if (reg->regClass == REG_16BIT) Compound(*reg);
    }

  private:
    void SetName(std::string_view name) { s_.name = name; }

    void Set(std::uint16_t type, std::uint16_t reg, std::string_view name) {
        s_.typeCode = type;
        s_.regCode = reg;
        SetName(name);
    }

    // An operator tail into the slot's operator and value.
    Status Tail() {
        s_.value = EvalOperatorTail(in_.eval);
        s_.op = static_cast<std::uint8_t>(in_.parse.LastOperator);
        return StatementStatus(in_.errors);
    }

    // An integer equate's value with the tail folded in; the tail's operator is kept.
    bool Folded(std::int64_t equate, std::int64_t& value, std::uint8_t& op) {
        const std::int64_t tail = EvalOperatorTail(in_.eval);
        const std::int32_t code = in_.parse.LastOperator;
        if (StatementFailed(in_.errors)) return false;
        value = code == OP_NONE ? equate : ApplyOperator(in_.e, code, equate, tail);
        op = static_cast<std::uint8_t>(code);
        return !StatementFailed(in_.errors);
    }

    bool PlusFollows() {
        LineSkipBlanks(in_.scan);
        if (LineChar(in_.scan) != '+') return false;
        LineNextChar(in_.scan.Src);
        return true;
    }

    void ValueForm() {
        if (!StartsValue(LineChar(in_.scan))) return;
        std::int64_t v = 0;
        if (!EvalSized(in_.e, SIZE_NONE, v)) return;
        s_.value = v;
        s_.regCode = ValueRegCode(v);
        s_.typeCode = OPT_VALUE;
        LineSkipBlanks(in_.scan);
        if (LineChar(in_.scan) == ':') FarAddress(v);
    }

    void FarAddress(std::int64_t segment) {
        if (second_) {
            s_ = InstrOperand{};
            ReportAsmError(in_.e, "[seg:offset] can NOT be used with another parameter!");
            return;
        }
        LineNextChar(in_.scan.Src);
        std::int64_t offset = 0;
        if (!EvalSized(in_.e, SIZE_NONE, offset)) return;
        s_ = InstrOperand{{}, offset, OPT_FAR_ADDRESS, 0, 0};
        in_.instrs.Operands[1] = InstrOperand{{}, segment, OPT_NONE, 0, 0};
    }

    void AddressOf(std::string_view w) {
        std::string m;
        if (!LineGetName(in_.e, in_.scan, m)) return;
        if (m.empty()) {
            ReportAsmError(in_.e, "Name expected!");
            return;
        }
        const std::int64_t idx = LookupIdent(in_.e, m);
        if (idx < 0) {
            ReportAsmError(in_.e, "Identifier not found [" + m + "]!");
            return;
        }
        const TIdent& id = Ident(in_.e, idx);
        std::int64_t v = w == "OFFSET" ? id.offset : w == "VALUE" ? id.value : id.size;
        const std::int64_t tail = EvalOperatorTail(in_.eval);
        const std::int32_t code = in_.parse.LastOperator;
        if (StatementFailed(in_.errors)) return;
        if (code != OP_NONE) v = ApplyOperator(in_.e, code, v, tail);
        if (StatementFailed(in_.errors)) return;
        s_.value = v;
        s_.regCode = ValueRegCode(v);
        s_.typeCode = OPT_VALUE;
        s_.name = m;
    }

    // BYTE, WORD, DWORD (k = 0, 1, 2) followed by a value, a pointer register or memory.
    void Sized(int k) {
        const auto code = [k](int base) { return static_cast<std::uint16_t>(base + k); };
        LineSkipChar(in_.e, '[');
        std::string x;
        if (!LineGetName(in_.e, in_.scan, x)) return;
        if (x.empty()) {
            std::int64_t v = 0;
            if (!EvalSized(in_.e, SIZE_BYTE + k, v)) return;
            s_.value = v;
            s_.regCode = ValueRegCode(v);
            LineSkipChar(in_.e, ']');
            s_.typeCode = code(OPT_BYTE_VALUE);
            return;
        }
        const bool ptr = x == "PTR";
        if (ptr) {
            LineSkipChar(in_.e, '[');
            if (!LineGetName(in_.e, in_.scan, x)) return;
        }
        const int pointer = x == "SI" ? 0 : x == "DI" ? 1 : x == "BX" ? 2 : -1;
        const bool isPointer = pointer >= 0;
        // ESI, EDI and EBX would share the codes of SI, DI and BX and so address through the
        // 16-bit registers; memory at any other register has no form at all.
        if (!isPointer && (ptr || FindX86Register(x) != nullptr)) {
            ReportAsmError(in_.e, "SI, DI or BX expected!");
            return;
        }
        LineSkipChar(in_.e, ']');
        if (isPointer) {
            Set(static_cast<std::uint16_t>(OPT_BYTE_PTR_SI + 3 * k + pointer), 0, x);
            return;
        }
        s_.name = x;
        if (!Tail()) return;
        LineSkipChar(in_.e, ']');
        s_.typeCode = code(OPT_BYTE_MEMORY);
    }

    // A segment register, alone or before ":" and an offset.
    void SegmentPrefixed(const X86Register& reg, std::string_view w) {
        Set(REG_SEGMENT, reg.operandCode, w);
        if (AtEndOfLine(in_.scan.Src)) return;
        LineSkipBlanks(in_.scan);
        if (LineChar(in_.scan) != ':') return;
        LineNextChar(in_.scan.Src);
        LineSkipBlanks(in_.scan);
        LineSkipChar(in_.e, '[');
        const int s = reg.number;
        std::string x;
        if (!LineGetName(in_.e, in_.scan, x)) return;
        if (x.empty()) {
            std::int64_t v = 0;
            if (!EvalSized(in_.e, SIZE_NONE, v)) return;
            s_.regCode = 0;
            s_.value = v;
            s_.typeCode = static_cast<std::uint16_t>(OPT_SEG_VALUE + s);
            LineSkipChar(in_.e, ']');
            return;
        }
        s_.regCode = 0;
        LineSkipChar(in_.e, ']');
        std::int64_t equate = 0;
        if (x == "SI") {
            s_.typeCode = static_cast<std::uint16_t>(OPT_SEG_SI + OperandSegmentStep * s);
        } else if (x == "DI") {
            s_.typeCode = static_cast<std::uint16_t>(OPT_SEG_DI + OperandSegmentStep * s);
        } else if (x == "BX") {
            s_.typeCode = static_cast<std::uint16_t>(OPT_SEG_BX + OperandSegmentStep * s);
        } else if (FindX86Register(x) != nullptr) {
            // ESI, EDI, EBX would address through SI, DI, BX; other registers are no memory.
            ReportAsmError(in_.e, "SI, DI or BX expected!");
            return;
        } else if (IsIntegerEquate(in_, x, equate)) {
            if (!Folded(equate, s_.value, s_.op)) return;
            s_.typeCode = static_cast<std::uint16_t>(OPT_SEG_VALUE + s);
        } else {
            s_.name = x;
            if (!Tail()) return;
            s_.typeCode = static_cast<std::uint16_t>(OPT_SEG_MEMORY + s);
        }
        LineSkipChar(in_.e, ']');
    }

    // What follows "+" after a base or index register, unbracketed: a number or an integer
    // equate gives the value code (the register's name kept), any other name the memory
    // code. False when the evaluator failed.
    // y is a view of the name just read: it is kept before anything else reads the line.
    bool ValueOrMemory(std::uint16_t valueCode, std::uint16_t memoryCode, std::string_view y) {
        std::int64_t v = 0;
        std::uint8_t op = 0;
        std::int64_t equate = 0;
        if (y.empty()) {
            if (!EvalSized(in_.e, SIZE_NONE, v)) return false;
        } else if (IsIntegerEquate(in_, y, equate)) {
            if (!Folded(equate, v, op)) return false;
        } else {
            s_.name = y;
            v = EvalOperatorTail(in_.eval);
            op = static_cast<std::uint8_t>(in_.parse.LastOperator);
            if (StatementFailed(in_.errors)) return false;
            s_.typeCode = memoryCode;
            s_.regCode = 0;
            s_.value = v;
            s_.op = op;
            return true;
        }
        s_.typeCode = valueCode;
        s_.regCode = 0;
        s_.value = v;
        s_.op = op;
        return true;
    }

    // A 16-bit register, alone or as the start of an unbracketed base/index form.
    void Compound(const X86Register& reg) {
        // By number: most 16-bit operands are none of BX (3), BP (5), SI (6), DI (7).
        const bool index = reg.number == 6 || reg.number == 7;
        const bool base = reg.number == 3 || reg.number == 5;
        if ((index || base) && PlusFollows()) CompoundTail(reg, index);
    }

    // What follows "+" after the base or index register; apart, as most registers stand alone.
    // A failed tail leaves the register alone, as Read set it.
    [[gnu::noinline]] void CompoundTail(const X86Register& reg, bool index) {
        const std::string_view y = LineGetNameView(in_.e);
        bool ok = !StatementFailed(in_.errors);
        if (ok && index) {
            const bool si = reg.number == 6;
            ok = ValueOrMemory(si ? OPT_SI_VALUE : OPT_DI_VALUE, si ? OPT_SI_MEMORY : OPT_DI_MEMORY,
                               y);
        } else if (ok) {
            const bool bp = reg.number == 5;
            if (WordIs(y, "SI") || WordIs(y, "DI")) {
                const int d = WordIs(y, "DI") ? 1 : 0;
                s_.typeCode = static_cast<std::uint16_t>((bp ? OPT_BP_SI : OPT_BX_SI) + d);
                s_.regCode = 0;
                if (PlusFollows()) {
                    const std::string_view z = LineGetNameView(in_.e);
                    ok = !StatementFailed(in_.errors) &&
                         ValueOrMemory(static_cast<std::uint16_t>(
                                           (bp ? OPT_BP_SI_VALUE : OPT_BX_SI_VALUE) + d),
                                       static_cast<std::uint16_t>(
                                           (bp ? OPT_BP_SI_MEMORY : OPT_BX_SI_MEMORY) + d),
                                       z);
                }
            } else {
                ok = ValueOrMemory(bp ? OPT_BP_VALUE : OPT_BX_VALUE,
                                   bp ? OPT_BP_MEMORY : OPT_BX_MEMORY, y);
            }
        }
        if (!ok) {
            s_ = InstrOperand{};
            Set(reg.regClass, reg.operandCode, reg.name);
        }
    }

    // Codes of the bracketed base and index forms of one block (plain or one segment).
    struct FormCodes {
        std::uint16_t bxSi, bxSiMem, bxSiVal, siMem, siVal; // +1 for DI in each
        std::uint16_t bpSi, bpSiMem, bpSiVal, bpMem, bpVal, bxMem, bxVal;
    };

    static FormCodes PlainCodes() {
        return {OPT_BX_SI,     OPT_BX_SI_MEMORY, OPT_BX_SI_VALUE,  OPT_SI_MEMORY,
                OPT_SI_VALUE,  OPT_BP_SI,        OPT_BP_SI_MEMORY, OPT_BP_SI_VALUE,
                OPT_BP_MEMORY, OPT_BP_VALUE,     OPT_BX_MEMORY,    OPT_BX_VALUE};
    }

    static FormCodes SegmentCodes(int s) {
        const auto c = [s](int base) {
            return static_cast<std::uint16_t>(base + OperandSegmentBlock * s);
        };
        return {c(OPT_SEG_BX_SI),        c(OPT_SEG_BX_SI_MEMORY), c(OPT_SEG_BX_SI_VALUE),
                c(OPT_SEG_SI_MEMORY),    c(OPT_SEG_SI_VALUE),     c(OPT_SEG_BP_SI),
                c(OPT_SEG_BP_SI_MEMORY), c(OPT_SEG_BP_SI_VALUE),  c(OPT_SEG_BP_MEMORY),
                c(OPT_SEG_BP_VALUE),     c(OPT_SEG_BX_MEMORY),    c(OPT_SEG_BX_VALUE)};
    }

    // After the index register SI or DI (d = 0 or 1) inside brackets. False when a message
    // ended the operand.
    bool BracketIndex(int d, const FormCodes& codes, bool segmented) {
        if (!PlusFollows()) return true;
        std::string y;
        if (!LineGetName(in_.e, in_.scan, y)) return false;
        if (y.empty()) {
            ReportAsmError(in_.e, segmented ? "Memory or Value expected after \"+\"!"
                                            : "Memory or Value expected after [ + ]!");
            return false;
        }
        if (FindX86Register(y) != nullptr) {
            // A second register would be dropped and the operand silently changed.
            ReportAsmError(in_.e, "Memory or Value expected after [ + ]!");
            return false;
        }
        std::int64_t equate = 0;
        const bool value = IsIntegerEquate(in_, y, equate);
        s_.typeCode = static_cast<std::uint16_t>((value ? codes.siVal : codes.siMem) + d);
        s_.name = y;
        return static_cast<bool>(Tail());
    }

    // After BX or BP inside brackets, when "+" follows. False when a message ended it.
    bool BracketBase(bool bp, const FormCodes& codes) {
        std::string y;
        if (!LineGetName(in_.e, in_.scan, y)) return false;
        if (y.empty()) {
            ReportAsmError(in_.e, "Pointer-Register, Memory or Value expected after [ + ]!");
            return false;
        }
        std::int64_t equate = 0;
        if (y == "SI" || y == "DI") {
            const int d = y == "DI" ? 1 : 0;
            s_.typeCode = static_cast<std::uint16_t>((bp ? codes.bpSi : codes.bxSi) + d);
            if (!PlusFollows()) return true;
            std::string z;
            if (!LineGetName(in_.e, in_.scan, z)) return false;
            if (z.empty()) {
                ReportAsmError(in_.e, "Memory or Value expected after [ + ]!");
                return false;
            }
            const bool value = IsIntegerEquate(in_, z, equate);
            const std::uint16_t c =
                value ? (bp ? codes.bpSiVal : codes.bxSiVal) : (bp ? codes.bpSiMem : codes.bxSiMem);
            s_.typeCode = static_cast<std::uint16_t>(c + d);
            s_.name = z;
            return static_cast<bool>(Tail());
        }
        if (FindX86Register(y) != nullptr) {
            ReportAsmError(in_.e, "SI, DI, Memory or Value expected after [ + ]!");
            return false;
        }
        const bool value = IsIntegerEquate(in_, y, equate);
        s_.typeCode = value ? (bp ? codes.bpVal : codes.bxVal) : (bp ? codes.bpMem : codes.bxMem);
        s_.name = y;
        return static_cast<bool>(Tail());
    }

    // The register forms inside brackets, the same with and without a segment.
    bool BracketRegister(const std::string& r, const FormCodes& codes, std::uint16_t single,
                         bool segmented) {
        if (r == "SI" || r == "DI") {
            const int d = r == "DI" ? 1 : 0;
            s_.typeCode = static_cast<std::uint16_t>(single + d);
            return BracketIndex(d, codes, segmented);
        }
        if (r == "BX") {
            s_.typeCode = static_cast<std::uint16_t>(single + 2);
            return !PlusFollows() || BracketBase(false, codes);
        }
        // [BP] alone has no form of its own.
        s_.typeCode = OPT_NONE;
        return !PlusFollows() || BracketBase(true, codes);
    }

    void Bracketed() {
        LineSkipBlanks(in_.scan);
        std::string n1;
        if (!LineGetName(in_.e, in_.scan, n1)) return;
        if (n1.empty()) {
            ReportAsmError(in_.e, "Register/Name expected between [ [] ]!");
            return;
        }
        s_.name = n1;
        LineSkipBlanks(in_.scan);
        if (LineChar(in_.scan) == ':') {
            LineNextChar(in_.scan.Src);
            LineSkipBlanks(in_.scan);
            const int s = SegmentRegisterIndex(n1);
            if (s < 0) {
                s_.name.clear();
                ReportAsmError(in_.e, "Segment register expected before [ : ]!");
                return;
            }
            std::string x;
            if (!LineGetName(in_.e, in_.scan, x)) return;
            if (x.empty()) {
                std::int64_t v = 0;
                if (!EvalSized(in_.e, SIZE_DWORD, v)) return;
                s_.value = v;
                s_.typeCode = static_cast<std::uint16_t>(OPT_SEG_VALUE + s);
            } else if (FindX86Register(x) == nullptr) {
                std::int64_t equate = 0;
                const bool value = IsIntegerEquate(in_, x, equate);
                s_.typeCode =
                    static_cast<std::uint16_t>((value ? OPT_SEG_VALUE : OPT_SEG_MEMORY) + s);
                s_.name = x;
                if (!Tail()) return;
            } else if (x == "SI" || x == "DI" || x == "BX" || x == "BP") {
                if (!BracketRegister(
                        x, SegmentCodes(s),
                        static_cast<std::uint16_t>(OPT_SEG_SI + OperandSegmentStep * s), true))
                    return;
            } else {
                s_.typeCode = OPT_NONE;
            }
        } else if (const X86Register* reg = FindX86Register(n1)) {
            if (n1 == "SI" || n1 == "DI" || n1 == "BX" || n1 == "BP") {
                if (!BracketRegister(n1, PlainCodes(), OPT_BRACKET_SI, false)) return;
            } else {
                (void)reg;
                s_.typeCode = OPT_NONE;
                ReportAsmError(in_.e, "Segment-, pointer-register or memory expected!");
                return;
            }
        } else {
            std::int64_t equate = 0;
            s_.typeCode =
                IsIntegerEquate(in_, n1, equate) ? OPT_BRACKET_VALUE : OPT_BRACKET_MEMORY;
            if (!Tail()) return;
        }
        LineSkipBlanks(in_.scan);
        if (LineChar(in_.scan) != ']') {
            ReportAsmError(in_.e, "[ ] ] expected!");
            return;
        }
        LineNextChar(in_.scan.Src);
    }

    const InstrScope& in_;
    InstrOperand& s_;
    bool second_;
};

// ---------------------------------------------------------------- encoder

// Operand fields by the operand's size digit (0 to 6) and the field's kind: a relative
// target, a displacement, an immediate.
constexpr std::uint8_t FieldSizes[7][3] = {
    {SIZE_BYTE, SIZE_WORD, SIZE_BYTE},       {SIZE_WORD, SIZE_WORD, SIZE_WORD},
    {SIZE_DWORD, SIZE_DWORD, SIZE_DWORD},    {SIZE_QWORD, SIZE_QWORD, SIZE_QWORD},
    {SIZE_FARPTR, SIZE_FARPTR, SIZE_FARPTR}, {SIZE_TENBYTE, SIZE_TENBYTE, SIZE_TENBYTE},
    {SIZE_BYTE, SIZE_BYTE, SIZE_BYTE},
};

constexpr int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Each character's hex value, DASH for "-", -1 for any other: a table of tens of thousands
// of entries is decoded at every run's start.
constexpr std::int8_t DASH = -2;
constexpr std::array<std::int8_t, 256> HexDigitTable = [] {
    std::array<std::int8_t, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(HexValue(static_cast<char>(c)));
    t[static_cast<unsigned char>('-')] = DASH;
    return t;
}();

// The byte of each pair of characters by their HexDigitTable values (+ 2): decoding looks
// each pair up once.
constexpr auto PairTable = [] {
    std::array<std::array<InstrByte, 18>, 18> t{};
    for (int a = 0; a < 18; ++a) {
        for (int b = 0; b < 18; ++b) {
            const int ha = a - 2, hb = b - 2;
            InstrByte& r = t[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
            if (ha == -1 || hb == -1) {
                r = {0, InstrByte::INVALID};
            } else if (ha >= 0 || hb >= 0) {
                // A digit beside a "-" is the byte's value alone.
                const int value = ha >= 0 && hb >= 0 ? ha * 16 + hb : ha >= 0 ? ha : hb;
                r = {static_cast<std::uint8_t>(value), InstrByte::GIVEN};
            }
        }
    }
    return t;
}();

// The byte of the hex pair at the (1-based) position.
InstrByte HexPair(const char* data, std::size_t pos) {
    const int ha = HexDigitTable[static_cast<unsigned char>(data[pos - 1])];
    const int hb = HexDigitTable[static_cast<unsigned char>(data[pos])];
    return PairTable[static_cast<std::size_t>(ha + 2)][static_cast<std::size_t>(hb + 2)];
}

bool Flag(const char* data, std::size_t pos) {
    return data[pos - 1] == '1';
}

// The segment number (1 to 6) of a segment digit, 0 for none.
std::uint8_t SegmentDigit(char c) {
    return c >= '1' && c <= '6' ? static_cast<std::uint8_t>(c - '0') : 0;
}

bool ReportInvalidData(const InstrScope& in) {
    ReportAsmError(in.e, "Invalid instruction data!");
    return false;
}

// The bytes of an entry before its operand fields, placed together when something has to
// see them placed: a message, the location, or the fields.
class FixedBytes {
  public:
    void Add(std::uint8_t b) { bytes_[n_++] = b; }
    // A byte of the entry as given; false after the message for an invalid pair.
    bool AddGiven(const InstrScope& in, InstrByte b) {
        if (b.state == InstrByte::INVALID) return Invalid(in);
        if (b.state == InstrByte::GIVEN) Add(b.value);
        return true;
    }
    bool Place(const InstrScope& in) {
        const std::span<const std::uint8_t> all(bytes_.data(), n_);
        n_ = 0;
        ++places_;
        return EmitByteItems(in.e, in.code, in.segs, in.section, all);
    }
    // Keeps the bytes not yet placed into the match, when none were placed before them.
    void KeepIn(InstrMatch& match, std::uint8_t bits, const X86Register* const (&named)[2]) const {
        if (places_ != 0) return;
        match.fixed = bytes_;
        match.fixedCount = static_cast<std::uint8_t>(n_);
        match.fixedBits = bits;
        match.fixedNamed[0] = named[0];
        match.fixedNamed[1] = named[1];
    }
    // "Invalid instruction data!" after the bytes before it; false.
    bool Invalid(const InstrScope& in) {
        if (Place(in)) ReportInvalidData(in);
        return false;
    }

  private:
    // Prefix, 67h, 66h, override, two opcode bytes, ModR/M and trailer.
    std::array<std::uint8_t, 8> bytes_{};
    std::size_t n_ = 0;
    int places_ = 0;
};

// The current location of the active segment, for a relocation.
bool RelocateHere(const InstrScope& in) {
    const std::int64_t seg = ActiveSegment(in.segs, in.section);
    if (seg < 0 || seg >= in.segs.SegmentCount()) {
        ReportAsmError(in.e, "Undefined segment [Can not write data]!");
        return false;
    }
    return AddRelocation(in.e, in.hdr, in.main.FirstWord,
                         in.segs.SegmentTable[static_cast<std::size_t>(seg)].size);
}

bool EmitReference(const InstrScope& in, const InstrOperand& o, std::int32_t size, bool relative) {
    const std::int64_t idx = o.name.empty() ? -1 : LookupIdent(in.e, o.name);
    if (relative) {
        return idx >= 0 ? AddCodeItem(in.e, {{}, size, o.op, o.value, idx, CODE_RELATIVE_ID})
                        : AddCodeItem(in.e, {o.name, size, o.op, o.value, -1, CODE_RELATIVE});
    }
    return idx >= 0 ? AddCodeItem(in.e, {{}, size, o.op, o.value, idx, CODE_MEMORY_ID})
                    : AddCodeItem(in.e, {o.name, size, o.op, o.value, -1, CODE_MEMORY});
}

// The name that the ModR/M byte sees: seg:value keeps the segment register's name, but the
// operand is memory at a number, so it counts as a direct address.
std::string_view ModRMName(const InstrOperand& o) {
    if (o.typeCode >= OPT_SEG_VALUE && o.typeCode < OPT_SEG_VALUE + OperandSegmentRegisters)
        return {};
    return o.name;
}

// The number an address operand stands for. Inside brackets an integer equate keeps its
// name and only the tail's value ([BX+SI+TEN+2] holds TEN, "+" and 2), where the unbracketed
// twin holds the folded number under the same type code; both must give the same bytes.
std::int64_t AddressValue(const InstrScope& in, const InstrOperand& o) {
    const std::uint16_t t = o.typeCode;
    const bool addressValue =
        (t >= OPT_SEG_VALUE && t < OPT_SEG_VALUE + OperandSegmentRegisters) ||
        (t >= OPT_BX_SI_VALUE && t <= OPT_BX_VALUE) || t == OPT_BRACKET_VALUE ||
        (t >= OPT_SEG_BX_SI && t < OPT_VALUE_SEVEN &&
         (t - OPT_SEG_BX_SI) % OperandSegmentBlock >= OPT_SEG_BX_SI_VALUE - OPT_SEG_BX_SI);
    std::int64_t equate = 0;
    if (!addressValue || !IsIntegerEquate(in, o.name, equate)) return o.value;
    return o.op == OP_NONE ? equate : ApplyOperator(in.e, o.op, equate, o.value);
}

// The ModR/M byte of the entry after the fixed bytes; false after the message (the bytes
// before it placed).
bool AddModRMByte(const InstrScope& in, const InstrCode& c, FixedBytes& fixed, std::string_view m1,
                  std::string_view m2, bool address32) {
    if (c.modrm != InstrModRM::STANDARD && c.digit.state == InstrByte::INVALID)
        return fixed.Invalid(in);
    const std::uint8_t digit = c.digit.value;
    // Memory to memory is refused with a message, after the bytes before it.
    const auto compose = [&](std::string_view name, std::uint8_t n) {
        if (n == 8 && !fixed.Place(in)) return std::uint8_t{0};
        return ComposeModRM(in, name, n, address32);
    };
    std::uint8_t modrm = 0;
    switch (c.modrm) {
    case InstrModRM::STANDARD:
        modrm = compose(m1, RegisterCode(m2));
        break;
    case InstrModRM::DIGIT_FIRST:
        modrm = compose(m1, digit);
        break;
    case InstrModRM::DIGIT_SECOND:
        modrm = compose(m2, digit);
        break;
    case InstrModRM::REGISTER_FIRST:
        modrm = static_cast<std::uint8_t>(digit + 8 * RegisterCode(m1));
        break;
    default:
        modrm = static_cast<std::uint8_t>(digit + 8 * RegisterCode(m2));
        break;
    }
    if (StatementFailed(in.errors)) {
        fixed.Place(in);
        return false;
    }
    fixed.Add(modrm);
    return true;
}

// The operand fields after the fixed bytes: relative, displacement and immediate fields,
// then the segment words.
bool EmitOperandFields(const InstrScope& in, const InstrCode& c, const InstrOperand& o1,
                       const InstrOperand& o2) {
    const InstrOperand* ops[2] = {&o1, &o2};
    for (int k = 0; k < 2; ++k) {
        const std::uint8_t size = c.fields[k].relative;
        if (size != 0 && !EmitReference(in, *ops[k], size, true)) return false;
    }
    for (int k = 0; k < 2; ++k) {
        const std::uint8_t size = c.fields[k].displacement;
        if (size != 0 && !EmitReference(in, *ops[k], size, false)) return false;
    }
    for (int k = 0; k < 2; ++k) {
        const std::uint8_t size = c.fields[k].immediate;
        if (size != 0 &&
            (!EmitValueItem(in.e, in.code, in.segs, in.section, size, AddressValue(in, *ops[k])) ||
             StatementFailed(in.errors)))
            return false;
    }

    static constexpr std::string_view segmentNames[] = {".CODE", ".DATA", ".SSEG",
                                                        ".BSS",  ".FSEG", ".GSEG"};
    const std::uint8_t segments[2] = {c.segmentWord, c.segmentDword};
    for (int k = 0; k < 2; ++k) {
        if (segments[k] == 0) continue;
        if (!RelocateHere(in)) return false;
        const std::string_view name = segmentNames[segments[k] - 1];
        const std::int64_t target = FindSegment(in.e, name);
        if (target < 0) {
            ReportAsmError(in.e, "Segment not found [" + std::string(name) + "]!");
            return false;
        }
        if (!AddCodeItem(in.e, {{},
                                k == 0 ? SIZE_WORD : SIZE_DWORD,
                                c.paragraphs ? OP_DIV : OP_NONE,
                                c.paragraphs ? 16 : 0,
                                target,
                                CODE_SEG_OFFSET}))
            return false;
    }
    return true;
}

// What an operand's name adds to the match's codes for the fixed bytes: the register it
// names, if any. A register operand's codes tell the register already (nullptr).
const X86Register* NamedRegister(const InstrOperand& o) {
    if ((o.typeCode >= OPT_REG8 && o.typeCode <= OPT_TESTREG) || o.name.empty()) return nullptr;
    return FindX86Register(o.name);
}

// Whether an entry has no field and no segment word after its fixed bytes.
bool FixedOnly(const InstrCode& c) {
    for (const InstrOperandFields& f : c.fields)
        if (f.relative != 0 || f.displacement != 0 || f.immediate != 0) return false;
    return c.segmentWord == 0 && c.segmentDword == 0;
}

// Builds and places the entry's bytes before its fields; false after the message. Keeps
// them in the match when they were placed at once and nothing failed. Apart: a statement of a
// shape seen before takes the kept bytes.
[[gnu::noinline]] bool BuildFixedBytes(const InstrScope& in, InstrMatch& match, bool seg32,
                                       const X86Register* const (&named)[2]) {
    const InstrCode& c = match.code;
    const InstrOperand& o1 = in.instrs.Operands[0];
    const InstrOperand& o2 = in.instrs.Operands[1];
    const std::string_view m1 = ModRMName(o1), m2 = ModRMName(o2);
    bool address32 = seg32;

    FixedBytes fixed;
    if (!fixed.AddGiven(in, c.prefix)) return false;
    if (!seg32) {
        if (c.address16) {
            fixed.Add(0x67);
            address32 = true;
        }
        if (c.operand16) fixed.Add(0x66);
    } else {
        if (c.address32) {
            fixed.Add(0x67);
            address32 = false;
        }
        if (c.operand32) fixed.Add(0x66);
    }
    if (!fixed.AddGiven(in, c.override)) return false;

    if (c.opcode1.state == InstrByte::INVALID || c.opcode2.state == InstrByte::INVALID)
        return fixed.Invalid(in);
    const bool has1 = c.opcode1.state == InstrByte::GIVEN;
    const bool has2 = c.opcode2.state == InstrByte::GIVEN;
    if (has1 || has2) {
        std::uint8_t add = 0;
        if (c.addRegister1) add = static_cast<std::uint8_t>(add + RegisterCode(o1.name));
        if (c.addRegister2) add = static_cast<std::uint8_t>(add + RegisterCode(o2.name));
        if (has2) {
            if (has1) fixed.Add(c.opcode1.value);
            fixed.Add(static_cast<std::uint8_t>(c.opcode2.value + add));
        } else {
            fixed.Add(static_cast<std::uint8_t>(c.opcode1.value + add));
        }
    }

    if (c.modrm != InstrModRM::NONE && !AddModRMByte(in, c, fixed, m1, m2, address32)) return false;
    if (!fixed.AddGiven(in, c.trailer)) return false;
    if (!StatementFailed(in.errors)) fixed.KeepIn(match, seg32 ? 32 : 16, named);
    return fixed.Place(in);
}

bool EncodeEntry(const InstrScope& in, InstrMatch& match) {
    const InstrCode& c = match.code;
    const InstrOperand& o1 = in.instrs.Operands[0];
    const InstrOperand& o2 = in.instrs.Operands[1];
    const std::int64_t seg = ActiveSegment(in.segs, in.section);
    const bool seg32 = seg >= 0 && seg < in.segs.SegmentCount() &&
                       in.segs.SegmentTable[static_cast<std::size_t>(seg)].bits == 32;
    // The bytes before the fields depend on nothing else but the entry, the segment's bits
    // and the registers the operands name.
    const X86Register* const named[2] = {NamedRegister(o1), NamedRegister(o2)};
    if (match.fixedBits == (seg32 ? 32 : 16) && match.fixedNamed[0] == named[0] &&
        match.fixedNamed[1] == named[1]) {
        if (!EmitByteItems(in.e, in.code, in.segs, in.section,
                           std::span<const std::uint8_t>(match.fixed.data(), match.fixedCount)))
            return false;
    } else if (!BuildFixedBytes(in, match, seg32, named)) {
        return false;
    }
    if (c.relocate && !RelocateHere(in)) return false;
    return match.fixedOnly || EmitOperandFields(in, c, o1, o2);
}

void WriteLevelMessage(const InstrScope& in, int level) {
    ReportAsmError(in.e, "This instruction is only available in " + std::to_string(level) +
                             "86-mode and higher!");
}

// The chain key of a mnemonic's number and a type pair; never 0.
std::uint64_t ChainKey(std::uint32_t mnemonic, std::uint16_t type1, std::uint16_t type2) {
    return (static_cast<std::uint64_t>(mnemonic) + 1) << 32 |
           static_cast<std::uint64_t>(type1) << 16 | type2;
}

} // namespace

InstrCode DecodeInstrData(std::string_view text) {
    if (text.size() < InstrDataLength) {
        InstrCode c;
        c.prefix = c.override = c.opcode1 = c.opcode2 = c.digit = c.trailer =
            InstrByte{0, InstrByte::INVALID};
        c.level = -1;
        return c;
    }
    const char* const d = text.data();
    // Every field computed first and the record made at once: its bit fields are then
    // stored a byte at a time.
    const int level = HexValue(d[2]);
    const char modrm = d[15];
    InstrOperandFields fields[2];
    for (std::size_t k = 0; k < 2; ++k) {
        const char size = d[3 + k];
        if (size < '0' || size > '6') continue;
        const std::uint8_t* sizes = FieldSizes[size - '0'];
        fields[k] = InstrOperandFields{
            .relative = static_cast<std::uint8_t>(Flag(d, 22 + k) ? sizes[0] : 0),
            .displacement = static_cast<std::uint8_t>(Flag(d, 24 + k) ? sizes[1] : 0),
            .immediate = static_cast<std::uint8_t>(Flag(d, 26 + k) ? sizes[2] : 0)};
    }
    return InstrCode{
        .prefix = HexPair(d, 1),
        .override = HexPair(d, 10),
        .opcode1 = HexPair(d, 12),
        .opcode2 = HexPair(d, 14),
        .digit = HexPair(d, 17),
        .trailer = HexPair(d, 19),
        .level = static_cast<std::int8_t>(level),
        .modrm =
            modrm >= '1' && modrm <= '5' ? static_cast<InstrModRM>(modrm - '0') : InstrModRM::NONE,
        .address16 = Flag(d, 6),
        .operand16 = Flag(d, 7),
        .address32 = Flag(d, 8),
        .operand32 = Flag(d, 9),
        .relocate = Flag(d, 21),
        .addRegister1 = Flag(d, 30),
        .addRegister2 = Flag(d, 31),
        .paragraphs = Flag(d, 32),
        .fields = {fields[0], fields[1]},
        .segmentWord = SegmentDigit(d[27]),
        .segmentDword = SegmentDigit(d[28]),
    };
}

void InstrChainIndex::Clear() {
    slots_.clear();
    used_ = 0;
}

namespace {

std::uint64_t EntryKey(const InstrList& table, std::int32_t entry) {
    const auto i = static_cast<std::size_t>(entry);
    return ChainKey(table.MnemonicNumber(i), table.Type1(i), table.Type2(i));
}

// The high half of the key's product with a large odd number: the slot's check value, whose
// low bits give its home slot.
std::uint32_t KeyHash(std::uint64_t key) {
    return static_cast<std::uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 32);
}

} // namespace

std::size_t InstrChainIndex::SlotOf(std::uint64_t key, const InstrList& table) const {
    const std::uint32_t hash = KeyHash(key);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    // The entry's key is looked up only where the check values agree.
    while (slots_[i].entry >= 0 &&
           (slots_[i].hash != hash || EntryKey(table, slots_[i].entry) != key))
        i = (i + 1) & mask;
    return i;
}

void InstrChainIndex::Rehash(std::size_t slots) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(slots, Slot{});
    // The keys held are all different: an entry takes the first free slot from its home,
    // with no key compared on the way.
    const std::size_t mask = slots - 1;
    for (const Slot& slot : old) {
        if (slot.entry < 0) continue;
        std::size_t i = slot.hash & mask;
        while (slots_[i].entry >= 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

void InstrChainIndex::Reserve(std::size_t keys) {
    // At most three quarters full.
    std::size_t slots = slots_.empty() ? 64 : slots_.size();
    while (4 * keys > 3 * slots) slots *= 2;
    if (slots != slots_.size()) Rehash(slots);
}

void InstrChainIndex::AddFirst(std::uint64_t key, std::int32_t entry, const InstrList& table) {
    Reserve(used_ + 1);
    Slot& slot = slots_[SlotOf(key, table)];
    if (slot.entry >= 0) return;
    slot = Slot{entry, KeyHash(key)};
    ++used_;
}

std::int32_t InstrChainIndex::Find(std::uint64_t key, const InstrList& table) const {
    if (slots_.empty()) return -1;
    return slots_[SlotOf(key, table)].entry;
}

void ResetInstrs(InstrModule& m) {
    m.InstrTable.clear();
    m.Chains.Clear();
    m.ChainedEntries.clear();
    ++m.MatchGeneration;
    m.Operands[0] = InstrOperand{};
    m.Operands[1] = InstrOperand{};
    m.InstrEncoded = false;
}

bool AddInstrEntry(const InstrScope& in, std::string_view mnemonic, std::uint16_t type1,
                   std::uint16_t type2, std::string_view data) {
    InstrModule& m = in.instrs;
    if (data.size() != InstrDataLength) {
        ReportAsmError(in.e, "Invalid length of instruction data!");
        return false;
    }
    m.InstrTable.Add(mnemonic, type1, type2, data);
    ++m.MatchGeneration;
    return true;
}

[[gnu::noinline]] void OperandName::AssignLong(std::string_view s) {
    long_.assign(s);
    size_ = Long;
}

void ParseOperand(const InstrScope& in, int slot) {
    OperandReader(in, slot).Read();
}

std::uint8_t ComposeModRM(const InstrScope& in, std::string_view name, std::uint8_t n,
                          bool address32) {
    // One look-up serves both the register's number and whether it is a segment register.
    const X86Register* reg = FindX86Register(name);
    const unsigned r = reg == nullptr ? 8 : reg->number;
    const unsigned a = address32 ? 5 : 6;
    if (n == 8) {
        if (r == 8) {
            ReportAsmError(in.e, "Invalid ModR/M combination (memory-to-memory)!");
            return 0;
        }
        return static_cast<std::uint8_t>(8 * r + a);
    }
    if (r == 8) return static_cast<std::uint8_t>(8u * n + a);
    if (reg->regClass == REG_SEGMENT) return static_cast<std::uint8_t>(192 + 8 * r + n);
    return static_cast<std::uint8_t>(192u + 8u * n + r);
}

namespace {

// Puts a mnemonic's entries that are not there yet into the chain index.
void IndexMnemonic(InstrModule& m, std::uint32_t number) {
    const InstrList& table = m.InstrTable;
    if (number >= m.ChainedEntries.size()) {
        if (number >= table.MnemonicCount()) return;
        m.ChainedEntries.resize(table.MnemonicCount());
    }
    InstrModule::Chained& chained = m.ChainedEntries[number];
    const auto size = static_cast<std::uint32_t>(table.size());
    if (chained.tableSize == size) return;
    chained.tableSize = size;
    std::int32_t& last = chained.last;
    const std::int32_t first = last < 0 ? table.FirstOfMnemonic(number)
                                        : table.NextOfMnemonic(static_cast<std::size_t>(last));
    const auto next = [&table](std::int32_t entry) {
        return table.NextOfMnemonic(static_cast<std::size_t>(entry));
    };
    // Room for them all first: the index grows once, not once for every doubling.
    std::size_t count = 0;
    for (std::int32_t entry = first; entry >= 0; entry = next(entry)) ++count;
    m.Chains.Reserve(m.Chains.Size() + count);
    for (std::int32_t entry = first; entry >= 0; entry = next(entry)) {
        m.Chains.AddFirst(EntryKey(table, entry), entry, table);
        last = entry;
    }
}

// The first entry, in table order, of the fitting type pairs; -1 when none. An entry of type
// 0 has no place for an operand, so the register code 0 of one that is there fits none.
std::int32_t FirstInChains(InstrModule& m, std::uint32_t number, const InstrOperand& o1,
                           const InstrOperand& o2) {
    IndexMnemonic(m, number);
    std::int32_t first = -1;
    const std::uint16_t firsts[2] = {o1.typeCode, o1.regCode};
    const std::uint16_t seconds[2] = {o2.typeCode, o2.regCode};
    for (int a = 0; a < 2; ++a) {
        if (a == 1 && (firsts[1] == firsts[0] || firsts[1] == OPT_NONE)) break;
        for (int b = 0; b < 2; ++b) {
            if (b == 1 && (seconds[1] == seconds[0] || seconds[1] == OPT_NONE)) break;
            const std::int32_t c =
                m.Chains.Find(ChainKey(number, firsts[a], seconds[b]), m.InstrTable);
            if (c >= 0 && (first < 0 || c < first)) first = c;
        }
    }
    return first;
}

// Fills a found-entry slot for a shape it did not hold; apart, so that the common case (a
// shape seen before) stays small where it is inlined.
[[gnu::noinline]] void FillMatch(InstrModule& m, InstrMatch& slot, std::uint64_t codes,
                                 std::uint32_t number, const InstrOperand& o1,
                                 const InstrOperand& o2) {
    slot = InstrMatch{};
    slot.generation = m.MatchGeneration;
    slot.codes = codes;
    slot.mnemonic = number;
    slot.entry = FirstInChains(m, number, o1, o2);
    if (slot.entry >= 0) {
        const InstrEntryView entry = m.InstrTable[static_cast<std::size_t>(slot.entry)];
        slot.type1 = entry.type1;
        slot.type2 = entry.type2;
        slot.code = DecodeInstrData(entry.data);
        slot.fixedOnly = FixedOnly(slot.code);
    }
}

InstrMatch& FirstFitting(InstrModule& m, std::uint32_t number, const InstrOperand& o1,
                         const InstrOperand& o2) {
    constexpr std::size_t slots = 256;
    if (m.Matches.empty()) m.Matches.resize(slots);
    const std::uint64_t codes = static_cast<std::uint64_t>(o1.typeCode) << 48 |
                                static_cast<std::uint64_t>(o1.regCode) << 32 |
                                static_cast<std::uint64_t>(o2.typeCode) << 16 | o2.regCode;
    const std::uint64_t hash =
        (codes ^ (static_cast<std::uint64_t>(number) << 8)) * 0x9E3779B97F4A7C15ull;
    InstrMatch& slot = m.Matches[static_cast<std::size_t>(hash >> 56) & (slots - 1)];
    if (slot.generation != m.MatchGeneration || slot.codes != codes || slot.mnemonic != number)
        FillMatch(m, slot, codes, number, o1, o2);
    return slot;
}

// Reads the statement's operands into the slots; false when that failed. written tells
// whether the source wrote each operand, whatever its type code (a far address fills slot 2
// from operand 1).
bool ReadOperands(const InstrScope& in, bool (&written)[2]) {
    // Held here, not reloaded from the scope after each store.
    const LineScanner scan = in.scan;
    const ErrorCounters& errors = in.errors;
    LineSkipBlanks(scan);
    const std::int64_t start = LinePosition(scan.Src);
    OperandReader(in, 1).Read(true);
    if (StatementFailed(errors)) return false;
    written[0] = LinePosition(scan.Src) != start;
    const std::uint16_t t1 = in.instrs.Operands[0].typeCode;
    if (t1 == OPT_NONE || t1 == OPT_FAR_ADDRESS || !LineSkipComma(scan)) return true;
    written[1] = true;
    OperandReader(in, 2).Read(true);
    return !StatementFailed(errors);
}

// Whether the selected processor runs the entry; false after the message.
bool LevelAllows(const InstrScope& in, const InstrCode& code) {
    const int level = code.level;
    if (level < 0) {
        ReportAsmError(in.e, "Invalid processor code!");
        return false;
    }
    std::int64_t current = 0;
    if (!CurrentProcessorValue(in.cpu, current)) {
        ReportAsmError(in.e, "No Processor selected!");
        return false;
    }
    if (current < level) {
        WriteLevelMessage(in, level);
        return false;
    }
    return true;
}

bool EncodeNumbered(const InstrScope& in, std::string_view mnemonic, std::int32_t known) {
    InstrModule& m = in.instrs;
    m.InstrEncoded = false;
    // Operand 1 is reset by its reader; operand 2 may not be read at all.
    m.Operands[1].Clear();
    std::uint32_t number = 0;
    if (known >= 0) {
        number = static_cast<std::uint32_t>(known);
    } else {
        const std::int64_t found = m.InstrTable.FindMnemonic(mnemonic);
        if (found < 0) {
            m.Operands[0] = InstrOperand{};
            return false;
        }
        number = static_cast<std::uint32_t>(found);
    }
    bool written[2] = {false, false};
    if (!ReadOperands(in, written)) return true;
    InstrMatch& match = FirstFitting(m, number, m.Operands[0], m.Operands[1]);
    // An operand written without a type (such as [BP]) fits only a type-0 entry, which would
    // drop it: the statement is refused rather than built without it.
    if (match.entry < 0 || (written[0] && match.type1 == OPT_NONE) ||
        (written[1] && match.type2 == OPT_NONE)) {
        ReportAsmError(in.e, "Illegal use of [" + std::string(mnemonic) + "]!");
        return true;
    }
    if (LevelAllows(in, match.code) && EncodeEntry(in, match)) m.InstrEncoded = true;
    return true;
}

} // namespace

bool EncodeInstr(const InstrScope& in, std::string_view mnemonic) {
    return EncodeNumbered(in, mnemonic, -1);
}

bool EncodeInstr(const InstrScope& in, std::int32_t mnemonicNumber) {
    return EncodeNumbered(in, in.main.FirstWord, mnemonicNumber);
}

std::string InstrLine(std::string_view mnemonic, std::uint16_t type1, std::uint16_t type2,
                      std::string_view data) {
    std::string line = "instr ";
    line += zfs::InsertBlanks(mnemonic, 12);
    line += "  ";
    line += zfs::InsertBlanks(std::to_string(type1), 3);
    line += "  ";
    line += zfs::InsertBlanks(std::to_string(type2), 3);
    line += "  ";
    line += data.substr(0, InstrDataLength);
    return line;
}

void HandleInstr(const InstrScope& in) {
    std::string mnemonic;
    if (!LineGetName(in.e, mnemonic)) return;
    if (mnemonic.empty()) {
        ReportAsmError(in.e, "Name expected!");
        return;
    }
    std::int64_t t1 = 0;
    if (!EvalFactor(in.e, t1)) return;
    std::int64_t t2 = 0;
    if (!EvalFactor(in.e, t2)) return;
    // The data word is read into storage kept from line to line: a table has thousands.
    std::string& data = in.instrs.DataWord;
    LineGetWordInto(in.e, data);
    if (data.empty()) {
        ReportAsmError(in.e, "Instruction data expected!");
        return;
    }
    AddInstrEntry(in, mnemonic, static_cast<std::uint16_t>(static_cast<std::uint64_t>(t1) & 0xFFFF),
                  static_cast<std::uint16_t>(static_cast<std::uint64_t>(t2) & 0xFFFF), data);
}

void HandleFixInstrPrefixes(Engine&) {}

void HandleRemoveInstrPrefixes(const InstrScope& in) {
    InstrList& table = in.instrs.InstrTable;
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::array<char, InstrDataLength> text{};
        const std::string_view old = table[i].data;
        std::copy(old.begin(), old.end(), text.begin());
        for (std::size_t pos = 6; pos <= 9; ++pos) text[pos - 1] = '0';
        table.SetData(i, std::string_view(text.data(), text.size()));
    }
    ++in.instrs.MatchGeneration;
}

void HandleDumpInstr(const InstrScope& in) {
    std::string name;
    if (!EvalString(in.e, name)) return;
    if (name.empty()) {
        ReportAsmError(in.e, "Filename expected!");
        return;
    }
    if (IsRunInput(in.e, name)) {
        ReportAsmError(in.e, "File is an input file [" + name + "]!");
        return;
    }
    std::string text;
    const InstrList& table = in.instrs.InstrTable;
    if (!table.empty()) {
        text.reserve(table.size() * 64 + 8);
        for (std::size_t i = 0; i < table.size(); ++i) {
            const InstrEntryView entry = table[i];
            text.append(InstrLine(entry.mnemonic, entry.type1, entry.type2, entry.data))
                .append("\r\n");
        }
        text.append("\r\nend\r\n");
    }
    if (!zfs::AtomicWriteFile(RunPath(in.e, name), text))
        ReportAsmError(in.e, "Could not write [" + name + "]!");
}

void HandleRunInstr(const InstrScope& in) {
    std::string mnemonic;
    if (!LineGetName(in.e, mnemonic)) return;
    if (mnemonic.empty()) {
        ReportAsmError(in.e, "Instruction Name expected [.RUNINSTR]!");
        return;
    }
    EncodeInstr(in, mnemonic);
    if (!in.instrs.InstrEncoded && !StatementFailed(in.errors))
        ReportAsmError(in.e, "Instruction not found [" + mnemonic + "] [.RUNINSTR]!");
}

} // namespace engine
