// Conditional assembly: the IF family, .ELSE and .ENDIF; their blocks are kept by the source
// frame (conCond.h).
#include <unordered_map>

#include "conAssembler.h"

namespace con {

namespace {

// A condition: reads its operands from the line and tells whether the block is assembled;
// an error is reported through the line's error flag.
using CondTest = bool (*)(Assembler&, std::uint8_t arg);

struct CondWord {
    CondTest test;
    std::uint8_t arg;
};

using CondTable = std::unordered_map<std::string_view, CondWord, NameHash, NameEqual>;

bool FoldedEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpperChar(a[i]) != UpperChar(b[i])) return false;
    }
    return true;
}

struct CompareOp {
    std::string_view name;
    bool (*holds)(std::uint32_t left, std::uint32_t right);
};
constexpr CompareOp kCompareOps[] = {
    {"EQ", [](std::uint32_t l, std::uint32_t r) { return l == r; }},
    {"GE", [](std::uint32_t l, std::uint32_t r) { return l >= r; }},
    {"GT", [](std::uint32_t l, std::uint32_t r) { return l > r; }},
    {"LE", [](std::uint32_t l, std::uint32_t r) { return l <= r; }},
    {"LT", [](std::uint32_t l, std::uint32_t r) { return l < r; }},
    {"NE", [](std::uint32_t l, std::uint32_t r) { return l != r; }},
};

} // namespace

void Assembler::PushIf(bool state) {
    if (!Frame().ifs.Push(state)) ReportError("Too many IFs!");
}

// The condition tests; a nested class, so that they reach the assembler's own helpers.
struct Assembler::Conditions {
    // The comparison operator and the right value of .IF and the counter tests.
    static bool Compare(Assembler& a, std::uint32_t left) {
        const std::string op = a.GetToken();
        if (op.empty()) {
            a.ReportError("Operator expected!");
            return false;
        }
        const CompareOp* found = nullptr;
        for (const CompareOp& c : kCompareOps) {
            if (op == c.name) found = &c;
        }
        if (found == nullptr) {
            a.ReportError("Invalid operator " + Quoted(op) + "!");
            return false;
        }
        std::uint32_t right = 0;
        return a.ParseRangedValue(0, right) && found->holds(left, right);
    }
    static bool RequiredName(Assembler& a, std::string& name) {
        name = a.GetToken();
        if (name.empty()) a.ReportError("Name expected!");
        return !name.empty();
    }

    static bool If(Assembler& a, std::uint8_t) {
        std::uint32_t left = 0;
        return a.ParseRangedValue(0, left) && Compare(a, left);
    }
    // arg: the test of the value (kTrue ...)
    enum ValueTest : std::uint8_t { kTrue, kFalse, kByte, kWord, kDword };
    static bool Value(Assembler& a, std::uint8_t test) {
        std::uint32_t value = 0;
        if (!a.ParseRangedValue(0, value)) return false;
        switch (test) {
        case kTrue:
            return value != 0;
        case kFalse:
            return value == 0;
        case kByte:
            return value < 256;
        case kWord:
            return value < 65536;
        default:
            return true;
        }
    }
    // arg: 1 when the test is for a blank parameter
    static bool Blank(Assembler& a, std::uint8_t blank) {
        std::uint32_t n = 0;
        if (!a.ParseRangedValue(0, n)) return false;
        if (n > 15) {
            a.ReportError("Invalid parameter (index 0 to 15 expected)!");
            return false;
        }
        const TSourceFrame& f = a.Frame();
        if (!f.isMacro) {
            a.ReportError("This instruction can only be used inside a Macro!");
            return false;
        }
        return f.parameters[n].empty() == (blank != 0);
    }
    // arg: 1 when the test is for different words; two absent words count as different
    static bool Differ(Assembler& a, std::uint8_t differ) {
        const std::string first = a.GetToken();
        const std::string second = a.GetToken();
        if (first.empty() && second.empty()) return differ != 0;
        return FoldedEqual(first, second) != (differ != 0);
    }
    static bool NameEqu(Assembler& a, std::uint8_t) {
        std::string name;
        if (!RequiredName(a, name)) return false;
        std::string text;
        return a.ParseStringExpr(text) && FoldedEqual(name, text);
    }
    // arg: 1 when the test is for a defined name
    static bool Defined(Assembler& a, std::uint8_t defined) {
        std::string name;
        if (!RequiredName(a, name)) return false;
        return (a.idents_.Find(name) >= 0) == (defined != 0);
    }
    static bool Name(Assembler& a, std::uint8_t) { return !a.GetToken().empty(); }
    // arg: the identifier kind of the equate
    static bool Equate(Assembler& a, std::uint8_t kind) {
        std::string name;
        if (!RequiredName(a, name)) return false;
        const TIdentData* d = a.idents_.FindData(name);
        return d != nullptr && d->kind == kind;
    }
    // arg: output kind
    static bool Format(Assembler& a, std::uint8_t kind) {
        a.GetToken();
        return a.settings_.OutputKind == kind;
    }
    // arg: segment index
    static bool Segment(Assembler& a, std::uint8_t segment) {
        a.GetToken();
        return a.code_.Current() == segment;
    }
    // arg: lowest level
    static bool Processor(Assembler& a, std::uint8_t level) {
        a.GetToken();
        return a.settings_.ProcessorLevel >= level;
    }
    // arg: row of kRegTests
    static bool Register(Assembler& a, std::uint8_t row) {
        using Test = bool (*)(std::string_view);
        static constexpr Test kRegTests[] = {IsStdRegName,  IsReg8Name,     IsReg16Name,
                                             IsReg32Name,   IsSegRegName,   IsCtrlRegName,
                                             IsTestRegName, IsDebugRegName, IsAnyRegName};
        std::string name;
        return RequiredName(a, name) && kRegTests[row](name);
    }
    static bool CounterIndexIs(Assembler& a, std::uint8_t) {
        return Compare(a, a.statements_.CounterIndex());
    }
    static bool CounterValueIs(Assembler& a, std::uint8_t) {
        return Compare(a, a.statements_.Counter());
    }

    static const CondWord* Find(const std::string& word) {
        using C = Conditions;
        static const CondTable kWords = {
            {".IF", {C::If, 0}},
            {".IFTRUE", {C::Value, kTrue}},
            {".IFFALSE", {C::Value, kFalse}},
            {".IFB", {C::Blank, 1}},
            {".IFNB", {C::Blank, 0}},
            {".IFDIFI", {C::Differ, 1}},
            {".IFIDNI", {C::Differ, 0}},
            {".IFNAMEEQU", {C::NameEqu, 0}},
            {".IFDEF", {C::Defined, 1}},
            {".IFNDEF", {C::Defined, 0}},
            {".IFNAME", {C::Name, 0}},
            {".IFEQU", {C::Equate, kValueEquate}},
            {".IFEQUSTR", {C::Equate, kStringEquate}},
            {".IFBYTE", {C::Value, kByte}},
            {".IFWORD", {C::Value, kWord}},
            {".IFDWORD", {C::Value, kDword}},
            {".IFZXF", {C::Format, 7}},
            {".IFBIN", {C::Format, 0}},
            {".IFCOM", {C::Format, 1}},
            {".IFBOOT", {C::Format, 2}},
            {".IFEXE", {C::Format, 3}},
            {".IFCODE", {C::Segment, 0}},
            {".IFDATA", {C::Segment, 1}},
            {".IFBSS", {C::Segment, 3}},
            {".IFSSEG", {C::Segment, 2}},
            {".IFFSEG", {C::Segment, 4}},
            {".IFGSEG", {C::Segment, 5}},
            {".IF186", {C::Processor, 1}},
            {".IF286", {C::Processor, 2}},
            {".IF386", {C::Processor, 3}},
            {".IF486", {C::Processor, 4}},
            {".IF586", {C::Processor, 5}},
            {".IF586P", {C::Processor, 6}},
            {".IFSTDREG", {C::Register, 0}},
            {".IFREG8", {C::Register, 1}},
            {".IFREG16", {C::Register, 2}},
            {".IFREG32", {C::Register, 3}},
            {".IFSEGREG", {C::Register, 4}},
            {".IFCTRLREG", {C::Register, 5}},
            {".IFTESTREG", {C::Register, 6}},
            {".IFDEBUGREG", {C::Register, 7}},
            {".IFANYREG", {C::Register, 8}},
            {".IFCOUNTER.INDEX", {C::CounterIndexIs, 0}},
            {".IFCOUNTER.VALUE", {C::CounterValueIs, 0}},
        };
        const auto it = kWords.find(word);
        return it == kWords.end() ? nullptr : &it->second;
    }
};

bool Assembler::HandleElse() {
    if (Frame().ifs.Else()) return true;
    ReportError("ELSE without IF!");
    return false;
}

bool Assembler::HandleEndIf() {
    if (Frame().ifs.EndIf()) return true;
    ReportError("ENDIF without IF!");
    return false;
}

bool Assembler::HandleConditional() {
    const std::string& w = lineWord1_;
    if (w.size() < 3 || w[0] != '.') return false;
    if (WordIs(w, ".ELSE")) return HandleElse();
    if (WordIs(w, ".ENDIF")) return HandleEndIf();
    const CondWord* cw = Conditions::Find(w);
    if (cw == nullptr) return false;
    TSourceFrame& f = Frame();
    if (!f.ifs.Active()) {
        PushIf(false);
        f.position = f.length + 1; // the condition is not read
        return true;
    }
    const bool result = cw->test(*this, cw->arg);
    if (LineFailed()) return false;
    PushIf(result);
    return !LineFailed();
}

} // namespace con
