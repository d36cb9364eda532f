// The directive processor: messages and names, the code-store settings, single output items
// and references, segments, processors, output formats and memory models.
#include <unordered_map>

#include "conAssembler.h"

namespace con {

namespace {

enum class Dir {
    kEcho,
    kWarning,
    kError,
    kDefine,
    kStorage, // arg: bytes
    kAlias,
    kAliasChar,
    kAddReloc,
    kRound,
    kFillTo,
    kRoundSeg,
    kStack,
    kOrg,
    kLimit,
    kFillSeg,
    kUse16,
    kUse32,
    kResetSeg,
    kWriteSeg,
    kOutText,
    kOutByte,
    kOutWord,
    kOutDword,
    kOutRef, // arg: kind by name
    kOutByteReg,
    kOutModRM,
    kOutModRMDigit,
    kOutModRMSpecial,
    kSegment,   // arg: segment index
    kProcessor, // arg: level
    kOutName,
    kExt,
    kZxfString,
    kZxfStub,
    kOutFill,
    kOutLimit,
    kFormat, // arg: row of kFormats
    kModel,
};

struct DirWord {
    Dir dir;
    std::uint32_t arg;
};

std::size_t ShapeKey(std::string_view word) {
    return static_cast<unsigned char>(word[0]) * 32u + (word.size() < 31 ? word.size() : 31u);
}

using DirTable = std::unordered_map<std::string_view, DirWord, NameHash, NameEqual>;

DirTable MakeDirTable() {
    DirTable t;
    auto both = [&](std::string_view word, Dir dir, std::uint32_t arg = 0) {
        t.emplace(word, DirWord{dir, arg});
    };
    for (auto w : {"ECHO", "@ECHO"}) both(w, Dir::kEcho);
    for (auto w : {"WARNING", "@WARNING"}) both(w, Dir::kWarning);
    for (auto w : {"ERROR", "@ERROR"}) both(w, Dir::kError);
    for (auto w : {"DEFINE", ".DEFINE"}) both(w, Dir::kDefine);
    for (auto w : {"BYTE", ".BYTE"}) both(w, Dir::kStorage, 1);
    for (auto w : {"WORD", ".WORD", "INTEGER", ".INTEGER"}) both(w, Dir::kStorage, 2);
    for (auto w : {"DWORD", ".DWORD"}) both(w, Dir::kStorage, 4);
    for (auto w : {"INT64", ".INT64", "QWORD", ".QWORD"}) both(w, Dir::kStorage, 8);
    for (auto w : {"ALIAS", ".ALIAS"}) both(w, Dir::kAlias);
    for (auto w : {"ALIASCHAR", ".ALIASCHAR"}) both(w, Dir::kAliasChar);
    for (auto w : {"ADDRELOC", ".ADDRELOC"}) both(w, Dir::kAddReloc);
    for (auto w : {"ROUND", ".ROUND"}) both(w, Dir::kRound);
    for (auto w : {"FILLTO", ".FILLTO"}) both(w, Dir::kFillTo);
    for (auto w : {"ROUNDSEG", ".ROUNDSEG"}) both(w, Dir::kRoundSeg);
    for (auto w : {"STACK", ".STACK"}) both(w, Dir::kStack);
    for (auto w : {"ORG", ".ORG"}) both(w, Dir::kOrg);
    for (auto w : {"LIMIT", ".LIMIT"}) both(w, Dir::kLimit);
    for (auto w : {"FILLSEG", ".FILLSEG"}) both(w, Dir::kFillSeg);
    for (auto w : {"USE16", ".USE16"}) both(w, Dir::kUse16);
    for (auto w : {"USE32", ".USE32"}) both(w, Dir::kUse32);
    for (auto w : {"RESETSEG", ".RESETSEG"}) both(w, Dir::kResetSeg);
    for (auto w : {"WRITESEG", ".WRITESEG"}) both(w, Dir::kWriteSeg);
    for (auto w : {"OUTPUTTEXT", ".OUTPUTTEXT"}) both(w, Dir::kOutText);
    for (auto w : {"OUTPUTBYTE", ".OUTPUTBYTE"}) both(w, Dir::kOutByte);
    for (auto w : {"OUTPUTWORD", ".OUTPUTWORD"}) both(w, Dir::kOutWord);
    for (auto w : {"OUTPUTDWORD", ".OUTPUTDWORD"}) both(w, Dir::kOutDword);
    for (auto w : {"OUTPUTREL8", ".OUTPUTREL8"}) both(w, Dir::kOutRef, kRel8Name);
    for (auto w : {"OUTPUTREL16", ".OUTPUTREL16"}) both(w, Dir::kOutRef, kRel8Name + 1);
    for (auto w : {"OUTPUTREL32", ".OUTPUTREL32"}) both(w, Dir::kOutRef, kRel32Name);
    for (auto w : {"OUTPUTMEM8", ".OUTPUTMEM8"}) both(w, Dir::kOutRef, kMem8Name);
    for (auto w : {"OUTPUTMEM16", ".OUTPUTMEM16"}) both(w, Dir::kOutRef, kMem16Name);
    for (auto w : {"OUTPUTMEM32", ".OUTPUTMEM32"}) both(w, Dir::kOutRef, kMem32Name);
    for (auto w : {"OUTPUTBYTEREG", ".OUTPUTBYTEREG"}) both(w, Dir::kOutByteReg);
    for (auto w : {"OUTPUTMODRM", ".OUTPUTMODRM"}) both(w, Dir::kOutModRM);
    for (auto w : {"OUTPUTMODRMDIGIT", ".OUTPUTMODRMDIGIT"}) both(w, Dir::kOutModRMDigit);
    for (auto w : {"OUTPUTMODRMSPECIAL", ".OUTPUTMODRMSPECIAL"}) both(w, Dir::kOutModRMSpecial);
    for (auto w : {".CODE", "CODESEG"}) both(w, Dir::kSegment, 0);
    for (auto w : {".DATA", "DATASEG"}) both(w, Dir::kSegment, 1);
    for (auto w : {".SSEG", "SSEG"}) both(w, Dir::kSegment, 2);
    for (auto w : {".BSS", "BSS"}) both(w, Dir::kSegment, 3);
    for (auto w : {".FSEG", "FSEG"}) both(w, Dir::kSegment, 4);
    for (auto w : {".GSEG", "GSEG"}) both(w, Dir::kSegment, 5);
    const char* const processors[][3] = {
        {".086", "P086", ".80086"},    {".186", "P186", ".80186"}, {".286", "P286", ".80286"},
        {".386", "P386", ".80386"},    {".486", "P486", ".80486"}, {".586", "P586", ".80586"},
        {".586P", "P586P", ".80586P"},
    };
    for (std::uint32_t level = 0; level < std::size(processors); ++level) {
        for (const char* w : processors[level]) both(w, Dir::kProcessor, level);
    }
    for (auto w : {"OUTNAME", ".OUTNAME"}) both(w, Dir::kOutName);
    for (auto w : {"EXT", ".EXT"}) both(w, Dir::kExt);
    both(".ZXFSTRING", Dir::kZxfString);
    both(".ZXFSTUB", Dir::kZxfStub);
    for (auto w : {"OUTFILL", ".OUTFILL"}) both(w, Dir::kOutFill);
    for (auto w : {"OUTLIMIT", ".OUTLIMIT"}) both(w, Dir::kOutLimit);
    both(".BIN", Dir::kFormat, 0);
    both(".COM", Dir::kFormat, 1);
    both(".BOOT", Dir::kFormat, 2);
    both(".EXE", Dir::kFormat, 3);
    both(".ZXF", Dir::kFormat, 4);
    for (auto w : {"MODEL", ".MODEL"}) both(w, Dir::kModel);
    return t;
}

struct FormatRow {
    std::uint8_t outputKind;
    std::uint8_t headerKind;
    std::uint32_t limit;
    std::uint32_t fill;
    std::string_view name;
    std::string_view extension;
};
constexpr FormatRow kFormats[] = {
    {0, 0, 0, 0, "BINARY", "bin"},          {1, 0, 0, 0, "COM", "com"},
    {2, 0, 512, 512, "BOOT SECTOR", "bin"}, {3, 1, 0, 0, "DOS EXE", "exe"},
    {7, 5, 0, 0, "ZXF 0.01", "zxf"},
};

struct ModelRow {
    std::string_view name;
    bool use32;
    std::uint32_t round[6];
    bool write[6];
};
constexpr ModelRow kModels[] = {
    {"TINY", false, {0, 0, 0, 0, 0, 0}, {true, false, false, false, false, false}},
    {"SMALL", false, {16, 0, 0, 0, 0, 0}, {true, true, false, false, false, false}},
    {"MEDIUM", false, {16, 16, 16, 0, 0, 0}, {true, true, false, false, false, false}},
    {"LARGE", false, {16, 16, 16, 16, 0, 0}, {true, true, false, false, false, false}},
    {"HUGE", false, {16, 16, 16, 16, 16, 0}, {true, true, false, false, false, false}},
    {"FLAT", false, {16, 16, 16, 16, 16, 16}, {true, true, false, false, false, false}},
    {"TINY32", true, {0, 0, 0, 0, 0, 0}, {true, true, false, false, false, false}},
    {"SMALL32", true, {512, 0, 0, 0, 0, 0}, {true, true, false, false, false, false}},
    {"MEDIUM32", true, {512, 512, 512, 0, 0, 0}, {true, true, false, false, false, false}},
    {"LARGE32", true, {512, 512, 512, 512, 0, 0}, {true, true, false, false, false, false}},
    {"HUGE32", true, {512, 512, 512, 512, 512, 0}, {true, true, false, false, false, false}},
    {"FLAT32", true, {512, 512, 512, 512, 512, 512}, {true, true, false, false, false, false}},
    {"ZXF", false, {0, 0, 0, 0, 0, 0}, {true, true, true, true, true, true}},
    {"ZXF32", true, {0, 0, 0, 0, 0, 0}, {true, true, true, true, true, true}},
};

constexpr std::string_view kCustomMessage = "Can not use this instruction inside a custom segment!";

} // namespace

bool Assembler::ReadDirectiveName(std::string& name) {
    name = GetToken();
    if (name.empty()) {
        ReportError("Name expected!");
        return false;
    }
    return true;
}

bool Assembler::DefineStorage(std::uint32_t kind, std::uint32_t count) {
    std::string& name = LineWord2;
    if (!ReadDirectiveName(name)) return false;
    if (FindIdent(name) >= 0) {
        ReportError("Identifier already exists " + Quoted(name) + "!");
        return false;
    }
    const std::uint32_t size = (kind == kCodeByte ? 1 : kind == kCodeWord ? 2 : 4) * count;
    if (!CheckGrowth(CurrentSegment(), size)) return false;
    if (kind == kDefinedName) {
        AddDefinedName(name, CurrentLocation(false));
        return true;
    }
    AddMemoryName(name, CurrentLocation(true));
    EmitCode(kCurrentSegment, kind, {}, 0, 0, 0, count);
    AdvanceLocation(size);
    return true;
}

bool Assembler::EmitOutputItem(std::uint32_t kind, std::uint32_t value) {
    const std::uint32_t size = kind == kCodeByte ? 1 : kind == kCodeWord ? 2 : 4;
    if (!CheckGrowth(CurrentSegment(), size)) return false;
    EmitCode(kCurrentSegment, kind, {}, value, 0, 0);
    AdvanceLocation(size);
    return true;
}

bool Assembler::ProcessDirective() {
    static const DirTable kDirs = MakeDirTable();
    // Directive words by first character and length: most other words need no lookup.
    static const std::array<bool, 256 * 32> kShapes = [] {
        std::array<bool, 256 * 32> shapes{};
        for (const auto& entry : kDirs) shapes[ShapeKey(entry.first)] = true;
        return shapes;
    }();
    if (LineWord1.empty() || !kShapes[ShapeKey(LineWord1)]) return false;
    const auto it = kDirs.find(LineWord1);
    if (it == kDirs.end()) return false;
    const DirWord dw = it->second;
    const bool custom = !CustomSegName.empty();
    RunSettings& s = Settings;

    auto number = [&](std::uint8_t range, std::uint32_t& value) {
        value = ParseRangedValue(range);
        return !LineErrorFlag;
    };
    auto string = [&](std::string& text) {
        text = ParseStringExpr();
        return !LineErrorFlag;
    };
    std::uint32_t value = 0;
    std::string& text = LineWord2;

    switch (dw.dir) {
    case Dir::kEcho:
        if (!string(text)) return false;
        SetTextColour(kLightGrey);
        WriteTextLine(text);
        s.EchoUsed = true;
        break;
    case Dir::kWarning:
        if (!string(text)) return false;
        ReportWarning(text);
        break;
    case Dir::kError:
        if (!string(text)) return false;
        ReportError(text);
        return false;
    case Dir::kDefine:
        if (!DefineStorage(kDefinedName, 0)) return false;
        break;
    case Dir::kStorage:
        if (!DefineStorage(dw.arg == 1   ? kCodeByte
                           : dw.arg == 2 ? kCodeWord
                                         : kCodeDword,
                           dw.arg == 8 ? 2 : 1)) {
            return false;
        }
        break;
    case Dir::kAlias: {
        std::string first;
        if (!ReadDirectiveName(first) || !ReadDirectiveName(text)) return false;
        AddAlias(first, text);
        break;
    }
    case Dir::kAliasChar: {
        std::string first;
        if (!string(first) || !string(text)) return false;
        if (first.size() > 1 || text.size() > 1) {
            ReportError("Only 1 character expected!");
            return false;
        }
        AddAliasChar(first.empty() ? '\0' : first[0], text.empty() ? '\0' : text[0]);
        break;
    }
    case Dir::kAddReloc: {
        const std::uint32_t operand = ParseExpression();
        if (LineErrorFlag) return false;
        const std::uint8_t segment = CurrentSegment();
        // Relocations are byte positions within their segment.
        const std::uint32_t where =
            ApplyOperator(SegStates[segment].ByteCount, OperatorCode, operand);
        if (LineErrorFlag) return false;
        AddRelocEntry(segment, where);
        break;
    }
    case Dir::kRound:
        if (!number(0, value) || !AlignSegment(CurrentSegment(), value)) return false;
        break;
    case Dir::kFillTo:
        if (!number(0, value) || !FillSegmentTo(CurrentSegment(), value)) return false;
        break;
    case Dir::kRoundSeg:
        if (!number(0, value)) return false;
        SegStates[CurrentSegment()].RoundSize = value;
        break;
    case Dir::kStack:
        if (!number(0, value)) return false;
        s.StackSize = value;
        break;
    case Dir::kOrg:
        if (!number(0, value)) return false;
        (custom ? CustomOrigin : SegStates[SelectedSegment].Origin) = value;
        break;
    case Dir::kLimit:
    case Dir::kFillSeg:
        if (!number(0, value)) return false;
        if (custom) {
            ReportError(kCustomMessage);
            return false;
        }
        (dw.dir == Dir::kLimit ? SegStates[SelectedSegment].Limit
                               : SegStates[SelectedSegment].FillSize) = value;
        break;
    case Dir::kUse16:
        (custom ? CustomUse32 : SegStates[SelectedSegment].Use32) = false;
        break;
    case Dir::kUse32:
        if (s.ProcessorLevel < 3) {
            ReportError("This instruction is only available in 386-mode!");
            return false;
        }
        (custom ? CustomUse32 : SegStates[SelectedSegment].Use32) = true;
        break;
    case Dir::kResetSeg:
        if (custom) {
            CustomLocation = 0;
        } else {
            SegStates[SelectedSegment].Location = 0;
            EmitCode(SelectedSegment, kResetMark, {}, 0, 0, 0);
        }
        break;
    case Dir::kWriteSeg: {
        if (custom) {
            ReportError(kCustomMessage);
            return false;
        }
        text = GetToken();
        if (text != "ON" && text != "OFF") {
            ReportError("ON or OFF expected!");
            return false;
        }
        SegStates[SelectedSegment].WriteOut = text == "ON";
        break;
    }
    case Dir::kOutText:
        if (!string(text)) return false;
        if (text.empty()) break;
        if (!CheckGrowth(CurrentSegment(), text.size())) return false;
        for (const char c : text) {
            EmitCode(kCurrentSegment, kCodeByte, {}, static_cast<unsigned char>(c), 0, 0);
        }
        AdvanceLocation(static_cast<std::uint32_t>(text.size()));
        break;
    case Dir::kOutByte:
        if (!number(1, value) || !EmitOutputItem(kCodeByte, value)) return false;
        break;
    case Dir::kOutWord:
        if (!number(2, value) || !EmitOutputItem(kCodeWord, value)) return false;
        break;
    case Dir::kOutDword:
        if (!number(0, value) || !EmitOutputItem(kCodeDword, value)) return false;
        break;
    case Dir::kOutRef: {
        if (!ReadDirectiveName(text)) return false;
        const std::uint32_t operand = ParseExpression();
        if (LineErrorFlag) return false;
        const std::uint32_t size = 1u << ((dw.arg - kRel8Name) % 3);
        if (!CheckGrowth(CurrentSegment(), size)) return false;
        const std::int32_t index = FindIdent(text);
        if (index >= 0) {
            EmitCode(kCurrentSegment, dw.arg + 3, text, operand, static_cast<std::uint32_t>(index),
                     OperatorCode);
        } else {
            EmitCode(kCurrentSegment, dw.arg, text, operand, 0, OperatorCode);
        }
        AdvanceLocation(size);
        break;
    }
    case Dir::kOutByteReg: {
        if (!number(1, value)) return false;
        text = GetToken();
        if (text.empty()) {
            ReportError("Register expected!");
            return false;
        }
        if (!IsAnyRegName(text)) {
            ReportError(Quoted(text) + " is not a register!");
            return false;
        }
        if (!EmitOutputItem(kCodeByte, (value + RegNameToCode(text)) & 0xFF)) return false;
        break;
    }
    case Dir::kOutModRM:
    case Dir::kOutModRMDigit:
    case Dir::kOutModRMSpecial: {
        text = GetToken();
        if (text.empty()) {
            ReportError("Name or register expected!");
            return false;
        }
        const bool use32 = SegStates[CurrentSegment()].Use32;
        std::uint32_t byte = 0;
        if (dw.dir == Dir::kOutModRM) {
            const std::string second = GetToken();
            if (second.empty()) {
                ReportError("Name or register expected!");
                return false;
            }
            byte = RegRegModRM(text, second, use32);
        } else {
            if (!number(1, value)) return false;
            if (dw.dir == Dir::kOutModRMDigit) {
                if (value > 7) {
                    ReportError("Digit (0-7) expected!");
                    return false;
                }
                byte = BuildModRM(text, value, use32);
            } else {
                byte = (RegNameToCode(text) * 8u + value) & 0xFF;
            }
        }
        if (LineErrorFlag || !EmitOutputItem(kCodeByte, byte)) return false;
        break;
    }
    case Dir::kSegment:
        if (dw.arg >= 4 && s.ProcessorLevel < 3) {
            ReportError("This instruction is only available in 386-mode and higher!");
            return false;
        }
        SelectedSegment = static_cast<std::uint8_t>(dw.arg);
        if (custom) {
            ReportError(kCustomMessage);
            return false;
        }
        break;
    case Dir::kProcessor:
        s.ProcessorLevel = static_cast<std::uint8_t>(dw.arg);
        break;
    case Dir::kOutName:
        if (!string(text)) return false;
        s.OutputKindName = text;
        break;
    case Dir::kExt:
        if (!string(text)) return false;
        s.OutputExtension = text;
        break;
    case Dir::kZxfString:
    case Dir::kZxfStub: {
        if (!string(text)) return false;
        const bool stub = dw.dir == Dir::kZxfStub;
        if (text.size() > (stub ? 64u : 8u)) {
            ReportError(stub ? "ZXF stub too long! Only 64 characters allowed!"
                             : "ZXF string too long! Only 8 characters allowed!");
            return false;
        }
        (stub ? s.ZxfStub : s.ZxfString) = text;
        break;
    }
    case Dir::kOutFill:
        if (!number(0, value)) return false;
        s.OutputFillSize = value;
        break;
    case Dir::kOutLimit:
        if (!number(0, value)) return false;
        s.OutputSizeLimit = value;
        break;
    case Dir::kFormat: {
        const FormatRow& f = kFormats[dw.arg];
        s.OutputKind = f.outputKind;
        s.HeaderKind = f.headerKind;
        s.OutputSizeLimit = f.limit;
        s.OutputFillSize = f.fill;
        s.OutputKindName = std::string(f.name);
        if (s.OutputExtension.empty()) s.OutputExtension = std::string(f.extension);
        break;
    }
    case Dir::kModel: {
        if (!ReadDirectiveName(text)) return false;
        const ModelRow* model = nullptr;
        for (const ModelRow& m : kModels) {
            if (m.name == text) model = &m;
        }
        if (model == nullptr) {
            ReportError(Quoted(text) + " is not a valid model!");
            return false;
        }
        for (std::size_t i = 0; i < 6; ++i) {
            SegStates[i].Use32 = model->use32;
            SegStates[i].RoundSize = model->round[i];
            SegStates[i].WriteOut = model->write[i];
        }
        break;
    }
    }
    return !LineErrorFlag;
}

} // namespace con
