// The expression evaluator: literals, operators, precedence, range checks and strings.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "RecordingHost_support.h"
#include "asmEqu.h"
#include "asmMem.h"
#include "asmParse.h"

using enginetest::EngineRun;
using enginetest::SetLine;

namespace {

struct Eval : ::testing::Test {
    enginetest::RecordingHost host;
    engine::Engine e{host};

    // The error text of the first message ("" when none).
    std::string Error() const {
        if (e.Messages.MessageList.empty()) return "";
        const std::string& m = e.Messages.MessageList.front();
        const std::string head = "ERROR: T: ", tail = " Line: [1]";
        if (m.rfind(head, 0) != 0 || m.size() < head.size() + tail.size()) return m;
        return m.substr(head.size(), m.size() - head.size() - tail.size());
    }

    // What a reader gives; the statement goes on exactly when it reported no error.
    template <class T, class Reader> T Read(Reader read) {
        T v{};
        const bool ok = static_cast<bool>(read(v));
        EXPECT_EQ(ok, e.Messages.MessageList.empty());
        return v;
    }
    std::int64_t Expr() {
        return Read<std::int64_t>([&](auto& v) { return engine::EvalExpr(e, v); });
    }
    std::int64_t Factor() {
        return Read<std::int64_t>([&](auto& v) { return engine::EvalFactor(e, v); });
    }
    std::int64_t Sized(std::int32_t size) {
        return Read<std::int64_t>([&](auto& v) { return engine::EvalSized(e, size, v); });
    }
    std::int64_t OperatorTail() {
        return Read<std::int64_t>([&](auto& v) { return engine::EvalOperatorTail(e, v); });
    }
    std::string String() {
        return Read<std::string>([&](auto& v) { return engine::EvalString(e, v); });
    }
    std::string Name() {
        return Read<std::string>([&](auto& v) { return engine::LineGetName(e, v); });
    }
};

struct ExprCase {
    const char* text;
    std::int64_t value; // checked only when error is empty
    const char* error;
};

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

} // namespace

TEST_F(Eval, IntegerExpressions) {
    const ExprCase cases[] = {
        // precedence and associativity
        {"2 + 3 * 4", 14, ""},
        {"(2 + 3) * 4", 20, ""},
        {"10 - 4 - 3", 3, ""},
        {"100 / 10 / 5", 2, ""},
        {"2 ^ 3 ^ 2", 64, ""},
        {"-2 ^ 2", 4, ""},
        {"2 * 3 ^ 2", 18, ""},
        {"+-5", -5, ""},
        {"- 5 + 1", -4, ""},
        {"--5", 0, "Value expected!"},
        {"-+5", 0, "Value expected!"},
        {"(1 + 2", 0, "[ ) ] expected!"},
        {"", 0, "Value expected!"},
        {"*", 0, "Value expected!"},
        // power special cases
        {"2 ^ 0", 0, ""},
        {"2 ^ 1", 2, ""},
        {"2 ^ -1", 2, ""},
        {"3 ^ 4", 81, ""},
        {"2 ^ 64", 0, ""},
        {"3 ^ 40", static_cast<std::int64_t>(12157665459056928801ull), ""},
        // division and modulo
        {"-7 / 2", -3, ""},
        {"-7 MOD 2", -1, ""},
        {"7 mod -2", 1, ""},
        {"7 DIV 2", 3, ""},
        {"7 / 0", 0, "Divide by 0!"},
        {"7 MOD 0", 0, "Modulo by 0!"},
        // shifts: low byte of the count
        {"1 SHL 63", kMin, ""},
        {"1 SHL 64", 0, ""},
        {"1 SHL 127", 0, ""},
        {"1 SHL 128", 1, ""},
        {"1 SHL 161", 2, ""},
        {"1 SHL 256", 1, ""},
        {"-1 SHR 60", 15, ""},
        {"-1 SHR 0", -1, ""},
        {"4 shr 1 shl 3", 16, ""},
        // wrapping
        {"0FFFFFFFFFFFFFFFFh + 2", 1, ""},
        {"7FFFFFFFFFFFFFFFh + 1", kMin, ""},
        {"7FFFFFFFFFFFFFFFh * 2", -2, ""},
        // radixes
        {"0FFh", 255, ""},
        {"10h", 16, ""},
        {"0x1F", 31, ""},
        {"0X1f", 31, ""},
        {"0x", 0, ""},
        {"1F", 0, "Expected [h] after hexadecimal number!"},
        {"0ABC", 0, "Expected [h] after hexadecimal number!"},
        {"%101", 5, ""},
        {"%", 0, "Binary number expected!"},
        {"\xA4"
         "17",
         15, ""},
        {"\xA4"
         "9",
         0, "Octal number expected!"},
        {"2147483647", 2147483647, ""},
        {"2147483648", 0, "Decimal number out of range (0 to 2147483647)!"},
        {"99999999999999999999999", 0, "Decimal number out of range (0 to 2147483647)!"},
        // character constants
        {"'AB'", 16961, ""},
        {"\"A\"", 65, ""},
        {"''", 0, ""},
        {"'1234567'", 0x37363534333231, ""},
        {"'12345678'", 0, "String value too long!"},
        {"'AB", 0, "Expected [ ' ]!"},
        // locations without a segment or section
        {"$", 0, ""},
        {"$$ + 1", 1, ""},
        // names
        {"NOPE", 0, "Identifier not found [NOPE]"},
        {"OFFSET", 0, "Identifier expected after [OFFSET]!"},
        {"SIZE NOPE", 0, "Identifier not found [NOPE]!"},
        {"SIZE ;", 0, "Identifier expected after [SIZE]!"},
        {"ABC + 1", 0, "Identifier not found [ABC]"},
    };
    for (const ExprCase& c : cases) {
        SetLine(e, c.text);
        const std::int64_t v = Expr();
        EXPECT_EQ(Error(), c.error) << c.text;
        if (*c.error == '\0') {
            EXPECT_EQ(v, c.value) << c.text;
            EXPECT_TRUE(engine::AtEndOfLine(e)) << c.text;
        }
    }
}

// A factor's number: the plain decimal ones are read on a short path, which must stop, value
// and complain exactly where the evaluator's literal reading does.
TEST_F(Eval, FactorNumbersAndWhereTheyEnd) {
    struct Case {
        const char* text;
        std::int64_t value;
        const char* error;
        char next; // the character after the factor
    };
    const Case cases[] = {
        {"  61  255", 61, "", ' '},
        {"8", 8, "", '\r'},
        {"7,8", 7, "", ','},
        {"12.5", 12, "", '.'},
        {"12;x", 12, "", ';'},
        {"12G", 12, "", 'G'},
        {"12h", 0x12, "", '\r'},
        {"12H+1", 0x12, "", '+'},
        {"1Fh", 0x1F, "", '\r'},
        {"0x1F,", 0x1F, "", ','},
        {"12A", 0, "Expected [h] after hexadecimal number!", 'A'},
        {"999999999", 999999999, "", '\r'},
        {"2147483647", 2147483647, "", '\r'},
        {"2147483648", 0, "Decimal number out of range (0 to 2147483647)!", '\r'},
        {"0000000000012", 12, "", '\r'},
    };
    for (const Case& c : cases) {
        SetLine(e, c.text);
        const std::int64_t v = Factor();
        EXPECT_EQ(Error(), c.error) << c.text;
        if (*c.error == '\0') {
            EXPECT_EQ(v, c.value) << c.text;
            EXPECT_EQ(engine::LineChar(e), c.next) << c.text;
        }
    }
    // A character alias may turn what follows the digits into a suffix.
    SetLine(e, "12Z");
    engine::DefineCharAlias(e.Aliases, 'Z', 'h');
    EXPECT_EQ(Factor(), 0x12);
    EXPECT_EQ(Error(), "");
}

// A sized expression that is one number is read on a short path, which must value, stop and
// complain exactly where the evaluator does (past the blanks after what it read).
TEST_F(Eval, SizedNumbersAndWhereTheyEnd) {
    struct Case {
        const char* text;
        std::int64_t value;
        const char* error;
        char next;
    };
    const Case cases[] = {
        {"  61  ", 61, "", '\r'},
        {"61 , 2", 61, "", ','},
        {"0FFh;x", 255, "", ';'},
        {"1Fh:", 31, "", ':'},
        {"5]", 5, "", ']'},
        {"12h+1", 0x13, "", '\r'},
        {"12 - 1", 11, "", '\r'},
        {"2 * 3", 6, "", '\r'},
        {"8 / 2", 4, "", '\r'},
        {"2 ^ 3", 8, "", '\r'},
        {"7 MOD 4", 3, "", '\r'},
        {"7 shl 1", 14, "", '\r'},
        {"12 X", 12, "", 'X'},
        {"0FFhX", 255, "", 'X'},
        {"12 ~~", 0, "Illegal use of [ ~ ]!", '\r'},
        {"0x1F]", 31, "", ']'},
        {"12x", 12, "", 'x'},
        {"12A", 0, "Expected [h] after hexadecimal number!", '\r'},
        {"999999999", 999999999, "", '\r'},
        {"1234567890", 1234567890, "", '\r'},
        {"2147483648", 0, "Decimal number out of range (0 to 2147483647)!", '\r'},
        {"", 0, "Value expected!", '\r'},
    };
    for (const Case& c : cases) {
        SetLine(e, c.text);
        e.Parse.LastOperator = 3;
        const std::int64_t v = Sized(engine::SIZE_DWORD);
        EXPECT_EQ(Error(), c.error) << c.text;
        if (*c.error == '\0') {
            EXPECT_EQ(v, c.value) << c.text;
            EXPECT_EQ(engine::LineChar(e), c.next) << c.text;
            EXPECT_EQ(e.Parse.LastOperator, 0) << c.text;
        }
    }
    // A character alias may turn what follows the digits into a suffix.
    SetLine(e, "12Z");
    engine::DefineCharAlias(e.Aliases, 'Z', 'h');
    EXPECT_EQ(Sized(engine::SIZE_NONE), 0x12);
    EXPECT_EQ(Error(), "");
}

// The short path's value of a number is the evaluator's: in parentheses the same number takes
// the long way. Letters of either case, and more digits than a value holds (they wrap).
TEST_F(Eval, SizedNumbersValueAsTheEvaluatorDoes) {
    for (const char* text :
         {"0", "7", "123456789", "0abcdefh", "0ABCDEFh", "0aBc12h", "10h", "0FFFFFFFFFFFFFFFFh",
          "1123456789ABCDEF0h", "000000000000000000001h"}) {
        SetLine(e, text);
        const std::int64_t shortPath = Sized(engine::SIZE_NONE);
        EXPECT_EQ(Error(), "") << text;
        SetLine(e, std::string("(") + text + ")");
        EXPECT_EQ(shortPath, Sized(engine::SIZE_NONE)) << text;
        EXPECT_EQ(Error(), "") << text;
    }
}

TEST_F(Eval, ApplyOperatorNeverOverflows) {
    struct Case {
        std::int32_t op;
        std::int64_t l, r, result;
    };
    const Case cases[] = {
        {engine::OP_DIV, kMin, -1, kMin},
        {engine::OP_MOD, kMin, -1, 0},
        {engine::OP_MUL, kMin, -1, kMin},
        {engine::OP_SUB, kMin, 1, kMax},
        {engine::OP_ADD, kMax, 1, kMin},
        {engine::OP_POW, -1, kMax, -1},
        {engine::OP_POW, 2, 62, std::int64_t{1} << 62},
        {engine::OP_SHL, 1, -1, std::int64_t{1} << 31}, // low byte 255: 255 mod 32 = 31
        {engine::OP_SHR, kMin, 63, 1},
        {99, 5, 6, 5},
        {engine::OP_NONE, 5, 6, 5},
    };
    SetLine(e, "");
    for (const Case& c : cases)
        EXPECT_EQ(engine::ApplyOperator(e, c.op, c.l, c.r), c.result) << c.op << " " << c.l;
    // A huge exponent is computed at once.
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(engine::ApplyOperator(e, engine::OP_POW, 3, kMax), -6148914691236517205);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(100));
    EXPECT_EQ(Error(), "");
}

TEST_F(Eval, StatementStopsAtItsFirstError) {
    SetLine(e, "1 / 0 + NOPE");
    Expr();
    EXPECT_EQ(e.Messages.MessageList.size(), 1u);
    EXPECT_EQ(Error(), "Divide by 0!");
}

TEST_F(Eval, SizedRangeChecks) {
    struct Case {
        std::int32_t size;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {1, "-128", ""},
        {1, "255", ""},
        {1, "256", "BYTE out of range (-128 to +255)!"},
        {1, "-129", "BYTE out of range (-128 to +255)!"},
        {2, "-32768", ""},
        {2, "65535", ""},
        {2, "65536", "WORD out of range (-32768 to +65535)!"},
        {2, "-32769", "WORD out of range (-32768 to +65535)!"},
        {3, "0FFFFFFFFh", ""},
        {3, "-2147483647 - 1", ""},
        {3, "100000000h", "DWORD out of range (-2147483648 to +4294967295)!"},
        {3, "-2147483647 - 2", "DWORD out of range (-2147483648 to +4294967295)!"},
        {5, "0FFFFFFFFFFFFh", ""},
        {5, "1000000000000h", "48-BIT out of range (-140737488355328 to +281474976710655)!"},
        {5, "-800000000000h", ""},
        {5, "-800000000001h", "48-BIT out of range (-140737488355328 to +281474976710655)!"},
        {0, "0FFFFFFFFFFFFFFFFh", ""},
        {4, "0FFFFFFFFFFFFFFFFh", ""},
        {6, "0FFFFFFFFFFFFFFFFh", ""},
    };
    for (const Case& c : cases) {
        SetLine(e, c.text);
        e.Parse.LastOperator = 3;
        Sized(c.size);
        EXPECT_EQ(Error(), c.error) << c.size << " " << c.text;
        EXPECT_EQ(e.Parse.LastOperator, 0);
    }
}

TEST_F(Eval, OperatorTail) {
    struct Case {
        const char* text;
        std::int32_t op;
        std::int64_t value;
    };
    const Case cases[] = {
        {"+ 4", 1, 4},   {"- 2 * 3", 2, 6}, {"* 3", 3, 3},   {"/ 2", 4, 2},
        {"DIV 2", 4, 2}, {"MOD 3", 5, 3},   {"^ 2", 6, 2},   {"SHL 1", 7, 1},
        {"shr 8", 8, 8}, {"", 0, 0},        {"FOO 3", 0, 0},
    };
    for (const Case& c : cases) {
        SetLine(e, c.text);
        EXPECT_EQ(OperatorTail(), c.value) << c.text;
        EXPECT_EQ(e.Parse.LastOperator, c.op) << c.text;
        EXPECT_EQ(Error(), "") << c.text;
    }
    SetLine(e, "FOO 3");
    OperatorTail();
    EXPECT_EQ(Name(), "FOO"); // position returned to the name
}

TEST_F(Eval, StringExpressions) {
    struct Case {
        const char* text;
        const char* result;
        const char* error;
    };
    const Case cases[] = {
        {"\"A\" + #66", "AB", ""},
        {"'x' + 10h + \"y\"", "x16y", ""},
        {"#0FFh", "\xFF", ""},
        {"#256", "", "ASCII out of range (0-255)!"},
        {"#-1", "", "Value expected!"},
        {"#(0-1)", "", "Value expected!"},
        {"\"a\" \"b\"", "a", ""},
        {"5", "5", ""},
        {"", "", "Expected String!"},
        {"+", "", "Expected String!"},
        {"\"a\" + ", "a", "Expected String!"},
        {"NOPE", "", "Identifier not found [NOPE]!"},
        {"OFFSET", "", "Identifier expected after [OFFSET]!"},
        {"SIZE NOPE", "", "Identifier not found [NOPE]!"},
    };
    for (const Case& c : cases) {
        SetLine(e, c.text);
        EXPECT_EQ(String(), c.result) << c.text;
        EXPECT_EQ(Error(), c.error) << c.text;
    }
}

TEST(EvalRuns, CharacterItemsOfStatementStringsAreRangeChecked) {
    // The "#" item in the strings of ECHO, ERROR and INCLUDE.
    EngineRun r;
    r.Assemble("ECHO \"a\" + #66 + #0FFh\nECHO \"a\" + #256\nERROR \"x\" + #300\n"
               "INCLUDE \"f\" + #1000\nECHO #256\n");
    EXPECT_EQ(
        r.BodyWithMainAsM(),
        (std::vector<std::string>{"aB\xFF", enginetest::MainError("ASCII out of range (0-255)!", 2),
                                  enginetest::MainError("ASCII out of range (0-255)!", 3),
                                  enginetest::MainError("ASCII out of range (0-255)!", 4),
                                  enginetest::MainError("ASCII out of range (0-255)!", 5)}));
}

TEST(EvalNames, EquatesInExpressionsAndStrings) {
    EngineRun r;
    r.Assemble("N EQU 12\nS EQUS \"hello\"\nP EQUS \"AB\"\nL8 EQUS \"12345678\"\nLBL:\n"
               "ECHO N + 1\nECHO P + P\nECHO \"<\" + S + \">\" + N\nX = P\nECHO X\n"
               "X = L8\nX = LBL\nX = OFFSET LBL + SIZE S\nECHO X\nECHO LBL\n"
               "F EQU OFFSET LATER\nX = F\nECHO OFFSET LBL\n");
    const std::string n = r.MainPath();
    auto err = [&](const std::string& m, int line) {
        return "ERROR: " + n + ": " + m + " Line: [" + std::to_string(line) + "]";
    };
    EXPECT_EQ(r.Body(), (std::vector<std::string>{"121", "ABAB", "<hello>12", "16961",
                                                  err("String equate too long [L8]", 11),
                                                  err("Identifier is not an equate [LBL]!", 12),
                                                  "5", err("Identifier is not an Equate!", 15),
                                                  err("Incompatible equate type [F]!", 17), "0"}));
}

TEST_F(Eval, DeepParenthesesAreRefusedInsteadOfExhaustingTheStack) {
    const struct {
        std::size_t depth;
        const char* error;
    } cases[] = {{256, ""},
                 {257, "Expression nested too deeply!"},
                 {300000, "Expression nested too deeply!"}};
    for (const auto& c : cases) {
        SetLine(e, std::string(c.depth, '(') + "7" + std::string(c.depth, ')'));
        const std::int64_t v = Expr();
        EXPECT_EQ(Error(), c.error) << c.depth;
        if (*c.error == '\0') {
            EXPECT_EQ(v, 7) << c.depth;
        }
    }
}

TEST(EvalRuns, DeepParenthesesInTheParserBufferAreRefused) {
    EngineRun r;
    r.Assemble("S EQUS \"+" + std::string(300000, '(') + "1\"\n.PARSER SET S\n.PARSER GETCALC V\n");
    ASSERT_EQ(r.Body().size(), 1u);
    EXPECT_NE(r.Body()[0].find("Expression nested too deeply! Line: [3]"), std::string::npos)
        << r.Body()[0];
}
