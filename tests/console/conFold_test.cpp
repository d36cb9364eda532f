// Constant items folded into runs of bytes after each line: the bytes, their order among the
// references and segments, and the references still waiting for their names must not change.
#include <gtest/gtest.h>

#include "con_support.h"

namespace {

using con::Assembler;

void RunLine(contest::LineFixture& f, const std::string& line) {
    f.Line(line);
    f.assembler.ProcessLine();
    ASSERT_FALSE(f.assembler.LineFailed()) << line << f.Text();
    f.assembler.Code().FoldConstantItems();
}

TEST(ConFold, RunsBetweenReferencesAndPendingReferencesFollowTheirItems) {
    contest::LineFixture f;
    Assembler& a = f.assembler;
    for (const char* line :
         {"DB 1, 2", "DW LATER", "DB 3", "DW 0102h", ".DATA", "DB 4", ".CODE", "DB 5", "LATER:"}) {
        RunLine(f, line);
    }
    // run(1 2) ref run(3 2 1) run(4, data) run(5)
    ASSERT_EQ(a.Code().Items().size(), 5u);
    EXPECT_EQ(a.Code().Items()[0].Kind, con::kCodeRun);
    EXPECT_EQ(a.Code().Items()[1].Kind, con::kMem16Name);
    EXPECT_EQ(a.Code().Items()[2].Value2, 3u);
    EXPECT_EQ(a.Code().Items()[3].Segment, 1);
    EXPECT_EQ(a.Code().Items()[4].Segment, 0);
    EXPECT_EQ(a.Code().RunBytes(), std::string("\x01\x02\x03\x02\x01\x04\x05"));
    // The moved reference is the one that the later name resolves.
    a.ResolveCodeNames();
    EXPECT_EQ(a.Code().Items()[1].Kind, con::kMem16Name + 3);
}

TEST(ConFold, OutputOfMixedItemsIsUnchanged) {
    const auto r = contest::Assemble(".DATA\nWRITESEG ON\nDB 4\n.CODE\nDB 1, 2\nDW FWD+1\nDB 3\n"
                                     ".DATA\nDB 5, 6\n.CODE\nDB DUP 7:3\nDW DUP 0ABCDh:40\n"
                                     "FWD DD 12345678h\nROUND 8\nDW FWD\n");
    ASSERT_EQ(r.status, 0) << r.text;
    std::string code("\x01\x02\x59\x00\x03\x07\x07\x07", 8);
    for (int i = 0; i < 40; ++i) code += "\xCD\xAB";
    code += std::string("\x78\x56\x34\x12\0\0\0\0\x58\x00", 10);
    EXPECT_EQ(r.output, code + "\x04\x05\x06");
}

// Enough bytes for the run store to grow many times: instruction bytes (stored a few at once)
// and data keep their order across every growth.
TEST(ConFold, LongRunsKeepEveryByte) {
    const std::string database = "INSTR PUSHW 0 0 " + contest::InstrData("1=66 12=6A 14=7F") +
                                 "\nINSTR NOP 0 0 " + contest::InstrData("12=90") + "\n";
    std::string source;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        source += "PUSHW\nDB " + std::to_string(i % 256) + "\nNOP\n";
        expected += "\x66\x6A\x7F";
        expected += static_cast<char>(i % 256);
        expected += '\x90';
    }
    const auto r = contest::Assemble(source, database);
    ASSERT_EQ(r.status, 0) << r.text;
    EXPECT_EQ(r.output, expected);
}

// Long runs are written from the code store, short ones and references from the image: the
// file keeps their order, across segments too.
TEST(ConFold, LongRunsAroundReferencesKeepTheirOrder) {
    std::string source = ".DATA\nWRITESEG ON\nDB 9\n.CODE\n";
    std::string code;
    for (int i = 0; i < 3000; ++i) {
        source += "DB 1, 2\n";
        code += "\x01\x02";
    }
    source += "DW FWD\nDB 3\nDW FWD\n";
    const std::size_t fwd = code.size() + 5 + 2 * 5000;
    const std::string ref{static_cast<char>(fwd & 0xFF), static_cast<char>(fwd >> 8)};
    code += ref + "\x03" + ref;
    for (int i = 0; i < 5000; ++i) {
        source += "DB 4, 5\n";
        code += "\x04\x05";
    }
    source += "FWD:\n.DATA\nDB 8\n";
    const auto r = contest::Assemble(source);
    ASSERT_EQ(r.status, 0) << r.text;
    EXPECT_EQ(r.output, code + "\x09\x08");
}

// Value fields join the instruction's bytes in the open run when all of them fit beside the
// bytes before them; otherwise (too many bytes, a reference first, a relocation) they are
// stored one by one. Every form keeps its bytes, in 16- and 32-bit segments.
TEST(ConFold, ValueFieldsAfterTheInstructionBytes) {
    using contest::InstrData;
    const std::string database =
        "INSTR MOVI " + std::to_string(con::kOperandReg16) + " " +
        std::to_string(con::kOperandValue) + " " + InstrData("12=B8 30=1 5=1 27=1") +
        "\nINSTR MOVB " + std::to_string(con::kOperandReg8) + " " +
        std::to_string(con::kOperandValue) + " " + InstrData("12=B0 30=1 5=0 27=1") +
        // Prefix, both size prefixes in a 32-bit segment, two opcodes, ModR/M and a dword:
        // one byte past the room.
        "\nINSTR LONGI " + std::to_string(con::kOperandReg16) + " " +
        std::to_string(con::kOperandValue) + " " +
        InstrData("1=F0 8=1 10=2E 12=0F 14=C7 16=4 17=C0 5=2 27=1") + "\nINSTR FAR " +
        std::to_string(con::kOperandFarAddress) + " 0 " + InstrData("12=9A 4=1 26=1 5=3 27=1") +
        "\nINSTR RELOC " + std::to_string(con::kOperandValue) + " 0 " +
        InstrData("12=B8 21=1 4=1 26=1") + "\n";
    struct Case {
        const char* lines;
        std::string bytes;
    };
    const Case cases[] = {
        {"DB 1\nMOVI CX, 1234h\nMOVB DL, 5\n", std::string("\x01\xB9\x34\x12\xB2\x05", 6)},
        {".386\nUSE32\nDB 1\nMOVI CX, 12345678h\n", std::string("\x01\xB9\x78\x56\x34\x12", 6)},
        {".386\nUSE32\nDB 1\nLONGI CX, 11223344h\n",
         std::string("\x01\xF0\x67\x2E\x0F\xC7\xC8\x44\x33\x22\x11", 11)},
        {"DB 1\nLONGI CX, 1122h\n", std::string("\x01\xF0\x2E\x0F\xC7\xC8\x22\x11\x00\x00", 10)},
        {"DB 1\nFAR 1234h:5678h\n", std::string("\x01\x9A\x78\x56\x34\x12", 6)},
        {".386\nUSE32\nDB 1\nFAR 1234h:5678h\n",
         std::string("\x01\x9A\x78\x56\x00\x00\x34\x12", 8)},
        {"DB 1\nRELOC 5\nMOVI AX, 7\n", std::string("\x01\xB8\x05\x00\xB8\x07\x00", 7)},
        {"DW FWD\nMOVI BX, 0ABCDh\nFWD:\n", std::string("\x05\x00\xBB\xCD\xAB", 5)},
        {"MOVI CX, 1\nMOVI CX, 2\n", std::string("\xB9\x01\x00\xB9\x02\x00", 6)},
    };
    for (const Case& c : cases) {
        const auto r = contest::Assemble(c.lines, database);
        ASSERT_EQ(r.status, 0) << c.lines << r.text;
        EXPECT_EQ(r.output, c.bytes) << c.lines;
    }
}

// A reference to a name already defined joins the open run as its field's bytes: relative
// fields of each width and an address with an operator; a short jump out of reach is still
// refused.
TEST(ConFold, KnownReferencesAfterTheInstructionBytes) {
    using contest::InstrData;
    const std::string memory = std::to_string(con::kOperandMemory);
    const std::string database = "INSTR JMP " + memory + " 0 " + InstrData("12=E9 4=1 22=1") +
                                 "\nINSTR JMPS " + memory + " 0 " + InstrData("12=EB 4=0 22=1") +
                                 "\nINSTR LDM " + std::to_string(con::kOperandReg16) + " " +
                                 memory + " " + InstrData("12=8B 16=1 25=1 5=1") + "\n";
    struct Case {
        const char* lines;
        std::string bytes;
    };
    const Case cases[] = {
        {"L:\nDB 1\nJMP L\n", std::string("\x01\xE9\xFC\xFF", 4)},
        {"L:\nDB 1\nJMPS L\n", std::string("\x01\xEB\xFD", 3)},
        {".386\nUSE32\nL:\nDB 1\nJMP L\n", std::string("\x01\xE9\xFA\xFF\xFF\xFF", 6)},
        {"V DW 7\nLDM AX, V+2\n", std::string("\x07\x00\x8B\x06\x02\x00", 6)},
        {"DB 1\nJMPS L\nL:\n", std::string("\x01\xEB\x00", 3)},
    };
    for (const Case& c : cases) {
        const auto r = contest::Assemble(c.lines, database);
        ASSERT_EQ(r.status, 0) << c.lines << r.text;
        EXPECT_EQ(r.output, c.bytes) << c.lines;
    }
    const auto far = contest::Assemble("L:\nDB DUP 1:200\nJMPS L\n", database);
    EXPECT_NE(far.status, 0) << far.text;
}

} // namespace
