#include "asmCode.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <span>

#include "asmConv.h"
#include "asmDisp.h"
#include "asmError.h"
#include "asmFunc.h"
#include "asmIdent.h"
#include "asmParse.h"
#include "asmSeg.h"
#include "asmSrc.h"

namespace engine {
namespace {

// Entries and refs are indexed by 32 bits; a list this long is far beyond any segment limit.
constexpr std::int64_t MaxEntries = std::numeric_limits<std::int32_t>::max();

std::int64_t SegmentOfEntry(const CodeListModule& c, std::int64_t entry) {
    auto it =
        std::upper_bound(c.Runs.begin(), c.Runs.end(), entry,
                         [](std::int64_t v, const SegmentRun& r) { return v < r.firstEntry; });
    return it == c.Runs.begin() ? -1 : std::prev(it)->segment;
}

// An operator applied while resolving or building: a zero divisor is fatal there.
std::int64_t ApplyLate(Engine& e, std::int32_t op, std::int64_t left, std::int64_t right) {
    if (right == 0 && (op == OP_DIV || op == OP_MOD)) {
        ReportAsmFatal(e, op == OP_DIV ? "Divide by 0!" : "Modulo by 0!");
        return left;
    }
    return ApplyOperator(e, op, left, right);
}

// The address an identifier stands for; an INTEGER equate stands for its value.
std::int64_t TargetOf(const TIdent& id) {
    if (id.type == IdentType::EQUATE && id.equateType == EquateType::INTEGER) return id.value;
    return id.offset;
}

void Bind(Engine& e, CodeListModule& c, const IdentModule& idents, CodeRef& ref,
          std::int64_t identIndex) {
    CodeStore::Position next = 0;
    CodeItem item = c.CodeList.Read(ref.at, next);
    ref.index = static_cast<std::int32_t>(identIndex);
    const TIdent& id = Ident(idents, identIndex);
    switch (item.kind) {
    case CODE_RELATIVE:
        item.kind = CODE_RELATIVE_ID;
        break;
    case CODE_MEMORY:
        item.kind = CODE_MEMORY_ID;
        break;
    case CODE_EQU_OFFSET:
    case CODE_EQU_SIZE: {
        const std::int64_t base = item.kind == CODE_EQU_OFFSET ? id.offset : id.size;
        item.value = ApplyLate(e, item.op, base, item.value);
        item.kind = CODE_VALUE;
        break;
    }
    default:
        return;
    }
    c.CodeList.Rewrite(ref.at, item.kind, item.value);
}

} // namespace

namespace {

// Little-endian words. A constant's value is written as a whole word: an entry starts only
// where a record fits, so the bytes past a short value are in the block.
template <typename T> void Put(std::uint8_t* p, T v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, sizeof v);
    } else {
        for (std::size_t i = 0; i < sizeof v; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

} // namespace

CodeStore::Position CodeStore::push_back(const CodeItem& item) {
    tail_ = NoTail;
    return PushEntry(item);
}

CodeStore::Position CodeStore::PushEntry(const CodeItem& item) {
    const Position at = Aligned(end_);
    if (at / BlockSize >= blocks_.size())
        blocks_.push_back(std::make_unique<std::uint8_t[]>(BlockSize));
    if (count_ % MarkEvery == 0) marks_.push_back(at);
    auto* p = blocks_.back().get() + at % BlockSize;
    std::size_t n = 0;
    if (item.kind == CODE_VALUE && item.ref < 0 && item.op == 0) {
        const auto u = static_cast<std::uint64_t>(item.value);
        const bool ones = item.value < 0;
        const std::uint64_t above = ones ? ~u : u;
        const auto stored = static_cast<std::size_t>((std::bit_width(above) + 7) / 8);
        const bool sizeInTag = item.size < SizeFollows;
        p[0] = static_cast<std::uint8_t>(stored | (ones ? 0x10u : 0u) |
                                         ((sizeInTag ? item.size : SizeFollows) << 5));
        n = 1;
        if (!sizeInTag) p[n++] = item.size;
        Put<std::uint64_t>(p + n, u);
        n += stored;
    } else if (item.ref >= 0 && item.value == 0 && item.op == 0 && item.kind != CODE_EQU_OFFSET &&
               item.kind != CODE_EQU_SIZE) {
        // Binding gives these another kind only; an OFFSET or SIZE equate's entry becomes a
        // constant of its value.
        p[0] = ShortRecordTag;
        p[1] = item.kind;
        p[2] = item.size;
        Put<std::uint32_t>(p + 3, static_cast<std::uint32_t>(item.ref));
        n = ShortRecordBytes;
    } else {
        p[0] = RecordTag;
        p[1] = item.kind;
        p[2] = item.size;
        p[3] = item.op;
        Put<std::uint64_t>(p + 4, static_cast<std::uint64_t>(item.value));
        Put<std::uint32_t>(p + 12, static_cast<std::uint32_t>(item.ref));
        n = RecordBytes;
    }
    end_ = at + n;
    ++count_;
    return at;
}

CodeItem CodeStore::Read(Position at, Position& next) const {
    CodeItem item;
    next = Aligned(at + Decode(At(at), item));
    return item;
}

CodeItem CodeStore::operator[](std::size_t index) const {
    Cursor cursor(*this, marks_[index / MarkEvery]);
    for (std::size_t k = index % MarkEvery; k > 0; --k) cursor.Next();
    return cursor.Next();
}

void CodeStore::Rewrite(Position at, std::uint8_t kind, std::int64_t value) {
    auto* p = blocks_[static_cast<std::size_t>(at / BlockSize)].get() + at % BlockSize;
    if (p[0] == ShortRecordTag && value == 0) p[1] = kind;
    if (p[0] != RecordTag) return;
    p[1] = kind;
    Put<std::uint64_t>(p + 4, static_cast<std::uint64_t>(value));
}

std::int32_t CodeListModule::AddRef(const CodeRef& ref, std::string_view name) {
    Refs.push_back(ref);
    Refs.back().nameAt = RefNames.size();
    RefNames.append(name);
    return static_cast<std::int32_t>(Refs.size() - 1);
}

std::uint32_t CodeListModule::ScopesIndex(IdentScopes at) {
    const IdentScopes& last = RefScopes.back();
    if (last.scope != at.scope || last.outer != at.outer) RefScopes.push_back(at);
    return static_cast<std::uint32_t>(RefScopes.size() - 1);
}

std::string_view CodeListModule::RefName(std::size_t ref) const {
    const std::uint64_t begin = Refs[ref].nameAt;
    const std::uint64_t end = ref + 1 < Refs.size() ? Refs[ref + 1].nameAt : RefNames.size();
    return std::string_view(RefNames).substr(begin, end - begin);
}

std::int32_t TypeWordCode(std::string_view word) {
    if (word == "BYTE") return SIZE_BYTE;
    if (word == "WORD") return SIZE_WORD;
    if (word == "DWORD") return SIZE_DWORD;
    if (word == "QWORD") return SIZE_QWORD;
    if (word == "FARPTR") return SIZE_FARPTR;
    if (word == "TENBYTE") return SIZE_TENBYTE;
    return SIZE_NONE;
}

void ResetCodeList(CodeListModule& c) {
    c = CodeListModule{};
}

void UseScopesForLastRef(CodeListModule& c, std::int64_t scope, std::int64_t outerScope) {
    c.Refs.back().scopes = c.ScopesIndex({scope, outerScope});
}

std::string_view CodeKindLabel(std::int64_t kind) {
    switch (kind) {
    case CODE_VALUE:
        return "VALUE";
    case CODE_RELATIVE:
        return "RELATIVE";
    case CODE_RELATIVE_ID:
        return "RELATIVE [ID]";
    case CODE_MEMORY:
        return "MEMORY";
    case CODE_MEMORY_ID:
        return "MEMORY [ID]";
    case CODE_EQU_OFFSET:
        return "EQU. OFFSET";
    case CODE_EQU_SIZE:
        return "EQU. SIZE";
    case CODE_SEG_OFFSET:
        return "GET SEG. OFFSET";
    case CODE_END:
        return "END";
    case CODE_RESET_SEG:
        return "RESET SEG";
    default:
        return {};
    }
}

TCodeList CodeEntry(const CodeListModule& c, std::int64_t index) {
    const CodeItem item = c.CodeList[static_cast<std::size_t>(index)];
    TCodeList out;
    out.segment = SegmentOfEntry(c, index);
    out.dataTypeId = item.kind;
    out.sizeCode = item.size;
    out.value = item.value;
    out.op = item.op;
    if (item.ref >= 0) {
        const auto r = static_cast<std::size_t>(item.ref);
        out.identName = c.RefName(r);
        out.identIndex = c.Refs[r].index;
    }
    return out;
}

namespace {

// Out of line: building the message would make every entry's path set up a frame for it.
[[gnu::noinline]] void ReportSizeLimit(Engine& e, const TSegment& seg) {
    ReportAsmError(e, "Size limit exceeded [" + seg.name + "]!");
}

[[gnu::noinline]] void ReportNoSegment(Engine& e) {
    ReportAsmError(e, "Undefined segment [Can not write data]!");
}

// The active segment that entries go to; nullptr after the message when there is none.
TSegment* TargetSegment(Engine& e, SegmentModule& segs, const SectionState& section,
                        std::int64_t& index) {
    const std::int64_t a = ActiveSegment(segs, section);
    auto& table = segs.SegmentTable;
    if (a < 0 || static_cast<std::uint64_t>(a) >= table.size()) {
        ReportNoSegment(e);
        return nullptr;
    }
    index = a;
    return &table[static_cast<std::size_t>(a)];
}

// Where an entry goes: the active segment with room for it, and whether it starts a run.
struct EntrySlot {
    TSegment* seg = nullptr; // nullptr after the message when there is no room
    std::int64_t segment = -1;
    bool newRun = false;
};

[[gnu::noinline]] void AddRun(CodeListModule& c, std::int64_t segment) {
    c.CodeList.EndRun();
    c.Runs.push_back({c.CodeListCount(), segment, 0});
}

// Whether the next entry starts a run: the list's first, or the first after another segment's.
bool StartRun(CodeListModule& c, std::int64_t segment) {
    if (!c.Runs.empty() && c.Runs.back().segment == segment) return false;
    AddRun(c, segment);
    return true;
}

// The slot of an entry of bytes when it fits in the active segment and in the list.
EntrySlot OpenEntry(Engine& e, CodeListModule& c, SegmentModule& segs, const SectionState& section,
                    std::int64_t bytes) {
    EntrySlot slot;
    slot.seg = TargetSegment(e, segs, section, slot.segment);
    if (slot.seg == nullptr) return slot;
    if (slot.seg->size > SizeLimit - bytes || c.CodeListCount() >= MaxEntries) {
        ReportSizeLimit(e, *slot.seg);
        slot.seg = nullptr;
        return slot;
    }
    slot.newRun = StartRun(c, slot.segment);
    return slot;
}

// Entries of n bytes were stored from at into the slot's segment: the run, the location
// counter (and the open section's offset) move on.
void Placed(CodeListModule& c, SectionState& section, const EntrySlot& slot, CodeStore::Position at,
            std::int64_t n) {
    if (slot.newRun) c.Runs.back().firstAt = at;
    c.EntryBytes += n;
    AdvanceSection(section, n);
    slot.seg->size += n;
    slot.seg->generated += n;
}

// An entry with a ref or an operator, in its slot.
void AddRecordItem(CodeListModule& c, SegmentModule& segs, SectionState& section,
                   const SourceModule& src, const EntrySlot& slot, const CodeRecordArgs& args) {
    CodeItem item;
    item.value = args.constant;
    item.kind = static_cast<std::uint8_t>(args.kind);
    item.size = static_cast<std::uint8_t>(args.sizeCode);
    item.op = static_cast<std::uint8_t>(args.op);
    if (args.kind != CODE_VALUE) {
        CodeRef ref;
        ref.index = static_cast<std::int32_t>(args.identIndex);
        ref.scopes = c.ScopesIndex({CurrentSource(src).scope, OuterSource(src).scope});
        ref.location = LocationCounter(segs, section, false);
        item.ref = c.AddRef(ref, args.name);
        const bool named = args.kind == CODE_RELATIVE || args.kind == CODE_MEMORY ||
                           args.kind == CODE_EQU_OFFSET || args.kind == CODE_EQU_SIZE;
        if (named && args.identIndex < 0) AddFreshItem(c.Waits, item.ref);
    }
    const CodeStore::Position at = c.CodeList.push_back(item);
    if (item.ref >= 0) c.Refs.back().at = at;
    Placed(c, section, slot, at, SizeCodeBytes(args.sizeCode));
}

} // namespace

bool AddCodeItem(Engine& e, CodeListModule& c, SegmentModule& segs, SectionState& section,
                 const SourceModule& src, const CodeRecordArgs& args) {
    if (args.kind == CODE_VALUE && args.op == OP_NONE)
        return EmitValueItem(e, c, segs, section, args.sizeCode, args.constant);
    const EntrySlot slot = OpenEntry(e, c, segs, section, SizeCodeBytes(args.sizeCode));
    if (slot.seg == nullptr) return false;
    AddRecordItem(c, segs, section, src, slot, args);
    return true;
}

bool EmitValueItem(Engine& e, CodeListModule& c, SegmentModule& segs, SectionState& section,
                   std::int32_t sizeCode, std::int64_t value) {
    const std::int64_t bytes = SizeCodeBytes(sizeCode);
    const EntrySlot slot = OpenEntry(e, c, segs, section, bytes);
    if (slot.seg == nullptr) return false;
    Placed(c, section, slot, c.CodeList.PushConstant(value, static_cast<std::uint8_t>(sizeCode)),
           bytes);
    return true;
}

bool EmitByteItems(Engine& e, CodeListModule& c, SegmentModule& segs, SectionState& section,
                   std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return true;
    EntrySlot slot;
    slot.seg = TargetSegment(e, segs, section, slot.segment);
    if (slot.seg == nullptr) return false;
    // The entries that pass the checks one by one: each moves the size and the count by one.
    const std::int64_t room = std::min(SizeLimit - slot.seg->size, MaxEntries - c.CodeListCount());
    const std::size_t fit = room <= 0 ? 0 : std::min(bytes.size(), static_cast<std::size_t>(room));
    if (fit > 0) {
        slot.newRun = StartRun(c, slot.segment);
        Placed(c, section, slot, c.CodeList.PushBytes(bytes.first(fit)),
               static_cast<std::int64_t>(fit));
    }
    if (fit == bytes.size()) return true;
    ReportSizeLimit(e, *slot.seg);
    return false;
}

void ResolveCodeListNames(Engine& e, CodeListModule& c, IdentModule& idents) {
    ResolvePendingEquates(e, idents);
    // Refs never tried, and refs waiting for an identifier defined since; in list order.
    if (!TakeItemsToTry(idents, c.Waits, c.Tries)) return;
    for (const std::int64_t r : c.Tries) {
        CodeRef& ref = c.Refs[static_cast<std::size_t>(r)];
        if (ref.index >= 0) continue;
        const std::string_view name = c.RefName(static_cast<std::size_t>(r));
        const IdentScopes at = c.ScopesOf(ref);
        const std::int64_t idx = LookupIdentFrom(idents, name, at.scope, at.outer);
        if (idx >= 0)
            Bind(e, c, idents, c.Refs[static_cast<std::size_t>(r)], idx);
        else
            WaitForIdent(c.Waits, name, at.scope, at.outer, r);
    }
}

namespace {

// head, the name and "]!".
std::string Named(std::string_view head, std::string_view name) {
    std::string m;
    m.reserve(head.size() + name.size() + 2);
    return m.append(head).append(name).append("]!");
}

// Writes into out, sized while it writes beyond the bytes written by a word: a value of up to
// eight bytes is stored as a whole word.
struct SegmentWriter {
    static constexpr std::size_t Slack = 8;
    Engine& e;
    ErrorCounters& errors;
    const CodeListModule& code;
    const SegmentModule& segs;
    const IdentModule& idents;
    std::vector<std::uint8_t>& out;
    std::size_t at = 0; // bytes written

    // The n bytes of value at p; past them. Up to eight bytes are stored as a whole word.
    static std::uint8_t* Store(std::uint8_t* p, std::int64_t value, std::int64_t n) {
        if (n <= 8) {
            // The low bytes of the value, little-endian; only ten bytes need the sign fill.
            const auto u = static_cast<std::uint64_t>(value);
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(p, &u, sizeof u);
            } else {
                for (std::int64_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(u >> (8 * i));
            }
            return p + n;
        }
        const zfs::ConvBuffer b = zfs::SplitInt64(value);
        return std::copy(b.begin(), b.begin() + n, p);
    }
    void Write(std::int64_t value, std::int64_t n) {
        at = static_cast<std::size_t>(Store(out.data() + at, value, n) - out.data());
    }
    void Put(std::uint8_t b) { out[at++] = b; }

    // The relative field of n bytes at loc for target t; false after its message.
    bool Relative(std::int64_t t, std::int64_t loc, std::int64_t n, std::string_view name,
                  std::int64_t& value) {
        const int w = n == 1 ? 0 : n == 2 ? 1 : 2;
        static constexpr std::uint64_t K[] = {255, 65534, 4294967292ull};
        static constexpr std::uint64_t Low[] = {128, 32768, 2147483648ull};
        static constexpr std::uint64_t High[] = {127, 32767, 2147483647ull};
        static const char* const Messages[] = {"8-bit Relative Address out of range [",
                                               "16-bit Relative Address out of range [",
                                               "32-bit Relative Address out of range ["};
        bool ok;
        if (loc > t) {
            const std::uint64_t back =
                static_cast<std::uint64_t>(loc) - static_cast<std::uint64_t>(t);
            ok = back <= K[w] && K[w] - back >= Low[w];
            value = static_cast<std::int64_t>(K[w] - back);
        } else {
            const std::uint64_t ahead =
                static_cast<std::uint64_t>(t) - static_cast<std::uint64_t>(loc);
            const std::uint64_t un = static_cast<std::uint64_t>(n);
            ok = ahead < un || ahead - un <= High[w];
            value = static_cast<std::int64_t>(ahead - un);
        }
        if (!ok) ReportAsmFatal(e, Named(Messages[w], name));
        return ok;
    }

    bool WidthOk(std::int64_t n) {
        if (n <= 4) return true;
        ReportAsmFatal(e, "Only 8-, 16- or 32-bit Relative addresses allowed!");
        return false;
    }

    // The identifier an entry names: its stored index, or found by name now.
    std::int64_t Lookup(const CodeRef& ref, std::string_view name) {
        const IdentScopes& at = code.ScopesOf(ref);
        const std::int64_t idx = LookupIdentFrom(idents, name, at.scope, at.outer);
        if (idx < 0) ReportAsmFatal(e, Named("Identifier not found [", name));
        return idx;
    }

    std::int64_t Combine(const CodeItem& item, std::int64_t base) {
        return item.op == OP_NONE ? base : ApplyLate(e, item.op, base, item.value);
    }

    bool SegmentIndexOk(const CodeRef& ref, std::string_view refName) {
        if (ref.index >= 0 && ref.index < segs.SegmentCount()) return true;
        const std::string name = refName.empty() ? std::to_string(ref.index) : std::string(refName);
        ReportAsmFatal(e, "Segment not found [" + name + "]!");
        return false;
    }

    // A relative field of n bytes to the entry's identifier.
    void RelativeEntry(const CodeItem& item, const CodeRef& ref, std::string_view name,
                       std::int64_t n) {
        const bool byIndex = item.kind == CODE_RELATIVE_ID;
        if (byIndex && (ref.index < 0 || ref.index >= idents.IdentCount())) {
            ReportAsmFatal(e, Named("Identifier not found [", name));
            return;
        }
        if (byIndex && !WidthOk(n)) return;
        const std::int64_t idx = byIndex ? ref.index : Lookup(ref, name);
        if (idx < 0) return;
        const TIdent& id = Ident(idents, idx);
        const std::int64_t t = Combine(item, TargetOf(id));
        if (StatementFailed(errors)) return;
        std::int64_t value = 0;
        if (!Relative(t, ref.location, n, byIndex ? std::string_view(id.name) : name, value))
            return;
        if (!byIndex && !WidthOk(n)) return;
        Write(value, n);
    }

    // The address of the entry's identifier in n bytes.
    void MemoryEntry(const CodeItem& item, const CodeRef& ref, std::string_view name,
                     std::int64_t n) {
        std::int64_t idx = ref.index;
        if (item.kind == CODE_MEMORY) {
            idx = Lookup(ref, name);
        } else if (idx < 0 || idx >= idents.IdentCount()) {
            ReportAsmFatal(e, Named("Identifier not found [", name));
            return;
        }
        if (idx < 0) return;
        const std::int64_t t = Combine(item, TargetOf(Ident(idents, idx)));
        if (!StatementFailed(errors)) Write(t, n);
    }

    // Writes one entry; false when it ends the segment's entries.
    bool Entry(const CodeItem& item, const std::vector<std::int64_t>& offsets) {
        const std::int64_t n = SizeCodeBytes(item.size);
        if (item.kind == CODE_VALUE) {
            Write(item.value, n);
            return true;
        }
        const CodeRef* ref =
            item.ref >= 0 ? &code.Refs[static_cast<std::size_t>(item.ref)] : nullptr;
        const std::string_view name =
            ref != nullptr ? code.RefName(static_cast<std::size_t>(item.ref)) : std::string_view();
        switch (item.kind) {
        case CODE_RELATIVE:
        case CODE_RELATIVE_ID:
            if (ref != nullptr) RelativeEntry(item, *ref, name, n);
            return true;
        case CODE_MEMORY:
        case CODE_MEMORY_ID:
            if (ref != nullptr) MemoryEntry(item, *ref, name, n);
            return true;
        case CODE_EQU_OFFSET:
        case CODE_EQU_SIZE:
            ReportAsmFatal(e, Named("Identifier not found [", name));
            return true;
        case CODE_SEG_OFFSET:
        case CODE_SEG_SIZE: {
            if (ref == nullptr || !SegmentIndexOk(*ref, name)) return true;
            const auto s = static_cast<std::size_t>(ref->index);
            const std::int64_t base =
                item.kind == CODE_SEG_OFFSET ? offsets[s] : segs.SegmentTable[s].size;
            const std::int64_t t = Combine(item, base);
            if (!StatementFailed(errors)) Write(t, n);
            return true;
        }
        case CODE_END:
            return false;
        case CODE_RESET_SEG:
            return true;
        default:
            ReportAsmFatal(e, "Invalid Code ID [" + std::to_string(item.kind) + "]!");
            return true;
        }
    }
};

// The pad bytes a segment gets after its data: up to its fill size, then to a multiple of its
// round size.
struct SegmentPad {
    std::int64_t fill = 0;
    std::int64_t round = 0;
};

// Pads every segment's size before any data is written, so that segment offsets and sizes are
// final; offsets gets the sum of the padded sizes before each segment. Padding never makes a
// segment, or all of them together, pass the size limit.
std::vector<SegmentPad> PadSegmentSizes(Engine& e, SegmentModule& segs,
                                        std::vector<std::int64_t>& offsets) {
    auto& table = segs.SegmentTable;
    std::vector<SegmentPad> pads(table.size());
    offsets.assign(table.size(), 0);
    std::int64_t total = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        TSegment& s = table[i];
        std::int64_t size = s.size;
        SegmentPad pad;
        if (s.fillSize > 0 && size < s.fillSize) {
            pad.fill = s.fillSize - size;
            size = s.fillSize;
        }
        if (s.roundSize > 0) {
            const std::int64_t r = size % s.roundSize;
            if (r > 0 && r < s.roundSize) {
                pad.round = s.roundSize - r;
                size += pad.round;
            }
        }
        if ((pad.fill > 0 || pad.round > 0) && (size > SizeLimit || total > SizeLimit - size)) {
            ReportAsmFatal(e, "Size limit exceeded [" + s.name + "]!");
            pad = {};
        }
        s.size = size;
        pads[i] = pad;
        offsets[i] = total;
        total = static_cast<std::int64_t>(static_cast<std::uint64_t>(total) +
                                          static_cast<std::uint64_t>(size));
    }
    return pads;
}

// The code list's runs chained by segment, keeping list order: first[s] is the first run of
// segment s, next[r] the run after r in the same segment, -1 at the end.
struct RunChains {
    std::vector<std::int64_t> first;
    std::vector<std::int64_t> next;
};

RunChains ChainRunsBySegment(const CodeListModule& c, std::size_t segments) {
    RunChains chains{std::vector<std::int64_t>(segments, -1),
                     std::vector<std::int64_t>(c.Runs.size(), -1)};
    for (std::size_t r = c.Runs.size(); r-- > 0;) {
        const auto s = static_cast<std::size_t>(c.Runs[r].segment);
        if (s >= segments) continue;
        chains.next[r] = chains.first[s];
        chains.first[s] = static_cast<std::int64_t>(r);
    }
    return chains;
}

// Writes the entries of segment s, each one statement, until its end entry.
void WriteSegmentEntries(SegmentWriter& writer, const RunChains& chains, std::size_t s,
                         const std::vector<std::int64_t>& offsets) {
    const CodeListModule& c = writer.code;
    for (std::int64_t r = chains.first[s]; r >= 0; r = chains.next[static_cast<std::size_t>(r)]) {
        const auto ru = static_cast<std::size_t>(r);
        const std::int64_t end =
            ru + 1 < c.Runs.size() ? c.Runs[ru + 1].firstEntry : c.CodeListCount();
        CodeStore::Cursor cursor(c.CodeList, c.Runs[ru].firstAt);
        for (std::int64_t k = c.Runs[ru].firstEntry; k < end; ++k) {
            // Constants have no message to give: no statement of their own.
            std::uint8_t* const from = writer.out.data() + writer.at;
            std::uint8_t* to = from;
            k += static_cast<std::int64_t>(cursor.PassConstants(
                static_cast<std::size_t>(end - k), [&to](std::int64_t value, std::uint8_t size) {
                    to = SegmentWriter::Store(to, value, SizeCodeBytes(size));
                }));
            writer.at += static_cast<std::size_t>(to - from);
            if (k == end) break;
            const StatementScope entry(writer.errors);
            if (!writer.Entry(cursor.Next(), offsets)) return;
        }
    }
}

// The pad bytes of a segment with output on: its pattern repeated, or zeros.
void AppendSegmentPad(const ValuePoolModule& pool, const TSegment& s, std::int64_t count,
                      SegmentWriter& out) {
    if (!s.output) return;
    std::int64_t pos = s.patternPosition;
    for (std::int64_t k = 0; k < count; ++k) {
        std::uint8_t b = 0;
        if (s.patternLength > 0) {
            if (pos < 0 || pos >= s.patternLength) pos = 0;
            b = PatternByte(pool, s, pos);
            if (++pos >= s.patternLength) pos = 0;
        }
        out.Put(b);
    }
}

} // namespace

void MakeSegmentData(Engine& e, ErrorCounters& errors, const CodeListModule& c, SegmentModule& segs,
                     const IdentModule& idents, const ValuePoolModule& pool) {
    const std::size_t count = segs.SegmentTable.size();
    // Made once: the sizes are raised as the data is made.
    if (count == 0 || !segs.SegmentByteStarts.empty()) return;
    DisplayMessage(e, "------ START MAKING SEGMENT DATA [" + TimeStampText(true) + "] ------");

    std::vector<std::int64_t> offsets;
    const std::vector<SegmentPad> pads = PadSegmentSizes(e, segs, offsets);
    const RunChains chains = ChainRunsBySegment(c, count);

    std::vector<std::uint8_t>& out = segs.SegmentBytes;
    // Sized once for all that can be written: no copies while it grows; cut to what was.
    std::uint64_t padBytes = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (segs.SegmentTable[i].output)
            padBytes += static_cast<std::uint64_t>(pads[i].fill + pads[i].round);
    SegmentWriter writer{e, errors, c, segs, idents, out, out.size()};
    out.resize(out.size() + static_cast<std::size_t>(c.EntryBytes) +
               static_cast<std::size_t>(padBytes) + SegmentWriter::Slack);
    segs.SegmentByteStarts.assign(1, static_cast<std::int64_t>(writer.at));
    for (std::size_t i = 0; i < count; ++i) {
        const StatementScope segment(errors);
        WriteSegmentEntries(writer, chains, i, offsets);
        const TSegment& s = segs.SegmentTable[i];
        AppendSegmentPad(pool, s, pads[i].fill + pads[i].round, writer);
        if (s.limit > 0 && s.size > s.limit)
            ReportAsmFatal(e, "Segment is larger than the limit [" + s.name + "]!");
        DisplayMessage(e, s.name + ", Size: " + std::to_string(s.generated) +
                              ", Total Size: " + std::to_string(s.size));
        segs.SegmentByteStarts.push_back(static_cast<std::int64_t>(writer.at));
    }
    out.resize(writer.at);
    DisplayMessage(e, "------ END MAKING SEGMENT DATA [" + TimeStampText(true) + "] ------");
}

} // namespace engine
