// The x86 registers the instruction encoder knows by itself (names, numbers, classes), and the
// other words its operand parser tells apart.
#pragma once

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
// One probe for every kind: the operand parser asks for each operand word.
OperandWord FindOperandWord(std::string_view name);

// The register's number; 8 (memory) for any other name, the empty name included.
std::uint8_t RegisterCode(std::string_view name);

// Position of a segment register in ES, CS, SS, DS, FS, GS; -1 for any other name.
int SegmentRegisterIndex(std::string_view name);

} // namespace engine
