// The code store (conCode.h) and the assembler's operations that emit into it.
#include "conCode.h"

#include <algorithm>

#include "conAssembler.h"

namespace con {

void CodeStore::Clear() {
    selected_ = 0;
    segments_.fill(TSegState{});
    segments_[0].WriteOut = true;
    customName_.clear();
    customTarget_ = 0;
    customLocation_ = 0;
    customOrigin_ = 0;
    customUse32_ = false;
    items_.clear();
    itemsAdded_ = false;
    names_.assign(1, std::string());
    bytes_.clear();
    foldStart_ = 0;
    nameIndex_.Clear();
    pendingRefs_.assign(1, {});
    relocs_.clear();
}

void Assembler::ResetCodeStore() {
    code_.Clear();
    settings_.OutputFillSize = 0;
    settings_.OutputSizeLimit = 0;
    settings_.HeaderKind = 0;
    header_.Clear();
    images_.Clear();
}

std::uint32_t CodeStore::NameIndexOf(std::string_view name) {
    if (name.empty()) return 0;
    const std::string_view key = name.substr(0, kMaxShort);
    std::uint32_t& index = nameIndex_.Place(IndexHash(key), SameName(key));
    if (index == zfs::NameIndex::kEmpty) {
        index = static_cast<std::uint32_t>(names_.size());
        names_.emplace_back(key);
        pendingRefs_.emplace_back();
    }
    return index;
}

// The field of a reference to a record, as the output would write it; false when the output
// reports an error for it instead.
bool Assembler::ReferenceField(std::uint32_t kind, const TIdentData& d, std::uint8_t op,
                               std::uint32_t operand, std::uint32_t here, std::uint32_t& field) {
    if (!HasAddress(d)) return false;
    if ((op == 2 || op == 3) && operand == 0) return false; // divides by 0
    const std::uint32_t target =
        ApplyOperator(d.kind == kValueEquate ? d.value2 : d.value1, op, operand);
    if (kind >= kMem8) {
        field = target;
        return true;
    }
    const std::uint32_t width = (kind - 1) % 3;
    return RelativeField(target, here, width == 0 ? 1 : width == 1 ? 2 : 4, field);
}

void Assembler::EmitCode(std::uint8_t segment, std::uint32_t kind, std::string_view name,
                         std::uint32_t value, std::uint32_t value2, std::uint8_t op,
                         std::uint32_t repeat) {
    if (segment == kCurrentSegment) segment = code_.Current();
    const std::uint32_t location = (segment == code_.Current())
                                       ? code_.CurrentLocation(false)
                                       : code_.Segment(segment % 6).Location;
    if (IsResolvedKind(kind) && value2 < idents_.RecordCount()) {
        // Its record never changes, so the bytes are known now: a constant, which costs no
        // item once it joins a run.
        std::uint32_t field = 0;
        if (repeat == 1 &&
            ReferenceField(kind, idents_.Record(value2), op, value, location, field)) {
            kind = kCodeByte + (kind - 1) % 3;
            value = field;
            value2 = 0;
            op = 0;
        }
    }
    if (code_.AppendToRun(segment, kind, value, repeat)) return;
    TCode item;
    item.Segment = segment;
    item.Kind = kind;
    // A reference resolved already names its record; only one that cannot be an address
    // shows its name, in the message of the output.
    const bool named = !IsResolvedKind(kind) || value2 >= idents_.RecordCount() ||
                       !HasAddress(idents_.Record(value2));
    item.Name = named ? code_.NameIndexOf(name) : 0;
    item.Value = value;
    item.Value2 = value2;
    item.Op = op;
    item.Location = location;
    item.Repeat = repeat;
    code_.Append(item);
}

bool Assembler::AlignSegment(std::uint8_t segment, std::uint32_t n) {
    if (n <= 1) return true; // ROUND 0 and ROUND 1 place nothing
    // Inside a custom segment the alignment is that of its own location counter.
    const std::uint32_t location = code_.AlignedLocation(segment);
    const std::uint32_t r = location % n;
    if (r == 0) return true;
    return FillSegmentTo(segment, location + (n - r));
}

bool Assembler::FillSegmentTo(std::uint8_t segment, std::uint32_t target) {
    const std::uint32_t location = code_.AlignedLocation(segment);
    if (location >= target) return true;
    const std::uint32_t n = target - location;
    if (!CheckGrowth(segment, n)) return false;
    EmitCode(segment, kCodeByte, {}, 0, 0, 0, n);
    code_.Pad(segment, n);
    return true;
}

namespace {
// Repeats larger than this stay items of their own: they are compact already.
constexpr std::uint32_t kFoldLimit = 64;

std::uint32_t ConstantSize(std::uint32_t kind) {
    return kind == kCodeByte ? 1 : kind == kCodeWord ? 2 : kind == kCodeDword ? 4 : 0;
}
} // namespace

bool CodeStore::AppendToAnyRun(std::uint8_t segment, std::uint32_t kind, std::uint32_t value,
                               std::uint32_t repeat) {
    const std::uint32_t size = ConstantSize(kind);
    if (size == 0 || repeat > kFoldLimit / size || items_.empty()) return false;
    TCode* last = &items_.back();
    if (last->Kind != kCodeRun || last->Segment != segment ||
        last->Value + last->Value2 != bytes_.size()) {
        // Once the source loop has folded every item so far, a constant after them starts a
        // run at once.
        if (foldStart_ == 0 || foldStart_ != items_.size()) return false;
        TCode fresh;
        fresh.Segment = segment;
        fresh.Kind = kCodeRun;
        fresh.Value = static_cast<std::uint32_t>(bytes_.size());
        fresh.Location = CurrentLocation(false);
        items_.push_back(fresh);
        itemsAdded_ = true;
        foldStart_ = items_.size();
        last = &items_.back();
    }
    TCode& run = *last;
    if (size == 1 && repeat == 1) {
        bytes_.push_back(static_cast<char>(value));
    } else {
        char bytes[4];
        for (std::uint32_t b = 0; b < size; ++b) bytes[b] = static_cast<char>(value >> (8 * b));
        for (std::uint32_t r = 0; r < repeat; ++r) bytes_.append(bytes, size);
    }
    run.Value2 += size * repeat;
    return true;
}

void CodeStore::FoldNewItems() {
    // Items that are no constants would all go back where they are (a reference of a line
    // with no constant after it, the usual case).
    const auto from = items_.begin() + static_cast<std::ptrdiff_t>(foldStart_);
    if (std::none_of(from, items_.end(),
                     [](const TCode& item) { return ConstantSize(item.Kind) != 0; })) {
        foldStart_ = items_.size();
        return;
    }
    // The items after foldStart_ are taken out and appended again: constants join the last
    // run or start one, other items keep their order.
    std::vector<TCode>& tail = foldTail_;
    tail.assign(from, items_.end());
    items_.resize(foldStart_);
    std::uint32_t index = static_cast<std::uint32_t>(foldStart_);
    for (const TCode& item : tail) {
        if (!AppendToRun(item.Segment, item.Kind, item.Value, item.Repeat)) {
            if (ConstantSize(item.Kind) != 0 &&
                item.Repeat <= kFoldLimit / ConstantSize(item.Kind)) {
                TCode fresh;
                fresh.Segment = item.Segment;
                fresh.Kind = kCodeRun;
                fresh.Value = static_cast<std::uint32_t>(bytes_.size());
                fresh.Location = item.Location;
                items_.push_back(fresh);
                AppendToRun(item.Segment, item.Kind, item.Value, item.Repeat);
            } else {
                MoveItem(item, index);
            }
        }
        ++index;
    }
    foldStart_ = items_.size();
}

void CodeStore::MoveItem(const TCode& item, std::uint32_t from) {
    // A reference waiting for its name is found again by its new place.
    const auto to = static_cast<std::uint32_t>(items_.size());
    const bool pending = item.Name != 0 && IsPendingKind(item.Kind);
    if (pending && to != from) {
        std::vector<std::uint32_t>& refs = pendingRefs_[item.Name];
        for (auto k = refs.rbegin(); k != refs.rend(); ++k) {
            if (*k == from) {
                *k = to;
                break;
            }
        }
    }
    items_.push_back(item);
}

void CodeStore::Resolve(std::vector<std::uint32_t>& refs, std::int32_t dataIndex) {
    for (std::uint32_t index : refs) {
        TCode& item = items_[index];
        item.Value2 = static_cast<std::uint32_t>(dataIndex);
        item.Kind += 3;
    }
    std::vector<std::uint32_t>().swap(refs);
}

void CodeStore::ResolveName(std::string_view name, std::int32_t dataIndex) {
    if (name.empty()) return;
    const std::string_view key = name.substr(0, kMaxShort);
    const std::uint32_t n = nameIndex_.Find(IndexHash(key), SameName(key));
    if (n == zfs::NameIndex::kEmpty) return;
    Resolve(pendingRefs_[n], dataIndex);
}

void Assembler::ResolveCodeNames() {
    code_.ResolveNames([this](std::string_view name) { return idents_.Find(name); });
}

} // namespace con
