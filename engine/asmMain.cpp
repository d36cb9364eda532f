#include "asmMain.h"

#include <filesystem>
#include <string_view>
#include <unordered_map>

#include "DiskCmd.h"
#include "Engine.h"
#include "FileSys.h"
#include "asmAlias.h"
#include "asmCPU.h"
#include "asmCode.h"
#include "asmDX.h"
#include "asmDisk.h"
#include "asmDisp.h"
#include "asmEqu.h"
#include "asmError.h"
#include "asmFile.h"
#include "asmFunc.h"
#include "asmGen.h"
#include "asmHdr.h"
#include "asmIdent.h"
#include "asmMacro.h"
#include "asmMem.h"
#include "asmModRM.h"
#include "asmModel.h"
#include "asmOut.h"
#include "asmPIE.h"
#include "asmParse.h"
#include "asmProc.h"
#include "asmReg.h"
#include "asmScan.h"
#include "asmSec.h"
#include "asmSeg.h"
#include "asmSrc.h"
#include "asmState.h"

namespace engine {
namespace {

void HandleEnd(Engine& e) {
    std::string name;
    if (!LineGetName(e, name)) return;
    if (!name.empty()) {
        const std::int64_t idx = LookupIdent(e, name);
        if (idx < 0) {
            ReportAsmError(e, "Identifier not found [" + name + "]!");
            return;
        }
        if (Ident(e, idx).type != IdentType::LABEL) {
            ReportAsmError(e, "Identifier is not a label [" + name + "]!");
            return;
        }
    }
    e.Main.EndFileFlag = true;
}

void HandleTerminate(Engine& e) {
    e.Main.TerminateFlag = true;
    std::string word;
    if (!LineGetName(e, word) || word.empty()) return;
    if (word == "NOBUILD")
        e.Host.BuildStopFlag().store(true);
    else
        ReportAsmError(e, "Invalid Name [" + word + "]!");
}

void HandleExit(Engine& e) {
    TSource& src = CurrentSource(e.Src);
    if (src.kind != SOURCE_EXPANSION) {
        ReportAsmError(e, "You must use [EXITM]/[EXITO] inside a [MACRO] or [OBJECT]!");
        return;
    }
    e.Main.ExitSourceFlag = true;
    DropAllBlocks(src);
}

void HandleEcho(Engine& e) {
    std::string text;
    if (EvalString(e, text)) DisplayMessage(e, text);
}

void HandleError(Engine& e) {
    std::string text;
    if (EvalString(e, text)) ReportAsmError(e, text);
}

void HandleWarning(Engine& e) {
    std::string text;
    if (EvalString(e, text)) ReportAsmWarning(e, text);
}

using DirectiveMap = std::unordered_map<std::string_view, DirectiveHandler>;

const DirectiveMap& DirectiveTable() {
    static const DirectiveMap table = [] {
        struct Row {
            std::string_view word;
            DirectiveHandler handler;
        };
        // In the language's comparison order; every word is distinct.
        const Row rows[] = {
            {"ENDP", HandleEndp},
            {"ENDS", HandleEnds},
            {"END", HandleEnd},
            {"TERMINATE", HandleTerminate},
            {"EXITM", HandleExit},
            {"EXITO", HandleExit},
            {"ECHO", HandleEcho},
            {"@ECHO", HandleEcho},
            {"ERROR", HandleError},
            {"@ERROR", HandleError},
            {"WARNING", HandleWarning},
            {"@WARNING", HandleWarning},
            {"INSTR", HandleInstr},
            {".INSTR", HandleInstr},
            {".FIXINSTRPREFIXES", HandleFixInstrPrefixes},
            {".REMOVEINSTRPREFIXES", HandleRemoveInstrPrefixes},
            {".DUMPINSTR", HandleDumpInstr},
            {".RUNINSTR", HandleRunInstr},
            {"INCLUDEBIN", HandleIncludeBin},
            {".INCLUDEBIN", HandleIncludeBin},
            {"INCLUDE", HandleInclude},
            {".INCLUDE", HandleInclude},
            {"DELETE", HandleDelete},
            {".DELETE", HandleDelete},
            {"MACRO", HandleMacroDirective},
            {"OBJECT", HandleObjectDirective},
            {"PROC", HandleProc},
            {"SECTION", HandleSection},
            {"ALIAS", HandleAlias},
            {".ALIAS", HandleAlias},
            {"ALIASCHAR", HandleAliasChar},
            {".ALIASCHAR", HandleAliasChar},
            {".REG", HandleReg},
            {".SEGREG", HandleSegReg},
            {".REGTABLE", HandleRegTable},
            {".MODRMTBL", HandleModRMTable},
            {".MODRMDATA", HandleModRMData},
            {"SEGMENT", HandleSegment},
            {".SEGMENT", HandleSegment},
            {".LIMIT", HandleSegmentSetting},
            {".ROUND", HandleRoundOrFill},
            {".FILL", HandleRoundOrFill},
            {".ROUNDSEG", HandleSegmentSetting},
            {".FILLSEG", HandleSegmentSetting},
            {".RESETFILLPATTERNPOS", HandleResetFillPatternPos},
            {".ADDRELOC", HandleAddReloc},
            {".HEADER", HandleHeader},
            {".HEADERITEM", HandleHeaderItem},
            {".OUTPUT", HandleOutput},
            {".OUTLIMIT", HandleOutputSetting},
            {".OUTROUND", HandleOutputSetting},
            {".OUTFILL", HandleOutputSetting},
            {".EXT", HandleOutputExt},
            {".BLOCKSIZE", HandleOutputSetting},
            {".PROCESSOR", HandleProcessor},
            {".ADDMODEL", HandleAddModel},
            {".MODEL", HandleModel},
            {"MODEL", HandleModel},
            {".ORG", HandleOrg},
            {"ORG", HandleOrg},
            {".STACK", HandleStack},
            {"STACK", HandleStack},
            {".DEFINE", HandleDefine},
            {"DB", HandleData},
            {"DW", HandleData},
            {"DD", HandleData},
            {"DQ", HandleData},
            {"DF", HandleData},
            {"DP", HandleData},
            {"DT", HandleData},
            {"ARRAY", HandleArray},
            {".GET", HandleGet},
            {".GEN", HandleGen},
            {".PARSER", HandleParser},
            {".FILE", HandleFile},
            {".DYNARRAY", HandleDynArray},
            {".DISK", HandleDisk},
            {".STRING", HandleString},
            {".MODRM", HandleModRM},
        };
        DirectiveMap m;
        for (const Row& r : rows) m.emplace(r.word, r.handler);
        return m;
    }();
    return table;
}

// No form took the line: blame a known name used wrongly, else the unknown word or words.
void ReportUnmatched(Engine& e) {
    const std::string& first = e.Main.FirstWord;
    const std::string& second = e.Main.SecondWord;
    if (LookupIdent(e, first) >= 0) {
        ReportAsmError(e, "Illegal use of identifier [" + first + "]!");
    } else if (second.empty()) {
        ReportAsmError(e, "Unknown identifier [" + first + "]!");
    } else if (LookupIdent(e, second) >= 0) {
        ReportAsmError(e, "Illegal use of identifier [" + second + "]!");
    } else {
        ReportAsmError(e, "Unknown identifiers [" + first + "] [" + second + "]!");
    }
}

const DirectiveMap& SecondWordTable() {
    static const DirectiveMap table = {
        {"MACRO", HandleNamedMacro},     {"OBJECT", HandleNamedObject}, {"PROC", HandleNamedProc},
        {"SECTION", HandleNamedSection}, {"ENDP", HandleNamedEndp},     {"ENDS", HandleNamedEnds},
        {"DB", HandleNamedData},         {"DW", HandleNamedData},       {"DD", HandleNamedData},
        {"DQ", HandleNamedData},         {"DF", HandleNamedData},       {"DP", HandleNamedData},
        {"DT", HandleNamedData},         {"ARRAY", HandleNamedArray},   {"EQU", DefineEquate},
        {"EQUS", DefineStringEquate},
    };
    return table;
}

// "=": the first word becomes (or stays) an INTEGER equate.
void AssignEquate(Engine& e) {
    const std::string& name = e.Main.FirstWord;
    std::int64_t idx = LookupIdent(e, name);
    if (idx < 0) {
        DefineIntegerEquate(e, name, 0);
        idx = LookupIdent(e, name);
    }
    std::int64_t value = 0;
    if (!EvalSized(e, SIZE_NONE, value) || idx < 0) return;
    TIdent& id = Ident(e, idx);
    if (id.type == IdentType::EQUATE)
        MakeIntegerEquate(id, value);
    else
        ReportAsmError(e, "Identifier is not an Equate [" + name + "]!");
}

void Fallback(Engine& e, const WordFacets& f, std::uint64_t firstHash) {
    MainState& m = e.Main;
    if (m.FirstWord.empty()) {
        LineSkipBlanks(e);
        if (!AtEndOfLine(e) && LineChar(e) != ';') ReportAsmError(e, "Syntax Error!");
        return;
    }
    const std::int64_t idx = LookupIdentHashed(e.Idents, e.Src, m.FirstWord, firstHash);
    if (idx < 0) {
        // Only a table that ever had the name can match it.
        if ((f.segment && SelectSegmentByName(e.Segs, e.Section, m.FirstWord)) ||
            (f.processor && SelectProcessorByName(e.CPU, m.FirstWord)) ||
            (f.output && SelectOutputByName(e.Out, m.FirstWord)))
            return;
        if (f.mnemonic) {
            if (EncodeInstr(e.Encoder, f.mnemonicNumber)) return;
        } else {
            // What the encoder leaves when it does not know the mnemonic.
            InstrModule& instrs = e.Instrs;
            instrs.InstrEncoded = false;
            instrs.Operands[0] = InstrOperand{};
            instrs.Operands[1] = InstrOperand{};
        }
        if (StatementFailed(e.Errors)) return;
    } else {
        const IdentType type = Ident(e, idx).type;
        if (type == IdentType::MACRO) {
            CallMacro(MacroScopeOf(e), idx);
            return;
        }
        if (type == IdentType::OBJECT) {
            CallObject(MacroScopeOf(e), idx);
            return;
        }
    }
    if (LineChar(e) == ':') {
        LineNextChar(e);
        DefineLabel(e, m.FirstWord, LocationCounter(e.Segs, e.Section, false));
        return;
    }
    LineSkipBlanks(e);
    if (LineChar(e) == '=') {
        LineNextChar(e);
        AssignEquate(e);
        return;
    }
    if (!LineGetName(e, m.SecondWord)) return;
    if (!m.SecondWord.empty()) {
        const DirectiveMap& forms = SecondWordTable();
        auto it = forms.find(m.SecondWord);
        if (it != forms.end()) {
            it->second(e);
            return;
        }
    }
    ReportUnmatched(e);
}

// ENDM and ENDO are looked for on every line, inside a definition or not, so a stray one is
// reported where it stands.
// secondMayEnd: what LineNextNameMayBe(e, "ENDM", "ENDO") told after the first word.
bool DefinitionEnd(Engine& e, std::int64_t afterFirst, bool secondMayEnd) {
    MainState& m = e.Main;
    const int kind = OpenDefinitionKind(e.Macros);
    auto endMacro = [&](bool named) {
        if (named && kind != DEF_NONE && OpenDefinitionName(e.Macros) != m.FirstWord)
            ReportAsmError(e, "[" + m.FirstWord + "] does not match macro name!");
        else if (kind == DEF_MACRO)
            CloseDefinition(e, e.Macros);
        else if (kind == DEF_OBJECT)
            ReportAsmError(e, "[ENDO] expected, but [ENDM] found!");
        else
            ReportAsmError(e, "[ENDM] without [MACRO]!");
    };
    auto endObject = [&](bool named) {
        if (named && kind != DEF_NONE && OpenDefinitionName(e.Macros) != m.FirstWord)
            ReportAsmError(e, "[" + m.FirstWord + "] does not match object name!");
        else if (kind == DEF_OBJECT)
            CloseDefinition(e, e.Macros);
        else if (kind == DEF_MACRO)
            ReportAsmError(e, "[ENDM] expected, but [ENDO] found!");
        else
            ReportAsmError(e, "[ENDO] without [OBJECT]!");
    };
    if (WordIs(m.FirstWord, "ENDM")) {
        endMacro(false);
        return true;
    }
    if (!secondMayEnd) {
        // The second word is neither: only the first can end a definition.
        if (!WordIs(m.FirstWord, "ENDO")) return false;
        endObject(false);
        return true;
    }
    LineGetNameInto(e, m.SecondWord);
    if (WordIs(m.SecondWord, "ENDM")) {
        endMacro(true);
        return true;
    }
    if (WordIs(m.FirstWord, "ENDO")) {
        LineSetPosition(e, afterFirst);
        endObject(false);
        return true;
    }
    // Reading the second word again from afterFirst would give the same name, the same
    // messages (none more: a statement reports once) and the same position.
    if (WordIs(m.SecondWord, "ENDO")) {
        endObject(true);
        return true;
    }
    return false;
}

// The facets of a first word (of IdentNameHash hash); none for a word that is nothing but
// possibly an identifier.
WordFacets ClassifyFirstWord(Engine& e, const std::string& word, std::uint64_t hash) {
    KnownWordIndex& k = e.Main.KnownWords;
    // No line's first word is empty: an unnamed entry needs no facet.
    auto add = [&k](std::string_view w) { return k.Add(w, IdentNameHash(w)); };
    if (!k.HasDirectives) {
        for (const auto& [w, handler] : BlockDirectives()) add(w)->block = handler;
        for (const auto& [w, handler] : DirectiveTable()) add(w)->directive = handler;
        k.HasDirectives = true;
    }
    auto take = [&add](const auto& table, std::size_t& seen, auto field, auto nameOf) {
        for (; seen < table.size(); ++seen)
            if (WordFacets* f = add(nameOf(table[seen]))) f->*field = true;
    };
    take(e.Segs.SegmentTable, k.Segments, &WordFacets::segment,
         [](const TSegment& s) -> const std::string& { return s.name; });
    take(e.CPU.ProcessorTable, k.Processors, &WordFacets::processor,
         [](const TProcessor& p) -> const std::string& { return p.name; });
    take(e.Out.OutputTable, k.Outputs, &WordFacets::output,
         [](const TOutput& o) -> const std::string& { return o.name; });
    // Each mnemonic once, by number (a table of tens of thousands of entries has a few
    // hundred), when the table has grown.
    const InstrList& instrs = e.Instrs.InstrTable;
    if (k.Instrs != instrs.size()) {
        k.Instrs = instrs.size();
        for (; k.Mnemonics < instrs.MnemonicCount(); ++k.Mnemonics) {
            const auto number = static_cast<std::uint32_t>(k.Mnemonics);
            WordFacets* f = add(instrs.MnemonicName(number));
            if (f == nullptr) continue;
            f->mnemonic = true;
            if (f->mnemonicNumber < 0) f->mnemonicNumber = static_cast<std::int32_t>(number);
        }
    }
    if (word.empty()) return {};
    // The probe here, inline: every line takes it.
    const KnownWordIndex::Entry* entries = k.Entries.data();
    const std::uint32_t at = k.Index.Find(
        hash, [entries, &word](std::uint32_t i) { return WordIs(entries[i].word, word); });
    return at == zfs::NameIndex::kEmpty ? WordFacets{} : entries[at].facets;
}

} // namespace

WordFacets* KnownWordIndex::Add(std::string_view word, std::uint64_t hash) {
    if (word.empty()) return nullptr;
    std::uint32_t& at = Index.Place(hash, [&](std::uint32_t i) { return Entries[i].word == word; });
    if (at == zfs::NameIndex::kEmpty) {
        at = static_cast<std::uint32_t>(Entries.size());
        Entries.push_back(Entry{std::string(word), {}});
    }
    return &Entries[at].facets;
}

bool DispatchLine(Engine& e) {
    // The data sources' instruction tables are tens of thousands of INSTR lines; most other
    // lines start with a blank or another letter, and go on at once.
    const TSource& src = CurrentSource(e.Src);
    if (src.position >= 1 && src.position <= src.length) {
        const char c = src.LineText()[static_cast<std::size_t>(src.position - 1)];
        // A plain line begins in its first column: one indented goes the full way.
        if ((c == 'I' || c == 'i' || c == '.') && src.indent == 0 && TakePlainInstrLine(e.Encoder))
            return true;
    }
    DispatchLineInFull(e);
    return false;
}

void DispatchLineInFull(Engine& e) {
    MainState& m = e.Main;
    std::uint64_t hash = 0;
    const bool secondMayEnd =
        LineGetNameThenMayBe(e, Scanner(e), m.FirstWord, "ENDM", "ENDO", hash);
    m.SecondWord.clear();
    const std::int64_t afterFirst = LinePosition(e);

    // Only ENDM or ENDO, first or second, ends a definition: most lines have neither, and
    // need not be looked at further while none is open.
    const bool mayEnd = secondMayEnd || WordIs(m.FirstWord, "ENDM") || WordIs(m.FirstWord, "ENDO");
    bool handled = mayEnd && DefinitionEnd(e, afterFirst, secondMayEnd);
    if (!handled && OpenDefinitionKind(e.Macros) != DEF_NONE) {
        AddDefinitionLine(e.Macros);
        PassRestOfLine(CurrentSource(e.Src));
        handled = true;
    }
    if (handled) {
        if (!StatementFailed(e.Errors)) EndStatement(e);
        return;
    }

    LineSetPosition(e, afterFirst);
    const WordFacets facets = ClassifyFirstWord(e, m.FirstWord, hash);
    const bool block = facets.block != nullptr && HandleBlockDirective(e, facets.block);
    if (StatementFailed(e.Errors)) return;
    if (block) {
        EndStatement(e);
        return;
    }
    {
        const TSource& src = CurrentSource(e.Src);
        const auto state = static_cast<std::size_t>(src.openBlockCount);
        if (state < src.blockStates.size() && !src.blockStates[state].active) return;
    }

    if (facets.directive != nullptr) {
        facets.directive(e);
    } else if (facets.mnemonic && !facets.segment && !facets.processor && !facets.output &&
               LookupIdentHashed(e.Idents, e.Src, m.FirstWord, hash) < 0) {
        // Fallback's way for the most common line, an instruction, without the call: the word
        // names nothing else, and a known mnemonic is encoded (or reported) whatever follows.
        static_cast<void>(EncodeInstr(e.Encoder, facets.mnemonicNumber));
    } else {
        Fallback(e, facets, hash);
    }
    if (!StatementFailed(e.Errors)) ExpectEndOfLine(e, Scanner(e));
}

void AddRunInput(Engine& e, std::string_view path) {
    e.Main.OtherInputs.emplace_back(path);
}

bool IsRunInput(const Engine& e, std::string_view path) {
    const std::string target = RunPath(e, path);
    auto same = [&](std::string_view name) {
        return !name.empty() && zfs::SameFile(target, RunPath(e, name));
    };
    const MainState& m = e.Main;
    if (same(m.MainSourceName) || same(m.InitSourceName) || same(m.EndSourceName)) return true;
    // The top-level entries (level 0) are those three names case-folded: a folded name is
    // found by listing every folder on its path, on every build.
    for (const TSourceTree& t : e.Src.SourceTree)
        if (t.kind == TREE_FILE && t.level > 0 && same(t.name)) return true;
    for (const std::string& name : m.OtherInputs)
        if (same(name)) return true;
    return false;
}

void ResetEngine(Engine& e) {
    e.Main.CaseSensitiveNames = false;
    ResetValuePool(e.Pool);
    ResetErrorState(e.Errors, e.Host);
    ResetAliases(e.Aliases);
    ResetIdents(e.Idents);
    ResetCodeList(e.Code);
    ResetSources(e.Src);
    ResetProc(e.Proc);
    ResetMacros(e.Macros);
    ResetSection(e.Section);
    ResetSegments(e.Segs);
    ResetRegisters(e.Regs);
    ResetProcessors(e.CPU);
    ResetModels(e.Models);
    ResetHeaders(e.Hdr);
    ResetOutputs(e.Out);
    ResetModRM(e.ModRM);
    ResetFileObjects(e.Files);
    ResetGenState(e.Gen);
    ResetMessages(e.Messages);
    ResetInstrs(e.Instrs);
    e.Main.FirstWord.clear();
    e.Main.SecondWord.clear();
    e.Main.ShownSourceCaption.clear();
    e.Main.ShownLineCaption.clear();
    e.Main.OtherInputs.clear();
    e.Main.KnownWords = KnownWordIndex{};
    e.Parse.LastOperator = 0;
    e.Main.TerminateFlag = false;
    e.Main.EndFileFlag = false;
    e.Main.ExitSourceFlag = false;
}

namespace {

void OpenTopLevel(Engine& e, const std::string& name, FilePreload* preload = nullptr) {
    SourceModule& s = e.Src;
    OpenTopLevelSource(s, name);
    LoadSourceFile(e, s, e.Main.WorkDir, 0, preload);
    ClearMacroArgStack(e.Macros);
    const TSource& src = s.SourceStack[0];
    AddSourceTreeEntry(s, TREE_FILE, zfs::FoldCase(name, e.Main.CaseSensitiveNames), src.lineCount,
                       src.firstLine, 0);
}

void ShowSourceInfo(Engine& e) {
    const TSource& src = CurrentSource(e.Src);
    MainState& m = e.Main;
    m.ShownSourceCaption.assign("[").append(src.name).append("]");
    e.Host.SetInfoLabel(InfoLabel::CurrentSource, m.ShownSourceCaption, src.name);
    // The line as written: its leading spaces were not stored with it.
    m.ShownLineCaption.assign("[").append(src.indent, ' ').append(src.LineText()).append("]");
    const std::string_view text(m.ShownLineCaption.data() + 1, m.ShownLineCaption.size() - 2);
    e.Host.SetInfoLabel(InfoLabel::CurrentLine, m.ShownLineCaption, text);
    const std::int64_t n = src.currentLine > src.lineCount ? src.lineCount : src.currentLine;
    const std::string count = std::to_string(n) + " of " + std::to_string(src.lineCount);
    e.Host.SetInfoLabel(InfoLabel::LineCount, count, count);
    e.Host.RepaintInfoLabels();
}

// Ends the sources above the nearest file: END inside an expansion.
void EndOuterFile(Engine& e) {
    if (std::int64_t argLevel = 0; DropSourcesAboveFile(e.Src, argLevel))
        SetMacroArgLevel(e.Macros, argLevel);
    EndSourceHere(CurrentSource(e.Src));
}

// An instruction table's lines read on in one loop while the pass would do nothing else
// between them: no line is shown, nothing ends the run or the source, no pending equate can
// be tried. A plain INSTR line changes none of that.
void TakeFollowingPlainInstrLines(Engine& e, const std::atomic<bool>& stop) {
    const MainState& m = e.Main;
    if (m.DisplayLine || m.TerminateFlag || m.EndFileFlag || m.ExitSourceFlag ||
        StatementFailed(e.Errors) || !NothingToTry(e.Idents, e.Idents.PendingWaits))
        return;
    TakeFollowingPlainInstrLines(e.Encoder, stop);
}

void RunPass(Engine& e) {
    MainState& m = e.Main;
    std::atomic<bool>& stop = e.Host.BuildStopFlag();
    bool mainPending = false;
    bool endPending = !m.EndSourceName.empty();
    // The main source is read while the data source before it runs; joined on every way out.
    std::optional<FilePreload> mainAhead;
    if (!m.InitSourceName.empty()) {
        mainPending = true;
        mainAhead.emplace(RunPath(m.WorkDir, m.MainSourceName), stop);
        OpenTopLevel(e, m.InitSourceName);
    } else {
        OpenTopLevel(e, m.MainSourceName);
    }
    for (;;) {
        if (m.DisplayLine) ShowSourceInfo(e);
        if (stop.load(std::memory_order_relaxed) || m.TerminateFlag) break;
        if (m.EndFileFlag) {
            EndOuterFile(e);
            m.EndFileFlag = false;
        }
        if (m.ExitSourceFlag) {
            EndSourceHere(CurrentSource(e.Src));
            m.ExitSourceFlag = false;
        }
        TSource& src = CurrentSource(e.Src);
        if (src.currentLine <= src.lineCount) {
            m.EndFileFlag = false;
            m.ExitSourceFlag = false;
            e.Errors.StatementErrorFlag = false;
            FetchSourceLine(e.Src);
            if (src.kind == SOURCE_EXPANSION) {
                SubstituteLineInto(MacroScopeOf(e), src.lineView, src.ownText);
                UseOwnText(src);
            }
            ResolvePendingEquates(e, e.Idents);
            if (DispatchLine(e)) TakeFollowingPlainInstrLines(e, stop);
            NextSourceLine(e.Src);
            continue;
        }
        if (e.Src.CurrentSourceIndex > 0) {
            ResolveCodeListNames(e);
            CheckOpenBlocks(e);
            SetMacroArgLevel(e.Macros, PopSource(e.Src));
        } else if (mainPending || endPending) {
            ResolveCodeListNames(e);
            CheckOpenBlocks(e);
            ReportOpenBlocks(MacroScopeOf(e));
            if (mainPending) {
                mainPending = false;
                OpenTopLevel(e, m.MainSourceName, &*mainAhead);
            } else {
                endPending = false;
                OpenTopLevel(e, m.EndSourceName);
            }
        } else {
            CheckOpenBlocks(e);
            ReportOpenBlocks(MacroScopeOf(e));
            break;
        }
    }
}

// The setup checks; false when one failed.
bool CheckSetup(Engine& e) {
    MainState& m = e.Main;
    if (m.MainSourceName.empty()) {
        ReportSetupError(e, "Input file expected!");
        return false;
    }
    if (!zfs::FileExists(RunPath(e, m.MainSourceName))) {
        if (zfs::FileExists(RunPath(e, m.MainSourceName + ".asm"))) {
            m.MainSourceName += ".asm";
        } else {
            ReportSetupError(e, "[" + m.MainSourceName + "] not found!");
            return false;
        }
    }
    const std::string folded = zfs::FoldCase(m.MainSourceName, m.CaseSensitiveNames);
    if (folded == zfs::FoldCase(m.InitSourceName, m.CaseSensitiveNames)) {
        ReportSetupError(e, "Input filename and Initial Data filename is matching!");
        return false;
    }
    if (folded == zfs::FoldCase(m.EndSourceName, m.CaseSensitiveNames)) {
        ReportSetupError(e, "Input filename and End Data filename is matching!");
        return false;
    }
    if (m.OutputFileName.empty()) m.OutputFileName = zfs::RemoveFileExt(m.MainSourceName);
    return true;
}

} // namespace

void AssembleAndBuild(Engine& e) {
    ResetEngine(e);
    EngineHost& host = e.Host;
    host.ClearMessageList();
    MainState& m = e.Main;
    m.MainSourceName = RemBrackets(host.PathCaption(PathLabel::MainSource));
    m.InitSourceName = RemBrackets(host.PathCaption(PathLabel::InitSource));
    m.EndSourceName = RemBrackets(host.PathCaption(PathLabel::EndSource));
    m.OutputFileName = RemBrackets(host.PathCaption(PathLabel::OutputFile));
    m.OutputLabelName = m.OutputFileName;
    m.DisplayLine = host.DisplayLine();
    std::error_code ec;
    m.WorkDir = std::filesystem::current_path(ec).string();

    DisplayMessage(e, "--- START ASSEMBLING [" + TimeStampText(true) + "] ---");
    if (CheckSetup(e)) RunPass(e);

    ResolveCodeListNames(e);
    CloseAllFileObjects(e.Files);
    if (m.DisplayLine && !m.ShownSourceCaption.empty()) {
        host.SetInfoLabel(InfoLabel::CurrentSource, m.ShownSourceCaption,
                          RemBrackets(m.ShownSourceCaption));
        host.SetInfoLabel(InfoLabel::CurrentLine, m.ShownLineCaption,
                          RemBrackets(m.ShownLineCaption));
    }
    DisplayMessage(e, "--- END ASSEMBLING [" + TimeStampText(true) + "] ---");

    if (!e.Errors.SetupErrorFlag && !host.BuildStopFlag().load() && e.Errors.ErrorCount == 0) {
        DisplayMessage(e, "--- START BUILDING [" + TimeStampText(true) + "] ---");
        BuildOutput(e);
        DisplayMessage(e, "--- END BUILDING [" + TimeStampText(true) + "] ---");
    }
}

} // namespace engine
