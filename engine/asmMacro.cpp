#include "asmMacro.h"

#include "asmError.h"
#include "asmIdent.h"
#include "asmMain.h"
#include "asmParse.h"
#include "asmProc.h"
#include "asmScan.h"
#include "asmSec.h"
#include "asmSrc.h"

namespace engine {
namespace {

bool IsTrimmed(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsTrimmed(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsTrimmed(s.back())) s.remove_suffix(1);
    return s;
}

// Upper-case comparison of a word as written with a name stored in upper case.
bool SameUpper(std::string_view word, std::string_view upper) {
    if (word.size() != upper.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (UpperChar(word[i]) != upper[i]) return false;
    return true;
}

std::int64_t FindParam(const MacroModule& m, std::string_view word, std::int64_t paramCount,
                       std::int64_t paramBase) {
    for (std::int64_t i = 0; i < paramCount; ++i) {
        const std::int64_t at = paramBase + i;
        if (at < 0 || at >= m.MacroParamCount()) break;
        if (SameUpper(word, m.MacroParams[static_cast<std::size_t>(at)])) return i;
    }
    return -1;
}

std::string_view ArgAt(const MacroModule& m, std::int64_t i, std::int64_t argCount,
                       std::int64_t argBase) {
    if (i < 0 || i >= argCount) return {};
    const std::int64_t at = argBase + i;
    if (at < 0 || at >= static_cast<std::int64_t>(m.MacroArgs.size())) return {};
    return m.MacroArgs[static_cast<std::size_t>(at)];
}

// Appends the substitution of word to out.
void AppendSubstitution(const MacroModule& m, std::string_view word, std::int64_t argCount,
                        std::int64_t argBase, const ExpansionParams& p, std::string& out) {
    const std::int64_t i = FindParam(m, word, p.paramCount, p.paramBase);
    if (i >= 0) {
        out += ArgAt(m, i, argCount, argBase);
        return;
    }
    for (char c : word) out += UpperChar(c);
}

ExpansionParams& SlotParamsOf(MacroModule& m, std::int64_t slot) {
    const auto at = static_cast<std::size_t>(slot);
    if (m.SlotParams.size() <= at) m.SlotParams.resize(at + 1);
    return m.SlotParams[at];
}

ExpansionParams CurrentParams(const MacroModule& m, const SourceModule& s) {
    const auto at = static_cast<std::size_t>(s.CurrentSourceIndex);
    return at < m.SlotParams.size() ? m.SlotParams[at] : ExpansionParams{};
}

// Refusals shared by both definition forms; true when the definition may open.
bool MayDefine(const MacroScope& ms, bool object) {
    const TSource& src = CurrentSource(ms.sources);
    const char* what = object ? "objects" : "macros";
    if (src.openBlockCount > 0) {
        ReportAsmError(ms.e, std::string("Can not create ") + what +
                                 " inside [.IF], [.FOR] and/or [.WHILE]!");
        return false;
    }
    if (!OpenProcName(ms.proc).empty()) {
        ReportAsmError(ms.e, std::string("Can not create ") + what + " inside procedures!");
        return false;
    }
    if (!OpenSectionName(ms.section).empty()) {
        ReportAsmError(ms.e, std::string("Can not create ") + what + " inside sections!");
        return false;
    }
    return true;
}

Status CheckDuplicateParam(const MacroScope& ms, const std::string& name, std::int64_t count,
                           std::int64_t base) {
    const MacroModule& m = ms.macros;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t at = base + i;
        if (at >= m.MacroParamCount()) break;
        if (m.MacroParams[static_cast<std::size_t>(at)] == name)
            return ReportAsmError(ms.e, "Parameter is already added [" + name + "]!");
    }
    return StatementStatus(ms.e);
}

// Reads parameter names from index first on; count is the number of names of the run.
Status ParseParamList(const MacroScope& ms, std::int64_t first, std::int64_t base,
                      std::int64_t& count) {
    count = first;
    bool afterComma = false;
    std::string name;
    for (;;) {
        if (!LineGetName(ms.e, name)) return Status::Failed();
        if (name.empty()) {
            if (afterComma) return ReportAsmError(ms.e, "Need parameter name after [ , ]!");
            return StatementStatus(ms.e);
        }
        if (!CheckDuplicateParam(ms, name, count, base)) return Status::Failed();
        AddMacroParam(ms.macros, name);
        ++count;
        LineSkipBlanks(ms.Line());
        if (LineChar(ms.Line()) != ',') return StatementStatus(ms.e);
        LineNextChar(ms.sources);
        afterComma = true;
    }
}

void OpenDefinition(const MacroScope& ms, std::string_view name, bool object, std::int64_t base,
                    std::int64_t count) {
    const TSource& src = CurrentSource(ms.sources);
    DefinitionState& d = ms.macros.Definition;
    d.name.assign(name);
    d.object = object;
    d.bodyStart = src.firstLine + src.currentLine;
    d.bodyLineCount = 0;
    d.paramBase = base;
    d.paramCount = count;
    d.sourceScope = src.scope;
}

// Stores the argument collected so far.
void StoreArg(const MacroScope& ms, std::string& arg, std::int64_t& count) {
    AddMacroArg(ms.macros, Trim(arg));
    arg.clear();
    ++count;
}

// The argument splitter of both call forms.
std::int64_t SplitArgs(const MacroScope& ms, bool object, std::int64_t count) {
    LineSkipBlanks(ms.Line());
    std::string arg;
    char quote = 0;
    int depth = 0;
    for (;;) {
        if (AtEndOfLine(ms.sources)) {
            if (quote != 0) {
                ReportAsmError(ms.e, std::string("[ ") + quote + " ] expected!");
                return count;
            }
            StoreArg(ms, arg, count);
            return count;
        }
        const char c = LineChar(ms.Line());
        if (quote == 0) {
            if (c == ';') {
                StoreArg(ms, arg, count);
                return count;
            }
            if (object && c == '(') {
                ++depth;
            } else if (object && c == ')') {
                if (depth == 0) {
                    StoreArg(ms, arg, count);
                    return count;
                }
                --depth;
            } else if (c == ',') {
                LineNextChar(ms.sources);
                LineSkipBlanks(ms.Line());
                StoreArg(ms, arg, count);
                continue;
            }
        }
        if (c == '"' || c == '\'') {
            if (quote == 0)
                quote = c;
            else if (quote == c)
                quote = 0;
        }
        arg += c;
        LineNextChar(ms.sources);
    }
}

void PushExpansion(const MacroScope& ms, std::int64_t identIndex, std::int64_t base,
                   std::int64_t count, std::int32_t treeKind) {
    const std::string name = ms.main.FirstWord;
    const TIdentMore& id = Ident(ms.e, identIndex).More();
    const std::int64_t first = id.bodyFirstLine;
    const std::int64_t lines = id.bodyLineCount;
    const ExpansionParams params{id.paramBase, id.paramCount};
    SourceModule& s = ms.sources;
    if (!PushSource(ms.e, s, ms.main, name, SOURCE_EXPANSION)) return;
    StartExpansion(CurrentSource(s), first, lines, base, count);
    SlotParamsOf(ms.macros, s.CurrentSourceIndex) = params;
    FinishPushSource(s);
    AddSourceTreeEntry(s, treeKind, name, lines, first, s.CurrentSourceIndex);
}

void ReportDefinitionOpen(Engine& e, MacroModule& m, std::string_view sourceName) {
    DefinitionState& d = m.Definition;
    if (d.name.empty()) return;
    const std::string head = d.object ? "[OBJECT] [" : "[MACRO] [";
    const std::string tail = d.object ? "] without [ENDO] [" : "] without [ENDM] [";
    ReportAsmFatal(e, head + d.name + tail + std::string(sourceName) + "]!");
    d = DefinitionState{};
}

} // namespace

void ResetMacros(MacroModule& m) {
    m = MacroModule{};
}

void AddMacroParam(MacroModule& m, std::string_view name) {
    m.MacroParams.emplace_back(name);
}

void AddMacroArg(MacroModule& m, std::string_view text) {
    const auto at = static_cast<std::size_t>(m.MacroArgLevel);
    if (m.MacroArgs.size() <= at) m.MacroArgs.resize(at + 1);
    m.MacroArgs[at].assign(text);
    ++m.MacroArgLevel;
}

void ClearMacroArgStack(MacroModule& m) {
    m.MacroArgLevel = 0;
}

void DefineMacro(const MacroScope& ms, std::string_view passed) {
    if (!MayDefine(ms, false)) return;
    std::string name(passed);
    if (passed.empty() ? !LineGetName(ms.e, name) : StatementFailed(ms.e)) return;
    if (name.empty()) {
        ReportAsmError(ms.e, "Macro name expected!");
        return;
    }
    const std::int64_t base = ms.macros.MacroParamCount();
    std::int64_t count = 0;
    if (ParseParamList(ms, 0, base, count)) OpenDefinition(ms, name, false, base, count);
}

void DefineObject(const MacroScope& ms, std::string_view passed) {
    if (!MayDefine(ms, true)) return;
    std::string name(passed);
    if (passed.empty() ? !LineGetName(ms.e, name) : StatementFailed(ms.e)) return;
    if (name.empty()) {
        ReportAsmError(ms.e, "Object name expected!");
        return;
    }
    const std::int64_t base = ms.macros.MacroParamCount();
    std::string instance;
    if (!LineGetName(ms.e, instance)) return;
    if (instance.empty()) {
        ReportAsmError(ms.e, "Object name parameter expected!");
        return;
    }
    AddMacroParam(ms.macros, instance);
    LineSkipBlanks(ms.Line());
    if (LineChar(ms.Line()) != '(') {
        ReportAsmError(ms.e, "[ ( ] expected!");
        return;
    }
    LineNextChar(ms.sources);
    std::int64_t count = 0;
    if (!ParseParamList(ms, 1, base, count)) return;
    LineSkipBlanks(ms.Line());
    if (LineChar(ms.Line()) != ')') {
        ReportAsmError(ms.e, "[ ) ] expected!");
        return;
    }
    LineNextChar(ms.sources);
    OpenDefinition(ms, name, true, base, count);
}

void HandleMacroDirective(const MacroScope& ms) {
    DefineMacro(ms, {});
}
void HandleObjectDirective(const MacroScope& ms) {
    DefineObject(ms, {});
}
void HandleNamedMacro(const MacroScope& ms) {
    DefineMacro(ms, ms.main.FirstWord);
}
void HandleNamedObject(const MacroScope& ms) {
    DefineObject(ms, ms.main.FirstWord);
}

void CloseDefinition(Engine& e, MacroModule& m) {
    const DefinitionState d = std::move(m.Definition);
    m.Definition = DefinitionState{};
    if (d.name.empty()) return;
    if (d.object)
        DefineObjectIdent(e, d.name, d.bodyStart, d.bodyLineCount, d.paramBase, d.paramCount);
    else
        DefineMacroIdent(e, d.name, d.bodyStart, d.bodyLineCount, d.paramBase, d.paramCount);
}

Status ParseMacroArgs(const MacroScope& ms, std::int64_t& count) {
    count = SplitArgs(ms, false, 0);
    return StatementStatus(ms.e);
}

Status ParseObjectArgs(const MacroScope& ms, std::int64_t& count) {
    count = SplitArgs(ms, true, 1);
    return StatementStatus(ms.e);
}

void CallMacro(const MacroScope& ms, std::int64_t identIndex) {
    const std::int64_t base = MacroArgLevel(ms.macros);
    std::int64_t count = 0;
    if (!ParseMacroArgs(ms, count)) return;
    if (!ExpectEndOfLine(ms.e)) return;
    PushExpansion(ms, identIndex, base, count, TREE_MACRO);
}

void CallObject(const MacroScope& ms, std::int64_t identIndex) {
    const std::int64_t base = MacroArgLevel(ms.macros);
    std::string instance;
    if (!LineGetName(ms.e, instance)) return;
    if (instance.empty()) {
        ReportAsmError(ms.e, "Object name expected!");
        return;
    }
    AddMacroArg(ms.macros, instance);
    LineSkipBlanks(ms.Line());
    if (LineChar(ms.Line()) != '(') {
        ReportAsmError(ms.e, "[ ( ] expected!");
        return;
    }
    LineNextChar(ms.sources);
    std::int64_t count = 0;
    if (!ParseObjectArgs(ms, count)) return;
    if (LineChar(ms.Line()) != ')') {
        ReportAsmError(ms.e, "[ ) ] expected!");
        return;
    }
    LineNextChar(ms.sources);
    if (!ExpectEndOfLine(ms.e)) return;
    PushExpansion(ms, identIndex, base, count, TREE_OBJECT);
}

std::int64_t FindExpansionParam(const MacroModule& m, const SourceModule& s,
                                std::string_view word) {
    const ExpansionParams p = CurrentParams(m, s);
    return FindParam(m, word, p.paramCount, p.paramBase);
}

std::string_view ExpansionArg(const MacroModule& m, const SourceModule& s, std::int64_t i) {
    const TSource& src = CurrentSource(s);
    return ArgAt(m, i, src.argCount, src.savedArgLevel);
}

namespace {

// The text between the brace at i and the next one, unsubstituted; i moves to the closing
// brace. Without one the rest of the line is taken as it is, after the message.
bool AppendBraced(const MacroScope& ms, std::string_view text, std::size_t& i, std::string& out) {
    const std::size_t n = text.size();
    std::size_t j = i + 1;
    while (j < n && text[j] != '}' && text[j] != '{') ++j;
    if (j >= n || text[j] == '{') {
        ReportAsmError(ms.e, j >= n ? "[ { ] without [ } ]!"
                                    : "[ } ] expected, but another [ { ] found!");
        out.append(text.substr(i + 1));
        return false;
    }
    out.append(text.substr(i + 1, j - i - 1));
    i = j;
    return true;
}

} // namespace

void SubstituteLineInto(const MacroScope& ms, std::string_view text, std::string& out) {
    out.clear();
    const TSource& src = CurrentSource(ms.sources);
    const std::int64_t argCount = src.argCount;
    const std::int64_t argBase = src.savedArgLevel;
    const ExpansionParams params = CurrentParams(ms.macros, ms.sources);
    MacroModule& m = ms.macros;
    std::string& word = m.Word;
    word.clear();
    auto flush = [&] {
        if (word.empty()) return;
        AppendSubstitution(m, word, argCount, argBase, params, out);
        word.clear();
    };
    char quote = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
            out += c;
            continue;
        }
        if (c == '&') {
            flush();
        } else if (c == '{') {
            flush();
            if (!AppendBraced(ms, text, i, out)) return;
        } else if (c == '"' || c == '\'') {
            flush();
            quote = c;
            out += c;
        } else if (c == '~') {
            flush();
            out += c;
        } else if (IsNameCharacter(c)) {
            word += c;
        } else {
            flush();
            out += c;
        }
    }
    flush();
}

std::string SubstituteLine(const MacroScope& ms, std::string_view text) {
    std::string out;
    SubstituteLineInto(ms, text, out);
    return out;
}

void DropDefinitionOfEndingSource(Engine& e, MacroModule& m, const SourceModule& s) {
    const TSource& src = CurrentSource(s);
    if (!m.Definition.name.empty() && m.Definition.sourceScope == src.scope)
        ReportDefinitionOpen(e, m, src.name);
}

void ReportOpenBlocks(const MacroScope& ms) {
    ReportDefinitionOpen(ms.e, ms.macros, CurrentSource(ms.sources).name);
    ReportOpenProcAndSection(ms.e, ms.proc, ms.section, CurrentSource(ms.sources).name);
}

} // namespace engine
