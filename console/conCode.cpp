// The code store: code items tagged with their segment, the six fixed segments with their
// location counters, the custom segment and the relocation table.
#include <algorithm>

#include "conAssembler.h"

namespace con {

void Assembler::ResetCodeStore() {
    SelectedSegment = 0;
    SegStates.fill(TSegState{});
    SegStates[0].WriteOut = true;
    settings_.OutputFillSize = 0;
    settings_.OutputSizeLimit = 0;
    settings_.HeaderKind = 0;
    codeItems_.clear();
    codeNames_.assign(1, std::string());
    codeBytes_.clear();
    foldStart_ = 0;
    codeNameIndex_.assign(1024, CodeNameSlot{});
    pendingRefs_.assign(1, {});
    relocTable_.clear();
    header_.Clear();
    images_.Clear();
}

std::uint32_t Assembler::CurrentLocation(bool withOrigin) const {
    if (!customSegName_.empty()) return customLocation_ + (withOrigin ? customOrigin_ : 0u);
    const TSegState& s = SegStates[SelectedSegment];
    return s.Location + (withOrigin ? s.Origin : 0u);
}

std::size_t Assembler::CodeNameSlotOf(std::string_view name, std::uint64_t hash) const {
    const std::size_t mask = codeNameIndex_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const CodeNameSlot& slot = codeNameIndex_[i];
        if (slot.index == 0 || (slot.hash == hash && WordIs(codeNames_[slot.index], name)))
            return i;
    }
}

std::uint32_t Assembler::NameIndexOf(std::string_view name) {
    if (name.empty()) return 0;
    const std::string_view key = name.substr(0, kMaxShort);
    const std::uint64_t hash = IndexHash(key);
    std::size_t at = CodeNameSlotOf(key, hash);
    if (codeNameIndex_[at].index != 0) return codeNameIndex_[at].index;
    const auto index = static_cast<std::uint32_t>(codeNames_.size());
    codeNames_.emplace_back(key);
    pendingRefs_.emplace_back();
    if (codeNames_.size() * 2 > codeNameIndex_.size()) {
        std::vector<CodeNameSlot> old = std::move(codeNameIndex_);
        codeNameIndex_.assign(old.size() * 2, CodeNameSlot{});
        const std::size_t mask = codeNameIndex_.size() - 1;
        for (const CodeNameSlot& slot : old) {
            if (slot.index == 0) continue;
            std::size_t i = slot.hash & mask;
            while (codeNameIndex_[i].index != 0) i = (i + 1) & mask;
            codeNameIndex_[i] = slot;
        }
        at = CodeNameSlotOf(key, hash);
    }
    codeNameIndex_[at] = CodeNameSlot{hash, index};
    return index;
}

// The field of a reference to a record, as the output would write it; false when the output
// reports an error for it instead.
bool Assembler::ReferenceField(std::uint32_t kind, const TIdentData& d, std::uint8_t op,
                               std::uint32_t operand, std::uint32_t here, std::uint32_t& field) {
    if (d.kind == kStringEquate || d.kind == kMacroName) return false;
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
    if (segment == kCurrentSegment) segment = CurrentSegment();
    const std::uint32_t location =
        (segment == CurrentSegment()) ? CurrentLocation(false) : SegStates[segment % 6].Location;
    const bool resolved = (kind >= kRel8 && kind <= kRel32) || (kind >= kMem8 && kind <= kMem32);
    if (resolved && value2 < identDataCount_) {
        // Its record never changes, so the bytes are known now: a constant, which costs no
        // item once it joins a run.
        std::uint32_t field = 0;
        if (repeat == 1 && ReferenceField(kind, identData_[value2], op, value, location, field)) {
            kind = kCodeByte + (kind - 1) % 3;
            value = field;
            value2 = 0;
            op = 0;
        }
    }
    if (AppendToRun(segment, kind, value, repeat)) return;
    TCode item;
    item.Segment = segment;
    item.Kind = kind;
    // A reference resolved already names its record; only one that cannot be an address
    // shows its name, in the message of the output.
    const bool stillResolved =
        (kind >= kRel8 && kind <= kRel32) || (kind >= kMem8 && kind <= kMem32);
    const bool named = !stillResolved || value2 >= identDataCount_ ||
                       identData_[value2].kind == kStringEquate ||
                       identData_[value2].kind == kMacroName;
    item.Name = named ? NameIndexOf(name) : 0;
    item.Value = value;
    item.Value2 = value2;
    item.Op = op;
    item.Location = location;
    item.Repeat = repeat;
    const bool unresolved =
        (kind >= kRel8Name && kind <= kRel32Name) || (kind >= kMem8Name && kind <= kMem32Name);
    if (unresolved && item.Name != 0) {
        pendingRefs_[item.Name].push_back(static_cast<std::uint32_t>(codeItems_.size()));
    }
    codeItems_.push_back(item);
}

bool Assembler::AlignSegment(std::uint8_t segment, std::uint32_t n) {
    if (n <= 1) return true; // ROUND 0 and ROUND 1 place nothing
    // Inside a custom segment the alignment is that of its own location counter.
    const bool custom = !customSegName_.empty() && segment == customSegTarget_;
    const std::uint32_t location = custom ? customLocation_ : SegStates[segment].Location;
    const std::uint32_t r = location % n;
    if (r == 0) return true;
    return FillSegmentTo(segment, location + (n - r));
}

bool Assembler::FillSegmentTo(std::uint8_t segment, std::uint32_t target) {
    const bool custom = !customSegName_.empty() && segment == customSegTarget_;
    TSegState& s = SegStates[segment];
    const std::uint32_t location = custom ? customLocation_ : s.Location;
    if (location >= target) return true;
    const std::uint32_t n = target - location;
    if (!CheckGrowth(segment, n)) return false;
    EmitCode(segment, kCodeByte, {}, 0, 0, 0, n);
    if (custom) customLocation_ += n;
    s.Location += n;
    s.ByteCount += n;
    return true;
}

void Assembler::AddRelocEntry(std::uint8_t segment, std::uint32_t location) {
    relocTable_.push_back(TReloc{segment, location});
}

namespace {
// Repeats larger than this stay items of their own: they are compact already.
constexpr std::uint32_t kFoldLimit = 64;

std::uint32_t ConstantSize(std::uint32_t kind) {
    return kind == kCodeByte ? 1 : kind == kCodeWord ? 2 : kind == kCodeDword ? 4 : 0;
}
} // namespace

bool Assembler::AppendToAnyRun(std::uint8_t segment, std::uint32_t kind, std::uint32_t value,
                               std::uint32_t repeat) {
    const std::uint32_t size = ConstantSize(kind);
    if (size == 0 || repeat > kFoldLimit / size || codeItems_.empty()) return false;
    TCode* last = &codeItems_.back();
    if (last->Kind != kCodeRun || last->Segment != segment ||
        last->Value + last->Value2 != codeBytes_.size()) {
        // Once the source loop has folded every item so far, a constant after them starts a
        // run at once.
        if (foldStart_ == 0 || foldStart_ != codeItems_.size()) return false;
        TCode fresh;
        fresh.Segment = segment;
        fresh.Kind = kCodeRun;
        fresh.Value = static_cast<std::uint32_t>(codeBytes_.size());
        fresh.Location = CurrentLocation(false);
        codeItems_.push_back(fresh);
        foldStart_ = codeItems_.size();
        last = &codeItems_.back();
    }
    TCode& run = *last;
    if (size == 1 && repeat == 1) {
        codeBytes_.push_back(static_cast<char>(value));
    } else {
        char bytes[4];
        for (std::uint32_t b = 0; b < size; ++b) bytes[b] = static_cast<char>(value >> (8 * b));
        for (std::uint32_t r = 0; r < repeat; ++r) codeBytes_.append(bytes, size);
    }
    run.Value2 += size * repeat;
    return true;
}

void Assembler::FoldNewItems() {
    // Items that are no constants would all go back where they are (a reference of a line
    // with no constant after it, the usual case).
    const auto from = codeItems_.begin() + static_cast<std::ptrdiff_t>(foldStart_);
    if (std::none_of(from, codeItems_.end(),
                     [](const TCode& item) { return ConstantSize(item.Kind) != 0; })) {
        foldStart_ = codeItems_.size();
        return;
    }
    // The items after foldStart_ are taken out and appended again: constants join the last
    // run or start one, other items keep their order.
    std::vector<TCode>& tail = foldTail_;
    tail.assign(from, codeItems_.end());
    codeItems_.resize(foldStart_);
    std::uint32_t index = static_cast<std::uint32_t>(foldStart_);
    for (const TCode& item : tail) {
        if (!AppendToRun(item.Segment, item.Kind, item.Value, item.Repeat)) {
            if (ConstantSize(item.Kind) != 0 &&
                item.Repeat <= kFoldLimit / ConstantSize(item.Kind)) {
                TCode fresh;
                fresh.Segment = item.Segment;
                fresh.Kind = kCodeRun;
                fresh.Value = static_cast<std::uint32_t>(codeBytes_.size());
                fresh.Location = item.Location;
                codeItems_.push_back(fresh);
                AppendToRun(item.Segment, item.Kind, item.Value, item.Repeat);
            } else {
                MoveCodeItem(item, index);
            }
        }
        ++index;
    }
    foldStart_ = codeItems_.size();
}

void Assembler::MoveCodeItem(const TCode& item, std::uint32_t from) {
    // A reference waiting for its name is found again by its new place.
    const auto to = static_cast<std::uint32_t>(codeItems_.size());
    const bool pending = item.Name != 0 && ((item.Kind >= kRel8Name && item.Kind <= kRel32Name) ||
                                            (item.Kind >= kMem8Name && item.Kind <= kMem32Name));
    if (pending && to != from) {
        std::vector<std::uint32_t>& refs = pendingRefs_[item.Name];
        for (auto k = refs.rbegin(); k != refs.rend(); ++k) {
            if (*k == from) {
                *k = to;
                break;
            }
        }
    }
    codeItems_.push_back(item);
}

void Assembler::ResolveCodeName(const std::string& name, std::int32_t dataIndex) {
    if (name.empty()) return;
    const std::string_view key = std::string_view(name).substr(0, kMaxShort);
    const std::uint32_t n = codeNameIndex_[CodeNameSlotOf(key, IndexHash(key))].index;
    if (n == 0) return;
    for (std::uint32_t index : pendingRefs_[n]) {
        TCode& item = codeItems_[index];
        item.Value2 = static_cast<std::uint32_t>(dataIndex);
        item.Kind += 3;
    }
    std::vector<std::uint32_t>().swap(pendingRefs_[n]);
}

void Assembler::ResolveCodeNames() {
    for (std::size_t n = 1; n < pendingRefs_.size(); ++n) {
        std::vector<std::uint32_t>& refs = pendingRefs_[n];
        if (refs.empty()) continue;
        const std::int32_t index = FindIdent(codeNames_[n]);
        if (index < 0) continue;
        for (std::uint32_t item : refs) {
            TCode& code = codeItems_[item];
            code.Value2 = static_cast<std::uint32_t>(index);
            code.Kind += 3;
        }
        std::vector<std::uint32_t>().swap(refs);
    }
}

} // namespace con
