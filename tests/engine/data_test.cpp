// Data definitions: DB .. DT, ARRAY and INCLUDEBIN.
#include <gtest/gtest.h>

#include <fstream>

#include "SegData_support.h"
#include "asmCode.h"
#include "asmIdent.h"
#include "asmMain.h"
#include "asmSeg.h"

using enginetest::AssembleInSegment;
using enginetest::Bytes;
using enginetest::EngineRun;
using enginetest::ErrorAt;
using enginetest::Fatal;
using enginetest::HexBytes;
using enginetest::Problems;
using Lines = std::vector<std::string>;

namespace {

const engine::TIdent* Find(const EngineRun& r, const std::string& name) {
    const std::int64_t i =
        engine::FindIdentInScope(r.engine, r.engine.Src.SourceStack[0].scope, name);
    return i < 0 ? nullptr : &engine::Ident(r.engine, i);
}

} // namespace

TEST(Data, EverySizeAndForm) {
    struct Case {
        const char* source;
        const char* bytes;
    };
    const Case cases[] = {
        {"DB 1, 2, 255, -128", "01 02 FF 80"},
        {"DB 'A', 0x41, 41h, %101", "41 41 41 05"},
        {"DW 1, -1, 65535", "01 00 FF FF FF FF"},
        {"DD 12345678h, -80000000h", "78 56 34 12 00 00 00 80"},
        {"DQ -2", "FE FF FF FF FF FF FF FF"},
        {"DQ 123456789ABCDEF0h", "F0 DE BC 9A 78 56 34 12"},
        {"DQ 8000000000000000h", "00 00 00 00 00 00 00 80"},
        {"DF 112233445566h", "66 55 44 33 22 11"},
        {"DP -1", "FF FF FF FF FF FF"},
        {"DT -1", "FF FF FF FF FF FF FF FF FF FF"},
        {"DT 1", "01 00 00 00 00 00 00 00 00 00"},
        {"DB \"AB\"", "41 42"},
        {"DB ''", ""},
        {"DW \"AB\"", "41 42 00 00"},
        {"DW 'ABC'", "41 42 43 00"},
        {"DW \"\"", "00 00"},
        {"DD \"A\"", "41 00 00 00"},
        {"DD \"ABCD\"", "41 42 43 44 00 00 00 00"},
        {"DF \"A\"", "41 00 00 00 00 00"},
        {"DT 'A'", "41 00 00 00 00 00 00 00 00 00"},
        {"DB \"AB\" + 13", "41 42 31 33"},
        {"N EQU 7\nS EQUS \"xy\"\nDB \"a\" + N + S + 'z' + $", "61 37 78 79 7A 30"},
        {"DB \"A\", 1, \"B\"", "41 01 42"},
        {"DW 1, \"A\"", "01 00 41 00"},
        {"N EQU 7\nDB 1, N", "01 07"},
        {"N EQU 7\nDB N * 2", "0E"},
        {"N EQU 7\nDB N + 300", "33"},
        {"N EQU 7\nDW N SHL 8", "00 07"},
        {"S EQUS \"hi\"\nDW S", "68 69 00 00"},
        {"S EQUS \"hi\"\nDB S + \"!\"", "68 69 21"},
        {"ARRAY BYTE 0FFh, 4", "FF FF FF FF"},
        {"ARRAY WORD 1, 2", "01 00 01 00"},
        {"ARRAY TENBYTE -1, 1", "FF FF FF FF FF FF FF FF FF FF"},
        {"ARRAY FARPTR 1, 1", "01 00 00 00 00 00"},
        {"DW lab\nlab:", "02 00"},
        {"lab:\nDW 2, lab + 1", "02 00 01 00"},
        {"SEGMENT \"b\" B\nDB 1, 2, 3\nB\nDD C + 4\nDD B", "01 02 03 04 00 00 00 03 00 00 00"},
    };
    for (const Case& c : cases) {
        EngineRun r;
        AssembleInSegment(r, std::string(c.source) + "\n");
        EXPECT_TRUE(Problems(r).empty()) << c.source;
        EXPECT_EQ(r.engine.Segs.SegmentBytes, HexBytes(c.bytes)) << c.source;
    }
}

TEST(Data, Messages) {
    struct Case {
        const char* source; // after the segment line; the error is on its last line
        const char* message;
    };
    const Case cases[] = {
        {"DB 256", "BYTE out of range (-128 to +255)!"},
        {"DB -129", "BYTE out of range (-128 to +255)!"},
        {"DW 65536", "WORD out of range (-32768 to +65535)!"},
        {"DD 100000000h", "DWORD out of range (-2147483648 to +4294967295)!"},
        {"DF 1000000000000h", "48-BIT out of range (-140737488355328 to +281474976710655)!"},
        {"DW x, 1", "Syntax Error! [Expected end of line]!"},
        {"DB 1 2", "Syntax Error! [Expected end of line]!"},
        {"DB", "Value expected!"},
        {"DB \"a\" + nope", "Identifier not found [NOPE]!"},
        {"L:\nDB \"a\" + L", "Identifier is not an equate [L]!"},
        {"F EQU OFFSET later\nDB \"a\" + F", "Incompatible equate type [F]!"},
        {"DB \"abc", "Expected [ \" ]!"},
        {"DB OFFSET", "Name expected after [OFFSET]!"},
        {"DB SIZE", "Name expected after [SIZE]!"},
        {"F EQU OFFSET later * 2\nDW F + 1", "Incompatible equate type [F]!"},
        {"F EQU OFFSET later + 2\nDW F * 2", "Incompatible equate type [F]!"},
        {"M EQU 1\nDELETE M\nM = 2\nL:\nDW M / 0", "Divide by 0!"},
        {"ARRAY", "Array Type expected!"},
        {"ARRAY BIG 1, 2", "Invalid Type [BIG]!"},
        {"ARRAY WORD 1 2", "[ , ] expected!"},
        {"ARRAY WORD 1, 0", "Array Count must be over 0!"},
        {"ARRAY WORD 1, -5", "Array Count must be over 0!"},
        {"ARRAY BYTE 1, 16777217", "Size limit exceeded [ARRAY]!"},
        {"ARRAY BYTE 1, 100000000h", "DWORD out of range (-2147483648 to +4294967295)!"},
        {"ARRAY BYTE 256, 1", "BYTE out of range (-128 to +255)!"},
        {"x ARRAY WORD 1", "[ , ] expected!"},
    };
    for (const Case& c : cases) {
        EngineRun r;
        AssembleInSegment(r, std::string(c.source) + "\n");
        int line = 2;
        for (const char* p = c.source; *p; ++p) line += *p == '\n';
        EXPECT_EQ(Problems(r), Lines{ErrorAt(r, c.message, line)}) << c.source;
    }
}

TEST(Data, NamedDefinitionsDefineMemoryIdentifiers) {
    EngineRun r;
    AssembleInSegment(r, ".ORG 10h\nDB 0\nx DW 1, 2, 3\nbuf ARRAY BYTE 0FFh, 16\ns DD \"AB\"\n"
                         "t DT 5\ny DB 1, 256\nz ARRAY WORD 1, 0\n");
    const engine::TIdent* x = Find(r, "X");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->type, engine::IdentType::MEMORY);
    EXPECT_EQ(x->memoryType, 2);
    EXPECT_EQ(x->size, 2);
    EXPECT_EQ(x->offset, 0x11);
    const engine::TIdent* buf = Find(r, "BUF");
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(buf->memoryType, 1);
    EXPECT_EQ(buf->size, 16);
    EXPECT_EQ(buf->offset, 0x17);
    EXPECT_EQ(Find(r, "S")->size, 4);
    EXPECT_EQ(Find(r, "S")->memoryType, 3);
    EXPECT_EQ(Find(r, "T")->size, 10);
    EXPECT_EQ(Find(r, "T")->offset, 0x2B);
    // A statement with an error defines nothing but keeps the entries it placed.
    EXPECT_EQ(Find(r, "Y"), nullptr);
    EXPECT_EQ(Find(r, "Z"), nullptr);
    EXPECT_EQ(r.engine.Segs.SegmentTable[0].size, 1 + 6 + 16 + 4 + 10 + 1);
}

TEST(Data, ForwardOffsetEquatesWithTailsEqualTheBackwardOnes) {
    const std::string uses = "DW F + 2\nDW F - 3\nDW G * 2\nDW G\nDW H + 1\nDW H\n";
    const std::string equates = "F EQU OFFSET later + 1\nG EQU OFFSET later\nH EQU SIZE later\n";
    EngineRun forward, backward;
    AssembleInSegment(forward, equates + uses + "DB 0\nlater DW 0\n");
    AssembleInSegment(backward, "DW 0,0,0,0,0,0\nDB 0\nlater DW 0\n" + equates + uses);
    EXPECT_TRUE(Problems(forward).empty());
    EXPECT_TRUE(Problems(backward).empty());
    const Bytes values = HexBytes("10 00 0B 00 1A 00 0D 00 03 00 02 00");
    const Bytes& f = forward.engine.Segs.SegmentBytes;
    const Bytes& b = backward.engine.Segs.SegmentBytes;
    ASSERT_EQ(f.size(), 15u);
    ASSERT_EQ(b.size(), 27u);
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 12), values);
    EXPECT_EQ(Bytes(b.begin() + 15, b.end()), values);
}

TEST(Data, IncludeBin) {
    EngineRun probe;
    const std::string dir = probe.dir.path();
    struct Case {
        std::string args;
        const char* bytes;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"INCLUDEBIN \"f.bin\"", "0 1 2 3 4 5 6 7 8 9", ""},
        {"INCLUDEBIN \"F.BIN\", 2, 3", "2 3 4", ""},
        {"INCLUDEBIN \"f.bin\", 0, 10", "0 1 2 3 4 5 6 7 8 9", ""},
        {"INCLUDEBIN \"f.bin\", 7", "7 8 9", ""},
        {"INCLUDEBIN \"f.bin\", 7, 0", "7 8 9", ""},
        {"INCLUDEBIN \"f.bin\", 9, 1", "9", ""},
        {"INCLUDEBIN \"f.bin\", 3, -2", "3 4 5 6 7 8 9", ""},
        {".INCLUDEBIN \"f\" + \".bin\", 1+1, 2*2", "2 3 4 5", ""},
        {"INCLUDEBIN \"empty.bin\"", "", ""},
        {"INCLUDEBIN \"f.bin\", 10", "", "Start position out of range [INCLUDEBIN]!"},
        {"INCLUDEBIN \"f.bin\", -1", "", "Start position out of range [INCLUDEBIN]!"},
        {"INCLUDEBIN \"empty.bin\", 1", "", "Start position out of range [INCLUDEBIN]!"},
        {".INCLUDEBIN \"f.bin\", 8, 5", "", "Read Length out of range [.INCLUDEBIN]!"},
        {"INCLUDEBIN \"f.bin\", 1, 7FFFFFFFFFFFFFFFh", "",
         "Read Length out of range [INCLUDEBIN]!"},
        {"INCLUDEBIN \"f.bin\" 2", "", "Syntax Error! [Expected end of line]!"},
        {"INCLUDEBIN \"\"", "", "Filename expected!"},
        {"INCLUDEBIN", "", "Expected String!"},
        {"INCLUDEBIN \"none.bin\"", "", "File not found [NONE.BIN]!"},
        {"INCLUDEBIN \"sub\"", "", "File not found [SUB]!"},
        {"INCLUDEBIN \"big.bin\"", "", "Size limit exceeded [INCLUDEBIN]!"},
    };
    for (const Case& c : cases) {
        EngineRun r;
        std::string bytes;
        for (int i = 0; i < 10; ++i) bytes += static_cast<char>(i);
        r.dir.Write("f.bin", bytes);
        r.dir.Write("empty.bin", "");
        std::filesystem::create_directory(r.dir.path() + "/sub");
        std::filesystem::resize_file(r.dir.Write("big.bin", ""), engine::SizeLimit + 1);
        // Names resolve against the working directory taken when the run starts.
        const auto cwd = std::filesystem::current_path();
        std::filesystem::current_path(r.dir.path());
        AssembleInSegment(r, c.args + "\n");
        std::filesystem::current_path(cwd);
        if (*c.message == '\0') {
            EXPECT_TRUE(Problems(r).empty()) << c.args;
            EXPECT_EQ(r.engine.Segs.SegmentBytes, HexBytes(c.bytes)) << c.args;
        } else {
            EXPECT_EQ(Problems(r), Lines{ErrorAt(r, c.message, 2)}) << c.args;
            EXPECT_EQ(r.engine.Code.CodeListCount(), 0) << c.args;
        }
    }
    (void)dir;
}

TEST(Data, IncludeBinFilesCountAsRunInputs) {
    EngineRun r;
    const std::string bin = r.dir.Write("data.bin", "xyz");
    AssembleInSegment(r, "name EQUS \"" + bin + "\"\nINCLUDEBIN name\n");
    EXPECT_TRUE(Problems(r).empty());
    EXPECT_EQ(r.engine.Segs.SegmentBytes, HexBytes("78 79 7A"));
    EXPECT_TRUE(engine::IsRunInput(r.engine, bin));
}
