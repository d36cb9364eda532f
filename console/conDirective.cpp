// The directive processor: messages and names, the code-store settings, single output items
// and references, segments, processors, output formats and memory models.
#include <unordered_map>

#include "conAssembler.h"
#include "conFormats.h"

namespace con {

namespace {

// A directive: reads its operands from the line and applies them; false after an error.
using DirHandler = bool (*)(Assembler&, std::uint32_t arg);

struct DirWord {
    DirHandler handler;
    std::uint32_t arg;
};

std::size_t ShapeKey(std::string_view word) {
    return static_cast<unsigned char>(word[0]) * 32u + (word.size() < 31 ? word.size() : 31u);
}

std::uint32_t LastCharBit(std::string_view word) {
    return 1u << (static_cast<unsigned char>(word.back()) & 31u);
}

using DirTable = std::unordered_map<std::string_view, DirWord, NameHash, NameEqual>;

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

// The directive handlers; a nested class, so that they reach the assembler's own helpers.
struct Assembler::Directives {
    static bool Number(Assembler& a, std::uint8_t range, std::uint32_t& value) {
        return static_cast<bool>(a.ParseRangedValue(range, value));
    }
    // A setting changes only when its value was read without an error.
    static bool SetNumber(Assembler& a, std::uint32_t& setting) {
        std::uint32_t value = 0;
        if (!Number(a, 0, value)) return false;
        setting = value;
        return true;
    }
    static bool String(Assembler& a, std::string& text) {
        return static_cast<bool>(a.ParseStringExpr(text));
    }
    // Settings a custom segment does not have.
    static bool RefuseInCustom(Assembler& a) {
        if (!a.code_.InCustom()) return true;
        a.ReportError(kCustomMessage);
        return false;
    }

    // ---- messages and names
    static bool Echo(Assembler& a, std::uint32_t) {
        if (!String(a, a.lineWord2_)) return false;
        a.diag_.SetTextColour(kLightGrey);
        a.diag_.WriteTextLine(a.lineWord2_);
        a.settings_.EchoUsed = true;
        return true;
    }
    static bool Warning(Assembler& a, std::uint32_t) {
        if (!String(a, a.lineWord2_)) return false;
        a.ReportWarning(a.lineWord2_);
        return true;
    }
    static bool Error(Assembler& a, std::uint32_t) {
        if (String(a, a.lineWord2_)) a.ReportError(a.lineWord2_);
        return false;
    }
    static bool Define(Assembler& a, std::uint32_t) { return a.DefineStorage(kDefinedName, 0); }
    // arg: bytes of one item
    static bool Storage(Assembler& a, std::uint32_t bytes) {
        return a.DefineStorage(bytes == 1   ? kCodeByte
                               : bytes == 2 ? kCodeWord
                                            : kCodeDword,
                               bytes == 8 ? 2 : 1);
    }
    static bool Alias(Assembler& a, std::uint32_t) {
        std::string first;
        if (!a.ReadDirectiveName(first) || !a.ReadDirectiveName(a.lineWord2_)) return false;
        a.Aliases().AddWord(first, a.lineWord2_);
        return true;
    }
    static bool AliasChar(Assembler& a, std::uint32_t) {
        std::string first;
        std::string& second = a.lineWord2_;
        if (!String(a, first) || !String(a, second)) return false;
        if (first.size() > 1 || second.size() > 1) {
            a.ReportError("Only 1 character expected!");
            return false;
        }
        a.AddAliasChar(first.empty() ? '\0' : first[0], second.empty() ? '\0' : second[0]);
        return true;
    }

    // ---- code-store settings
    static bool AddReloc(Assembler& a, std::uint32_t) {
        std::uint32_t operand = 0;
        if (!a.ParseExpression(operand)) return false;
        const std::uint8_t segment = a.code_.Current();
        // Relocations are byte positions within their segment.
        const std::uint32_t where =
            a.ApplyOperator(a.code_.Segment(segment).ByteCount, a.LastOperator(), operand);
        if (a.LineFailed()) return false;
        a.code_.AddReloc(segment, where);
        return true;
    }
    static bool Round(Assembler& a, std::uint32_t) {
        std::uint32_t value = 0;
        return Number(a, 0, value) && a.AlignSegment(a.code_.Current(), value);
    }
    static bool FillTo(Assembler& a, std::uint32_t) {
        std::uint32_t value = 0;
        return Number(a, 0, value) && a.FillSegmentTo(a.code_.Current(), value);
    }
    static bool RoundSeg(Assembler& a, std::uint32_t) {
        std::uint32_t value = 0;
        if (!Number(a, 0, value)) return false;
        a.code_.SetRoundSize(a.code_.Current(), value);
        return true;
    }
    static bool Stack(Assembler& a, std::uint32_t) { return SetNumber(a, a.settings_.StackSize); }
    static bool Org(Assembler& a, std::uint32_t) {
        std::uint32_t value = 0;
        if (!Number(a, 0, value)) return false;
        a.code_.SetOrigin(value);
        return true;
    }
    static bool Limit(Assembler& a, std::uint32_t) {
        std::uint32_t value = 0;
        if (!Number(a, 0, value) || !RefuseInCustom(a)) return false;
        a.code_.SetLimit(value);
        return true;
    }
    static bool FillSeg(Assembler& a, std::uint32_t) {
        std::uint32_t value = 0;
        if (!Number(a, 0, value) || !RefuseInCustom(a)) return false;
        a.code_.SetFillSize(value);
        return true;
    }
    static bool Use16(Assembler& a, std::uint32_t) {
        a.code_.SetUse32(false);
        return true;
    }
    static bool Use32(Assembler& a, std::uint32_t) {
        if (a.settings_.ProcessorLevel < 3) {
            a.ReportError("This instruction is only available in 386-mode!");
            return false;
        }
        a.code_.SetUse32(true);
        return true;
    }
    static bool ResetSeg(Assembler& a, std::uint32_t) {
        if (a.code_.InCustom()) {
            a.code_.RestartCustomLocation();
        } else {
            a.code_.SetLocation(a.code_.Selected(), 0);
            a.EmitCode(a.code_.Selected(), kResetMark, {}, 0, 0, 0);
        }
        return true;
    }
    static bool WriteSeg(Assembler& a, std::uint32_t) {
        if (!RefuseInCustom(a)) return false;
        std::string& text = a.lineWord2_;
        text = a.GetToken();
        if (text != "ON" && text != "OFF") {
            a.ReportError("ON or OFF expected!");
            return false;
        }
        a.code_.SetWriteOut(text == "ON");
        return true;
    }

    // ---- single output items and references
    static bool OutText(Assembler& a, std::uint32_t) {
        std::string& text = a.lineWord2_;
        if (!String(a, text)) return false;
        if (text.empty()) return true;
        if (!a.CheckGrowth(a.code_.Current(), text.size())) return false;
        for (const char c : text) {
            a.EmitCode(kCurrentSegment, kCodeByte, {}, static_cast<unsigned char>(c), 0, 0);
        }
        a.AdvanceLocation(static_cast<std::uint32_t>(text.size()));
        return true;
    }
    // arg: the code kind of the item
    static bool OutNumber(Assembler& a, std::uint32_t kind) {
        std::uint32_t value = 0;
        const std::uint8_t range = kind == kCodeByte ? 1 : kind == kCodeWord ? 2 : 0;
        return Number(a, range, value) && a.EmitOutputItem(kind, value);
    }
    // arg: the kind of an unresolved reference; the resolved kind is three further on
    static bool OutRef(Assembler& a, std::uint32_t kind) {
        std::string& name = a.lineWord2_;
        if (!a.ReadDirectiveName(name)) return false;
        std::uint32_t operand = 0;
        if (!a.ParseExpression(operand)) return false;
        const std::uint32_t size = 1u << ((kind - kRel8Name) % 3);
        if (!a.CheckGrowth(a.code_.Current(), size)) return false;
        const std::int32_t index = a.idents_.Find(name);
        if (index >= 0) {
            a.EmitCode(kCurrentSegment, kind + 3, name, operand, static_cast<std::uint32_t>(index),
                       a.LastOperator());
        } else {
            a.EmitCode(kCurrentSegment, kind, name, operand, 0, a.LastOperator());
        }
        a.AdvanceLocation(size);
        return true;
    }
    static bool OutByteReg(Assembler& a, std::uint32_t) {
        std::uint32_t value = 0;
        if (!Number(a, 1, value)) return false;
        std::string& reg = a.lineWord2_;
        reg = a.GetToken();
        if (reg.empty()) {
            a.ReportError("Register expected!");
            return false;
        }
        if (!IsAnyRegName(reg)) {
            a.ReportError(Quoted(reg) + " is not a register!");
            return false;
        }
        return a.EmitOutputItem(kCodeByte, (value + RegNameToCode(reg)) & 0xFF);
    }
    // The first operand of the ModR/M directives.
    static bool ModRMName(Assembler& a, std::string& name) {
        name = a.GetToken();
        if (!name.empty()) return true;
        a.ReportError("Name or register expected!");
        return false;
    }
    static bool EmitModRM(Assembler& a, std::uint32_t byte) {
        return !a.LineFailed() && a.EmitOutputItem(kCodeByte, byte);
    }
    static bool OutModRM(Assembler& a, std::uint32_t) {
        std::string second;
        if (!ModRMName(a, a.lineWord2_) || !ModRMName(a, second)) return false;
        const bool use32 = a.code_.Segment(a.code_.Current()).Use32;
        return EmitModRM(a, a.RegRegModRM(a.lineWord2_, second, use32));
    }
    static bool OutModRMDigit(Assembler& a, std::uint32_t) {
        std::uint32_t value = 0;
        if (!ModRMName(a, a.lineWord2_) || !Number(a, 1, value)) return false;
        if (value > 7) {
            a.ReportError("Digit (0-7) expected!");
            return false;
        }
        const bool use32 = a.code_.Segment(a.code_.Current()).Use32;
        return EmitModRM(a, a.BuildModRM(a.lineWord2_, value, use32));
    }
    static bool OutModRMSpecial(Assembler& a, std::uint32_t) {
        std::uint32_t value = 0;
        if (!ModRMName(a, a.lineWord2_) || !Number(a, 1, value)) return false;
        return EmitModRM(a, (RegNameToCode(a.lineWord2_) * 8u + value) & 0xFF);
    }

    // ---- segments, processors, output formats and memory models
    // arg: segment index
    static bool Segment(Assembler& a, std::uint32_t segment) {
        if (segment >= 4 && a.settings_.ProcessorLevel < 3) {
            a.ReportError("This instruction is only available in 386-mode and higher!");
            return false;
        }
        a.code_.Select(static_cast<std::uint8_t>(segment));
        return RefuseInCustom(a);
    }
    static bool Processor(Assembler& a, std::uint32_t level) {
        a.settings_.ProcessorLevel = static_cast<std::uint8_t>(level);
        return true;
    }
    static bool OutName(Assembler& a, std::uint32_t) {
        if (!String(a, a.lineWord2_)) return false;
        a.settings_.OutputKindName = a.lineWord2_;
        return true;
    }
    static bool Ext(Assembler& a, std::uint32_t) {
        if (!String(a, a.lineWord2_)) return false;
        a.settings_.OutputExtension = a.lineWord2_;
        return true;
    }
    static bool ZxfString(Assembler& a, std::uint32_t) {
        if (!String(a, a.lineWord2_)) return false;
        if (a.lineWord2_.size() > 8) {
            a.ReportError("ZXF string too long! Only 8 characters allowed!");
            return false;
        }
        a.settings_.ZxfString = a.lineWord2_;
        return true;
    }
    static bool ZxfStub(Assembler& a, std::uint32_t) {
        if (!String(a, a.lineWord2_)) return false;
        if (a.lineWord2_.size() > 64) {
            a.ReportError("ZXF stub too long! Only 64 characters allowed!");
            return false;
        }
        a.settings_.ZxfStub = a.lineWord2_;
        return true;
    }
    static bool OutFill(Assembler& a, std::uint32_t) {
        return SetNumber(a, a.settings_.OutputFillSize);
    }
    static bool OutLimit(Assembler& a, std::uint32_t) {
        return SetNumber(a, a.settings_.OutputSizeLimit);
    }
    // arg: row of kOutputFormats
    static bool Format(Assembler& a, std::uint32_t row) {
        const OutputFormat& f = kOutputFormats[row];
        RunSettings& s = a.settings_;
        ApplyOutputFormat(s, f);
        if (s.OutputExtension.empty()) s.OutputExtension = std::string(f.extension);
        return true;
    }
    static bool Model(Assembler& a, std::uint32_t) {
        std::string& name = a.lineWord2_;
        if (!a.ReadDirectiveName(name)) return false;
        const ModelRow* model = nullptr;
        for (const ModelRow& m : kModels) {
            if (m.name == name) model = &m;
        }
        if (model == nullptr) {
            a.ReportError(Quoted(name) + " is not a valid model!");
            return false;
        }
        for (std::size_t i = 0; i < 6; ++i) {
            a.code_.SetModel(static_cast<std::uint8_t>(i), model->use32, model->round[i],
                             model->write[i]);
        }
        return true;
    }

    static DirTable Table();
    static const DirTable& All() {
        static const DirTable kDirs = Table();
        return kDirs;
    }
};

DirTable Assembler::Directives::Table() {
    using D = Directives;
    DirTable t;
    auto add = [&](std::initializer_list<std::string_view> words, DirHandler handler,
                   std::uint32_t arg = 0) {
        for (const std::string_view w : words) t.emplace(w, DirWord{handler, arg});
    };
    add({"ECHO", "@ECHO"}, D::Echo);
    add({"WARNING", "@WARNING"}, D::Warning);
    add({"ERROR", "@ERROR"}, D::Error);
    add({"DEFINE", ".DEFINE"}, D::Define);
    add({"BYTE", ".BYTE"}, D::Storage, 1);
    add({"WORD", ".WORD", "INTEGER", ".INTEGER"}, D::Storage, 2);
    add({"DWORD", ".DWORD"}, D::Storage, 4);
    add({"INT64", ".INT64", "QWORD", ".QWORD"}, D::Storage, 8);
    add({"ALIAS", ".ALIAS"}, D::Alias);
    add({"ALIASCHAR", ".ALIASCHAR"}, D::AliasChar);
    add({"ADDRELOC", ".ADDRELOC"}, D::AddReloc);
    add({"ROUND", ".ROUND"}, D::Round);
    add({"FILLTO", ".FILLTO"}, D::FillTo);
    add({"ROUNDSEG", ".ROUNDSEG"}, D::RoundSeg);
    add({"STACK", ".STACK"}, D::Stack);
    add({"ORG", ".ORG"}, D::Org);
    add({"LIMIT", ".LIMIT"}, D::Limit);
    add({"FILLSEG", ".FILLSEG"}, D::FillSeg);
    add({"USE16", ".USE16"}, D::Use16);
    add({"USE32", ".USE32"}, D::Use32);
    add({"RESETSEG", ".RESETSEG"}, D::ResetSeg);
    add({"WRITESEG", ".WRITESEG"}, D::WriteSeg);
    add({"OUTPUTTEXT", ".OUTPUTTEXT"}, D::OutText);
    add({"OUTPUTBYTE", ".OUTPUTBYTE"}, D::OutNumber, kCodeByte);
    add({"OUTPUTWORD", ".OUTPUTWORD"}, D::OutNumber, kCodeWord);
    add({"OUTPUTDWORD", ".OUTPUTDWORD"}, D::OutNumber, kCodeDword);
    add({"OUTPUTREL8", ".OUTPUTREL8"}, D::OutRef, kRel8Name);
    add({"OUTPUTREL16", ".OUTPUTREL16"}, D::OutRef, kRel8Name + 1);
    add({"OUTPUTREL32", ".OUTPUTREL32"}, D::OutRef, kRel32Name);
    add({"OUTPUTMEM8", ".OUTPUTMEM8"}, D::OutRef, kMem8Name);
    add({"OUTPUTMEM16", ".OUTPUTMEM16"}, D::OutRef, kMem16Name);
    add({"OUTPUTMEM32", ".OUTPUTMEM32"}, D::OutRef, kMem32Name);
    add({"OUTPUTBYTEREG", ".OUTPUTBYTEREG"}, D::OutByteReg);
    add({"OUTPUTMODRM", ".OUTPUTMODRM"}, D::OutModRM);
    add({"OUTPUTMODRMDIGIT", ".OUTPUTMODRMDIGIT"}, D::OutModRMDigit);
    add({"OUTPUTMODRMSPECIAL", ".OUTPUTMODRMSPECIAL"}, D::OutModRMSpecial);
    add({".CODE", "CODESEG"}, D::Segment, 0);
    add({".DATA", "DATASEG"}, D::Segment, 1);
    add({".SSEG", "SSEG"}, D::Segment, 2);
    add({".BSS", "BSS"}, D::Segment, 3);
    add({".FSEG", "FSEG"}, D::Segment, 4);
    add({".GSEG", "GSEG"}, D::Segment, 5);
    add({".086", "P086", ".80086"}, D::Processor, 0);
    add({".186", "P186", ".80186"}, D::Processor, 1);
    add({".286", "P286", ".80286"}, D::Processor, 2);
    add({".386", "P386", ".80386"}, D::Processor, 3);
    add({".486", "P486", ".80486"}, D::Processor, 4);
    add({".586", "P586", ".80586"}, D::Processor, 5);
    add({".586P", "P586P", ".80586P"}, D::Processor, 6);
    add({"OUTNAME", ".OUTNAME"}, D::OutName);
    add({"EXT", ".EXT"}, D::Ext);
    add({".ZXFSTRING"}, D::ZxfString);
    add({".ZXFSTUB"}, D::ZxfStub);
    add({"OUTFILL", ".OUTFILL"}, D::OutFill);
    add({"OUTLIMIT", ".OUTLIMIT"}, D::OutLimit);
    add({".BIN"}, D::Format, 0);
    add({".COM"}, D::Format, 1);
    add({".BOOT"}, D::Format, 2);
    add({".EXE"}, D::Format, 3);
    add({".ZXF"}, D::Format, 4);
    add({"MODEL", ".MODEL"}, D::Model);
    return t;
}

bool Assembler::ReadDirectiveName(std::string& name) {
    name = GetToken();
    if (name.empty()) {
        ReportError("Name expected!");
        return false;
    }
    return true;
}

bool Assembler::DefineStorage(std::uint32_t kind, std::uint32_t count) {
    std::string& name = lineWord2_;
    if (!ReadDirectiveName(name)) return false;
    if (idents_.Find(name) >= 0) {
        ReportError("Identifier already exists " + Quoted(name) + "!");
        return false;
    }
    const std::uint32_t size = (kind == kCodeByte ? 1 : kind == kCodeWord ? 2 : 4) * count;
    if (!CheckGrowth(code_.Current(), size)) return false;
    if (kind == kDefinedName) {
        idents_.AddDefinedName(name, code_.CurrentLocation(false));
        return true;
    }
    idents_.AddMemoryName(name, code_.CurrentLocation(true));
    EmitCode(kCurrentSegment, kind, {}, 0, 0, 0, count);
    AdvanceLocation(size);
    return true;
}

bool Assembler::EmitOutputItem(std::uint32_t kind, std::uint32_t value) {
    const std::uint32_t size = kind == kCodeByte ? 1 : kind == kCodeWord ? 2 : 4;
    if (!CheckGrowth(code_.Current(), size)) return false;
    EmitCode(kCurrentSegment, kind, {}, value, 0, 0);
    AdvanceLocation(size);
    return true;
}

bool Assembler::IsDirectiveWord(std::string_view word) {
    return Directives::All().contains(word);
}

bool Assembler::ProcessDirective() {
    const DirTable& dirs = Directives::All();
    // Directive words by first character, length and last character: most other words
    // (mnemonics, INSTR) need no lookup.
    static const std::array<std::uint32_t, 256 * 32> kShapes = [] {
        std::array<std::uint32_t, 256 * 32> shapes{};
        for (const auto& entry : Directives::All()) {
            shapes[ShapeKey(entry.first)] |= LastCharBit(entry.first);
        }
        return shapes;
    }();
    if (lineWord1_.empty() || (kShapes[ShapeKey(lineWord1_)] & LastCharBit(lineWord1_)) == 0) {
        return false;
    }
    const auto it = dirs.find(lineWord1_);
    if (it == dirs.end()) return false;
    return it->second.handler(*this, it->second.arg) && !LineFailed();
}

} // namespace con
