#include "asmReg2.h"

#include "asmPIE.h"
#include "asmScan.h"

#include <array>
#include <cstddef>

namespace engine {
namespace {

constexpr X86Register Registers[] = {
    {"AL", 0, REG_8BIT, OPT_AL},      {"CL", 1, REG_8BIT, OPT_CL},
    {"DL", 2, REG_8BIT, OPT_DL},      {"BL", 3, REG_8BIT, OPT_BL},
    {"AH", 4, REG_8BIT, OPT_AH},      {"CH", 5, REG_8BIT, OPT_CH},
    {"DH", 6, REG_8BIT, OPT_DH},      {"BH", 7, REG_8BIT, OPT_BH},
    {"AX", 0, REG_16BIT, OPT_AX},     {"CX", 1, REG_16BIT, OPT_CX},
    {"DX", 2, REG_16BIT, OPT_DX},     {"BX", 3, REG_16BIT, OPT_BX},
    {"SP", 4, REG_16BIT, OPT_SP},     {"BP", 5, REG_16BIT, OPT_BP},
    {"SI", 6, REG_16BIT, OPT_SI},     {"DI", 7, REG_16BIT, OPT_DI},
    {"EAX", 0, REG_32BIT, OPT_EAX},   {"ECX", 1, REG_32BIT, OPT_ECX},
    {"EDX", 2, REG_32BIT, OPT_EDX},   {"EBX", 3, REG_32BIT, OPT_EBX},
    {"ESP", 4, REG_32BIT, OPT_ESP},   {"EBP", 5, REG_32BIT, OPT_EBP},
    {"ESI", 6, REG_32BIT, OPT_ESI},   {"EDI", 7, REG_32BIT, OPT_EDI},
    {"ES", 0, REG_SEGMENT, OPT_ES},   {"CS", 1, REG_SEGMENT, OPT_CS},
    {"SS", 2, REG_SEGMENT, OPT_SS},   {"DS", 3, REG_SEGMENT, OPT_DS},
    {"FS", 4, REG_SEGMENT, OPT_FS},   {"GS", 5, REG_SEGMENT, OPT_GS},
    {"CR0", 0, REG_CONTROL, OPT_CR0}, {"CR2", 2, REG_CONTROL, OPT_CR2},
    {"CR3", 3, REG_CONTROL, OPT_CR3}, {"CR4", 4, REG_CONTROL, OPT_CR4},
    {"DR0", 0, REG_DEBUG, OPT_DR0},   {"DR1", 1, REG_DEBUG, OPT_DR1},
    {"DR2", 2, REG_DEBUG, OPT_DR2},   {"DR3", 3, REG_DEBUG, OPT_DR3},
    {"DR6", 6, REG_DEBUG, OPT_DR6},   {"DR7", 7, REG_DEBUG, OPT_DR7},
    {"TR3", 3, REG_TEST, OPT_TR3},    {"TR4", 4, REG_TEST, OPT_TR4},
    {"TR5", 5, REG_TEST, OPT_TR5},    {"TR6", 6, REG_TEST, OPT_TR6},
    {"TR7", 7, REG_TEST, OPT_TR7},
};

// The encoder keeps the bytes it built for register operands by their codes: no two
// registers share one.
constexpr bool OperandCodesDiffer() {
    for (std::size_t a = 0; a < std::size(Registers); ++a)
        for (std::size_t b = a + 1; b < std::size(Registers); ++b)
            if (Registers[a].operandCode == Registers[b].operandCode) return false;
    return true;
}
static_assert(OperandCodesDiffer());

// Words that are operand forms of their own (OPT_AT_CODE to OPT_SCASD, in code order).
constexpr std::string_view FormWords[] = {
    "@CODE", "@DATA", "@SSEG", "@BSS",  "@FSEG", "@GSEG", "INS",   "INSB",  "INSW",
    "INSD",  "MOVS",  "MOVSB", "MOVSW", "MOVSD", "OUTS",  "OUTSB", "OUTSW", "OUTSD",
    "LODS",  "LODSB", "LODSW", "LODSD", "STOS",  "STOSB", "STOSW", "STOSD", "CMPS",
    "CMPSB", "CMPSW", "CMPSD", "SCAS",  "SCASB", "SCASW", "SCASD",
};
constexpr std::uint16_t FirstFormWordCode = OPT_AT_CODE;
static_assert(std::size(FormWords) == OPT_SCASD - OPT_AT_CODE + 1);

// Open addressing over the packed words, built at compile time: every operand word of every
// instruction is looked up here, most of them no register at all. The shared name index, built
// at start, cost the engine 1.2% of its instructions on a long program, so this stays apart.
struct OperandWordIndex {
    std::array<OperandWordSlot, OperandWordSlots> slots{};

    constexpr void Put(std::string_view word, OperandWordKind kind, std::uint16_t formCode,
                       std::int8_t reg) {
        const std::uint64_t key = PackOperandWord(word);
        std::size_t i = OperandWordSlotOf(key);
        while (slots[i].key != 0) i = (i + 1) % OperandWordSlots;
        slots[i] = OperandWordSlot{key, kind, formCode, reg};
    }
    constexpr OperandWordIndex() {
        for (std::size_t r = 0; r < std::size(Registers); ++r)
            Put(Registers[r].name, OperandWordKind::REGISTER, 0, static_cast<std::int8_t>(r));
        Put("OFFSET", OperandWordKind::OFFSET, 0, -1);
        Put("VALUE", OperandWordKind::VALUE, 0, -1);
        Put("SIZE", OperandWordKind::SIZE, 0, -1);
        Put("BYTE", OperandWordKind::BYTE, 0, -1);
        Put("WORD", OperandWordKind::WORD, 0, -1);
        Put("DWORD", OperandWordKind::DWORD, 0, -1);
        std::uint16_t code = FirstFormWordCode;
        for (std::string_view word : FormWords) Put(word, OperandWordKind::FORM, code++, -1);
    }
};

constexpr OperandWordIndex TheOperandWordIndex{};

} // namespace

const std::array<OperandWordSlot, OperandWordSlots> OperandWordTable = TheOperandWordIndex.slots;
const X86Register* const OperandRegisters = Registers;

const X86Register* FindX86Register(std::string_view name) {
    if (name.size() < 2 || name.size() > 3) return nullptr;
    const OperandWord w = FindOperandWord(name);
    return w.kind == OperandWordKind::REGISTER ? w.reg : nullptr;
}

std::uint8_t RegisterCode(std::string_view name) {
    const X86Register* r = FindX86Register(name);
    return r == nullptr ? 8 : r->number;
}

int SegmentRegisterIndex(std::string_view name) {
    const X86Register* r = FindX86Register(name);
    return r != nullptr && r->regClass == REG_SEGMENT ? r->number : -1;
}

} // namespace engine
