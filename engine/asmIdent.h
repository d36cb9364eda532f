// The identifier table with its scopes.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "NameIndex.h"
#include "asmScan.h"

namespace engine {

struct Engine;
struct SourceModule;

enum class IdentType : std::uint8_t {
    NONE = 0,
    LABEL = 1,
    MEMORY = 2,
    EQUATE = 3,
    MACRO = 4,
    OBJECT = 5,
    SECTION = 6,
    OTHER = 255
};

enum class EquateType : std::uint8_t { NONE = 0, INTEGER = 1, STRING = 2, OFFSET = 8, SIZE = 9 };

// The fields few identifiers use: a pending OFFSET or SIZE equate's reference, a STRING
// equate's run of the value pool, a macro's or object's body.
struct TIdentMore {
    std::string refName;
    std::int64_t refIndex = -1;
    std::int64_t poolStart = 0;
    std::int64_t length = 0;
    std::int64_t bodyFirstLine = 0;
    std::int64_t bodyLineCount = 0;
    std::int64_t paramBase = 0;
    std::int64_t paramCount = 0;
};

struct TIdent {
    std::string_view name; // without scope prefix, upper case; held by the table's name store
    std::int64_t scope = 0;
    std::int64_t offset = 0;
    std::int64_t size = 0;
    std::int64_t value = 0;
    // Held by the table (MoreOf makes it); null while all its fields have their defaults.
    TIdentMore* more = nullptr;
    bool deleted = false;
    IdentType type = IdentType::NONE;
    std::uint8_t memoryType = 0;
    std::uint8_t op = 0;
    EquateType equateType = EquateType::NONE;

    const TIdentMore& More() const {
        static const TIdentMore defaults;
        return more != nullptr ? *more : defaults;
    }
};

// A pending OFFSET or SIZE equate, with the scopes of the source that made it.
struct PendingEquate {
    std::int64_t index = 0;
    std::int64_t scope = 0;
    std::int64_t outerScope = 0;
};

// Items of another module (numbered by it) that wait for an identifier to be defined. The
// table only grows and deletion only hides, so an item whose lookup found nothing can be
// satisfied only by an identifier appended since, of its name and in one of the scopes it
// looks in: each item waits under those (scope, name) keys, and only the identifiers appended
// since the last look are matched against them. Keys are kept as their 64-bit hashes: a
// collision only wakes an item early, and its lookup then fails and it waits again.
struct NameWaitList {
    struct Slot {
        std::uint64_t hash = 0;
        std::int64_t first = -1; // first link of the key's items; -1 = empty slot
        std::int64_t last = -1;
    };
    struct Link {
        std::int64_t item = 0;
        std::int64_t next = -1;
    };
    std::vector<std::int64_t> Fresh; // items never tried
    std::vector<Slot> Slots;         // open addressing; size is a power of two
    std::int64_t SlotsUsed = 0;
    std::vector<Link> Links; // emptied whenever no key waits
    std::int64_t IdentsSeen = 0;
};

// Names of identifiers, one after another in blocks that never move, so that a record holds a
// view rather than a string of its own.
class NameStore {
  public:
    std::string_view Add(std::string_view stripped);
    // name without any "~".
    std::string_view AddStripped(std::string_view name);

  private:
    char* Room(std::size_t n);
    static constexpr std::size_t BlockSize = 16384;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
};

struct IdentModule {
    // Blocks rather than one array: the table grows without copying its records.
    std::deque<TIdent> IdentTable;
    std::deque<TIdentMore> More;
    NameStore Names;
    // Every equate made pending in the run, in table order (resolved ones stay, as the
    // identifier's own type tells whether it still waits); items of PendingWaits index it.
    std::vector<PendingEquate> Pending;
    NameWaitList PendingWaits;
    std::vector<std::int64_t> PendingTries; // scratch of ResolvePendingEquates

    // Index by (scope, name), open addressing. A slot names the key's first entry (in table
    // order) not deleted, or one of its entries when all are deleted: deletion hides every
    // live entry of a key at once, and a key rarely gets an entry while one lives (only a
    // name spelled with an inner "~"), so lookups keep first-match meaning in one probe.
    // Such later entries are listed under the slot's entry in Later.
    // Slots keep the low half of the key's hash, which also picks the slot.
    zfs::BasicNameIndex<std::uint32_t> Slots;
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> Later;
    // A filter of the names in the table (any scope, deleted or not), so that most lookups
    // of a word that names no identifier (a mnemonic, a register) touch no slot; empty while
    // the table is.
    std::vector<std::uint64_t> NameFilter;
    // Names ever given to an equate (any scope, deleted or not), by length and first and last
    // character: most operand words, registers, are told apart from equates without a lookup.
    std::array<std::uint64_t, 64> EquateNames{};

    std::int64_t IdentCount() const { return static_cast<std::int64_t>(IdentTable.size()); }
};

// The bit of EquateNames for a name without its ~ prefix.
inline std::size_t EquateNameBit(std::string_view stripped) {
    const std::uint64_t k = static_cast<unsigned char>(stripped.front()) * 0x9E3779B1u ^
                            static_cast<unsigned char>(stripped.back()) * 0x85EBCA77u ^
                            stripped.size() * 0xC2B2AE3Du;
    return static_cast<std::size_t>(k ^ k >> 13) & 4095;
}

// False when no equate was ever named so (a ~ prefix aside); true may be a chance likeness.
inline bool MayBeEquate(const IdentModule& m, std::string_view name) {
    while (!name.empty() && name.front() == '~') name.remove_prefix(1);
    if (name.empty()) return true;
    const std::size_t bit = EquateNameBit(name);
    return (m.EquateNames[bit / 64] >> (bit % 64) & 1) != 0;
}

inline const TIdent& Ident(const IdentModule& m, std::int64_t index) {
    return m.IdentTable[static_cast<std::size_t>(index)];
}

inline TIdent& Ident(IdentModule& m, std::int64_t index) {
    return m.IdentTable[static_cast<std::size_t>(index)];
}

// The scopes a statement defines and looks up names in: its source's and the outer source's.
struct IdentScopes {
    std::int64_t scope = 0;
    std::int64_t outer = 0;
};

void ResetIdents(IdentModule& m);
int ScopePrefixCount(std::string_view name);
std::string StripScopePrefix(std::string_view name);
// First identifier (in table order) of that exact name and scope, not deleted; -1 if none.
std::int64_t FindIdentInScope(const IdentModule& m, std::int64_t scope, std::string_view stripped);
// The lookup of a name from a source of the given scopes.
std::int64_t LookupIdentFrom(const IdentModule& m, std::string_view name, std::int64_t scope,
                             std::int64_t outerScope);
// The hash the index keys a name without scope prefix by: a caller that looks one word up
// in several tables hashes it once. Byte by byte, inline: most names are a few letters long,
// and every line's first word is hashed.
inline std::uint64_t IdentNameHash(std::string_view name) {
    return NameBytesHash(name);
}
// Two bits of the name filter per name; a name whose bits are not both set is no
// identifier's name in any scope.
inline std::pair<std::size_t, std::size_t> IdentFilterBits(const IdentModule& m,
                                                           std::uint64_t nameHash) {
    const std::uint64_t f = nameHash * 0x9e3779b97f4a7c15ull;
    const std::size_t mask = m.NameFilter.size() * 64 - 1;
    return {static_cast<std::size_t>(f >> 40) & mask, static_cast<std::size_t>(f >> 8) & mask};
}
// False when the table has no identifier of a name of that hash (IdentNameHash).
inline bool MayHaveIdentName(const IdentModule& m, std::uint64_t nameHash) {
    if (m.NameFilter.empty()) return false;
    const auto [a, b] = IdentFilterBits(m, nameHash);
    return (m.NameFilter[a / 64] >> (a % 64) & 1) != 0 &&
           (m.NameFilter[b / 64] >> (b % 64) & 1) != 0;
}
std::int64_t LookupIdentHashedInFull(const IdentModule& m, const SourceModule& src,
                                     std::string_view name, std::uint64_t nameHash);
// The lookup of a name whose IdentNameHash is known, from src's current source; the scopes
// are read only when the table may have the name. Inline up to the filter: most first words
// (mnemonics, new labels) name no identifier.
inline std::int64_t LookupIdentHashed(const IdentModule& m, const SourceModule& src,
                                      std::string_view name, std::uint64_t nameHash) {
    // A prefixed name is hashed without its prefix.
    const bool prefixed = name.size() >= 2 && name[0] == '~';
    if (!prefixed && !MayHaveIdentName(m, nameHash)) return -1;
    return LookupIdentHashedInFull(m, src, name, nameHash);
}

// Appends an identifier of type NONE; -1 (and "Identifier already exists") on a clash.
std::int64_t DefineIdent(Engine& e, IdentModule& m, IdentScopes at, std::string_view name);
std::int64_t DefineLabel(Engine& e, IdentModule& m, IdentScopes at, std::string_view name,
                         std::int64_t offset);
std::int64_t DefineMemoryIdent(Engine& e, IdentModule& m, IdentScopes at, std::string_view name,
                               std::uint8_t memoryType, std::int64_t size, std::int64_t offset);
std::int64_t DefineIntegerEquate(Engine& e, IdentModule& m, IdentScopes at, std::string_view name,
                                 std::int64_t value);
std::int64_t DefineStringEquateIdent(Engine& e, IdentModule& m, IdentScopes at,
                                     std::string_view name, std::int64_t length,
                                     std::int64_t poolStart);
std::int64_t DefineOffsetEquate(Engine& e, IdentModule& m, IdentScopes at, std::string_view name,
                                std::string_view refName, std::uint8_t op, std::int64_t constant);
std::int64_t DefineSizeEquate(Engine& e, IdentModule& m, IdentScopes at, std::string_view name,
                              std::string_view refName, std::uint8_t op, std::int64_t constant);
std::int64_t DefineMacroIdent(Engine& e, IdentModule& m, IdentScopes at, std::string_view name,
                              std::int64_t bodyFirstLine, std::int64_t bodyLineCount,
                              std::int64_t paramBase, std::int64_t paramCount);
std::int64_t DefineObjectIdent(Engine& e, IdentModule& m, IdentScopes at, std::string_view name,
                               std::int64_t bodyFirstLine, std::int64_t bodyLineCount,
                               std::int64_t paramBase, std::int64_t paramCount);
std::int64_t DefineSectionIdent(Engine& e, IdentModule& m, IdentScopes at, std::string_view name,
                                std::int64_t offset, std::int64_t size);
std::int64_t DefineOtherIdent(Engine& e, IdentModule& m, IdentScopes at, std::string_view name);
bool DeleteIdents(Engine& e, IdentModule& m, IdentScopes at, std::string_view name);

// Whether no item of w can be tried: none is fresh, and no identifier was appended since the
// last look while an item waits.
inline bool NothingToTry(const IdentModule& m, const NameWaitList& w) {
    if (!w.Fresh.empty()) return false;
    // With no item waiting the table is not counted (a deque's size is no single load): items
    // wait only after a take, which counts anew.
    return w.SlotsUsed == 0 || w.IdentsSeen == m.IdentCount();
}
void ResolveWokenEquates(Engine& e, IdentModule& m);
// Inline: every line asks, and mostly nothing has come that a pending equate waits for.
inline void ResolvePendingEquates(Engine& e, IdentModule& m) {
    if (!NothingToTry(m, m.PendingWaits)) ResolveWokenEquates(e, m);
}
// The scopes a pending equate resolves under (those of the source that made it); null when
// the identifier was never made pending.
const PendingEquate* FindPendingEquate(const IdentModule& m, std::int64_t index);

// The above on e's table in the scopes of e's current source, for the modules that reach
// the table through e (bound at the top, Engine.cpp).
std::int64_t FindIdentInScope(const Engine& e, std::int64_t scope, std::string_view stripped);
std::int64_t LookupIdent(const Engine& e, std::string_view name);
std::int64_t LookupIdentFrom(const Engine& e, std::string_view name, std::int64_t scope,
                             std::int64_t outerScope);
TIdent& Ident(Engine& e, std::int64_t index);
const TIdent& Ident(const Engine& e, std::int64_t index);
std::int64_t DefineLabel(Engine& e, std::string_view name, std::int64_t offset);
std::int64_t DefineMemoryIdent(Engine& e, std::string_view name, std::uint8_t memoryType,
                               std::int64_t size, std::int64_t offset);
std::int64_t DefineIntegerEquate(Engine& e, std::string_view name, std::int64_t value);
std::int64_t DefineStringEquateIdent(Engine& e, std::string_view name, std::int64_t length,
                                     std::int64_t poolStart);
std::int64_t DefineOffsetEquate(Engine& e, std::string_view name, std::string_view refName,
                                std::uint8_t op, std::int64_t constant);
std::int64_t DefineSizeEquate(Engine& e, std::string_view name, std::string_view refName,
                              std::uint8_t op, std::int64_t constant);
std::int64_t DefineMacroIdent(Engine& e, std::string_view name, std::int64_t bodyFirstLine,
                              std::int64_t bodyLineCount, std::int64_t paramBase,
                              std::int64_t paramCount);
std::int64_t DefineObjectIdent(Engine& e, std::string_view name, std::int64_t bodyFirstLine,
                               std::int64_t bodyLineCount, std::int64_t paramBase,
                               std::int64_t paramCount);
std::int64_t DefineSectionIdent(Engine& e, std::string_view name, std::int64_t offset,
                                std::int64_t size);
std::int64_t DefineOtherIdent(Engine& e, std::string_view name);
bool DeleteIdents(Engine& e, std::string_view name);
const PendingEquate* FindPendingEquate(const Engine& e, std::int64_t index);
bool TakeItemsToTry(const Engine& e, NameWaitList& w, std::vector<std::int64_t>& tries);
TIdentMore& MoreOf(Engine& e, TIdent& id);

// Adds an item to try at the next TakeItemsToTry.
void AddFreshItem(NameWaitList& w, std::int64_t item);
// Lets an item whose LookupIdentFrom (name, scope, outerScope) found nothing wait for an
// identifier that the same lookup could find.
void WaitForIdent(NameWaitList& w, std::string_view name, std::int64_t scope,
                  std::int64_t outerScope, std::int64_t item);
// Fills tries, ascending and without repeats, with the fresh items and the items waiting for
// an identifier appended (and not deleted) since the last call; false when there are none.
// An item may have been settled meanwhile: the caller checks.
bool TakeItemsToTry(const IdentModule& m, NameWaitList& w, std::vector<std::int64_t>& tries);

// Turns an identifier into an INTEGER equate of that value (clearing string and pending
// data).
void MakeIntegerEquate(TIdent& id, std::int64_t value);
// The identifier's TIdentMore, made when it has none.
TIdentMore& MoreOf(IdentModule& m, TIdent& id);

} // namespace engine
