#include "asmMacro.h"

#include "Engine.h"
#include "asmError.h"
#include "asmIdent.h"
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

ExpansionParams CurrentParams(const Engine& e) {
    const auto at = static_cast<std::size_t>(e.Src.CurrentSourceIndex);
    const MacroModule& m = e.Macros;
    return at < m.SlotParams.size() ? m.SlotParams[at] : ExpansionParams{};
}

// Refusals shared by both definition forms; true when the definition may open.
bool MayDefine(Engine& e, bool object) {
    const TSource& src = CurrentSource(e.Src);
    const char* what = object ? "objects" : "macros";
    if (src.openBlockCount > 0) {
        ReportAsmError(e, std::string("Can not create ") + what +
                              " inside [.IF], [.FOR] and/or [.WHILE]!");
        return false;
    }
    if (!OpenProcName(e.Proc).empty()) {
        ReportAsmError(e, std::string("Can not create ") + what + " inside procedures!");
        return false;
    }
    if (!OpenSectionName(e.Section).empty()) {
        ReportAsmError(e, std::string("Can not create ") + what + " inside sections!");
        return false;
    }
    return true;
}

void CheckDuplicateParam(Engine& e, const std::string& name, std::int64_t count,
                         std::int64_t base) {
    const MacroModule& m = e.Macros;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t at = base + i;
        if (at >= m.MacroParamCount()) break;
        if (m.MacroParams[static_cast<std::size_t>(at)] == name) {
            ReportAsmError(e, "Parameter is already added [" + name + "]!");
            return;
        }
    }
}

// Reads parameter names from index first on; returns the number of names of the run.
std::int64_t ParseParamList(Engine& e, std::int64_t first, std::int64_t base) {
    std::int64_t count = first;
    bool afterComma = false;
    std::string name;
    for (;;) {
        LineGetNameInto(e, name);
        if (StatementFailed(e.Errors)) return count;
        if (name.empty()) {
            if (afterComma) ReportAsmError(e, "Need parameter name after [ , ]!");
            return count;
        }
        CheckDuplicateParam(e, name, count, base);
        if (StatementFailed(e.Errors)) return count;
        AddMacroParam(e, name);
        ++count;
        LineSkipBlanks(e);
        if (LineChar(e) != ',') return count;
        LineNextChar(e);
        afterComma = true;
    }
}

void OpenDefinition(Engine& e, std::string_view name, bool object, std::int64_t base,
                    std::int64_t count) {
    const TSource& src = CurrentSource(e.Src);
    DefinitionState& d = e.Macros.Definition;
    d.name.assign(name);
    d.object = object;
    d.bodyStart = src.firstLine + src.currentLine;
    d.bodyLineCount = 0;
    d.paramBase = base;
    d.paramCount = count;
    d.sourceScope = src.scope;
}

// Stores the argument collected so far.
void StoreArg(Engine& e, std::string& arg, std::int64_t& count) {
    AddMacroArg(e, Trim(arg));
    arg.clear();
    ++count;
}

// The argument splitter of both call forms.
std::int64_t SplitArgs(Engine& e, bool object, std::int64_t count) {
    LineSkipBlanks(e);
    std::string arg;
    char quote = 0;
    int depth = 0;
    for (;;) {
        if (AtEndOfLine(e)) {
            if (quote != 0) {
                ReportAsmError(e, std::string("[ ") + quote + " ] expected!");
                return count;
            }
            StoreArg(e, arg, count);
            return count;
        }
        const char c = LineChar(e);
        if (quote == 0) {
            if (c == ';') {
                StoreArg(e, arg, count);
                return count;
            }
            if (object && c == '(') {
                ++depth;
            } else if (object && c == ')') {
                if (depth == 0) {
                    StoreArg(e, arg, count);
                    return count;
                }
                --depth;
            } else if (c == ',') {
                LineNextChar(e);
                LineSkipBlanks(e);
                StoreArg(e, arg, count);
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
        LineNextChar(e);
    }
}

void PushExpansion(Engine& e, std::int64_t identIndex, std::int64_t base, std::int64_t count,
                   std::int32_t treeKind) {
    const std::string name = e.Main.FirstWord;
    const TIdentMore& id = Ident(e, identIndex).More();
    const std::int64_t first = id.bodyFirstLine;
    const std::int64_t lines = id.bodyLineCount;
    const ExpansionParams params{id.paramBase, id.paramCount};
    if (!PushSource(e, e.Src, e.Main, name, SOURCE_EXPANSION)) return;
    SourceModule& s = e.Src;
    TSource& src = CurrentSource(s);
    src.firstLine = first;
    src.lineCount = lines;
    src.savedArgLevel = base;
    src.argCount = count;
    SlotParamsOf(e.Macros, s.CurrentSourceIndex) = params;
    FinishPushSource(e.Src);
    AddSourceTreeEntry(e.Src, treeKind, name, lines, first, s.CurrentSourceIndex);
}

void ReportDefinitionOpen(Engine& e, std::string_view sourceName) {
    DefinitionState& d = e.Macros.Definition;
    if (d.name.empty()) return;
    const std::string head = d.object ? "[OBJECT] [" : "[MACRO] [";
    const std::string tail = d.object ? "] without [ENDO] [" : "] without [ENDM] [";
    ReportAsmFatal(e, head + d.name + tail + std::string(sourceName) + "]!");
    d = DefinitionState{};
}

} // namespace

void ResetMacros(Engine& e) {
    e.Macros = MacroModule{};
}

void AddMacroParam(Engine& e, std::string_view name) {
    e.Macros.MacroParams.emplace_back(name);
}

void AddMacroArg(Engine& e, std::string_view text) {
    MacroModule& m = e.Macros;
    const auto at = static_cast<std::size_t>(m.MacroArgLevel);
    if (m.MacroArgs.size() <= at) m.MacroArgs.resize(at + 1);
    m.MacroArgs[at].assign(text);
    ++m.MacroArgLevel;
}

std::int64_t MacroArgLevel(const Engine& e) {
    return MacroArgLevel(e.Macros);
}

void SetMacroArgLevel(Engine& e, std::int64_t level) {
    SetMacroArgLevel(e.Macros, level);
}

void ClearMacroArgStack(Engine& e) {
    e.Macros.MacroArgLevel = 0;
}

void DefineMacro(Engine& e, std::string_view passed) {
    if (!MayDefine(e, false)) return;
    const std::string name = passed.empty() ? LineGetName(e) : std::string(passed);
    if (StatementFailed(e.Errors)) return;
    if (name.empty()) {
        ReportAsmError(e, "Macro name expected!");
        return;
    }
    const std::int64_t base = e.Macros.MacroParamCount();
    const std::int64_t count = ParseParamList(e, 0, base);
    if (!StatementFailed(e.Errors)) OpenDefinition(e, name, false, base, count);
}

void DefineObject(Engine& e, std::string_view passed) {
    if (!MayDefine(e, true)) return;
    const std::string name = passed.empty() ? LineGetName(e) : std::string(passed);
    if (StatementFailed(e.Errors)) return;
    if (name.empty()) {
        ReportAsmError(e, "Object name expected!");
        return;
    }
    const std::int64_t base = e.Macros.MacroParamCount();
    const std::string instance = LineGetName(e);
    if (StatementFailed(e.Errors)) return;
    if (instance.empty()) {
        ReportAsmError(e, "Object name parameter expected!");
        return;
    }
    AddMacroParam(e, instance);
    LineSkipBlanks(e);
    if (LineChar(e) != '(') {
        ReportAsmError(e, "[ ( ] expected!");
        return;
    }
    LineNextChar(e);
    const std::int64_t count = ParseParamList(e, 1, base);
    if (StatementFailed(e.Errors)) return;
    LineSkipBlanks(e);
    if (LineChar(e) != ')') {
        ReportAsmError(e, "[ ) ] expected!");
        return;
    }
    LineNextChar(e);
    OpenDefinition(e, name, true, base, count);
}

void HandleMacroDirective(Engine& e) {
    DefineMacro(e, {});
}
void HandleObjectDirective(Engine& e) {
    DefineObject(e, {});
}
void HandleNamedMacro(Engine& e) {
    DefineMacro(e, e.Main.FirstWord);
}
void HandleNamedObject(Engine& e) {
    DefineObject(e, e.Main.FirstWord);
}

int OpenDefinitionKind(const Engine& e) {
    const DefinitionState& d = e.Macros.Definition;
    if (d.name.empty()) return DEF_NONE;
    return d.object ? DEF_OBJECT : DEF_MACRO;
}

std::string_view OpenDefinitionName(const Engine& e) {
    return e.Macros.Definition.name;
}

void CloseDefinition(Engine& e) {
    const DefinitionState d = std::move(e.Macros.Definition);
    e.Macros.Definition = DefinitionState{};
    if (d.name.empty()) return;
    if (d.object)
        DefineObjectIdent(e, d.name, d.bodyStart, d.bodyLineCount, d.paramBase, d.paramCount);
    else
        DefineMacroIdent(e, d.name, d.bodyStart, d.bodyLineCount, d.paramBase, d.paramCount);
}

void AddDefinitionLine(Engine& e) {
    ++e.Macros.Definition.bodyLineCount;
}

std::int64_t ParseMacroArgs(Engine& e) {
    return SplitArgs(e, false, 0);
}

std::int64_t ParseObjectArgs(Engine& e) {
    return SplitArgs(e, true, 1);
}

void CallMacro(Engine& e, std::int64_t identIndex) {
    const std::int64_t base = MacroArgLevel(e);
    const std::int64_t count = ParseMacroArgs(e);
    if (StatementFailed(e.Errors)) return;
    ExpectEndOfLine(e);
    if (StatementFailed(e.Errors)) return;
    PushExpansion(e, identIndex, base, count, TREE_MACRO);
}

void CallObject(Engine& e, std::int64_t identIndex) {
    const std::int64_t base = MacroArgLevel(e);
    const std::string instance = LineGetName(e);
    if (StatementFailed(e.Errors)) return;
    if (instance.empty()) {
        ReportAsmError(e, "Object name expected!");
        return;
    }
    AddMacroArg(e, instance);
    LineSkipBlanks(e);
    if (LineChar(e) != '(') {
        ReportAsmError(e, "[ ( ] expected!");
        return;
    }
    LineNextChar(e);
    const std::int64_t count = ParseObjectArgs(e);
    if (StatementFailed(e.Errors)) return;
    if (LineChar(e) != ')') {
        ReportAsmError(e, "[ ) ] expected!");
        return;
    }
    LineNextChar(e);
    ExpectEndOfLine(e);
    if (StatementFailed(e.Errors)) return;
    PushExpansion(e, identIndex, base, count, TREE_OBJECT);
}

std::string LookupMacroParam(const Engine& e, std::string_view word, std::int64_t argCount,
                             std::int64_t argBase, std::int64_t paramCount,
                             std::int64_t paramBase) {
    std::string out;
    AppendSubstitution(e.Macros, word, argCount, argBase, ExpansionParams{paramBase, paramCount},
                       out);
    return out;
}

std::int64_t FindExpansionParam(const Engine& e, std::string_view word) {
    const ExpansionParams p = CurrentParams(e);
    return FindParam(e.Macros, word, p.paramCount, p.paramBase);
}

std::string_view ExpansionArg(const Engine& e, std::int64_t i) {
    const TSource& src = CurrentSource(e.Src);
    return ArgAt(e.Macros, i, src.argCount, src.savedArgLevel);
}

namespace {

// The text between the brace at i and the next one, unsubstituted; i moves to the closing
// brace. Without one the rest of the line is taken as it is, after the message.
bool AppendBraced(Engine& e, std::string_view text, std::size_t& i, std::string& out) {
    const std::size_t n = text.size();
    std::size_t j = i + 1;
    while (j < n && text[j] != '}' && text[j] != '{') ++j;
    if (j >= n || text[j] == '{') {
        ReportAsmError(e, j >= n ? "[ { ] without [ } ]!"
                                 : "[ } ] expected, but another [ { ] found!");
        out.append(text.substr(i + 1));
        return false;
    }
    out.append(text.substr(i + 1, j - i - 1));
    i = j;
    return true;
}

} // namespace

void SubstituteLineInto(Engine& e, std::string_view text, std::string& out) {
    out.clear();
    const TSource& src = CurrentSource(e.Src);
    const std::int64_t argCount = src.argCount;
    const std::int64_t argBase = src.savedArgLevel;
    const ExpansionParams params = CurrentParams(e);
    MacroModule& m = e.Macros;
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
            if (!AppendBraced(e, text, i, out)) return;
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

std::string SubstituteLine(Engine& e, std::string_view text) {
    std::string out;
    SubstituteLineInto(e, text, out);
    return out;
}

void DropDefinitionOfEndingSource(Engine& e) {
    const TSource& src = CurrentSource(e.Src);
    if (!e.Macros.Definition.name.empty() && e.Macros.Definition.sourceScope == src.scope)
        ReportDefinitionOpen(e, src.name);
}

void ReportOpenBlocks(Engine& e) {
    ReportDefinitionOpen(e, CurrentSource(e.Src).name);
    ReportOpenProcAndSection(e, e.Proc, e.Section, CurrentSource(e.Src).name);
}

} // namespace engine
