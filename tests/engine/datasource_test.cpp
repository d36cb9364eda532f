// The engine's own data sources (data/init.zds, data/end.zds) and the examples built with
// them: processors, outputs, the MZ header and the instruction table.
#include <gtest/gtest.h>

#include "FileSys.h"
#include "SegData_support.h"

using enginetest::Bytes;
using enginetest::EngineRun;
using enginetest::HexBytes;
using enginetest::Problems;
using Lines = std::vector<std::string>;

namespace {

std::string ReadRepoFile(const std::string& relative) {
    std::string text;
    EXPECT_TRUE(zfs::ReadWholeFile(std::string(ZELTO_SOURCE_DIR) + "/" + relative, text))
        << relative;
    return text;
}

// Assembles main with the data sources of data/.
void AssembleWithData(EngineRun& r, const std::string& main) {
    static const std::string init = ReadRepoFile("data/init.zds");
    static const std::string end = ReadRepoFile("data/end.zds");
    r.Assemble(main, init, end);
}

Bytes FileBytes(const std::string& path) {
    std::string text;
    if (!zfs::ReadWholeFile(path, text)) return {0xEE};
    return Bytes(text.begin(), text.end());
}

unsigned Word(const Bytes& b, std::size_t at) {
    return at + 1 < b.size() ? b[at] | b[at + 1] << 8 : 0xFFFFFFFFu;
}

} // namespace

TEST(DataSources, InstructionsGiveTheBytesOfAnIndependentAssembler) {
    struct Case {
        const char* line;
        const char* bytes;
    };
    // Segment forms with a number address memory, whichever side they are on.
    const Case cases[] = {
        {"MOV ES:1234h, CH", "26 88 2E 34 12"},
        {"MOV BP, [SS:1234h]", "36 8B 2E 34 12"},
        {"MOV DS:1234h, ES", "3E 8C 06 34 12"},
        {"ADD GS:10h, BYTE 5", "65 80 06 10 00 05"},
        {"MOV CL, GS:10h", "65 8A 0E 10 00"},
        {"MOV AL, [BX+SI]", "8A 00"},
        {"MOV [ES:BX+DI+VAR], DX", "26 89 91 00 00"},
        {"ADD CX, BYTE 5", "83 C1 05"},
        {"MOV EAX, 12345678h", "66 B8 78 56 34 12"},
        {"REP MOVSB", "F3 A4"},
        {"JMP 1234h:5678h", "EA 78 56 34 12"},
        {"PUSH WORD 1234h", "68 34 12"},
        // An integer equate inside brackets stands for its number, as without brackets.
        {"TEN EQU 10\nMOV AX, [BX+SI+TEN+2]", "8B 80 0C 00"},
        {"TEN EQU 10\nMOV AX, BX+SI+TEN+2", "8B 80 0C 00"},
        {"TEN EQU 10\nMOV AX, [FS:TEN]", "64 A1 0A 00"},
        {"TEN EQU 10\nMOV CL, [TEN]", "8A 0E 0A 00"},
        {"TEN EQU 10\nMOV [ES:BP+TEN], AX", "26 89 86 0A 00"},
    };
    for (const Case& c : cases) {
        EngineRun r;
        AssembleWithData(r, std::string("BIN\n.386\nVAR:\n") + c.line + "\n");
        EXPECT_EQ(Problems(r), Lines{}) << c.line;
        EXPECT_EQ(FileBytes(r.dir.path() + "/main.BIN"), HexBytes(c.bytes)) << c.line;
    }
}

TEST(DataSources, TheFirstProcessorAndOutputAreCurrent) {
    EngineRun r;
    AssembleWithData(r, "MOV EAX, 1\n");
    ASSERT_EQ(Problems(r).size(), 1u);
    EXPECT_NE(Problems(r)[0].find("This instruction is only available in 386-mode and higher!"),
              std::string::npos);

    EngineRun com;
    AssembleWithData(com, ".ORG 100h\nNOP\nmsg DB 1\nMOV AX, OFFSET msg\n");
    EXPECT_EQ(Problems(com), Lines{});
    EXPECT_EQ(FileBytes(com.dir.path() + "/main.COM"), HexBytes("90 01 B8 01 01"));
}

TEST(DataSources, ExeExampleHasAConsistentMzHeader) {
    EngineRun r;
    AssembleWithData(r, ReadRepoFile("examples/engine/hello_exe.asm"));
    ASSERT_EQ(Problems(r), Lines{});
    const Bytes f = FileBytes(r.dir.path() + "/main.EXE");
    ASSERT_GT(f.size(), 512u);
    EXPECT_EQ(f[0], 'M');
    EXPECT_EQ(f[1], 'Z');
    EXPECT_EQ(Word(f, 2), f.size() % 512);         // bytes in the last block
    EXPECT_EQ(Word(f, 4), (f.size() + 511) / 512); // blocks (the size is no multiple)
    EXPECT_EQ(Word(f, 6), 1u);                     // one relocation: MOV AX, @DATA
    EXPECT_EQ(Word(f, 8), 512u / 16);              // header paragraphs
    const auto& segs = r.engine.Segs.SegmentTable;
    ASSERT_GE(segs.size(), 3u);
    EXPECT_EQ(Word(f, 0x0E), (segs[0].size + segs[1].size) / 16); // SS: .SSEG's paragraph
    EXPECT_EQ(Word(f, 0x10), 256u);                               // SP: the end of .SSEG
    EXPECT_EQ(Word(f, 0x14), 0u);                                 // IP
    EXPECT_EQ(Word(f, 0x16), 0u);                                 // CS
    EXPECT_EQ(Word(f, 0x18), 0x1Cu);                              // relocation table
    // The relocation points at the immediate of MOV AX, @DATA: .DATA's paragraph.
    EXPECT_EQ(Word(f, 0x1C), 1u);
    EXPECT_EQ(Word(f, 0x1E), 0u);
    EXPECT_EQ(f[512], 0xB8);
    EXPECT_EQ(Word(f, 513), segs[0].size / 16);
    EXPECT_EQ(segs[0].size % 16, 0);
}

TEST(DataSources, MzStackIsTheStackSegmentPlusStackValue) {
    struct Case {
        const char* lines;
        unsigned sp, minimumParagraphs;
    };
    const Case cases[] = {
        {".SSEG\nARRAY BYTE 0, 256\n", 256, 0},
        {".STACK 800h\n", 0x800, 0x80},
        {".STACK 100h\n.SSEG\nARRAY BYTE 0, 32\n", 0x120, 0x10},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        EngineRun r;
        AssembleWithData(r, std::string("EXE\n.MODEL SMALL\nNOP\n") + c.lines);
        ASSERT_EQ(Problems(r), Lines{}) << c.lines;
        const Bytes f = FileBytes(r.dir.path() + "/main.EXE");
        EXPECT_EQ(Word(f, 0x0A), c.minimumParagraphs) << c.lines;
        EXPECT_EQ(Word(f, 0x0E), 1u) << c.lines; // SS: after the one paragraph of code
        EXPECT_EQ(Word(f, 0x10), c.sp) << c.lines;
    }
}

TEST(DataSources, ComAndFlatExamplesAreByteExact) {
    struct Case {
        const char* source;
        const char* output;
        const char* bytes;
    };
    const Case cases[] = {
        {"examples/engine/hello_com.asm", "main.COM",
         "B4 09 8D 16 0D 01 CD 21 B8 00 4C CD 21 48 65 6C 6C 6F 20 66 72 6F 6D 20 61 20 43 4F 4D "
         "20 70 72 6F 67 72 61 6D 21 0D 0A 24"},
        {"examples/engine/flat.asm", "main.BIN",
         "31 C0 8D 36 19 00 B9 04 00 02 04 46 E2 FB 66 BB 78 56 34 12 EA 78 56 34 12 01 02 03 04"},
    };
    for (const Case& c : cases) {
        EngineRun r;
        AssembleWithData(r, ReadRepoFile(c.source));
        EXPECT_EQ(Problems(r), Lines{}) << c.source;
        EXPECT_EQ(FileBytes(r.dir.path() + "/" + c.output), HexBytes(c.bytes)) << c.source;
    }
}

TEST(DataSources, Init32GivesTheFieldsOfA32BitSegment) {
    static const std::string init = ReadRepoFile("data/init32.zds");
    struct Case {
        const char* line;
        const char* bytes;
    };
    const Case cases[] = {
        {"MOV EAX, VAR", "A1 00 00 00 00"},   {"MOV AX, BX", "66 89 D8"},
        {"PUSH 12345678h", "68 78 56 34 12"}, {"MOV CL, [BX+SI+VAR]", "67 8A 88 00 00"},
        {"JZ WORD VAR", "0F 84 FA FF FF FF"},
    };
    for (const Case& c : cases) {
        EngineRun r;
        r.Assemble(std::string("BIN\n.386\nVAR:\n") + c.line + "\n", init);
        EXPECT_EQ(Problems(r), Lines{}) << c.line;
        EXPECT_EQ(FileBytes(r.dir.path() + "/main.BIN"), HexBytes(c.bytes)) << c.line;
    }
}
