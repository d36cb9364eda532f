// The instruction table, the operand parser and the instruction encoder.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "asmParse.h"
#include "asmReg.h"
#include "zelto/engine.h"

namespace engine {

struct CodeListModule;
struct Engine;
struct ErrorCounters;
struct HeaderModule;
struct IdentModule;
struct MacroModule;
struct MainState;
struct ProcessorModule;
struct SectionState;
struct SegmentModule;

// A byte given by a hex pair of the data string. "--" gives none, a digit beside a "-" is the
// byte's value alone; any other character makes the pair invalid, which the encoder reports
// when it reaches the pair, after the bytes before it.
struct InstrByte {
    enum State : std::uint8_t { NONE, GIVEN, INVALID };
    std::uint8_t value = 0;
    State state = NONE;
};

// The fields an operand puts after the instruction's bytes, each a size code (SIZE_BYTE ..
// SIZE_TENBYTE), 0 when the entry has no such field.
struct InstrOperandFields {
    std::uint8_t relative : 4 = 0;
    std::uint8_t displacement : 4 = 0;
    std::uint8_t immediate = 0;
};

// How the ModR/M byte is made: from operand 1 and operand 2's register, from one operand and
// the digit, or the digit plus 8 times one operand's register.
enum class InstrModRM : std::uint8_t {
    NONE,
    STANDARD,        // 1
    DIGIT_FIRST,     // 2: operand 1 in r/m, the digit in reg
    DIGIT_SECOND,    // 3: operand 2 in r/m
    REGISTER_FIRST,  // 4: digit + 8 * operand 1's register
    REGISTER_SECOND, // 5: digit + 8 * operand 2's register
};

// An entry's data string decoded, when a statement first uses the entry (most entries of a
// large table never are); the encoder reads only this.
// Data positions (1-based) are given beside each field. Packed: the table holds tens of
// thousands of entries.
struct InstrCode {
    InstrByte prefix;                        // 1-2, the first byte
    InstrByte override;                      // 10-11, the byte before the opcode
    InstrByte opcode1;                       // 12-13
    InstrByte opcode2;                       // 14-15
    InstrByte digit;                         // 17-18, read only by the ModR/M kinds that use it
    InstrByte trailer;                       // 19-20, the byte after the ModR/M byte
    std::int8_t level : 5 = 0;               // 3, the lowest processor level; -1: no hex digit
    InstrModRM modrm : 3 = InstrModRM::NONE; // 16
    bool address16 : 1 = false;              // 6, 67h in a 16-bit segment (addresses 32-bit)
    bool operand16 : 1 = false;              // 7, 66h in a 16-bit segment
    bool address32 : 1 = false;              // 8, 67h in a 32-bit segment (addresses 16-bit)
    bool operand32 : 1 = false;              // 9, 66h in a 32-bit segment
    bool relocate : 1 = false;               // 21, a relocation at the operand fields
    bool addRegister1 : 1 = false; // 30, operand 1's register added to the last opcode byte
    bool addRegister2 : 1 = false; // 31, operand 2's register added to it
    bool paragraphs : 1 = false;   // 32, segment addresses in paragraphs
    InstrOperandFields fields[2];  // 22-27 with each operand's size digit (4, 5)
    // 28, 29: the segment (1 .CODE .. 6 .GSEG, 0 none) whose address follows as a word, as a
    // double word.
    std::uint8_t segmentWord : 4 = 0;
    std::uint8_t segmentDword : 4 = 0;
};

// The record of a data string of InstrDataLength characters (upper case); a shorter one,
// which the table never holds, gives invalid bytes and level.
InstrCode DecodeInstrData(std::string_view text);

// The instruction table. Tables of tens of thousands of entries are built at every run's
// start, so an entry is a small record (its mnemonic by number, its type codes) and where its
// data text is, in fixed blocks: the table grows without copies, and without a string or an
// allocation per entry. A text read from a loaded source, already upper case, is used where it
// is (the source's bytes stay in place while the table holds them); any other is copied into
// the table's own room.
class InstrList {
  public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear();
    // Appends an entry; data holds InstrDataLength characters, kept upper-cased.
    void Add(std::string_view mnemonic, std::uint16_t type1, std::uint16_t type2,
             std::string_view data);
    // Add with the last entry's mnemonic (there is one).
    void AddAgain(std::uint16_t type1, std::uint16_t type2, std::string_view data);
    // Add and AddAgain for data (InstrDataLength characters) within a loaded source's bytes,
    // which outlive the table's entries: used there when it needs no upper-casing. The second
    // is inline where the tables are read, whose reader tells whether the data is upper case
    // (holds no letter a to z).
    void AddFromSource(std::string_view mnemonic, std::uint16_t type1, std::uint16_t type2,
                       const char* data);
    inline void AddAgainFromSource(std::uint16_t type1, std::uint16_t type2, const char* data,
                                   bool upper);
    InstrEntryView operator[](std::size_t i) const {
        const Block& block = blocks_[i >> BlockBits];
        const std::size_t k = i & (BlockEntries - 1);
        const EntryRecord& r = block.records[k];
        return {names_[r.mnemonic], r.type1, r.type2,
                std::string_view(block.texts[k], InstrDataLength)};
    }
    InstrEntryView back() const { return (*this)[size_ - 1]; }
    std::uint32_t MnemonicNumber(std::size_t i) const { return Record(i).mnemonic; }
    std::uint16_t Type1(std::size_t i) const { return Record(i).type1; }
    std::uint16_t Type2(std::size_t i) const { return Record(i).type2; }
    // The mnemonics, numbered from 0 in the order of their first entries.
    std::size_t MnemonicCount() const { return names_.size(); }
    // A mnemonic's entries in table order: its first, and the one after an entry (-1: none).
    std::int32_t FirstOfMnemonic(std::uint32_t number) const { return firstOf_[number]; }
    std::int32_t NextOfMnemonic(std::size_t i) const {
        if (i + 1 < size_ && Record(i + 1).mnemonic == Record(i).mnemonic)
            return static_cast<std::int32_t>(i + 1);
        if (jumps_.empty()) return -1;
        const auto it = jumps_.find(static_cast<std::int32_t>(i));
        return it == jumps_.end() ? -1 : it->second;
    }
    // Replaces an entry's data text (InstrDataLength characters).
    void SetData(std::size_t i, std::string_view data);
    // The number of a mnemonic, the high half of its chains' keys; -1 when no entry has it.
    std::int64_t FindMnemonic(std::string_view mnemonic) const;
    std::string_view MnemonicName(std::uint32_t number) const { return names_[number]; }

  private:
    struct EntryRecord {
        std::uint32_t mnemonic : 31; // entries are counted in 31 bits, mnemonics too
        std::uint32_t ownText : 1;   // the text is in the table's room (else in a source's)
        std::uint16_t type1;
        std::uint16_t type2;
    };
    static_assert(sizeof(EntryRecord) == 8);
    // Blocks of 4096 entries: the initial data source's table takes ten, each mapped in two
    // calls.
    static constexpr std::size_t BlockBits = 12;
    static constexpr std::size_t BlockEntries = std::size_t{1} << BlockBits;
    static constexpr std::size_t ChunkTexts = 1024; // own texts in a chunk
    // Room for BlockEntries entries, filled without being cleared first.
    struct Block {
        std::unique_ptr<EntryRecord[]> records;
        std::unique_ptr<const char*[]> texts; // where each entry's data text is
    };
    const EntryRecord& Record(std::size_t i) const {
        return blocks_[i >> BlockBits].records[i & (BlockEntries - 1)];
    }
    EntryRecord& Record(std::size_t i) {
        return blocks_[i >> BlockBits].records[i & (BlockEntries - 1)];
    }
    // Makes mnemonic the last entry's.
    void SelectMnemonic(std::string_view mnemonic);
    // Appends an entry of the last entry's mnemonic whose text is at text.
    inline void Append(std::uint16_t type1, std::uint16_t type2, const char* text, bool own);
    // Room in the table for one more text of InstrDataLength characters.
    char* NewText();
    std::vector<Block> blocks_;
    std::size_t size_ = 0;
    std::uint32_t lastNumber_ = 0; // the mnemonic of the last entry
    // The texts copied, in chunks that never move; the last one has textsLeft texts unused.
    std::vector<std::unique_ptr<char[]>> ownTexts_;
    std::size_t textsLeft_ = 0;
    // Mnemonics by number, and their numbers.
    std::vector<std::string> names_;
    std::vector<std::int32_t> firstOf_; // by mnemonic number: its first entry, its last
    std::vector<std::int32_t> lastOf_;
    // A mnemonic's next entry is mostly the one after: an entry whose next is further on is
    // kept here with it.
    std::unordered_map<std::int32_t, std::int32_t> jumps_;
    std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> numbers_;
};

// An operand's name. Most are a few letters (a register, a label), kept in place by two
// overlapping copies; the string's general copy took several times as long for them. Longer
// names go to the string.
class OperandName {
  public:
    OperandName() = default;
    OperandName(const OperandName& other) { assign(other); }
    OperandName& operator=(const OperandName& other) {
        if (this != &other) assign(other);
        return *this;
    }
    OperandName& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    // s may be a view of this name: CopyShort loads every byte before it stores any.
    void assign(std::string_view s) {
        if (s.size() > Short) {
            AssignLong(s);
            return;
        }
        CopyShort(short_, s.data(), s.size());
        size_ = static_cast<std::uint8_t>(s.size());
    }
    void clear() { size_ = 0; }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return view().size(); }
    std::string_view view() const {
        return size_ == Long ? std::string_view(long_) : std::string_view(short_, size_);
    }
    operator std::string_view() const { return view(); }
    friend bool operator==(const OperandName& a, std::string_view b) { return a.view() == b; }

  private:
    [[gnu::noinline]] void AssignLong(std::string_view s);

    static constexpr std::size_t Short = 30;
    static constexpr std::uint8_t Long = 0xFF;
    char short_[Short] = {};
    std::uint8_t size_ = 0; // Long: the name is in long_
    std::string long_;
};

// One operand as read: form, register code, and what its bytes are made of.
struct InstrOperand {
    OperandName name; // register, memory or equate name; empty for plain values
    std::int64_t value = 0;
    std::uint16_t typeCode = 0;
    std::uint16_t regCode = 0;
    std::uint8_t op = 0; // operator of a memory operand's tail

    // Empty again; the name keeps its storage for the next statement's operand.
    void Clear() {
        name.clear();
        value = 0;
        typeCode = 0;
        regCode = 0;
        op = 0;
    }
};

// Operand type codes: the numbers the instruction table's entries name, one per operand form
// (memory: a name that is no integer equate; value: a number or an integer equate). A form
// that comes once per segment register has the code of ES here; CS, SS, DS, FS and GS follow
// in that order: seg:SI, seg:DI and seg:BX OperandSegmentStep codes apart, the bracketed
// [seg:...] forms OperandSegmentBlock apart, the others one apart.
enum OperandTypeCode : std::uint16_t {
    OPT_NONE = 0,
    // Any register of a class (RegisterClass).
    OPT_REG8 = 1,
    OPT_REG16 = 2,
    OPT_REG32 = 3,
    OPT_SEGREG = 4,
    OPT_CONTROLREG = 5,
    OPT_DEBUGREG = 6,
    OPT_TESTREG = 7,
    // Registers of their own (register codes).
    OPT_AL = 8,
    OPT_AX = 9,
    OPT_EAX = 10,
    OPT_CL = 11,
    OPT_DX = 12,
    OPT_SI = 13,
    OPT_DI = 14,
    OPT_BX = 15,
    // BYTE PTR [SI] .. DWORD PTR [BX]: three codes per size.
    OPT_BYTE_PTR_SI = 16,
    OPT_BYTE_PTR_DI = 17,
    OPT_BYTE_PTR_BX = 18,
    OPT_WORD_PTR_SI = 19,
    OPT_WORD_PTR_DI = 20,
    OPT_WORD_PTR_BX = 21,
    OPT_DWORD_PTR_SI = 22,
    OPT_DWORD_PTR_DI = 23,
    OPT_DWORD_PTR_BX = 24,
    OPT_ES = 25,
    OPT_CS = 26,
    OPT_SS = 27,
    OPT_DS = 28,
    OPT_FS = 29,
    OPT_GS = 30,
    // seg:SI, seg:DI, seg:BX (OperandSegmentStep apart), seg:memory, seg:value.
    OPT_SEG_SI = 31,
    OPT_SEG_DI = 32,
    OPT_SEG_BX = 33,
    OPT_SEG_MEMORY = 49,
    OPT_SEG_VALUE = 55,
    OPT_MEMORY = 61,
    OPT_BYTE_MEMORY = 62,
    OPT_WORD_MEMORY = 63,
    OPT_DWORD_MEMORY = 64,
    OPT_VALUE = 65,
    OPT_BYTE_VALUE = 66,
    OPT_WORD_VALUE = 67,
    OPT_DWORD_VALUE = 68,
    OPT_VALUE_ONE = 69, // register code only
    // Words that are forms of their own: segment words, then string instructions.
    OPT_AT_CODE = 70,
    OPT_AT_DATA = 71,
    OPT_AT_SSEG = 72,
    OPT_AT_BSS = 73,
    OPT_AT_FSEG = 74,
    OPT_AT_GSEG = 75,
    OPT_INS = 76,
    OPT_INSB = 77,
    OPT_INSW = 78,
    OPT_INSD = 79,
    OPT_MOVS = 80,
    OPT_MOVSB = 81,
    OPT_MOVSW = 82,
    OPT_MOVSD = 83,
    OPT_OUTS = 84,
    OPT_OUTSB = 85,
    OPT_OUTSW = 86,
    OPT_OUTSD = 87,
    OPT_LODS = 88,
    OPT_LODSB = 89,
    OPT_LODSW = 90,
    OPT_LODSD = 91,
    OPT_STOS = 92,
    OPT_STOSB = 93,
    OPT_STOSW = 94,
    OPT_STOSD = 95,
    OPT_CMPS = 96,
    OPT_CMPSB = 97,
    OPT_CMPSW = 98,
    OPT_CMPSD = 99,
    OPT_SCAS = 100,
    OPT_SCASB = 101,
    OPT_SCASW = 102,
    OPT_SCASD = 103,
    // Base and index forms, with or without brackets.
    OPT_BX_SI = 104,
    OPT_BX_DI = 105,
    OPT_BP_SI = 106,
    OPT_BP_DI = 107,
    OPT_BX_SI_MEMORY = 108,
    OPT_BX_DI_MEMORY = 109,
    OPT_BP_SI_MEMORY = 110,
    OPT_BP_DI_MEMORY = 111,
    OPT_SI_MEMORY = 112,
    OPT_DI_MEMORY = 113,
    OPT_BP_MEMORY = 114,
    OPT_BX_MEMORY = 115,
    OPT_BX_SI_VALUE = 116,
    OPT_BX_DI_VALUE = 117,
    OPT_BP_SI_VALUE = 118,
    OPT_BP_DI_VALUE = 119,
    OPT_SI_VALUE = 120,
    OPT_DI_VALUE = 121,
    OPT_BP_VALUE = 122,
    OPT_BX_VALUE = 123,
    // More registers of their own.
    OPT_DL = 124,
    OPT_BL = 125,
    OPT_AH = 126,
    OPT_CH = 127,
    OPT_DH = 128,
    OPT_BH = 129,
    OPT_CX = 130,
    OPT_SP = 131,
    OPT_BP = 132,
    OPT_ECX = 133,
    OPT_EDX = 134,
    OPT_EBX = 135,
    OPT_ESP = 136,
    OPT_EBP = 137,
    OPT_ESI = 138,
    OPT_EDI = 139,
    OPT_CR0 = 140,
    OPT_CR2 = 141,
    OPT_CR3 = 142,
    OPT_CR4 = 143,
    OPT_DR0 = 144,
    OPT_DR1 = 145,
    OPT_DR2 = 146,
    OPT_DR3 = 147,
    OPT_DR6 = 148,
    OPT_DR7 = 149,
    OPT_TR3 = 150,
    OPT_TR4 = 151,
    OPT_TR5 = 152,
    OPT_TR6 = 153,
    OPT_TR7 = 154,
    // [SI], [DI], [BX], [memory], [value].
    OPT_BRACKET_SI = 155,
    OPT_BRACKET_DI = 156,
    OPT_BRACKET_BX = 157,
    OPT_BRACKET_MEMORY = 158,
    OPT_BRACKET_VALUE = 159,
    // [seg:BX+SI] .. [seg:BX+value]: the base and index forms in their order, one block of
    // OperandSegmentBlock codes per segment register.
    OPT_SEG_BX_SI = 160,
    OPT_SEG_BX_DI = 161,
    OPT_SEG_BP_SI = 162,
    OPT_SEG_BP_DI = 163,
    OPT_SEG_BX_SI_MEMORY = 164,
    OPT_SEG_BX_DI_MEMORY = 165,
    OPT_SEG_BP_SI_MEMORY = 166,
    OPT_SEG_BP_DI_MEMORY = 167,
    OPT_SEG_SI_MEMORY = 168,
    OPT_SEG_DI_MEMORY = 169,
    OPT_SEG_BP_MEMORY = 170,
    OPT_SEG_BX_MEMORY = 171,
    OPT_SEG_BX_SI_VALUE = 172,
    OPT_SEG_BX_DI_VALUE = 173,
    OPT_SEG_BP_SI_VALUE = 174,
    OPT_SEG_BP_DI_VALUE = 175,
    OPT_SEG_SI_VALUE = 176,
    OPT_SEG_DI_VALUE = 177,
    OPT_SEG_BP_VALUE = 178,
    OPT_SEG_BX_VALUE = 179,
    OPT_VALUE_SEVEN = 280, // register code only
    OPT_FAR_ADDRESS = 300  // segment:offset, operand 1 only
};
inline constexpr int OperandSegmentRegisters = 6; // ES, CS, SS, DS, FS, GS
inline constexpr int OperandSegmentStep = 3;      // seg:SI, seg:DI, seg:BX
inline constexpr int OperandSegmentBlock = 20;    // [seg:BX+SI] .. [seg:BX+value]
static_assert(OPT_SEG_SI + OperandSegmentRegisters * OperandSegmentStep == OPT_SEG_MEMORY);
static_assert(OPT_SEG_MEMORY + OperandSegmentRegisters == OPT_SEG_VALUE);
static_assert(OPT_SEG_VALUE + OperandSegmentRegisters == OPT_MEMORY);
static_assert(OPT_SEG_BX_SI + OperandSegmentBlock == OPT_SEG_BX_VALUE + 1);
static_assert(OPT_SEG_BX_SI + OperandSegmentRegisters * OperandSegmentBlock == OPT_VALUE_SEVEN);

// The first entry, in table order, of each mnemonic and pair of type codes, in one
// open-addressing table: an operand fits by its type code or its register code, so at most
// four look-ups find every fitting entry, and large tables need no scan of all the
// mnemonic's forms. A later entry of the same key is never the first to fit, so none is kept.
class InstrChainIndex {
  public:
    void Clear();
    // Room for keys keys in all without growing.
    void Reserve(std::size_t keys);
    // The keys held.
    std::size_t Size() const { return used_; }
    // Records entry as the first of its key (never 0) unless the key has one already.
    void AddFirst(std::uint64_t key, std::int32_t entry, const InstrList& table);
    // The first entry of the key; -1 when none.
    std::int32_t Find(std::uint64_t key, const InstrList& table) const;

  private:
    // A slot holds an entry (-1: none), whose key the table gives back, and a hash of the key:
    // half the room a slot with its key would take, and a key is looked up only where the
    // hashes agree (a rehash looks up none).
    struct Slot {
        std::int32_t entry = -1;
        std::uint32_t hash = 0;
    };
    std::size_t SlotOf(std::uint64_t key, const InstrList& table) const;
    void Rehash(std::size_t slots);
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

// The entry that a mnemonic's number and its operands' type and register codes led to last
// time (-1: none fits), with its type codes and its data decoded: a program repeats few
// operand shapes, each of which would otherwise look up to four chains again. Valid only for
// the generation it was found in.
struct X86Register;

struct InstrMatch {
    std::uint64_t generation = 0; // 0: never filled
    std::uint64_t codes = 0;
    std::uint32_t mnemonic = 0;
    std::int32_t entry = -1;
    std::uint16_t type1 = 0;
    std::uint16_t type2 = 0;
    InstrCode code;
    // The entry's bytes before its fields, kept once built, with what they were built for:
    // the segment's bits (16 or 32; 0: none kept) and the registers the operands named
    // besides their codes.
    std::uint8_t fixedBits = 0;
    std::uint8_t fixedCount = 0;
    std::array<std::uint8_t, 8> fixed{};
    const X86Register* fixedNamed[2] = {nullptr, nullptr};
    bool fixedOnly = false; // no field and no segment word follows the fixed bytes
};

struct InstrModule {
    InstrList InstrTable;
    // A mnemonic's entries are put in the chain index when a statement first looks for one of
    // them, and those added since at the next look: a table of tens of thousands is built at
    // every run's start, and a program uses few of its mnemonics. By mnemonic number: its
    // last entry in the index (-1: none) and the table's size then.
    struct Chained {
        std::int32_t last = -1;
        std::uint32_t tableSize = 0;
    };
    InstrChainIndex Chains;
    std::vector<Chained> ChainedEntries;
    // Found entries by mnemonic and operand codes; the generation moves on whenever a chain
    // or an entry's data may change, which forgets them all at once.
    std::vector<InstrMatch> Matches;
    std::uint64_t MatchGeneration = 1;
    std::string DataWord; // INSTR's data word as read
    InstrOperand Operands[2];
    bool InstrEncoded = false;

    std::int32_t InstrCount() const { return static_cast<std::int32_t>(InstrTable.size()); }
};

// What an instruction statement works on: the line and its evaluator, the table and the
// operand slots, the entries it places with the segments and section they move, the
// relocations, the processor level, the statement's words and error state, and whether a
// definition is being recorded (which a table line must be left to).
struct InstrScope {
    Engine& e;
    LineScanner scan;
    const LineEvalReader& eval;
    InstrModule& instrs;
    MainState& main;
    ParseModule& parse;
    ErrorCounters& errors;
    CodeListModule& code;
    SegmentModule& segs;
    SectionState& section;
    HeaderModule& hdr;
    const ProcessorModule& cpu;
    const MacroModule& macros;
    const IdentModule& idents;
};

void ResetInstrs(InstrModule& m);
// Appends an entry; false (and a statement error) when the data is not 32 characters.
bool AddInstrEntry(const InstrScope& in, std::string_view mnemonic, std::uint16_t type1,
                   std::uint16_t type2, std::string_view data);

// Reads one operand from the current line into slot 1 or 2.
void ParseOperand(const InstrScope& in, int slot);

// The ModR/M byte of an operand name and a register number or digit.
std::uint8_t ComposeModRM(const InstrScope& in, std::string_view name, std::uint8_t n,
                          bool address32);

// Encodes a statement with this mnemonic, reading its operands from the current line.
// False when no entry has the mnemonic (nothing read, no message).
bool EncodeInstr(const InstrScope& in, std::string_view mnemonic);
// The dispatcher's form: the statement's first word, whose number in the index it may know
// (-1: look it up).
bool EncodeInstr(const InstrScope& in, std::int32_t mnemonicNumber);

// The "instr" text line of an entry, without its line end; data is cut to InstrDataLength.
std::string InstrLine(std::string_view mnemonic, std::uint16_t type1, std::uint16_t type2,
                      std::string_view data);

// Reads the current line when it is an INSTR line of the plain shape (the directive, a
// mnemonic of plain name characters, two decimal type codes, the data word, nothing after it
// but a comment), and nothing could make the dispatcher read it differently; false, with
// nothing read, for any other line. The dispatcher reads it alike, only slower.
bool TakePlainInstrLine(const InstrScope& in);
// After TakePlainInstrLine took the current line: takes the plain INSTR lines that follow it
// in the current source, a file's, up to the first other line or until stop is set; the last
// one taken is then the current line, read. The caller makes sure that nothing else would
// happen between the lines (no line shown, nothing pending); a plain line changes nothing
// that could make the next one read otherwise.
void TakeFollowingPlainInstrLines(const InstrScope& in, const std::atomic<bool>& stop);

// Directives.
void HandleInstr(const InstrScope& in);               // INSTR, .INSTR mnemonic type1 type2 data
void HandleRemoveInstrPrefixes(const InstrScope& in); // .REMOVEINSTRPREFIXES
void HandleDumpInstr(const InstrScope& in);           // .DUMPINSTR file
void HandleRunInstr(const InstrScope& in);            // .RUNINSTR mnemonic operands

// The same on e's state (Engine.cpp), for the dispatcher's tables and the tests.
bool AddInstrEntry(Engine& e, std::string_view mnemonic, std::uint16_t type1, std::uint16_t type2,
                   std::string_view data);
void ParseOperand(Engine& e, int slot);
bool EncodeInstr(Engine& e, std::string_view mnemonic);
bool TakePlainInstrLine(Engine& e);
void HandleInstr(Engine& e);
void HandleFixInstrPrefixes(Engine& e); // .FIXINSTRPREFIXES
void HandleRemoveInstrPrefixes(Engine& e);
void HandleDumpInstr(Engine& e);
void HandleRunInstr(Engine& e);

} // namespace engine
