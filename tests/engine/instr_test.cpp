// Registers, processors, models, the instruction table, the operand parser and the encoder.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "SegData_support.h"
#include "asmCPU.h"
#include "asmMain.h"
#include "asmPIE.h"
#include "asmReg2.h"
#include "asmSeg.h"

using enginetest::Bytes;
using enginetest::EngineRun;
using enginetest::ErrorAt;
using enginetest::HexBytes;
using enginetest::Problems;
using Lines = std::vector<std::string>;

namespace {

// The fields of an instruction data string, in their positions' order.
struct Data {
    const char* prefix = "--";
    char level = '0';
    char size1 = '0';
    char size2 = '0';
    const char* sizePrefixes = "0000"; // 67h/66h in a 16-bit, then in a 32-bit segment
    const char* override = "--";
    const char* opcode1 = "--";
    const char* opcode2 = "--";
    char modrm = '0';
    const char* digit = "--";
    const char* reserved = "--";
    char reloc = '0';
    const char* relative = "00";
    const char* displacement = "00";
    const char* immediate = "00";
    char seg16 = '0';
    char seg32 = '0';
    const char* registerInOpcode = "00";
    char paragraphs = '0';

    std::string Text() const {
        std::string s;
        s += prefix;
        s += level;
        s += size1;
        s += size2;
        s += sizePrefixes;
        s += override;
        s += opcode1;
        s += opcode2;
        s += modrm;
        s += digit;
        s += reserved;
        s += reloc;
        s += relative;
        s += displacement;
        s += immediate;
        s += seg16;
        s += seg32;
        s += registerInOpcode;
        s += paragraphs;
        return s;
    }
};

std::string Instr(const std::string& mnemonic, int type1, int type2, const Data& d) {
    return "INSTR " + mnemonic + " " + std::to_string(type1) + " " + std::to_string(type2) + " " +
           d.Text() + "\n";
}

// Data sources: the flat output and a 386 current processor; 32 makes segment C 32-bit.
std::string Init(int bits = 16) {
    std::string s(enginetest::PlainOutput);
    s += ".PROCESSOR P386 3\n";
    if (bits == 32) s += "SEGMENT \"code\" C\n.ADDMODEL FLAT (C 32 0 0 0)\n.MODEL FLAT\n";
    return s;
}

// Assembles the table and the body in segment C.
void Assemble(EngineRun& r, const std::string& table, const std::string& body, int bits = 16) {
    const std::string seg = bits == 32 ? "C\n" : "SEGMENT \"code\" C\n";
    r.Assemble(table + seg + body, Init(bits));
}

// The text of the main source's errors, without their position.
Lines Errors(const EngineRun& r) {
    Lines out;
    for (const std::string& m : Problems(r)) {
        const std::size_t from = m.find(": ", 7), to = m.rfind(" Line: [");
        out.push_back(from != std::string::npos && to != std::string::npos
                          ? m.substr(from + 2, to - from - 2)
                          : m);
    }
    return out;
}

// ------------------------------------------------------------------ operand parser

using enum engine::OperandTypeCode;

// Segment registers in the order of the forms that come once for each.
enum SegmentRegister { ES, CS, SS, DS, FS, GS };

// The code of a per-segment form, given by its code for ES, for segment register s.
int OnSeg(SegmentRegister s, engine::OperandTypeCode esForm) {
    const int step = esForm >= OPT_SEG_BX_SI                           ? engine::OperandSegmentBlock
                     : esForm >= OPT_SEG_SI && esForm < OPT_SEG_MEMORY ? engine::OperandSegmentStep
                                                                       : 1;
    return esForm + step * s;
}

struct OperandCase {
    const char* text;
    int type;
    int regCode;
    const char* name;
    std::int64_t value;
    int op;
    const char* error; // "" when none
};

void CheckOperand(const OperandCase& c, int slot = 1) {
    enginetest::RecordingHost host;
    engine::Engine e(host);
    enginetest::SetLine(e, c.text);
    engine::DefineIntegerEquate(e, "TEN", 10);
    engine::DefineLabel(e, "VAR", 0);
    engine::ParseOperand(e, slot);
    const engine::InstrOperand& o = e.Instrs.Operands[slot - 1];
    EXPECT_EQ(o.typeCode, c.type) << c.text;
    EXPECT_EQ(o.regCode, c.regCode) << c.text;
    EXPECT_EQ(std::string_view(o.name), c.name) << c.text;
    EXPECT_EQ(o.value, c.value) << c.text;
    EXPECT_EQ(o.op, c.op) << c.text;
    std::string error;
    for (const std::string& m : host.messages)
        if (m.rfind("ERROR: ", 0) == 0) error = m.substr(10, m.rfind(" Line: [") - 10);
    EXPECT_EQ(error, c.error) << c.text;
}

TEST(Operands, RegistersValuesAndWords) {
    const OperandCase cases[] = {
        {"AX", OPT_REG16, OPT_AX, "AX", 0, 0, ""},
        {"DL", OPT_REG8, OPT_DL, "DL", 0, 0, ""},
        {"es", OPT_SEGREG, OPT_ES, "ES", 0, 0, ""},
        {"CR3", OPT_CONTROLREG, OPT_CR3, "CR3", 0, 0, ""},
        {"DR7", OPT_DEBUGREG, OPT_DR7, "DR7", 0, 0, ""},
        {"TR3", OPT_TESTREG, OPT_TR3, "TR3", 0, 0, ""},
        {"EDI", OPT_REG32, OPT_EDI, "EDI", 0, 0, ""},
        {"SP", OPT_REG16, OPT_SP, "SP", 0, 0, ""},
        {"5", OPT_VALUE, OPT_NONE, "", 5, 0, ""},
        {"1", OPT_VALUE, OPT_VALUE_ONE, "", 1, 0, ""},
        {"7", OPT_VALUE, OPT_VALUE_SEVEN, "", 7, 0, ""},
        {"-2*3", OPT_VALUE, OPT_NONE, "", -6, 0, ""},
        {"TEN+2", OPT_VALUE, OPT_NONE, "", 12, 0, ""},
        {"'AB'", OPT_VALUE, OPT_NONE, "", 0x4241, 0, ""},
        {"BYTE 1", OPT_BYTE_VALUE, OPT_VALUE_ONE, "", 1, 0, ""},
        {"WORD 300", OPT_WORD_VALUE, OPT_NONE, "", 300, 0, ""},
        {"DWORD [7]", OPT_DWORD_VALUE, OPT_VALUE_SEVEN, "", 7, 0, ""},
        {"BYTE 300", OPT_NONE, OPT_NONE, "", 0, 0, "BYTE out of range (-128 to +255)!"},
        {"OFFSET VAR+4", OPT_VALUE, OPT_NONE, "VAR", 4, 0, ""},
        {"VALUE TEN SHL 1", OPT_VALUE, OPT_NONE, "TEN", 20, 0, ""},
        {"OFFSET", OPT_NONE, OPT_NONE, "", 0, 0, "Name expected!"},
        {"SIZE NOWHERE", OPT_NONE, OPT_NONE, "", 0, 0, "Identifier not found [NOWHERE]!"},
        {"MOVSB", OPT_MOVSB, OPT_NONE, "MOVSB", 0, 0, ""},
        {"SCASD", OPT_SCASD, OPT_NONE, "SCASD", 0, 0, ""},
        {"@DATA", OPT_AT_DATA, OPT_NONE, "@DATA", 0, 0, ""},
        {"+4", OPT_NONE, OPT_NONE, "", 0, 0, ""},
        {"; note", OPT_NONE, OPT_NONE, "", 0, 0, ""},
        {"", OPT_NONE, OPT_NONE, "", 0, 0, ""},
        {"1234h:5678h", OPT_FAR_ADDRESS, OPT_NONE, "", 0x5678, 0, ""},
    };
    for (const OperandCase& c : cases) CheckOperand(c);
}

// A slot is read again and again: each name comes back whole, whatever the length of the
// one before it, short names and long ones alike.
TEST(Operands, NamesOfAnyLengthComeBackWhole) {
    enginetest::RecordingHost host;
    engine::Engine e(host);
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (const std::size_t n : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 29, 30, 31, 32, 70, 3, 30, 1}) {
        std::string name;
        for (std::size_t i = 0; i < n; ++i) name += letters[i % letters.size()];
        name[0] = 'Q'; // no register's, size word's or form's name
        enginetest::PutLine(e, name + "+2");
        engine::ParseOperand(e, 1);
        const engine::InstrOperand& o = e.Instrs.Operands[0];
        EXPECT_EQ(std::string_view(o.name), name) << n;
        EXPECT_EQ(o.typeCode, OPT_MEMORY) << n;
        EXPECT_EQ(o.value, 2) << n;
        // A copy of the operand holds the same name.
        const engine::InstrOperand copy = o;
        EXPECT_EQ(std::string_view(copy.name), name) << n;
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST(Operands, MemoryAndSizedForms) {
    const OperandCase cases[] = {
        {"VAR", OPT_MEMORY, OPT_NONE, "VAR", 0, 0, ""},
        {"LATER+4", OPT_MEMORY, OPT_NONE, "LATER", 4, 1, ""},
        {"VAR SHR 2", OPT_MEMORY, OPT_NONE, "VAR", 2, 8, ""},
        {"VAR ; note", OPT_MEMORY, OPT_NONE, "VAR", 0, 0, ""},
        {"BYTE VAR", OPT_BYTE_MEMORY, OPT_NONE, "VAR", 0, 0, ""},
        {"WORD [VAR-2]", OPT_WORD_MEMORY, OPT_NONE, "VAR", 2, 2, ""},
        {"DWORD VAR", OPT_DWORD_MEMORY, OPT_NONE, "VAR", 0, 0, ""},
        {"BYTE PTR [SI]", OPT_BYTE_PTR_SI, OPT_NONE, "SI", 0, 0, ""},
        {"WORD PTR [DI]", OPT_WORD_PTR_DI, OPT_NONE, "DI", 0, 0, ""},
        // 32-bit registers would share the codes of SI, DI and BX and address through them.
        {"DWORD PTR [EBX]", OPT_NONE, OPT_NONE, "", 0, 0, "SI, DI or BX expected!"},
        {"DWORD ESI", OPT_NONE, OPT_NONE, "", 0, 0, "SI, DI or BX expected!"},
        {"WORD PTR [EBX]", OPT_NONE, OPT_NONE, "", 0, 0, "SI, DI or BX expected!"},
        {"BYTE AX", OPT_NONE, OPT_NONE, "", 0, 0, "SI, DI or BX expected!"},
        {"BYTE PTR VAR", OPT_NONE, OPT_NONE, "", 0, 0, "SI, DI or BX expected!"},
    };
    for (const OperandCase& c : cases) CheckOperand(c);
}

TEST(Operands, SegmentForms) {
    const OperandCase cases[] = {
        {"ES:[DI]", OPT_SEG_DI, OPT_NONE, "ES", 0, 0, ""},
        {"ES:DI", OPT_SEG_DI, OPT_NONE, "ES", 0, 0, ""},
        {"[ES:DI]", OPT_SEG_DI, OPT_NONE, "ES", 0, 0, ""},
        {"GS:BX", OnSeg(GS, OPT_SEG_BX), OPT_NONE, "GS", 0, 0, ""},
        {"CS:SI", OnSeg(CS, OPT_SEG_SI), OPT_NONE, "CS", 0, 0, ""},
        {"[ES:VAR]", OPT_SEG_MEMORY, OPT_NONE, "VAR", 0, 0, ""},
        {"DS:VAR+2", OnSeg(DS, OPT_SEG_MEMORY), OPT_NONE, "VAR", 2, 1, ""},
        {"[FS:TEN]", OnSeg(FS, OPT_SEG_VALUE), OPT_NONE, "TEN", 0, 0, ""},
        {"SS:TEN+1", OnSeg(SS, OPT_SEG_VALUE), OPT_NONE, "SS", 11, 1, ""},
        {"SS:100h", OnSeg(SS, OPT_SEG_VALUE), OPT_NONE, "SS", 256, 0, ""},
        {"[DS:100h]", OnSeg(DS, OPT_SEG_VALUE), OPT_NONE, "DS", 256, 0, ""},
        {"[ES:BP]", OPT_NONE, OPT_NONE, "ES", 0, 0, ""},
        {"ES:ESI", OPT_SEGREG, OPT_NONE, "ES", 0, 0, "SI, DI or BX expected!"},
        {"DS:AX", OPT_SEGREG, OPT_NONE, "DS", 0, 0, "SI, DI or BX expected!"},
        {"[ES:AX]", OPT_NONE, OPT_NONE, "ES", 0, 0, ""},
        {"[ES:BX+SI]", OPT_SEG_BX_SI, OPT_NONE, "ES", 0, 0, ""},
        {"[CS:BP+DI+VAR]", OnSeg(CS, OPT_SEG_BP_DI_MEMORY), OPT_NONE, "VAR", 0, 0, ""},
        {"[SS:BX+DI+TEN]", OnSeg(SS, OPT_SEG_BX_DI_VALUE), OPT_NONE, "TEN", 0, 0, ""},
        {"[DS:SI+VAR]", OnSeg(DS, OPT_SEG_SI_MEMORY), OPT_NONE, "VAR", 0, 0, ""},
        {"[FS:DI+TEN]", OnSeg(FS, OPT_SEG_DI_VALUE), OPT_NONE, "TEN", 0, 0, ""},
        {"[GS:BP+TEN-1]", OnSeg(GS, OPT_SEG_BP_VALUE), OPT_NONE, "TEN", 1, 2, ""},
        {"[GS:BX+VAR]", OnSeg(GS, OPT_SEG_BX_MEMORY), OPT_NONE, "VAR", 0, 0, ""},
        {"[ES:SI+]", OPT_SEG_SI, OPT_NONE, "ES", 0, 0, "Memory or Value expected after \"+\"!"},
        {"[ES:SI+BX]", OPT_SEG_SI, OPT_NONE, "ES", 0, 0, "Memory or Value expected after [ + ]!"},
        {"[ES:BX+AX]", OPT_SEG_BX, OPT_NONE, "ES", 0, 0,
         "SI, DI, Memory or Value expected after [ + ]!"},
        {"[ES:BX+6]", OPT_SEG_BX, OPT_NONE, "ES", 0, 0,
         "Pointer-Register, Memory or Value expected after [ + ]!"},
        {"[AX:VAR]", OPT_NONE, OPT_NONE, "", 0, 0, "Segment register expected before [ : ]!"},
    };
    for (const OperandCase& c : cases) CheckOperand(c);
}

TEST(Operands, BaseAndIndexForms) {
    const OperandCase cases[] = {
        {"[SI]", OPT_BRACKET_SI, OPT_NONE, "SI", 0, 0, ""},
        {"[ DI ]", OPT_BRACKET_DI, OPT_NONE, "DI", 0, 0, ""},
        {"[BX]", OPT_BRACKET_BX, OPT_NONE, "BX", 0, 0, ""},
        {"[BP]", OPT_NONE, OPT_NONE, "BP", 0, 0, ""},
        {"[VAR]", OPT_BRACKET_MEMORY, OPT_NONE, "VAR", 0, 0, ""},
        {"[TEN+1]", OPT_BRACKET_VALUE, OPT_NONE, "TEN", 1, 1, ""},
        {"[BX+SI]", OPT_BX_SI, OPT_NONE, "BX", 0, 0, ""},
        {"[BP+DI]", OPT_BP_DI, OPT_NONE, "BP", 0, 0, ""},
        {"[BX+SI+VAR+4]", OPT_BX_SI_MEMORY, OPT_NONE, "VAR", 4, 1, ""},
        {"[BP+DI+VAR]", OPT_BP_DI_MEMORY, OPT_NONE, "VAR", 0, 0, ""},
        {"[SI+VAR]", OPT_SI_MEMORY, OPT_NONE, "VAR", 0, 0, ""},
        {"[BP+VAR]", OPT_BP_MEMORY, OPT_NONE, "VAR", 0, 0, ""},
        {"[BX+DI+TEN]", OPT_BX_DI_VALUE, OPT_NONE, "TEN", 0, 0, ""},
        {"[DI+TEN*2]", OPT_DI_VALUE, OPT_NONE, "TEN", 2, 3, ""},
        {"[BP+TEN]", OPT_BP_VALUE, OPT_NONE, "TEN", 0, 0, ""},
        {"[BX+TEN]", OPT_BX_VALUE, OPT_NONE, "TEN", 0, 0, ""},
        {"BX+SI", OPT_BX_SI, OPT_NONE, "BX", 0, 0, ""},
        {"BX+SI+6", OPT_BX_SI_VALUE, OPT_NONE, "BX", 6, 0, ""},
        {"BP+DI+TEN+1", OPT_BP_DI_VALUE, OPT_NONE, "BP", 11, 1, ""},
        {"BP+SI+VAR", OPT_BP_SI_MEMORY, OPT_NONE, "VAR", 0, 0, ""},
        {"SI+VAR", OPT_SI_MEMORY, OPT_NONE, "VAR", 0, 0, ""},
        {"DI+8", OPT_DI_VALUE, OPT_NONE, "DI", 8, 0, ""},
        {"SI+TEN", OPT_SI_VALUE, OPT_NONE, "SI", 10, 0, ""},
        {"BP+4", OPT_BP_VALUE, OPT_NONE, "BP", 4, 0, ""},
        {"BX+VAR", OPT_BX_MEMORY, OPT_NONE, "VAR", 0, 0, ""},
        {"BX+TEN", OPT_BX_VALUE, OPT_NONE, "BX", 10, 0, ""},
        {"BX+(1", OPT_REG16, OPT_BX, "BX", 0, 0, "[ ) ] expected!"},
        {"BP+SI+VAR+(1", OPT_REG16, OPT_BP, "BP", 0, 0, "[ ) ] expected!"},
        // Names read in lower case are kept apart from the line, each read over the last.
        {"bp+si+var+2", OPT_BP_SI_MEMORY, OPT_NONE, "VAR", 2, 1, ""},
        {"di+var", OPT_DI_MEMORY, OPT_NONE, "VAR", 0, 0, ""},
        {"[SI+6]", OPT_BRACKET_SI, OPT_NONE, "SI", 0, 0, "Memory or Value expected after [ + ]!"},
        {"[SI+BX]", OPT_BRACKET_SI, OPT_NONE, "SI", 0, 0, "Memory or Value expected after [ + ]!"},
        {"[BX+SI+]", OPT_BX_SI, OPT_NONE, "BX", 0, 0, "Memory or Value expected after [ + ]!"},
        {"[AX]", OPT_NONE, OPT_NONE, "AX", 0, 0, "Segment-, pointer-register or memory expected!"},
        {"[1234h]", OPT_NONE, OPT_NONE, "", 0, 0, "Register/Name expected between [ [] ]!"},
        {"[SI", OPT_BRACKET_SI, OPT_NONE, "SI", 0, 0, "[ ] ] expected!"},
    };
    for (const OperandCase& c : cases) CheckOperand(c);
}

TEST(Operands, FarAddressOnlyInTheFirstSlot) {
    CheckOperand({"12h:34h", OPT_NONE, OPT_NONE, "", 0, 0,
                  "[seg:offset] can NOT be used with another parameter!"},
                 2);
    enginetest::RecordingHost host;
    engine::Engine e(host);
    enginetest::SetLine(e, "1234h:5678h");
    engine::ParseOperand(e, 1);
    EXPECT_EQ(e.Instrs.Operands[1].value, 0x1234);
    EXPECT_EQ(e.Instrs.Operands[1].typeCode, OPT_NONE);
}

TEST(Operands, RegisterNumbers) {
    const std::pair<const char*, int> cases[] = {
        {"AL", 0},  {"BH", 7},  {"SP", 4},  {"EDI", 7}, {"GS", 5},  {"CR4", 4},
        {"TR6", 6}, {"DR6", 6}, {"VAR", 8}, {"", 8},    {"CR1", 8}, {"EAXX", 8},
        {"A", 8},   {"al", 8},  {"ESX", 8}, {"DS", 3},  {"CR0", 0}, {"TR3", 3},
    };
    for (const auto& [name, number] : cases) EXPECT_EQ(engine::RegisterCode(name), number) << name;
}

// The operand parser's own words are told apart by one probe: each finds its kind, and a word
// near one (longer, shorter, lower case, over eight characters) finds nothing.
TEST(Operands, OwnWordsAndTheirNeighbours) {
    using K = engine::OperandWordKind;
    const char* const forms[] = {
        "@CODE", "@DATA", "@SSEG", "@BSS",  "@FSEG", "@GSEG", "INS",   "INSB",  "INSW",
        "INSD",  "MOVS",  "MOVSB", "MOVSW", "MOVSD", "OUTS",  "OUTSB", "OUTSW", "OUTSD",
        "LODS",  "LODSB", "LODSW", "LODSD", "STOS",  "STOSB", "STOSW", "STOSD", "CMPS",
        "CMPSB", "CMPSW", "CMPSD", "SCAS",  "SCASB", "SCASW", "SCASD",
    };
    int code = OPT_AT_CODE;
    for (const char* w : forms) {
        const engine::OperandWord f = engine::FindOperandWord(w);
        EXPECT_EQ(f.kind, K::FORM) << w;
        EXPECT_EQ(f.formCode, code++) << w;
    }
    const std::pair<const char*, K> words[] = {
        {"OFFSET", K::OFFSET}, {"VALUE", K::VALUE}, {"SIZE", K::SIZE},      {"BYTE", K::BYTE},
        {"WORD", K::WORD},     {"DWORD", K::DWORD}, {"OFFSETS", K::NONE},   {"BYTES", K::NONE},
        {"MOVSBX", K::NONE},   {"@COD", K::NONE},   {"AXE", K::NONE},       {"byte", K::NONE},
        {"", K::NONE},         {"A", K::NONE},      {"SCASDSCAS", K::NONE}, {"CR1", K::NONE},
    };
    for (const auto& [w, kind] : words) EXPECT_EQ(engine::FindOperandWord(w).kind, kind) << w;
    for (const char* r : {"AL", "BH", "AX", "DI", "EAX", "EDI", "ES", "GS", "CR0", "CR4", "DR0",
                          "DR7", "TR3", "TR7"}) {
        const engine::OperandWord f = engine::FindOperandWord(r);
        EXPECT_EQ(f.kind, K::REGISTER) << r;
        ASSERT_NE(f.reg, nullptr) << r;
        EXPECT_EQ(f.reg, engine::FindX86Register(r)) << r;
    }
}

// ------------------------------------------------------------------ encoder

// The bytes of entries of each kind, of relative targets and of a real-mode program, and the
// messages of single statements, are cases in cases/encoder.

TEST(Encoder, RelocationsAndSegmentAddresses) {
    const std::string table =
        Instr("FAR", OPT_NONE, OPT_NONE, {.opcode1 = "9A", .seg16 = '2'}) +
        Instr("FARP", OPT_NONE, OPT_NONE, {.opcode1 = "9A", .seg32 = '1', .paragraphs = '1'}) +
        Instr("REL", OPT_MEMORY, OPT_NONE,
              {.size1 = '1', .opcode1 = "B8", .reloc = '1', .displacement = "10"});
    EngineRun r;
    r.Assemble(table +
                   "SEGMENT \"code\" .CODE\nSEGMENT \"data\" .DATA\n.DATA\nDB 1\n.CODE\nFAR\nFARP\n"
                   "REL X\nX:\n",
               Init());
    EXPECT_EQ(Problems(r), Lines{});
    // .DATA follows the 11 bytes of .CODE; .CODE starts at 0.
    EXPECT_EQ(r.engine.Segs.SegmentBytes, HexBytes("9A 0B 00 9A 00 00 00 00 B8 0B 00 01"));
    EXPECT_EQ(r.engine.Hdr.RelocationList, (std::vector<std::int64_t>{1, 4, 9}));
}

// An invalid hex pair is found where the encoder reaches it, and a memory-to-memory ModR/M
// byte where it is made: the bytes before it are written.
TEST(Encoder, InvalidDataStopsWhereItIsReached) {
    struct Case {
        const char* what;
        Data data;
        std::int64_t bytesBefore;
        int type = OPT_REG16;
        const char* line = "OP AX, BX";
        const char* error = "Invalid instruction data!";
    };
    const Case cases[] = {
        {"first byte", {.prefix = "G0", .opcode1 = "90"}, 0},
        {"byte before the opcode", {.prefix = "26", .override = "-Z", .opcode1 = "90"}, 1},
        {"second opcode byte, read with the first",
         {.prefix = "26",
          .sizePrefixes = "0100",
          .override = "0F",
          .opcode1 = "90",
          .opcode2 = "X-"},
         3},
        {"digit of a digit kind",
         {.opcode1 = "0F", .opcode2 = "A2", .modrm = '2', .digit = "G0"},
         2},
        {"digit of a register kind", {.opcode1 = "8A", .modrm = '4', .digit = "-*"}, 1},
        {"byte after the ModR/M byte", {.opcode1 = "89", .modrm = '1', .reserved = "Z1"}, 2},
        {"memory to memory",
         {.prefix = "26", .sizePrefixes = "0100", .opcode1 = "89", .modrm = '1'},
         3,
         OPT_MEMORY,
         "OP A, B",
         "Invalid ModR/M combination (memory-to-memory)!"},
    };
    for (const Case& c : cases) {
        EngineRun r;
        Assemble(r, Instr("OP", c.type, c.type, c.data), std::string(c.line) + "\nHERE:\n");
        EXPECT_EQ(Errors(r), Lines{c.error}) << c.what;
        const std::int64_t here = engine::LookupIdent(r.engine, "HERE");
        ASSERT_GE(here, 0) << c.what;
        EXPECT_EQ(engine::Ident(r.engine, here).offset, c.bytesBefore) << c.what;
    }
}

// An instruction whose bytes pass the segment's size limit keeps those below it and is
// refused once, wherever in its bytes the limit falls.
TEST(Encoder, BytesStopAtTheSizeLimit) {
    // 26 66 B8 and a word: three fixed bytes, then the immediate.
    const Data data{
        .prefix = "26", .size2 = '1', .sizePrefixes = "0100", .opcode1 = "B8", .immediate = "01"};
    for (const std::int64_t room : {0, 2, 3, 4, 5}) {
        enginetest::RecordingHost host;
        engine::Engine e{host};
        enginetest::SetLine(e, "AX, 1234h");
        engine::DefineProcessor(e, e.CPU, "P386", 3);
        engine::DefineSegment(e, e.Segs, e.Section, "code", "C", 0, 0);
        ASSERT_TRUE(engine::AddInstrEntry(e, "OP", OPT_AX, OPT_VALUE, data.Text()));
        e.Segs.SegmentTable[0].size = engine::SizeLimit - room;
        engine::EncodeInstr(e, "OP");
        const bool fits = room >= 5;
        // The immediate is one entry of two bytes.
        const std::int64_t entries = std::min<std::int64_t>(room, 3) + (fits ? 1 : 0);
        EXPECT_EQ(e.Code.CodeListCount(), entries) << room;
        EXPECT_EQ(e.Segs.SegmentTable[0].size,
                  engine::SizeLimit - room + (fits ? 5 : std::min<std::int64_t>(room, 3)))
            << room;
        Lines errors;
        for (const std::string& m : host.messages)
            if (m.rfind("ERROR: ", 0) == 0) errors.push_back(m);
        EXPECT_EQ(errors, fits ? Lines{} : Lines{"ERROR: T: Size limit exceeded [C]! Line: [1]"})
            << room;
    }
}

// Each mnemonic's first entry of a type pair is found while the index of the entries grows
// with each mnemonic first used, and again after it has grown: twenty mnemonics of 300 type
// pairs each, every pair given twice.
TEST(Encoder, FirstEntryOfAPairAsTheIndexGrows) {
    constexpr int mnemonics = 20;
    std::string table;
    std::string body;
    std::string want;
    for (int m = 0; m < mnemonics; ++m) {
        const std::string name = "M" + std::to_string(m);
        char opcode[3];
        std::snprintf(opcode, sizeof opcode, "%02X", m);
        for (int copy = 0; copy < 2; ++copy) {
            for (int pair = 0; pair < 300; ++pair)
                table += Instr(name, pair == 0 ? OPT_NONE : 1000 + pair, pair % 7,
                               {.opcode1 = copy == 0 ? opcode : "FF"});
        }
        body += name + "\n";
        want += std::string(m == 0 ? "" : " ") + opcode;
    }
    // A new entry forgets the entries found so far: the second round looks them up again.
    body += Instr("LAST", OPT_NONE, OPT_NONE, {.opcode1 = "FF"});
    for (int m = mnemonics - 1; m >= 0; --m) body += "M" + std::to_string(m) + "\n";
    for (int m = mnemonics - 1; m >= 0; --m) {
        char opcode[4];
        std::snprintf(opcode, sizeof opcode, " %02X", m);
        want += opcode;
    }
    EngineRun r;
    Assemble(r, table, body);
    EXPECT_EQ(Errors(r), Lines{});
    EXPECT_EQ(r.engine.Segs.SegmentBytes, HexBytes(want));
}

TEST(Encoder, ProcessorLevelAndSelection) {
    const std::string table =
        Instr("CPUID", OPT_NONE, OPT_NONE, {.level = '3', .opcode1 = "0F", .opcode2 = "A2"});
    EngineRun r;
    r.Assemble(".PROCESSOR P86 0\n.PROCESSOR P386 3\n" + table +
                   "SEGMENT \"code\" C\nCPUID\nP386\nCPUID\n",
               enginetest::PlainOutput);
    EXPECT_EQ(Errors(r), Lines{"This instruction is only available in 386-mode and higher!"});
    EXPECT_EQ(r.engine.CPU.CurrentProcessor, 1);

    EngineRun none;
    none.Assemble(table + "SEGMENT \"code\" C\nCPUID\n", enginetest::PlainOutput);
    EXPECT_EQ(Errors(none), Lines{"No Processor selected!"});

    EngineRun noSegment;
    noSegment.Assemble(".PROCESSOR P 9\n" + table + "CPUID\n");
    EXPECT_EQ(Errors(noSegment), Lines{"Undefined segment [Can not write data]!"});
}

// ------------------------------------------------------------------ instruction table

TEST(InstrTable, EntriesAndTheirChecks) {
    EngineRun r;
    r.Assemble("INSTR mov 2 2 0f" + std::string(30, '0') +
               "\n"
               ".INSTR LEA 0Ah 65836 " +
               std::string(32, 'f') +
               "\n"
               "INSTR X 1 2 " +
               std::string(31, '0') +
               "\n"
               "INSTR X 1 2 " +
               std::string(33, '0') +
               "\n"
               "INSTR X 1 2\n"
               "INSTR 1 2\n"
               "INSTR X 1 2 " +
               std::string(32, '0') + " extra\n");
    EXPECT_EQ(Errors(r), (Lines{"Invalid length of instruction data!",
                                "Invalid length of instruction data!", "Instruction data expected!",
                                "Name expected!", "Syntax Error! [Expected end of line]!"}));
    const auto& t = r.engine.Instrs.InstrTable;
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].mnemonic, "MOV");
    EXPECT_EQ(t[0].data, "0F" + std::string(30, '0'));
    EXPECT_EQ(t[1].type1, 10);
    EXPECT_EQ(t[1].type2, 300);
    EXPECT_EQ(t[1].data, std::string(32, 'F'));
}

// Only "a".."z" change case in a data text: every byte value, in texts of 32 in a row.
TEST(InstrTable, DataIsUpperCasedByteForByte) {
    engine::InstrList t;
    for (std::size_t first = 0; first < 256; first += engine::InstrDataLength) {
        std::string data;
        for (std::size_t k = 0; k < engine::InstrDataLength; ++k)
            data.push_back(static_cast<char>((first + k) & 0xFF));
        std::string upper = data;
        for (char& c : upper) c = zfs::UpperChar(c);
        t.Add("X", 1, 2, data);
        EXPECT_EQ(t.back().data, upper) << "bytes from " << first;
        t.AddFromSource("X", 1, 2, data.data());
        EXPECT_EQ(t.back().data, upper) << "bytes from " << first << ", a source's";
    }
}

// A mnemonic's entries in table order, whether they follow one another or not, and those
// added after the chain was walked to its end.
TEST(InstrTable, MnemonicChainsFollowTableOrder) {
    engine::InstrList t;
    const std::string data(engine::InstrDataLength, '0');
    const auto chain = [&t](std::string_view mnemonic) {
        std::vector<std::int32_t> entries;
        const std::int64_t number = t.FindMnemonic(mnemonic);
        if (number < 0) return entries;
        for (std::int32_t i = t.FirstOfMnemonic(static_cast<std::uint32_t>(number)); i >= 0;
             i = t.NextOfMnemonic(static_cast<std::size_t>(i)))
            entries.push_back(i);
        return entries;
    };
    for (const char* m : {"A", "A", "B", "A", "C", "C", "A", "A", "B"}) t.Add(m, 1, 2, data);
    EXPECT_EQ(chain("A"), (std::vector<std::int32_t>{0, 1, 3, 6, 7}));
    EXPECT_EQ(chain("B"), (std::vector<std::int32_t>{2, 8}));
    EXPECT_EQ(chain("C"), (std::vector<std::int32_t>{4, 5}));
    for (const char* m : {"C", "A", "D"}) t.Add(m, 1, 2, data);
    EXPECT_EQ(chain("A"), (std::vector<std::int32_t>{0, 1, 3, 6, 7, 10}));
    EXPECT_EQ(chain("C"), (std::vector<std::int32_t>{4, 5, 9}));
    EXPECT_EQ(chain("D"), (std::vector<std::int32_t>{11}));
    EXPECT_EQ(chain("E"), (std::vector<std::int32_t>{}));
    t.clear();
    for (const char* m : {"B", "A", "B"}) t.Add(m, 1, 2, data);
    EXPECT_EQ(chain("A"), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(chain("B"), (std::vector<std::int32_t>{0, 2}));
}

// A source's text is used in place or copied, and replacing the entry's text never writes the
// source's bytes.
TEST(InstrTable, SourceTextsAreNeverWritten) {
    const std::string upper = "AB3211111CDEF012345678901234567A";
    const std::string lower = "ab3211111cdef012345678901234567a";
    const std::string source = upper + lower;
    std::string bytes = source;
    engine::InstrList t;
    t.AddFromSource("X", 1, 2, bytes.data());
    t.AddFromSource("Y", 1, 2, bytes.data() + engine::InstrDataLength);
    t.Add("Z", 1, 2, lower);
    const std::string other = std::string(engine::InstrDataLength, '7');
    for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].data, upper) << i;
        t.SetData(i, other);
        EXPECT_EQ(t[i].data, other) << i;
    }
    EXPECT_EQ(bytes, source);
    t.SetData(0, upper);
    EXPECT_EQ(t[0].data, upper);
    EXPECT_EQ(t[1].data, other);
}

TEST(InstrTable, RemovePrefixesTouchesOnlyExistingEntries) {
    EngineRun r;
    const std::string data = "AB3211111CDEF012345678901234567A";
    r.Assemble("INSTR A 0 0 " + data + "\n.FIXINSTRPREFIXES\n.REMOVEINSTRPREFIXES\nINSTR B 0 0 " +
                   data + "\n",
               enginetest::PlainOutput);
    EXPECT_EQ(Errors(r), Lines{});
    ASSERT_EQ(r.engine.Instrs.InstrTable.size(), 2u);
    EXPECT_EQ(r.engine.Instrs.InstrTable[0].data, "AB3210000CDEF012345678901234567A");
    EXPECT_EQ(r.engine.Instrs.InstrTable[1].data, data);
}

TEST(InstrTable, DumpWritesLinesThatReadBack) {
    EngineRun r;
    const std::string d1 = Data{.size1 = '1', .opcode1 = "89", .modrm = '1'}.Text();
    const std::string d2 = Data{.prefix = "0F", .level = '3', .immediate = "01"}.Text();
    const std::string dump = r.dir.path() + "/dump.txt";
    r.Assemble("INSTR MOV 2 2 " + d1 + "\nINSTR VERYLONGMNEMONIC 1000 65 " + d2 +
                   "\n.DUMPINSTR \"" + dump + "\"\n",
               enginetest::PlainOutput);
    EXPECT_EQ(Errors(r), Lines{});
    std::ifstream in(dump, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "instr MOV" + std::string(11, ' ') + "2    2    " + d1 + "\r\n" +
                              "instr VERYLONGMNEM  100  65   " + d2 + "\r\n\r\nend\r\n");

    EngineRun back;
    back.Assemble("INCLUDE \"" + dump + "\"\nINSTR AFTER 0 0 " + d1 + "\n",
                  enginetest::PlainOutput);
    EXPECT_EQ(Errors(back), Lines{});
    const auto& t = back.engine.Instrs.InstrTable;
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].mnemonic, "MOV");
    EXPECT_EQ(t[0].data, d1);
    EXPECT_EQ(t[1].mnemonic, "VERYLONGMNEM");
    EXPECT_EQ(t[1].type1, 100);

    EngineRun empty;
    const std::string none = empty.dir.path() + "/none.txt";
    const std::string bad = empty.dir.path() + "/no/such/x.txt";
    empty.Assemble(".DUMPINSTR \"" + none + "\"\n.DUMPINSTR \"\"\n.DUMPINSTR \"" + bad + "\"\n");
    EXPECT_EQ(Errors(empty), (Lines{"Filename expected!", "Could not write [" + bad + "]!"}));
    std::ifstream written(none, std::ios::binary);
    EXPECT_TRUE(written.good());
    EXPECT_EQ(written.peek(), EOF);
}

TEST(InstrTable, RunInstr) {
    const std::string table =
        Instr("INC", OPT_REG16, OPT_NONE, {.opcode1 = "40", .registerInOpcode = "10"});
    EngineRun r;
    Assemble(r, "INC EQU 5\n" + table,
             "DB 0\n.RUNINSTR INC BX\n.RUNINSTR DEC BX\n.RUNINSTR INC AL\n.RUNINSTR\n");
    EXPECT_EQ(Errors(r), (Lines{"Instruction not found [DEC] [.RUNINSTR]!", "Illegal use of [INC]!",
                                "Instruction Name expected [.RUNINSTR]!"}));
    ASSERT_GE(r.engine.Code.CodeList.size(), 2u);
    EXPECT_EQ(r.engine.Code.CodeList[1].value, 0x43);
}

// What reading a line left: the table, the messages, the dispatcher's words, the position.
struct LineOutcome {
    Lines table;
    Lines messages;
    std::string firstWord, secondWord;
    std::int64_t position = 0;
};

// Reads the setup lines through the dispatcher, then line through the general reader alone
// (full) or as the dispatcher does, telling whether the short path took it.
LineOutcome ReadInstrLine(const Lines& setup, const std::string& line, bool full, bool& taken) {
    enginetest::RecordingHost host;
    engine::Engine e(host);
    enginetest::SetLine(e, "");
    for (const std::string& s : setup) {
        enginetest::PutLine(e, s);
        engine::DispatchLine(e);
    }
    enginetest::PutLine(e, line);
    taken = !full && engine::TakePlainInstrLine(e);
    if (!taken) engine::DispatchLineInFull(e);
    LineOutcome out;
    for (std::size_t i = 0; i < e.Instrs.InstrTable.size(); ++i) {
        const engine::InstrEntryView t = e.Instrs.InstrTable[i];
        out.table.push_back(std::string(t.mnemonic) + " " + std::to_string(t.type1) + " " +
                            std::to_string(t.type2) + " " + std::string(t.data));
    }
    out.messages = host.messages;
    out.firstWord = e.Main.FirstWord;
    out.secondWord = e.Main.SecondWord;
    out.position = engine::LinePosition(e);
    return out;
}

TEST(InstrTable, PlainLinesReadAsTheGeneralReaderReadsThem) {
    const std::string d = "--0-10000--A0--0----000010000000";
    const std::string lower = "2e0-10000--a0--0----000010000000";
    struct Case {
        Lines setup;
        std::string line;
        bool plain; // the short path takes it
    };
    const Case cases[] = {
        {{}, "INSTR MOV 8 61 " + d, true},
        {{}, ".INSTR MOV 8 61 " + d, true},
        {{}, "instr mov.x 8 61 " + lower, true},
        {{}, "INSTR\tMOV\t\t65535\t0 " + d + "\t; comment", true},
        {{}, "INSTR MOV 65536 999999999 " + d + "   ", true},
        {{}, "INSTR M@V 007 61 " + d, true},
        {{}, "INSTR MOV 8 61 --0-10000--A0--0----0000100000;0", true},
        {{}, "INSTR MOV 8 61 GZ*-10000--A0--0----00001000000x", true}, // bad data kept
        {{}, "INSTR MOV 8 61 \xB5z-0-10000--a0--0----000010000\xFFq", true},
        {{"MOV EQU 1", "INSTR EQU 2"}, "INSTR MOV 8 61 " + d, true},
        // Spellings only the general reader takes.
        {{}, " INSTR MOV 8 61 " + d, false},
        {{}, "INSTR MOV 0Ah 61 " + d, false},
        {{}, "INSTR MOV 8h 61 " + d, false},
        {{}, "INSTR MOV 8+1 61 " + d, false},
        {{}, "INSTR MOV (8) 61 " + d, false},
        {{}, "INSTR MOV 1234567890 61 " + d, false},
        {{"X EQU 8"}, "INSTR MOV X 61 " + d, false},
        {{}, "INSTR MOV 8 61 " + d + "0", false},
        {{}, "INSTR MOV 8 61 " + d.substr(1), false},
        {{}, "INSTR MOV 8 61 " + d.substr(1) + "\x01", false},
        {{}, "INSTR MOV 8 61 " + d + " extra", false},
        {{}, "INSTR MOV 8 61", false},
        {{}, "INSTR MOV 8", false},
        {{}, "INSTR 8 61 " + d, false},
        {{}, "INSTR", false},
        {{}, "INSTRX MOV 8 61 " + d, false},
        {{}, "INSTR M~V 8 61 " + d, false},
        {{}, "INSTR @PARSENAME@ 8 61 " + d, false},
        {{}, "INSTR " + std::string(40, 'L') + " 8 61 " + d, false},
        {{}, "INSTR ENDM 8 61 " + d, false},
        {{}, "INSTR endo 8 61 " + d, false},
        // The same plain shape, read otherwise because of what came before.
        {{"ALIAS MOV XMOV"}, "INSTR MOV 8 61 " + d, false},
        {{"ALIAS INSTR ECHO"}, "INSTR MOV 8 61 " + d, false},
        {{"ALIASCHAR \"-\" \"0\""}, "INSTR MOV 8 61 " + d, false},
        {{"MACRO M"}, "INSTR MOV 8 61 " + d, false},
        {{"OBJECT O I ()"}, "INSTR MOV 8 61 " + d, false},
        {{".IF 1 NE 1"}, "INSTR MOV 8 61 " + d, false},
    };
    for (const Case& c : cases) {
        bool taken = false, unused = false;
        const LineOutcome shortPath = ReadInstrLine(c.setup, c.line, false, taken);
        const LineOutcome general = ReadInstrLine(c.setup, c.line, true, unused);
        EXPECT_EQ(taken, c.plain) << c.line;
        EXPECT_EQ(shortPath.table, general.table) << c.line;
        EXPECT_EQ(shortPath.messages, general.messages) << c.line;
        EXPECT_EQ(shortPath.firstWord, general.firstWord) << c.line;
        EXPECT_EQ(shortPath.secondWord, general.secondWord) << c.line;
        EXPECT_EQ(shortPath.position, general.position) << c.line;
    }
}

// A run's table and messages, with the current line shown at every line (which reads every
// line by itself) or not (which reads a table's plain lines on in one loop).
struct TableRun {
    Lines table;
    Lines messages;
};

TableRun RunTable(const std::string& init, bool showLines) {
    EngineRun r;
    r.host.displine = showLines;
    r.dir.Write("part.zds", "INSTR INC 2 0 --0-10000--40--0----000000000010\nINSTR INC 1 0 "
                            "--0-10000--FE--2----000000000000\n");
    r.Assemble("; nothing\n", init);
    TableRun out;
    const auto& t = r.engine.Instrs.InstrTable;
    for (std::size_t i = 0; i < t.size(); ++i) {
        out.table.push_back(std::string(t[i].mnemonic) + " " + std::to_string(t[i].type1) + " " +
                            std::to_string(t[i].type2) + " " + std::string(t[i].data));
    }
    for (std::string m : r.Body()) {
        for (std::size_t at; (at = m.find(r.dir.path())) != std::string::npos;)
            m.replace(at, r.dir.path().size(), "D");
        out.messages.push_back(std::move(m));
    }
    return out;
}

TEST(InstrTable, TableLinesReadOnInOneLoopAsOneAtATime) {
    const std::string d = "--0-10000--A0--0----000010000000";
    // Plain lines of every spelling, then lines that end the loop and what comes after them.
    const std::string table = "INSTR MOV 8 61 " + d + "\n.INSTR  mov\t 9   62\t\t" + d +
                              "   ; note\ninstr M.V?_1 65535 0 " + d + "\t\nINSTR X 1 2 " + d +
                              ";no blank\nINSTR MOV 8 61 " + d + "\n";
    // Data in lower case, and with the prefix flags that .REMOVEINSTRPREFIXES clears.
    const std::string lower = "INSTR MOV 8 61 --0-11111--a0--0----000010000000\nINSTR MOV 8 62 "
                              "--0-11111--A0--0----000010000000\nINSTR MOV 8 63 "
                              "--0-11111--b0--0----000010000000\n";
    const std::string after = "INSTR MOV 8 61 SHORT\nINSTR MOV 3 4 " + d + "\nBADWORD\n";
    // Lines that begin as the line before them does, up to the type codes, and then do not.
    const std::string heads =
        "INSTR MOV 8 61 " + d + "\nINSTR MOV 8 62 " + d + "\nINSTR MOV 18 2 " + d +
        "\nINSTR MOV  7 2 " + d + "\nINSTR MOV \t7 2 " + d + "\nINSTR MOVE 1 1 " + d +
        "\nINSTR MOV 5 5 " + d + "\nINSTR MOV x 5 " + d + "\nINSTR MOV 6 6 " + d +
        "\nINSTR MOVX 1 1 " + d + "\nINSTR MO 5 5 " + d +
        // Longer heads that differ only in their middle or at the end.
        "\nINSTR VFMADD231PS 1 1 " + d + "\nINSTR VFNADD231PS 1 1 " + d +
        "\nINSTR VFMSUB231PS 1 1 " + d + "\nINSTR VFMSUB231PD 1 1 " + d +
        "\nINSTR VFMSUB231PD 1 2 " + d + "\nINSTR ABCDEFGHIJKLMNOPQRSTUVW 1 1 " + d +
        "\nINSTR XBCDEFGHIJKLMNOPQRSTUVW 1 1 " + d + "\n";
    struct Case {
        const char* what;
        std::string init;
    };
    const Case cases[] = {
        {"LF", table + after + "INSTR LAST 1 1 " + d + "\n"},
        {"the same first words", heads + heads + "INSTR MOV 6 6 " + d.substr(1) + "\n" + heads},
        {"CR LF",
         [&] {
             std::string s;
             for (const char c : table + after)
                 s += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return s;
         }()},
        {"lone CRs", "INSTR A 1 1 " + d + "\rINSTR B 1 1 " + d + "\r\nINSTR C 1 1 " + d + "\n"},
        {"no end after the data", table + "INSTR LAST 1 1 " + d},
        {"no end after a comment", table + "INSTR LAST 1 1 " + d + " ; c"},
        {"no end after blanks", table + "INSTR LAST 1 1 " + d + "  "},
        {"NUL after the data", table + "INSTR NUL 1 1 " + d + std::string(1, '\0') + "\n" + table},
        {"NUL in the data", table + "INSTR NUL 1 1 " + d.substr(1) + std::string(1, '\0') + "\n"},
        {"blocks, aliases and definitions", table + ".IF 1 EQ 2\n" + table + ".ENDIF\n" + table +
                                                "MACRO M\n" + table + "ENDM\nM\n" + table +
                                                "ALIAS MOV XMOV\n" + table + "BADWORD\n"},
        {"an included table", table + "INCLUDE \"part.zds\"\n" + table + "INCLUDE \"part.zds\"\n"},
        {"lower case data, prefixes removed",
         lower + ".REMOVEINSTRPREFIXES\n" + lower + table + ".REMOVEINSTRPREFIXES\n" + lower},
    };
    for (const Case& c : cases) {
        const TableRun loop = RunTable(c.init, false);
        const TableRun single = RunTable(c.init, true);
        EXPECT_FALSE(loop.table.empty()) << c.what;
        EXPECT_EQ(loop.table, single.table) << c.what;
        EXPECT_EQ(loop.messages, single.messages) << c.what;
    }
    // The lines after a table are counted on from it.
    const TableRun lf = RunTable(cases[0].init, false);
    EXPECT_EQ(lf.messages,
              (Lines{"ERROR: D/init.zds: Invalid length of instruction data! Line: [4]",
                     "ERROR: D/init.zds: Invalid length of instruction data! Line: [6]",
                     "ERROR: D/init.zds: Unknown identifier [BADWORD]! Line: [8]"}));
    EXPECT_EQ(lf.table.back(), "LAST 1 1 " + d);
}

// ------------------------------------------------------------------ registers, processors, models

TEST(Registers, DeclarationsAndTables) {
    EngineRun r;
    r.Assemble(".REG AL 0\n.REG al 1\n.SEGREG DS 3 62\n.REG BL, 3\n.REG\n.REG BL 3\n"
               ".REGTABLE BYTES AL, BL\n.REGTABLE BAD AL, CL\n.REGTABLE EMPTY\n.REGTABLE\n"
               ".REGTABLE BYTES AL\n");
    EXPECT_EQ(Errors(r),
              (Lines{"Register already exists [AL]!", "Value expected!", "Register name expected!",
                     "Register does not exists [CL]!", "Register name expected!", "Name expected!",
                     "Register Table already exists [BYTES]!"}));
    const auto& regs = r.engine.Regs;
    ASSERT_EQ(regs.RegisterCount(), 3);
    EXPECT_EQ(regs.RegisterTable[1].code, 3);
    EXPECT_EQ(regs.RegisterTable[1].value, 62);
    ASSERT_EQ(regs.RegTableCount(), 1);
    const engine::TRegTable& t = regs.RegTableList[0];
    EXPECT_EQ(t.count, 2);
    EXPECT_EQ(r.engine.Pool.ValuePool[static_cast<std::size_t>(t.poolStart + 1)], 2);
    EXPECT_EQ(engine::FindRegister(r.engine.Regs, "DS"), 1);
    EXPECT_EQ(engine::FindRegTable(r.engine.Regs, "BAD"), -1);
}

TEST(Processors, FirstIsCurrentAndNamesSelect) {
    EngineRun r;
    r.Assemble("SEGMENT \"s\" P2\n.PROCESSOR P1 1\n.PROCESSOR P2 2\n.PROCESSOR P1 5\n"
               ".PROCESSOR\nP2\n.PROCESSOR P3 3\nP3 extra\n");
    EXPECT_EQ(Errors(r), (Lines{"Processor already exists [P1]!", "Processor name expected!",
                                "Syntax Error! [Expected end of line]!"}));
    // P2 names the segment, so the line selected the segment; P3 was selected.
    EXPECT_EQ(r.engine.CPU.CurrentProcessor, 2);
    std::int64_t value = 0;
    EXPECT_TRUE(engine::CurrentProcessorValue(r.engine.CPU, value));
    EXPECT_EQ(value, 3);
}

TEST(Models, DeclareAndApply) {
    EngineRun r;
    r.Assemble("SEGMENT \"c\" CODE\nSEGMENT \"d\" DATA\n"
               ".ADDMODEL SMALL (CODE 16 65536 0 0) (DATA 32 100 8 4 OFF)\n"
               ".ADDMODEL NONE\n.ADDMODEL SMALL\n.ADDMODEL BAD (STACK 16 0 0 0)\n"
               ".ADDMODEL BAD (CODE 16 0 0 0 MAYBE)\n.ADDMODEL BAD (CODE 16 0 0 0\n"
               ".ADDMODEL BAD ( 16 0 0 0)\n.ADDMODEL\nMODEL NONE\n.MODEL SMALL\n.MODEL LARGE\n");
    EXPECT_EQ(Errors(r), (Lines{"Model already exists [SMALL]!", "Segment not found [STACK]!",
                                "[ON] or [OFF] expected, but [MAYBE] found!", "[ ) ] expected!",
                                "Segment name expected!", "Model name expected!",
                                "Model not found [LARGE]!"}));
    ASSERT_EQ(r.engine.Models.ModelCount(), 2);
    const auto& segs = r.engine.Segs.SegmentTable;
    EXPECT_EQ(segs[0].bits, 16);
    EXPECT_EQ(segs[0].limit, 65536);
    EXPECT_TRUE(segs[0].output);
    EXPECT_EQ(segs[1].bits, 32);
    EXPECT_EQ(segs[1].limit, 100);
    EXPECT_EQ(segs[1].fillSize, 8);
    EXPECT_EQ(segs[1].roundSize, 4);
    EXPECT_FALSE(segs[1].output);
}

TEST(Registers, ConditionsAndGenSeeTheTables) {
    EngineRun r;
    r.Assemble(
        ".REG AX 7\n.SEGREG ES 0 9\n.REGTABLE W AX\n.PROCESSOR P 6\n"
        "SEGMENT \"c\" C\n.ADDMODEL M (C 16 0 0 0)\n"
        ".IFREG AX\nDB 1\n.ENDIF\n.IFREGTABLE W\nDB 2\n.ENDIF\n.IFPROCESSOR P\nDB 3\n.ENDIF\n"
        ".IFMODEL M\nDB 4\n.ENDIF\n.IFREG BX\nDB 9\n.ENDIF\n"
        ".GEN GETREGCODE AX A\n.GEN GETREGVALUE ES B\n.GEN GETPROCESSORVALUE P6\n"
        "DB A\nDB B\nDB P6\n",
        enginetest::PlainOutput);
    EXPECT_EQ(Errors(r), Lines{});
    EXPECT_EQ(r.engine.Segs.SegmentBytes, HexBytes("01 02 03 04 07 09 06"));
}

} // namespace

namespace {

// Random operand text from the pieces the parser tells apart: every path of the parser and
// the encoder runs, and none may read outside a line or a table.
TEST(Encoder, RandomOperandsNeverFault) {
    static const char* const pieces[] = {
        "AX",    "BX",    "BP",    "SI",  "DI", "ES",    "FS",   "CL",    "EAX", "ESI",    "CR0",
        "DR7",   "TR5",   "VAR",   "TEN", "S",  "BYTE",  "WORD", "DWORD", "PTR", "OFFSET", "SIZE",
        "VALUE", "MOVSB", "@CODE", "1",   "7",  "1234h", "'A'",  "[",     "]",   ":",      "+",
        "-",     "*",     " ",     ",",   ";",  "(",     ")",    "SHL"};
    std::string table;
    const int types[] = {OPT_NONE,      OPT_REG8,        OPT_REG16,      OPT_SEGREG,
                         OPT_AX,        OPT_MEMORY,      OPT_VALUE,      OPT_VALUE_ONE,
                         OPT_BX_SI,     OPT_BX_SI_VALUE, OPT_BRACKET_SI, OPT_BRACKET_MEMORY,
                         OPT_SEG_BX_SI, OPT_FAR_ADDRESS};
    const char* kinds = "012345";
    int n = 0;
    for (int t1 : types)
        for (int t2 : {OPT_NONE, OPT_REG16, OPT_VALUE, OPT_BRACKET_MEMORY}) {
            const std::string kind(1, kinds[n % 6]);
            table += Instr("OP", t1, t2,
                           {.size1 = static_cast<char>('0' + n % 8),
                            .size2 = static_cast<char>('0' + (n / 8) % 8),
                            .opcode1 = "90",
                            .modrm = kind[0],
                            .digit = "1-",
                            .reloc = n % 5 == 0 ? '1' : '0',
                            .relative = n % 2 ? "10" : "01",
                            .displacement = n % 3 ? "11" : "00",
                            .immediate = "11",
                            .seg16 = static_cast<char>('0' + n % 7),
                            .registerInOpcode = "11",
                            .paragraphs = '1'});
            ++n;
        }
    std::mt19937 rng(2026);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> count(0, 7);
    std::string body = "TEN EQU 10\nS EQUS \"ab\"\nVAR DW 0\n";
    for (int line = 0; line < 3000; ++line) {
        body += "OP ";
        for (int k = count(rng); k > 0; --k) body += pieces[pick(rng)];
        body += "\n";
    }
    for (int bits : {16, 32}) {
        EngineRun r;
        Assemble(r, "SEGMENT \"d\" .CODE\nSEGMENT \"d\" .DATA\n" + table, body, bits);
        EXPECT_GT(r.engine.Errors.ErrorCount, 0);
        EXPECT_GT(r.engine.Code.CodeListCount(), 0);
    }
}

} // namespace
