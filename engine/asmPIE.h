// The instruction table, the operand parser and the instruction encoder.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "asmReg.h"

namespace engine {

struct Engine;

// Length of an entry's data string.
inline constexpr std::size_t InstrDataLength = 32;

// An entry's data string, kept in the entry itself: tables of tens of thousands of entries
// are built at every run's start. At most InstrDataLength characters (more are cut off).
class InstrData {
  public:
    InstrData() = default;
    InstrData(std::string_view text) { *this = text; } // NOLINT: a string stands for its data
    InstrData& operator=(std::string_view text) {
        size_ = static_cast<std::uint8_t>(std::min(text.size(), InstrDataLength));
        std::copy_n(text.data(), size_, chars_.data());
        return *this;
    }
    std::string_view View() const { return {chars_.data(), size_}; }
    operator std::string_view() const { return View(); } // NOLINT: reads as a string
    std::size_t size() const { return size_; }
    char operator[](std::size_t i) const { return chars_[i]; }
    char& operator[](std::size_t i) { return chars_[i]; }
    friend bool operator==(const InstrData& a, std::string_view b) { return a.View() == b; }

  private:
    std::array<char, InstrDataLength> chars_{};
    std::uint8_t size_ = 0;
};

struct TInstr {
    std::string mnemonic;
    std::uint16_t type1 = 0;
    std::uint16_t type2 = 0;
    InstrData data; // always InstrDataLength characters in the table, upper case
};

// One operand as read: form, register code, and what its bytes are made of.
struct InstrOperand {
    std::string name; // register, memory or equate name; empty for plain values
    std::int64_t value = 0;
    std::uint16_t typeCode = 0;
    std::uint16_t regCode = 0;
    std::uint8_t op = 0; // operator of a memory operand's tail
};

// Operand type codes with a meaning of their own in the parser and encoder.
enum OperandTypeCode : std::uint16_t {
    OPT_NONE = 0,
    OPT_SEG_MEMORY = 49,
    OPT_SEG_VALUE = 55,
    OPT_MEMORY = 61,
    OPT_VALUE = 65,
    OPT_VALUE_ONE = 69,
    OPT_VALUE_SEVEN = 280,
    OPT_FAR_ADDRESS = 300
};

// The entries of one mnemonic and one pair of type codes, chained in table order through
// InstrModule::NextInChain. An operand fits by its type code or its register code, so at most
// four chains hold every fitting entry, and large tables need no scan of all the mnemonic's
// forms.
struct InstrChain {
    std::uint64_t key = 0; // 0: an empty slot
    std::int32_t first = -1;
    std::int32_t last = -1;
};

// The chains by mnemonic and type pair, in one open-addressing table: a table of tens of
// thousands of entries is built at every run's start, without an allocation per entry.
class InstrChainIndex {
  public:
    void Clear();
    // The chain of the key (never 0), made empty when it is new.
    InstrChain& Get(std::uint64_t key);
    const InstrChain* Find(std::uint64_t key) const;

  private:
    std::size_t SlotOf(std::uint64_t key) const;
    std::vector<InstrChain> slots_;
    std::size_t used_ = 0;
};

struct InstrModule {
    std::vector<TInstr> InstrTable;
    // Each entry's successor in its chain, -1 for the last.
    std::vector<std::int32_t> NextInChain;
    // Each mnemonic's number, the high half of its chains' keys.
    std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> Mnemonics;
    InstrChainIndex Chains;
    std::uint32_t LastMnemonic = 0; // the number of the last entry's mnemonic
    std::string DataWord;           // INSTR's data word as read
    InstrOperand Operands[2];
    bool InstrEncoded = false;

    std::int32_t InstrCount() const { return static_cast<std::int32_t>(InstrTable.size()); }
};

void ResetInstrs(Engine& e);
// Appends an entry; false (and a statement error) when the data is not 32 characters.
bool AddInstrEntry(Engine& e, std::string_view mnemonic, std::uint16_t type1, std::uint16_t type2,
                   std::string_view data);

// Reads one operand from the current line into slot 1 or 2.
void ParseOperand(Engine& e, int slot);

// The ModR/M byte of an operand name and a register number or digit.
std::uint8_t ComposeModRM(Engine& e, std::string_view name, std::uint8_t n, bool address32);

// Encodes a statement with this mnemonic, reading its operands from the current line.
// False when no entry has the mnemonic (nothing read, no message).
bool EncodeInstr(Engine& e, std::string_view mnemonic);
// The dispatcher's form: the statement's first word, whose number in the index it may know
// (-1: look it up).
bool EncodeInstr(Engine& e, std::int32_t mnemonicNumber);

// The "instr" text line of an entry, without its line end.
std::string InstrLine(const TInstr& entry);

// Directives.
void HandleInstr(Engine& e);               // INSTR, .INSTR mnemonic type1 type2 data
void HandleFixInstrPrefixes(Engine& e);    // .FIXINSTRPREFIXES
void HandleRemoveInstrPrefixes(Engine& e); // .REMOVEINSTRPREFIXES
void HandleDumpInstr(Engine& e);           // .DUMPINSTR file
void HandleRunInstr(Engine& e);            // .RUNINSTR mnemonic operands

} // namespace engine
