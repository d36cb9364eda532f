// Data definitions: DB .. DT, ARRAY and INCLUDEBIN.
// Source-level cases of data definitions and their messages are files in cases/.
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
using enginetest::HexBytes;
using enginetest::MainIdent;
using enginetest::Problems;
using Lines = std::vector<std::string>;

TEST(Data, NamedDefinitionsDefineMemoryIdentifiers) {
    EngineRun r;
    AssembleInSegment(r, ".ORG 10h\nDB 0\nx DW 1, 2, 3\nbuf ARRAY BYTE 0FFh, 16\ns DD \"AB\"\n"
                         "t DT 5\ny DB 1, 256\nz ARRAY WORD 1, 0\n");
    const engine::TIdent* x = MainIdent(r, "X");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->type, engine::IdentType::MEMORY);
    EXPECT_EQ(x->memoryType, 2);
    EXPECT_EQ(x->size, 2);
    EXPECT_EQ(x->offset, 0x11);
    const engine::TIdent* buf = MainIdent(r, "BUF");
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(buf->memoryType, 1);
    EXPECT_EQ(buf->size, 16);
    EXPECT_EQ(buf->offset, 0x17);
    EXPECT_EQ(MainIdent(r, "S")->size, 4);
    EXPECT_EQ(MainIdent(r, "S")->memoryType, 3);
    EXPECT_EQ(MainIdent(r, "T")->size, 10);
    EXPECT_EQ(MainIdent(r, "T")->offset, 0x2B);
    // A statement with an error defines nothing but keeps the entries it placed.
    EXPECT_EQ(MainIdent(r, "Y"), nullptr);
    EXPECT_EQ(MainIdent(r, "Z"), nullptr);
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
        // A file whose read fails, as on a failing disk.
        {"INCLUDEBIN \"mem.bin\"", "", "Can not access file [MEM.BIN]!"},
    };
    for (const Case& c : cases) {
        EngineRun r;
        std::string bytes;
        for (int i = 0; i < 10; ++i) bytes += static_cast<char>(i);
        r.dir.Write("f.bin", bytes);
        r.dir.Write("empty.bin", "");
        std::filesystem::create_directory(r.dir.path() + "/sub");
        std::filesystem::resize_file(r.dir.Write("big.bin", ""), engine::SizeLimit + 1);
        std::filesystem::create_symlink("/proc/self/mem", r.dir.path() + "/mem.bin");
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
    // A size of 0 does not end the read: files under /proc hold more than their size.
    EngineRun r;
    AssembleInSegment(r, "INCLUDEBIN \"/proc/self/status\"\n");
    EXPECT_TRUE(Problems(r).empty());
    const std::string status(r.engine.Segs.SegmentBytes.begin(), r.engine.Segs.SegmentBytes.end());
    EXPECT_EQ(status.rfind("Name:", 0), 0u) << status;
}

TEST(Data, IncludeBinFilesCountAsRunInputs) {
    EngineRun r;
    const std::string bin = r.dir.Write("data.bin", "xyz");
    AssembleInSegment(r, "name EQUS \"" + bin + "\"\nINCLUDEBIN name\n");
    EXPECT_TRUE(Problems(r).empty());
    EXPECT_EQ(r.engine.Segs.SegmentBytes, HexBytes("78 79 7A"));
    EXPECT_TRUE(engine::IsRunInput(r.engine, bin));
}
