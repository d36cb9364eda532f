#include "asmState.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "asmCPU.h"
#include "asmError.h"
#include "asmGen.h"
#include "asmHdr.h"
#include "asmIdent.h"
#include "asmMacro.h"
#include "asmMain.h"
#include "asmModel.h"
#include "asmOut.h"
#include "asmParse.h"
#include "asmReg.h"
#include "asmScan.h"
#include "asmSeg.h"
#include "asmSrc.h"

namespace engine {
namespace {

TSource& Src(const BlockScope& blk) {
    return CurrentSource(blk.sources);
}

void CountSkipped(const BlockScope& blk, std::uint8_t kind) {
    TSource& src = Src(blk);
    CountSkippedBlock(src, kind);
    PassRestOfLine(src);
}

void PushBlock(const BlockScope& blk, std::uint8_t kind, bool active, std::int64_t loopStart) {
    TSource& src = Src(blk);
    if (InnermostBlock(src).active)
        PushBlockState(src, kind, active, loopStart);
    else
        CountSkipped(blk, kind);
}

void PushIfState(const BlockScope& blk, bool active) {
    PushBlock(blk, BLOCK_IF, active, 0);
}

void PushLoopState(const BlockScope& blk, bool active) {
    PushBlock(blk, BLOCK_WHILE, active, Src(blk).currentLine);
}

// Opens the .IF block of a condition just read: a failed condition opens none in an active
// region, while in an inactive one the block is still counted so its end can be matched.
void OpenIf(const BlockScope& blk, bool active) {
    if (StatementFailed(blk.e) && InnermostBlock(Src(blk)).active) return;
    PushIfState(blk, active);
}

bool ReadName(const BlockScope& blk, std::string& name) {
    if (!LineGetName(blk.e, name)) return false;
    if (name.empty()) {
        ReportAsmError(blk.e, "Name expected [" + blk.main.FirstWord + "]!");
        return false;
    }
    return true;
}

// Reads "name, name, ..." and tells whether one of the names equals target.
bool ReadNameList(const BlockScope& blk, std::string_view target, bool& found) {
    found = false;
    std::string name;
    for (;;) {
        if (!ReadName(blk, name)) return false;
        if (name == target) found = true;
        LineSkipBlanks(blk.Line());
        if (LineChar(blk.Line()) != ',') return true;
        LineNextChar(blk.sources);
    }
}

// An identifier of that name: returns its index or -1; false when the name was missing.
bool ReadIdent(const BlockScope& blk, std::int64_t& index) {
    std::string name;
    if (!ReadName(blk, name)) return false;
    index = LookupIdent(blk.e, name);
    return true;
}

// The tests of .IF and .WHILE comparisons.
using Comparison = bool (*)(std::int64_t, std::int64_t);
constexpr Comparison Equal = [](std::int64_t a, std::int64_t b) { return a == b; };
constexpr Comparison NotEqual = [](std::int64_t a, std::int64_t b) { return a != b; };
constexpr Comparison Less = [](std::int64_t a, std::int64_t b) { return a < b; };
constexpr Comparison Greater = [](std::int64_t a, std::int64_t b) { return a > b; };
constexpr Comparison LessOrEqual = [](std::int64_t a, std::int64_t b) { return a <= b; };
constexpr Comparison GreaterOrEqual = [](std::int64_t a, std::int64_t b) { return a >= b; };

struct ComparisonWord {
    std::string_view word;
    Comparison test;
};
constexpr ComparisonWord ComparisonWords[] = {{"EQ", Equal},       {"NE", NotEqual},
                                              {"LT", Less},        {"GT", Greater},
                                              {"LE", LessOrEqual}, {"GE", GreaterOrEqual}};

// A comparison word: EQ, NE, LT, GT, LE or GE; nullptr after the message.
Comparison ReadComparisonWord(const BlockScope& blk) {
    std::string word;
    if (!LineGetName(blk.e, word)) return nullptr;
    for (const ComparisonWord& w : ComparisonWords)
        if (word == w.word) return w.test;
    ReportAsmError(blk.e, "Invalid operator [" + word + "]!");
    return nullptr;
}

// The operator between the operands of a comparison, a word or one of == != < > <= >=;
// nullptr after the message.
Comparison ReadComparisonOperator(const BlockScope& blk) {
    LineSkipBlanks(blk.Line());
    const char c = LineChar(blk.Line());
    if (IsNameStart(c)) return ReadComparisonWord(blk);
    if (c == '=' || c == '!') {
        LineNextChar(blk.sources);
        if (LineChar(blk.Line()) != '=') {
            ReportAsmError(blk.e, c == '=' ? "Another [ = ] expected!" : "[ = ] expected!");
            return nullptr;
        }
        LineNextChar(blk.sources);
        return c == '=' ? Equal : NotEqual;
    }
    if (c == '<' || c == '>') {
        LineNextChar(blk.sources);
        const bool orEqual = LineChar(blk.Line()) == '=';
        if (orEqual) LineNextChar(blk.sources);
        if (c == '<') return orEqual ? LessOrEqual : Less;
        return orEqual ? GreaterOrEqual : Greater;
    }
    // The end of the line shows as nothing rather than a line-break character.
    const std::string shown = AtEndOfLine(blk.sources) ? std::string() : std::string(1, c);
    ReportAsmError(blk.e, "Invalid operator [ " + shown + " ]!");
    return nullptr;
}

// a op b of .IF and .WHILE.
bool ReadComparison(const BlockScope& blk, bool& result) {
    std::int64_t a = 0;
    if (!EvalSized(blk.e, SIZE_NONE, a)) return false;
    const Comparison test = ReadComparisonOperator(blk);
    if (test == nullptr) return false;
    std::int64_t b = 0;
    if (!EvalSized(blk.e, SIZE_NONE, b)) return false;
    result = test(a, b);
    return true;
}

// --- the .IF family -----------------------------------------------------------------------

void IfParseName(const BlockScope& blk) {
    std::string name;
    const bool ok = ReadName(blk, name);
    OpenIf(blk, ok && name == ParserLastName(blk.e));
}

void IfParseNameStr(const BlockScope& blk) {
    std::string s;
    const bool ok = static_cast<bool>(EvalString(blk.e, s));
    OpenIf(blk, ok && s == ParserLastName(blk.e));
}

void IfParseNames(const BlockScope& blk) {
    bool found = false;
    const bool ok = ReadNameList(blk, ParserLastName(blk.e), found);
    OpenIf(blk, ok && found);
}

void IfNames(const BlockScope& blk) {
    std::string first;
    bool found = false;
    const bool ok = ReadName(blk, first) && ReadNameList(blk, first, found);
    OpenIf(blk, ok && found);
}

void IfDef(const BlockScope& blk, bool wanted) {
    std::int64_t idx = -1;
    const bool ok = ReadIdent(blk, idx);
    OpenIf(blk, ok && (idx >= 0) == wanted);
}
void IfDefined(const BlockScope& blk) {
    IfDef(blk, true);
}
void IfNotDefined(const BlockScope& blk) {
    IfDef(blk, false);
}

void IfBlank(const BlockScope& blk, bool wanted) {
    bool empty = false;
    if (Src(blk).kind != SOURCE_EXPANSION) {
        ReportAsmError(blk.e, "[" + blk.main.FirstWord + "] must be used inside a Macro/Object!");
    } else {
        std::string name;
        if (ReadName(blk, name)) {
            const std::int64_t i = FindExpansionParam(blk.macros, blk.sources, name);
            empty = i >= 0 && ExpansionArg(blk.macros, blk.sources, i).empty();
        }
    }
    OpenIf(blk, !StatementFailed(blk.e) && empty == wanted);
}
void IfB(const BlockScope& blk) {
    IfBlank(blk, true);
}
void IfNB(const BlockScope& blk) {
    IfBlank(blk, false);
}

void IfIdentical(const BlockScope& blk, bool wanted) {
    std::string a;
    if (!LineGetName(blk.e, a)) return OpenIf(blk, false);
    std::string b;
    if (!a.empty()) {
        LineSkipBlanks(blk.Line());
        if (LineChar(blk.Line()) != ',') {
            ReportAsmError(blk.e, "[ , ] expected [" + blk.main.FirstWord + "]!");
            return OpenIf(blk, false);
        }
        LineNextChar(blk.sources);
        if (!LineGetName(blk.e, b)) return OpenIf(blk, false);
    }
    if (a.empty() || b.empty()) {
        PassRestOfLine(Src(blk));
        return OpenIf(blk, !wanted);
    }
    OpenIf(blk, (a == b) == wanted);
}
void IfIdn(const BlockScope& blk) {
    IfIdentical(blk, true);
}
void IfDif(const BlockScope& blk) {
    IfIdentical(blk, false);
}

void IfTrue(const BlockScope& blk) {
    std::int64_t v = 0;
    const bool ok = static_cast<bool>(EvalSized(blk.e, SIZE_NONE, v));
    OpenIf(blk, ok && v != 0);
}
void IfFalse(const BlockScope& blk) {
    std::int64_t v = 0;
    const bool ok = static_cast<bool>(EvalSized(blk.e, SIZE_NONE, v));
    OpenIf(blk, ok && v == 0);
}

void IfName(const BlockScope& blk) {
    LineSkipBlanks(blk.Line());
    const bool active = IsNameStart(LineChar(blk.Line()));
    PassRestOfLine(Src(blk));
    PushIfState(blk, active);
}
void IfValue(const BlockScope& blk) {
    LineSkipBlanks(blk.Line());
    const bool active = IsDecDigit(LineChar(blk.Line()));
    PassRestOfLine(Src(blk));
    PushIfState(blk, active);
}
void IfString(const BlockScope& blk) {
    LineSkipBlanks(blk.Line());
    const char c = LineChar(blk.Line());
    const bool active = c == '"' || c == '\'';
    PassRestOfLine(Src(blk));
    PushIfState(blk, active);
}

// The range forms open their block even when the expression failed.
void IfRange(const BlockScope& blk, std::int64_t lo, std::int64_t hi) {
    std::int64_t v = 0;
    static_cast<void>(EvalSized(blk.e, SIZE_NONE, v));
    PushIfState(blk, v >= lo && v <= hi);
}
void IfByte(const BlockScope& blk) {
    IfRange(blk, -128, 255);
}
void IfWord(const BlockScope& blk) {
    IfRange(blk, -32768, 65535);
}
void IfDword(const BlockScope& blk) {
    IfRange(blk, -2147483648LL, 4294967295LL);
}
void IfFarPtr(const BlockScope& blk) {
    IfRange(blk, -140737488355328LL, 281474976710655LL);
}

void IfEquate(const BlockScope& blk, int which) {
    std::int64_t idx = -1;
    const bool ok = ReadIdent(blk, idx);
    bool active = false;
    if (ok && idx >= 0) {
        const TIdent& id = Ident(blk.e, idx);
        active = id.type == IdentType::EQUATE &&
                 (which == 0 || (which == 1 && id.equateType == EquateType::INTEGER) ||
                  (which == 2 && id.equateType == EquateType::STRING));
    }
    OpenIf(blk, active);
}
void IfEqu(const BlockScope& blk) {
    IfEquate(blk, 0);
}
void IfEquValue(const BlockScope& blk) {
    IfEquate(blk, 1);
}
void IfEquStr(const BlockScope& blk) {
    IfEquate(blk, 2);
}

void IfNameEquStr(const BlockScope& blk) {
    std::string name;
    bool active = false;
    if (ReadName(blk, name)) {
        std::string s;
        active = EvalString(blk.e, s) && name == s;
    }
    OpenIf(blk, active);
}

// A name in one of the tables other modules keep.
template <std::int64_t (*Find)(const Engine&, std::string_view)>
void IfInTable(const BlockScope& blk) {
    std::string name;
    const bool ok = ReadName(blk, name);
    OpenIf(blk, ok && Find(blk.e, name) >= 0);
}
template <auto Find, class Module> void IfInModule(const BlockScope& blk, const Module& m) {
    std::string name;
    const bool ok = ReadName(blk, name);
    OpenIf(blk, ok && Find(m, name) >= 0);
}

void IfCompare(const BlockScope& blk) {
    bool result = false;
    const bool ok = ReadComparison(blk, result);
    OpenIf(blk, ok && result);
}

void IfStrings(const BlockScope& blk) {
    std::string a, b;
    const bool active = EvalString(blk.e, a) && EvalString(blk.e, b) && a == b;
    OpenIf(blk, active);
}

// --- .ELSE and .ENDIF -----------------------------------------------------------------------

void Else(const BlockScope& blk) {
    TSource& src = Src(blk);
    if (src.skippedBlockCount > 0) {
        if (InnermostSkippedBlock(src) != BLOCK_IF) ReportAsmError(blk.e, ".ELSE without .IF!");
        return;
    }
    TState& s = InnermostBlock(src);
    if (s.kind != BLOCK_IF) {
        ReportAsmError(blk.e, ".ELSE without .IF!");
        return;
    }
    s.active = src.breakFlag ? false : !s.active;
}

// The message for a closing word that meets a block of another kind; true when it matched.
bool MatchClose(const BlockScope& blk, std::uint8_t found, std::uint8_t wanted, const char* word) {
    if (found == wanted) return true;
    static constexpr const char* closers[] = {"", "[.ENDIF]", "[.NEXT]", "[.WEND]"};
    if (found >= BLOCK_IF && found <= BLOCK_WHILE)
        ReportAsmError(blk.e, std::string(closers[found]) + " expected, but " + word + " found!");
    return false;
}

// Matches a closing word against a skipped block; true when one was open (matched or not).
bool CloseSkipped(const BlockScope& blk, std::uint8_t wanted, const char* word) {
    TSource& src = Src(blk);
    if (src.skippedBlockCount == 0) return false;
    if (MatchClose(blk, InnermostSkippedBlock(src), wanted, word)) CloseSkippedBlock(src);
    return true;
}

void EndIf(const BlockScope& blk) {
    if (CloseSkipped(blk, BLOCK_IF, "[.ENDIF]")) return;
    TSource& src = Src(blk);
    const std::uint8_t kind = InnermostBlock(src).kind;
    if (kind == BLOCK_BASE) {
        ReportAsmError(blk.e, ".ENDIF without .IF!");
        return;
    }
    if (MatchClose(blk, kind, BLOCK_IF, "[.ENDIF]")) PopBlockState(src, true);
}

// --- loops ----------------------------------------------------------------------------------

void SetLoopVariable(const BlockScope& blk, const std::string& name, std::int64_t value) {
    const std::int64_t idx = LookupIdent(blk.e, name);
    if (idx < 0) return;
    TIdent& id = Ident(blk.e, idx);
    if (id.type == IdentType::EQUATE) MakeIntegerEquate(id, value);
}

// current += step; true when the exact sum has passed the end.
bool AdvanceFor(const BlockScope& blk, TState& s) {
    std::int64_t next = 0;
    const bool overflow = __builtin_add_overflow(s.current, s.step, &next);
    s.current = next;
    SetLoopVariable(blk, s.variable, next);
    if (overflow) return true;
    return s.step > 0 ? next > s.end : next < s.end;
}

// "name = start" of .FOR.
bool ReadForStart(const BlockScope& blk, std::string& variable, std::int64_t& start) {
    if (!LineGetName(blk.e, variable)) return false;
    if (variable.empty()) {
        ReportAsmError(blk.e, "Equate expected!");
        return false;
    }
    LineSkipBlanks(blk.Line());
    if (LineChar(blk.Line()) != '=') {
        ReportAsmError(blk.e, "[ = ] expected!");
        return false;
    }
    LineNextChar(blk.sources);
    return static_cast<bool>(EvalSized(blk.e, SIZE_NONE, start));
}

// "TO end [STEP step]" of .FOR; the step is 1 when left out.
bool ReadForEnd(const BlockScope& blk, std::int64_t& end, std::int64_t& step) {
    std::string word;
    if (!LineGetName(blk.e, word)) return false;
    if (word != "TO") {
        ReportAsmError(blk.e, word.empty() ? std::string("[TO] expected!")
                                           : "[TO] expected, but [" + word + "] found!");
        return false;
    }
    if (!EvalSized(blk.e, SIZE_NONE, end)) return false;
    step = 1;
    if (!LineGetName(blk.e, word)) return false;
    if (word.empty()) return true;
    if (word != "STEP") {
        ReportAsmError(blk.e, "[STEP] expected, but [" + word + "] found!");
        return false;
    }
    return static_cast<bool>(EvalSized(blk.e, SIZE_NONE, step));
}

// The loop variable starts at start: defined when unknown, else an INTEGER equate set.
Status StartForVariable(const BlockScope& blk, const std::string& variable, std::int64_t start) {
    const std::int64_t idx = LookupIdent(blk.e, variable);
    if (idx < 0) {
        DefineIntegerEquate(blk.e, variable, start);
        return StatementStatus(blk.e);
    }
    TIdent& id = Ident(blk.e, idx);
    if (id.type != IdentType::EQUATE)
        return ReportAsmError(blk.e, "Identifier is not an Equate [" + variable + "]!");
    if (id.equateType != EquateType::INTEGER)
        return ReportAsmError(blk.e, "Identifier is not a valid Equate [" + variable + "]!");
    id.value = start;
    return StatementStatus(blk.e);
}

void For(const BlockScope& blk) {
    if (!InnermostBlock(Src(blk)).active) {
        CountSkipped(blk, BLOCK_FOR);
        return;
    }
    std::string variable;
    std::int64_t start = 0, end = 0, step = 1;
    if (!ReadForStart(blk, variable, start) || !ReadForEnd(blk, end, step)) return;
    if (!StartForVariable(blk, variable, start)) return;
    TSource& src = Src(blk);
    const bool active = (step > 0 && start <= end) || (step < 0 && start >= end);
    TState& s = PushBlockState(src, BLOCK_FOR, active, src.currentLine + 1);
    s.variable = variable;
    s.start = start;
    s.current = start;
    s.end = end;
    s.step = step;
}

void Next(const BlockScope& blk) {
    if (CloseSkipped(blk, BLOCK_FOR, "[.NEXT]")) return;
    TSource& src = Src(blk);
    TState& s = InnermostBlock(src);
    if (s.kind == BLOCK_BASE) {
        ReportAsmError(blk.e, ".NEXT without .FOR!");
        return;
    }
    if (!MatchClose(blk, s.kind, BLOCK_FOR, "[.NEXT]")) return;
    if (!s.active) {
        PopBlockState(src, false);
        return;
    }
    const bool ended = AdvanceFor(blk, s);
    TSource& now = Src(blk);
    if (ended || now.breakFlag) {
        PopBlockState(now, false);
        return;
    }
    JumpToLine(now, InnermostBlock(now).loopStart);
}

void While(const BlockScope& blk) {
    bool result = false;
    const bool ok = ReadComparison(blk, result);
    if (!ok && InnermostBlock(Src(blk)).active) return;
    PushLoopState(blk, ok && result);
}

void Wend(const BlockScope& blk) {
    if (CloseSkipped(blk, BLOCK_WHILE, "[.WEND]")) return;
    TSource& src = Src(blk);
    const TState& s = InnermostBlock(src);
    if (s.kind == BLOCK_BASE) {
        ReportAsmError(blk.e, ".WEND without .WHILE!");
        return;
    }
    if (!MatchClose(blk, s.kind, BLOCK_WHILE, "[.WEND]")) return;
    if (s.active) JumpToLine(src, s.loopStart);
    PopBlockState(src, false);
}

void Break(const BlockScope& blk) {
    TSource& src = Src(blk);
    if (!InnermostBlock(src).active) return;
    if (InnermostLoopBlock(src) == 0) {
        ReportAsmError(blk.e, ".BREAK without loop!");
        return;
    }
    BreakBlocks(src);
}

void Continue(const BlockScope& blk) {
    TSource& src = Src(blk);
    if (!InnermostBlock(src).active) return;
    const std::int64_t loop = InnermostLoopBlock(src);
    if (loop == 0) {
        ReportAsmError(blk.e, ".CONTINUE without loop!");
        return;
    }
    TState& s = src.blockStates[static_cast<std::size_t>(loop)];
    if (s.kind == BLOCK_WHILE) {
        const std::int64_t line = s.loopStart;
        UnwindBlocksTo(src, loop);
        PopBlockState(src, false);
        JumpToLine(src, line);
        return;
    }
    if (AdvanceFor(blk, s)) {
        // The last pass: the rest of the body is left as .BREAK leaves it, so the closers
        // of the blocks around this line still find their blocks.
        BreakBlocks(Src(blk));
        return;
    }
    TSource& now = Src(blk);
    UnwindBlocksTo(now, loop);
    JumpToLine(now, InnermostBlock(now).loopStart);
}

} // namespace

const std::unordered_map<std::string_view, BlockHandler>& BlockDirectives() {
    static const std::unordered_map<std::string_view, BlockHandler> table = {
        {".IFPARSENAME", IfParseName},
        {".IFPARSENAMESTR", IfParseNameStr},
        {".IFPARSENAMES", IfParseNames},
        {".IFNAMES", IfNames},
        {".IFDEF", IfDefined},
        {".IFNDEF", IfNotDefined},
        {".IFB", IfB},
        {".IFNB", IfNB},
        {".IFIDN", IfIdn},
        {".IFIDNI", IfIdn},
        {".IFDIF", IfDif},
        {".IFDIFI", IfDif},
        {".IFTRUE", IfTrue},
        {".IFFALSE", IfFalse},
        {".IFNAME", IfName},
        {".IFVALUE", IfValue},
        {".IFSTRING", IfString},
        {".IFBYTE", IfByte},
        {".IFWORD", IfWord},
        {".IFDWORD", IfDword},
        {".IFFARPTR", IfFarPtr},
        {".IFEQU", IfEqu},
        {".IFEQUVALUE", IfEquValue},
        {".IFEQUSTR", IfEquStr},
        {".IFNAMEEQUSTR", IfNameEquStr},
        {".IFOUTPUT", [](const BlockScope& blk) { IfInModule<FindOutput>(blk, blk.out); }},
        {".IFREG", [](const BlockScope& blk) { IfInModule<FindRegister>(blk, blk.regs); }},
        {".IFREGTABLE", [](const BlockScope& blk) { IfInModule<FindRegTable>(blk, blk.regs); }},
        {".IFSEGMENT", IfInTable<FindSegment>},
        {".IFHEADER", [](const BlockScope& blk) { IfInModule<FindHeader>(blk, blk.hdr); }},
        {".IFMODEL", [](const BlockScope& blk) { IfInModule<FindModel>(blk, blk.models); }},
        {".IFPROCESSOR", [](const BlockScope& blk) { IfInModule<FindProcessor>(blk, blk.cpu); }},
        {".IF", IfCompare},
        {".IFS", IfStrings},
        {".ELSE", Else},
        {".ENDIF", EndIf},
        {".FOR", For},
        {".NEXT", Next},
        {".WHILE", While},
        {".WEND", Wend},
        {".BREAK", Break},
        {".CONTINUE", Continue},
    };
    return table;
}

bool RunBlockDirective(const BlockScope& blk, BlockHandler handler) {
    handler(blk);
    return !StatementFailed(blk.e);
}

void CheckOpenBlocks(Engine& e, const SourceModule& s, MacroModule& m) {
    const TSource& src = CurrentSource(s);
    const std::string& name = src.name;
    auto report = [&](std::uint8_t kind) {
        switch (kind) {
        case BLOCK_IF:
            ReportAsmFatal(e, "[.IF] without [.ENDIF] [" + name + "]!");
            break;
        case BLOCK_FOR:
            ReportAsmFatal(e, "[.FOR] without [.NEXT] [" + name + "]!");
            break;
        case BLOCK_WHILE:
            ReportAsmFatal(e, "[.WHILE] without [.WEND] [" + name + "]!");
            break;
        default:
            break;
        }
    };
    for (std::int64_t i = src.skippedBlockCount; i >= 1; --i)
        report(src.skippedKinds[static_cast<std::size_t>(i)]);
    for (std::int64_t i = src.openBlockCount; i >= 1; --i)
        report(src.blockStates[static_cast<std::size_t>(i)].kind);
    DropDefinitionOfEndingSource(e, m, s);
}

} // namespace engine
