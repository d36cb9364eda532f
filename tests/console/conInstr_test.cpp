// Registers, INSTR lines, the operand parser and the encoder, from instruction text and a small
// instruction table to exact bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "con_support.h"

namespace {

using con::Assembler;
using enum con::OperandType;

// Segment registers in the order of the forms that come once for each.
enum SegmentRegister { ES, CS, SS, DS, FS, GS };

// The code of a per-segment form, given by its code for ES, for segment register s.
int OnSeg(SegmentRegister s, con::OperandType esForm) {
    const int step =
        esForm >= kOperandSegSI && esForm < kOperandSegMemory ? con::kOperandSegmentStep : 1;
    return esForm + step * s;
}

std::string D(const std::string& parts) {
    return contest::InstrData(parts);
}

// An INSTR line: the mnemonic, its two operand types and the data of D(parts).
std::string Entry(const std::string& mnemonic, con::OperandType type1, con::OperandType type2,
                  const std::string& parts) {
    return "INSTR " + mnemonic + " " + std::to_string(type1) + " " + std::to_string(type2) + " " +
           D(parts);
}

// The test table: a few entries in the order in which they must be tried.
std::vector<std::string> Table() {
    return {
        Entry("MOV", kOperandReg16, kOperandReg16, "12=89 16=1"),
        Entry("MOV", kOperandReg16, kOperandMemory, "12=8B 16=1 25=1 5=1"),
        Entry("MOV", kOperandMemory, kOperandReg16, "12=89 16=1 24=1 4=1"),
        // The register in the opcode.
        Entry("MOV", kOperandReg16, kOperandValue, "12=B8 30=1 5=1 27=1"),
        Entry("MOV", kOperandReg32, kOperandValue, "12=B8 30=1 5=2 27=1"),
        Entry("MOV", kOperandReg32, kOperandReg32, "12=89 16=1"),
        Entry("MOV", kOperandSegReg, kOperandReg16, "12=8E 16=1"),
        // r16, imm in 32-bit segments.
        Entry("MOVW", kOperandReg16, kOperandValue, "9=1 12=B8 30=1 5=2 27=1"),
        Entry("MOVM", kOperandMemory, kOperandMemory, "12=89 16=1"), // refused memory-to-memory
        Entry("MOVD", kOperandMemory, kOperandValue, "12=C7 16=2 17=-0 24=1 4=1 27=1 5=1"),
        Entry("MOVM8", kOperandMemory, kOperandAL, "12=88 16=2 17=08"), // digit 8 with memory
        Entry("SHL", kOperandReg16, kOperandValueOne, "12=D1 16=2 17=04"),
        // 186 and higher.
        Entry("SHL", kOperandReg16, kOperandValue, "3=1 12=C1 16=2 17=04 5=0 27=1"),
        // The value + 8 * register as the only byte.
        Entry("PUSH", kOperandSegReg, kOperandNone, "16=4 17=06"),
        Entry("INT", kOperandValue, kOperandNone, "12=CD 4=0 26=1"),
        Entry("JMP", kOperandMemory, kOperandNone, "12=E9 4=1 22=1"),
        Entry("JMPS", kOperandMemory, kOperandNone, "12=EB 4=0 22=1"),
        Entry("CALLF", kOperandFarAddress, kOperandNone, "12=9A 4=1 26=1 5=1 27=1"),
        // The segment base with a relocation.
        Entry("MOVSEG", kOperandReg16, kOperandAtData, "12=B8 30=1 28=2"),
        Entry("MOVSEG32", kOperandReg32, kOperandAtData, "12=B8 30=1 29=2"),
        Entry("RELOC", kOperandValue, kOperandNone, "12=B8 21=1 4=1 26=1"),
        // Prefix, override, reserved byte.
        Entry("LOCK", kOperandNone, kOperandNone, "1=F0 10=26 12=90 19=5-"),
        // The register added to the last byte.
        Entry("TWO", kOperandReg16, kOperandNone, "12=0F 14=C8 31=- 30=1"),
        Entry("BAD", kOperandNone, kOperandNone, "12=ZZ"),
        Entry("NOLEVEL", kOperandNone, kOperandNone, "3=X 12=90"),
        Entry("NOLEVEL", kOperandNone, kOperandNone, "12=91"),
        Entry("LEVEL3", kOperandNone, kOperandNone, "3=3 12=90"),
        // Never tried: the line failed on the level.
        Entry("LEVEL3", kOperandNone, kOperandNone, "12=91"),
        "INSTR WIDE 256 0 " + D("12=90"), // matches like 0
        Entry("ADDR16", kOperandReg16, kOperandMemory, "6=1 12=8B 16=1 5=1 25=1"),
        Entry("MOVB", kOperandMemory, kOperandValue, "12=C6 16=2 17=-0 4=0 24=1 5=0 27=1"),
        Entry("MOVO16", kOperandReg16, kOperandValue, "9=1 12=B8 30=1 5=1 27=1"),
        Entry("LDV", kOperandReg16, kOperandBxSiValue, "8=1 9=1 12=8B 16=4 17=80 5=1 27=1"),
        Entry("LDV", kOperandReg16, kOperandSegValue, "1=26 9=1 12=8B 16=1 5=1 27=1"),
        Entry("ADDR32", kOperandReg32, kOperandMemory, "8=1 12=8B 16=1 5=1 25=1"),
    };
}

// Renders the items of the code store: constant bytes in hex, other items as {kind:name}.
// The code items from index from on.
std::string Render(const Assembler& a, std::size_t from = 0) {
    std::string out;
    char buf[32];
    for (std::size_t n = from; n < a.Code().Items().size(); ++n) {
        const con::TCode& item = a.Code().Items()[n];
        if (!out.empty()) out += ' ';
        if (item.Kind >= 1 && item.Kind <= 3) {
            const int bytes = item.Kind == 3 ? 4 : static_cast<int>(item.Kind);
            for (int i = 0; i < bytes; ++i) {
                std::snprintf(buf, sizeof buf, "%s%02X", i == 0 ? "" : " ",
                              (item.Value >> (8 * i)) & 0xFF);
                out += buf;
            }
        } else {
            std::snprintf(buf, sizeof buf, "{%u", item.Kind);
            out += buf;
            out += ':';
            out += std::string(a.Code().NameOf(item));
            std::snprintf(buf, sizeof buf, ":%u:%u}", item.Value, static_cast<unsigned>(item.Op));
            out += buf;
        }
    }
    return out;
}

struct Encoded {
    std::string bytes;
    std::string text;
    std::uint32_t errors = 0;
    std::uint32_t warnings = 0;
    std::string relocs;
};

// Runs the table lines, a few set-up lines and the instruction in one assembler.
Encoded Encode(const std::string& instruction, bool use32 = false, std::uint8_t level = 6,
               const std::vector<std::string>& setup = {}) {
    contest::LineFixture f;
    Assembler& a = f.assembler;
    auto run = [&](const std::string& line) {
        f.Line(line);
        a.ProcessLine();
    };
    for (const std::string& line : Table()) {
        run(line);
        EXPECT_EQ(a.Diag().ErrorCount(), 0u) << line << f.Text();
    }
    for (const std::string& line : setup) run(line);
    const std::size_t from = a.Code().Items().size();
    con::RunSettings s = a.Settings();
    s.ProcessorLevel = level;
    a.Configure(s);
    a.Code().SetUse32(use32);
    run(instruction);
    Encoded e;
    e.bytes = Render(a, from);
    e.text = f.Text();
    e.errors = a.Diag().ErrorCount();
    e.warnings = a.Diag().WarningCount();
    for (const con::TReloc& r : a.Code().Relocations())
        e.relocs += std::to_string(r.Location) + " ";
    return e;
}

TEST(ConInstr, RegisterNumbersAndClasses) {
    const std::pair<const char*, int> codes[] = {
        {"AL", 0},  {"BH", 7},  {"CX", 1},  {"DI", 7},  {"EBP", 5},  {"ES", 0},  {"GS", 5},
        {"CR0", 0}, {"CR4", 4}, {"TR3", 3}, {"TR7", 7}, {"DR6", 6},  {"DR7", 7}, {"al", 8},
        {"", 8},    {"CR1", 8}, {"DR4", 8}, {"TR2", 8}, {"EAXX", 8}, {"FOO", 8},
    };
    for (const auto& [name, code] : codes) EXPECT_EQ(con::RegNameToCode(name), code) << name;
    EXPECT_TRUE(con::IsReg8Name("AH"));
    EXPECT_FALSE(con::IsReg8Name("AX"));
    EXPECT_TRUE(con::IsReg16Name("SP"));
    EXPECT_TRUE(con::IsReg32Name("ESI"));
    EXPECT_TRUE(con::IsSegRegName("FS"));
    EXPECT_TRUE(con::IsCtrlRegName("CR3"));
    EXPECT_TRUE(con::IsTestRegName("TR5"));
    EXPECT_TRUE(con::IsDebugRegName("DR1"));
    EXPECT_TRUE(con::IsStdRegName("EDX"));
    EXPECT_FALSE(con::IsStdRegName("DS"));
    EXPECT_TRUE(con::IsAnyRegName("DR0"));
    EXPECT_FALSE(con::IsAnyRegName("ax"));
}

// The data is kept in capitals: only a to z change, their neighbours and bytes above 127 not.
TEST(ConInstr, InstrDataInCapitals) {
    const std::string data = "abcdefghijklmnopqrstuvwxyz`{@Z\xE1";
    ASSERT_EQ(data.size(), con::kInstrDataLength);
    contest::LineFixture f;
    Assembler& a = f.assembler;
    f.Line("INSTR NOP 0 0 " + data);
    a.ProcessLine();
    ASSERT_EQ(a.Instrs().Count(), 1u) << f.Text();
    EXPECT_EQ(a.Instrs().Entries()[0].Data(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ`{@Z\xE1");
}

TEST(ConInstr, InstrLines) {
    struct Case {
        std::string line;
        std::string message; // "" = defined
    };
    const std::string ok = D("12=90");
    const Case cases[] = {
        {"INSTR NOP 0 0 " + ok, ""},
        {"instr nop 0 0 " + ok, ""},
        {"INSTR NOP 0 0 [" + ok + "]", ""},
        {"INSTR", "Name expected!"},
        {"INSTR NOP", "Value expected!"},
        {"INSTR NOP 0", "Value expected!"},
        {"INSTR NOP 0 0", "Instruction data expected!"},
        {"INSTR NOP 0 0 " + ok + "-", "Invalid length of instruction data!"},
        {"INSTR NOP 0 0 " + ok.substr(0, 10) + "[" + ok.substr(11),
         "Invalid length of instruction data!"},
        {"INSTR NOP 0 FOO " + ok, "Identifier \"FOO\" does not exists!"},
        {"INSTR NOP 0 0 " + ok + " X", "Expected end of line!"},
    };
    for (const Case& c : cases) {
        contest::LineFixture f;
        Assembler& a = f.assembler;
        f.Line(c.line);
        a.ProcessLine();
        if (c.message.empty()) {
            EXPECT_EQ(a.Diag().ErrorCount(), 0u) << c.line << f.Text();
            ASSERT_EQ(a.Instrs().Count(), 1u) << c.line;
            EXPECT_EQ(a.Instrs().Mnemonic(a.Instrs().Entries()[0]), "NOP");
            EXPECT_EQ(a.Instrs().Entries()[0].Data(), ok);
            EXPECT_EQ(a.Instrs().Entries().size(), 2u); // one spare entry
        } else {
            EXPECT_NE(f.Text().find(c.message), std::string::npos) << c.line << f.Text();
            if (c.message != "Expected end of line!") {
                EXPECT_EQ(a.Instrs().Count(), 0u) << c.line;
            }
        }
    }
    // Type codes keep all 32 bits; a quoted text and an equate are values too.
    contest::LineFixture f;
    Assembler& a = f.assembler;
    f.Line("T EQU 61");
    a.ProcessLine();
    f.Line("INSTR X 256 T " + ok);
    a.ProcessLine();
    f.Line("INSTR X 'A' 0x10 " + ok);
    a.ProcessLine();
    ASSERT_EQ(a.Instrs().Count(), 2u) << f.Text();
    EXPECT_EQ(a.Instrs().Entries()[0].type1, 256u);
    EXPECT_EQ(a.Instrs().Entries()[0].type2, 61u);
    EXPECT_EQ(a.Instrs().Entries()[1].type1, 65u);
    EXPECT_EQ(a.Instrs().Entries()[1].type2, 16u);
}

// The source loop reads a database's usual INSTR line straight from the file's text: exactly
// the lines the statement path reads alike, with the same entry, and the line end as the
// line reader cuts it.
TEST(ConInstr, PlainInstrLinesReadAsTheStatementPathReadsThem) {
    const std::string ok = D("12=90 16=1 17=-3");
    std::string lower = ok;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    struct Case {
        std::string line;
        bool taken;
    };
    const Case cases[] = {
        {"INSTR MOV        8  61 --0-10000--A0--0----00001000000", true},
        {"INSTR\tNOP 0\t0 " + ok + " ; INSTR X", true},
        {"INSTR NOP 0 0 [" + ok + "]]", true},
        {"INSTR NOP 0 0 " + lower, true},     // kept in capitals
        {"INSTR NOP 0 0 " + D("1=ZZ"), true}, // invalid data: the encoder reads it then
        {"INSTR A.B_@ 256 999999999 " + ok, true},
        {"INSTR NOP 08 000 " + ok, true},
        // The statement path copies, looks up, reports or reads a value.
        {"instr NOP 0 0 " + ok, false},
        {" INSTR NOP 0 0 " + ok, false}, // the usual line begins with the word
        {"INSTR nop 0 0 " + ok, false},
        {"INSTR NOP# 0 0 " + ok, false},
        {"INSTRNOP 0 0 " + ok, false},
        {"INSTR;NOP 0 0 " + ok, false},
        {"INSTR NOP 1234567890 0 " + ok, false},
        {"INSTR NOP 0x10 0 " + ok, false},
        {"INSTR NOP 10h 0 " + ok, false},
        {"INSTR NOP 'A' 0 " + ok, false},
        {"INSTR NOP 0 T " + ok, false},
        {"INSTR NOP 0[0 " + ok, false},
        {"INSTR NOP 0 0 " + ok + "-", false},
        {"INSTR NOP 0 0 " + ok.substr(1), false},
        {"INSTR NOP 0 0 " + ok.substr(0, 10) + "]" + ok.substr(11), false},
        {"INSTR NOP 0 0 " + ok + " X", false},
        {"INSTR NOP 0 0 " + ok + ";", false},
        {"INSTR NOP 0 0", false},
        {"INSTR NOP", false},
        {"INSTR", false},
        {"; INSTR NOP 0 0 " + ok, false},
        {"INSTR NOP 0 0 " + ok + " ;" + std::string(240, 'x'), false}, // cut by the statement path
    };
    // Read at the end of the text, and with a block of text at hand.
    const std::string tails[] = {"NOP", std::string(64, ' ')};
    for (const std::string& after : tails) {
        for (const Case& c : cases) {
            contest::LineFixture plain;
            bool known = false;
            const std::size_t used = plain.assembler.DefinePlainInstr(c.line + "\n" + after, known);
            const con::InstrTable& taken = plain.assembler.Instrs();
            contest::LineFixture statement;
            statement.Line(c.line);
            statement.assembler.ProcessLine();
            const con::InstrTable& read = statement.assembler.Instrs();
            if (!c.taken) {
                EXPECT_EQ(used, 0u) << c.line;
                EXPECT_EQ(taken.Count(), 0u) << c.line;
                continue;
            }
            ASSERT_EQ(used, c.line.size() + 1) << c.line;
            ASSERT_EQ(read.Count(), 1u) << c.line << statement.Text();
            ASSERT_EQ(taken.Count(), 1u) << c.line;
            EXPECT_EQ(statement.assembler.Diag().ErrorCount(), 0u) << c.line;
            const con::TInstr& a = taken.Entry(0);
            const con::TInstr& b = read.Entry(0);
            EXPECT_EQ(taken.Mnemonic(a), read.Mnemonic(b)) << c.line;
            EXPECT_EQ(a.type1, b.type1) << c.line;
            EXPECT_EQ(a.type2, b.type2) << c.line;
            EXPECT_EQ(a.Data(), b.Data()) << c.line;
        }
    }
    // Line ends: LF, CR LF and CR end the line; one not yet read, or a CR inside the data,
    // leaves the line to the line reader.
    const std::string line = "INSTR NOP 0 0 " + ok;
    const struct {
        std::string text;
        std::size_t used;
    } ends[] = {
        {line + "\n", line.size() + 1},
        {line + "\r\nX", line.size() + 2},
        {line + "\rX", line.size() + 1},
        {line + "\r", 0},
        {line + "\n" + std::string(64, ' '), line.size() + 1},
        {line + "\r\n" + std::string(64, ' '), line.size() + 2},
        {line + "\r" + std::string(64, ' '), line.size() + 1},
        {line + std::string(64 - line.size() - 1, ' ') + "\r", 0},
        {line, 0},
        {line.substr(0, 20) + "\r" + line.substr(21) + "\n", 0},
        {line.substr(0, 20) + "\n" + line.substr(21) + "\n" + std::string(64, ' '), 0},
    };
    for (const auto& e : ends) {
        contest::LineFixture f;
        bool known = false;
        EXPECT_EQ(f.assembler.DefinePlainInstr(e.text, known), e.used) << e.text;
    }
}

// Whatever can give an INSTR line another meaning sends it the statement path's way: a skipped
// block, a macro body and aliases.
TEST(ConInstr, PlainInstrLinesKeepWhatMayChangeThem) {
    const std::string data = D("12=90");
    auto instr = [&](const std::string& name) { return "INSTR " + name + " 0 0 " + data + "\n"; };
    const std::string database = instr("A1") + ".IF 1 EQ 2\n" + instr("SKIPPED") + ".ENDIF\n" +
                                 "M MACRO\n" + instr("INBODY") + "M ENDM\n" + instr("A2") +
                                 "DELETE M\n" + instr("A3") + "ALIASCHAR 'Q' 'R'\n" + instr("A4Q") +
                                 "ALIAS A5X A5\n" + instr("A5X") + instr("A6");
    contest::ScratchDir dir;
    dir.Write("prog.asm", "A1\nA6\n");
    dir.Write("db.zif", database);
    contest::WorkingDir cwd(dir.path());
    con::TextTerminal terminal;
    Assembler a(terminal);
    EXPECT_EQ(a.ConsoleMain({"prog.asm", "-i:db.zif"}), 0) << terminal.text;
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < a.Instrs().Count(); ++i) {
        names.emplace_back(a.Instrs().Mnemonic(a.Instrs().Entry(i)));
    }
    const std::vector<std::string> expected = {"A1", "A2", "A3", "A4R", "A5", "A6"};
    EXPECT_EQ(names, expected) << terminal.text;
    EXPECT_EQ(dir.Read("prog.bin"), "\x90\x90");
}

TEST(ConInstr, OperandForms) {
    struct Case {
        std::string text;
        int type;
        int reg;
        std::uint32_t value;
        int op;
        std::string name;
    };
    const Case cases[] = {
        {"", kOperandNone, kOperandNone, 0, 0, ""},
        {"SI", kOperandReg16, kOperandSI, 0, 0, "SI"},
        {"[SI]", kOperandReg16, kOperandSI, 0, 0, "SI"},
        {"AL", kOperandReg8, kOperandAL, 0, 0, "AL"},
        {"BH", kOperandReg8, kOperandBH, 0, 0, "BH"},
        {"SP", kOperandReg16, kOperandSP, 0, 0, "SP"},
        {"EDI", kOperandReg32, kOperandEDI, 0, 0, "EDI"},
        {"CS", kOperandSegReg, kOperandCS, 0, 0, "CS"},
        {"CR0", kOperandCtrlReg, kOperandCR0, 0, 0, "CR0"},
        {"DR7", kOperandDebugReg, kOperandDR7, 0, 0, "DR7"},
        {"TR3", kOperandTestReg, kOperandTR3, 0, 0, "TR3"},
        {"5", kOperandValue, kOperandNone, 5, 0, ""},
        {"1", kOperandValue, kOperandValueOne, 1, 0, ""},
        {"TEN*2", kOperandValue, kOperandNone, 20, 0, ""},
        {"STR", kOperandValue, kOperandNone, 0x4142, 0, ""},
        {"-1", kOperandValue, kOperandNone, 0xFFFFFFFF, 0, ""},
        {"OFFSET LAB", kOperandValue, kOperandNone, 7, 0, ""},
        {"VALUE TEN", kOperandValue, kOperandNone, 10, 0, "TEN"},
        {"VALUE ONE", kOperandValue, kOperandValueOne, 1, 0, "ONE"},
        {"@DATA", kOperandAtData, kOperandNone, 0, 0, ""},
        {"@GSEG", kOperandAtGseg, kOperandNone, 0, 0, ""},
        {"INS", kOperandIns, kOperandNone, 0, 0, ""},
        {"MOVSB", kOperandMovsb, kOperandNone, 0, 0, ""},
        {"STOS", kOperandStos, kOperandNone, 0, 0, ""},
        {"CMPSW", kOperandCmpsw, kOperandNone, 0, 0, ""},
        {"SCASD", kOperandScasd, kOperandNone, 0, 0, ""},
        {"SCAN", kOperandMemory, kOperandNone, 0, 0,
         "SCAN"}, // no word of the S entries, nor of those between them
        {"BYTE 5", kOperandByteValue, kOperandNone, 5, 0, ""},
        {"WORD 1", kOperandWordValue, kOperandValueOne, 1, 0, ""},
        {"DWORD -1", kOperandDwordValue, kOperandNone, 0xFFFFFFFF, 0, ""},
        {"BYTE PTR SI", kOperandBytePtrSI, kOperandNone, 0, 0, "SI"},
        {"WORD PTR BX", kOperandWordPtrBX, kOperandNone, 0, 0, "BX"},
        {"DWORD PTR DI", kOperandDwordPtrDI, kOperandNone, 0, 0, "DI"},
        {"DWORD SI", kOperandDwordPtrSI, kOperandNone, 0, 0, "SI"},
        {"BYTE TABLE+3", kOperandByteMemory, kOperandNone, 3, 6, "TABLE"},
        {"WORD TABLE", kOperandWordMemory, kOperandNone, 0, 0, "TABLE"},
        {"ES:SI", kOperandSegSI, kOperandNone, 0, 0, ""},
        {"DS:BX", OnSeg(DS, kOperandSegBX), kOperandNone, 0, 0, ""},
        {"GS:DI", OnSeg(GS, kOperandSegDI), kOperandNone, 0, 0, ""},
        {"ES:TABLE", kOperandSegMemory, kOperandNone, 0, 0, "TABLE"},
        {"SS:TABLE-2", OnSeg(SS, kOperandSegMemory), kOperandNone, 2, 7, "TABLE"},
        {"ES:5", kOperandSegValue, kOperandNone, 5, 0, ""},
        {"FS:TEN", OnSeg(FS, kOperandSegValue), kOperandNone, 10, 0, "TEN"},
        {"FS:TEN+2", OnSeg(FS, kOperandSegValue), kOperandNone, 12, 6, "TEN"},
        {"TABLE", kOperandMemory, kOperandNone, 0, 0, "TABLE"},
        // Words in small letters, copied by the scanner, keep their names past the next word.
        {"table+ten", kOperandMemory, kOperandNone, 10, 6, "TABLE"},
        {"si+ten", kOperandSiValue, kOperandNone, 10, 0, "SI"},
        {"es:table-ten", kOperandSegMemory, kOperandNone, 10, 7, "TABLE"},
        {"TABLE*4", kOperandMemory, kOperandNone, 4, 1, "TABLE"},
        {"LAB", kOperandMemory, kOperandNone, 0, 0, "LAB"},
        {"BX+SI", kOperandBxSi, kOperandNone, 0, 0, "BX"},
        {"BP+DI", kOperandBpDi, kOperandNone, 0, 0, "BP"},
        {"BX+SI+TABLE", kOperandBxSiMemory, kOperandNone, 0, 0, "TABLE"},
        {"BP+DI+TABLE+1", kOperandBpDiMemory, kOperandNone, 1, 6, "TABLE"},
        {"SI+TABLE", kOperandSiMemory, kOperandNone, 0, 0, "TABLE"},
        {"DI+STR", kOperandDiMemory, kOperandNone, 0, 0, "STR"}, // a string equate counts as memory
        {"BP+TABLE", kOperandBpMemory, kOperandNone, 0, 0, "TABLE"},
        {"BX+TABLE", kOperandBxMemory, kOperandNone, 0, 0, "TABLE"},
        {"BX+SI+4", kOperandBxSiValue, kOperandNone, 4, 0, "BX"},
        {"BP+DI+TEN", kOperandBpDiValue, kOperandNone, 10, 0, "BP"},
        {"SI+TEN", kOperandSiValue, kOperandNone, 10, 0, "SI"},
        {"SI+TEN+2", kOperandSiValue, kOperandNone, 12, 6, "SI"},
        {"DI+8", kOperandDiValue, kOperandNone, 8, 0, "DI"},
        {"BP+2*3", kOperandBpValue, kOperandNone, 6, 0, "BP"},
        {"BX+TEN", kOperandBxValue, kOperandNone, 10, 0, "BX"},
        {"SI +1", kOperandSiValue, kOperandNone, 1, 0, "SI"},
    };
    for (const Case& c : cases) {
        contest::LineFixture f;
        Assembler& a = f.assembler;
        for (const char* line :
             {"TEN EQU 10", "ONE EQU 1", "STR EQUS 'AB'", "DB 0,0,0,0,0,0,0", "LAB:"}) {
            f.Line(line);
            a.ProcessLine();
        }
        ASSERT_EQ(a.Diag().ErrorCount(), 0u) << f.Text();
        f.Line(c.text);
        EXPECT_TRUE(a.ParseInstrOperand(1)) << c.text;
        EXPECT_EQ(a.Diag().ErrorCount(), 0u) << c.text << f.Text();
        const con::OperandSlot& s = a.Operand(1);
        EXPECT_EQ(s.typeCode, c.type) << c.text;
        EXPECT_EQ(s.regCode, c.reg) << c.text;
        EXPECT_EQ(s.value, c.value) << c.text;
        EXPECT_EQ(s.op, c.op) << c.text;
        EXPECT_EQ(s.name, c.name) << c.text;
        EXPECT_TRUE(a.AtLineEnd()) << c.text;
    }
}

TEST(ConInstr, FarAddressTakesBothSlots) {
    contest::LineFixture f;
    Assembler& a = f.assembler;
    f.Line("1234h:10h");
    EXPECT_TRUE(a.ParseInstrOperand(1));
    EXPECT_EQ(a.Operand(1).typeCode, kOperandFarAddress);
    EXPECT_EQ(a.Operand(1).value, 0x10u);
    EXPECT_EQ(a.Operand(2).typeCode, kOperandNone);
    EXPECT_EQ(a.Operand(2).value, 0x1234u);
    f.Line("1234h:10h");
    EXPECT_FALSE(a.ParseInstrOperand(2));
    EXPECT_NE(f.Text().find("\"seg:offset\" can NOT be used with another parameter!"),
              std::string::npos);
    EXPECT_EQ(a.Operand(2).typeCode, kOperandNone);
    EXPECT_EQ(a.Operand(2).value, 0u);
}

TEST(ConInstr, Encodings) {
    struct Case {
        std::string line;
        bool use32;
        std::string bytes;
    };
    const std::vector<std::string> setup = {"TEN EQU 10", "DB 0,0,0,0", "VAR DW 0", "LAB:"};
    const Case cases[] = {
        {"MOV AX, BX", false, "89 D8"},
        {"mov ax,bx", false, "89 D8"},
        {"MOV [SI], [DI]", false, "89 FE"},
        {"MOV EAX, EBX", true, "89 D8"},
        {"MOV CX, 1234h", false, "B9 34 12"},
        {"MOV CX, 1234h", true, "B9 34 12 00 00"},
        {"MOV ECX, 1", false, "B9 01 00 00 00"},
        {"MOVW CX, 1234h", true, "66 B9 34 12"},
        {"MOVW CX, 1234h", false, "B9 34 12 00 00"},
        {"MOV DS, AX", false, "8E D8"},
        // Direct memory: rm 6 with 16-bit and rm 5 with 32-bit addressing, in both orders.
        {"MOV AX, VAR", false, "8B 06 04 00"},
        {"MOV AX, VAR", true, "8B 05 04 00 00 00"},
        {"MOV VAR+2, DX", false, "89 16 06 00"},
        {"MOV VAR, DX", true, "89 15 04 00 00 00"},
        // The displacement is as wide as the addressing: rm 5 takes 4 bytes, rm 6 two.
        {"ADDR16 AX, VAR", false, "67 8B 05 04 00 00 00"},
        {"ADDR32 EAX, VAR", true, "67 8B 06 04 00"},
        {"MOVB VAR, 5", true, "C6 05 04 00 00 00 05"},
        // 66h in a 32-bit segment makes a size-1 immediate a word.
        {"MOVO16 CX, 1234h", true, "66 B9 34 12"},
        {"MOVO16 CX, 1234h", false, "B9 34 12"},
        // Address values (base/index plus value, seg:value) follow the addressing too.
        {"LDV AX, BX+SI+1234h", false, "8B 80 34 12"},
        {"LDV AX, BX+SI+1234h", true, "67 66 8B 80 34 12"},
        {"LDV AX, ES:5", true, "26 66 8B 05 05 00 00 00"},
        {"MOVD LATER, 5", false, "C7 06 {11:LATER:0:0} 05 00"},
        {"SHL AX, 1", false, "D1 E0"},
        {"SHL BX, 3", false, "C1 E3 03"},
        {"PUSH ES", false, "06"},
        {"PUSH DS", false, "1E"},
        {"INT 21h", false, "CD 21"},
        {"INT TEN", false, "CD 0A"},
        {"JMP LAB", false, "E9 FD FF"},
        {"JMP LAB", true, "E9 FB FF FF FF"},
        {"JMPS LATER+1", false, "EB {4:LATER:1:6}"},
        {"CALLF 1234h:10h", false, "9A 10 00 34 12"},
        {"MOVSEG AX, @DATA", false, "B8 {17::0:0}"},
        {"MOVSEG32 EAX, @DATA", false, "B8 {23::0:0}"},
        {"LOCK", false, "F0 26 90 05"},
        {"TWO CX", false, "0F C9"},
        {"NOLEVEL", false, "91"},
        {"WIDE", false, "90"},
    };
    for (const Case& c : cases) {
        const Encoded e = Encode(c.line, c.use32, 6, setup);
        const std::string& expected = c.bytes;
        EXPECT_EQ(e.errors, c.line == "NOLEVEL" ? 1u : 0u) << c.line << e.text;
        std::string got = e.bytes;
        // Drop the resolved items' names for the comparison above.
        for (const char* n : {"VAR", "LAB"}) {
            for (std::size_t p; (p = got.find(std::string(":") + n + ":")) != std::string::npos;) {
                got.erase(p + 1, std::strlen(n));
            }
        }
        EXPECT_EQ(got, expected) << c.line << e.text;
    }
}

// One assembler encodes an entry in both segment widths, and a table made again after
// CLEARINSTRS with other data for the same mnemonic: each line gets its own bytes.
TEST(ConInstr, BytesFollowTheSegmentWidthAndTheTableOfTheLine) {
    contest::LineFixture f;
    Assembler& a = f.assembler;
    auto run = [&](const std::string& line, bool use32 = false) {
        a.Code().SetUse32(use32);
        const std::size_t from = a.Code().Items().size();
        f.Line(line);
        a.ProcessLine();
        EXPECT_EQ(a.Diag().ErrorCount(), 0u) << line << f.Text();
        return Render(a, from);
    };
    run(Entry("MOVW", kOperandReg16, kOperandValue, "9=1 12=B8 30=1 5=2 27=1"));
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(run("MOVW CX, 5"), "B9 05 00 00 00");
        EXPECT_EQ(run("MOVW CX, 5", true), "66 B9 05 00");
    }
    run("CLEARINSTRS");
    run(Entry("MOVW", kOperandReg16, kOperandValue, "1=F0 12=C7 16=4 17=C0 5=1 27=1"));
    EXPECT_EQ(run("MOVW CX, 5"), "F0 C7 C8 05 00");
    EXPECT_EQ(run("MOVW CX, 5", true), "F0 C7 C8 05 00 00 00");
}

TEST(ConInstr, RelocationsAtTheirBytePosition) {
    const Encoded e = Encode("RELOC 5", false, 6, {"DB 1,2,3"});
    EXPECT_EQ(e.bytes, "B8 05 00");
    EXPECT_EQ(e.relocs, "4 ");
    const Encoded base = Encode("MOVSEG AX, @DATA", false, 6, {"DB 1"});
    EXPECT_EQ(base.relocs, "2 ");
}

TEST(ConInstr, Messages) {
    struct Case {
        std::string line;
        std::uint8_t level;
        std::string message;
    };
    const Case cases[] = {
        {"MOV AX", 6, "Illegal use of \"MOV\"!"},
        {"MOV AX, BX, CX", 6, "Expected end of line!"},
        {"MOVM VAR, VAR", 6, "Invalid ModR/M combination (memory-to-memory)!"},
        {"MOVM8 VAR, AL", 6, "Invalid ModR/M combination (memory-to-memory)!"},
        {"BAD", 6, "Invalid instruction data!"},
        {"NOLEVEL", 6, "Invalid processor code!"},
        {"SHL BX, 3", 0, "This instruction is only available in 186-mode and higher!"},
        {"LEVEL3", 2, "This instruction is only available in 386-mode and higher!"},
        {"MOV AX, VALUE", 6, "Name expected!"},
        {"MOV AX, VALUE NOPE", 6, "Identifier does not exists \"NOPE\"!"},
        {"MOV AX, BYTE PTR TABLE", 6, "SI, DI or BX expected!"},
        {"MOV AX, 1234h:5", 6, "\"seg:offset\" can NOT be used with another parameter!"},
        // 32-bit and other registers are no memory forms after a size word or a segment.
        {"MOV AX, WORD ESI", 6, "SI, DI or BX expected!"},
        {"MOV AX, WORD AX", 6, "SI, DI or BX expected!"},
        {"MOV AX, ES:ESI", 6, "SI, DI or BX expected!"},
        // No entry has a place for every operand the line wrote: refused, not built without
        // one.
        {"PUSH ES, 5", 6, "Illegal use of \"PUSH\"!"},
        {"INT 21h, 5", 6, "Illegal use of \"INT\"!"},
        {"LOCK VAR", 6, "Illegal use of \"LOCK\"!"},
        {"LOCK 1234h:5678h", 6, "Illegal use of \"LOCK\"!"},
        {"INT 21h,", 6, "Illegal use of \"INT\"!"},
        {"MOV AX, (1", 6, ") expected!"},
        {"INT 300 SHR", 6, "Value expected!"},
    };
    for (const Case& c : cases) {
        const Encoded e = Encode(c.line, false, c.level, {"VAR DW 0"});
        EXPECT_NE(e.text.find(c.message), std::string::npos) << c.line << e.text;
        EXPECT_EQ(e.errors, 1u) << c.line << e.text;
    }
    // The bytes before a refused ModR/M byte stay stored.
    EXPECT_EQ(Encode("MOVM VAR, VAR", false, 6, {"VAR DW 0"}).bytes, "89");
    // A failed level check ends the line: no later entry is encoded.
    EXPECT_EQ(Encode("LEVEL3", false, 2).bytes, "");
    EXPECT_EQ(Encode("LEVEL3", false, 3).bytes, "90");
}

TEST(ConInstr, BracketsAroundARegisterWarn) {
    const struct {
        std::string line;
        std::string bytes;
        std::string warning; // empty: none
    } cases[] = {
        {"MOV [BX], AX", "89 C3",
         "Brackets are ignored: \"BX\" is a register operand, not memory!"},
        {"MOV CX, [ DI ]", "89 F9",
         "Brackets are ignored: \"DI\" is a register operand, not memory!"},
        {"MOV AX, BX", "89 D8", ""},
        {"MOV AX, [VAR]", "8B 06 00 00", ""},
    };
    for (const auto& c : cases) {
        const Encoded e = Encode(c.line, false, 6, {"VAR DW 0"});
        EXPECT_EQ(e.errors, 0u) << c.line << e.text;
        EXPECT_EQ(e.bytes, c.bytes) << c.line;
        EXPECT_EQ(e.warnings, c.warning.empty() ? 0u : 1u) << c.line << e.text;
        if (!c.warning.empty()) {
            EXPECT_NE(e.text.find(c.warning), std::string::npos) << e.text;
        }
    }
}

// Wherever a bracket stands in a line of any length (the line is looked at in blocks of
// sixteen characters), it is found; a line without one never warns.
TEST(ConInstr, BracketsWarnAtEveryPlaceInTheLine) {
    for (std::size_t pad = 0; pad <= 34; ++pad) {
        const std::string blanks(pad, ' ');
        const struct {
            std::string line;
            unsigned warnings;
        } cases[] = {
            {blanks + "MOV [BX], AX", 1},
            {blanks + "MOV AX, BX", 0},
            {"MOV AX, BX" + blanks + "[", 1},          // the bracket is the last character
            {"MOV [BX], AX ;" + blanks + "a note", 1}, // and in the first block
            {"MOV AX," + blanks + "BX", 0},
        };
        for (const auto& c : cases) {
            const Encoded e = Encode(c.line);
            EXPECT_EQ(e.errors, 0u) << c.line << e.text;
            EXPECT_EQ(e.warnings, c.warnings) << "[" << c.line << "]" << e.text;
        }
    }
}

// Lines read from the source file and from a macro expansion are looked at where they were
// read: the warning sees their brackets too.
TEST(ConInstr, BracketsWarnInFileAndMacroLines) {
    std::string table;
    for (const std::string& line : Table()) table += line + "\n";
    const auto r = contest::Assemble("MOV [BX], AX\nM MACRO\nMOV CX, [ DI ]\nENDM\nM\n"
                                     "MOV AX, BX ; [comment]\n",
                                     table);
    EXPECT_EQ(r.errors, 0u) << r.text;
    EXPECT_EQ(r.warnings, 2u) << r.text;
    EXPECT_NE(r.text.find("Brackets are ignored: \"BX\""), std::string::npos) << r.text;
    EXPECT_NE(r.text.find("Brackets are ignored: \"DI\""), std::string::npos) << r.text;
    EXPECT_EQ(r.output, std::string("\x89\xC3\x89\xF9\x89\xD8", 6));
}

// Mnemonics of every length up to twelve characters, alike but for one of them, and more of
// them than the table's first room: each finds its own group, a name not defined none.
TEST(ConInstr, MnemonicsFindTheirOwnGroups) {
    contest::LineFixture f;
    Assembler& a = f.assembler;
    std::vector<std::string> names;
    for (std::size_t n = 1; n <= 12; ++n) {
        for (std::size_t at = 0; at < n; ++at) {
            std::string word(n, 'Q');
            word[at] = 'Z';
            names.push_back(word);
        }
    }
    for (int i = 0; i < 400; ++i) names.push_back("M" + std::to_string(i));
    for (const std::string& name : names) {
        f.Line(Entry(name, kOperandNone, kOperandNone, "12=90"));
        a.ProcessLine();
    }
    ASSERT_EQ(a.Diag().ErrorCount(), 0u) << f.Text();
    const con::InstrTable& table = a.Instrs();
    ASSERT_EQ(table.Count(), names.size());
    for (std::uint32_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(table.FindGroup(names[i]), table.Entry(i).group) << names[i];
        EXPECT_EQ(table.Mnemonic(table.Entry(i)), names[i]);
    }
    for (const char* absent :
         {"Q", "ZZ", "ZZQQ", "QQQQ", "QQQQQQQQ", "QQQQQQQQQ", "M400", "M4000", "ZQQQQQQQQQQQQ"}) {
        EXPECT_EQ(table.FindGroup(absent), con::kNoEntry) << absent;
    }
}

TEST(ConInstr, TableOrderAndClearing) {
    contest::LineFixture f;
    Assembler& a = f.assembler;
    auto run = [&](const std::string& line) {
        f.Line(line);
        a.ProcessLine();
    };
    run(Entry("NOP", kOperandNone, kOperandNone, "12=90"));
    run(Entry("NOP", kOperandNone, kOperandNone, "12=91"));
    run("NOP");
    EXPECT_EQ(Render(a), "90");
    run("CLEARINSTRS");
    EXPECT_EQ(a.Instrs().Count(), 0u);
    EXPECT_EQ(a.Instrs().Entries().size(), 1u);
    run("NOP");
    EXPECT_NE(f.Text().find("Invalid instruction \"NOP\"!"), std::string::npos) << f.Text();
    run(Entry("NOP", kOperandNone, kOperandNone, "12=92"));
    const std::size_t from = a.Code().Items().size();
    run("NOP");
    EXPECT_EQ(Render(a, from), "92");
}

// An entry with no place for an operand the line wrote does not fit, wherever it is listed;
// among the entries that take every operand the first one wins.
TEST(ConInstr, AnEntryWithoutPlaceForAnOperandDoesNotFit) {
    using namespace std::string_literals;
    const std::string ret0 = Entry("RET", kOperandNone, kOperandNone, "12=C3") + "\n";
    const std::string ret1 = Entry("RET", kOperandValue, kOperandNone, "12=C2 4=1 26=1") + "\n";
    const std::string retFar = Entry("RET", kOperandValue, kOperandNone, "12=CA 4=1 26=1") + "\n";
    const std::string int0 = Entry("INT", kOperandNone, kOperandNone, "12=CC") + "\n";
    const std::string int1 = Entry("INT", kOperandValue, kOperandNone, "12=CD 4=0 26=1") + "\n";
    const std::string shl1 = Entry("SHL", kOperandReg16, kOperandNone, "12=D1 16=2 17=04") + "\n";
    const std::string shl2 =
        Entry("SHL", kOperandReg16, kOperandValue, "12=C1 16=2 17=04 5=0 27=1") + "\n";
    struct Case {
        std::string database;
        std::string source;
        std::string output; // empty: the line is refused
    };
    const Case cases[] = {
        {ret0 + ret1, "RET 4\nRET\n", "\xC2\x04\x00\xC3"s},
        {ret1 + ret0, "RET 4\nRET\n", "\xC2\x04\x00\xC3"s},
        {int0 + int1, "INT 21h\nINT\n", "\xCD\x21\xCC"s},
        {shl1 + shl2, "SHL AX, 3\nSHL AX\n", "\xC1\xE0\x03\xD1\xE0"s},
        {ret0 + ret1 + retFar, "RET 4\n", "\xC2\x04\x00"s},
        {ret0, "RET 4\n", ""},
        {shl1, "SHL AX, 3\n", ""},
    };
    for (const Case& c : cases) {
        const auto r = contest::Assemble(c.source, c.database);
        if (c.output.empty()) {
            EXPECT_EQ(r.errors, 1u) << c.source << r.text;
            EXPECT_NE(r.text.find("Illegal use of \""), std::string::npos) << r.text;
            EXPECT_FALSE(r.written) << c.source;
        } else {
            EXPECT_EQ(r.errors, 0u) << c.source << r.text;
            EXPECT_EQ(r.output, c.output) << c.database;
        }
    }
}

// The entry found for a kind of operand pair is found again for the next line of that kind,
// and an entry defined in between, or a cleared table, is seen at once.
TEST(ConInstr, EntriesDefinedBetweenLinesFit) {
    contest::LineFixture f;
    Assembler& a = f.assembler;
    auto run = [&](const std::string& line) {
        f.Line(line);
        a.ProcessLine();
    };
    run(Entry("INC", kOperandAX, kOperandNone, "12=40"));
    run("INC BX");
    EXPECT_NE(f.Text().find("Illegal use of \"INC\"!"), std::string::npos) << f.Text();
    run(Entry("INC", kOperandReg16, kOperandNone, "12=41"));
    std::size_t from = a.Code().Items().size();
    run("INC BX");
    run("INC AX");
    run("INC CX");
    EXPECT_EQ(Render(a, from), "41 40 41");
    run("CLEARINSTRS");
    run(Entry("INC", kOperandReg16, kOperandNone, "12=42"));
    from = a.Code().Items().size();
    run("INC AX");
    EXPECT_EQ(Render(a, from), "42");
}

} // namespace

namespace {

// The first entry in table order wins among every entry whose type codes fit by type code or
// by register code, whichever of them it names.
TEST(ConInstr, FirstFittingEntryAcrossTypeAndRegisterCodes) {
    struct Case {
        std::vector<std::string> table;
        std::string line;
        std::string bytes;
        std::uint32_t errors = 0; // a line shows its first error only
    };
    const Case cases[] = {
        {{Entry("X", kOperandReg16, kOperandValue, "12=90"),
          Entry("X", kOperandAX, kOperandValue, "12=91")},
         "X AX, 5",
         "90"},
        // Past an entry with an invalid processor code the next one in table order follows,
        // whichever list it is in.
        {{Entry("X", kOperandReg16, kOperandValue, "3=Z 12=90"),
          Entry("X", kOperandAX, kOperandValue, "12=91"),
          Entry("X", kOperandReg16, kOperandValue, "12=92")},
         "X AX, 5",
         "91",
         1},
        {{Entry("X", kOperandReg16, kOperandValue, "3=Z 12=90"),
          Entry("X", kOperandAX, kOperandValue, "3=Z 12=91"),
          Entry("X", kOperandReg16, kOperandValue, "12=92"),
          Entry("X", kOperandAX, kOperandValue, "12=93")},
         "X AX, 5",
         "92",
         1},
        {{Entry("X", kOperandAX, kOperandValue, "12=91"),
          Entry("X", kOperandReg16, kOperandValue, "12=90")},
         "X AX, 5",
         "91"},
        // A value 1 fits kOperandValueOne by its register code, and an operand with register
        // code 0 fits kOperandNone.
        {{Entry("X", kOperandReg16, kOperandValueOne, "12=92"),
          Entry("X", kOperandReg16, kOperandValue, "12=93")},
         "X AX, 1",
         "92"},
        {{Entry("X", kOperandReg16, kOperandValue, "12=93"),
          Entry("X", kOperandReg16, kOperandValueOne, "12=92")},
         "X AX, 1",
         "93"},
        {{Entry("X", kOperandReg16, kOperandValue, "12=95"),
          Entry("X", kOperandReg16, kOperandNone, "12=94")},
         "X AX",
         "94"},
        {{Entry("X", kOperandMemory, kOperandNone, "12=96"),
          Entry("X", kOperandAX, kOperandNone, "12=97"),
          Entry("X", kOperandReg16, kOperandNone, "12=98")},
         "X AX",
         "97"},
        // Entries of other mnemonics in between change nothing; type codes compare by low byte.
        {{Entry("X", kOperandReg32, kOperandReg32, "12=99"),
          Entry("Y", kOperandReg16, kOperandReg16, "12=9A"), "INSTR X 258 2 " + D("12=9B"),
          Entry("X", kOperandReg16, kOperandReg16, "12=9C")},
         "X AX, BX",
         "9B"},
    };
    for (const Case& c : cases) {
        contest::LineFixture f;
        Assembler& a = f.assembler;
        for (const std::string& line : c.table) {
            f.Line(line);
            a.ProcessLine();
        }
        const std::size_t from = a.Code().Items().size();
        f.Line(c.line);
        a.ProcessLine();
        EXPECT_EQ(a.Diag().ErrorCount(), c.errors) << c.line << f.Text();
        EXPECT_EQ(Render(a, from), c.bytes) << c.line;
    }
}

} // namespace

namespace {

// A database entry named like a statement word never takes the statement's lines.
TEST(ConInstr, StatementWordsComeBeforeEntriesOfTheirName) {
    struct Case {
        std::string word;
        std::string source;
        std::string output;
    };
    const Case cases[] = {
        {"DB", "DB 5\n", "\x05"},
        {"OUTPUTBYTE", "OUTPUTBYTE 6\n", "\x06"},
        {"END", "DB 1\nEND\nDB 2\n", "\x01"},
        {"NOP", "NOP\nNOP 5\n", "\x90\x91"}, // an entry of a plain name, for comparison
    };
    for (const Case& c : cases) {
        const auto r =
            contest::Assemble(c.source, "INSTR " + c.word + " 65 0 " + D("12=91") + "\nINSTR " +
                                            c.word + " 0 0 " + D("12=90") + "\n");
        ASSERT_EQ(r.status, 0) << c.word << r.text;
        EXPECT_EQ(r.output, c.output) << c.word;
    }
}

// A mnemonic in capitals or not, or a macro defined before the entry of its name.
TEST(ConInstr, FirstWordsThatNameAnEntry) {
    struct Case {
        std::string before; // the lines before the entry
        std::string after;
        std::string bytes;
    };
    const Case cases[] = {
        {"", "NOP\nnop\nNoP\n", "\x90\x90\x90"},
        {"NOP MACRO\nDB 7\nENDM\n", "NOP\nnop\n", "\x07\x07"},
        {"nop macro\nDB >0\nendm\n", "NOP 3\n", "\x03"},
    };
    for (const Case& c : cases) {
        const std::string source =
            c.before + Entry("NOP", kOperandNone, kOperandNone, "12=90") + "\n" + c.after;
        const auto r = contest::Assemble(source);
        EXPECT_EQ(r.status, 0) << source << r.text;
        EXPECT_EQ(r.output, c.bytes) << source << r.text;
    }
}

} // namespace
