// ZeltoCon: one assembler run is one Assembler object, which owns every module's state.
// Most modules keep theirs in objects of their own, which the rest reaches only through
// their functions: console output and diagnostics (conDiag.h), run settings
// (conSettings.h), a frame's IF blocks (conCond.h), the header (conHeader.h), the output
// image (conOutput.h), the code store (conCode.h), the source frames (conSource.h), the
// aliases (conAlias.h), the expressions (conExpr.h), the line processor's open blocks and
// counters (conLine.h), the identifiers (conIdent.h) and the instruction table (conInstr.h). The
// assembler's own operations join them up (a reference emitted with its identifier, an INSTR line
// read into the table); the rest (scanner, data, encoder) keep their state in the sections below
// and their operations in a source unit each. Plain members and direct calls throughout: no virtual
// call on a line's way.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "Ascii.h"
#include "conAlias.h"
#include "conCode.h"
#include "conCond.h"
#include "conDiag.h"
#include "conExpr.h"
#include "conFiles.h"
#include "conHeader.h"
#include "conIdent.h"
#include "conInstr.h"
#include "conLine.h"
#include "conNames.h"
#include "conOutput.h"
#include "conSettings.h"
#include "conSource.h"
#include "zelto/console.h"

namespace con {

// ---------------------------------------------------------------- registers and instructions

// Register number 0-7 of a register name; 8 for any other text.
std::uint8_t RegNameToCode(std::string_view name);
bool IsReg8Name(std::string_view name);
bool IsReg16Name(std::string_view name);
bool IsReg32Name(std::string_view name);
bool IsSegRegName(std::string_view name);
bool IsCtrlRegName(std::string_view name);
bool IsTestRegName(std::string_view name);
bool IsDebugRegName(std::string_view name);
bool IsStdRegName(std::string_view name);
bool IsAnyRegName(std::string_view name);

struct OperandSlot {
    OperandSlot() = default;
    // A copy's or a move's name would still point at the other slot's text.
    OperandSlot(const OperandSlot&) = delete;
    OperandSlot& operator=(const OperandSlot&) = delete;

    // A view of the line's text, or of kept, a copy, while the line is assembled.
    std::string_view name;
    std::string kept;
    std::uint32_t value = 0;
    std::uint8_t typeCode = 0;
    std::uint8_t regCode = 0;
    std::uint8_t op = 0;
    // The data index of the name (-1: none) when the reader looked it up; the table does not
    // change while the line is assembled.
    static constexpr std::int32_t kIdentUnknown = -2;
    std::int32_t ident = kIdentUnknown;
    // The register's number while the type is a register class (the name is the register's).
    std::uint8_t regNumber = 0;
    void KeepName(std::string_view text) {
        kept.assign(text);
        name = kept;
    }
    // As a new slot, keeping the copy's storage.
    void Clear() {
        name = {};
        value = 0;
        typeCode = 0;
        regCode = 0;
        op = 0;
        ident = kIdentUnknown;
    }
};

// Operand type codes: the numbers the instruction database's entries name, one per operand
// form (memory: a name that is no value equate; value: a number or a value equate). A form
// that comes once per segment register has the code of ES here; CS, SS, DS, FS and GS follow
// in that order, kOperandSegmentStep codes apart for seg:SI, seg:DI and seg:BX, one apart for
// the others.
enum OperandType : std::uint8_t {
    kOperandNone = 0,
    // Any register of a class.
    kOperandReg8 = 1,
    kOperandReg16 = 2,
    kOperandReg32 = 3,
    kOperandSegReg = 4,
    kOperandCtrlReg = 5,
    kOperandDebugReg = 6,
    kOperandTestReg = 7,
    // Registers of their own (register codes).
    kOperandAL = 8,
    kOperandAX = 9,
    kOperandEAX = 10,
    kOperandCL = 11,
    kOperandDX = 12,
    kOperandSI = 13,
    kOperandDI = 14,
    kOperandBX = 15,
    // BYTE PTR SI .. DWORD PTR BX: three codes per size.
    kOperandBytePtrSI = 16,
    kOperandBytePtrDI = 17,
    kOperandBytePtrBX = 18,
    kOperandWordPtrSI = 19,
    kOperandWordPtrDI = 20,
    kOperandWordPtrBX = 21,
    kOperandDwordPtrSI = 22,
    kOperandDwordPtrDI = 23,
    kOperandDwordPtrBX = 24,
    kOperandES = 25,
    kOperandCS = 26,
    kOperandSS = 27,
    kOperandDS = 28,
    kOperandFS = 29,
    kOperandGS = 30,
    // seg:SI, seg:DI, seg:BX, seg:memory, seg:value.
    kOperandSegSI = 31,
    kOperandSegDI = 32,
    kOperandSegBX = 33,
    kOperandSegMemory = 49,
    kOperandSegValue = 55,
    kOperandMemory = 61,
    kOperandByteMemory = 62,
    kOperandWordMemory = 63,
    kOperandDwordMemory = 64,
    kOperandValue = 65,
    kOperandByteValue = 66,
    kOperandWordValue = 67,
    kOperandDwordValue = 68,
    kOperandValueOne = 69, // register code only
    // Words that are forms of their own: segment words, then string instructions.
    kOperandAtCode = 70,
    kOperandAtData = 71,
    kOperandAtSseg = 72,
    kOperandAtBss = 73,
    kOperandAtFseg = 74,
    kOperandAtGseg = 75,
    kOperandIns = 76,
    kOperandInsb = 77,
    kOperandInsw = 78,
    kOperandInsd = 79,
    kOperandMovs = 80,
    kOperandMovsb = 81,
    kOperandMovsw = 82,
    kOperandMovsd = 83,
    kOperandOuts = 84,
    kOperandOutsb = 85,
    kOperandOutsw = 86,
    kOperandOutsd = 87,
    kOperandLods = 88,
    kOperandLodsb = 89,
    kOperandLodsw = 90,
    kOperandLodsd = 91,
    kOperandStos = 92,
    kOperandStosb = 93,
    kOperandStosw = 94,
    kOperandStosd = 95,
    kOperandCmps = 96,
    kOperandCmpsb = 97,
    kOperandCmpsw = 98,
    kOperandCmpsd = 99,
    kOperandScas = 100,
    kOperandScasb = 101,
    kOperandScasw = 102,
    kOperandScasd = 103,
    // Base and index forms.
    kOperandBxSi = 104,
    kOperandBxDi = 105,
    kOperandBpSi = 106,
    kOperandBpDi = 107,
    kOperandBxSiMemory = 108,
    kOperandBxDiMemory = 109,
    kOperandBpSiMemory = 110,
    kOperandBpDiMemory = 111,
    kOperandSiMemory = 112,
    kOperandDiMemory = 113,
    kOperandBpMemory = 114,
    kOperandBxMemory = 115,
    kOperandBxSiValue = 116,
    kOperandBxDiValue = 117,
    kOperandBpSiValue = 118,
    kOperandBpDiValue = 119,
    kOperandSiValue = 120,
    kOperandDiValue = 121,
    kOperandBpValue = 122,
    kOperandBxValue = 123,
    // More registers of their own.
    kOperandDL = 124,
    kOperandBL = 125,
    kOperandAH = 126,
    kOperandCH = 127,
    kOperandDH = 128,
    kOperandBH = 129,
    kOperandCX = 130,
    kOperandSP = 131,
    kOperandBP = 132,
    kOperandECX = 133,
    kOperandEDX = 134,
    kOperandEBX = 135,
    kOperandESP = 136,
    kOperandEBP = 137,
    kOperandESI = 138,
    kOperandEDI = 139,
    kOperandCR0 = 140,
    kOperandCR2 = 141,
    kOperandCR3 = 142,
    kOperandCR4 = 143,
    kOperandDR0 = 144,
    kOperandDR1 = 145,
    kOperandDR2 = 146,
    kOperandDR3 = 147,
    kOperandDR6 = 148,
    kOperandDR7 = 149,
    kOperandTR3 = 150,
    kOperandTR4 = 151,
    kOperandTR5 = 152,
    kOperandTR6 = 153,
    kOperandTR7 = 154,
    kOperandFarAddress = 255, // segment:offset, operand 1 only
};
inline constexpr int kOperandSegmentStep = 3; // seg:SI, seg:DI, seg:BX
static_assert(kOperandSegSI + 6 * kOperandSegmentStep == kOperandSegMemory);
static_assert(kOperandSegMemory + 6 == kOperandSegValue && kOperandSegValue + 6 == kOperandMemory);

// Character classes.
constexpr bool IsSeparatorChar(char c) {
    return c == '\t' || c == ' ' || c == '[' || c == ']';
}
constexpr bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool IsHexLetter(char c) {
    return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
constexpr bool IsHexDigit(char c) {
    return IsDigit(c) || IsHexLetter(c);
}
constexpr bool IsOctDigit(char c) {
    return c >= '0' && c <= '7';
}
constexpr bool IsBinDigit(char c) {
    return c == '0' || c == '1';
}
constexpr bool IsNameStartCharSlow(char c) {
    return IsLetter(c) || c == '!' || c == '#' || c == '&' || c == '.' || c == '?' || c == '_' ||
           c == '@';
}
// Character classes by table: 1 separator, 2 name start, 4 name character, 8 a name
// character that a word does not keep as it stands (a lower-case letter, the counter mark).
inline constexpr std::array<std::uint8_t, 256> kCharClasses = [] {
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
        const char c = static_cast<char>(i);
        t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(
            (IsSeparatorChar(c) ? 1 : 0) | (IsNameStartCharSlow(c) ? 2 : 0) |
            (IsNameStartCharSlow(c) || IsDigit(c) ? 4 : 0) |
            ((c >= 'a' && c <= 'z') || c == '#' ? 8 : 0));
    }
    return t;
}();
constexpr bool IsSeparatorFast(char c) {
    return (kCharClasses[static_cast<unsigned char>(c)] & 1) != 0;
}
constexpr bool IsNameStartChar(char c) {
    return (kCharClasses[static_cast<unsigned char>(c)] & 2) != 0;
}
constexpr bool IsNameChar(char c) {
    return (kCharClasses[static_cast<unsigned char>(c)] & 4) != 0;
}
// Where the run of name characters from position pos (1-based) ends; classes gathers the
// classes of its characters.
inline std::uint32_t NameRunEnd(const char* text, std::uint32_t length, std::uint32_t pos,
                                std::uint8_t& classes) {
    for (; pos <= length; ++pos) {
        const std::uint8_t c = kCharClasses[static_cast<unsigned char>(text[pos - 1])];
        if ((c & 4) == 0) break;
        classes |= c;
    }
    return pos;
}
constexpr bool IsPrefixMark(char c) {
    return c == '%' || c == '~';
}
constexpr bool IsAddOp(char c) {
    return c == '+' || c == '-';
}
constexpr bool IsMulOp(char c) {
    return c == '*' || c == '/';
}
using zfs::UpperChar;

// ---------------------------------------------------------------- the assembler

class Assembler {
    // Code store (conCode.h; what emits into it: conCode.cpp). First, at the object's own
    // address: each byte emitted passes it on without working that out.
    CodeStore code_;

  public:
    explicit Assembler(Terminal& terminal) : diag_(terminal) { ResetAssembler(); }
    // It points into itself (the current frame).
    Assembler(const Assembler&) = delete;
    Assembler& operator=(const Assembler&) = delete;

    // ---- driver
    // The program: returns the exit status (0 only when the output was written without
    // errors).
    int ConsoleMain(const std::vector<std::string>& args);
    // Folders searched, in order, for the default database when no -i: option names one and
    // the working folder has none (the program's folder, the installed data folder).
    void SetDatabaseFolders(std::vector<std::string> folders) {
        databaseFolders_ = std::move(folders);
    }
    const RunSettings& Settings() const { return settings_; }
    // Settings as the command line would give them, for a run that does not read one.
    void Configure(RunSettings settings) { settings_ = std::move(settings); }
    std::string ReadSourceLine(std::string_view stored) const;
    // Resolves, converts and writes the output; true when the file was written.
    bool WriteOutput();

    // ---- console output and diagnostics
    Diagnostics& Diag() { return diag_; }
    const Diagnostics& Diag() const { return diag_; }
    // Messages about the current line, which they name.
    Failure ReportError(std::string_view message);
    // The message before, the name quoted and after: built out of the line's way.
    Failure ReportQuotedError(std::string_view before, std::string_view name,
                              std::string_view after);
    void ReportWarning(std::string_view message);

    // ---- sources, scanner and aliases
    void PushFileFrame(const std::string& name);
    SourceStack& Sources() { return sources_; }
    const SourceStack& Sources() const { return sources_; }
    TSourceFrame& Frame() { return sources_.Top(); }
    const TSourceFrame& Frame() const { return sources_.Top(); }
    // Position 0 (no line) wraps round to past the end.
    bool AtLineEnd() const {
        const TSourceFrame& f = Frame();
        return f.position - 1 >= f.length;
    }
    // Past the line end the cursor reads a carriage return.
    char CurChar() const {
        const TSourceFrame& f = Frame();
        return f.position - 1 >= f.length ? '\r' : f.text[f.position - 1];
    }
    void AdvanceChar() { ++Frame().position; }
    std::string GetToken();
    // The same as a view, valid until the next token is read. A word written in capitals
    // without a counter mark, with no aliases defined, is read here, in place.
    std::string_view ScanToken() {
        SkipBlanks();
        if (aliases_.HasWords()) return ScanTokenAnyForm();
        TSourceFrame& f = Frame();
        if (f.position - 1 >= f.length || !IsNameStartChar(f.text[f.position - 1])) return {};
        const char* text = f.text.data();
        const std::uint32_t length = f.length;
        const std::uint32_t start = f.position;
        std::uint8_t classes = 0;
        const std::uint32_t pos = NameRunEnd(text, length, start, classes);
        if ((classes & 8) != 0) return ScanTokenAnyForm();
        f.position = pos;
        return std::string_view(text + start - 1, pos - start);
    }
    std::string_view ScanTokenAnyForm(); // ScanToken for any other word
    std::string_view CopyToken(std::uint32_t start, bool& cut);
    std::string GetWord();
    // The next word as it stands in the line, up to a separator.
    std::string_view ScanWord();
    AliasTables& Aliases() { return aliases_; }
    // The rest of the current line reads through a new character alias.
    void AddAliasChar(char alias, char replacement);

    // ---- identifiers
    IdentTable& Idents() { return idents_; }
    const IdentTable& Idents() const { return idents_; }
    // Removes the name and its dotted names; code items still naming them take their value.
    void RemoveIdent(const std::string& name);
    void DumpIdents(const std::string& fileName);

    // ---- expressions
    // A value, an expression after an optional operator, a string expression; each into its
    // out parameter.
    Status ParseRangedValue(std::uint8_t rangeKind, std::uint32_t& value) {
        value = RangedValue(rangeKind);
        return LineStatus();
    }
    Status ParseExpression(std::uint32_t& value) {
        value = ExpressionValue();
        return LineStatus();
    }
    Status ParseStringExpr(std::string& text) {
        text = StringExprValue();
        return LineStatus();
    }

    // ---- code store
    void EmitCode(std::uint8_t segment, std::uint32_t kind, std::string_view name,
                  std::uint32_t value, std::uint32_t value2, std::uint8_t op,
                  std::uint32_t repeat = 1);
    CodeStore& Code() { return code_; }
    const CodeStore& Code() const { return code_; }
    // n bytes of content in the current segment.
    void AdvanceLocation(std::uint32_t n) { code_.Advance(code_.Current(), n); }
    bool AlignSegment(std::uint8_t segment, std::uint32_t n);
    bool FillSegmentTo(std::uint8_t segment, std::uint32_t target);
    void ResolveCodeNames();
    void ResetCodeStore();

    // ---- line processor
    void ProcessLine();
    // The line after its first word, whatever that is.
    void ProcessWordLine(std::string_view word);
    void ProcessStatementLine(std::uint32_t group);
    // nameFree: the caller found no identifier of the line's first word.
    void FinishNameFirstLine(bool nameFree = false);
    // A slot's name from a word of the scanner: copied unless it stands in the line.
    void SetSlotName(OperandSlot& slot, std::string_view word) {
        if (InLineText(word)) {
            slot.name = word;
        } else {
            slot.KeepName(word);
        }
    }
    // Whether a word is a view of the current line's text (and not of a copy made by the scanner).
    bool InLineText(std::string_view word) const {
        const TSourceFrame& f = Frame();
        const auto at = reinterpret_cast<std::uintptr_t>(word.data());
        const auto begin = reinterpret_cast<std::uintptr_t>(f.text.data());
        return at >= begin && at - begin < f.text.size();
    }

    // ---- data definitions
    void ParseDataList(std::uint8_t sizeClass);

    // ---- instruction table, operand parser and encoder
    // Defines the entry of an INSTR line of the usual form (most of a database: the word at the
    // line's start) at the start of a file's unread text, as the statement path would, and returns
    // the bytes of the line and its end; 0, with nothing done, for any other line or when a macro,
    // an alias, a skipped block or a macro body could change its meaning. plainKnown caches that
    // last test between lines; the caller clears it after a line that went the statement path. Only
    // a line that begins with its letter is tried: other lines pay one test.
    std::size_t DefinePlainInstr(std::string_view text, bool& plainKnown) {
        return !text.empty() && text[0] == 'I' ? DefinePlainInstrLine(text, plainKnown) : 0;
    }
    std::size_t DefinePlainInstrLine(std::string_view text, bool& plainKnown);
    Status ParseInstrOperand(int k) {
        ReadOperand(k);
        return LineStatus();
    }

    // ================================================================ what a run shows

    // The current line has reported an error (only its first one is shown).
    bool LineFailed() const { return diag_.LineFailed(); }
    // Whether the current line goes on, as a Status.
    Status LineStatus() const { return LineFailed() ? Status::Failed() : Status::Ok(); }

    // The line loop: clears what one line leaves behind and makes (a copy of) the next line
    // the current frame's line.
    void StartLine(std::string_view line) {
        ClearLineState();
        BeginLine(line);
    }
    // The last instruction line matched an entry of the instruction table.
    bool InstructionMatched() const { return instructionDone_; }

    // The operator of the last operator tail read (0 = none).
    std::uint8_t LastOperator() const { return expr_.LastOperator(); }

    // COUNTER: the selected counter and the values.
    std::uint32_t CounterIndex() const { return statements_.CounterIndex(); }
    std::uint32_t CounterValue(std::uint8_t index) const { return statements_.CounterValue(index); }
    void SetCounter(std::uint8_t index, std::uint32_t value) {
        statements_.SetCounter(index, value);
    }

    // Instruction table and the operand slots 1 and 2.
    const InstrTable& Instrs() const { return instrs_; }
    const OperandSlot& Operand(int k) const { return slots_[static_cast<std::size_t>(k)]; }

  private:
    // ================================================================ the outer modules

    // ---- driver (conDriver.cpp): the command line, the run set-up and the source loop
    // What the options and the directives set.
    RunSettings settings_;
    std::vector<std::string> databaseFolders_;
    bool databaseOption_ = false; // -i: was given
    void ResetAssembler();
    void WriteBanner();
    bool ReadOptions(const std::vector<std::string>& args);
    bool ApplyOption(const std::string& arg);
    void CheckFiles();
    void FindInputFile();
    void FindDatabase();
    bool AssembleAndWrite();
    void WaitForKey();
    void OpenSources();
    void AssembleSource();
    // A frame whose lines are done; the frame it was called from goes on.
    void LeaveFrame();
    void CloseSources();
    // Makes (a copy of) the line the current frame's line with the cursor at its start.
    void BeginLine(std::string_view line);
    // The same without a copy: the caller keeps the line's bytes until the next line.
    void BeginLineView(std::string_view line) {
        TSourceFrame& f = Frame();
        f.raw = line.substr(0, kMaxShort);
        f.text = f.raw;
        f.position = 1;
        f.length = static_cast<std::uint32_t>(f.text.size());
        if (aliases_.MapsChars()) aliases_.MapLine(f, 0);
    }
    // PushFileFrame; a file that is required (the database) and cannot be read ends the run.
    void OpenFileFrame(const std::string& name, bool required);

    // ---- console output and diagnostics (conDiag.h)
    Diagnostics diag_;

    // ---- conditional assembly (conCond.cpp; a frame's blocks: conCond.h)
    struct Conditions;
    bool HandleConditional();
    void PushIf(bool state);
    bool HandleElse();
    bool HandleEndIf();

    // ---- directives (conDirective.cpp)
    struct Directives;
    bool ProcessDirective();
    static bool IsDirectiveWord(std::string_view word);
    bool ReadDirectiveName(std::string& name);
    bool DefineStorage(std::uint32_t kind, std::uint32_t count);
    bool EmitOutputItem(std::uint32_t kind, std::uint32_t value);

    // ---- the header language (conHeader.cpp; the description and its expansion: conHeader.h)
    HeaderModule header_;
    bool ParseHeaderDirective();
    bool ReadHeaderLetter(std::uint32_t& letter);
    bool ReadHeaderOperands(std::uint32_t kind, std::uint32_t& value, std::uint32_t& arg);
    bool AddHeaderText();
    bool AddHeaderOffWrite(std::uint32_t sizeCode);
    void AddZxfHeader();
    void AddZxfSegmentEntry(std::uint32_t i, std::uint32_t fileOffset, std::uint32_t memoryOffset);
    // Adds the built-in description when the source wrote none and expands it; false (with a
    // fatal error) when the header would grow beyond the size limit.
    bool BuildFormatHeader();
    // The bytes of the expanded header.
    std::string WriteHeader();

    // ---- output writers (conOutput.cpp)
    // Output bytes of each fixed segment, made by FinishSegments.
    SegmentImages images_;
    void FinishSegments();
    void ApplyFixups(const TCode& item, const std::array<std::uint32_t, 6>& bases);
    void ApplyReference(const TCode& item, std::uint32_t size, std::string& out);
    std::array<std::uint32_t, 6> SegmentBases(bool paragraphs) const;
    std::uint32_t ImageSize() const;
    std::string OutputFileName() const;
    bool OutputReplacesInput(const std::string& name) const;
    void WriteCountsLine();
    void WriteOutputSummary(const std::string& name);
    // The output file's parts in order (header, written segments, fill; the first and last
    // kept in the strings given) and its size.
    std::size_t OutputParts(std::string& header, std::string& fill,
                            std::vector<std::string_view>& parts);

    // ================================================================ the inner modules
    // Each module's own state; the comment names the unit that keeps it.

    // The source loop's per-line state (conDriver.cpp, conLine.cpp).
    bool instructionDone_ = false;
    bool endOfSource_ = false;
    bool stopRequested_ = false;
    std::string lineWord1_;
    std::string lineWord2_;

    // Sources (conSource.h) and the aliases the scanner reads through (conAlias.h).
    SourceStack sources_;
    AliasTables aliases_;

    // Identifiers (conIdent.h; the dump: conIdent.cpp).
    IdentTable idents_;

    // Expressions (conExpr.h; their parser: conExpr.cpp).
    ExprState expr_;

    // Line processor (conLine.h; the statements: conLine.cpp).
    StatementState statements_;

    // Instruction table (conInstr.h) and the encoder's operand slots (conInstr.cpp).
    InstrTable instrs_;
    std::string instrName_; // the mnemonic of the INSTR line being read
    std::array<OperandSlot, 3> slots_;

    // ================================================================ module operations

    // ---- sources, scanner and aliases
    void ResetSourceFrames();
    // A file the source included (or the database), by name or identity.
    bool IsIncludedFile(const std::string& name) const;
    // The same, or the output file by its final name.
    bool IsRunFile(const std::string& name) const;
    void SkipBlanks() {
        TSourceFrame& f = Frame();
        const std::uint32_t length = f.length;
        std::uint32_t pos = f.position;
        if (pos - 1 >= length || !IsSeparatorFast(f.text[pos - 1])) return;
        const char* text = f.text.data();
        // Between words there is mostly one blank.
        if (pos >= length || !IsSeparatorFast(text[pos])) {
            f.position = pos + 1;
            return;
        }
        // Indentation is mostly spaces: eight at a time.
        for (std::uint64_t w; pos + 7 <= length; pos += 8) {
            std::memcpy(&w, text + pos - 1, 8);
            if (w != 0x2020202020202020ull) break;
        }
        while (pos <= length && IsSeparatorFast(text[pos - 1])) ++pos;
        f.position = pos;
    }

    // ---- expressions
    Status ParseStringValue(std::string& result) { return ParseStringExpr(result); }
    // The readers' values, for the Status forms above and the evaluator's own levels.
    std::uint32_t RangedValue(std::uint8_t rangeKind);
    std::uint32_t ExpressionValue();
    std::string StringExprValue();
    std::uint32_t ParsePrimary();
    std::uint32_t ApplyOperator(std::uint32_t left, std::uint8_t op, std::uint32_t right);
    std::uint32_t ParseSum();
    std::uint32_t ParseLoneNumber();
    std::uint32_t ParseTerm();
    std::uint32_t ParsePower();
    std::uint32_t ParseUnary();
    std::uint32_t ParseFactor();

    // ---- code store
    bool AlignParagraph(std::uint8_t segment) { return AlignSegment(segment, 16); }
    // False (and "Size limit exceeded!") when n more bytes would take the segment beyond the
    // size limit.
    bool CheckGrowth(std::uint8_t segment, std::uint64_t n) {
        if (static_cast<std::uint64_t>(code_.Segment(segment % 6).ByteCount) + n <= kSizeLimit) {
            return true;
        }
        ReportError("Size limit exceeded!");
        return false;
    }

    // ---- line processor
    void ExpectEndOfLine();

    // ---- data definitions
    void EmitDataValue(std::uint8_t sizeClass, std::uint32_t value, std::uint32_t repeat = 1);
    void EmitListValue(std::uint8_t sizeClass, std::uint32_t value);
    void EmitDataRef(std::uint8_t sizeClass, const std::string& name, std::uint32_t operand,
                     std::uint8_t op, std::uint32_t repeat = 1);

    // ---- instruction table, operand parser and encoder
    bool DefineInstr();
    bool InstrLinesPlain() const;
    void StoreInstr(std::string_view name, std::uint32_t type1, std::uint32_t type2,
                    std::string_view data);
    Status ParseInstrType(std::uint32_t& type) {
        type = InstrTypeValue();
        return LineStatus();
    }
    std::uint32_t InstrTypeValue();
    void ClearInstrs();
    // An instruction line of the mnemonic's group (kNoEntry: none, nothing is done).
    Status AssembleInstr(std::string_view mnemonic, std::uint32_t group);
    std::uint8_t BuildModRM(std::string_view name, std::uint32_t n, bool use32);
    // The same for register number r (8 = none) of a segment register or another one.
    std::uint8_t BuildModRM(std::uint32_t r, bool segment, std::uint32_t n, bool use32);
    std::uint8_t RegRegModRM(std::string_view name1, std::string_view name2, bool use32) {
        return BuildModRM(name1, RegNameToCode(name2), use32);
    }

    void ClearLineState() {
        lineWord1_.clear();
        lineWord2_.clear();
        diag_.StartLine();
        instructionDone_ = false;
        endOfSource_ = false;
    }
    void ProcessMacroDefinitionLine();
    bool ProcessOneWordStatement();
    bool ProcessCounterStatement(std::string_view w);
    void ProcessNameFirstStatement();
    bool NameTaken(const std::string& name);
    bool ProcessNamedBlock(const std::string& name, std::string_view w);
    bool ProcessNamedEquate(std::string_view w);
    void ProcessInclude();
    void ProcessMacroCall(const std::string& name, const TIdentData& macro);
    void ProcessSegment();
    void DefineEquate(std::uint8_t kind, const std::string& text, std::uint32_t value);
    void ParseRepeatedItem(std::uint8_t sizeClass, std::uint8_t range);
    void EmitDataString(std::uint8_t sizeClass, std::string_view text, std::uint32_t repeat);
    bool ReferenceField(std::uint32_t kind, const TIdentData& d, std::uint8_t op,
                        std::uint32_t operand, std::uint32_t here, std::uint32_t& field);
    std::uint32_t ParseNumber();
    std::uint32_t ParsePrefixedHex(std::uint32_t pos);
    std::uint32_t ParseCharacterValue();
    std::uint32_t ParseBinaryOrOctal(bool binary);
    std::uint32_t ParseNamedValue();
    bool ReadHexPair(char c1, char c2, std::uint8_t& byte, bool& present);
    // An instruction's bytes before its operand fields: at most a pair, two size prefixes, a
    // pair, two opcodes, the ModR/M byte and a pair.
    struct InstrBytes {
        std::array<std::uint8_t, 8> byte{};
        std::uint32_t count = 0;
    };
    bool StoreInstrBytes(const InstrBytes& bytes);
    bool StoreInstrBytesOneByOne(const InstrBytes& bytes);
    // Emits the entry's hex pair at `position` (see EntryPair) when it holds a byte.
    bool EmitEntryPair(const TInstr& entry, std::size_t position);
    bool EmitInstrByte(std::uint8_t byte);
    // Entry `index` of the table.
    bool EncodeInstr(std::uint32_t index, const TInstr& entry);
    // The hex pair of an entry's data that begins at character `position`.
    bool EntryPair(const TInstr& entry, std::size_t position, std::uint8_t& byte, bool& present);
    // Register numbers (8 = none) of the operand slots' names, and which are segment registers.
    struct SlotRegisters {
        std::array<std::uint8_t, 3> number{8, 8, 8};
        std::array<bool, 3> segment{};
    };
    bool EntryModRM(char modrm, std::uint8_t digit, bool addr32, const SlotRegisters& regs,
                    std::uint8_t& byte);
    bool EmitHeadOneByOne(const TInstr& entry, bool use32, bool addr32, const SlotRegisters& regs);
    // What the encoder reads from an entry's data for a segment width: the bytes before the
    // opcodes (decoded entries only), the opcodes and the rest of the layout.
    struct EncodePlan {
        std::uint64_t key = 0; // (entry << 1 | use32) + 1; 0 = empty
        // The hex pairs are valid wherever the encoder reads them: head and opcodes are set.
        bool decoded = false;
        std::array<std::uint8_t, 8> head{};
        std::uint8_t headCount = 0;
        std::int16_t op1 = -1; // -1 = none
        std::int16_t op2 = -1;
        std::int16_t tail = -1;
        std::uint8_t digit = 0;
        char modrm = '\0'; // '1' to '5', or none
        bool add1 = false; // the register number of operand 1 or 2 added to the last opcode
        bool add2 = false;
        bool reloc = false;
        bool addr32 = false;
        bool narrow = false;
        std::uint8_t fieldCount = 0;
        std::array<std::uint8_t, 6> fields{}; // field << 2 | operand, in emitting order
        bool valuesOnly = false; // every field a value and no relocation: constant bytes
        bool usesRegs = true;    // a ModR/M byte or an opcode plus a register number
        std::array<char, 2> sizes{};          // size digit of operand 1 and 2
        std::array<char, 2> bases{};          // segment base codes (word, dword)
    };
    // A small cache by entry and width (open addressing; the size is a power of two), cleared
    // with the table.
    std::vector<EncodePlan> plans_;
    std::size_t plansUsed_ = 0;
    void BuildPlan(EncodePlan& plan, const TInstr& entry, bool use32);
    const EncodePlan& PlanOf(std::uint32_t index, const TInstr& entry, bool use32);
    void ClearPlans();
    bool EmitSegmentBase(char code, bool wide);
    bool EmitOperandField(int k, int field, char sizeDigit, bool use32, bool narrow, bool addr32);
    bool StoreKnownField(std::uint8_t segment, std::uint32_t kind, const OperandSlot& slot,
                         std::uint32_t index);
    std::uint32_t FieldSize(int k, int field, char sizeDigit, bool use32, bool narrow,
                            bool addr32) const;
    bool AppendValueFields(const EncodePlan& plan, bool use32, InstrBytes& bytes) const;
    void ParseOperatorTail(OperandSlot& slot);
    const TIdentData* FindValueEquate(std::string_view name) const;
    void ParseEquateOperand(OperandSlot& slot, const TIdentData& equate);
    void ParseDisplacement(OperandSlot& slot, std::string_view word, std::uint8_t valueCode,
                           std::uint8_t nameCode);
    void ParseImmediateOperand(OperandSlot& slot, int k);
    void ParseValueOfOperand(OperandSlot& slot);
    void ParseSizedOperand(OperandSlot& slot, std::uint8_t size);
    void ParseSegmentOverride(OperandSlot& slot, std::uint8_t seg);
    void ParseBasedOperand(OperandSlot& slot, std::uint8_t number);

    std::array<char, kMaxShort> tokenChars_{}; // the characters of the last token
    // A word of a conditional, directive, header word, data definition or INSTR.
    static bool IsStatementWord(std::string_view word);
    // The first entry that fits each kind of operand pair met so far (key: group and the
    // slots' type and register codes).
    struct FitMemoSlot {
        std::uint64_t key = 0;
        std::uint32_t entry = 0; // entry + 1 (kNoEntry + 1 for none); 0 = empty slot
    };
    std::vector<FitMemoSlot> fitMemo_; // size is a power of two
    std::size_t fitMemoUsed_ = 0;
    void ClearFitMemo();
    // The first entries of lists.
    using InstrLists = std::array<std::uint32_t, 4>;
    std::size_t FittingLists(std::uint32_t group, InstrLists& lists) const;
    std::uint32_t FirstFittingEntry(std::uint32_t group);
    // Where the operands' text lies (brackets included) and whether the source wrote each.
    struct OperandSpans {
        std::array<std::uint32_t, 2> from{};
        std::array<std::uint32_t, 2> to{};
        std::array<bool, 2> written{};
    };
    Status ReadInstrOperands(OperandSpans& spans);
    // ParseInstrOperand's reading, which goes on after a failure: the slot's parts silence
    // their own errors once the line has failed.
    void ReadOperand(int k);
    void WarnBracketedRegisters(const OperandSpans& spans);
    void WarnBracketedRegister(std::string_view name);
    bool EncodeFittingEntry(std::uint32_t index, const OperandSpans& spans);
    void ReportLevelError(std::uint32_t needed);
    static bool DropsOperand(const TInstr& entry, const OperandSpans& spans);
    bool EncodeInTableOrder(std::uint32_t group, const OperandSpans& spans);
};

// Replaces a string by a view of other bytes: for short words cheaper than assign.
inline void SetShort(std::string& s, std::string_view text) {
    s.clear();
    s.append(text);
}

// Quotes a name for a message.
inline std::string Quoted(std::string_view name) {
    std::string q;
    q.reserve(name.size() + 2);
    q.push_back('"');
    q.append(name);
    q.push_back('"');
    return q;
}

} // namespace con
