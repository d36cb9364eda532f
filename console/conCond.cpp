// Conditional assembly: the IF family, .ELSE and .ENDIF, with their state in the source frame.
#include <unordered_map>

#include "conAssembler.h"

namespace con {

namespace {

enum class Cond {
    kIf,
    kTrue,
    kFalse,
    kBlank,
    kNotBlank,
    kDiff,
    kIdent,
    kNameEqu,
    kDef,
    kNotDef,
    kName,
    kEqu,
    kEquStr,
    kByte,
    kWord,
    kDword,
    kFormat,    // argument: output kind
    kSegment,   // argument: segment index
    kProcessor, // argument: lowest level
    kStdReg,
    kReg8,
    kReg16,
    kReg32,
    kSegReg,
    kCtrlReg,
    kTestReg,
    kDebugReg,
    kAnyReg,
    kCounterIndex,
    kCounterValue,
};

struct CondWord {
    Cond cond;
    std::uint8_t arg;
};

const CondWord* FindCondition(const std::string& word) {
    static const std::unordered_map<std::string_view, CondWord, NameHash, NameEqual> kWords = {
        {".IF", {Cond::kIf, 0}},
        {".IFTRUE", {Cond::kTrue, 0}},
        {".IFFALSE", {Cond::kFalse, 0}},
        {".IFB", {Cond::kBlank, 0}},
        {".IFNB", {Cond::kNotBlank, 0}},
        {".IFDIFI", {Cond::kDiff, 0}},
        {".IFIDNI", {Cond::kIdent, 0}},
        {".IFNAMEEQU", {Cond::kNameEqu, 0}},
        {".IFDEF", {Cond::kDef, 0}},
        {".IFNDEF", {Cond::kNotDef, 0}},
        {".IFNAME", {Cond::kName, 0}},
        {".IFEQU", {Cond::kEqu, 0}},
        {".IFEQUSTR", {Cond::kEquStr, 0}},
        {".IFBYTE", {Cond::kByte, 0}},
        {".IFWORD", {Cond::kWord, 0}},
        {".IFDWORD", {Cond::kDword, 0}},
        {".IFZXF", {Cond::kFormat, 7}},
        {".IFBIN", {Cond::kFormat, 0}},
        {".IFCOM", {Cond::kFormat, 1}},
        {".IFBOOT", {Cond::kFormat, 2}},
        {".IFEXE", {Cond::kFormat, 3}},
        {".IFCODE", {Cond::kSegment, 0}},
        {".IFDATA", {Cond::kSegment, 1}},
        {".IFBSS", {Cond::kSegment, 3}},
        {".IFSSEG", {Cond::kSegment, 2}},
        {".IFFSEG", {Cond::kSegment, 4}},
        {".IFGSEG", {Cond::kSegment, 5}},
        {".IF186", {Cond::kProcessor, 1}},
        {".IF286", {Cond::kProcessor, 2}},
        {".IF386", {Cond::kProcessor, 3}},
        {".IF486", {Cond::kProcessor, 4}},
        {".IF586", {Cond::kProcessor, 5}},
        {".IF586P", {Cond::kProcessor, 6}},
        {".IFSTDREG", {Cond::kStdReg, 0}},
        {".IFREG8", {Cond::kReg8, 0}},
        {".IFREG16", {Cond::kReg16, 0}},
        {".IFREG32", {Cond::kReg32, 0}},
        {".IFSEGREG", {Cond::kSegReg, 0}},
        {".IFCTRLREG", {Cond::kCtrlReg, 0}},
        {".IFTESTREG", {Cond::kTestReg, 0}},
        {".IFDEBUGREG", {Cond::kDebugReg, 0}},
        {".IFANYREG", {Cond::kAnyReg, 0}},
        {".IFCOUNTER.INDEX", {Cond::kCounterIndex, 0}},
        {".IFCOUNTER.VALUE", {Cond::kCounterValue, 0}},
    };
    const auto it = kWords.find(word);
    return it == kWords.end() ? nullptr : &it->second;
}

bool FoldedEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpperChar(a[i]) != UpperChar(b[i])) return false;
    }
    return true;
}

} // namespace

void Assembler::PushIf(bool state) {
    TSourceFrame& f = Frame();
    if (!f.ifActive) {
        ++f.skippedIfDepth;
        return;
    }
    if (f.ifDepth >= 64) {
        ReportError("Too many IFs!");
        return;
    }
    ++f.ifDepth;
    f.ifActive = state;
    f.ifStates[f.ifDepth] = state;
}

bool Assembler::HandleConditional() {
    const std::string& w = LineWord1;
    if (w.size() < 3 || w[0] != '.') return false;
    TSourceFrame& f = Frame();
    if (WordIs(w, ".ELSE")) {
        if (f.skippedIfDepth > 0) return true;
        if (f.ifDepth == 0) {
            ReportError("ELSE without IF!");
            return false;
        }
        f.ifActive = !f.ifActive;
        f.ifStates[f.ifDepth] = f.ifActive;
        return true;
    }
    if (WordIs(w, ".ENDIF")) {
        if (f.skippedIfDepth > 0) {
            --f.skippedIfDepth;
            return true;
        }
        if (f.ifDepth == 0) {
            ReportError("ENDIF without IF!");
            return false;
        }
        --f.ifDepth;
        f.ifActive = true;
        f.ifStates[f.ifDepth] = true;
        return true;
    }
    const CondWord* cw = FindCondition(w);
    if (cw == nullptr) return false;
    if (!f.ifActive) {
        PushIf(false);
        f.position = f.length + 1; // the condition is not read
        return true;
    }

    // The comparison operator and the right value of .IF and the counter tests.
    auto compare = [&](std::uint32_t left) {
        const std::string op = GetToken();
        if (op.empty()) {
            ReportError("Operator expected!");
            return false;
        }
        static constexpr std::string_view kOps[] = {"EQ", "GE", "GT", "LE", "LT", "NE"};
        int found = -1;
        for (int i = 0; i < 6; ++i) {
            if (op == kOps[i]) found = i;
        }
        if (found < 0) {
            ReportError("Invalid operator " + Quoted(op) + "!");
            return false;
        }
        const std::uint32_t right = ParseRangedValue(0);
        if (LineErrorFlag) return false;
        switch (found) {
        case 0:
            return left == right;
        case 1:
            return left >= right;
        case 2:
            return left > right;
        case 3:
            return left <= right;
        case 4:
            return left < right;
        default:
            return left != right;
        }
    };
    auto requiredName = [&](std::string& name) {
        name = GetToken();
        if (name.empty()) ReportError("Name expected!");
        return !name.empty();
    };

    bool result = false;
    std::string name;
    switch (cw->cond) {
    case Cond::kIf: {
        const std::uint32_t left = ParseRangedValue(0);
        if (LineErrorFlag) return false;
        result = compare(left);
        break;
    }
    case Cond::kTrue:
    case Cond::kFalse:
    case Cond::kByte:
    case Cond::kWord:
    case Cond::kDword: {
        const std::uint32_t value = ParseRangedValue(0);
        if (LineErrorFlag) return false;
        result = cw->cond == Cond::kTrue    ? value != 0
                 : cw->cond == Cond::kFalse ? value == 0
                 : cw->cond == Cond::kByte  ? value < 256
                 : cw->cond == Cond::kWord  ? value < 65536
                                            : true;
        break;
    }
    case Cond::kBlank:
    case Cond::kNotBlank: {
        const std::uint32_t n = ParseRangedValue(0);
        if (LineErrorFlag) return false;
        if (n > 15) {
            ReportError("Invalid parameter (index 0 to 15 expected)!");
            return false;
        }
        if (!f.isMacro) {
            ReportError("This instruction can only be used inside a Macro!");
            return false;
        }
        result = f.parameters[n].empty() == (cw->cond == Cond::kBlank);
        break;
    }
    case Cond::kDiff:
    case Cond::kIdent: {
        const std::string a = GetToken();
        const std::string b = GetToken();
        const bool same = FoldedEqual(a, b);
        if (a.empty() && b.empty()) {
            result = cw->cond == Cond::kDiff;
        } else {
            result = cw->cond == Cond::kDiff ? !same : same;
        }
        break;
    }
    case Cond::kNameEqu: {
        if (!requiredName(name)) return false;
        const std::string text = ParseStringExpr();
        if (LineErrorFlag) return false;
        result = FoldedEqual(name, text);
        break;
    }
    case Cond::kDef:
    case Cond::kNotDef:
        if (!requiredName(name)) return false;
        result = (FindIdent(name) >= 0) == (cw->cond == Cond::kDef);
        break;
    case Cond::kName:
        result = !GetToken().empty();
        break;
    case Cond::kEqu:
    case Cond::kEquStr: {
        if (!requiredName(name)) return false;
        const TIdentData* d = FindIdentData(name);
        result = d != nullptr && d->kind == (cw->cond == Cond::kEqu ? kValueEquate : kStringEquate);
        break;
    }
    case Cond::kFormat:
        GetToken();
        result = Settings.OutputKind == cw->arg;
        break;
    case Cond::kSegment:
        GetToken();
        result = CurrentSegment() == cw->arg;
        break;
    case Cond::kProcessor:
        GetToken();
        result = Settings.ProcessorLevel >= cw->arg;
        break;
    case Cond::kStdReg:
    case Cond::kReg8:
    case Cond::kReg16:
    case Cond::kReg32:
    case Cond::kSegReg:
    case Cond::kCtrlReg:
    case Cond::kTestReg:
    case Cond::kDebugReg:
    case Cond::kAnyReg: {
        if (!requiredName(name)) return false;
        using Test = bool (*)(std::string_view);
        static constexpr Test kTests[] = {IsStdRegName,  IsReg8Name,     IsReg16Name,
                                          IsReg32Name,   IsSegRegName,   IsCtrlRegName,
                                          IsTestRegName, IsDebugRegName, IsAnyRegName};
        result = kTests[static_cast<int>(cw->cond) - static_cast<int>(Cond::kStdReg)](name);
        break;
    }
    case Cond::kCounterIndex:
        result = compare(CounterIndex);
        break;
    case Cond::kCounterValue:
        result = compare(Counters[CounterIndex & 0xFF]);
        break;
    }
    if (LineErrorFlag) return false;
    PushIf(result);
    return !LineErrorFlag;
}

} // namespace con
