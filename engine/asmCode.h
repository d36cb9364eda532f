// The code list: every placed item, resolved late and turned into segment data at build.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "asmIdent.h"
#include "asmParse.h"

namespace engine {

struct Engine;
struct ErrorCounters;
struct SectionState;
struct SegmentModule;
struct SourceModule;
struct ValuePoolModule;

enum CodeKind : std::uint8_t {
    CODE_VALUE = 1,
    CODE_RELATIVE = 2,
    CODE_RELATIVE_ID = 3,
    CODE_MEMORY = 4,
    CODE_MEMORY_ID = 5,
    CODE_EQU_OFFSET = 6,
    CODE_EQU_SIZE = 7,
    CODE_SEG_OFFSET = 64,
    CODE_SEG_SIZE = 65,
    CODE_END = 254,
    CODE_RESET_SEG = 255
};

// One entry. The name, identifier or segment index, scopes and own location of an entry that
// refers to something live in a CodeRef; the segment is kept as runs of consecutive entries.
// The fields no operation sets (second size code, second value, string run) are not stored:
// they are 0 for every entry.
struct CodeItem {
    std::int64_t value = 0; // the constant
    std::int32_t ref = -1;  // index into Refs, -1 for a VALUE entry
    std::uint8_t kind = CODE_VALUE;
    std::uint8_t size = 1;
    std::uint8_t op = 0;
};

// The entries packed, as most are constants of a byte or two: a constant keeps a tag byte and
// the value bytes above which all are sign or zero fill (two bytes for a byte of code); any
// other entry a record that binding rewrites in place: a short one for a ref with neither
// constant nor operator (most are, and binding changes only their kind). BYTE constants of 0
// to 255 pushed one after another (code's bytes) are kept as a run: a tag, their count and
// the bytes. A run never holds a block's end nor passes a mark. Blocks never move and are
// never grown by copying; an entry never spans two blocks.
class CodeStore {
    static constexpr std::size_t BlockSize = std::size_t{1} << 16;
    // Tag byte 0xFF: a record, 16 bytes with the tag; an entry of any form fits in it.
    static constexpr std::size_t RecordBytes = 16;
    static constexpr std::size_t MarkEvery = 64;
    // Tag of a constant: bits 0-3 the value bytes stored (0-8), bit 4 the fill above them
    // (clear zeros, set ones), bits 5-7 the size code, 7 meaning that the code follows in a
    // byte. A record holds kind, size, op, value (8 bytes) and ref (4 bytes); a short record
    // (tag 0xFE, 7 bytes) kind, size and ref. No constant's tag is above 0xF8.
    static constexpr std::uint8_t RecordTag = 0xFF;
    static constexpr std::uint8_t ShortRecordTag = 0xFE;
    static constexpr std::size_t ShortRecordBytes = 7;
    // Tag of a run of 2 to 255 BYTE constants: the count follows, then the bytes.
    static constexpr std::uint8_t RunTag = 0xFD;
    static constexpr std::uint8_t MaxRun = 255;
    static constexpr std::uint8_t SizeFollows = 7;
    // The tag of a BYTE constant that stores no byte; with one stored, the tag plus one.
    static constexpr std::uint8_t ByteTag = SIZE_BYTE << 5;
    static constexpr bool Little = std::endian::native == std::endian::little;

  public:
    // Where an entry's bytes are (for a byte of a run, where the run is); stable for the
    // list's life.
    using Position = std::uint64_t;

    // Reads entries in list order from a position, a block at a time. Pushing entries makes
    // it invalid.
    class Cursor {
      public:
        Cursor(const CodeStore& store, Position at)
            : block_(store.blocks_.data() + at / BlockSize),
              offset_(static_cast<std::size_t>(at % BlockSize)) {}
        CodeItem Next() {
            CodeItem item;
            const std::uint8_t* p = block_->get() + offset_;
            if (runLeft_ == 0 && p[0] == RunTag) {
                runLeft_ = p[1];
                offset_ += 2;
                p += 2;
            }
            if (runLeft_ > 0) {
                item.value = p[0];
                item.size = SIZE_BYTE;
                --runLeft_;
                Pass(1);
                return item;
            }
            Pass(Decode(p, item));
            return item;
        }
        // Passes the constants that come next, at most count, handing each one's value and
        // size code to put; how many it passed (it stops before a record).
        template <typename Put> std::size_t PassConstants(std::size_t count, Put&& put) {
            const std::uint8_t* base = block_->get();
            std::size_t offset = offset_;
            std::size_t k = 0;
            while (k < count && (runLeft_ > 0 || base[offset] < ShortRecordTag)) {
                const std::uint8_t tag = base[offset];
                if (runLeft_ > 0 || tag == RunTag) {
                    if (runLeft_ == 0) {
                        runLeft_ = base[offset + 1];
                        offset += 2;
                    }
                    const std::size_t n = std::min<std::size_t>(runLeft_, count - k);
                    for (std::size_t i = 0; i < n; ++i) put(base[offset + i], SIZE_BYTE);
                    offset += n;
                    k += n;
                    runLeft_ = static_cast<std::uint8_t>(runLeft_ - n);
                    if (runLeft_ > 0) break; // the count ends inside the run
                } else if (tag == (ByteTag | 1)) {
                    // Code is mostly single bytes: a BYTE constant of its byte or of none (zero).
                    put(base[offset + 1], SIZE_BYTE);
                    offset += 2;
                    ++k;
                } else if (tag == ByteTag) {
                    put(0, SIZE_BYTE);
                    offset += 1;
                    ++k;
                } else {
                    CodeItem item;
                    offset += Decode(base + offset, item);
                    put(item.value, item.size);
                    ++k;
                }
                if (offset > BlockSize - RecordBytes) {
                    ++block_;
                    offset = 0;
                    // Past the last block only when the list ends here.
                    if (k == count) break;
                    base = block_->get();
                }
            }
            offset_ = offset;
            return k;
        }

      private:
        void Pass(std::size_t bytes) {
            offset_ += bytes;
            if (offset_ > BlockSize - RecordBytes) {
                ++block_;
                offset_ = 0;
            }
        }

        const std::unique_ptr<std::uint8_t[]>* block_;
        std::size_t offset_;
        std::uint8_t runLeft_ = 0; // bytes of the run at offset_ not passed yet
    };

    // Appends an entry; where it is stored.
    Position push_back(const CodeItem& item);
    // Appends a constant with no operator; the common entry, so its usual case is inline.
    Position PushConstant(std::int64_t value, std::uint8_t size) {
        if (size == SIZE_BYTE && static_cast<std::uint64_t>(value) <= 0xFF)
            return PushByte(static_cast<std::uint8_t>(value));
        tail_ = NoTail;
        return PushSingle(value, size);
    }
    // Appends each byte as a BYTE constant, as PushConstant does; where the first is stored.
    // Not empty.
    Position PushBytes(std::span<const std::uint8_t> bytes) {
        const Position first = PushByte(bytes[0]);
        for (std::size_t i = 1; i < bytes.size(); ++i) PushByte(bytes[i]);
        return first;
    }
    // The next entry starts no run with the ones before (it begins a segment's run of entries,
    // which is read from its position).
    void EndRun() { tail_ = NoTail; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Entry index: from the nearest mark, a short walk.
    CodeItem operator[](std::size_t index) const;
    // The entry stored at at, and the position of the entry after it; not for a run's bytes.
    CodeItem Read(Position at, Position& next) const;
    // A record's kind and value change in place (binding); constants are not records, and a
    // short record keeps a value of 0.
    void Rewrite(Position at, std::uint8_t kind, std::int64_t value);
    // Bytes up to the end of the last entry.
    std::uint64_t StoredBytes() const { return end_; }

  private:
    static constexpr Position NoTail = ~Position{0};

    // A BYTE constant: it joins the single byte or the run stored last when both lie between
    // two marks and in room of the block a record would leave.
    Position PushByte(std::uint8_t b) {
        const auto offset = static_cast<std::size_t>(end_ % BlockSize);
        if (Little && tail_ != NoTail && offset != 0 && offset + 2 <= BlockSize - RecordBytes &&
            count_ % MarkEvery != 0) {
            std::uint8_t* t = blocks_.back().get() + tail_ % BlockSize;
            if (t[0] != RunTag) {
                const std::uint8_t first = t[0] == ByteTag ? 0 : t[1];
                t[0] = RunTag;
                t[1] = 2;
                t[2] = first;
                t[3] = b;
                end_ = tail_ + 4;
                ++count_;
                return tail_;
            }
            if (t[1] < MaxRun) {
                ++t[1];
                blocks_.back()[offset] = b;
                ++end_;
                ++count_;
                return tail_;
            }
        }
        tail_ = PushSingle(b, SIZE_BYTE);
        return tail_;
    }
    // A constant of its own: inline past the start of a block with room for a record and not
    // due a mark (no block or mark to add; it starts where the last entry ended).
    Position PushSingle(std::int64_t value, std::uint8_t size) {
        const auto offset = static_cast<std::size_t>(end_ % BlockSize);
        if (!Little || offset == 0 || offset > BlockSize - RecordBytes || size >= SizeFollows ||
            count_ % MarkEvery == 0) {
            CodeItem item;
            item.value = value;
            item.size = size;
            return PushEntry(item);
        }
        std::uint8_t* p = blocks_.back().get() + offset;
        const auto u = static_cast<std::uint64_t>(value);
        const bool ones = value < 0;
        const auto stored = static_cast<unsigned>((std::bit_width(ones ? ~u : u) + 7) / 8);
        p[0] = static_cast<std::uint8_t>(stored | (ones ? 0x10u : 0u) | (unsigned{size} << 5));
        std::memcpy(p + 1, &u, sizeof u);
        const Position at = end_;
        end_ += 1 + stored;
        ++count_;
        return at;
    }
    // push_back without ending a run.
    Position PushEntry(const CodeItem& item);

    template <typename T> static T Get(const std::uint8_t* p) {
        T v = 0;
        if constexpr (Little) {
            std::memcpy(&v, p, sizeof v);
        } else {
            for (std::size_t i = sizeof v; i-- > 0;) v = static_cast<T>((v << 8) | p[i]);
        }
        return v;
    }
    // The entry at p; the bytes it takes. A constant's value is read as a whole word: an entry
    // starts only where a record fits, and blocks start zeroed, so the bytes past a short
    // value are in the block and defined.
    static std::size_t Decode(const std::uint8_t* p, CodeItem& item) {
        if (p[0] == RecordTag) {
            item.kind = p[1];
            item.size = p[2];
            item.op = p[3];
            item.value = static_cast<std::int64_t>(Get<std::uint64_t>(p + 4));
            item.ref = static_cast<std::int32_t>(Get<std::uint32_t>(p + 12));
            return RecordBytes;
        }
        if (p[0] == ShortRecordTag) {
            item.kind = p[1];
            item.size = p[2];
            item.ref = static_cast<std::int32_t>(Get<std::uint32_t>(p + 3));
            return ShortRecordBytes;
        }
        const std::size_t stored = p[0] & 0x0Fu;
        const bool ones = (p[0] & 0x10u) != 0;
        std::size_t n = 1;
        item.size = static_cast<std::uint8_t>(p[0] >> 5);
        if (item.size == SizeFollows) item.size = p[n++];
        std::uint64_t v = Get<std::uint64_t>(p + n);
        if (stored < 8) {
            const std::uint64_t above = ~std::uint64_t{0} << (8 * stored);
            v = ones ? v | above : v & ~above;
        }
        item.value = static_cast<std::int64_t>(v);
        return n + stored;
    }
    const std::uint8_t* At(Position at) const {
        return blocks_[static_cast<std::size_t>(at / BlockSize)].get() + at % BlockSize;
    }
    // An entry only starts where the whole of the largest one fits.
    static Position Aligned(Position at) {
        return BlockSize - at % BlockSize < RecordBytes ? (at / BlockSize + 1) * BlockSize : at;
    }

    std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
    std::vector<Position> marks_; // position of every MarkEvery-th entry
    Position end_ = 0;
    std::size_t count_ = 0;
    Position tail_ = NoTail; // the last entry, when a BYTE constant of 0 to 255 may join it
};

// An entry's reference. Its name is kept in the list's RefNames, up to the next ref's name;
// the scopes it resolves in are a pair in the list's RefScopes, shared by the refs made one
// after another in one source.
struct CodeRef {
    std::int64_t location = 0;  // the entry's own location in the labels' space
    CodeStore::Position at = 0; // where the entry is stored
    std::uint64_t nameAt = 0;   // where its name begins in RefNames
    // Identifier, or segment for kinds 64 and 65; -1 = not yet known. 32 bits: no table of
    // the engine comes near 2^31 records.
    std::int32_t index = -1;
    std::uint32_t scopes = 0; // index into RefScopes
};

struct SegmentRun {
    std::int64_t firstEntry = 0;
    std::int64_t segment = 0;
    CodeStore::Position firstAt = 0;
};

struct CodeListModule {
    CodeStore CodeList;
    // Blocks rather than one array: refs keep their addresses.
    std::deque<CodeRef> Refs;
    std::string RefNames; // the names of the refs, one after another
    // The scopes of the sources that made the refs; the first pair is for refs made without.
    std::vector<IdentScopes> RefScopes = std::vector<IdentScopes>(1);
    std::vector<SegmentRun> Runs;
    std::int64_t EntryBytes = 0; // the bytes all entries write, for sizing the segment data
    // Late resolution: refs never tried yet, and refs waiting for an identifier that their
    // lookup could find; only identifiers added since the last resolution can bind them.
    NameWaitList Waits;
    std::vector<std::int64_t> Tries; // scratch of ResolveCodeListNames

    std::int64_t CodeListCount() const { return static_cast<std::int64_t>(CodeList.size()); }
    // Appends a ref named name; its index.
    std::int32_t AddRef(const CodeRef& ref, std::string_view name);
    std::string_view RefName(std::size_t ref) const;
    // The index of a pair of scopes in RefScopes: the last one's when it is the same.
    std::uint32_t ScopesIndex(IdentScopes at);
    const IdentScopes& ScopesOf(const CodeRef& ref) const { return RefScopes[ref.scopes]; }
};

// An entry with every field, as the engine table viewer shows it.
struct TCodeList {
    std::int64_t segment = 0;
    std::int64_t dataTypeId = 0;
    std::string identName;
    std::int64_t identIndex = -1;
    std::uint8_t sizeCode = 0;
    std::uint8_t sizeCode2 = 0;
    std::int64_t value = 0;
    std::int64_t value2 = 0;
    std::uint8_t op = 0;
    std::int64_t stringStart = 0;
    std::int64_t stringLength = 0;
};

// Bytes of an item of size code 1-6; 0 for any other code.
inline std::int64_t SizeCodeBytes(std::int32_t sizeCode) {
    static constexpr std::int64_t bytes[] = {0, 1, 2, 4, 8, 6, 10};
    return sizeCode >= 1 && sizeCode <= 6 ? bytes[sizeCode] : 0;
}
// Size code of a type word (BYTE .. TENBYTE), 0 for any other word.
std::int32_t TypeWordCode(std::string_view word);

void ResetCodeList(CodeListModule& c);
TCodeList CodeEntry(const CodeListModule& c, std::int64_t index);
// The viewer's label of a data type id ("VALUE", "RELATIVE", ...); empty when it has none.
std::string_view CodeKindLabel(std::int64_t kind);
// The last entry's ref resolves in the given scopes rather than in its source's.
void UseScopesForLastRef(CodeListModule& c, std::int64_t scope, std::int64_t outerScope);

// An entry of any kind; identIndex is the identifier, or the segment of kinds 64 and 65.
struct CodeRecordArgs {
    std::string_view name;
    std::int32_t sizeCode = 0;
    std::int32_t op = 0;
    std::int64_t constant = 0;
    std::int64_t identIndex = -1;
    std::int32_t kind = CODE_VALUE;
};

// Appends an entry to c for the active segment and moves its location counter (and the open
// section's offset); src gives a ref the scopes it resolves in. False (and a statement error)
// when there is no segment or the segment would pass the size limit.
bool AddCodeItem(Engine& e, CodeListModule& c, SegmentModule& segs, SectionState& section,
                 const SourceModule& src, const CodeRecordArgs& args);
// A plain constant: AddCodeItem's VALUE entry with no operator, by its own short path.
bool EmitValueItem(Engine& e, CodeListModule& c, SegmentModule& segs, SectionState& section,
                   std::int32_t sizeCode, std::int64_t value);
// Each byte a BYTE constant, as that many EmitValueItem calls place them, with the segment
// looked up once; false after the message for the first one refused.
bool EmitByteItems(Engine& e, CodeListModule& c, SegmentModule& segs, SectionState& section,
                   std::span<const std::uint8_t> bytes);
// The same on e's list, segments and section, for the modules that reach them through e
// (bound at the top, Engine.cpp).
bool AddCodeItem(Engine& e, const CodeRecordArgs& args);
bool EmitValueItem(Engine& e, std::int32_t sizeCode, std::int64_t value);
bool EmitByteItems(Engine& e, std::span<const std::uint8_t> bytes);

// Binds entries whose names have become known, in the scopes of the sources that made them.
void ResolveCodeListNames(Engine& e, CodeListModule& c, IdentModule& idents);
void ResolveCodeListNames(Engine& e); // on e's list (Engine.cpp)

// The first part of building the output: pads every segment (fill, round), writes every segment's
// entries and then its padding into SegmentBytes in table order, checks the limits and
// logs each segment. Errors are fatal messages (counted); the caller stops the build when
// ErrorCount grew. Nothing happens without segments, or when it has run since the reset.
void MakeSegmentData(Engine& e, ErrorCounters& errors, const CodeListModule& c, SegmentModule& segs,
                     const IdentModule& idents, const ValuePoolModule& pool);
void MakeSegmentData(Engine& e); // on e's state (Engine.cpp)

} // namespace engine
