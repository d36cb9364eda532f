// Expressions: precedence, literals, named values, strings and range checks.
#include <gtest/gtest.h>

#include "con_support.h"

namespace {

using contest::LineFixture;

struct ExprCase {
    const char* text;
    std::uint32_t value; // checked when no message is expected
    const char* message; // "" for none
    std::uint8_t range = 0;
};

void Check(LineFixture& f, const ExprCase& c) {
    auto& a = f.Line(c.text);
    std::uint32_t value = 0;
    const bool goesOn = static_cast<bool>(a.ParseRangedValue(c.range, value));
    EXPECT_EQ(goesOn, !a.LineFailed()) << c.text;
    if (*c.message == '\0') {
        EXPECT_TRUE(goesOn) << c.text << " -> " << f.Text();
        EXPECT_EQ(value, c.value) << c.text;
    } else {
        EXPECT_FALSE(goesOn) << c.text;
        EXPECT_NE(f.Text().find(c.message), std::string::npos) << c.text << " -> " << f.Text();
    }
}

TEST(ConExpr, OperatorsAndPrecedence) {
    const ExprCase cases[] = {
        {"2+3*4", 14, ""},
        {"2*3^2", 18, ""},
        {"-2^2", 4, ""},
        {"10 SHL 1 + 1", 21, ""},
        {"(1+2)*3", 9, ""},
        {"7 DIV 2", 3, ""},
        {"7 mod 2", 1, ""},
        {"1 SHL 33", 2, ""},
        {"(0 - 1) SHR 28", 15, ""},
        {"0 - 1 SHR 28", 0, ""},
        {"-10 / 2", 2147483643u, ""},
        {"5 ^ 0", 0, ""},
        {"5 ^ 1", 5, ""},
        {"2 ^ 31", 2147483648u, ""},
        {"+-5", 4294967291u, ""},
        {"[2]+[3]", 5, ""},
        {"65536*65536", 0, ""},
        {"8 / 0", 0, "Divide by 0!"},
        {"8 MOD 0", 0, "Divide by 0!"},
        {"(1+2", 0, ") expected!"},
        {"--1", 0, "Value expected!"},
        {"", 0, "Value expected!"},
    };
    LineFixture f;
    for (const ExprCase& c : cases) Check(f, c);
    std::uint32_t want = 1; // 3^40 modulo 2^32
    for (int i = 0; i < 40; ++i) want *= 3u;
    Check(f, {"3 ^ 40", want, ""});
}

TEST(ConExpr, Literals) {
    const ExprCase cases[] = {
        {"0FFh", 255, ""},
        {"0xff", 255, ""},
        {"0XfF", 255, ""},
        {"255", 255, ""},
        {"%101", 5, ""},
        {"~17", 15, ""},
        {"2147483647", 2147483647u, ""},
        {"2147483648", 0, "Value expected!"},
        {"18446744073709551617", 0, "Value expected!"}, // 2^64 + 1 must not wrap to 1
        {"00000000002147483647", 2147483647u, ""},
        {"1Ah", 26, ""},
        {"0abch", 0xABC, ""},
        {"123456789ABh", 0x456789ABu, ""}, // modulo 2^32
        {"1A", 0, "\"h\" not found in hexadecimal number!"},
        {"0x", 0, "Hexadecimal value expected!"},
        {"%2", 0, "Binary value expected!"},
        {"~9", 0, "Octal value expected!"},
        {"'AB'", 16961, ""},
        {"\"AB\"", 16961, ""},
        {"''", 0, ""},
        {"'ABCDE'", 0, "String value too long!"},
        {"'A'+1", 0, "String is expected!"},
        {"'AB", 0, "Right \"'\" expected!"},
        {"$$", 0, ""},
    };
    LineFixture f;
    for (const ExprCase& c : cases) Check(f, c);

    auto& a = f.Line("12G");
    std::uint32_t value = 0;
    EXPECT_TRUE(a.ParseRangedValue(0, value));
    EXPECT_EQ(value, 12u);
    EXPECT_EQ(a.CurChar(), 'G');
}

TEST(ConExpr, NamedValues) {
    LineFixture f;
    auto& a = f.assembler;
    a.Idents().AddValueEquate("TEN", 3, 10);
    a.Idents().AddStringEquate("AB", 4, "AB", 2);
    a.Idents().AddStringEquate("LONG", 4, "ABCDE", 5);
    a.Idents().AddLabelName("LBL", 0x20);
    a.Idents().AddMacroName("MAC", 0, 0, 0);
    const ExprCase cases[] = {
        {"TEN*2", 20, ""},
        {"ab", 16706, ""},
        {"OFFSET LBL + 1", 0x21, ""},
        {"OFFSET TEN", 3, ""},
        {"VALUE TEN", 10, ""},
        {"VALUE LBL", 0, ""},
        {"LBL", 0, "Identifier is not an equate \"LBL\"!"},
        {"MAC", 0, "Identifier is not an equate \"MAC\"!"},
        {"LONG", 0, "String equate too long \"LONG\"!"},
        {"NOPE", 0, "Identifier \"NOPE\" does not exists!"},
        {"OFFSET NOPE", 0, "Identifier \"NOPE\" does not exists!"},
        {"OFFSET", 0, "Identifier expected after OFFSET!"},
        {"VALUE 5", 0, "Identifier expected after VALUE!"},
    };
    for (const ExprCase& c : cases) Check(f, c);
}

TEST(ConExpr, LocationCounter) {
    LineFixture f;
    auto& a = f.assembler;
    a.Code().SetLocation(0, 5);
    a.Code().SetOrigin(0x100);
    Check(f, {"$", 5, ""});
    Check(f, {"$+$$", 5, ""});
    EXPECT_EQ(a.Code().CurrentLocation(true), 0x105u);
}

TEST(ConExpr, Ranges) {
    const ExprCase cases[] = {
        {"-128", 4294967168u, "", 1},
        {"255", 255, "", 1},
        {"256", 0, "BYTE value expected (-128 to 255)!", 1},
        {"-129", 0, "BYTE value expected (-128 to 255)!", 1},
        {"-32768", 4294934528u, "", 2},
        {"65535", 65535, "", 2},
        {"65536", 0, "WORD value expected (-32768 to 65535)!", 2},
        {"-32769", 0, "WORD value expected (-32768 to 65535)!", 2},
        {"-1", 4294967295u, "", 3},
    };
    LineFixture f;
    for (const ExprCase& c : cases) Check(f, c);
}

TEST(ConExpr, LeadingOperatorOfATail) {
    struct Case {
        const char* text;
        std::uint8_t op;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"+5", 6, 5},    {"- 2*3", 7, 6}, {"*4", 1, 4}, {"/2", 2, 2},  {"^3", 8, 3},
        {"SHL 2", 4, 2}, {"mod 3", 3, 3}, {"", 0, 0},   {", 1", 0, 0}, {"X", 0, 0},
    };
    LineFixture f;
    for (const Case& c : cases) {
        auto& a = f.Line(c.text);
        std::uint32_t value = 0;
        EXPECT_TRUE(a.ParseExpression(value)) << c.text;
        EXPECT_FALSE(a.LineFailed()) << c.text;
        EXPECT_EQ(a.LastOperator(), c.op) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // Nothing is consumed when no operator follows.
    auto& a = f.Line("  X");
    std::uint32_t value = 0;
    EXPECT_TRUE(a.ParseExpression(value));
    EXPECT_EQ(a.GetToken(), "X");
}

TEST(ConExpr, StringExpressions) {
    LineFixture f;
    auto& a = f.assembler;
    a.Idents().AddValueEquate("N", 0, 4294967295u);
    a.Idents().AddStringEquate("S", 0, "str", 3);
    a.Idents().AddLabelName("L", 0);
    f.Line("'a\"b' + \"c'\" + S + N");
    std::string joined;
    EXPECT_TRUE(a.ParseStringExpr(joined));
    EXPECT_EQ(joined, "a\"bc'str4294967295");
    EXPECT_FALSE(a.LineFailed());

    const std::pair<const char*, const char*> failures[] = {
        {"L", "Identifier is not an equate \"L\"!"},
        {"Q", "Identifier does not exists \"Q\"!"},
        {"'x' +", "String is expected!"},
        {"\"x", "Right \"\"\" expected!"},
    };
    for (const auto& [text, message] : failures) {
        f.Line(text);
        std::string result;
        EXPECT_FALSE(a.ParseStringExpr(result)) << text;
        EXPECT_NE(f.Text().find(message), std::string::npos) << text << " -> " << f.Text();
    }
    a.Idents().AddStringEquate("BIG", 0, std::string(200, 'x'), 200);
    f.Line("BIG + BIG");
    EXPECT_TRUE(a.ParseStringExpr(joined));
    EXPECT_EQ(joined.size(), 255u);
}

TEST(ConExpr, OnlyTheFirstErrorOfALineIsPrinted) {
    LineFixture f;
    auto& a = f.Line("1/0");
    std::uint32_t value = 0;
    EXPECT_FALSE(a.ParseRangedValue(0, value));
    a.ReportError("second");
    a.ReportWarning("still printed");
    EXPECT_EQ(a.Diag().ErrorCount(), 1u);
    EXPECT_EQ(a.Diag().WarningCount(), 1u);
    EXPECT_EQ(f.Text().find("second"), std::string::npos);
    EXPECT_NE(f.Text().find("WARNING: "), std::string::npos);
}

} // namespace
