#include "asmState.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "Engine.h"
#include "asmCPU.h"
#include "asmError.h"
#include "asmGen.h"
#include "asmHdr.h"
#include "asmIdent.h"
#include "asmMacro.h"
#include "asmModel.h"
#include "asmOut.h"
#include "asmParse.h"
#include "asmReg.h"
#include "asmScan.h"
#include "asmSeg.h"
#include "asmSrc.h"

namespace engine {
namespace {

TSource& Src(Engine& e) {
    return CurrentSource(e.Src);
}

TState& Innermost(TSource& src) {
    return src.blockStates[static_cast<std::size_t>(src.openBlockCount)];
}

void PassRestOfLine(Engine& e) {
    TSource& src = Src(e);
    src.position = src.length + 1;
}

// Pushes a block state above the innermost one (which is active).
TState& PushState(TSource& src, std::uint8_t kind, bool active, std::int64_t loopStart) {
    ++src.openBlockCount;
    const auto at = static_cast<std::size_t>(src.openBlockCount);
    if (src.blockStates.size() <= at) src.blockStates.resize(at + 1);
    TState& s = src.blockStates[at];
    s.active = active;
    s.kind = kind;
    s.loopStart = loopStart;
    s.variable.clear();
    s.start = s.end = s.current = s.step = 0;
    return s;
}

// Pops the innermost state; the one below becomes active unless a .BREAK is unwinding.
void PopState(TSource& src, bool keepBreak) {
    --src.openBlockCount;
    Innermost(src).active = !(keepBreak && src.breakFlag);
    if (!keepBreak) src.breakFlag = false;
}

void CountSkipped(Engine& e, std::uint8_t kind) {
    TSource& src = Src(e);
    ++src.skippedBlockCount;
    const auto at = static_cast<std::size_t>(src.skippedBlockCount);
    if (src.skippedKinds.size() <= at) src.skippedKinds.resize(at + 1);
    src.skippedKinds[at] = kind;
    PassRestOfLine(e);
}

std::uint8_t InnermostSkipped(const TSource& src) {
    return src.skippedKinds[static_cast<std::size_t>(src.skippedBlockCount)];
}

void PushBlock(Engine& e, std::uint8_t kind, bool active, std::int64_t loopStart) {
    TSource& src = Src(e);
    if (Innermost(src).active)
        PushState(src, kind, active, loopStart);
    else
        CountSkipped(e, kind);
}

// Opens the .IF block of a condition just read: a failed condition opens none in an active
// region, while in an inactive one the block is still counted so its end can be matched.
void OpenIf(Engine& e, bool active) {
    if (StatementFailed(e.Errors) && Innermost(Src(e)).active) return;
    PushIfState(e, active);
}

bool ReadName(Engine& e, std::string& name) {
    LineGetNameInto(e, name);
    if (StatementFailed(e.Errors)) return false;
    if (name.empty()) {
        ReportAsmError(e, "Name expected [" + e.Main.FirstWord + "]!");
        return false;
    }
    return true;
}

// Reads "name, name, ..." and tells whether one of the names equals target.
bool ReadNameList(Engine& e, std::string_view target, bool& found) {
    found = false;
    std::string name;
    for (;;) {
        if (!ReadName(e, name)) return false;
        if (name == target) found = true;
        LineSkipBlanks(e);
        if (LineChar(e) != ',') return true;
        LineNextChar(e);
    }
}

// An identifier of that name: returns its index or -1; false when the name was missing.
bool ReadIdent(Engine& e, std::int64_t& index) {
    std::string name;
    if (!ReadName(e, name)) return false;
    index = LookupIdent(e, name);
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
Comparison ReadComparisonWord(Engine& e) {
    const std::string word = LineGetName(e);
    if (StatementFailed(e.Errors)) return nullptr;
    for (const ComparisonWord& w : ComparisonWords)
        if (word == w.word) return w.test;
    ReportAsmError(e, "Invalid operator [" + word + "]!");
    return nullptr;
}

// The operator between the operands of a comparison, a word or one of == != < > <= >=;
// nullptr after the message.
Comparison ReadComparisonOperator(Engine& e) {
    LineSkipBlanks(e);
    const char c = LineChar(e);
    if (IsNameStart(c)) return ReadComparisonWord(e);
    if (c == '=' || c == '!') {
        LineNextChar(e);
        if (LineChar(e) != '=') {
            ReportAsmError(e, c == '=' ? "Another [ = ] expected!" : "[ = ] expected!");
            return nullptr;
        }
        LineNextChar(e);
        return c == '=' ? Equal : NotEqual;
    }
    if (c == '<' || c == '>') {
        LineNextChar(e);
        const bool orEqual = LineChar(e) == '=';
        if (orEqual) LineNextChar(e);
        if (c == '<') return orEqual ? LessOrEqual : Less;
        return orEqual ? GreaterOrEqual : Greater;
    }
    // The end of the line shows as nothing rather than a line-break character.
    const std::string shown = AtEndOfLine(e) ? std::string() : std::string(1, c);
    ReportAsmError(e, "Invalid operator [ " + shown + " ]!");
    return nullptr;
}

// a op b of .IF and .WHILE.
bool ReadComparison(Engine& e, bool& result) {
    const std::int64_t a = EvalSized(e, SIZE_NONE);
    if (StatementFailed(e.Errors)) return false;
    const Comparison test = ReadComparisonOperator(e);
    if (test == nullptr) return false;
    const std::int64_t b = EvalSized(e, SIZE_NONE);
    if (StatementFailed(e.Errors)) return false;
    result = test(a, b);
    return true;
}

// --- the .IF family -----------------------------------------------------------------------

void IfParseName(Engine& e) {
    std::string name;
    const bool ok = ReadName(e, name);
    OpenIf(e, ok && name == ParserLastName(e.Gen));
}

void IfParseNameStr(Engine& e) {
    const std::string s = EvalString(e);
    OpenIf(e, !StatementFailed(e.Errors) && s == ParserLastName(e.Gen));
}

void IfParseNames(Engine& e) {
    bool found = false;
    const bool ok = ReadNameList(e, ParserLastName(e.Gen), found);
    OpenIf(e, ok && found);
}

void IfNames(Engine& e) {
    std::string first;
    bool found = false;
    const bool ok = ReadName(e, first) && ReadNameList(e, first, found);
    OpenIf(e, ok && found);
}

void IfDef(Engine& e, bool wanted) {
    std::int64_t idx = -1;
    const bool ok = ReadIdent(e, idx);
    OpenIf(e, ok && (idx >= 0) == wanted);
}
void IfDefined(Engine& e) {
    IfDef(e, true);
}
void IfNotDefined(Engine& e) {
    IfDef(e, false);
}

void IfBlank(Engine& e, bool wanted) {
    bool empty = false;
    if (Src(e).kind != SOURCE_EXPANSION) {
        ReportAsmError(e, "[" + e.Main.FirstWord + "] must be used inside a Macro/Object!");
    } else {
        std::string name;
        if (ReadName(e, name)) {
            const std::int64_t i = FindExpansionParam(e, name);
            empty = i >= 0 && ExpansionArg(e, i).empty();
        }
    }
    OpenIf(e, !StatementFailed(e.Errors) && empty == wanted);
}
void IfB(Engine& e) {
    IfBlank(e, true);
}
void IfNB(Engine& e) {
    IfBlank(e, false);
}

void IfIdentical(Engine& e, bool wanted) {
    const std::string a = LineGetName(e);
    if (StatementFailed(e.Errors)) return OpenIf(e, false);
    std::string b;
    if (!a.empty()) {
        LineSkipBlanks(e);
        if (LineChar(e) != ',') {
            ReportAsmError(e, "[ , ] expected [" + e.Main.FirstWord + "]!");
            return OpenIf(e, false);
        }
        LineNextChar(e);
        b = LineGetName(e);
        if (StatementFailed(e.Errors)) return OpenIf(e, false);
    }
    if (a.empty() || b.empty()) {
        PassRestOfLine(e);
        return OpenIf(e, !wanted);
    }
    OpenIf(e, (a == b) == wanted);
}
void IfIdn(Engine& e) {
    IfIdentical(e, true);
}
void IfDif(Engine& e) {
    IfIdentical(e, false);
}

void IfTrue(Engine& e) {
    const std::int64_t v = EvalSized(e, SIZE_NONE);
    OpenIf(e, !StatementFailed(e.Errors) && v != 0);
}
void IfFalse(Engine& e) {
    const std::int64_t v = EvalSized(e, SIZE_NONE);
    OpenIf(e, !StatementFailed(e.Errors) && v == 0);
}

void IfName(Engine& e) {
    LineSkipBlanks(e);
    const bool active = IsNameStart(LineChar(e));
    PassRestOfLine(e);
    PushIfState(e, active);
}
void IfValue(Engine& e) {
    LineSkipBlanks(e);
    const bool active = IsDecDigit(LineChar(e));
    PassRestOfLine(e);
    PushIfState(e, active);
}
void IfString(Engine& e) {
    LineSkipBlanks(e);
    const char c = LineChar(e);
    const bool active = c == '"' || c == '\'';
    PassRestOfLine(e);
    PushIfState(e, active);
}

// The range forms open their block even when the expression failed.
void IfRange(Engine& e, std::int64_t lo, std::int64_t hi) {
    const std::int64_t v = EvalSized(e, SIZE_NONE);
    PushIfState(e, v >= lo && v <= hi);
}
void IfByte(Engine& e) {
    IfRange(e, -128, 255);
}
void IfWord(Engine& e) {
    IfRange(e, -32768, 65535);
}
void IfDword(Engine& e) {
    IfRange(e, -2147483648LL, 4294967295LL);
}
void IfFarPtr(Engine& e) {
    IfRange(e, -140737488355328LL, 281474976710655LL);
}

void IfEquate(Engine& e, int which) {
    std::int64_t idx = -1;
    const bool ok = ReadIdent(e, idx);
    bool active = false;
    if (ok && idx >= 0) {
        const TIdent& id = Ident(e, idx);
        active = id.type == IdentType::EQUATE &&
                 (which == 0 || (which == 1 && id.equateType == EquateType::INTEGER) ||
                  (which == 2 && id.equateType == EquateType::STRING));
    }
    OpenIf(e, active);
}
void IfEqu(Engine& e) {
    IfEquate(e, 0);
}
void IfEquValue(Engine& e) {
    IfEquate(e, 1);
}
void IfEquStr(Engine& e) {
    IfEquate(e, 2);
}

void IfNameEquStr(Engine& e) {
    std::string name;
    bool active = false;
    if (ReadName(e, name)) {
        const std::string s = EvalString(e);
        active = !StatementFailed(e.Errors) && name == s;
    }
    OpenIf(e, active);
}

// A name in one of the tables other modules keep.
template <std::int64_t (*Find)(const Engine&, std::string_view)> void IfInTable(Engine& e) {
    std::string name;
    const bool ok = ReadName(e, name);
    OpenIf(e, ok && Find(e, name) >= 0);
}
template <auto Module, auto Find> void IfInModule(Engine& e) {
    std::string name;
    const bool ok = ReadName(e, name);
    OpenIf(e, ok && Find(e.*Module, name) >= 0);
}

void IfCompare(Engine& e) {
    bool result = false;
    const bool ok = ReadComparison(e, result);
    OpenIf(e, ok && result);
}

void IfStrings(Engine& e) {
    const std::string a = EvalString(e);
    bool active = false;
    if (!StatementFailed(e.Errors)) {
        const std::string b = EvalString(e);
        active = !StatementFailed(e.Errors) && a == b;
    }
    OpenIf(e, active);
}

// --- .ELSE and .ENDIF -----------------------------------------------------------------------

void Else(Engine& e) {
    TSource& src = Src(e);
    if (src.skippedBlockCount > 0) {
        if (InnermostSkipped(src) != BLOCK_IF) ReportAsmError(e, ".ELSE without .IF!");
        return;
    }
    TState& s = Innermost(src);
    if (s.kind != BLOCK_IF) {
        ReportAsmError(e, ".ELSE without .IF!");
        return;
    }
    s.active = src.breakFlag ? false : !s.active;
}

// The message for a closing word that meets a block of another kind; true when it matched.
bool MatchClose(Engine& e, std::uint8_t found, std::uint8_t wanted, const char* word) {
    if (found == wanted) return true;
    static constexpr const char* closers[] = {"", "[.ENDIF]", "[.NEXT]", "[.WEND]"};
    if (found >= BLOCK_IF && found <= BLOCK_WHILE)
        ReportAsmError(e, std::string(closers[found]) + " expected, but " + word + " found!");
    return false;
}

// Matches a closing word against a skipped block; true when one was open (matched or not).
bool CloseSkipped(Engine& e, std::uint8_t wanted, const char* word) {
    TSource& src = Src(e);
    if (src.skippedBlockCount == 0) return false;
    if (MatchClose(e, InnermostSkipped(src), wanted, word)) --src.skippedBlockCount;
    return true;
}

void EndIf(Engine& e) {
    if (CloseSkipped(e, BLOCK_IF, "[.ENDIF]")) return;
    TSource& src = Src(e);
    const std::uint8_t kind = Innermost(src).kind;
    if (kind == BLOCK_BASE) {
        ReportAsmError(e, ".ENDIF without .IF!");
        return;
    }
    if (MatchClose(e, kind, BLOCK_IF, "[.ENDIF]")) PopState(src, true);
}

// --- loops ----------------------------------------------------------------------------------

void SetLoopVariable(Engine& e, const std::string& name, std::int64_t value) {
    const std::int64_t idx = LookupIdent(e, name);
    if (idx < 0) return;
    TIdent& id = Ident(e, idx);
    if (id.type == IdentType::EQUATE) MakeIntegerEquate(id, value);
}

// current += step; true when the exact sum has passed the end.
bool AdvanceFor(Engine& e, TState& s) {
    std::int64_t next = 0;
    const bool overflow = __builtin_add_overflow(s.current, s.step, &next);
    s.current = next;
    SetLoopVariable(e, s.variable, next);
    if (overflow) return true;
    return s.step > 0 ? next > s.end : next < s.end;
}

void JumpTo(TSource& src, std::int64_t line) {
    // The line loop advances after the statement, so the next line read is `line`.
    src.currentLine = line - 1;
}

// "name = start" of .FOR.
bool ReadForStart(Engine& e, std::string& variable, std::int64_t& start) {
    variable = LineGetName(e);
    if (StatementFailed(e.Errors)) return false;
    if (variable.empty()) {
        ReportAsmError(e, "Equate expected!");
        return false;
    }
    LineSkipBlanks(e);
    if (LineChar(e) != '=') {
        ReportAsmError(e, "[ = ] expected!");
        return false;
    }
    LineNextChar(e);
    start = EvalSized(e, SIZE_NONE);
    return !StatementFailed(e.Errors);
}

// "TO end [STEP step]" of .FOR; the step is 1 when left out.
bool ReadForEnd(Engine& e, std::int64_t& end, std::int64_t& step) {
    std::string word = LineGetName(e);
    if (StatementFailed(e.Errors)) return false;
    if (word != "TO") {
        ReportAsmError(e, word.empty() ? std::string("[TO] expected!")
                                       : "[TO] expected, but [" + word + "] found!");
        return false;
    }
    end = EvalSized(e, SIZE_NONE);
    if (StatementFailed(e.Errors)) return false;
    step = 1;
    LineGetNameInto(e, word);
    if (StatementFailed(e.Errors)) return false;
    if (word.empty()) return true;
    if (word != "STEP") {
        ReportAsmError(e, "[STEP] expected, but [" + word + "] found!");
        return false;
    }
    step = EvalSized(e, SIZE_NONE);
    return !StatementFailed(e.Errors);
}

// The loop variable starts at start: defined when unknown, else an INTEGER equate set.
void StartForVariable(Engine& e, const std::string& variable, std::int64_t start) {
    const std::int64_t idx = LookupIdent(e, variable);
    if (idx < 0) {
        DefineIntegerEquate(e, variable, start);
        return;
    }
    TIdent& id = Ident(e, idx);
    if (id.type != IdentType::EQUATE)
        ReportAsmError(e, "Identifier is not an Equate [" + variable + "]!");
    else if (id.equateType != EquateType::INTEGER)
        ReportAsmError(e, "Identifier is not a valid Equate [" + variable + "]!");
    else
        id.value = start;
}

void For(Engine& e) {
    if (!Innermost(Src(e)).active) {
        CountSkipped(e, BLOCK_FOR);
        return;
    }
    std::string variable;
    std::int64_t start = 0, end = 0, step = 1;
    if (!ReadForStart(e, variable, start) || !ReadForEnd(e, end, step)) return;
    StartForVariable(e, variable, start);
    if (StatementFailed(e.Errors)) return;
    TSource& src = Src(e);
    const bool active = (step > 0 && start <= end) || (step < 0 && start >= end);
    TState& s = PushState(src, BLOCK_FOR, active, src.currentLine + 1);
    s.variable = variable;
    s.start = start;
    s.current = start;
    s.end = end;
    s.step = step;
}

void Next(Engine& e) {
    if (CloseSkipped(e, BLOCK_FOR, "[.NEXT]")) return;
    TSource& src = Src(e);
    TState& s = Innermost(src);
    if (s.kind == BLOCK_BASE) {
        ReportAsmError(e, ".NEXT without .FOR!");
        return;
    }
    if (!MatchClose(e, s.kind, BLOCK_FOR, "[.NEXT]")) return;
    if (!s.active) {
        PopState(src, false);
        return;
    }
    const bool ended = AdvanceFor(e, s);
    TSource& now = Src(e);
    if (ended || now.breakFlag) {
        PopState(now, false);
        return;
    }
    JumpTo(now, Innermost(now).loopStart);
}

void While(Engine& e) {
    bool result = false;
    const bool ok = ReadComparison(e, result);
    if (!ok && Innermost(Src(e)).active) return;
    PushLoopState(e, ok && result);
}

void Wend(Engine& e) {
    if (CloseSkipped(e, BLOCK_WHILE, "[.WEND]")) return;
    TSource& src = Src(e);
    const TState& s = Innermost(src);
    if (s.kind == BLOCK_BASE) {
        ReportAsmError(e, ".WEND without .WHILE!");
        return;
    }
    if (!MatchClose(e, s.kind, BLOCK_WHILE, "[.WEND]")) return;
    if (s.active) JumpTo(src, s.loopStart);
    PopState(src, false);
}

// The innermost loop state at or below the innermost block; 0 when none.
std::int64_t InnermostLoop(const TSource& src) {
    for (std::int64_t i = src.openBlockCount; i >= 1; --i) {
        const std::uint8_t kind = src.blockStates[static_cast<std::size_t>(i)].kind;
        if (kind == BLOCK_FOR || kind == BLOCK_WHILE) return i;
    }
    return 0;
}

void Break(Engine& e) {
    TSource& src = Src(e);
    if (!Innermost(src).active) return;
    if (InnermostLoop(src) == 0) {
        ReportAsmError(e, ".BREAK without loop!");
        return;
    }
    src.breakFlag = true;
    Innermost(src).active = false;
}

void Continue(Engine& e) {
    TSource& src = Src(e);
    if (!Innermost(src).active) return;
    const std::int64_t loop = InnermostLoop(src);
    if (loop == 0) {
        ReportAsmError(e, ".CONTINUE without loop!");
        return;
    }
    TState& s = src.blockStates[static_cast<std::size_t>(loop)];
    if (s.kind == BLOCK_WHILE) {
        const std::int64_t line = s.loopStart;
        src.openBlockCount = loop;
        PopState(src, false);
        JumpTo(src, line);
        return;
    }
    if (AdvanceFor(e, s)) {
        // The last pass: the rest of the body is left as .BREAK leaves it, so the closers
        // of the blocks around this line still find their blocks.
        TSource& now = Src(e);
        now.breakFlag = true;
        Innermost(now).active = false;
        return;
    }
    TSource& now = Src(e);
    now.openBlockCount = loop;
    JumpTo(now, Innermost(now).loopStart);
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
        {".IFOUTPUT", IfInModule<&Engine::Out, FindOutput>},
        {".IFREG", IfInModule<&Engine::Regs, FindRegister>},
        {".IFREGTABLE", IfInModule<&Engine::Regs, FindRegTable>},
        {".IFSEGMENT", IfInTable<FindSegment>},
        {".IFHEADER", IfInModule<&Engine::Hdr, FindHeader>},
        {".IFMODEL", IfInModule<&Engine::Models, FindModel>},
        {".IFPROCESSOR", IfInModule<&Engine::CPU, FindProcessor>},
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

bool HandleBlockDirective(Engine& e, BlockHandler handler) {
    if (handler == nullptr) return false;
    handler(e);
    return !StatementFailed(e.Errors);
}

void PushIfState(Engine& e, bool active) {
    PushBlock(e, BLOCK_IF, active, 0);
}

void PushLoopState(Engine& e, bool active) {
    PushBlock(e, BLOCK_WHILE, active, Src(e).currentLine);
}

bool InnermostBlockActive(const Engine& e) {
    const TSource& src = CurrentSource(e.Src);
    return src.blockStates[static_cast<std::size_t>(src.openBlockCount)].active;
}

void CheckOpenBlocks(Engine& e) {
    const TSource& src = CurrentSource(e.Src);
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
    DropDefinitionOfEndingSource(e);
}

} // namespace engine
