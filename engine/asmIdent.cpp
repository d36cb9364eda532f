#include "asmIdent.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "asmCode.h"
#include "asmError.h"
#include "asmParse.h"
#include "asmSrc.h"

namespace engine {
namespace {

std::string_view StripView(std::string_view name) {
    // Names read by the scanner hold "~" only in front.
    std::size_t i = 0;
    while (i < name.size() && name[i] == '~') ++i;
    return name.substr(i);
}

std::int64_t ScopeForDefinition(IdentScopes at, std::string_view name) {
    switch (ScopePrefixCount(name)) {
    case 2:
        return 0;
    case 1:
        return at.outer;
    default:
        return at.scope;
    }
}

// A key's hash from its name's (IdentNameHash), so that a lookup over three scopes reads the
// name once.
std::uint64_t KeyHashFrom(std::uint64_t nameHash, std::int64_t scope) {
    // The scope is spread over all bits, so that no (scope, name) pair of nearby scopes and
    // names one letter apart hashes alike (the wait lists keep keys as hashes alone).
    std::uint64_t h = nameHash ^ static_cast<std::uint64_t>(scope) * 0x9e3779b97f4a7c15ull;
    // Final mix, so the low bits that pick a slot depend on every byte.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

std::uint64_t KeyHashOf(std::int64_t scope, std::string_view name) {
    return KeyHashFrom(IdentNameHash(name), scope);
}

// Tells whether an entry is (scope, name).
auto KeyIs(const IdentModule& m, std::int64_t scope, std::string_view name) {
    return [&m, scope, name](std::uint32_t entry) {
        const TIdent& id = m.IdentTable[entry];
        return id.scope == scope && id.name == name;
    };
}

void AddToFilter(IdentModule& m, std::uint64_t nameHash) {
    const auto [a, b] = IdentFilterBits(m, nameHash);
    m.NameFilter[a / 64] |= std::uint64_t{1} << (a % 64);
    m.NameFilter[b / 64] |= std::uint64_t{1} << (b % 64);
}

void RebuildFilter(IdentModule& m) {
    // Eight filter bits per slot: the filter stays small enough for the cache.
    m.NameFilter.assign(m.Slots.Slots().size() / 8, 0);
    for (const TIdent& id : m.IdentTable) AddToFilter(m, IdentNameHash(id.name));
}

// nameHash: IdentNameHash of the entry's name, keyHash: KeyHashFrom of it and its scope.
void IndexNew(IdentModule& m, std::int64_t index, std::uint64_t nameHash, std::uint64_t keyHash) {
    // Slots keep 32-bit entries; a table that large would not fit in memory anyway.
    if (index >= zfs::NameIndex::kGone) throw std::length_error("identifier table full");
    const TIdent& id = m.IdentTable[static_cast<std::size_t>(index)];
    std::uint32_t& entry =
        m.Slots.Place(static_cast<std::uint32_t>(keyHash), KeyIs(m, id.scope, id.name));
    // The filter grows with the slots.
    if (m.NameFilter.size() * 8 != m.Slots.Slots().size())
        RebuildFilter(m);
    else
        AddToFilter(m, nameHash);
    if (entry == zfs::NameIndex::kEmpty || m.IdentTable[entry].deleted) {
        entry = static_cast<std::uint32_t>(index);
    } else {
        m.Later[entry].push_back(index);
    }
}

// The slot's entry of (scope, name), deleted or not; -1 when none.
std::int64_t SlotEntry(const IdentModule& m, std::int64_t scope, std::string_view name,
                       std::uint64_t nameHash) {
    const std::uint32_t entry = m.Slots.Find(
        static_cast<std::uint32_t>(KeyHashFrom(nameHash, scope)), KeyIs(m, scope, name));
    return entry == zfs::NameIndex::kEmpty ? -1 : static_cast<std::int64_t>(entry);
}

std::int64_t FindInScope(const IdentModule& m, std::int64_t scope, std::string_view stripped,
                         std::uint64_t nameHash) {
    const std::int64_t i = SlotEntry(m, scope, stripped, nameHash);
    return i >= 0 && !m.IdentTable[static_cast<std::size_t>(i)].deleted ? i : -1;
}

} // namespace

void ResetIdents(IdentModule& m) {
    m = IdentModule{};
}

int ScopePrefixCount(std::string_view name) {
    if (name.size() < 2 || name[0] != '~') return 0;
    return name[1] == '~' ? 2 : 1;
}

std::string StripScopePrefix(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name)
        if (c != '~') out += c;
    return out;
}

std::int64_t FindIdentInScope(const IdentModule& m, std::int64_t scope, std::string_view stripped) {
    if (m.NameFilter.empty()) return -1;
    const std::uint64_t h = IdentNameHash(stripped);
    return MayHaveIdentName(m, h) ? FindInScope(m, scope, stripped, h) : -1;
}

namespace {

// The lookup of a stripped name s (prefix ~ count given) with its hash h.
std::int64_t LookupStripped(const IdentModule& m, int prefix, std::string_view s, std::uint64_t h,
                            std::int64_t scope, std::int64_t outerScope) {
    if (!MayHaveIdentName(m, h)) return -1;
    if (prefix == 2) return FindInScope(m, 0, s, h);
    if (prefix == 1) return FindInScope(m, outerScope, s, h);
    std::int64_t i = FindInScope(m, scope, s, h);
    if (i < 0 && outerScope != scope) i = FindInScope(m, outerScope, s, h);
    if (i < 0) i = FindInScope(m, 0, s, h);
    return i;
}

} // namespace

std::int64_t LookupIdentFrom(const IdentModule& m, std::string_view name, std::int64_t scope,
                             std::int64_t outerScope) {
    const int prefix = ScopePrefixCount(name);
    const std::string_view s = prefix == 0 ? name : StripView(name);
    return LookupStripped(m, prefix, s, IdentNameHash(s), scope, outerScope);
}

std::int64_t LookupIdentHashedInFull(const IdentModule& m, const SourceModule& src,
                                     std::string_view name, std::uint64_t nameHash) {
    if (ScopePrefixCount(name) != 0)
        return LookupIdentFrom(m, name, CurrentSource(src).scope, OuterSource(src).scope);
    return LookupStripped(m, 0, name, nameHash, CurrentSource(src).scope, OuterSource(src).scope);
}

std::int64_t DefineIdent(Engine& e, IdentModule& m, IdentScopes at, std::string_view name) {
    const int prefix = ScopePrefixCount(name);
    const std::string_view s = prefix == 0 ? name : StripView(name);
    const std::uint64_t h = IdentNameHash(s);
    const std::int64_t scope = ScopeForDefinition(at, name);
    std::uint64_t key = KeyHashFrom(h, scope);
    // A new name's slot is mostly a cache miss in a large table: it is fetched while the name
    // is checked and stored.
    const auto& slots = m.Slots.Slots();
    __builtin_prefetch(&slots[static_cast<std::uint32_t>(key) & (slots.size() - 1)], 1);
    if (LookupStripped(m, prefix, s, h, at.scope, at.outer) >= 0) {
        ReportAsmError(e, "Identifier already exists [" + std::string(name) + "]!");
        return -1;
    }
    TIdent id;
    id.name = m.Names.AddStripped(name);
    id.scope = scope;
    m.IdentTable.push_back(id);
    const std::int64_t index = m.IdentCount() - 1;
    // An inner "~" is stripped too: the stored name hashes otherwise.
    std::uint64_t nameHash = h;
    if (id.name.size() != s.size()) {
        nameHash = IdentNameHash(id.name);
        key = KeyHashFrom(nameHash, scope);
    }
    IndexNew(m, index, nameHash, key);
    return index;
}

namespace {

// DefineIdent, then the slot to fill when the statement still has no error.
TIdent* DefineTyped(Engine& e, IdentModule& m, IdentScopes at, std::string_view name,
                    IdentType type, std::int64_t& index) {
    index = DefineIdent(e, m, at, name);
    if (index < 0 || StatementFailed(e)) return nullptr;
    TIdent& id = m.IdentTable[static_cast<std::size_t>(index)];
    id.type = type;
    if (type == IdentType::EQUATE && !id.name.empty()) {
        const std::size_t bit = EquateNameBit(id.name);
        m.EquateNames[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
    return &id;
}

std::int64_t DefinePending(Engine& e, IdentModule& m, IdentScopes at, std::string_view name,
                           EquateType kind, std::string_view refName, std::uint8_t op,
                           std::int64_t constant) {
    std::int64_t index;
    if (TIdent* id = DefineTyped(e, m, at, name, IdentType::EQUATE, index)) {
        id->equateType = kind;
        TIdentMore& more = MoreOf(m, *id);
        more.refName.assign(refName);
        more.refIndex = -1;
        id->op = op;
        id->value = constant;
        AddFreshItem(m.PendingWaits, static_cast<std::int64_t>(m.Pending.size()));
        m.Pending.push_back(PendingEquate{index, at.scope, at.outer});
    }
    return index;
}

} // namespace

std::int64_t DefineLabel(Engine& e, IdentModule& m, IdentScopes at, std::string_view name,
                         std::int64_t offset) {
    std::int64_t index;
    if (TIdent* id = DefineTyped(e, m, at, name, IdentType::LABEL, index)) id->offset = offset;
    return index;
}

std::int64_t DefineMemoryIdent(Engine& e, IdentModule& m, IdentScopes at, std::string_view name,
                               std::uint8_t memoryType, std::int64_t size, std::int64_t offset) {
    std::int64_t index;
    if (TIdent* id = DefineTyped(e, m, at, name, IdentType::MEMORY, index)) {
        id->memoryType = memoryType;
        id->size = size;
        id->offset = offset;
    }
    return index;
}

std::int64_t DefineIntegerEquate(Engine& e, IdentModule& m, IdentScopes at, std::string_view name,
                                 std::int64_t value) {
    std::int64_t index;
    if (TIdent* id = DefineTyped(e, m, at, name, IdentType::EQUATE, index)) {
        id->equateType = EquateType::INTEGER;
        id->value = value;
    }
    return index;
}

std::int64_t DefineStringEquateIdent(Engine& e, IdentModule& m, IdentScopes at,
                                     std::string_view name, std::int64_t length,
                                     std::int64_t poolStart) {
    std::int64_t index;
    if (TIdent* id = DefineTyped(e, m, at, name, IdentType::EQUATE, index)) {
        id->equateType = EquateType::STRING;
        TIdentMore& more = MoreOf(m, *id);
        more.length = length;
        id->size = length;
        more.poolStart = poolStart;
    }
    return index;
}

std::int64_t DefineOffsetEquate(Engine& e, IdentModule& m, IdentScopes at, std::string_view name,
                                std::string_view refName, std::uint8_t op, std::int64_t constant) {
    return DefinePending(e, m, at, name, EquateType::OFFSET, refName, op, constant);
}

std::int64_t DefineSizeEquate(Engine& e, IdentModule& m, IdentScopes at, std::string_view name,
                              std::string_view refName, std::uint8_t op, std::int64_t constant) {
    return DefinePending(e, m, at, name, EquateType::SIZE, refName, op, constant);
}

namespace {

std::int64_t DefineBody(Engine& e, IdentModule& m, IdentScopes at, std::string_view name,
                        IdentType type, std::int64_t bodyFirstLine, std::int64_t bodyLineCount,
                        std::int64_t paramBase, std::int64_t paramCount) {
    std::int64_t index;
    if (TIdent* id = DefineTyped(e, m, at, name, type, index)) {
        TIdentMore& more = MoreOf(m, *id);
        more.bodyFirstLine = bodyFirstLine;
        more.bodyLineCount = bodyLineCount;
        more.paramBase = paramBase;
        more.paramCount = paramCount;
    }
    return index;
}

} // namespace

std::int64_t DefineMacroIdent(Engine& e, IdentModule& m, IdentScopes at, std::string_view name,
                              std::int64_t bodyFirstLine, std::int64_t bodyLineCount,
                              std::int64_t paramBase, std::int64_t paramCount) {
    // Macros are always global.
    const std::string global = "~~" + StripScopePrefix(name);
    return DefineBody(e, m, at, global, IdentType::MACRO, bodyFirstLine, bodyLineCount, paramBase,
                      paramCount);
}

std::int64_t DefineObjectIdent(Engine& e, IdentModule& m, IdentScopes at, std::string_view name,
                               std::int64_t bodyFirstLine, std::int64_t bodyLineCount,
                               std::int64_t paramBase, std::int64_t paramCount) {
    return DefineBody(e, m, at, name, IdentType::OBJECT, bodyFirstLine, bodyLineCount, paramBase,
                      paramCount);
}

std::int64_t DefineSectionIdent(Engine& e, IdentModule& m, IdentScopes at, std::string_view name,
                                std::int64_t offset, std::int64_t size) {
    std::int64_t index;
    if (TIdent* id = DefineTyped(e, m, at, name, IdentType::SECTION, index)) {
        id->offset = offset;
        id->size = size;
    }
    return index;
}

std::int64_t DefineOtherIdent(Engine& e, IdentModule& m, IdentScopes at, std::string_view name) {
    std::int64_t index;
    DefineTyped(e, m, at, name, IdentType::OTHER, index);
    return index;
}

bool DeleteIdents(Engine& e, IdentModule& m, IdentScopes at, std::string_view name) {
    std::int64_t scope;
    switch (ScopePrefixCount(name)) {
    case 2:
        scope = 0;
        break;
    case 1:
        scope = at.outer;
        break;
    default:
        scope = at.scope;
        break;
    }
    const std::string s = StripScopePrefix(name);
    bool any = false;
    // Every live entry of a key goes at once, so the key's later entries go with its first.
    auto remove = [&](std::int64_t i) {
        ResolveCodeListNames(e);
        m.IdentTable[static_cast<std::size_t>(i)].deleted = true;
        any = true;
    };
    if (!s.empty() && s.back() == '.') {
        // Every member of an object instance: a scan, as members have distinct names.
        for (std::int64_t i = 0; i < m.IdentCount(); ++i) {
            const TIdent& id = m.IdentTable[static_cast<std::size_t>(i)];
            if (!id.deleted && id.scope == scope && id.name.size() > s.size() &&
                id.name.compare(0, s.size(), s) == 0) {
                remove(i);
                m.Later.erase(i);
            }
        }
    } else {
        const std::int64_t first = SlotEntry(m, scope, s, IdentNameHash(s));
        if (first >= 0 && !m.IdentTable[static_cast<std::size_t>(first)].deleted) {
            remove(first);
            if (auto later = m.Later.find(first); later != m.Later.end()) {
                const std::vector<std::int64_t> rest = std::move(later->second);
                m.Later.erase(later);
                for (const std::int64_t i : rest)
                    if (!m.IdentTable[static_cast<std::size_t>(i)].deleted) remove(i);
            }
        }
    }
    return any;
}

void MakeIntegerEquate(TIdent& id, std::int64_t value) {
    id.equateType = EquateType::INTEGER;
    id.value = value;
    id.size = 0;
    if (id.more != nullptr) {
        id.more->poolStart = 0;
        id.more->length = 0;
        id.more->refName.clear();
        id.more->refIndex = -1;
    }
    id.op = 0;
}

TIdentMore& MoreOf(IdentModule& m, TIdent& id) {
    if (id.more == nullptr) id.more = &m.More.emplace_back();
    return *id.more;
}

std::string_view NameStore::Add(std::string_view stripped) {
    char* at = Room(stripped.size());
    if (!stripped.empty()) std::memcpy(at, stripped.data(), stripped.size());
    return {at, stripped.size()};
}

std::string_view NameStore::AddStripped(std::string_view name) {
    if (name.find('~') == std::string_view::npos) return Add(name);
    const auto n =
        static_cast<std::size_t>(name.size() - std::count(name.begin(), name.end(), '~'));
    char* at = Room(n);
    std::remove_copy(name.begin(), name.end(), at, '~');
    return {at, n};
}

char* NameStore::Room(std::size_t n) {
    if (n > left_) {
        // A name longer than a block has one of its own; the current block stays in use.
        if (n > BlockSize / 4) return blocks_.emplace_back(std::make_unique<char[]>(n)).get();
        next_ = blocks_.emplace_back(std::make_unique<char[]>(BlockSize)).get();
        left_ = BlockSize;
    }
    char* at = next_;
    next_ += n;
    left_ -= n;
    return at;
}

namespace {

std::size_t FindWaitSlot(const NameWaitList& w, std::uint64_t h) {
    const std::size_t mask = w.Slots.size() - 1;
    std::size_t i = h & mask;
    while (w.Slots[i].first >= 0 && w.Slots[i].hash != h) i = (i + 1) & mask;
    return i;
}

void GrowWaitSlots(NameWaitList& w) {
    std::vector<NameWaitList::Slot> old = std::move(w.Slots);
    w.Slots.assign(old.empty() ? 256 : old.size() * 2, NameWaitList::Slot{});
    for (const NameWaitList::Slot& slot : old)
        if (slot.first >= 0) w.Slots[FindWaitSlot(w, slot.hash)] = slot;
}

// Empties slot i; the slots after it in its probe run move up so that every key stays
// reachable from its home slot.
void EraseWaitSlot(NameWaitList& w, std::size_t i) {
    const std::size_t mask = w.Slots.size() - 1;
    for (std::size_t j = (i + 1) & mask; w.Slots[j].first >= 0; j = (j + 1) & mask) {
        const std::size_t home = w.Slots[j].hash & mask;
        // Slot j may move to i unless its home lies cyclically in (i, j].
        const bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (stays) continue;
        w.Slots[i] = w.Slots[j];
        i = j;
    }
    w.Slots[i] = NameWaitList::Slot{};
    if (--w.SlotsUsed == 0) w.Links.clear();
}

void WaitUnder(NameWaitList& w, std::int64_t scope, std::string_view name, std::int64_t item) {
    if ((w.SlotsUsed + 1) * 2 > static_cast<std::int64_t>(w.Slots.size())) GrowWaitSlots(w);
    const std::uint64_t h = KeyHashOf(scope, name);
    NameWaitList::Slot& slot = w.Slots[FindWaitSlot(w, h)];
    const auto link = static_cast<std::int64_t>(w.Links.size());
    w.Links.push_back(NameWaitList::Link{item, -1});
    if (slot.first < 0) {
        slot = NameWaitList::Slot{h, link, link};
        ++w.SlotsUsed;
    } else {
        w.Links[static_cast<std::size_t>(slot.last)].next = link;
        slot.last = link;
    }
}

} // namespace

void AddFreshItem(NameWaitList& w, std::int64_t item) {
    w.Fresh.push_back(item);
}

void WaitForIdent(NameWaitList& w, std::string_view name, std::int64_t scope,
                  std::int64_t outerScope, std::int64_t item) {
    // The keys LookupIdentFrom searches, each once.
    const int prefix = ScopePrefixCount(name);
    const std::string_view s = prefix == 0 ? name : StripView(name);
    if (prefix == 2) {
        WaitUnder(w, 0, s, item);
    } else if (prefix == 1) {
        WaitUnder(w, outerScope, s, item);
    } else {
        WaitUnder(w, scope, s, item);
        if (outerScope != scope) WaitUnder(w, outerScope, s, item);
        if (scope != 0 && outerScope != 0) WaitUnder(w, 0, s, item);
    }
}

namespace {

// True when no item is fresh and none can have been woken since the last look, as on most
// lines; the look is then done.

// The rest of TakeItemsToTry, apart so that the common early return needs no stack frame.
[[gnu::noinline]] bool TakeWoken(const IdentModule& m, NameWaitList& w,
                                 std::vector<std::int64_t>& tries) {
    const std::int64_t idents = m.IdentCount();
    tries.swap(w.Fresh);
    for (std::int64_t i = w.IdentsSeen; i < idents && w.SlotsUsed > 0; ++i) {
        const TIdent& id = m.IdentTable[static_cast<std::size_t>(i)];
        if (id.deleted) continue; // hidden for good: it satisfies nothing
        const std::size_t at = FindWaitSlot(w, KeyHashOf(id.scope, id.name));
        if (w.Slots[at].first < 0) continue;
        for (std::int64_t k = w.Slots[at].first; k >= 0;
             k = w.Links[static_cast<std::size_t>(k)].next)
            tries.push_back(w.Links[static_cast<std::size_t>(k)].item);
        EraseWaitSlot(w, at);
    }
    w.IdentsSeen = idents;
    // In the owner's order, as the full walk would meet them.
    std::sort(tries.begin(), tries.end());
    tries.erase(std::unique(tries.begin(), tries.end()), tries.end());
    return !tries.empty();
}

} // namespace

bool TakeItemsToTry(const IdentModule& m, NameWaitList& w, std::vector<std::int64_t>& tries) {
    tries.clear();
    return !NothingToTry(m, w) && TakeWoken(m, w, tries);
}

const PendingEquate* FindPendingEquate(const IdentModule& m, std::int64_t index) {
    const std::vector<PendingEquate>& p = m.Pending;
    auto it = std::lower_bound(p.begin(), p.end(), index,
                               [](const PendingEquate& q, std::int64_t i) { return q.index < i; });
    return it != p.end() && it->index == index ? &*it : nullptr;
}

void ResolveWokenEquates(Engine& e, IdentModule& m) {
    std::vector<std::int64_t>& tries = m.PendingTries;
    tries.clear();
    if (!TakeWoken(m, m.PendingWaits, tries)) return;
    for (const std::int64_t k : tries) {
        const PendingEquate p = m.Pending[static_cast<std::size_t>(k)];
        TIdent* id = &m.IdentTable[static_cast<std::size_t>(p.index)];
        if (id->type != IdentType::EQUATE ||
            (id->equateType != EquateType::OFFSET && id->equateType != EquateType::SIZE))
            continue; // resolved, or assigned meanwhile
        TIdentMore& more = MoreOf(m, *id);
        if (more.refIndex < 0)
            more.refIndex = LookupIdentFrom(m, more.refName, p.scope, p.outerScope);
        if (more.refIndex < 0) {
            WaitForIdent(m.PendingWaits, more.refName, p.scope, p.outerScope, k);
            continue;
        }
        const TIdent& ref = m.IdentTable[static_cast<std::size_t>(more.refIndex)];
        const std::int64_t base = id->equateType == EquateType::OFFSET ? ref.offset : ref.size;
        const std::int64_t value = ApplyOperator(e, id->op, base, id->value);
        id = &m.IdentTable[static_cast<std::size_t>(p.index)];
        MakeIntegerEquate(*id, value);
    }
}

} // namespace engine
