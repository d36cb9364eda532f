// ZeltoCon's code store: code items tagged with their segment, the bytes of constant runs,
// the six fixed segments with their location counters, the custom segment and the
// relocation table.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "NameIndex.h"
#include "conNames.h"

namespace con {

struct TSegState {
    std::uint32_t Location = 0; // label space; restarts at RESETSEG
    std::uint32_t Origin = 0;
    std::uint32_t Limit = 0;
    bool Use32 = false;
    bool WriteOut = false;
    std::uint32_t FillSize = 0;
    std::uint32_t RoundSize = 0;
    std::uint32_t ContentSize = 0;
    // Bytes the segment really holds, padding included; never reset.
    std::uint32_t ByteCount = 0;
};

enum CodeKind : std::uint32_t {
    kCodeByte = 1,
    kCodeWord = 2,
    kCodeDword = 3,
    kRel8Name = 4,
    kRel32Name = 6,
    kRel8 = 7,
    kRel32 = 9,
    kMem8Name = 10,
    kMem16Name = 11,
    kMem32Name = 12,
    kMem8 = 13,
    kMem32 = 15,
    kBase16 = 16,
    kBase32 = 22,
    kResetMark = 28,
    // Constant bytes folded from kinds 1 to 3: the run bytes [Value, Value + Value2).
    kCodeRun = 29,
};

struct TCode {
    std::uint8_t Segment = 0;
    std::uint8_t Op = 0;
    std::uint32_t Kind = 0;
    // Index of the name of a reference (CodeStore::NameOf); 0 = no name. A resolved
    // reference keeps it only when its record has no address (for the message); its kind
    // tells that it is resolved.
    std::uint32_t Name = 0;
    std::uint32_t Value = 0;
    std::uint32_t Value2 = 0;
    // Location counter (without origin) where the item began; relative items measure from it.
    std::uint32_t Location = 0;
    // The item stands for this many equal items in a row (repeats and padding).
    std::uint32_t Repeat = 1;
};

struct TReloc {
    std::uint8_t Segment = 0;
    std::uint32_t Location = 0; // byte position within the segment
};

inline constexpr std::uint8_t kCurrentSegment = 10;

// A reference whose name was found: Value2 is its record.
constexpr bool IsResolvedKind(std::uint32_t kind) {
    return (kind >= kRel8 && kind <= kRel32) || (kind >= kMem8 && kind <= kMem32);
}
// A reference that waits for its name.
constexpr bool IsPendingKind(std::uint32_t kind) {
    return (kind >= kRel8Name && kind <= kRel32Name) || (kind >= kMem8Name && kind <= kMem32Name);
}

// Bytes appended a few at a time. The storage grows by realloc, which moves a large block's
// pages rather than copying them into fresh ones.
class ByteBuffer {
  public:
    std::size_t size() const { return size_; }
    std::string_view View() const { return {data_.get(), size_}; }
    // Keeps the storage.
    void clear() { size_ = 0; }
    void push_back(char c) {
        if (size_ == capacity_) Grow(1);
        data_.get()[size_++] = c;
    }
    void append(const char* bytes, std::size_t n) {
        if (capacity_ - size_ < n) Grow(n);
        std::memcpy(data_.get() + size_, bytes, n);
        size_ += n;
    }
    // The first n (at most 8) of eight bytes: one copy of all eight into spare room.
    void AppendShort(const std::array<std::uint8_t, 8>& bytes, std::size_t n) {
        if (capacity_ - size_ < bytes.size()) Grow(bytes.size());
        std::memcpy(data_.get() + size_, bytes.data(), bytes.size());
        size_ += n;
    }

  private:
    void Grow(std::size_t n) {
        const std::size_t capacity = std::max({capacity_ * 2, size_ + n, std::size_t{4096}});
        void* grown = std::realloc(data_.get(), capacity);
        if (grown == nullptr) throw std::bad_alloc();
        static_cast<void>(data_.release());
        data_.reset(static_cast<char*>(grown));
        capacity_ = capacity;
    }
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    std::unique_ptr<char, Free> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

class CodeStore {
  public:
    CodeStore() { Clear(); }
    // A new run's store: the code segment selected and the only one written.
    void Clear();

    // ---- segments
    const TSegState& Segment(std::uint8_t segment) const { return segments_[segment]; }
    const std::array<TSegState, 6>& Segments() const { return segments_; }
    std::uint8_t Selected() const { return selected_; }
    void Select(std::uint8_t segment) { selected_ = segment; }
    // The segment that receives code: the custom segment's while one is open.
    std::uint8_t Current() const { return customName_.empty() ? selected_ : customTarget_; }
    std::uint32_t CurrentLocation(bool withOrigin) const {
        if (!customName_.empty()) return customLocation_ + (withOrigin ? customOrigin_ : 0u);
        const TSegState& s = segments_[selected_];
        return s.Location + (withOrigin ? s.Origin : 0u);
    }
    // The location counter that alignment and fill in the segment follow: inside a custom
    // segment its own.
    std::uint32_t AlignedLocation(std::uint8_t segment) const {
        return InCustom(segment) ? customLocation_ : segments_[segment].Location;
    }
    // n bytes of content.
    void Advance(std::uint8_t segment, std::uint32_t n) {
        TSegState& s = segments_[segment];
        if (!customName_.empty()) customLocation_ += n;
        s.Location += n;
        s.ContentSize += n;
        s.ByteCount += n;
    }
    // n bytes of padding (no content).
    void Pad(std::uint8_t segment, std::uint32_t n) {
        TSegState& s = segments_[segment];
        if (InCustom(segment)) customLocation_ += n;
        s.Location += n;
        s.ByteCount += n;
    }
    // The padding that finishes a segment once the source is done.
    void PadAtEnd(std::uint8_t segment, std::uint32_t n) {
        TSegState& s = segments_[segment];
        s.ByteCount += n;
        s.Location += n;
    }
    // Moves the label space of a segment (RESETSEG moves it to 0).
    void SetLocation(std::uint8_t segment, std::uint32_t location) {
        segments_[segment].Location = location;
    }
    // ORG, USE16 and USE32: of the custom segment while one is open.
    void SetOrigin(std::uint32_t origin) {
        (customName_.empty() ? segments_[selected_].Origin : customOrigin_) = origin;
    }
    void SetUse32(bool use32) {
        (customName_.empty() ? segments_[selected_].Use32 : customUse32_) = use32;
    }
    void SetRoundSize(std::uint8_t segment, std::uint32_t size) {
        segments_[segment].RoundSize = size;
    }
    // Of the selected segment.
    void SetLimit(std::uint32_t limit) { segments_[selected_].Limit = limit; }
    void SetFillSize(std::uint32_t size) { segments_[selected_].FillSize = size; }
    void SetWriteOut(bool write) { segments_[selected_].WriteOut = write; }
    // A memory model's settings of a segment.
    void SetModel(std::uint8_t segment, bool use32, std::uint32_t roundSize, bool write) {
        TSegState& s = segments_[segment];
        s.Use32 = use32;
        s.RoundSize = roundSize;
        s.WriteOut = write;
    }
    std::array<std::uint32_t, 6> ByteCounts() const {
        std::array<std::uint32_t, 6> counts{};
        for (std::size_t s = 0; s < 6; ++s) counts[s] = segments_[s].ByteCount;
        return counts;
    }

    // ---- the custom segment
    bool InCustom() const { return !customName_.empty(); }
    const std::string& CustomName() const { return customName_; }
    std::uint32_t CustomLocation() const { return customLocation_; }
    // Opens it within segment target, starting at the target's origin.
    void OpenCustom(const std::string& name, std::uint8_t target) {
        customTarget_ = target;
        customOrigin_ = segments_[target].Origin;
        customName_ = name;
        customLocation_ = 0;
        customUse32_ = false;
    }
    void CloseCustom() { customName_.clear(); }
    void RestartCustomLocation() { customLocation_ = 0; }

    // ---- items
    const std::deque<TCode>& Items() const { return items_; }
    // The bytes of the kCodeRun items.
    std::string_view RunBytes() const { return bytes_.View(); }
    std::string_view NameOf(const TCode& item) const { return names_[item.Name]; }
    // The index of a reference's name, made when new.
    std::uint32_t NameIndexOf(std::string_view name);
    // Appends an item; a reference that waits for its name is found again by it.
    void Append(const TCode& item) {
        if (IsPendingKind(item.Kind) && item.Name != 0) {
            pendingRefs_[item.Name].push_back(static_cast<std::uint32_t>(items_.size()));
        }
        items_.push_back(item);
        itemsAdded_ = true;
    }
    // Appends constant bytes to the last item when it is a run of the segment.
    bool AppendToRun(std::uint8_t segment, std::uint32_t kind, std::uint32_t value,
                     std::uint32_t repeat) {
        // Nearly every constant joins the open run of its segment: that needs none of the
        // general checks.
        if (kind >= kCodeByte && kind <= kCodeDword && repeat == 1 && !items_.empty()) {
            TCode& last = items_.back();
            if (last.Kind == kCodeRun && last.Segment == segment &&
                last.Value + last.Value2 == bytes_.size()) {
                const std::uint32_t size = kind == kCodeDword ? 4 : kind;
                for (std::uint32_t b = 0; b < size; ++b) {
                    bytes_.push_back(static_cast<char>(value >> (8 * b)));
                }
                last.Value2 += size;
                return true;
            }
        }
        return AppendToAnyRun(segment, kind, value, repeat);
    }
    // Appends a constant of kind kCodeByte to kCodeDword to the last item when it is the open
    // run of the segment.
    bool AppendToOpenRun(std::uint8_t segment, std::uint32_t kind, std::uint32_t value) {
        if (items_.empty()) return false;
        TCode& last = items_.back();
        if (last.Kind != kCodeRun || last.Segment != segment ||
            last.Value + last.Value2 != bytes_.size()) {
            return false;
        }
        const std::uint32_t size = kind == kCodeDword ? 4 : kind;
        std::array<std::uint8_t, 8> bytes{};
        for (std::uint32_t b = 0; b < 4; ++b)
            bytes[b] = static_cast<std::uint8_t>(value >> (8 * b));
        bytes_.AppendShort(bytes, size);
        last.Value2 += size;
        return true;
    }
    // Appends n constant bytes to the last item when it is the open run of the segment.
    bool AppendToOpenRun(std::uint8_t segment, const std::array<std::uint8_t, 8>& bytes,
                         std::uint32_t n) {
        if (items_.empty()) return false;
        TCode& last = items_.back();
        if (last.Kind != kCodeRun || last.Segment != segment ||
            last.Value + last.Value2 != bytes_.size()) {
            return false;
        }
        bytes_.AppendShort(bytes, n);
        last.Value2 += n;
        return true;
    }
    // Folds the constant items appended since the last call into runs of bytes, so that the
    // store stays small; the source loop calls it after each line.
    void FoldConstantItems() {
        // Most lines leave no new item (their bytes joined the open run).
        if (!itemsAdded_) return;
        itemsAdded_ = false;
        const std::size_t size = items_.size();
        if (foldStart_ >= size) {
            foldStart_ = size;
            return;
        }
        FoldNewItems();
    }
    // The references waiting for the name now refer to record dataIndex.
    void ResolveName(std::string_view name, std::int32_t dataIndex);
    // The same for every name waiting whose record find (name -> index, < 0 none) knows.
    template <typename Find> void ResolveNames(const Find& find) {
        for (std::size_t n = 1; n < pendingRefs_.size(); ++n) {
            std::vector<std::uint32_t>& refs = pendingRefs_[n];
            if (refs.empty()) continue;
            const std::int32_t index = find(names_[n]);
            if (index < 0) continue;
            Resolve(refs, index);
        }
    }

    // ---- relocations
    const std::vector<TReloc>& Relocations() const { return relocs_; }
    void AddReloc(std::uint8_t segment, std::uint32_t location) {
        relocs_.push_back(TReloc{segment, location});
    }

  private:
    bool InCustom(std::uint8_t segment) const {
        return !customName_.empty() && segment == customTarget_;
    }
    bool AppendToAnyRun(std::uint8_t segment, std::uint32_t kind, std::uint32_t value,
                        std::uint32_t repeat);
    void FoldNewItems(); // FoldConstantItems with items after foldStart_
    void MoveItem(const TCode& item, std::uint32_t from);
    void Resolve(std::vector<std::uint32_t>& refs, std::int32_t dataIndex);
    auto SameName(std::string_view name) const {
        return [this, name](std::uint32_t index) { return WordIs(names_[index], name); };
    }

    std::array<TSegState, 6> segments_;
    std::uint8_t selected_ = 0;

    std::string customName_; // empty = no custom segment open
    std::uint8_t customTarget_ = 0;
    std::uint32_t customLocation_ = 0;
    std::uint32_t customOrigin_ = 0;
    bool customUse32_ = false;

    std::deque<TCode> items_;        // grows without copying itself
    std::vector<std::string> names_; // entry 0 is the empty name
    ByteBuffer bytes_;               // the bytes of the kCodeRun items
    std::vector<TReloc> relocs_;
    // pendingRefs_[n]: the items naming names_[n] that wait for it, in store order.
    std::vector<std::vector<std::uint32_t>> pendingRefs_;
    zfs::NameIndex nameIndex_;        // names_ by name
    std::size_t foldStart_ = 0;       // first item not yet looked at by FoldConstantItems
    bool itemsAdded_ = false;         // an item was appended since FoldConstantItems
    std::vector<TCode> foldTail_;
};

} // namespace con
