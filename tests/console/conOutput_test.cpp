// The header language, the built-in DOS EXE and ZXF headers and the five output kinds, byte
// for byte, with relocations, segment bases, fill, limits and the summary.
#include <gtest/gtest.h>

#include "con_support.h"

namespace {

std::string H(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size() + 1; i += 3) {
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

std::string Z(std::size_t n) {
    return std::string(n, '\0');
}

std::string Le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
    return out;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A small instruction table for segment-base references.
std::string Database() {
    using contest::InstrData;
    return "INSTR MOVSEG 2 71 " + InstrData("12=B8 30=1 28=2") + "\n" +   // r16, @DATA
           "INSTR MOVSEG32 3 71 " + InstrData("12=B8 30=1 29=2") + "\n" + // r32, @DATA
           "INSTR BASE16 73 0 " + InstrData("28=4") + "\n" +              // @BSS
           "INSTR BASE32 72 0 " + InstrData("29=3") + "\n";               // @SSEG
}

TEST(ConHeader, DescriptionLanguage) {
    struct Case {
        std::string source;
        std::string bytes;
        std::size_t codeZeros = 0; // zero bytes of code after them
    };
    const Case cases[] = {
        {"HDR_TEXT 'AB'\nHDR_ROUND 4\nDB 9\n", "41 42 00 00 09"},
        {"HDR_TEXT '0123456789ABCDEF0'\nHDR_ROUND 32\n",
         "30 31 32 33 34 35 36 37 38 39 41 42 43 44 45 46 30 00 00 00 00 00 00 00 00 00 00 00 00 "
         "00 00 00"},
        {"HDR_TEXT '0123456789'\nHDR_FILLTO 8\n", "30 31 32 33 34 35 36 37 38 39"},
        {"HDR_BYTE 2\nHDR_FILLTO 4\nHDR_WORD -1\nHDR_DWORD 12345678h\n",
         "02 00 00 00 FF FF 78 56 34 12"},
        {"HDR_ROUND 0\nHDR_ROUND 1\nHDR_BYTE 7\nHDR_ROUND 0\n", "07"},
        {"HDR_MEMO B\nHDR_TEXT '0123456789'\nHDR_MEMOOFFS D B\nHDR_OFFWRITE8 D\n",
         "30 31 32 33 34 35 36 37 38 39 0A"},
        {"HDR_BYTE 0\nHDR_MEMO B\nHDR_BYTE 0\nHDR_MEMOOFFS DB\nHDR_OFFWRITE8 D\n", "00 00 01"},
        // Marks are read after the whole expansion.
        {"HDR_OFFWRITE16 A + 2\nHDR_OFFWRITE16 A\nHDR_OFFWRITE16 A + 0\nHDR_OFFWRITE16 A + -2\n"
         "HDR_MEMO A\n",
         "0A 00 08 00 08 00 06 00"},
        {"HDR_OFFWRITE8 A * 0\nHDR_OFFWRITE8 A SHL 1\nhdr_memo a\n", "00 04"},
        {"HDR_OFFWRITE32 Z - 1\nHDR_MEMO Z\n", "03 00 00 00"},
        {"HDR_SIGN\nHDR_SIZE8\n", "4D 5A 03"},
        {"DB 1\nADDRELOC\nADDRELOC - 1\nHDR_RELOCTBL\nHDR_RELOCCNT16\n",
         "01 00 00 00 00 00 00 00 02 00 01"},
        // System variables, with a header of 27 bytes and an image of 32 bytes.
        {"STACK 100h\nHDR_BLOCKS16\nHDR_BLOCKSIZE16\nHDR_RELOCCNT8\nHDR_SIZE32\nHDR_MINSTACK8\n"
         "HDR_INITSS16\nHDR_INITSP16\nHDR_SIZEPARA8\nHDR_CSSIZE16\nHDR_DSSIZE8\nHDR_SSSIZE8\n"
         "HDR_ESSIZE8\nHDR_FSSIZE8\nHDR_GSSIZE32\nHDR_SIGN\nADDRELOC\nFILLTO 20h\n.DATA\nDB "
         "1,2,3\n",
         "01 00 3B 00 01 1B 00 00 00 10 03 00 00 01 01 20 00 03 00 00 00 00 00 00 00 4D 5A", 32},
    };
    for (const Case& c : cases) {
        const auto r = contest::Assemble(c.source);
        EXPECT_EQ(r.errors, 0u) << c.source << r.text;
        EXPECT_EQ(r.output, H(c.bytes) + Z(c.codeZeros)) << c.source;
    }
    // A source's description replaces the built-in header.
    const auto r = contest::Assemble("HDR_BYTE 1\n.EXE\nDB 2\n", "", {}, "prog.exe");
    EXPECT_EQ(r.output, H("01 02"));
    EXPECT_TRUE(Has(r.text, "Header size                                      [1]")) << r.text;
}

TEST(ConHeader, Messages) {
    struct Case {
        std::string source;
        std::string message;
    };
    const Case cases[] = {
        {"HDR_MEMO 1\n", "\"1\" is not a valid System variable!"},
        {"HDR_MEMO\n", "System variable expected!"},
        {"HDR_MEMOOFFS A\n", "System variable expected!"},
        {"HDR_OFFWRITE16 ?\n", "\"?\" is not a valid System variable!"},
        {"HDR_BYTE 300\n", "BYTE value expected (-128 to 255)!"},
        {"HDR_WORD 70000\n", "WORD value expected (-32768 to 65535)!"},
        {"HDR_TEXT\n", "String is expected!"},
        {"HDR_OFFWRITE8 A / 0\n", "Divide by 0!"},
        {"HDR_OFFWRITE8 A MOD 0\n", "Divide by 0!"},
        {"HDR_SIGN 1\n", "Expected end of line!"},
        {"HDR_MEMOOFFS D C B\n", "Expected end of line!"},
        {"HDR_FILLTO 20000000\n", "FATAL ERROR: Size limit exceeded!"},
    };
    for (const Case& c : cases) {
        const auto r = contest::Assemble(c.source);
        EXPECT_TRUE(Has(r.text, c.message)) << c.source << r.text;
        EXPECT_EQ(r.errors, 1u) << c.source << r.text;
        EXPECT_FALSE(r.written) << c.source;
    }
}

// The fields of the built-in MZ header, then zeros to 512.
std::string MzHeader(std::uint32_t lastBlock, std::uint32_t blocks, std::uint32_t relocs,
                     std::uint32_t paragraphs, std::uint32_t minStack, std::uint32_t ss,
                     std::uint32_t sp, const std::string& table = "") {
    std::string h = "MZ" + Le(lastBlock, 2) + Le(blocks, 2) + Le(relocs, 2) + Le(paragraphs, 2) +
                    Le(minStack, 2) + Le(0xFFFF, 2) + Le(ss, 2) + Le(sp, 2) + Le(0, 2) + Le(0, 4) +
                    Le(0x3E, 2);
    h += Z(0x3E - h.size()) + table;
    if (h.size() < 512) h += Z(512 - h.size());
    if (h.size() % 16 != 0) h += Z(16 - h.size() % 16);
    return h;
}

TEST(ConOutput, DosExe) {
    // 100 bytes of code, no data, no relocations, a stack of 256 bytes.
    auto r = contest::Assemble(".EXE\nSTACK 256\nFILLTO 100\n", "", {}, "prog.exe");
    EXPECT_EQ(r.output, MzHeader(100, 2, 0, 32, 16, 7, 256) + Z(100)) << r.text;
    // Header and image of exactly 1024 bytes: one block more, none partly used.
    r = contest::Assemble(".EXE\nFILLTO 512\n", "", {}, "prog.exe");
    EXPECT_EQ(r.output, MzHeader(0, 3, 0, 32, 0, 33, 0) + Z(512)) << r.text;
    // Relocations from the encoder and from ADDRELOC in the data segment.
    r = contest::Assemble("MODEL SMALL\n.EXE\nMOVSEG AX, @DATA\n.DATA\nDB 7\nADDRELOC\n",
                          Database(), {}, "prog.exe");
    EXPECT_EQ(r.output, MzHeader(17, 2, 2, 32, 0, 2, 0, H("01 00 00 00 11 00 00 00")) +
                            H("B8 01 00") + Z(13) + H("07"))
        << r.text;
    EXPECT_TRUE(Has(r.text, "Header size                                      [512]")) << r.text;
    // A relocation beyond 64 KiB names its 64 KiB block in the segment word.
    r = contest::Assemble(".EXE\nFILLTO 10000h\n.DATA\nWRITESEG ON\nDB 1\nADDRELOC\n", "", {},
                          "prog.exe");
    ASSERT_EQ(r.output.size(), 512u + 0x10001u) << r.text;
    EXPECT_EQ(r.output.substr(62, 4), H("01 00 00 10"));
    // More than 112 relocations make the header longer than 512 bytes.
    std::string many = ".EXE\n";
    for (int i = 0; i < 113; ++i) many += "ADDRELOC\n";
    r = contest::Assemble(many, "", {}, "prog.exe");
    ASSERT_EQ(r.output.size(), 528u) << r.text;
    EXPECT_EQ(r.output.substr(6, 4), Le(113, 2) + Le(33, 2));
    // The built-in header counts relocations in a word.
    std::string tooMany = ".EXE\n";
    for (int i = 0; i < 65536; ++i) tooMany += "ADDRELOC\n";
    r = contest::Assemble(tooMany, "", {}, "prog.exe");
    EXPECT_TRUE(Has(r.text, "FATAL ERROR: Size limit exceeded!")) << r.text;
    EXPECT_FALSE(r.written);
}

TEST(ConOutput, RelativeFieldLimits) {
    // Both the output and a reference resolved when it is emitted measure with this.
    struct Case {
        std::uint32_t target, here, size;
        bool fits;
        std::uint32_t field;
    };
    const Case cases[] = {
        {200, 72, 1, true, 127}, {201, 72, 1, false, 0},        {0, 127, 1, true, 0xFFFFFF80u},
        {0, 128, 1, false, 0},   {0x10001, 0, 2, true, 0xFFFF}, {0x10002, 0, 2, false, 0},
        {0, 0xFFFE, 2, true, 0}, {0, 0xFFFF, 2, false, 0},      {0, 0xFFFFFF00u, 4, true, 0xFC},
    };
    for (const Case& c : cases) {
        std::uint32_t field = 0;
        EXPECT_EQ(con::RelativeField(c.target, c.here, c.size, field), c.fits)
            << c.target << " " << c.here << " " << c.size;
        if (c.fits) {
            EXPECT_EQ(field, c.field) << c.target << " " << c.here << " " << c.size;
        }
    }
}

TEST(ConOutput, SegmentBasesByKind) {
    // Paragraphs for a DOS EXE file, with the stack taking STACK's size.
    auto r = contest::Assemble("MODEL SMALL\n.EXE\nSTACK 100h\nBASE16 @BSS\nBASE32 @SSEG\n"
                               "FILLTO 40h\n.DATA\nFILLTO 20h\n",
                               Database(), {}, "prog.exe");
    ASSERT_EQ(r.output.size(), 512u + 0x60u) << r.text;
    EXPECT_EQ(r.output.substr(512, 6), H("16 00 06 00 00 00"));
    // Byte offsets for ZXF.
    r = contest::Assemble("MODEL ZXF\n.ZXF\nMOVSEG32 EAX, @DATA\nBASE32 @SSEG\nFILLTO 20h\n"
                          ".DATA\nFILLTO 10h\n",
                          Database(), {}, "prog.zxf");
    ASSERT_EQ(r.output.size(), 368u + 0x30u) << r.text;
    EXPECT_EQ(r.output.substr(368, 9), H("B8 20 00 00 00 30 00 00 00"));
    // A segment that is not written still counts in the bases after it.
    r = contest::Assemble("MOVSEG AX, @DATA\nFILLTO 20h\n.DATA\nDB 1\n", Database());
    EXPECT_EQ(r.output, H("B8 02 00") + Z(0x1D)) << r.text;
}

TEST(ConOutput, Zxf) {
    const auto r = contest::Assemble(
        "MODEL ZXF\n.ZXF\n.ZXFSTRING 'ABC'\n.586\nSTACK 200h\nFILLTO 20h\n.DATA\nFILLTO 10h\n", "",
        {}, "prog.zxf");
    const std::string& o = r.output;
    ASSERT_EQ(o.size(), 416u) << r.text;
    EXPECT_EQ(o.substr(0, 16), "ZXF_0.01ABC" + Z(5));
    EXPECT_EQ(o.substr(16, 20), Le(368, 4) + Z(4) + Le(0x200, 4) + Z(4) + Le(5, 4));
    EXPECT_EQ(o.substr(48, 64), "This program must be run in Window mode!" + Z(24));
    EXPECT_EQ(o.substr(112, 16), Z(8) + Le(6, 4) + Z(4));
    const char* names[6] = {".CODE", ".DATA", ".STACK", ".BSS", ".FSEG", ".GSEG"};
    const std::uint32_t files[6] = {368, 400, 416, 416, 416, 416};
    const std::uint32_t memory[6] = {0, 32, 48, 48, 48, 48};
    const std::uint32_t sizes[6] = {32, 16, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        const std::string entry = o.substr(128 + 40 * i, 40);
        std::string name = names[i];
        name += Z(8 - name.size());
        EXPECT_EQ(entry, name + Le(files[i], 4) + Z(4) + Le(memory[i], 4) + Z(4) + Le(sizes[i], 4) +
                             Z(4) + H("01 00") + Z(6))
            << i;
    }
    EXPECT_EQ(o.substr(368), Z(48));
    // Below processor level 4 the processor field is 3; ZXF32 marks the segments 32-bit.
    const auto low = contest::Assemble("MODEL ZXF32\n.ZXF\nDB 1\n", "", {}, "prog.zxf");
    ASSERT_EQ(low.output.size(), 369u) << low.text;
    EXPECT_EQ(low.output.substr(32, 4), Le(3, 4));
    EXPECT_EQ(low.output.substr(128 + 32, 2), H("01 01"));
}

TEST(ConOutput, BootSectorAndLimits) {
    auto r = contest::Assemble("OUTPUTBYTE 0AAh\nFILLTO 300\n.BOOT\n");
    EXPECT_EQ(r.output, H("AA") + Z(511)) << r.text;
    r = contest::Assemble("FILLTO 600\n.BOOT\n");
    EXPECT_EQ(r.output, Z(600));
    EXPECT_EQ(r.status, 0);
    const std::size_t writing = r.text.find("[Writing segments]\n");
    const std::size_t warning =
        r.text.find("FATAL WARNING: Output file is larger than the limited size!");
    ASSERT_NE(writing, std::string::npos) << r.text;
    EXPECT_GT(warning, writing) << r.text;
    EXPECT_TRUE(Has(r.text, "0 errors, and 0 warnings.")) << r.text;
    // A segment exactly at its limit is fine.
    r = contest::Assemble("LIMIT 4\nDB 1,2,3,4\n");
    EXPECT_EQ(r.output, H("01 02 03 04"));
}

TEST(ConOutput, Summary) {
    const auto r = contest::Assemble("MODEL SMALL\n.EXE\nSTACK 100h\nOUTNAME \"MY EXE\"\n"
                                     "DB 1,2,3\nFILLSEG 6\n.DATA\nDB 4\nWARNING \"careful\"\n",
                                     "", {}, "prog.exe");
    const std::string expected =
        "WARNING: PROG.ASM: careful LINE: [9]\n"
        "\n"
        "0 errors, and 1 warning.\n"
        "-------------------------------------------------------------------------------\n"
        "Output File                                      [prog.exe]\n"
        "\n"
        "Output format                                    [MY EXE]\n"
        "\n"
        "Header size                                      [512]\n"
        "\n"
        "SEGMENT                                          [SIZE       : TOTAL SIZE]\n"
        "Code Segment                                     [3          : 16        ]\n"
        "Data Segment                                     [1          : 1         ]\n"
        "BSS  Segment                                     [0          : 0         ]\n"
        "SS   Segment                                     [0          : 0         ]\n"
        "FS   Segment                                     [0          : 0         ]\n"
        "GS   Segment                                     [0          : 0         ]\n"
        "\n"
        "[Writing Header]\n"
        "[Writing segments]\n"
        "\n"
        "Output size                                      [529]\n";
    EXPECT_TRUE(Has(r.text, expected)) << r.text;
    // A clean run prints the counts line directly below the assembler's own lines; an
    // error stops after it.
    auto clean = contest::Assemble("DB 1\n");
    EXPECT_TRUE(Has(clean.text, "[NO]\n\n0 errors, and 0 warnings.\n---")) << clean.text;
    EXPECT_TRUE(Has(clean.text, "Output format                                    [BINARY]"));
    EXPECT_FALSE(Has(clean.text, "Header size"));
    auto failed = contest::Assemble("DB 300\n");
    EXPECT_TRUE(Has(failed.text, "\n\n1 error, and 0 warnings.\n---")) << failed.text;
    EXPECT_FALSE(Has(failed.text, "Output File"));
    EXPECT_FALSE(failed.written);
}

} // namespace
