// The instruction table's storage and the data sources' plain INSTR lines read into it, apart
// from the encoder: a run's start reads tens of thousands of them, and the encoder's unit is
// compiled alike whatever changes here.
#include "asmPIE.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "Block16.h"
#include "FileSys.h"
#include "asmError.h"
#include "asmMacro.h"
#include "asmMain.h"
#include "asmScan.h"
#include "asmSrc.h"

namespace engine {

namespace {

// The InstrDataLength characters upper-cased, sixteen at a time and without a branch.
[[gnu::always_inline]] inline void UpperData(const char* from, char* to) {
    static_assert(InstrDataLength % 16 == 0);
    for (std::size_t k = 0; k < InstrDataLength; k += 16)
        zfs::Block16::Load(from + k).Upper().Store(to + k);
}

// Whether upper-casing would leave the InstrDataLength characters as they are.
[[gnu::always_inline]] inline bool IsUpperData(const char* text) {
    unsigned same = 0xFFFF;
    for (std::size_t k = 0; k < InstrDataLength; k += 16) {
        const zfs::Block16 block = zfs::Block16::Load(text + k);
        same &= block.Upper().Same(block);
    }
    return same == 0xFFFF;
}

} // namespace

void InstrList::clear() {
    blocks_.clear();
    size_ = 0;
    ownTexts_.clear();
    textsLeft_ = 0;
    names_.clear();
    firstOf_.clear();
    lastOf_.clear();
    jumps_.clear();
    numbers_.clear();
}

void InstrList::SelectMnemonic(std::string_view mnemonic) {
    // Tables list a mnemonic's entries together: its number is mostly the last entry's.
    if (size_ != 0 && names_[lastNumber_].size() == mnemonic.size() &&
        std::memcmp(names_[lastNumber_].data(), mnemonic.data(), mnemonic.size()) == 0)
        return;
    auto it = numbers_.find(mnemonic);
    if (it == numbers_.end()) {
        it = numbers_.emplace(std::string(mnemonic), static_cast<std::uint32_t>(names_.size()))
                 .first;
        names_.emplace_back(mnemonic);
        firstOf_.push_back(-1);
        lastOf_.push_back(-1);
    }
    lastNumber_ = it->second;
}

void InstrList::Add(std::string_view mnemonic, std::uint16_t type1, std::uint16_t type2,
                    std::string_view data) {
    SelectMnemonic(mnemonic);
    AddAgain(type1, type2, data);
}

void InstrList::AddFromSource(std::string_view mnemonic, std::uint16_t type1, std::uint16_t type2,
                              const char* data) {
    SelectMnemonic(mnemonic);
    AddAgainFromSource(type1, type2, data, IsUpperData(data));
}

char* InstrList::NewText() {
    constexpr std::size_t chunk = ChunkTexts * InstrDataLength;
    if (textsLeft_ == 0) {
        ownTexts_.push_back(std::make_unique_for_overwrite<char[]>(chunk));
        // A chunk is filled before the next is made: its pages are mapped at once.
        zfs::PrefaultForWriting(ownTexts_.back().get(), chunk, 0);
        textsLeft_ = ChunkTexts;
    }
    return ownTexts_.back().get() + chunk - textsLeft_-- * InstrDataLength;
}

void InstrList::AddAgain(std::uint16_t type1, std::uint16_t type2, std::string_view data) {
    char* const text = NewText();
    UpperData(data.data(), text);
    Append(type1, type2, text, true);
}

[[gnu::always_inline]] inline void InstrList::AddAgainFromSource(std::uint16_t type1,
                                                                 std::uint16_t type2,
                                                                 const char* data, bool upper) {
    if (upper)
        Append(type1, type2, data, false);
    else
        AddAgain(type1, type2, std::string_view(data, InstrDataLength));
}

[[gnu::always_inline]] inline void InstrList::Append(std::uint16_t type1, std::uint16_t type2,
                                                     const char* text, bool own) {
    const auto entry = static_cast<std::int32_t>(size_);
    std::int32_t& last = lastOf_[lastNumber_];
    if (last < 0)
        firstOf_[lastNumber_] = entry;
    else if (last != entry - 1)
        jumps_.emplace(last, entry);
    last = entry;
    const std::size_t k = size_ & (BlockEntries - 1);
    if (k == 0) {
        blocks_.push_back(Block{std::make_unique_for_overwrite<EntryRecord[]>(BlockEntries),
                                std::make_unique_for_overwrite<const char*[]>(BlockEntries)});
        // A block is filled before the next is made: its pages are mapped at once.
        zfs::PrefaultForWriting(blocks_.back().records.get(), BlockEntries * sizeof(EntryRecord),
                                0);
        zfs::PrefaultForWriting(blocks_.back().texts.get(), BlockEntries * sizeof(const char*), 0);
    }
    Block& block = blocks_.back();
    EntryRecord& r = block.records[k];
    r.mnemonic = lastNumber_;
    r.ownText = own;
    r.type1 = type1;
    r.type2 = type2;
    block.texts[k] = text;
    ++size_;
}

void InstrList::SetData(std::size_t i, std::string_view data) {
    Block& block = blocks_[i >> BlockBits];
    const std::size_t k = i & (BlockEntries - 1);
    EntryRecord& r = block.records[k];
    if (!r.ownText) {
        // A source's bytes are never written: the entry takes a text of its own.
        block.texts[k] = NewText();
        r.ownText = true;
    }
    // (An own text is in the table's writable room.)
    std::copy_n(data.begin(), InstrDataLength, const_cast<char*>(block.texts[k]));
}

std::int64_t InstrList::FindMnemonic(std::string_view mnemonic) const {
    const auto it = numbers_.find(mnemonic);
    return it == numbers_.end() ? -1 : static_cast<std::int64_t>(it->second);
}

namespace {

constexpr std::uint64_t EightSpaces = 0x2020202020202020ull;

std::uint64_t EightAt(const char* text) {
    std::uint64_t w = 0;
    std::memcpy(&w, text, 8);
    return w;
}

// Whether the n bytes at a and b are the same, in two blocks of 16 (overlapping) or eight at a
// time: the words of a table line's head are too short for a call to pay.
bool SameBytes(const char* a, const char* b, std::size_t n) {
    if (n < 8) return std::memcmp(a, b, n) == 0;
    if (n >= 16 && n <= 32) {
        using zfs::Block16;
        return (Block16::Load(a).Same(Block16::Load(b)) &
                Block16::Load(a + n - 16).Same(Block16::Load(b + n - 16))) == 0xFFFF;
    }
    for (std::size_t k = 0; k + 8 < n; k += 8)
        if (EightAt(a + k) != EightAt(b + k)) return false;
    return EightAt(a + n - 8) == EightAt(b + n - 8);
}

// Whether none of the InstrDataLength characters is a blank or a control character, sixteen at
// a time; upper: whether none is a letter a to z either.
bool NoBlankOrControl(const char* text, bool& upper) {
    static_assert(InstrDataLength % 16 == 0);
    unsigned found = 0;
    unsigned lower = 0;
    for (std::size_t k = 0; k < InstrDataLength; k += 16) {
        const zfs::Block16 block = zfs::Block16::Load(text + k);
        found |= block.AtMost(' ');
        lower |= block.Between('a', 'z');
    }
    upper = lower == 0;
    return found == 0;
}

// Nothing may read an INSTR line's words otherwise: no aliases of names or characters, no
// definition being recorded, no skipped block, no failed statement.
bool NothingRereadsTheLine(const InstrScope& in, const TSource& src) {
    if (StatementFailed(in.errors) || !in.scan.Aliases.AliasTable.empty() ||
        !in.scan.Aliases.CharAliasTable.empty() || OpenDefinitionKind(in.macros) != DEF_NONE)
        return false;
    const auto state = static_cast<std::size_t>(src.openBlockCount);
    return state >= src.blockStates.size() || src.blockStates[state].active;
}

// With the case bit set, "INSTR" in any case reads "instr", and only it; the text holds at
// least eight characters.
bool IsInstrWordAt(const char* text) {
    using Eight = std::array<char, 8>;
    constexpr auto caseBits = std::bit_cast<std::uint64_t>(Eight{32, 32, 32, 32, 32, 0, 0, 0});
    constexpr auto five = std::bit_cast<std::uint64_t>(Eight{-1, -1, -1, -1, -1, 0, 0, 0});
    constexpr auto instr = std::bit_cast<std::uint64_t>(Eight{'i', 'n', 's', 't', 'r', 0, 0, 0});
    std::uint64_t w = 0;
    std::memcpy(&w, text, 8);
    return ((w | caseBits) & five) == instr;
}

// An INSTR line of the plain shape as read.
struct PlainInstrLine {
    std::array<char, 32> name; // the mnemonic, upper-cased
    std::size_t nameLength = 0;
    std::uint16_t types[2] = {0, 0};
    std::size_t codes = 0; // where the first type code begins
    std::size_t data = 0;  // where the data word begins
    std::size_t after = 0; // where it ends
    bool dotted = false;
    bool upper = false; // the data word holds no letter a to z
};

// The character at i, or NUL past the end; Terminated: the text holds a character that ends
// every word of the shape at end (a line end, or a string's NUL), so no test is needed.
template <bool Terminated> char CharAt(const char* text, std::size_t i, std::size_t end) {
    return Terminated || i < end ? text[i] : '\0';
}

// Reads the plain shape from i on, up to the end of the data word; false for any other text.
// What follows the word is the caller's to judge. The text may go on past the line's end,
// whose characters end every word before the data word.
//  - the mnemonic: plain name characters (no "@" first, no tilde: the reader may replace
//    those), at most 32, upper-cased, not one the dispatcher could take for the end of a
//    definition;
//  - the type codes: decimal numbers of at most nine digits ending at a blank, as EvalFactor
//    reads them there.
// Moves i past the blanks from i on, c being the character there. Tables line their columns
// up with runs of spaces: the spaces among the next eight characters at once, the first other
// byte found by its lowest bit.
template <typename At>
void SkipTableBlanks(const char* text, std::size_t end, std::size_t& i, char& c, const At& at) {
    if (!IsBlank(c)) return;
    c = at(++i); // most runs are one blank
    while (IsBlank(c)) {
        std::size_t n = 1; // a tab
        if (i + 8 <= end) {
            const std::uint64_t other = EightAt(text + i) ^ EightSpaces;
            n = other == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(other) >> 3);
        }
        i += n == 0 ? 1 : n;
        c = at(i);
    }
}

template <bool Terminated>
inline bool ReadPlainCodesAndData(const char* text, std::size_t i, std::size_t end,
                                  PlainInstrLine& p);

template <bool Terminated>
bool ReadPlainInstr(const char* text, std::size_t i, std::size_t end, PlainInstrLine& p) {
    const auto at = [text, end](std::size_t k) { return CharAt<Terminated>(text, k, end); };
    char c = '\0';
    const auto skipBlanks = [text, end, &i, &c, &at] { SkipTableBlanks(text, end, i, c, at); };
    if (i >= end) return false;
    p.dotted = text[i] == '.';
    const std::size_t word = i + (p.dotted ? 1 : 0);
    // The shortest plain line goes on for more than eight characters after the word's start.
    if (word + 8 > end || !IsBlank(text[word + 5]) || !IsInstrWordAt(text + word)) return false;
    i = word + 6;
    c = at(i);
    skipBlanks();
    if (!IsNameStart(c) || !IsPlainNameCharacter(c) || c == '@') return false;
    const std::size_t name = i;
    do {
        if (i - name == p.name.size()) return false;
        p.name[i - name] = UpperChar(c);
        c = at(++i);
    } while (IsPlainNameCharacter(c));
    p.nameLength = i - name;
    if (!IsBlank(c) || (p.nameLength == 4 && (std::string_view(p.name.data(), 4) == "ENDM" ||
                                              std::string_view(p.name.data(), 4) == "ENDO")))
        return false;
    skipBlanks();
    p.codes = i;
    return ReadPlainCodesAndData<Terminated>(text, i, end, p);
}

// ReadPlainCodesAndData where the type codes and the blanks after each end within the sixteen
// bytes from i, as a table's columns mostly put them: the digits and blanks are found in one
// look at the block. False, with nothing decided, for any other text.
[[gnu::always_inline]] inline bool ReadCodesInBlock(const char* text, std::size_t i,
                                                    std::size_t end, PlainInstrLine& p) {
    if (i + 16 > end) return false;
    const zfs::Block16 block = zfs::Block16::Load(text + i);
    const unsigned digits = block.Between('0', '9');
    const unsigned blanks = block.EqualAny(' ', '\t');
    unsigned k = 0; // where the code begins, then the next word
    for (std::uint16_t& code : p.types) {
        const auto n = static_cast<unsigned>(std::countr_one(digits >> k));
        if (n - 1 >= 9) return false; // no digit, or more than nine
        const auto gap = static_cast<unsigned>(std::countr_one(blanks >> (k + n)));
        const char* const d = text + i + k;
        auto v = static_cast<std::uint32_t>(d[0] - '0');
        for (unsigned j = 1; j < n; ++j) v = v * 10 + static_cast<std::uint32_t>(d[j] - '0');
        code = static_cast<std::uint16_t>(v & 0xFFFF);
        k += n + gap;
        if (gap == 0 || k >= 16) return false;
    }
    p.data = i + k;
    p.after = p.data + InstrDataLength;
    return p.after <= end && NoBlankOrControl(text + p.data, p.upper);
}

// The rest of ReadPlainInstr, from the first type code's first character at i.
template <bool Terminated>
[[gnu::always_inline]] inline bool ReadPlainCodesAndData(const char* text, std::size_t i,
                                                         std::size_t end, PlainInstrLine& p) {
    if (ReadCodesInBlock(text, i, end, p)) return true;
    const auto at = [text, end](std::size_t k) { return CharAt<Terminated>(text, k, end); };
    char c = at(i);
    const auto skipBlanks = [text, end, &i, &c, &at] { SkipTableBlanks(text, end, i, c, at); };
    for (std::uint16_t& code : p.types) {
        skipBlanks();
        const std::size_t first = i;
        std::uint32_t v = 0;
        for (auto digit = static_cast<unsigned char>(c - '0'); digit <= 9;
             digit = static_cast<unsigned char>(c - '0')) {
            if (i - first == 9) return false;
            v = v * 10 + digit;
            c = at(++i);
        }
        if (i == first || !IsBlank(c)) return false;
        code = static_cast<std::uint16_t>(v & 0xFFFF);
    }
    skipBlanks();
    p.data = i;
    p.after = i + InstrDataLength;
    // (A control character, which the word may hold, is left to the general reader.)
    return p.after <= end && NoBlankOrControl(text + p.data, p.upper);
}

// What the dispatcher and the directive leave after a line read.
void LeavePlainInstr(const InstrScope& in, bool dotted) {
    const std::string_view directive = std::string_view(".INSTR").substr(dotted ? 0 : 1);
    if (!WordIs(in.main.FirstWord, directive)) in.main.FirstWord.assign(directive);
    in.main.SecondWord.clear();
    ++in.instrs.MatchGeneration;
}

} // namespace

bool TakePlainInstrLine(const InstrScope& in) {
    TSource& src = CurrentSource(in.scan.Src);
    if (src.position < 1 || src.length < 1) return false;
    const std::string_view line = src.LineText().substr(0, static_cast<std::size_t>(src.length));
    const char* const text = line.data();
    const std::size_t end = line.size();
    PlainInstrLine p;
    if (!ReadPlainInstr<false>(text, static_cast<std::size_t>(src.position - 1), end, p) ||
        (p.after < end && !IsBlank(text[p.after])))
        return false;
    // Nothing but blanks and a comment may follow.
    const std::size_t after = SkipBlanksIn(text, p.after, end);
    if ((after < end && text[after] != ';') || !NothingRereadsTheLine(in, src)) return false;
    src.position = static_cast<std::int64_t>(after) + 1;
    in.instrs.InstrTable.Add(std::string_view(p.name.data(), p.nameLength), p.types[0], p.types[1],
                             std::string_view(text + p.data, InstrDataLength));
    LeavePlainInstr(in, p.dotted);
    return true;
}

void TakeFollowingPlainInstrLines(const InstrScope& in, const std::atomic<bool>& stop) {
    SourceModule& s = in.scan.Src;
    TSource& src = CurrentSource(s);
    const std::int64_t first = src.firstLine + src.currentLine; // the next line's index
    const SourceModule::LineStart start = s.CursorAt(first);
    if (src.kind != SOURCE_FILE || start.file == nullptr || !NothingRereadsTheLine(in, src)) return;
    // The lines are read where they are stored: each one is a byte counting its leading
    // spaces, its text and an LF, so every word of the shape ends within its line.
    const char* const text = start.file->bytes.get();
    const std::size_t size = start.file->used;
    const std::int64_t end = src.firstLine + src.lineCount; // past the source's last line
    std::int64_t index = first;
    std::size_t at = start.at;
    // The last line taken: where it begins and ends, and the position after its words.
    std::size_t lineStart = 0;
    std::size_t lineEnd = 0;
    std::size_t position = 0;
    InstrList& table = in.instrs.InstrTable;
    // The last entry's mnemonic, kept to spare its look-up: a table lists a mnemonic's entries
    // together. Both names are padded with NULs.
    std::array<char, 32> lastName{};
    const std::string_view lastMnemonic =
        table.empty() ? std::string_view() : table.back().mnemonic;
    if (lastMnemonic.size() <= lastName.size())
        std::copy(lastMnemonic.begin(), lastMnemonic.end(), lastName.begin());
    PlainInstrLine p;
    bool dotted = false; // the last line taken's
    // The last line's characters before its first type code: a line that begins with them
    // has the same words up to there (and maybe more blanks), so only the rest is read.
    std::string_view head;
    for (; index < end && !stop.load(std::memory_order_relaxed); ++index) {
        // The lines were stored long enough ago to have left the caches: the ones a few
        // lines on are asked for now.
        if (at + 1024 < size) __builtin_prefetch(text + at + 1024);
        const bool sameHead = !head.empty() && at + head.size() < size &&
                              SameBytes(text + at, head.data(), head.size());
        // (The head holds the line's count of leading spaces, which is none.)
        if (sameHead) {
            p.codes = at + head.size();
            if (!ReadPlainCodesAndData<true>(text, p.codes, size, p)) break;
        } else {
            // A plain line begins in its first column: one indented goes the full way.
            p.name = {};
            if (text[at] != 0 || !ReadPlainInstr<true>(text, at + 1, size, p)) break;
        }
        // Blanks and a comment may follow the data word, or the line's end at once.
        const bool blanks = p.after < size && IsBlank(text[p.after]);
        const std::size_t after = blanks ? SkipBlanksIn(text, p.after, size) : p.after;
        const char c = text[after];
        std::size_t next = 0;
        std::size_t ends = after;
        if (c == '\n') {
            next = after + 1;
        } else if (c == ';' && blanks) {
            const void* lf = std::memchr(text + after, '\n', size - after);
            ends = static_cast<std::size_t>(static_cast<const char*>(lf) - text);
            next = ends + 1;
        } else {
            break;
        }
        // The file's bytes stay where they are while the table holds its entries.
        if ((sameHead || p.name == lastName) && !table.empty()) {
            table.AddAgainFromSource(p.types[0], p.types[1], text + p.data, p.upper);
        } else {
            table.AddFromSource(std::string_view(p.name.data(), p.nameLength), p.types[0],
                                p.types[1], text + p.data);
            lastName = p.name;
        }
        head = std::string_view(text + at, p.codes - at);
        dotted = p.dotted;
        lineStart = at;
        lineEnd = ends;
        position = after;
        at = next;
    }
    if (index == first) return;
    LeavePlainInstr(in, dotted);
    // The last line taken is the current line, read.
    s.CursorPast(index - 1, at);
    src.currentLine += index - first;
    src.usesOwnText = false;
    src.lineView = std::string_view(text + lineStart + 1, lineEnd - lineStart - 1);
    src.indent = 0;
    src.length = static_cast<std::int64_t>(src.lineView.size());
    src.position = static_cast<std::int64_t>(position - lineStart);
}

} // namespace engine
