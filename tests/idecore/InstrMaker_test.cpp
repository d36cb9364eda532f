// The instruction maker's lines and the operand type texts they share with the viewer.
#include "InstrMaker.h"
#include "OperandTypes.h"

#include "FileSys.h"
#include "SegData_support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using enginetest::EngineRun;
using enginetest::HexBytes;
using enginetest::Problems;
using ide::InstrForm;
using ide::ModRMChoice;
using Lines = std::vector<std::string>;

TEST(OperandTypes, ItemTextsByCode) {
    const std::vector<std::string>& items = ide::OperandTypeItems();
    ASSERT_EQ(items.size(), 282u);
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "[none]"},           {1, "8-bit register"},
        {7, "Test register"},    {8, "AL register"},
        {15, "BX register"},     {16, "BYTE PTR [SI]"},
        {24, "DWORD PTR [BX]"},  {25, "ES register"},
        {30, "GS register"},     {31, "ES:SI"},
        {48, "GS:BX"},           {49, "ES:memory"},
        {55, "ES:value"},        {60, "GS:value"},
        {61, "Memory"},          {68, "DWORD value"},
        {69, "Value = \"1\""},   {70, "\"@CODE\""},
        {75, "\"@GSEG\""},       {76, "\"INS\""},
        {77, "\"INSB\""},        {80, "\"MOVS\""},
        {103, "\"SCASD\""},      {104, "BX+SI"},
        {107, "BP+DI"},          {108, "BX+SI+memory"},
        {115, "BX+memory"},      {116, "BX+SI+value"},
        {123, "BX+value"},       {124, "DL register"},
        {154, "TR7 register"},   {155, "[SI]"},
        {158, "[name]"},         {159, "[value]"},
        {160, "[ES:BX+SI]"},     {164, "[ES:BX+SI+Memory]"},
        {171, "[ES:BX+Memory]"}, {172, "[ES:BX+SI+Value]"},
        {179, "[ES:BX+Value]"},  {180, "[CS:BX+SI]"},
        {279, "[GS:BX+Value]"},  {280, "Value \"7\""},
        {281, "\"seg:offset\""},
    };
    for (const auto& [i, text] : cases) EXPECT_EQ(items[static_cast<std::size_t>(i)], text) << i;
    EXPECT_EQ(std::set<std::string>(items.begin(), items.end()).size(), items.size());
}

TEST(OperandTypes, TextOfACode) {
    const std::vector<std::pair<std::int64_t, std::string_view>> cases = {
        {0, "[none]"}, {65, "Value"}, {280, "Value \"7\""}, {300, "\"seg:offset\""}, {281, "---"},
        {299, "---"},  {301, "---"},  {-1, "---"},          {65535, "---"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(ide::OperandTypeText(code), text) << code;
}

TEST(InstrMaker, FormatByteField) {
    EXPECT_EQ(ide::FormatByteField(""), "--");
    EXPECT_EQ(ide::FormatByteField("F"), "-F");
    EXPECT_EQ(ide::FormatByteField("0F"), "0F");
}

// A form with every field away from its reset value.
InstrForm FullForm() {
    InstrForm f;
    f.name = "movzx";
    f.type1 = 2;
    f.type2 = 62;
    f.prefix = "66";
    f.processor = 6;
    f.bits = {2, 6};
    f.addr16 = true;
    f.oper32 = true;
    f.segOverride = "2E";
    f.opCode1 = "0F";
    f.opCode2 = "B6";
    f.ChooseModRM(ModRMChoice::DigitP1);
    f.modrmValue = "3";
    f.sib = "";
    f.addReloc = true;
    f.jump = {false, true};
    f.disp = {true, false};
    f.immediate = {false, true};
    f.segAddr16 = 2;
    f.segAddr32 = 6;
    f.addRegCode = {true, false};
    f.paragraphs = true;
    return f;
}

TEST(InstrMaker, LinesOfForms) {
    struct Case {
        const char* what;
        InstrForm form;
        std::string line;
    };
    const std::string reset = "--0000000------0----000000000000";
    InstrForm cut;
    cut.name = "ABCDEFGHIJKLMN";
    InstrForm twelve;
    twelve.name = "ABCDEFGHIJKL";
    InstrForm far;
    far.type1 = ide::FarAddressItem;
    far.type2 = 17;
    InstrForm prefix;
    prefix.prefix = "F";
    InstrForm types;
    types.type1 = 281 - 1;
    types.type2 = 9;
    // "instr ", the name in 12, two blanks, each type in 3 and two blanks, the data, CR LF.
    const std::string noname = "instr NONAME        ";
    const Case cases[] = {
        {"reset", InstrForm{}, noname + "0    0    " + reset + "\r\n"},
        {"cut", cut, "instr ABCDEFGHIJKL  0    0    " + reset + "\r\n"},
        {"twelve", twelve, "instr ABCDEFGHIJKL  0    0    " + reset + "\r\n"},
        {"far", far, noname + "300  0    " + reset + "\r\n"},
        {"prefix", prefix, noname + "0    0    -F0000000------0----000000000000\r\n"},
        {"types", types, noname + "280  9    " + reset + "\r\n"},
        // 66|6|26|1001|2E|0F|B6|2|-3|--|1|01|10|01|26|10|1
        {"full", FullForm(), "instr movzx         2    62   6662610012E0FB62-3--101100126101\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(ide::InstrFormLine(c.form), c.line) << c.what;
}

TEST(InstrMaker, ModRMButtonsAndReset) {
    InstrForm f;
    EXPECT_FALSE(f.ModRMValueEnabled());
    f.ChooseModRM(ModRMChoice::DigitP1);
    EXPECT_TRUE(f.ModRMValueEnabled());
    f.modrmValue = "5";
    f.ChooseModRM(ModRMChoice::SpecialP2);
    EXPECT_EQ(f.modrmValue, "5");
    f.ChooseModRM(ModRMChoice::Standard);
    EXPECT_FALSE(f.ModRMValueEnabled());
    EXPECT_EQ(f.modrmValue, "--");
    f.ChooseModRM(ModRMChoice::DigitP2);
    f.modrmValue = "7";
    f.ChooseModRM(ModRMChoice::None);
    EXPECT_EQ(f.modrmValue, "--");

    InstrForm full = FullForm();
    full.Reset();
    EXPECT_EQ(ide::InstrFormLine(full), ide::InstrFormLine(InstrForm{}));
    EXPECT_EQ(full.name, "NONAME");
}

TEST(InstrMaker, RefusalMessages) {
    struct Case {
        const char* what;
        void (*change)(InstrForm&);
        std::string error;
    };
    const Case cases[] = {
        {"reset", [](InstrForm&) {}, ""},
        {"full", [](InstrForm& f) { f = FullForm(); }, ""},
        {"empty name", [](InstrForm& f) { f.name.clear(); }, "Instruction name expected!"},
        {"blank name", [](InstrForm& f) { f.name = "   "; }, "Instruction name expected!"},
        {"blank in name", [](InstrForm& f) { f.name = "MO V"; },
         "Invalid instruction name [MO V]!"},
        {"blanks around", [](InstrForm& f) { f.name = " MOV "; }, ""},
        {"far pair",
         [](InstrForm& f) {
             f.type1 = ide::FarAddressItem;
             f.type2 = 999;
         },
         ""},
        {"blank cut away", [](InstrForm& f) { f.name = "ABCDEFGHIJKL M"; }, ""},
        {"prefix", [](InstrForm& f) { f.prefix = "G1"; }, "Hex byte expected [Prefix]!"},
        {"override", [](InstrForm& f) { f.segOverride = "x"; },
         "Hex byte expected [Seg. overide]!"},
        {"op code 2", [](InstrForm& f) { f.opCode2 = "ABC"; }, "Hex byte expected [OP Code 2]!"},
        {"sib blank", [](InstrForm& f) { f.sib = "F "; }, "Hex byte expected [SIB]!"},
        {"modrm", [](InstrForm& f) { f.modrmValue = "?"; }, "Hex byte expected [ModRM Value]!"},
        {"type item", [](InstrForm& f) { f.type2 = 281; }, "Invalid instruction data!"},
        {"processor item", [](InstrForm& f) { f.processor = 7; }, "Invalid instruction data!"},
    };
    for (const Case& c : cases) {
        InstrForm f;
        c.change(f);
        EXPECT_EQ(ide::InstrFormError(f), c.error) << c.what;
    }
}

std::string ShippedSource(const char* name) {
    std::string text;
    EXPECT_TRUE(zfs::ReadWholeFile(std::string(ZELTO_SOURCE_DIR) + "/data/" + name, text));
    return text;
}

// Lines the maker writes are read back by INSTR into the entry the form describes, and the
// entry encodes the bytes the form asks for.
TEST(InstrMaker, TheEngineReadsAndEncodesItsLines) {
    InstrForm mov; // MOV r16, imm16: the register added to the op code
    mov.name = "zmov";
    mov.type1 = 2;
    mov.type2 = 65;
    mov.bits = {0, 1};
    mov.oper32 = true;
    mov.opCode1 = "B8";
    mov.immediate = {false, true};
    mov.addRegCode = {true, false};
    InstrForm notForm; // NOT r16: digit 2
    notForm.name = "ZNOT";
    notForm.type1 = 2;
    notForm.bits = {1, 0};
    notForm.opCode1 = "f7";
    notForm.ChooseModRM(ModRMChoice::DigitP1);
    notForm.modrmValue = "2";
    InstrForm jmp; // JMP seg:offset
    jmp.name = "ZJMP";
    jmp.type1 = ide::FarAddressItem;
    jmp.type2 = 3; // not read
    jmp.bits = {1, 1};
    jmp.opCode1 = "EA";
    jmp.immediate = {true, true};
    InstrForm full = FullForm();
    full.name = "ZFULL";

    struct Case {
        InstrForm form;
        std::uint16_t type1, type2;
        std::string statement;
        std::string bytes;
    };
    const Case cases[] = {
        {mov, 2, 65, "ZMOV CX, 1234h", "B9 34 12"},
        {notForm, 2, 0, "ZNOT DX", "F7 D2"},
        {jmp, 300, 0, "ZJMP 1234h:5678h", "EA 78 56 34 12"},
        {full, 2, 62, "", ""},
        {InstrForm{}, 0, 0, "", ""},
    };
    const std::string init = ShippedSource("init.zds");
    const std::string end = ShippedSource("end.zds");
    for (const Case& c : cases) {
        ASSERT_EQ(ide::InstrFormError(c.form), "") << c.form.name;
        EngineRun r;
        const std::string line = ide::InstrFormLine(c.form);
        r.Assemble("BIN\n.386\n" + line + c.statement + "\n", init, end);
        EXPECT_EQ(Problems(r), Lines{}) << line;
        const engine::InstrEntryView entry = r.engine.Instrs.InstrTable.back();
        EXPECT_EQ(entry.mnemonic, zfs::UpperAscii(c.form.name));
        EXPECT_EQ(entry.type1, c.type1);
        EXPECT_EQ(entry.type2, c.type2);
        EXPECT_EQ(entry.data, zfs::UpperAscii(ide::InstrFormData(c.form)));
        if (!c.bytes.empty()) {
            EXPECT_EQ(engine::OutputImageBytes(r.engine.Out, r.engine.Segs), HexBytes(c.bytes))
                << c.statement;
        }
    }
}

// The maker refuses a form exactly when the directive refuses its line.
TEST(InstrMaker, RefusesTheLinesTheDirectiveRefuses) {
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"name", "MOV"},   {"name", "~~MOV"}, {"name", "~A1"},       {"name", "_X.Y?@"},
        {"name", "MO V"},  {"name", "1AB"},   {"name", "A,B"},       {"name", "M~OV"},
        {"name", "~~~A"},  {"name", "~~"},    {"name", "~"},         {"name", ""},
        {"prefix", "G1"},  {"prefix", "f"},   {"sib", "F "},         {"sib", "-"},
        {"opCode1", "0x"}, {"opCode2", "9"},  {"segOverride", "+1"},
    };
    for (const auto& [field, text] : fields) {
        InstrForm f;
        f.opCode1 = "90";
        if (field == "name") f.name = text;
        if (field == "prefix") f.prefix = text;
        if (field == "sib") f.sib = text;
        if (field == "opCode1") f.opCode1 = text;
        if (field == "opCode2") f.opCode2 = text;
        if (field == "segOverride") f.segOverride = text;
        EngineRun r;
        // A statement of the entry makes the engine read its byte fields.
        const std::string statement = field == "name" ? "" : "NONAME\n";
        r.Assemble(std::string(enginetest::PlainOutput) + ".PROCESSOR P 0\nSEGMENT \"code\" C\n" +
                   ide::InstrFormLine(f) + statement);
        const bool refused = !ide::InstrFormError(f).empty();
        EXPECT_EQ(refused, !Problems(r).empty())
            << field << " [" << text << "] " << ide::InstrFormError(f);
    }
}

} // namespace
