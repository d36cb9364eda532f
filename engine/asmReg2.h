// The x86 registers the instruction encoder knows by itself (names, numbers, classes), and the
// other words its operand parser tells apart.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

// Register classes, which are also the operand type codes of "any register of the class".
enum RegisterClass : std::uint8_t {
    REG_NONE = 0,
    REG_8BIT = 1,
    REG_16BIT = 2,
    REG_32BIT = 3,
    REG_SEGMENT = 4,
    REG_CONTROL = 5,
    REG_DEBUG = 6,
    REG_TEST = 7
};

struct X86Register {
    std::string_view name;
    std::uint8_t number = 0;       // as encoded in ModR/M and opcode bytes
    std::uint8_t regClass = 0;     // RegisterClass
    std::uint16_t operandCode = 0; // the register's own operand code
};

// The register of this (upper-case) name, nullptr when the name is none.
const X86Register* FindX86Register(std::string_view name);

// What an (upper-case) operand word is besides a name: a register, an address-of word
// (OFFSET, VALUE, SIZE), a size word (BYTE, WORD, DWORD) or a word that is an operand form of
// its own (@CODE, MOVSB...).
enum class OperandWordKind : std::uint8_t {
    NONE,
    REGISTER,
    OFFSET,
    VALUE,
    SIZE,
    BYTE,
    WORD,
    DWORD,
    FORM
};
struct OperandWord {
    OperandWordKind kind = OperandWordKind::NONE;
    std::uint16_t formCode = 0;       // FORM: the operand code of the form
    const X86Register* reg = nullptr; // REGISTER
};
// A name of at most eight characters as one number, the first character in the lowest byte;
// no name holds a zero byte, so the number tells the length too.
constexpr std::uint64_t PackOperandWord(std::string_view name) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
        key |= static_cast<std::uint64_t>(static_cast<unsigned char>(name[i])) << (8 * i);
    return key;
}
inline constexpr std::size_t OperandWordSlots = 256;
constexpr std::size_t OperandWordSlotOf(std::uint64_t key) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 56);
}
struct OperandWordSlot {
    std::uint64_t key = 0; // 0: free
    OperandWordKind kind = OperandWordKind::NONE;
    std::uint16_t formCode = 0;
    std::int8_t reg = -1; // in OperandRegisters
};
// The words by packed key, open addressing (asmReg2.cpp); the registers they name.
extern const std::array<OperandWordSlot, OperandWordSlots> OperandWordTable;
extern const X86Register* const OperandRegisters;

// One probe for every kind: the operand parser asks for each operand word, inline.
inline OperandWord FindOperandWord(std::string_view name) {
    if (name.empty() || name.size() > 8) return {};
    const std::uint64_t key = PackOperandWord(name);
    for (std::size_t i = OperandWordSlotOf(key);; i = (i + 1) % OperandWordSlots) {
        const OperandWordSlot& slot = OperandWordTable[i];
        if (slot.key == 0) return {};
        if (slot.key != key) continue;
        return OperandWord{slot.kind, slot.formCode,
                           slot.reg < 0 ? nullptr : &OperandRegisters[slot.reg]};
    }
}

// The register's number; 8 (memory) for any other name, the empty name included.
std::uint8_t RegisterCode(std::string_view name);

// Position of a segment register in ES, CS, SS, DS, FS, GS; -1 for any other name.
int SegmentRegisterIndex(std::string_view name);

} // namespace engine
