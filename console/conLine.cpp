// The line processor: macro bodies, the one-word statements, labels, named data, SEGMENT,
// PROC, the EQU family, INCLUDE and macro calls.
#include "conLine.h"

#include <ctime>
#include <filesystem>

#include "PathName.h"
#include "conAssembler.h"

namespace con {

namespace {

// DB .. DT and their size classes; -1 for any other word.
int DataSizeClass(std::string_view word) {
    if (word.size() != 2 || word[0] != 'D') return -1;
    static constexpr std::string_view kWords[] = {"DB", "DW", "DD", "DQ", "DF", "DP", "DT"};
    for (int i = 0; i < 7; ++i) {
        if (word == kWords[i]) return i;
    }
    return -1;
}

std::string FormatNow(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[256];
    const std::size_t n = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, n);
}

bool EndsWithSeparator(std::string_view s) {
    return !s.empty() && zfs::IsFolderSeparator(s.back());
}

void TrimParameter(std::string& p) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t b = 0;
    while (b < p.size() && blank(p[b])) ++b;
    std::size_t e = p.size();
    while (e > b && blank(p[e - 1])) --e;
    p = p.substr(b, e - b);
}

} // namespace

void Assembler::ExpectEndOfLine() {
    SkipBlanks();
    if (!AtLineEnd() && CurChar() != ';') ReportError("Expected end of line!");
}

void Assembler::ProcessLine() {
    if (statements_.InMacroDefinition()) {
        ProcessMacroDefinitionLine();
        return;
    }
    SkipBlanks();
    if (AtLineEnd() || CurChar() == ';') return;
    const std::string_view word = ScanToken();
    // The usual line, a mnemonic or INSTR read in place, needs no copy of its first word: it
    // is no conditional (those begin with '.') and the line's text outlives the line.
    if (word.empty() || word[0] == '.' || !InLineText(word) || !Frame().ifs.Active()) {
        ProcessWordLine(word);
        return;
    }
    const auto isMacro = [&] {
        const TIdentData* d = idents_.FindData(word);
        return d != nullptr && d->kind == kMacroName;
    };
    if (WordIs(word, "INSTR")) {
        if (isMacro()) {
            ProcessWordLine(word);
        } else if (DefineInstr()) {
            ExpectEndOfLine();
        }
        return;
    }
    const std::uint32_t group = instrs_.FindGroup(word);
    if (group == kNoEntry || !instrs_.IsPlain(group) || isMacro()) {
        SetShort(lineWord1_, word);
        ProcessStatementLine(group);
        return;
    }
    if (!AssembleInstr(word, group)) return;
    if (instructionDone_) {
        ExpectEndOfLine();
        return;
    }
    SetShort(lineWord1_, word);
    FinishNameFirstLine();
}

void Assembler::ProcessWordLine(std::string_view word) {
    SetShort(lineWord1_, word);
    if (HandleConditional()) {
        ExpectEndOfLine();
        return;
    }
    if (LineFailed() || !Frame().ifs.Active()) return;
    if (lineWord1_.empty()) {
        ReportError("Syntax error!");
        return;
    }
    // A database is mostly INSTR lines: no statement word is INSTR, so only a macro of that
    // name comes before them.
    if (WordIs(lineWord1_, "INSTR")) {
        if (const TIdentData* d = idents_.FindData(lineWord1_);
            d != nullptr && d->kind == kMacroName) {
            ProcessMacroCall(lineWord1_, *d);
        } else if (DefineInstr()) {
            ExpectEndOfLine();
        }
        return;
    }
    ProcessStatementLine(instrs_.FindGroup(lineWord1_));
}

// The line after a first word that is no conditional and no INSTR; group is the word's
// instruction group.
void Assembler::ProcessStatementLine(std::uint32_t group) {
    // Most lines begin with a mnemonic that is no statement word.
    if (group == kNoEntry || !instrs_.IsPlain(group)) {
        // The data words are no other statement's words: a data line needs no other lookup.
        if (const int sizeClass = DataSizeClass(lineWord1_); sizeClass >= 0) {
            if (LineFailed()) return;
            ParseDataList(static_cast<std::uint8_t>(sizeClass));
            ExpectEndOfLine();
            return;
        }
        const std::uint32_t entries = instrs_.Count();
        if (ProcessOneWordStatement() || LineFailed()) return;
        if (ParseHeaderDirective() || ProcessDirective()) {
            ExpectEndOfLine();
            return;
        }
        if (LineFailed()) return;
        // A statement may have changed the table (a label line's word is looked up once).
        if (instrs_.Count() != entries) group = instrs_.FindGroup(lineWord1_);
    }
    const TIdentData* d = idents_.FindData(lineWord1_);
    if (d != nullptr && d->kind == kMacroName) {
        ProcessMacroCall(lineWord1_, *d);
        return;
    }
    if (!AssembleInstr(lineWord1_, group)) return;
    if (instructionDone_) {
        ExpectEndOfLine();
        return;
    }
    // With no group nothing was assembled: the lookup above still holds for a label.
    FinishNameFirstLine(group == kNoEntry && d == nullptr);
}

// A line whose first word is no statement and no instruction that fits: a label or a
// statement after a name.
void Assembler::FinishNameFirstLine(bool nameFree) {
    if (!AtLineEnd() && CurChar() == ':') {
        AdvanceChar();
        if (nameFree || idents_.Find(lineWord1_) < 0) {
            idents_.AddLabelName(lineWord1_, code_.CurrentLocation(false));
            ExpectEndOfLine();
        } else {
            ReportQuotedError("Identifier already exists ", lineWord1_, "!");
        }
        return;
    }
    ProcessNameFirstStatement();
}

void Assembler::ProcessMacroDefinitionLine() {
    lineWord1_ = GetToken();
    bool close = WordIs(lineWord1_, "ENDM");
    if (!close) {
        lineWord2_ = GetToken();
        if (WordIs(lineWord2_, "ENDM")) {
            if (lineWord1_ != statements_.MacroName()) {
                ReportError("Name does not match Macro name! " + Quoted(lineWord1_) + "!");
                return;
            }
            close = true;
        }
    }
    if (!close) {
        sources_.AddMacroLine(Frame().raw);
        statements_.CountMacroLine();
        return;
    }
    idents_.AddMacroName(statements_.MacroName(), code_.CurrentLocation(false),
                         statements_.MacroStart(), statements_.MacroLines());
    statements_.CloseMacro();
    ExpectEndOfLine();
}

// COUNTER.RESET, .INC, .DEC, .SET value, .INDEX value and .RESETALL; false for any other
// word.
bool Assembler::ProcessCounterStatement(std::string_view w) {
    std::uint32_t& counter = statements_.Counter();
    if (WordIs(w, "COUNTER.RESET")) {
        counter = 0;
    } else if (WordIs(w, "COUNTER.INC")) {
        ++counter;
    } else if (WordIs(w, "COUNTER.DEC")) {
        --counter;
    } else if (WordIs(w, "COUNTER.SET")) {
        std::uint32_t value = 0;
        if (!ParseRangedValue(0, value)) return true;
        counter = value;
    } else if (WordIs(w, "COUNTER.INDEX")) {
        std::uint32_t value = 0;
        if (!ParseRangedValue(1, value)) return true;
        statements_.SelectCounter(value);
    } else if (WordIs(w, "COUNTER.RESETALL")) {
        statements_.ResetCounters();
    } else {
        return false;
    }
    ExpectEndOfLine();
    return true;
}

bool Assembler::ProcessOneWordStatement() {
    const std::string& w = lineWord1_;
    // Every word of this statement group begins with one of these characters.
    switch (w.empty() ? '\0' : w[0]) {
    case '.':
    case 'C':
    case 'D':
    case 'E':
    case 'I':
    case 'T':
        break;
    default:
        return false;
    }
    if (w.size() >= 11 && w.compare(0, 8, "COUNTER.") == 0 && ProcessCounterStatement(w)) {
        return true;
    }
    if (WordIs(w, "ENDM")) {
        ReportError("ENDM without MACRO!");
    } else if (WordIs(w, "ENDS")) {
        if (!code_.InCustom()) {
            ReportError("ENDS without SEGMENT!");
        } else {
            code_.CloseCustom();
        }
    } else if (WordIs(w, "ENDP")) {
        if (!statements_.InProc()) {
            ReportError("ENDP without PROC!");
        } else {
            statements_.CloseProc();
        }
    } else if (WordIs(w, "END")) {
        endOfSource_ = true;
    } else if (WordIs(w, "TERMINATE")) {
        stopRequested_ = true;
    } else if (WordIs(w, "CLEARINSTRS")) {
        ClearInstrs();
    } else if (WordIs(w, "INCLUDE") || WordIs(w, ".INCLUDE")) {
        ProcessInclude();
        return true;
    } else if (WordIs(w, "DELETE") || WordIs(w, "DESTROY")) {
        const std::string name = GetToken();
        if (name.empty()) {
            ReportError("Name expected!");
        } else {
            RemoveIdent(name);
        }
    } else {
        return false;
    }
    ExpectEndOfLine();
    return true;
}

void Assembler::ProcessInclude() {
    std::string name;
    if (!ParseStringValue(name)) return;
    name = FoldNameCase(name);
    if (name.empty()) {
        ReportError("Filename expected!");
        return;
    }
    SkipBlanks();
    if (!AtLineEnd() && CurChar() != ';') {
        ReportError("Expected end of line!");
        return;
    }
    PushFileFrame(name);
}

void Assembler::ProcessMacroCall(const std::string& name, const TIdentData& macro) {
    if (sources_.Full()) {
        ReportError("Too many file/macro levels!");
        return;
    }
    if (sources_.IsOpen(name)) {
        ReportError("Macro " + Quoted(name) + " is already running!");
        return;
    }
    std::array<std::string, 16> parameters;
    std::uint32_t closed = 0;
    bool quoted = false;
    std::string current;
    SkipBlanks();
    while (!AtLineEnd()) {
        const char c = CurChar();
        if (c == ';' && !quoted) break;
        if (c == ',' && !quoted) {
            TrimParameter(current);
            parameters[closed] = current;
            CutShort(parameters[closed]);
            current.clear();
            ++closed;
            if (closed >= 16) {
                ReportError("Only 16 parameters allowed!");
                return;
            }
            AdvanceChar();
            SkipBlanks();
            continue;
        }
        if (c == '\'') quoted = !quoted;
        current.push_back(c == '\t' ? ' ' : c);
        AdvanceChar();
    }
    TrimParameter(current);
    parameters[closed] = current;
    CutShort(parameters[closed]);
    SkipBlanks();
    if (!AtLineEnd() && CurChar() != ';') {
        ReportError("Expected end of line!");
        return;
    }
    sources_.PushMacro(name, macro.bodyStart, macro.bodyLines, parameters);
}

void Assembler::ProcessSegment() {
    const std::string& name = lineWord1_;
    if (code_.InCustom()) {
        ReportError("Segments can not be nested!");
        return;
    }
    if (idents_.Find(name) >= 0) {
        ReportError("Identifier already exists " + Quoted(name) + "!");
        return;
    }
    const std::string reg = GetToken();
    std::uint8_t segment = code_.Selected();
    if (!reg.empty()) {
        static constexpr std::string_view kRegs[] = {"CS", "DS", "SS", "ES", "FS", "GS"};
        int found = -1;
        for (int i = 0; i < 6; ++i) {
            if (reg == kRegs[i]) found = i;
        }
        if (found < 0) {
            ReportError("Segment register expected!");
            return;
        }
        if (found >= 4 && settings_.ProcessorLevel < 3) {
            ReportError("This segment is only available in 386-mode and higher!");
            return;
        }
        segment = static_cast<std::uint8_t>(found);
    }
    const std::string mode = GetToken();
    const bool para = WordIs(mode, "PARA");
    if (!para && !mode.empty() && !WordIs(mode, "NOPARA")) {
        ReportError("PARA or NOPARA expected!");
        return;
    }
    std::uint32_t value;
    if (para) {
        if (!AlignParagraph(segment)) return;
        value = (code_.Segment(segment).Location + code_.Segment(segment).Origin) >> 4;
    } else {
        value = code_.Segment(segment).Location + code_.Segment(segment).Origin;
    }
    idents_.AddSegmentName(name, value);
    code_.OpenCustom(name, segment);
    ExpectEndOfLine();
}

void Assembler::DefineEquate(std::uint8_t kind, const std::string& text, std::uint32_t value) {
    if (idents_.Find(lineWord1_) >= 0) {
        ReportError("Identifier already exists " + Quoted(lineWord1_) + "!");
        return;
    }
    if (kind == kValueEquate) {
        idents_.AddValueEquate(lineWord1_, code_.CurrentLocation(false), value);
    } else {
        std::string s = text;
        CutShort(s);
        idents_.AddStringEquate(lineWord1_, code_.CurrentLocation(false), s,
                                static_cast<std::uint8_t>(s.size()));
    }
    ExpectEndOfLine();
}

void Assembler::ProcessNameFirstStatement() {
    const std::string& name = lineWord1_;
    lineWord2_ = GetToken();
    const std::string& w = lineWord2_;
    if (w.empty()) {
        if (idents_.Find(name) < 0) {
            ReportError("Invalid instruction " + Quoted(name) + "!");
        } else {
            ReportError("Illegal use of identifier " + Quoted(name) + "!");
        }
        return;
    }
    if (ProcessNamedBlock(name, w) || ProcessNamedEquate(w)) return;
    ReportError("Invalid instructions " + Quoted(name) + " and/or " + Quoted(w) + "!");
}

bool Assembler::NameTaken(const std::string& name) {
    if (idents_.Find(name) < 0) return false;
    ReportError("Identifier already exists " + Quoted(name) + "!");
    return true;
}

// name MACRO, name DB (and the other data words), name SEGMENT, name ENDS, name PROC and
// name ENDP; false for any other word.
bool Assembler::ProcessNamedBlock(const std::string& name, std::string_view w) {
    if (WordIs(w, "ENDM")) {
        ReportError("ENDM without MACRO!");
    } else if (WordIs(w, "MACRO")) {
        if (NameTaken(name)) return true;
        statements_.OpenMacro(name, sources_.MacroLineCount());
        ExpectEndOfLine();
    } else if (const int sizeClass = DataSizeClass(w); sizeClass >= 0) {
        if (NameTaken(name)) return true;
        idents_.AddMemoryName(name, code_.CurrentLocation(true));
        ParseDataList(static_cast<std::uint8_t>(sizeClass));
        ExpectEndOfLine();
    } else if (WordIs(w, "SEGMENT")) {
        ProcessSegment();
    } else if (WordIs(w, "ENDS")) {
        if (!code_.InCustom()) {
            ReportError("ENDS without SEGMENT!");
        } else if (code_.CustomName() == name) {
            code_.CloseCustom();
            ExpectEndOfLine();
        } else {
            ReportError("Name does not match SEGMENT name " + Quoted(name) + "!");
        }
    } else if (WordIs(w, "PROC")) {
        if (statements_.InProc()) {
            ReportError("Procedures can not be nested!");
            return true;
        }
        if (NameTaken(name)) return true;
        idents_.AddLabelName(name, code_.CurrentLocation(false));
        statements_.OpenProc(name);
        ExpectEndOfLine();
    } else if (WordIs(w, "ENDP")) {
        if (!statements_.InProc()) {
            ReportError("ENDP without PROC!");
        } else if (statements_.ProcName() == name) {
            statements_.CloseProc();
            ExpectEndOfLine();
        } else {
            ReportError("Name does not match PROC name " + Quoted(name) + "!");
        }
    } else {
        return false;
    }
    return true;
}

// The equates of the first word's name: EQU, EQUS, EQUF, EQUD, EQUT, EQUDIR and EQUFILEDIR;
// false for any other word.
bool Assembler::ProcessNamedEquate(std::string_view w) {
    if (WordIs(w, "EQU")) {
        std::uint32_t value = 0;
        if (ParseRangedValue(0, value)) DefineEquate(kValueEquate, {}, value);
    } else if (WordIs(w, "EQUS")) {
        std::string text;
        if (ParseStringExpr(text)) DefineEquate(kStringEquate, text, 0);
    } else if (WordIs(w, "EQUF")) {
        DefineEquate(kStringEquate, sources_.FileFrame().name, 0);
    } else if (WordIs(w, "EQUD")) {
        DefineEquate(kStringEquate, FormatNow("%x"), 0);
    } else if (WordIs(w, "EQUT")) {
        DefineEquate(kStringEquate, FormatNow("%X"), 0);
    } else if (WordIs(w, "EQUDIR")) {
        std::error_code ec;
        std::string dir = std::filesystem::current_path(ec).string();
        if (!EndsWithSeparator(dir)) dir += '/';
        DefineEquate(kStringEquate, dir, 0);
    } else if (WordIs(w, "EQUFILEDIR")) {
        std::string dir = DirectoryPart(sources_.FileFrame().name);
        if (!dir.empty() && !EndsWithSeparator(dir)) dir += '/';
        DefineEquate(kStringEquate, dir, 0);
    } else {
        return false;
    }
    return true;
}

} // namespace con
