#include "Engine.h"

#include "DiskCmd.h"
#include "FileSys.h"
#include "asmDisk.h"
#include "asmEqu.h"
#include "asmFunc.h"
#include "asmPIE.h"
#include "asmScan.h"
#include "asmState.h"
#include "zelto/engine.h"

namespace engine {
namespace {

ReportTarget AtCurrentLine(Engine& e) {
    const TSource& src = CurrentSource(e.Src);
    return ReportTarget{e.Host, e.Messages, src.name, src.currentLine};
}

IdentScopes ScopesOf(const Engine& e) {
    return {CurrentSource(e.Src).scope, OuterSource(e.Src).scope};
}

// For the reports that name no line (and may come when no source is open).
ReportTarget OnNoLine(Engine& e) {
    return ReportTarget{e.Host, e.Messages, {}, 0};
}

} // namespace

void EngineDeleter::operator()(Engine* e) const noexcept {
    delete e;
}

EnginePtr MakeEngine(EngineHost& host) {
    return EnginePtr(new Engine(host));
}

std::int64_t ErrorCount(const Engine& e) {
    return e.Errors.ErrorCount;
}

bool SetupFailed(const Engine& e) {
    return e.Errors.SetupErrorFlag;
}

const std::string& OutputFileName(const Engine& e) {
    return e.Main.OutputFileName;
}

std::string InstrLineText(std::string_view mnemonic, std::uint16_t type1, std::uint16_t type2,
                          std::string_view data) {
    return InstrLine(mnemonic, type1, type2, data);
}

Failure ReportAsmError(Engine& e, std::string_view text) {
    if (!e.Errors.StatementErrorFlag) ReportAsmError(e.Errors, AtCurrentLine(e), text);
    return {};
}

void ReportAsmWarning(Engine& e, std::string_view text) {
    ReportAsmWarning(e.Errors, AtCurrentLine(e), text);
}

void ReportAsmFatal(Engine& e, std::string_view text) {
    ReportAsmFatal(e.Errors, OnNoLine(e), text);
}

void ReportSetupError(Engine& e, std::string_view text) {
    ReportSetupError(e.Errors, OnNoLine(e), text);
}

StatementScope::StatementScope(Engine& e) noexcept : StatementScope(e.Errors) {}

bool StatementFailed(const Engine& e) {
    return e.Errors.StatementErrorFlag;
}

Status StatementStatus(const Engine& e) {
    return StatementStatus(e.Errors);
}

void DisplayMessage(Engine& e, std::string_view text) {
    DisplayMessage(e.Host, e.Messages, text);
}

std::int32_t LastOperator(const Engine& e) {
    return e.Parse.LastOperator;
}

char LineNextNonBlank(Engine& e) {
    LineSkipBlanks(e);
    return LineChar(e);
}

void LineTakeChar(Engine& e) {
    LineNextChar(e);
}

std::int64_t LineMark(const Engine& e) {
    return LinePosition(e);
}

void LineRewind(Engine& e, std::int64_t mark) {
    LineSetPosition(e, mark);
}

void LineSkipChar(Engine& e, char c) {
    LineSkipChar(Scanner(e), c);
}
void LineGetNameInto(Engine& e, std::string& out) {
    LineGetNameInto(e, Scanner(e), out);
}
Status LineGetName(Engine& e, std::string& out) {
    LineGetNameInto(e, Scanner(e), out);
    return StatementStatus(e.Errors);
}
Status LineGetName(Engine& e, LineScanner s, std::string& out) {
    LineGetNameInto(e, s, out);
    return StatementStatus(e.Errors);
}
std::string_view LineGetNameView(Engine& e) {
    if (std::string_view name; NameViewInPlace(CurrentSource(e.Src), e.Aliases, name)) return name;
    return LineGetNameViewInFull(e, Scanner(e), e.Parse);
}
bool LineNextNameMayBe(const Engine& e, std::string_view a, std::string_view b) {
    return LineNextNameMayBe(e.Src, e.Aliases, a, b);
}
bool LineGetNameThenMayBe(Engine& e, std::string& out, std::string_view a, std::string_view b) {
    if (bool mayBe = false; NameThenMayBeInPlace(CurrentSource(e.Src), e.Aliases, out, a, b, mayBe))
        return mayBe;
    return LineGetNameThenMayBeInFull(e, Scanner(e), out, a, b);
}
Status LineGetQuoted(Engine& e, std::string& out) {
    out = LineGetQuoted(e, Scanner(e));
    return StatementStatus(e.Errors);
}
Status LineGetQuoted(Engine& e, LineScanner s, std::string& out) {
    out = LineGetQuoted(e, s);
    return StatementStatus(e.Errors);
}
void LineGetWordInto(Engine& e, std::string& word) {
    LineGetWordInto(Scanner(e), word);
}
void EndStatement(Engine& e) {
    ExpectEndOfLine(e, Scanner(e));
}
Status ExpectEndOfLine(Engine& e) {
    ExpectEndOfLine(e, Scanner(e));
    return StatementStatus(e.Errors);
}

namespace {
// A value read by one step of the evaluator, and whether the statement goes on after it.
template <typename T, typename Step> Status Evaluated(Engine& e, T& out, Step step) {
    out = step(e.Eval);
    return StatementStatus(e.Errors);
}
} // namespace

Status EvalExpr(Engine& e, std::int64_t& out) {
    return Evaluated(e, out, [](const LineEvalReader& m) { return EvalExpr(m); });
}
Status EvalTerm(Engine& e, std::int64_t& out) {
    return Evaluated(e, out, [](const LineEvalReader& m) { return EvalTerm(m); });
}
Status EvalPower(Engine& e, std::int64_t& out) {
    return Evaluated(e, out, [](const LineEvalReader& m) { return EvalPower(m); });
}
Status EvalUnary(Engine& e, std::int64_t& out) {
    return Evaluated(e, out, [](const LineEvalReader& m) { return EvalUnary(m); });
}
Status EvalPrimary(Engine& e, std::int64_t& out) {
    return Evaluated(e, out, [](const LineEvalReader& m) { return EvalPrimary(m); });
}
Status EvalFactor(Engine& e, std::int64_t& out) {
    return Evaluated(e, out, [](const LineEvalReader& m) { return EvalFactor(m); });
}
Status EvalOperatorTail(Engine& e, std::int64_t& out) {
    return Evaluated(e, out, [](const LineEvalReader& m) { return EvalOperatorTail(m); });
}
Status EvalSized(Engine& e, std::int32_t sizeCode, std::int64_t& out) {
    // The in-place reading takes nothing once the statement has failed.
    if (TakeSizedNumber(Scanner(e), e.Parse, e.Errors, sizeCode, out)) return Status::Ok();
    out = EvalSizedInFull(e.Eval, sizeCode);
    return StatementStatus(e.Errors);
}
Status EvalString(Engine& e, std::string& out) {
    return Evaluated(e, out, [](const LineEvalReader& m) { return EvalString(m); });
}

std::string RunPath(const Engine& e, std::string_view path) {
    return RunPath(e.Main.WorkDir, path);
}

void HandleInclude(Engine& e) {
    HandleInclude(e, e.Src, e.Main, e.Macros);
}

void CheckOpenBlocks(Engine& e) {
    CheckOpenBlocks(e, e.Src, e.Macros);
}

bool HandleBlockDirective(Engine& e, BlockHandler handler) {
    if (handler == nullptr) return false;
    return RunBlockDirective(
        BlockScope{e, e.Src, e.Aliases, e.Main, e.Macros, e.Out, e.Regs, e.Hdr, e.Models, e.CPU},
        handler);
}

void HandleMacroDirective(Engine& e) {
    HandleMacroDirective(MacroScopeOf(e));
}
void HandleObjectDirective(Engine& e) {
    HandleObjectDirective(MacroScopeOf(e));
}
void HandleNamedMacro(Engine& e) {
    HandleNamedMacro(MacroScopeOf(e));
}
void HandleNamedObject(Engine& e) {
    HandleNamedObject(MacroScopeOf(e));
}
int OpenDefinitionKind(const Engine& e) {
    return OpenDefinitionKind(e.Macros);
}
std::string_view ExpansionArg(const Engine& e, std::int64_t i) {
    return ExpansionArg(e.Macros, e.Src, i);
}

std::string ParserLastName(const Engine& e) {
    return ParserLastName(e.Gen);
}
std::string DynArrayItemName(const Engine& e) {
    return DynArrayItemName(e.Gen);
}

void WriteOutputFile(Engine& e) {
    DisplayMessage(e, "------ START WRITING OUTPUT FILE [" + TimeStampText(true) + "] ------");
    MainState& main = e.Main;
    const TOutput* o = CurrentOutput(e.Out);
    std::string name = main.OutputFileName;
    if (o != nullptr && !o->extension.empty()) name = zfs::RemoveFileExt(name) + "." + o->extension;
    main.OutputFileName = name;
    EngineHost& host = e.Host;
    const bool caseSensitive = main.CaseSensitiveNames;
    // Checked first: a refused name is not shown nor recorded in the project.
    if (IsRunInput(e, name)) {
        ReportAsmFatal(e, "Output file is an input file [" + name + "]!");
    } else {
        const std::string folded = zfs::FoldCase(name, caseSensitive);
        if (folded != zfs::FoldCase(main.OutputLabelName, caseSensitive)) {
            host.SetOutputFileLabel(BracketPath(name), name);
            main.OutputLabelName = name;
        }
        if (host.ProjectMode() && folded != zfs::FoldCase(host.ProjectOutputName(), caseSensitive))
            host.SetProjectOutputName(name);
        // The image's parts straight from where they are kept: the segment data is not copied.
        const OutputModule& out = e.Out;
        const auto bytes = [](const std::uint8_t* p, std::size_t n) {
            return std::string_view(reinterpret_cast<const char*>(p), n);
        };
        zfs::AtomicWriter file(RunPath(e, name));
        const bool written = file.Write(bytes(out.ImageHead.data(), out.ImageHead.size())) &&
                             file.Write(bytes(e.Segs.SegmentBytes.data(),
                                              static_cast<std::size_t>(out.ImageDataSize))) &&
                             file.Write(bytes(out.ImageFill.data(), out.ImageFill.size())) &&
                             file.Commit();
        if (!written)
            ReportAsmFatal(e, "Could not write [" + name + "]!");
        else
            DisplayMessage(e, "Output Size: " + std::to_string(out.OutputImageSize()));
    }
    DisplayMessage(e, "------ END WRITING OUTPUT FILE [" + TimeStampText(true) + "] ------");
    host.RefreshFileList();
}

// The directives, each on the state of the module that keeps it.

void HandleAlias(Engine& e) {
    HandleAlias(e, e.Aliases);
}

void HandleAliasChar(Engine& e) {
    HandleAliasChar(e, e.Aliases);
}

void HandleProcessor(Engine& e) {
    HandleProcessor(e, e.CPU);
}

void HandleReg(Engine& e) {
    HandleReg(e, e.Regs);
}

void HandleSegReg(Engine& e) {
    HandleSegReg(e, e.Regs);
}

void HandleRegTable(Engine& e) {
    HandleRegTable(e, e.Regs, e.Pool);
}

void HandleDisk(Engine& e) {
    HandleDisk(e, e.Main.WorkDir);
}

void HandleString(Engine& e) {
    HandleString(e, e.Pool);
}

void HandleAddModel(Engine& e) {
    HandleAddModel(e, e.Models, e.Pool);
}

void HandleModel(Engine& e) {
    HandleModel(e, e.Models, e.Pool, e.Segs);
}

void DefineEquate(Engine& e) {
    DefineEquate(e, e.Main.FirstWord);
}

void DefineStringEquate(Engine& e) {
    DefineStringEquate(e, e.Pool, e.Main.FirstWord);
}

void HandleFile(Engine& e) {
    HandleFile(e, e.Files, e.Gen);
}

void HandleHeader(Engine& e) {
    HandleHeader(e, e.Hdr);
}

void HandleHeaderItem(Engine& e) {
    HandleHeaderItem(e, e.Hdr, e.Main.FirstWord);
}

void HandleAddReloc(Engine& e) {
    HandleAddReloc(e, e.Hdr, e.Main.FirstWord);
}

void HandleOutput(Engine& e) {
    HandleOutput(e, e.Out, e.Hdr, e.Main.FirstWord);
}

void HandleOutputSetting(Engine& e) {
    HandleOutputSetting(e, e.Out, e.Main.FirstWord);
}

void HandleOutputExt(Engine& e) {
    HandleOutputExt(e, e.Out, e.Main.FirstWord);
}

void BuildOutput(Engine& e) {
    BuildOutput(e, e.Out, e.Segs, e.Hdr, e.Pool);
}

void HandleProc(Engine& e) {
    HandleProc(e, e.Proc);
}

void HandleNamedProc(Engine& e) {
    HandleNamedProc(e, e.Proc, e.Main.FirstWord);
}

void HandleEndp(Engine& e) {
    HandleEndp(e, e.Proc);
}

void HandleNamedEndp(Engine& e) {
    HandleNamedEndp(e, e.Proc, e.Main.FirstWord);
}

void HandleGet(Engine& e) {
    HandleGet(e, e.Main, e.Src, e.Pool, e.Gen.Time);
}

void HandleGen(Engine& e) {
    HandleGen(e, e.Regs, e.Hdr, e.CPU);
}

void HandleDynArray(Engine& e) {
    HandleDynArray(e, e.Gen, e.Pool);
}

void SetStringEquateText(Engine& e, std::string_view name, std::string_view text) {
    SetStringEquateText(e, e.Pool, name, text);
}

bool ReadParameter(Engine& e, std::string& text) {
    return ReadParameter(e, e.Src, text);
}

void HandleParser(Engine& e) {
    HandleParser(e, e.Errors, e.Gen, e.Aliases, e.Pool);
}

void HandleSection(Engine& e) {
    HandleSection(e, e.Section, OpenProcName(e.Proc));
}

void HandleNamedSection(Engine& e) {
    HandleNamedSection(e, e.Section, OpenProcName(e.Proc), e.Main.FirstWord);
}

void HandleEnds(Engine& e) {
    HandleEnds(e, e.Section, OpenProcName(e.Proc));
}

void HandleNamedEnds(Engine& e) {
    HandleNamedEnds(e, e.Section, OpenProcName(e.Proc), e.Main.FirstWord);
}

std::int64_t FindSegment(const Engine& e, std::string_view name) {
    return FindSegment(e.Segs, name);
}

std::int64_t ActiveSegment(const Engine& e) {
    return ActiveSegment(e.Segs, e.Section);
}

std::int64_t LocationCounter(const Engine& e, bool absolute) {
    return LocationCounter(e.Segs, e.Section, absolute);
}

std::int64_t CurrentSegmentSize(const Engine& e) {
    return CurrentSegmentSize(e.Segs);
}

std::int64_t SectionOffset(const Engine& e) {
    return SectionOffset(e.Section);
}

void HandleSegment(Engine& e) {
    HandleSegment(e, e.Segs, e.Section);
}

void HandleSegmentSetting(Engine& e) {
    HandleSegmentSetting(e, e.Segs, e.Main.FirstWord);
}

void HandleResetFillPatternPos(Engine& e) {
    HandleResetFillPatternPos(e, e.Segs, e.Main.FirstWord);
}

void HandleRoundOrFill(Engine& e) {
    HandleRoundOrFill(e, e.Segs, e.Pool, e.Main.FirstWord);
}

void HandleOrg(Engine& e) {
    HandleOrg(e, e.Segs, e.Section);
}

void HandleStack(Engine& e) {
    HandleStack(e, e.Segs);
}

bool AddCodeItem(Engine& e, const CodeRecordArgs& args) {
    return AddCodeItem(e, e.Code, e.Segs, e.Section, e.Src, args);
}

bool EmitValueItem(Engine& e, std::int32_t sizeCode, std::int64_t value) {
    return EmitValueItem(e, e.Code, e.Segs, e.Section, sizeCode, value);
}

bool EmitByteItems(Engine& e, std::span<const std::uint8_t> bytes) {
    return EmitByteItems(e, e.Code, e.Segs, e.Section, bytes);
}

void ResolveCodeListNames(Engine& e) {
    ResolveCodeListNames(e, e.Code, e.Idents);
}

void MakeSegmentData(Engine& e) {
    MakeSegmentData(e, e.Errors, e.Code, e.Segs, e.Idents, e.Pool);
}

std::int64_t FindIdentInScope(const Engine& e, std::int64_t scope, std::string_view stripped) {
    return FindIdentInScope(e.Idents, scope, stripped);
}

std::int64_t LookupIdent(const Engine& e, std::string_view name) {
    return LookupIdentFrom(e.Idents, name, CurrentSource(e.Src).scope, OuterSource(e.Src).scope);
}

std::int64_t LookupIdentFrom(const Engine& e, std::string_view name, std::int64_t scope,
                             std::int64_t outerScope) {
    return LookupIdentFrom(e.Idents, name, scope, outerScope);
}

TIdent& Ident(Engine& e, std::int64_t index) {
    return Ident(e.Idents, index);
}

const TIdent& Ident(const Engine& e, std::int64_t index) {
    return Ident(e.Idents, index);
}

std::int64_t DefineLabel(Engine& e, std::string_view name, std::int64_t offset) {
    return DefineLabel(e, e.Idents, ScopesOf(e), name, offset);
}

std::int64_t DefineMemoryIdent(Engine& e, std::string_view name, std::uint8_t memoryType,
                               std::int64_t size, std::int64_t offset) {
    return DefineMemoryIdent(e, e.Idents, ScopesOf(e), name, memoryType, size, offset);
}

std::int64_t DefineIntegerEquate(Engine& e, std::string_view name, std::int64_t value) {
    return DefineIntegerEquate(e, e.Idents, ScopesOf(e), name, value);
}

std::int64_t DefineStringEquateIdent(Engine& e, std::string_view name, std::int64_t length,
                                     std::int64_t poolStart) {
    return DefineStringEquateIdent(e, e.Idents, ScopesOf(e), name, length, poolStart);
}

std::int64_t DefineOffsetEquate(Engine& e, std::string_view name, std::string_view refName,
                                std::uint8_t op, std::int64_t constant) {
    return DefineOffsetEquate(e, e.Idents, ScopesOf(e), name, refName, op, constant);
}

std::int64_t DefineSizeEquate(Engine& e, std::string_view name, std::string_view refName,
                              std::uint8_t op, std::int64_t constant) {
    return DefineSizeEquate(e, e.Idents, ScopesOf(e), name, refName, op, constant);
}

std::int64_t DefineMacroIdent(Engine& e, std::string_view name, std::int64_t bodyFirstLine,
                              std::int64_t bodyLineCount, std::int64_t paramBase,
                              std::int64_t paramCount) {
    return DefineMacroIdent(e, e.Idents, ScopesOf(e), name, bodyFirstLine, bodyLineCount, paramBase,
                            paramCount);
}

std::int64_t DefineObjectIdent(Engine& e, std::string_view name, std::int64_t bodyFirstLine,
                               std::int64_t bodyLineCount, std::int64_t paramBase,
                               std::int64_t paramCount) {
    return DefineObjectIdent(e, e.Idents, ScopesOf(e), name, bodyFirstLine, bodyLineCount,
                             paramBase, paramCount);
}

std::int64_t DefineSectionIdent(Engine& e, std::string_view name, std::int64_t offset,
                                std::int64_t size) {
    return DefineSectionIdent(e, e.Idents, ScopesOf(e), name, offset, size);
}

std::int64_t DefineOtherIdent(Engine& e, std::string_view name) {
    return DefineOtherIdent(e, e.Idents, ScopesOf(e), name);
}

bool DeleteIdents(Engine& e, std::string_view name) {
    return DeleteIdents(e, e.Idents, ScopesOf(e), name);
}

const PendingEquate* FindPendingEquate(const Engine& e, std::int64_t index) {
    return FindPendingEquate(e.Idents, index);
}

bool TakeItemsToTry(const Engine& e, NameWaitList& w, std::vector<std::int64_t>& tries) {
    return TakeItemsToTry(e.Idents, w, tries);
}

TIdentMore& MoreOf(Engine& e, TIdent& id) {
    return MoreOf(e.Idents, id);
}

void HandleModRMTable(Engine& e) {
    HandleModRMTable(e, e.ModRM);
}

void HandleModRMData(Engine& e) {
    HandleModRMData(e, e.ModRM, e.Regs, e.Pool);
}

void HandleModRM(Engine& e) {
    HandleModRM(e, e.ModRM, e.Regs, e.Pool);
}

void HandleData(Engine& e) {
    DefineData(e.Data, {}, DataSizeCode(e.Main.FirstWord));
}

void HandleNamedData(Engine& e) {
    DefineData(e.Data, e.Main.FirstWord, DataSizeCode(e.Main.SecondWord));
}

void HandleArray(Engine& e) {
    DefineArray(e.Data, {});
}

void HandleNamedArray(Engine& e) {
    DefineArray(e.Data, e.Main.FirstWord);
}

void HandleIncludeBin(Engine& e) {
    HandleIncludeBin(e.Data, e.Main.FirstWord);
}

bool AddInstrEntry(Engine& e, std::string_view mnemonic, std::uint16_t type1, std::uint16_t type2,
                   std::string_view data) {
    return AddInstrEntry(e.Encoder, mnemonic, type1, type2, data);
}

void ParseOperand(Engine& e, int slot) {
    ParseOperand(e.Encoder, slot);
}

bool EncodeInstr(Engine& e, std::string_view mnemonic) {
    return EncodeInstr(e.Encoder, mnemonic);
}

bool TakePlainInstrLine(Engine& e) {
    return TakePlainInstrLine(e.Encoder);
}

void HandleInstr(Engine& e) {
    HandleInstr(e.Encoder);
}

void HandleRemoveInstrPrefixes(Engine& e) {
    HandleRemoveInstrPrefixes(e.Encoder);
}

void HandleDumpInstr(Engine& e) {
    HandleDumpInstr(e.Encoder);
}

void HandleRunInstr(Engine& e) {
    HandleRunInstr(e.Encoder);
}

bool IsNameStartChar(char c) {
    return IsNameStart(c);
}

bool IsNameChar(char c) {
    return IsNameCharacter(c);
}

} // namespace engine
