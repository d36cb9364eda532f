// The fixed registers, the instruction table filled by INSTR lines, the operand parser and the
// table-driven instruction encoder.
#include "FileSys.h"
#include "conAssembler.h"

#include <bit>

#include "Block16.h"

namespace con {

namespace {

// Register classes as operand type codes.
enum RegClass : std::uint8_t {
    kReg8 = kOperandReg8,
    kReg16 = kOperandReg16,
    kReg32 = kOperandReg32,
    kSegReg = kOperandSegReg,
    kCtrlReg = kOperandCtrlReg,
    kDebugReg = kOperandDebugReg,
    kTestReg = kOperandTestReg,
};

struct RegInfo {
    std::string_view name;
    std::uint8_t regClass;
    std::uint8_t number;
    std::uint8_t typeCode; // the register's own operand code
};

constexpr RegInfo kRegs[] = {
    {"AL", kReg8, 0, kOperandAL},       {"CL", kReg8, 1, kOperandCL},
    {"DL", kReg8, 2, kOperandDL},       {"BL", kReg8, 3, kOperandBL},
    {"AH", kReg8, 4, kOperandAH},       {"CH", kReg8, 5, kOperandCH},
    {"DH", kReg8, 6, kOperandDH},       {"BH", kReg8, 7, kOperandBH},
    {"AX", kReg16, 0, kOperandAX},      {"CX", kReg16, 1, kOperandCX},
    {"DX", kReg16, 2, kOperandDX},      {"BX", kReg16, 3, kOperandBX},
    {"SP", kReg16, 4, kOperandSP},      {"BP", kReg16, 5, kOperandBP},
    {"SI", kReg16, 6, kOperandSI},      {"DI", kReg16, 7, kOperandDI},
    {"EAX", kReg32, 0, kOperandEAX},    {"ECX", kReg32, 1, kOperandECX},
    {"EDX", kReg32, 2, kOperandEDX},    {"EBX", kReg32, 3, kOperandEBX},
    {"ESP", kReg32, 4, kOperandESP},    {"EBP", kReg32, 5, kOperandEBP},
    {"ESI", kReg32, 6, kOperandESI},    {"EDI", kReg32, 7, kOperandEDI},
    {"ES", kSegReg, 0, kOperandES},     {"CS", kSegReg, 1, kOperandCS},
    {"SS", kSegReg, 2, kOperandSS},     {"DS", kSegReg, 3, kOperandDS},
    {"FS", kSegReg, 4, kOperandFS},     {"GS", kSegReg, 5, kOperandGS},
    {"CR0", kCtrlReg, 0, kOperandCR0},  {"CR2", kCtrlReg, 2, kOperandCR2},
    {"CR3", kCtrlReg, 3, kOperandCR3},  {"CR4", kCtrlReg, 4, kOperandCR4},
    {"DR0", kDebugReg, 0, kOperandDR0}, {"DR1", kDebugReg, 1, kOperandDR1},
    {"DR2", kDebugReg, 2, kOperandDR2}, {"DR3", kDebugReg, 3, kOperandDR3},
    {"DR6", kDebugReg, 6, kOperandDR6}, {"DR7", kDebugReg, 7, kOperandDR7},
    {"TR3", kTestReg, 3, kOperandTR3},  {"TR4", kTestReg, 4, kOperandTR4},
    {"TR5", kTestReg, 5, kOperandTR5},  {"TR6", kTestReg, 6, kOperandTR6},
    {"TR7", kTestReg, 7, kOperandTR7},
};

// Register names hashed by their two or three letters into a small open table.
constexpr std::size_t kRegSlots = 128;

constexpr std::size_t RegHash(std::string_view name) {
    std::size_t h = 0;
    for (char c : name) h = h * 37 + static_cast<unsigned char>(c);
    return h % kRegSlots;
}

constexpr std::array<std::int8_t, kRegSlots> MakeRegTable() {
    std::array<std::int8_t, kRegSlots> table{};
    for (std::int8_t& slot : table) slot = -1;
    for (std::size_t i = 0; i < std::size(kRegs); ++i) {
        std::size_t h = RegHash(kRegs[i].name);
        while (table[h] >= 0) h = (h + 1) % kRegSlots;
        table[h] = static_cast<std::int8_t>(i);
    }
    return table;
}

constexpr std::array<std::int8_t, kRegSlots> kRegTable = MakeRegTable();

// The two-letter names (most operands) by their letters.
constexpr std::size_t TwoLetterKey(char c1, char c2) {
    return static_cast<std::size_t>(c1 - 'A') * 26 + static_cast<std::size_t>(c2 - 'A');
}

constexpr std::array<std::int8_t, 26 * 26> kTwoLetterRegs = [] {
    std::array<std::int8_t, 26 * 26> table{};
    for (std::int8_t& slot : table) slot = -1;
    for (std::size_t i = 0; i < std::size(kRegs); ++i) {
        if (kRegs[i].name.size() == 2)
            table[TwoLetterKey(kRegs[i].name[0], kRegs[i].name[1])] = static_cast<std::int8_t>(i);
    }
    return table;
}();

// A name of three characters.
const RegInfo* FindThreeLetterReg(std::string_view name) {
    for (std::size_t h = RegHash(name);; h = (h + 1) % kRegSlots) {
        const std::int8_t i = kRegTable[h];
        if (i < 0) return nullptr;
        const RegInfo& r = kRegs[static_cast<std::size_t>(i)];
        if (r.name.size() == 3 && r.name[0] == name[0] && r.name[1] == name[1] &&
            r.name[2] == name[2]) {
            return &r;
        }
    }
}

// A register class's type code: the slot holds a register, named by its own name.
constexpr bool IsRegisterType(std::uint8_t type) {
    return type >= kReg8 && type <= kTestReg;
}

// Called for nearly every operand: the usual two letters are looked up in place.
inline const RegInfo* FindReg(std::string_view name) {
    if (name.size() == 2) {
        if (!(name[0] >= 'A' && name[0] <= 'Z' && name[1] >= 'A' && name[1] <= 'Z')) return nullptr;
        const std::int8_t i = kTwoLetterRegs[TwoLetterKey(name[0], name[1])];
        return i < 0 ? nullptr : &kRegs[static_cast<std::size_t>(i)];
    }
    return name.size() == 3 ? FindThreeLetterReg(name) : nullptr;
}

bool IsRegOfClass(std::string_view name, std::uint8_t regClass) {
    const RegInfo* r = FindReg(name);
    return r != nullptr && r->regClass == regClass;
}

// Operand words with a type code of their own (segment-base words and string instructions).
constexpr std::string_view kOperandWords[] = {
    "@CODE", "@DATA", "@SSEG", "@BSS",  "@FSEG", "@GSEG", "INS",   "INSB",  "INSW",
    "INSD",  "MOVS",  "MOVSB", "MOVSW", "MOVSD", "OUTS",  "OUTSB", "OUTSW", "OUTSD",
    "LODS",  "LODSB", "LODSW", "LODSD", "STOS",  "STOSB", "STOSW", "STOSD", "CMPS",
    "CMPSB", "CMPSW", "CMPSD", "SCAS",  "SCASB", "SCASW", "SCASD",
};
constexpr std::uint8_t kFirstOperandWordCode = kOperandAtCode;
static_assert(std::size(kOperandWords) == kOperandScasd - kOperandAtCode + 1);

// For each first character, the entries of kOperandWords from the first to the last word
// that begins with it: most names (labels, memory names) begin with none or only few.
struct WordRange {
    std::uint8_t first = 0;
    std::uint8_t end = 0;
};
constexpr std::array<WordRange, 256> kOperandWordRanges = [] {
    std::array<WordRange, 256> ranges{};
    for (std::size_t i = 0; i < std::size(kOperandWords); ++i) {
        WordRange& r = ranges[static_cast<unsigned char>(kOperandWords[i][0])];
        if (r.end == 0) r.first = static_cast<std::uint8_t>(i);
        r.end = static_cast<std::uint8_t>(i + 1);
    }
    return ranges;
}();

int OperandWordCode(std::string_view word) {
    if (word.size() < 3 || word.size() > 5) return -1;
    const WordRange range = kOperandWordRanges[static_cast<unsigned char>(word[0])];
    for (std::size_t i = range.first; i < range.end; ++i) {
        const std::string_view w = kOperandWords[i];
        if (w[0] == word[0] && WordIs(word, w)) return kFirstOperandWordCode + static_cast<int>(i);
    }
    return -1;
}

} // namespace

std::uint8_t RegNameToCode(std::string_view name) {
    const RegInfo* r = FindReg(name);
    return r == nullptr ? 8 : r->number;
}
bool IsReg8Name(std::string_view name) {
    return IsRegOfClass(name, kReg8);
}
bool IsReg16Name(std::string_view name) {
    return IsRegOfClass(name, kReg16);
}
bool IsReg32Name(std::string_view name) {
    return IsRegOfClass(name, kReg32);
}
bool IsSegRegName(std::string_view name) {
    return IsRegOfClass(name, kSegReg);
}
bool IsCtrlRegName(std::string_view name) {
    return IsRegOfClass(name, kCtrlReg);
}
bool IsTestRegName(std::string_view name) {
    return IsRegOfClass(name, kTestReg);
}
bool IsDebugRegName(std::string_view name) {
    return IsRegOfClass(name, kDebugReg);
}
bool IsStdRegName(std::string_view name) {
    const RegInfo* r = FindReg(name);
    return r != nullptr && r->regClass <= kReg32;
}
bool IsAnyRegName(std::string_view name) {
    return FindReg(name) != nullptr;
}

// ---------------------------------------------------------------- the table

void InstrTable::Clear() {
    entries_.assign(1, TInstr{});
    count_ = 0;
    names_.Clear(512);
    shortNames_.assign(512, ShortName{});
    shortUsed_ = 0;
    groupNames_.clear();
    groupPlain_.clear();
    pairs_.assign(2048, PairSlot{});
    pairsUsed_ = 0;
    lastGroup_ = 0;
}

void Assembler::ClearInstrs() {
    instrs_.Clear();
    ClearFitMemo();
    ClearPlans();
}

namespace {

// Doubles an open-addressing table whose slots know their own place.
template <typename Slot, typename Empty, typename Home>
void GrowTable(std::vector<Slot>& table, Empty empty, Home home) {
    std::vector<Slot> old = std::move(table);
    table.assign(old.size() * 2, Slot{});
    const std::size_t mask = table.size() - 1;
    for (const Slot& slot : old) {
        if (empty(slot)) continue;
        std::size_t i = home(slot) & mask;
        while (!empty(table[i])) i = (i + 1) & mask;
        table[i] = slot;
    }
}

std::uint64_t PairHash(std::uint32_t key) {
    return (key * 0x9e3779b97f4a7c15ull) >> 20;
}

} // namespace

std::size_t InstrTable::PairSlotOf(std::uint32_t key) const {
    const std::size_t mask = pairs_.size() - 1;
    for (std::size_t i = PairHash(key) & mask;; i = (i + 1) & mask) {
        const PairSlot& slot = pairs_[i];
        if (slot.first == 0 || slot.key == key) return i;
    }
}

std::uint32_t InstrTable::ListHead(std::uint32_t group, std::uint16_t types) const {
    const PairSlot& slot = pairs_[PairSlotOf(group << 16 | types)];
    return slot.first == 0 ? kNoEntry : slot.first - 1;
}

void InstrTable::Reserve(std::size_t entries) {
    // A larger table grows as it fills.
    entries = std::min<std::size_t>(entries, 1 << 16);
    if (count_ != 0) return;
    entries_.reserve(entries + 1);
    zfs::PrefaultForWriting(entries_.data(), entries_.capacity() * sizeof(TInstr));
    // A pair list per entry at most, and the table at most half full.
    std::size_t size = pairs_.size();
    while (size < entries * 2) size *= 2;
    if (size != pairs_.size()) {
        pairs_.reserve(size);
        zfs::PrefaultForWriting(pairs_.data(), size * sizeof(PairSlot));
        pairs_.assign(size, PairSlot{});
    }
}

std::uint32_t& InstrTable::PlaceShort(std::string_view mnemonic) {
    if ((shortUsed_ + 1) * 2 > shortNames_.size()) {
        GrowTable(
            shortNames_, [](const ShortName& n) { return n.group == zfs::NameIndex::kEmpty; },
            [](const ShortName& n) { return ShortHome(n.key, n.length); });
    }
    const std::uint64_t key = PackName(mnemonic);
    const std::size_t mask = shortNames_.size() - 1;
    for (std::size_t i = ShortHome(key, mnemonic.size()) & mask;; i = (i + 1) & mask) {
        ShortName& slot = shortNames_[i];
        if (slot.group == zfs::NameIndex::kEmpty) {
            slot.key = key;
            slot.length = static_cast<std::uint32_t>(mnemonic.size());
            ++shortUsed_;
            return slot.group;
        }
        if (slot.key == key && slot.length == mnemonic.size()) return slot.group;
    }
}

std::uint32_t InstrTable::Group(std::string_view mnemonic,
                                bool (*statementWord)(std::string_view)) {
    std::uint32_t& group = IsShortName(mnemonic)
                               ? PlaceShort(mnemonic)
                               : names_.Place(IndexHash(mnemonic), SameName(mnemonic));
    if (group == zfs::NameIndex::kEmpty) {
        group = static_cast<std::uint32_t>(groupNames_.size());
        groupNames_.emplace_back(mnemonic);
        groupPlain_.push_back(!statementWord(mnemonic));
    }
    lastGroup_ = group;
    return lastGroup_;
}

// Indexes the spare entry by its group and the low bytes of its types, at the end of that
// list; in one body with the rest, as a database calls it once a line.
void InstrTable::Add(std::string_view mnemonic, std::uint32_t type1, std::uint32_t type2,
                     bool (*statementWord)(std::string_view)) {
    TInstr& spare = entries_[count_];
    // A database lists the entries of a mnemonic together.
    const bool sameGroup = !groupNames_.empty() && WordIs(groupNames_[lastGroup_], mnemonic);
    const std::uint32_t group = sameGroup ? lastGroup_ : Group(mnemonic, statementWord);
    spare.group = group;
    spare.type1 = type1;
    spare.type2 = type2;
    const auto key = group << 16 | (type1 & 0xFF) << 8 | (type2 & 0xFF);
    std::size_t pair = PairSlotOf(key);
    const std::uint32_t entry = count_;
    if (pairs_[pair].first == 0) {
        if (++pairsUsed_ * 2 > pairs_.size()) {
            GrowTable(
                pairs_, [](const PairSlot& p) { return p.first == 0; },
                [](const PairSlot& p) { return PairHash(p.key); });
            pair = PairSlotOf(key);
        }
        pairs_[pair] = PairSlot{key, entry + 1, entry};
    } else {
        entries_[pairs_[pair].last].next = entry;
        pairs_[pair].last = entry;
    }
    ++count_;
    entries_.emplace_back();
}

// A type is nearly always a short decimal number followed by a blank: read at once; any
// other form goes through the value reader.
std::uint32_t Assembler::InstrTypeValue() {
    SkipBlanks();
    TSourceFrame& f = Frame();
    if (f.position == 0) return ParsePrimary();
    const char* text = f.text.data();
    std::uint32_t pos = f.position;
    std::uint32_t value = 0;
    while (pos <= f.length && pos - f.position < 9 && IsDigit(text[pos - 1])) {
        value = value * 10 + static_cast<std::uint32_t>(text[pos - 1] - '0');
        ++pos;
    }
    if (pos == f.position || pos > f.length || (text[pos - 1] != ' ' && text[pos - 1] != '\t')) {
        return ParsePrimary();
    }
    f.position = pos;
    return value;
}

namespace {

// The data in capitals, sixteen characters at a time (the second block overlaps the first).
void UpperData(std::string_view data, std::array<char, kInstrDataLength>& out) {
    static_assert(kInstrDataLength > 16 && kInstrDataLength <= 32);
    const zfs::Block16 head = zfs::Block16::Load(data.data()).Upper();
    const zfs::Block16 tail = zfs::Block16::Load(data.data() + kInstrDataLength - 16).Upper();
    head.Store(out.data());
    tail.Store(out.data() + kInstrDataLength - 16);
}

} // namespace

bool Assembler::DefineInstr() {
    std::string_view name = ScanToken();
    if (name.empty()) {
        ReportError("Name expected!");
        return false;
    }
    // The types are read next: a name the scanner copied must be kept.
    if (!InLineText(name)) {
        SetShort(instrName_, name);
        name = instrName_;
    }
    std::uint32_t type1 = 0;
    if (!ParseInstrType(type1)) return false;
    std::uint32_t type2 = 0;
    if (!ParseInstrType(type2)) return false;
    const std::string_view data = ScanWord();
    if (data.empty()) {
        ReportError("Instruction data expected!");
        return false;
    }
    if (data.size() != kInstrDataLength) {
        ReportError("Invalid length of instruction data!");
        return false;
    }
    StoreInstr(name, type1, type2, data);
    return true;
}

void Assembler::StoreInstr(std::string_view name, std::uint32_t type1, std::uint32_t type2,
                           std::string_view data) {
    TInstr& entry = instrs_.Spare();
    UpperData(data, entry.data);
    instrs_.Add(name, type1, type2, &IsStatementWord);
    if (fitMemoUsed_ != 0) ClearFitMemo();
}

namespace {

// The fields of an INSTR line in the one form that the statement path reads without a
// lookup or a message: a mnemonic in capitals, two decimal types, a data word of the right
// length, nothing after it but blanks or a comment.
struct PlainInstrFields {
    std::string_view line; // without its end
    std::string_view name;
    std::uint32_t type1 = 0;
    std::uint32_t type2 = 0;
    std::string_view data;
};

constexpr std::uint64_t kByteOnes = 0x0101010101010101ull;
constexpr std::uint64_t kByteHighs = 0x8080808080808080ull;

std::uint64_t Load8(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// Eight bytes from '!' to 'Z': no blank, bracket or line end among them.
bool PrintableWord(std::uint64_t w) {
    const std::uint64_t fromBang = w + kByteOnes * (0x80 - '!');
    const std::uint64_t pastZ = w + kByteOnes * (0x80 - 'Z' - 1);
    // A byte from 128 up fails itself; the carry it may pass on does not matter then.
    return (fromBang & ~pastZ & ~w & kByteHighs) == kByteHighs;
}

// Reads the INSTR line at the start of text as a file's line reader would cut it (at LF, CR
// or CR LF); returns the bytes of the line and its end, or 0 when it is not of the plain form
// or its end is not in text.
std::size_t ReadPlainInstrLine(std::string_view text, PlainInstrFields& out) {
    const char* const begin = text.data();
    const char* p = begin;
    const char* const end = p + text.size();
    auto skipBlanks = [&] {
        for (; end - p >= 8; p += 8) {
            if (const std::uint64_t other = Load8(p) ^ kByteOnes * ' '; other != 0) {
                p += std::countr_zero(other) / 8;
                break;
            }
        }
        while (p != end && IsSeparatorFast(*p)) ++p;
    };
    // The value the statement path's type reader takes at once: at most nine digits, then a
    // blank.
    auto type = [&](std::uint32_t& value) {
        skipBlanks();
        const char* const start = p;
        value = 0;
        while (p != end && p - start < 9 && IsDigit(*p)) {
            value = value * 10 + static_cast<std::uint32_t>(*p - '0');
            ++p;
        }
        return p != start && p != end && (*p == ' ' || *p == '\t');
    };
    auto lineEnd = [](char c) { return c == '\n' || c == '\r'; };
    if (end - p < 6 || std::memcmp(p, "INSTR", 5) != 0 || !IsSeparatorFast(p[5])) return 0;
    p += 5;
    skipBlanks();
    if (p == end || !IsNameStartChar(*p)) return 0;
    const char* const name = p;
    std::uint8_t classes = 0;
    for (; p != end && IsNameChar(*p); ++p) classes |= kCharClasses[static_cast<unsigned char>(*p)];
    if ((classes & 8) != 0) return 0; // copied in capitals by the statement path
    out.name = std::string_view(name, static_cast<std::size_t>(p - name));
    if (!type(out.type1) || !type(out.type2)) return 0;
    skipBlanks();
    // The data word, then what ends it.
    if (end - p <= static_cast<std::ptrdiff_t>(kInstrDataLength)) return 0;
    static_assert(kInstrDataLength > 24 && kInstrDataLength <= 32);
    if (!PrintableWord(Load8(p)) || !PrintableWord(Load8(p + 8)) || !PrintableWord(Load8(p + 16)) ||
        !PrintableWord(Load8(p + kInstrDataLength - 8))) {
        for (const char* c = p; c != p + kInstrDataLength; ++c) {
            if (IsSeparatorFast(*c) || lineEnd(*c)) return 0;
        }
    }
    out.data = std::string_view(p, kInstrDataLength);
    p += kInstrDataLength;
    if (!IsSeparatorFast(*p) && !lineEnd(*p)) return 0;
    skipBlanks();
    if (p != end && *p == ';') {
        while (p != end && !lineEnd(*p)) ++p;
    }
    if (p == end || !lineEnd(*p)) return 0;
    const auto length = static_cast<std::size_t>(p - begin);
    if (length > kMaxShort) return 0; // the statement path reads it cut
    out.line = std::string_view(begin, length);
    if (*p == '\n') return length + 1;
    if (p + 1 == end) return 0; // an LF may follow in the next read
    return length + (p[1] == '\n' ? 2 : 1);
}

// ReadPlainInstrLine's answer is needed.
constexpr std::size_t kUndecided = ~std::size_t{0};

// The same for a line shorter than 64 bytes with 64 bytes of text at hand, by masks of its
// separators and line ends: every field then costs a few instructions whatever its blanks.
std::size_t ReadPlainInstrBlock(std::string_view text, PlainInstrFields& out) {
    constexpr std::size_t kBlock = 64;
    if (text.size() < kBlock) return kUndecided;
    const char* const p = text.data();
    std::uint64_t separators = 0;
    std::uint64_t lineEnds = 0;
    for (std::size_t at = 0; at < kBlock; at += 16) {
        const zfs::Block16 b = zfs::Block16::Load(p + at);
        separators |= std::uint64_t{b.EqualAny(' ', '\t', '[', ']')} << at;
        lineEnds |= std::uint64_t{b.EqualAny('\n', '\r')} << at;
    }
    if (lineEnds == 0) return kUndecided;
    const auto end = static_cast<std::size_t>(std::countr_zero(lineEnds));
    if (end + 1 == text.size()) return kUndecided; // a CR there may have its LF in the next read
    // The words: runs of bits of the line's characters that are no separator.
    const std::uint64_t chars = ~separators & ((std::uint64_t{1} << end) - 1);
    std::uint64_t starts = chars & ~(chars << 1);
    std::size_t at = 0;
    std::size_t length = 0;
    auto nextWord = [&] {
        if (starts == 0) return false;
        at = static_cast<std::size_t>(std::countr_zero(starts));
        starts &= starts - 1;
        length = static_cast<std::size_t>(std::countr_zero(~(chars >> at)));
        return true;
    };
    if (!nextWord() || at != 0 || length != 5 || std::memcmp(p, "INSTR", 5) != 0) return 0;
    if (!nextWord() || !IsNameStartChar(p[at])) return 0;
    std::uint8_t classes = 0;
    for (std::size_t i = at; i != at + length; ++i) {
        const std::uint8_t c = kCharClasses[static_cast<unsigned char>(p[i])];
        if ((c & 4) == 0) return 0;
        classes |= c;
    }
    if ((classes & 8) != 0) return 0;
    out.name = std::string_view(p + at, length);
    auto type = [&](std::uint32_t& value) {
        if (!nextWord() || length > 9) return false;
        value = 0;
        for (std::size_t i = at; i != at + length; ++i) {
            if (!IsDigit(p[i])) return false;
            value = value * 10 + static_cast<std::uint32_t>(p[i] - '0');
        }
        return p[at + length] == ' ' || p[at + length] == '\t';
    };
    if (!type(out.type1) || !type(out.type2)) return 0;
    if (!nextWord() || length != kInstrDataLength) return 0;
    out.data = std::string_view(p + at, length);
    if (starts != 0 && p[std::countr_zero(starts)] != ';') return 0;
    out.line = std::string_view(p, end);
    if (p[end] == '\n') return end + 1;
    return end + (p[end + 1] == '\n' ? 2 : 1);
}

} // namespace

bool Assembler::InstrLinesPlain() const {
    if (statements_.InMacroDefinition() || !Frame().ifs.Active()) return false;
    if (aliases_.HasWords() || aliases_.MapsChars()) return false;
    const TIdentData* d = idents_.FindData("INSTR");
    return d == nullptr || d->kind != kMacroName;
}

std::size_t Assembler::DefinePlainInstrLine(std::string_view text, bool& plainKnown) {
    if (text.size() < 6 || std::memcmp(text.data(), "INSTR", 5) != 0) return 0;
    PlainInstrFields fields;
    std::size_t used = ReadPlainInstrBlock(text, fields);
    if (used == kUndecided) used = ReadPlainInstrLine(text, fields);
    if (used == 0) return 0;
    if (!plainKnown && !(plainKnown = InstrLinesPlain())) return 0;
    // The frame holds the line as the statement path would have left it.
    TSourceFrame& f = Frame();
    f.raw = fields.line;
    f.text = fields.line;
    f.length = static_cast<std::uint32_t>(fields.line.size());
    f.position = f.length + 1;
    StoreInstr(fields.name, fields.type1, fields.type2, fields.data);
    return used;
}

// ---------------------------------------------------------------- operands

void Assembler::ParseOperatorTail(OperandSlot& slot) {
    slot.value = ExpressionValue();
    slot.op = LastOperator();
}

namespace {

// 0, 1, 2 for SI, DI, BX (the index registers of a sized memory operand); -1 otherwise.
int IndexRegister(std::string_view name) {
    return WordIs(name, "SI") ? 0 : WordIs(name, "DI") ? 1 : WordIs(name, "BX") ? 2 : -1;
}

} // namespace

const TIdentData* Assembler::FindValueEquate(std::string_view name) const {
    const TIdentData* d = idents_.FindData(name);
    return d != nullptr && d->kind == kValueEquate ? d : nullptr;
}

// A value equate's value combined with an operator tail that may follow it.
void Assembler::ParseEquateOperand(OperandSlot& slot, const TIdentData& equate) {
    const std::uint32_t operand = ExpressionValue();
    slot.op = LastOperator();
    slot.value =
        LastOperator() != 0 ? ApplyOperator(equate.value2, LastOperator(), operand) : equate.value2;
}

// What follows a base register and '+': a number, a value equate or a memory name.
void Assembler::ParseDisplacement(OperandSlot& slot, std::string_view word, std::uint8_t valueCode,
                                  std::uint8_t nameCode) {
    if (word.empty()) {
        slot.value = RangedValue(0);
        slot.typeCode = valueCode;
    } else if (const TIdentData* d = FindValueEquate(word)) {
        slot.typeCode = valueCode;
        ParseEquateOperand(slot, *d);
    } else {
        slot.typeCode = nameCode;
        SetSlotName(slot, word);
        ParseOperatorTail(slot);
    }
}

void Assembler::ReadOperand(int k) {
    OperandSlot& slot = slots_[static_cast<std::size_t>(k)];
    slot.Clear();
    // The scanner skips the blanks before the word; a value read again skips them too.
    if (AtLineEnd()) return;
    const std::uint32_t start = Frame().position;
    // Valid until the next token: every use of it comes first.
    const std::string_view w = ScanToken();

    bool valueForm = w.empty() || WordIs(w, "OFFSET");
    std::int32_t ident = -1;
    if (!valueForm) {
        ident = idents_.Find(w);
        const TIdentData* d =
            ident < 0 ? nullptr : &idents_.Record(static_cast<std::uint32_t>(ident));
        valueForm = d != nullptr && (d->kind == kValueEquate || d->kind == kStringEquate);
    }
    if (valueForm) {
        // The word is part of the value: read it again.
        Frame().position = start;
        ParseImmediateOperand(slot, k);
        return;
    }
    // Most operands are registers, whose names are none of the words below.
    const RegInfo* reg = FindReg(w);
    if (reg == nullptr) {
        if (WordIs(w, "VALUE")) {
            ParseValueOfOperand(slot);
            return;
        }
        if (const int code = OperandWordCode(w); code >= 0) {
            slot.typeCode = static_cast<std::uint8_t>(code);
            return;
        }
        if (WordIs(w, "BYTE") || WordIs(w, "WORD") || WordIs(w, "DWORD")) {
            ParseSizedOperand(slot, WordIs(w, "BYTE") ? 0 : WordIs(w, "WORD") ? 1 : 2);
            return;
        }
        slot.typeCode = kOperandMemory;
        SetSlotName(slot, w);
        slot.ident = ident;
        ParseOperatorTail(slot);
        return;
    }
    slot.typeCode = reg->regClass;
    slot.regCode = reg->typeCode;
    slot.regNumber = reg->number;
    SetSlotName(slot, w);
    if (reg->regClass == kSegReg) {
        ParseSegmentOverride(slot, reg->number);
    } else if (reg->regClass == kReg16 && (reg->number == 3 || reg->number >= 5)) {
        ParseBasedOperand(slot, reg->number);
    }
}

// A number, or seg:offset (a far address, its segment in slot 2).
void Assembler::ParseImmediateOperand(OperandSlot& slot, int k) {
    SkipBlanks();
    const char c = CurChar();
    if (AtLineEnd() || !(c == '-' || c == '%' || c == '~' || IsHexDigit(c) || c == '\'' ||
                         IsNameStartChar(c) || c == '$' || c == '(')) {
        return;
    }
    if (!ParseRangedValue(0, slot.value)) return;
    slot.typeCode = kOperandValue;
    slot.regCode = slot.value == 1 ? kOperandValueOne : kOperandNone;
    SkipBlanks();
    if (AtLineEnd() || CurChar() != ':') return;
    if (k == 2) {
        ReportQuotedError("", "seg:offset", " can NOT be used with another parameter!");
        slot.Clear();
        return;
    }
    AdvanceChar();
    const std::uint32_t segment = slot.value;
    std::uint32_t offset = 0;
    if (!ParseRangedValue(0, offset)) return;
    slot.Clear();
    slot.value = offset;
    slot.typeCode = kOperandFarAddress;
    slots_[2].Clear();
    slots_[2].value = segment;
}

// VALUE name: the value of any identifier as a number.
void Assembler::ParseValueOfOperand(OperandSlot& slot) {
    const std::string m = GetToken();
    if (m.empty()) {
        ReportError("Name expected!");
        return;
    }
    const TIdentData* d = idents_.FindData(m);
    if (d == nullptr) {
        ReportError("Identifier does not exists " + Quoted(m) + "!");
        return;
    }
    slot.value = d->value2;
    slot.typeCode = kOperandValue;
    slot.regCode = slot.value == 1 ? kOperandValueOne : kOperandNone;
    slot.KeepName(m);
}

// BYTE, WORD or DWORD (size 0, 1, 2) before a number, an index register or a memory name.
void Assembler::ParseSizedOperand(OperandSlot& slot, std::uint8_t size) {
    std::string x = GetToken();
    if (x.empty()) {
        if (!ParseRangedValue(static_cast<std::uint8_t>(size + 1), slot.value)) return;
        slot.typeCode = static_cast<std::uint8_t>(kOperandByteValue + size);
        slot.regCode = slot.value == 1 ? kOperandValueOne : kOperandNone;
        return;
    }
    const bool ptr = WordIs(x, "PTR");
    if (ptr) x = GetToken();
    if (const int index = IndexRegister(x); index >= 0) {
        slot.typeCode = static_cast<std::uint8_t>(kOperandBytePtrSI + 3 * size + index);
        slot.KeepName(x);
        return;
    }
    // Memory at any other register has no form: as a memory name the register would
    // encode as itself.
    if (ptr || FindReg(x) != nullptr) {
        ReportError("SI, DI or BX expected!");
        return;
    }
    slot.typeCode = static_cast<std::uint8_t>(kOperandByteMemory + size);
    slot.KeepName(x);
    ParseOperatorTail(slot);
}

// A segment register (number seg), alone or with ':' and what it overrides.
void Assembler::ParseSegmentOverride(OperandSlot& slot, std::uint8_t seg) {
    SkipBlanks();
    if (AtLineEnd() || CurChar() != ':') return;
    AdvanceChar();
    SkipBlanks();
    const std::string x = GetToken();
    if (x.empty()) {
        std::uint32_t value = 0;
        if (!ParseRangedValue(0, value)) return; // stays the segment register
        slot.regCode = 0;
        slot.name = {};
        slot.value = value;
        slot.typeCode = static_cast<std::uint8_t>(kOperandSegValue + seg);
        return;
    }
    slot.regCode = 0;
    slot.name = {};
    if (const int index = IndexRegister(x); index >= 0) {
        slot.typeCode =
            static_cast<std::uint8_t>(kOperandSegSI + kOperandSegmentStep * seg + index);
        return;
    }
    if (FindReg(x) != nullptr) {
        ReportError("SI, DI or BX expected!");
        return;
    }
    slot.KeepName(x);
    if (const TIdentData* d = FindValueEquate(x)) {
        slot.typeCode = static_cast<std::uint8_t>(kOperandSegValue + seg);
        ParseEquateOperand(slot, *d);
        return;
    }
    slot.typeCode = static_cast<std::uint8_t>(kOperandSegMemory + seg);
    ParseOperatorTail(slot);
}

// BX, BP, SI or DI (register number 3, 5, 6, 7), which '+' and a displacement may follow,
// BP and BX also SI or DI and another '+'.
void Assembler::ParseBasedOperand(OperandSlot& slot, std::uint8_t number) {
    const bool si = number == 6;
    const bool di = number == 7;
    const bool bp = number == 5;
    SkipBlanks();
    if (AtLineEnd() || CurChar() != '+') return;
    AdvanceChar();
    slot.regCode = 0;
    const std::string_view y = ScanToken();
    if (si || di) {
        ParseDisplacement(slot, y, si ? kOperandSiValue : kOperandDiValue,
                          si ? kOperandSiMemory : kOperandDiMemory);
        return;
    }
    if (!WordIs(y, "SI") && !WordIs(y, "DI")) {
        ParseDisplacement(slot, y, bp ? kOperandBpValue : kOperandBxValue,
                          bp ? kOperandBpMemory : kOperandBxMemory);
        return;
    }
    const std::uint8_t pair = WordIs(y, "SI") ? 0 : 1;
    slot.typeCode = static_cast<std::uint8_t>((bp ? kOperandBpSi : kOperandBxSi) + pair);
    SkipBlanks();
    if (AtLineEnd() || CurChar() != '+') return;
    AdvanceChar();
    ParseDisplacement(
        slot, ScanToken(),
        static_cast<std::uint8_t>((bp ? kOperandBpSiValue : kOperandBxSiValue) + pair),
        static_cast<std::uint8_t>((bp ? kOperandBpSiMemory : kOperandBxSiMemory) + pair));
}

// ---------------------------------------------------------------- encoder

namespace {

// A hex pair of instruction data: the byte, -1 for none ("--"), -2 when it is invalid.
int DecodeHexPair(char c1, char c2) {
    // Hex digit values by table; -1 for "-", -2 for anything else.
    static constexpr std::array<std::int8_t, 256> kDigits = [] {
        std::array<std::int8_t, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const char c = static_cast<char>(i);
            t[static_cast<std::size_t>(i)] =
                IsHexDigit(c)
                    ? static_cast<std::int8_t>(IsDigit(c) ? c - '0' : UpperChar(c) - 'A' + 10)
                : c == '-' ? -1
                           : -2;
        }
        return t;
    }();
    // By the two digit values (from -2): the result, without a branch.
    static constexpr std::array<std::int16_t, 18 * 18> kPairs = [] {
        std::array<std::int16_t, 18 * 18> t{};
        for (int d1 = -2; d1 < 16; ++d1) {
            for (int d2 = -2; d2 < 16; ++d2) {
                const int value = d1 >= 0 && d2 >= 0     ? d1 * 16 + d2
                                  : d1 == -1 && d2 == -1 ? -1
                                  : d1 >= 0 && d2 == -1  ? d1
                                  : d1 == -1 && d2 >= 0  ? d2
                                                         : -2;
                t[static_cast<std::size_t>((d1 + 2) * 18 + d2 + 2)] =
                    static_cast<std::int16_t>(value);
            }
        }
        return t;
    }();
    const int d1 = kDigits[static_cast<unsigned char>(c1)];
    const int d2 = kDigits[static_cast<unsigned char>(c2)];
    return kPairs[static_cast<std::size_t>((d1 + 2) * 18 + d2 + 2)];
}

// Where the hex pairs an encoding reads begin in the data: prefix, opcode, the two
// operand opcodes, the ModR/M digit and the tail byte.
constexpr std::size_t kPairPositions[6] = {1, 10, 12, 14, 17, 19};

// The entry's hex pairs (byte, or -1 for none); false when the encoder can find one invalid.
bool DecodePairs(const TInstr& entry, std::array<std::int16_t, 6>& pairs) {
    const std::string_view d = entry.Data();
    // The ModR/M digit is read only with a ModR/M code.
    const bool digitRead = d[15] >= '1' && d[15] <= '5';
    bool decoded = true;
    for (std::size_t i = 0; i < 6; ++i) {
        const int value = DecodeHexPair(d[kPairPositions[i] - 1], d[kPairPositions[i]]);
        pairs[i] = static_cast<std::int16_t>(value);
        decoded &= value != -2 || (i == 4 && !digitRead);
    }
    return decoded;
}

} // namespace

[[gnu::noinline]] bool Assembler::ReadHexPair(char c1, char c2, std::uint8_t& byte, bool& present) {
    const int value = DecodeHexPair(c1, c2);
    present = value >= 0;
    byte = static_cast<std::uint8_t>(value >= 0 ? value : 0);
    if (value != -2) return true;
    ReportError("Invalid instruction data!");
    return false;
}

inline bool Assembler::EntryPair(const TInstr& entry, std::size_t position, std::uint8_t& byte,
                                 bool& present) {
    return ReadHexPair(entry.data[position - 1], entry.data[position], byte, present);
}

[[gnu::noinline]] bool Assembler::EmitInstrByte(std::uint8_t byte) {
    const std::uint8_t segment = code_.Current();
    if (!CheckGrowth(segment, 1)) return false;
    if (!code_.AppendToRun(segment, kCodeByte, byte, 1))
        EmitCode(segment, kCodeByte, {}, byte, 0, 0);
    code_.Advance(segment, 1);
    return true;
}

bool Assembler::EmitEntryPair(const TInstr& entry, std::size_t position) {
    std::uint8_t byte;
    bool present;
    if (!EntryPair(entry, position, byte, present)) return false;
    return !present || EmitInstrByte(byte);
}

inline bool Assembler::StoreInstrBytes(const InstrBytes& bytes) {
    // Gathered only while the size limit is out of reach of any instruction's bytes.
    const std::uint8_t segment = code_.Current();
    if (code_.AppendToOpenRun(segment, bytes.byte, bytes.count)) {
        code_.Advance(segment, bytes.count);
        return true;
    }
    return StoreInstrBytesOneByOne(bytes);
}

// A new run: each byte on its own.
[[gnu::noinline]] bool Assembler::StoreInstrBytesOneByOne(const InstrBytes& bytes) {
    for (std::uint32_t i = 0; i < bytes.count; ++i) {
        if (!EmitInstrByte(bytes.byte[i])) return false;
    }
    return true;
}

std::uint8_t Assembler::BuildModRM(std::string_view name, std::uint32_t n, bool use32) {
    const RegInfo* r = FindReg(name);
    return BuildModRM(r == nullptr ? 8 : r->number, r != nullptr && r->regClass == kSegReg, n,
                      use32);
}

std::uint8_t Assembler::BuildModRM(std::uint32_t r, bool segment, std::uint32_t n, bool use32) {
    // Direct memory: rm 5 with 32-bit addressing, rm 6 with 16-bit addressing.
    const std::uint32_t direct = use32 ? 5 : 6;
    if (n == 8) {
        if (r == 8) {
            ReportError("Invalid ModR/M combination (memory-to-memory)!");
            return 0;
        }
        return static_cast<std::uint8_t>(8 * r + direct);
    }
    if (r == 8) return static_cast<std::uint8_t>(8 * n + direct);
    if (segment) return static_cast<std::uint8_t>(192 + 8 * r + n);
    return static_cast<std::uint8_t>(192 + 8 * n + r);
}

// A field's size in bytes by the size digit and the segment width; 0 = no field.
inline std::uint32_t Assembler::FieldSize(int k, int field, char sizeDigit, bool use32, bool narrow,
                                          bool addr32) const {
    const OperandSlot& slot = slots_[static_cast<std::size_t>(k)];
    // An address value (seg:value, base or index plus value) written as an immediate.
    const bool addressValue =
        (slot.typeCode >= kOperandSegValue && slot.typeCode < kOperandSegValue + 6) ||
        (slot.typeCode >= kOperandBxSiValue && slot.typeCode <= kOperandBxValue);
    std::uint32_t size = 0;
    switch (sizeDigit) {
    case '0':
        size = field == 1 ? 2 : 1; // an 8-bit operand's displacement is a 16-bit address
        break;
    case '1':
        // 66h in a 32-bit segment makes the operand 16-bit: its immediate is a word.
        size = use32 && !(narrow && field != 1) ? 4 : 2;
        break;
    case '2':
        size = use32 && narrow ? 2 : 4;
        break;
    case '3':
        // A word in every segment: RET n, ENTER and the selector of a far address keep a
        // 16-bit field in a 32-bit segment, where no 66h may narrow it.
        size = 2;
        break;
    default:
        return 0;
    }
    // A displacement is as wide as the addressing its ModR/M byte selects.
    if (field == 1 || (field == 2 && addressValue)) size = addr32 ? 4 : 2;
    return size;
}

// A reference to record index whose bytes join the open run at once, as EmitCode would
// store them; false when they do not (EmitCode then takes it).
inline bool Assembler::StoreKnownField(std::uint8_t segment, std::uint32_t kind,
                                       const OperandSlot& slot, std::uint32_t index) {
    std::uint32_t value = 0;
    return index < idents_.RecordCount() &&
           ReferenceField(kind, idents_.Record(index), slot.op, slot.value,
                          code_.CurrentLocation(false), value) &&
           code_.AppendToOpenRun(segment, kCodeByte + (kind - 1) % 3, value);
}

bool Assembler::EmitOperandField(int k, int field, char sizeDigit, bool use32, bool narrow,
                                 bool addr32) {
    const std::uint32_t size = FieldSize(k, field, sizeDigit, use32, narrow, addr32);
    if (size == 0) return true;
    const OperandSlot& slot = slots_[static_cast<std::size_t>(k)];
    const std::uint8_t segment = code_.Current();
    if (!CheckGrowth(segment, size)) return false;
    const std::uint32_t width = size == 1 ? 0 : size == 2 ? 1 : 2;
    if (field == 2) {
        if (!code_.AppendToRun(segment, kCodeByte + width, slot.value, 1)) {
            EmitCode(segment, kCodeByte + width, {}, slot.value, 0, 0);
        }
    } else {
        const std::uint32_t byName = (field == 0 ? kRel8Name : kMem8Name) + width;
        // Looked up already when the operand was read, in the same line.
        const std::int32_t index =
            slot.ident != OperandSlot::kIdentUnknown ? slot.ident : idents_.Find(slot.name);
        if (index < 0) {
            EmitCode(kCurrentSegment, byName, slot.name, slot.value, 0, slot.op);
        } else if (!StoreKnownField(segment, byName + 3, slot, static_cast<std::uint32_t>(index))) {
            EmitCode(kCurrentSegment, byName + 3, slot.name, slot.value,
                     static_cast<std::uint32_t>(index), slot.op);
        }
    }
    code_.Advance(segment, size);
    return true;
}

// The ModR/M byte of an entry: modrm '1' register and register, '2'/'3' operand 1/2 with
// a digit, '4'/'5' a register of operand 1/2 with a digit. False for memory to memory.
inline bool Assembler::EntryModRM(char modrm, std::uint8_t digit, bool addr32,
                                  const SlotRegisters& regs, std::uint8_t& byte) {
    const std::size_t own = modrm == '3' || modrm == '5' ? 2 : 1;
    if ((modrm == '1' && regs.number[2] == 8 && regs.number[1] == 8) ||
        ((modrm == '2' || modrm == '3') && digit == 8 && regs.number[own] == 8)) {
        return false;
    }
    switch (modrm) {
    case '1':
        byte = BuildModRM(regs.number[1], regs.segment[1], regs.number[2], addr32);
        break;
    case '2':
    case '3':
        byte = BuildModRM(regs.number[own], regs.segment[own], digit, addr32);
        break;
    default:
        byte = static_cast<std::uint8_t>(digit + 8 * regs.number[own]);
        break;
    }
    return true;
}

// A segment's base, code '1' to '6', as a relocated word or dword.
bool Assembler::EmitSegmentBase(char code, bool wide) {
    const std::uint8_t segment = code_.Current();
    const std::uint32_t size = wide ? 4 : 2;
    if (!CheckGrowth(segment, size)) return false;
    code_.AddReloc(segment, code_.Segment(segment).ByteCount);
    EmitCode(kCurrentSegment, (wide ? kBase32 : kBase16) + static_cast<std::uint32_t>(code - '1'),
             {}, 0, 0, 0);
    AdvanceLocation(size);
    return true;
}

// Where the instruction data is read: once for an entry and a segment width.
[[gnu::noinline]] void Assembler::BuildPlan(EncodePlan& plan, const TInstr& entry, bool use32) {
    const std::string_view d = entry.Data();
    auto at = [&](std::size_t position) { return d[position - 1]; };
    auto flag = [&](std::size_t position) { return at(position) == '1'; };
    // Addressing follows the segment width unless an address-size prefix turns it round.
    plan.addr32 = use32 ? !flag(8) : flag(6);
    plan.narrow = flag(9);
    plan.headCount = 0;
    std::array<std::int16_t, 6> pairs;
    plan.decoded = DecodePairs(entry, pairs);
    if (plan.decoded) {
        auto put = [&](int value) {
            if (value >= 0) plan.head[plan.headCount++] = static_cast<std::uint8_t>(value);
        };
        put(pairs[0]);
        // The address-size and operand-size prefixes: the entry writes them for either width.
        if (flag(use32 ? 8 : 6)) put(0x67);
        if (flag(use32 ? 9 : 7)) put(0x66);
        put(pairs[1]);
        plan.op1 = pairs[2];
        plan.op2 = pairs[3];
        plan.digit = static_cast<std::uint8_t>(pairs[4] >= 0 ? pairs[4] : 0);
        plan.tail = pairs[5];
    }
    plan.add1 = flag(30);
    plan.add2 = flag(31);
    const char modrm = at(16);
    plan.modrm = modrm >= '1' && modrm <= '5' ? modrm : '\0';
    plan.reloc = flag(21);
    plan.fieldCount = 0;
    for (int field = 0; field < 3; ++field) {
        for (int k = 1; k <= 2; ++k) {
            if (flag(static_cast<std::size_t>(22 + 2 * field + (k - 1))))
                plan.fields[plan.fieldCount++] = static_cast<std::uint8_t>(field << 2 | k);
        }
    }
    plan.sizes = {at(4), at(5)};
    plan.bases = {at(28), at(29)};
    // Without these the registers are read by neither way of storing the bytes.
    plan.usesRegs = !plan.decoded || plan.modrm != '\0' || plan.add1 || plan.add2;
    plan.valuesOnly = !plan.reloc;
    for (std::uint32_t i = 0; i < plan.fieldCount; ++i) plan.valuesOnly &= plan.fields[i] >> 2 == 2;
}

// The value fields' bytes after the instruction's own; false when they do not fit.
inline bool Assembler::AppendValueFields(const EncodePlan& plan, bool use32,
                                         InstrBytes& bytes) const {
    for (std::uint32_t i = 0; i < plan.fieldCount; ++i) {
        const int k = plan.fields[i] & 3;
        const std::uint32_t size = FieldSize(k, 2, plan.sizes[static_cast<std::size_t>(k - 1)],
                                             use32, plan.narrow, plan.addr32);
        if (bytes.count + size > bytes.byte.size()) return false;
        const std::uint32_t value = slots_[static_cast<std::size_t>(k)].value;
        for (std::uint32_t b = 0; b < size; ++b)
            bytes.byte[bytes.count++] = static_cast<std::uint8_t>(value >> (8 * b));
    }
    return true;
}

inline const Assembler::EncodePlan& Assembler::PlanOf(std::uint32_t index, const TInstr& entry,
                                                      bool use32) {
    const std::uint64_t key = (static_cast<std::uint64_t>(index) << 1 | (use32 ? 1 : 0)) + 1;
    const std::size_t mask = plans_.size() - 1;
    std::size_t i = static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> 40) & mask;
    for (; plans_[i].key != 0; i = (i + 1) & mask) {
        if (plans_[i].key == key) return plans_[i];
    }
    // Only so many entries come up; past that the cache starts again.
    if (++plansUsed_ * 2 > plans_.size()) {
        ClearPlans();
        plansUsed_ = 1;
        i = static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> 40) & mask;
    }
    EncodePlan& plan = plans_[i];
    BuildPlan(plan, entry, use32);
    plan.key = key;
    return plan;
}

void Assembler::ClearPlans() {
    plans_.assign(512, EncodePlan{});
    plansUsed_ = 0;
}

// The bytes before the operand fields one by one, each data pair read as it is reached: what
// fails first reports first, with the bytes before it stored.
[[gnu::noinline]] bool Assembler::EmitHeadOneByOne(const TInstr& entry, bool use32, bool addr32,
                                                   const SlotRegisters& regs) {
    const std::string_view d = entry.Data();
    auto at = [&](std::size_t position) { return d[position - 1]; };
    auto flag = [&](std::size_t position) { return at(position) == '1'; };
    if (!EmitEntryPair(entry, 1)) return false;
    if (flag(use32 ? 8 : 6) && !EmitInstrByte(0x67)) return false;
    if (flag(use32 ? 9 : 7) && !EmitInstrByte(0x66)) return false;
    if (!EmitEntryPair(entry, 10)) return false;

    std::uint8_t op1, op2;
    bool has1, has2;
    if (!EntryPair(entry, 12, op1, has1) || !EntryPair(entry, 14, op2, has2)) return false;
    std::uint32_t add = 0;
    if (flag(30)) add += regs.number[1];
    if (flag(31)) add += regs.number[2];
    if (has2) {
        op2 = static_cast<std::uint8_t>(op2 + add);
    } else if (has1) {
        op1 = static_cast<std::uint8_t>(op1 + add);
    }
    if (has1 && !EmitInstrByte(op1)) return false;
    if (has2 && !EmitInstrByte(op2)) return false;

    if (const char modrm = at(16); modrm >= '1' && modrm <= '5') {
        std::uint8_t digit;
        bool present;
        if (!EntryPair(entry, 17, digit, present)) return false;
        std::uint8_t byte = 0;
        if (!EntryModRM(modrm, digit, addr32, regs, byte)) {
            ReportError("Invalid ModR/M combination (memory-to-memory)!");
            return false;
        }
        if (!EmitInstrByte(byte)) return false;
    }
    return EmitEntryPair(entry, 19);
}

bool Assembler::EncodeInstr(std::uint32_t index, const TInstr& entry) {
    const std::uint8_t segment = code_.Current();
    const bool use32 = code_.Segment(segment).Use32;
    const EncodePlan& plan = PlanOf(index, entry, use32);
    const bool addr32 = plan.addr32;
    // The operands' registers: a register operand's from its reading, any other name's
    // looked up (an index register after a size word).
    SlotRegisters regs;
    for (std::size_t k = 1; plan.usesRegs && k <= 2; ++k) {
        const OperandSlot& slot = slots_[k];
        if (IsRegisterType(slot.typeCode)) {
            regs.number[k] = slot.regNumber;
            regs.segment[k] = slot.typeCode == kSegReg;
        } else if (const RegInfo* r = FindReg(slot.name)) {
            regs.number[k] = r->number;
            regs.segment[k] = r->regClass == kSegReg;
        }
    }

    // The bytes before the operand fields are stored at once when nothing on their way can
    // fail.
    bool fieldsDone = false;
    if (plan.decoded &&
        static_cast<std::uint64_t>(code_.Segment(segment).ByteCount) + InstrBytes{}.byte.size() <=
            kSizeLimit) {
        InstrBytes bytes;
        bytes.byte = plan.head;
        bytes.count = plan.headCount;
        int op1 = plan.op1;
        int op2 = plan.op2;
        const std::uint32_t add =
            (plan.add1 ? regs.number[1] : 0u) + (plan.add2 ? regs.number[2] : 0u);
        if (op2 >= 0) {
            op2 += static_cast<int>(add);
        } else if (op1 >= 0) {
            op1 += static_cast<int>(add);
        }
        if (op1 >= 0) bytes.byte[bytes.count++] = static_cast<std::uint8_t>(op1);
        if (op2 >= 0) bytes.byte[bytes.count++] = static_cast<std::uint8_t>(op2);
        if (plan.modrm != '\0') {
            std::uint8_t byte = 0;
            if (!EntryModRM(plan.modrm, plan.digit, addr32, regs, byte)) {
                if (StoreInstrBytes(bytes))
                    ReportError("Invalid ModR/M combination (memory-to-memory)!");
                return false;
            }
            bytes.byte[bytes.count++] = byte;
        }
        if (plan.tail >= 0) bytes.byte[bytes.count++] = static_cast<std::uint8_t>(plan.tail);
        // Values join the open run with the bytes before them, in one copy.
        InstrBytes whole = bytes;
        fieldsDone = plan.valuesOnly && AppendValueFields(plan, use32, whole) &&
                     code_.AppendToOpenRun(segment, whole.byte, whole.count);
        if (fieldsDone) {
            code_.Advance(segment, whole.count);
        } else if (!StoreInstrBytes(bytes)) {
            return false;
        }
    } else if (!EmitHeadOneByOne(entry, use32, addr32, regs)) {
        return false;
    }
    if (plan.reloc) code_.AddReloc(segment, code_.Segment(segment).ByteCount);
    for (std::uint32_t i = fieldsDone ? plan.fieldCount : 0; i < plan.fieldCount; ++i) {
        const int k = plan.fields[i] & 3;
        if (!EmitOperandField(k, plan.fields[i] >> 2, plan.sizes[static_cast<std::size_t>(k - 1)],
                              use32, plan.narrow, addr32)) {
            return false;
        }
    }
    for (int wide = 0; wide < 2; ++wide) {
        const char code = plan.bases[static_cast<std::size_t>(wide)];
        if (code >= '1' && code <= '6' && !EmitSegmentBase(code, wide != 0)) return false;
    }
    return true;
}

// Reads operand 1 and, after a comma, operand 2 into the slots, noting where each one's text
// lies.
Status Assembler::ReadInstrOperands(OperandSpans& spans) {
    // Operand 1 clears its own slot.
    slots_[2].Clear();
    spans.from[0] = Frame().position;
    SkipBlanks();
    const std::uint32_t start = Frame().position;
    if (!ParseInstrOperand(1)) return Status::Failed();
    spans.to[0] = Frame().position;
    spans.written[0] = spans.to[0] != start;
    if (slots_[1].typeCode == kOperandNone || slots_[1].typeCode == kOperandFarAddress)
        return Status::Ok();
    SkipBlanks();
    if (AtLineEnd() || CurChar() != ',') return Status::Ok();
    AdvanceChar();
    spans.from[1] = Frame().position;
    SkipBlanks();
    spans.written[1] = true;
    const Status read = ParseInstrOperand(2);
    spans.to[1] = Frame().position;
    return read;
}

// The lists of a group's entries that fit the slots: each type code's low byte is the slot's
// type code or register code, so at most four type pairs. An entry of type 0 has no place for
// an operand, so the register code 0 of one that is there fits none.
std::size_t Assembler::FittingLists(std::uint32_t group, InstrLists& lists) const {
    const OperandSlot& s1 = slots_[1];
    const OperandSlot& s2 = slots_[2];
    const std::uint8_t firsts[2] = {s1.typeCode, s1.regCode};
    const std::uint8_t seconds[2] = {s2.typeCode, s2.regCode};
    std::size_t count = 0;
    for (int a = 0; a < 2; ++a) {
        if (a == 1 && (firsts[1] == firsts[0] || firsts[1] == kOperandNone)) break;
        for (int b = 0; b < 2; ++b) {
            if (b == 1 && (seconds[1] == seconds[0] || seconds[1] == kOperandNone)) break;
            const std::uint32_t head =
                instrs_.ListHead(group, static_cast<std::uint16_t>(firsts[a] << 8 | seconds[b]));
            if (head != kNoEntry) lists[count++] = head;
        }
    }
    return count;
}

// The first entry of the fitting lists in table order, or kNoEntry; remembered by group and
// the slots' codes until the table changes.
std::uint32_t Assembler::FirstFittingEntry(std::uint32_t group) {
    const OperandSlot& s1 = slots_[1];
    const OperandSlot& s2 = slots_[2];
    const std::uint64_t key = static_cast<std::uint64_t>(group) << 32 |
                              static_cast<std::uint32_t>(s1.typeCode) << 24 |
                              static_cast<std::uint32_t>(s1.regCode) << 16 |
                              static_cast<std::uint32_t>(s2.typeCode) << 8 | s2.regCode;
    const std::size_t mask = fitMemo_.size() - 1;
    std::size_t i = static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> 20) & mask;
    for (; fitMemo_[i].entry != 0; i = (i + 1) & mask) {
        if (fitMemo_[i].key == key) return fitMemo_[i].entry - 1;
    }
    InstrLists lists{};
    const std::size_t count = FittingLists(group, lists);
    std::uint32_t first = kNoEntry;
    for (std::size_t l = 0; l < count; ++l) first = std::min(first, lists[l]);
    // Only so many kinds of operand pairs come up; past that the memo starts again.
    if (++fitMemoUsed_ * 2 > fitMemo_.size()) {
        ClearFitMemo();
        i = static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> 20) & mask;
        fitMemoUsed_ = 1;
    }
    fitMemo_[i] = FitMemoSlot{key, first + 1};
    return first;
}

void Assembler::ClearFitMemo() {
    fitMemo_.assign(1024, FitMemoSlot{});
    fitMemoUsed_ = 0;
}

namespace {

// Whether the n characters at data hold a '[': sixteen at a time, the last block overlapping
// the ones before.
bool HasBracket(const char* data, std::size_t n) {
    if (n < 16) {
        for (std::size_t i = 0; i < n; ++i) {
            if (data[i] == '[') return true;
        }
        return false;
    }
    for (std::size_t i = 0; n - i > 16; i += 16) {
        if (zfs::Block16::Load(data + i).Equal('[') != 0) return true;
    }
    return zfs::Block16::Load(data + n - 16).Equal('[') != 0;
}

} // namespace

// Other assemblers read "[BX]" as memory at BX; here it is the register itself.
inline void Assembler::WarnBracketedRegisters(const OperandSpans& spans) {
    if (!IsRegisterType(slots_[1].typeCode) && !IsRegisterType(slots_[2].typeCode)) return;
    // Nearly every line has no bracket: the whole line is looked at once, in blocks. Only then
    // is each register operand's own few characters looked at.
    const TSourceFrame& f = Frame();
    if (!HasBracket(f.text.data(), f.length)) return;
    for (int k = 0; k < 2; ++k) {
        const OperandSlot& slot = slots_[static_cast<std::size_t>(k + 1)];
        if (!IsRegisterType(slot.typeCode)) continue;
        const std::uint32_t to = std::min(spans.to[k], f.length + 1);
        for (std::uint32_t p = std::max(spans.from[k], 1u); p < to; ++p) {
            if (f.text[p - 1] == '[') {
                WarnBracketedRegister(slot.name);
                break;
            }
        }
    }
}

[[gnu::noinline]] void Assembler::WarnBracketedRegister(std::string_view name) {
    ReportWarning("Brackets are ignored: " + Quoted(name) + " is a register operand, not memory!");
}

// An operand written without a type fits only a type-0 entry, which would drop it: the line
// is refused rather than built without it.
bool Assembler::DropsOperand(const TInstr& entry, const OperandSpans& spans) {
    return (spans.written[0] && (entry.type1 & 0xFF) == kOperandNone) ||
           (spans.written[1] && (entry.type2 & 0xFF) == kOperandNone);
}

// Encodes the entry when the run's processor has it; false when it was refused or failed.
[[gnu::noinline]] void Assembler::ReportLevelError(std::uint32_t needed) {
    ReportError("This instruction is only available in " + std::to_string(needed) +
                "86-mode and higher!");
}

bool Assembler::EncodeFittingEntry(std::uint32_t index, const OperandSpans& spans) {
    const TInstr& entry = instrs_.Entry(index);
    // A level is nearly always a digit: no call for it.
    const char level = entry.data[2];
    const std::uint32_t needed =
        IsDigit(level) ? static_cast<std::uint32_t>(level - '0') : HexDigitValue(level);
    if (needed > settings_.ProcessorLevel) {
        ReportLevelError(needed);
        return false;
    }
    if (!EncodeInstr(index, entry)) return false;
    instructionDone_ = true;
    WarnBracketedRegisters(spans);
    return true;
}

// Goes through the fitting entries in table order, reporting and passing over those with an
// invalid processor code; false when none fitted.
bool Assembler::EncodeInTableOrder(std::uint32_t group, const OperandSpans& spans) {
    // Each list's cursor walks its chain; kNoEntry past its end.
    InstrLists next{};
    const std::size_t count = FittingLists(group, next);
    bool fitted = false;
    while (true) {
        std::size_t best = count;
        for (std::size_t l = 0; l < count; ++l) {
            if (next[l] != kNoEntry && (best == count || next[l] < next[best])) best = l;
        }
        if (best == count) break;
        const std::uint32_t index = next[best];
        const TInstr& entry = instrs_.Entry(index);
        next[best] = entry.next == 0 ? kNoEntry : entry.next;
        if (DropsOperand(entry, spans)) break;
        fitted = true;
        if (!IsHexDigit(entry.data[2])) {
            ReportError("Invalid processor code!");
            continue;
        }
        EncodeFittingEntry(index, spans);
        return true;
    }
    return fitted;
}

bool Assembler::IsStatementWord(std::string_view word) {
    static constexpr std::string_view kWords[] = {
        "ENDM", "ENDS", "ENDP", "END", "TERMINATE", "CLEARINSTRS", "INCLUDE", "DELETE", "DESTROY",
        "DB",   "DW",   "DD",   "DQ",  "DF",        "DP",          "DT",      "INSTR",
    };
    for (const std::string_view w : kWords) {
        if (word == w) return true;
    }
    // Conditionals, .INCLUDE, the counter statements and the header words by their
    // beginnings.
    return word.starts_with('.') || word.starts_with("COUNTER.") || word.starts_with("HDR_") ||
           IsDirectiveWord(word);
}

Status Assembler::AssembleInstr(std::string_view mnemonic, std::uint32_t group) {
    if (group == kNoEntry) return LineStatus();
    OperandSpans spans;
    if (!ReadInstrOperands(spans)) return Status::Failed();

    const std::uint32_t first = FirstFittingEntry(group);
    if (first != kNoEntry && IsHexDigit(instrs_.Entry(first).data[2])) {
        // The usual case: the first entry in table order is the one.
        const TInstr& entry = instrs_.Entry(first);
        if (!DropsOperand(entry, spans)) {
            EncodeFittingEntry(first, spans);
            return LineStatus();
        }
    } else if (first != kNoEntry && EncodeInTableOrder(group, spans)) {
        return LineStatus();
    }
    return ReportQuotedError("Illegal use of ", mnemonic, "!");
}

} // namespace con
