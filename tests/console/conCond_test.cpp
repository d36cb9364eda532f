// Conditional assembly: every condition form, nesting, skipped regions and the messages.
#include <gtest/gtest.h>

#include "con_support.h"

namespace {

// The bytes "DB 1" (true) or "DB 2" (false) after a condition line.
std::string Decide(const std::string& condition, const std::string& before = "",
                   const std::vector<std::string>& args = {}) {
    const auto r =
        contest::Assemble(before + condition + "\nDB 1\n.ELSE\nDB 2\n.ENDIF\n", "", args);
    EXPECT_EQ(r.errors, 0u) << condition << r.text;
    if (r.output == "\x01") return "true";
    if (r.output == "\x02") return "false";
    return "none";
}

TEST(ConCond, EveryCondition) {
    struct Case {
        std::string condition;
        std::string result;
        std::string before = "";
        std::vector<std::string> args = {};
    };
    const Case cases[] = {
        {".IF 1 EQ 2", "false"},
        {".if 2 eq 2", "true"},
        {".IF -1 GT 0", "true"}, // unsigned
        {".IF 3 GE 3", "true"},
        {".IF 3 LE 2", "false"},
        {".IF 2 LT 3", "true"},
        {".IF 2 NE 2", "false"},
        {".IFTRUE 5", "true"},
        {".IFTRUE 0", "false"},
        {".IFFALSE 0", "true"},
        {".IFBYTE 255", "true"},
        {".IFBYTE -1", "false"},
        {".IFWORD 65535", "true"},
        {".IFWORD 65536", "false"},
        {".IFDWORD -1", "true"},
        {".IFDIFI", "true"},
        {".IFIDNI", "false"},
        {".IFDIFI a A", "false"},
        {".IFDIFI a b", "true"},
        {".IFIDNI abc ABC", "true"},
        {".IFIDNI abc", "false"},
        {".IFNAMEEQU abc 'aBc'", "true"},
        {".IFNAMEEQU abc 'ABD'", "false"},
        {".IFNAMEEQU abc S", "true", "S EQUS 'abc'\n"},
        {".IFDEF X", "true", "X EQU 1\n"},
        {".IFDEF Y", "false", "X EQU 1\n"},
        {".IFNDEF Y", "true"},
        {".IFNAME", "false"},
        {".IFNAME ABC", "true"},
        {".IFEQU X", "true", "X EQU 1\n"},
        {".IFEQU S", "false", "S EQUS 'x'\n"},
        {".IFEQUSTR S", "true", "S EQUS 'x'\n"},
        {".IFBIN", "true"},
        {".IFBIN ignored", "true"},
        {".IFCOM", "false"},
        {".IFCODE", "true"},
        {".IFDATA", "false"},
        {".IFBSS", "false"},
        {".IF186", "false"},
        {".IF586", "true", "", {"-p:586"}},
        {".IF586P", "false", "", {"-p:586"}},
        {".IF586P", "true", "", {"-p:586+"}},
        {".IF386", "true", "", {"-p:486"}},
        {".IFSTDREG EAX", "true"},
        {".IFSTDREG DS", "false"},
        {".IFREG8 AH", "true"},
        {".IFREG8 AX", "false"},
        {".IFREG16 SI", "true"},
        {".IFREG32 ESP", "true"},
        {".IFSEGREG GS", "true"},
        {".IFCTRLREG CR2", "true"},
        {".IFCTRLREG CR1", "false"},
        {".IFTESTREG TR6", "true"},
        {".IFDEBUGREG DR7", "true"},
        {".IFANYREG TR3", "true"},
        {".IFANYREG FOO", "false"},
        {".IFREG16 ax", "true"}, // tokens are upper-cased
        {".IFCOUNTER.INDEX EQ 0", "true"},
        {".IFCOUNTER.INDEX EQ 3", "true", "COUNTER.INDEX 3\n"},
        // A negative index keeps its value; only the counter it selects is its low byte.
        {".IFCOUNTER.INDEX EQ -1", "true", "COUNTER.INDEX -1\n"},
        {".IFCOUNTER.INDEX EQ 255", "false", "COUNTER.INDEX -1\n"},
        {".IFCOUNTER.VALUE EQ 4", "true", "COUNTER.INDEX 255\nCOUNTER.SET 4\nCOUNTER.INDEX -1\n"},
        {".IFCOUNTER.VALUE GE 5", "true", "COUNTER.SET 5\n"},
        {".IFCOUNTER.VALUE LT 5", "false", "COUNTER.SET 5\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decide(c.condition, c.before, c.args), c.result) << c.condition;
    }
}

TEST(ConCond, NestingAndSkippedRegions) {
    struct Case {
        std::string source;
        std::string bytes;
    };
    const Case cases[] = {
        // A skipped IF is not read, and its ENDIF closes only the skipped level.
        {".IF 0 EQ 1\n.IF (((\nDB 1\n.ELSE\nDB 4\n.ENDIF\nDB 3\n.ENDIF\nDB 2\n", "\x02"},
        {".IF 1 EQ 1\n.IF 0 EQ 1\nDB 1\n.ELSE\nDB 3\n.ENDIF\nDB 4\n.ENDIF\nDB 2\n", "\x03\x04\x02"},
        // Each ELSE flips the level.
        {".IFTRUE 0\nDB 1\n.ELSE\nDB 2\n.ELSE\nDB 3\n.ELSE\nDB 4\n.ENDIF\n", "\x02\x04"},
        // Macro parameters.
        {"M MACRO\n.IFB 1\nDB 1\n.ENDIF\n.IFNB 0\nDB 2\n.ENDIF\n.IFB 0\nDB 3\n.ENDIF\nENDM\nM x\n",
         "\x01\x02"},
        // An IF left open in the main source is not reported.
        {".IFTRUE 1\nDB 5\n", "\x05"},
    };
    for (const Case& c : cases) {
        const auto r = contest::Assemble(c.source);
        EXPECT_EQ(r.errors, 0u) << c.source << r.text;
        EXPECT_EQ(r.output, c.bytes) << c.source;
    }
    // 64 levels are accepted, the 65th is refused and opens nothing.
    std::string deep;
    for (int i = 0; i < 64; ++i) deep += ".IFTRUE 1\n";
    auto r = contest::Assemble(deep + "DB 1\n");
    EXPECT_EQ(r.errors, 0u) << r.text;
    r = contest::Assemble(deep + ".IFTRUE 1\nDB 1\n");
    EXPECT_EQ(r.errors, 1u);
    EXPECT_NE(r.text.find("Too many IFs!"), std::string::npos) << r.text;
}

TEST(ConCond, Messages) {
    struct Case {
        std::string source;
        std::string message;
    };
    const Case cases[] = {
        {".ELSE\n", "ELSE without IF!"},
        {".ENDIF\n", "ENDIF without IF!"},
        {".IF 1\n", "Operator expected!"},
        {".IF 1 XX 2\n", "Invalid operator \"XX\"!"},
        {".IF 1 EQ\n", "Value expected!"},
        {".IFDEF\n", "Name expected!"},
        {".IFNAMEEQU 'x'\n", "Name expected!"},
        {".IFSEGREG\n", "Name expected!"},
        {".IFB 16\n", "Invalid parameter (index 0 to 15 expected)!"},
        {".IFB 0\n", "This instruction can only be used inside a Macro!"},
        {".IFTRUE 1 2\n.ENDIF\n", "Expected end of line!"},
        {"M MACRO\n.IFTRUE 1\nENDM\nM\n", "FATAL ERROR: M: IF(s) without ENDIF(s)!"},
    };
    for (const Case& c : cases) {
        const auto r = contest::Assemble(c.source);
        EXPECT_NE(r.text.find(c.message), std::string::npos) << c.source << r.text;
        EXPECT_EQ(r.errors, 1u) << c.source << r.text;
    }
    // After a failed condition no level is open: the ENDIF has no IF.
    const auto r = contest::Assemble(".IF 1 XX 2\nDB 1\n.ENDIF\n");
    EXPECT_EQ(r.errors, 2u) << r.text;
    EXPECT_NE(r.text.find("ENDIF without IF!"), std::string::npos) << r.text;
}

} // namespace
