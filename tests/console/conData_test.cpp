// Data lists: every form and size class.
#include <gtest/gtest.h>

#include "con_support.h"

namespace {

using contest::Assemble;

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}
std::string Zeros(std::size_t n) {
    return std::string(n, '\0');
}

TEST(ConData, FormsAndSizes) {
    struct Case {
        const char* source;
        std::string bytes;
    };
    const Case cases[] = {
        {"DB 1,2,3", Bytes({1, 2, 3})},
        {"DB 1+2 , 3 SHL 1,0Fh", Bytes({3, 6, 15})},
        {"DB 'AB',0", Bytes({0x41, 0x42, 0})},
        {"DB \"A\"", "A"},
        {"DW \"AB\"", "AB"},
        {"DW 'AB'", Bytes({'A', 0, 'B', 0})},
        {"DB ?,?", Zeros(2)},
        {"DB ? , ?", Zeros(2)},
        {"DB DUP 0:16", Zeros(16)},
        {"DB DUP 'ab':3", "ababab"},
        {"DB DUP \"x\":2", "xx"},
        {"DB DUP 1:0", ""},
        {"DW DUP 0102h:2", Bytes({2, 1, 2, 1})},
        {"DQ 1", Bytes({1}) + Zeros(7)},
        {"DF 1", Bytes({1}) + Zeros(5)},
        {"DP 1", Bytes({1}) + Zeros(5)},
        {"DT 1", Bytes({1}) + Zeros(9)},
        {"DQ DUP 2:2", Bytes({2}) + Zeros(7) + Bytes({2}) + Zeros(7)},
        {"DT DUP 0:2", Zeros(20)},
        {"DB -1", Bytes({0xFF})},
        {"DB -128, 255", Bytes({0x80, 0xFF})},
        {"DW -32768", Bytes({0, 0x80})},
        {"DD -1", Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {"DD 12345678h", Bytes({0x78, 0x56, 0x34, 0x12})},
        {"DB 1 ; comment", Bytes({1})},
        {"MSG EQUS 'Hi'\nDB MSG", "Hi"},
        {"MSG EQUS 'Hi'\nDW MSG", Bytes({'H', 0, 'i', 0})},
        {"N EQU 5\nDB N\nDB DUP N:1", Bytes({5, 5})},
        {"N EQU 2\nDB DUP 7:N", Bytes({7, 7})},
        {"S EQUS 'ab'\nDW DUP S:2", "baba"}, // the equate's value, last character lowest
        {"N EQU 3\nDB VALUE N, OFFSET N", Bytes({3, 0})},
        {"X DB 1, 2\nY DW OFFSET Y", Bytes({1, 2, 2, 0})},
        // After bytes of the segment, each value joins them lowest byte first.
        {"DB 9\nDW 0102h, 0A0Bh\nDD 12345678h, 1\nDQ 2\nDB 255",
         Bytes({9, 2, 1, 0xB, 0xA, 0x78, 0x56, 0x34, 0x12, 1, 0, 0, 0, 2}) + Zeros(7) +
             Bytes({0xFF})},
        {"DB 9\nDW -32768, 65535\nDD -1", Bytes({9, 0, 0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {".DATA\nWRITESEG ON\nDB 4\n.CODE\nDB 1\nDW 0203h\n.DATA\nDW 0506h",
         Bytes({1, 3, 2, 4, 6, 5})},
    };
    for (const Case& c : cases) {
        const auto r = Assemble(c.source);
        EXPECT_EQ(r.status, 0) << c.source << "\n" << r.text;
        EXPECT_EQ(r.output, c.bytes) << c.source;
    }
}

TEST(ConData, References) {
    struct Case {
        const char* source;
        std::string bytes;
    };
    const Case cases[] = {
        {"L:\nDB 1\nDB L\nDW L+2\nDD L", Bytes({1, 0, 2, 0, 0, 0, 0, 0})},
        {"DW DUP later:2\nlater:", Bytes({4, 0, 4, 0})},
        {"DB later\nlater:", Bytes({1})},
        {"DB 1,2\nDQ here\nhere:", Bytes({1, 2, 10}) + Zeros(7)},
        {"DT there * 2\nthere:", Bytes({20}) + Zeros(9)},
        {"DW fwd\nDD fwd - 1\nfwd EQU 1234h", Bytes({0x34, 0x12, 0x33, 0x12, 0, 0})},
        {"DB seg1\nseg1 SEGMENT\nENDS", Bytes({1})},
        // A reference keeps the identifier it named when the name is deleted and defined again.
        {"DB X\nX EQU 1\nDELETE X\nX EQU 2\nDB X", Bytes({1, 2})},
        {"DB 1\nX DB 2\nDB X SHL 4", Bytes({1, 2, 0x10})},
    };
    for (const Case& c : cases) {
        const auto r = Assemble(c.source);
        EXPECT_EQ(r.status, 0) << c.source << "\n" << r.text;
        EXPECT_EQ(r.output, c.bytes) << c.source;
    }
}

TEST(ConData, Messages) {
    struct Case {
        const char* source;
        const char* message;
        std::string bytesBefore; // items before the error stay in the code store
    };
    const Case cases[] = {
        {"DB \"AB\"", "BYTE value expected (-128 to 255)!", ""},
        {"DB 256", "BYTE value expected (-128 to 255)!", ""},
        {"DB 1, -129", "BYTE value expected (-128 to 255)!", Bytes({1})},
        {"DW -32769", "WORD value expected (-32768 to 65535)!", ""},
        {"DB DUP 7", "\":\" expected!", ""},
        {"DB DUP 'a' 3", "\":\" expected!", ""},
        {"DB DUP x 3", "\":\" expected!", ""},
        {"DB 1 2", "Expected end of line!", Bytes({1})},
        {"DB 'ABCDE'", "", ""},
        {"DB \"ABCDE\"", "String value too long!", ""},
        {"DB OFFSET nothing", "Identifier \"NOTHING\" does not exists!", ""},
        {"DB undefined", "FATAL ERROR: Identifier does not exists \"UNDEFINED\"!", ""},
        {"S EQUS 'x'\nDW S2\nS2 EQUS 'y'", "FATAL ERROR: Identifier has no address \"S2\"!", ""},
        {"DB M\nM MACRO\nENDM", "FATAL ERROR: Identifier has no address \"M\"!", ""},
        {"M MACRO\nENDM\nDB M", "FATAL ERROR: Identifier has no address \"M\"!", ""},
        {"L:\nDW L / 0", "Divide by 0!", ""},
        {"L:\nDW L MOD 0", "Divide by 0!", ""},
        {"DB DUP 0:16777217", "Size limit exceeded!", ""},
        {"DB DUP 0:-1", "Size limit exceeded!", ""},
        {"DD DUP 0:8000000", "Size limit exceeded!", ""},
        {"DB DUP 'ab':9000000", "Size limit exceeded!", ""},
    };
    for (const Case& c : cases) {
        const auto r = Assemble(c.source);
        if (*c.message == '\0') {
            EXPECT_EQ(r.output, "ABCDE") << c.source;
            continue;
        }
        EXPECT_NE(r.text.find(c.message), std::string::npos) << c.source << "\n" << r.text;
        EXPECT_EQ(r.status, 1) << c.source;
        EXPECT_FALSE(r.written) << c.source;
    }
}

TEST(ConData, LargeRepeatsStayCompact) {
    contest::LineFixture f;
    auto& a = f.assembler;
    f.Line("DUP 0:16777216");
    a.ParseDataList(0);
    EXPECT_FALSE(a.LineFailed()) << f.Text();
    EXPECT_EQ(a.Code().Segment(0).Location, 16777216u);
    EXPECT_LE(a.Code().Items().size(), 2u);
    f.Line("1");
    a.ParseDataList(0); // the segment is full
    EXPECT_NE(f.Text().find("Size limit exceeded!"), std::string::npos);
    EXPECT_EQ(a.Code().Segment(0).Location, 16777216u);
}

} // namespace
