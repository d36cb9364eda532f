// The identifier table with its scopes.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Engine;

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

struct TIdent {
    std::string name; // without scope prefix, upper case
    std::int64_t scope = 0;
    bool deleted = false;
    IdentType type = IdentType::NONE;
    std::uint8_t memoryType = 0;
    std::int64_t offset = 0;
    std::int64_t size = 0;
    std::uint8_t op = 0;
    EquateType equateType = EquateType::NONE;
    std::string refName;
    std::int64_t refIndex = -1;
    std::int64_t value = 0;
    std::int64_t poolStart = 0;
    std::int64_t length = 0;
    std::int64_t bodyFirstLine = 0;
    std::int64_t bodyLineCount = 0;
    std::int64_t paramBase = 0;
    std::int64_t paramCount = 0;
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

struct IdentModule {
    // Blocks rather than one array: the table grows without copying its records.
    std::deque<TIdent> IdentTable;
    // Every equate made pending in the run, in table order (resolved ones stay, as the
    // identifier's own type tells whether it still waits); items of PendingWaits index it.
    std::vector<PendingEquate> Pending;
    NameWaitList PendingWaits;
    std::vector<std::int64_t> PendingTries; // scratch of ResolvePendingEquates

    // Index by (scope, name): an open-addressing table of the first entry of each key; the
    // entries of one key are chained in table order through NextSameKey, so lookups keep
    // first-match meaning. NextSameKey and ChainLast run parallel to IdentTable.
    struct Slot {
        std::int64_t head = -1; // -1 = empty
        std::uint64_t hash = 0;
    };
    std::vector<Slot> Slots; // size is a power of two
    std::int64_t SlotsUsed = 0;
    std::vector<std::int64_t> NextSameKey;
    std::vector<std::int64_t> ChainLast; // for a chain's first entry: its last entry
    // A filter of the names in the table (any scope, deleted or not), so that most lookups
    // of a word that names no identifier (a mnemonic, a register) touch no slot.
    std::vector<std::uint64_t> NameFilter;

    std::int64_t IdentCount() const { return static_cast<std::int64_t>(IdentTable.size()); }
};

void ResetIdents(Engine& e);
int ScopePrefixCount(std::string_view name);
std::string StripScopePrefix(std::string_view name);
std::int64_t FindLocalIdent(const Engine& e, std::string_view stripped);
std::int64_t FindOuterIdent(const Engine& e, std::string_view stripped);
std::int64_t FindGlobalIdent(const Engine& e, std::string_view stripped);
// First identifier (in table order) of that exact name and scope, not deleted; -1 if none.
std::int64_t FindIdentInScope(const Engine& e, std::int64_t scope, std::string_view stripped);
std::int64_t LookupIdent(const Engine& e, std::string_view name);
// The hash the index keys a name without scope prefix by: a caller that looks one word up
// in several tables hashes it once.
std::uint64_t IdentNameHash(std::string_view name);
// LookupIdent of a name whose IdentNameHash is known.
std::int64_t LookupIdentHashed(const Engine& e, std::string_view name, std::uint64_t nameHash);
// LookupIdent as seen from a source of the given scopes.
std::int64_t LookupIdentFrom(const Engine& e, std::string_view name, std::int64_t scope,
                             std::int64_t outerScope);
TIdent& Ident(Engine& e, std::int64_t index);
const TIdent& Ident(const Engine& e, std::int64_t index);

// Appends an identifier of type NONE; -1 (and "Identifier already exists") on a clash.
std::int64_t DefineIdent(Engine& e, std::string_view name);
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
void ResolvePendingEquates(Engine& e);
// The scopes a pending equate resolves under (those of the source that made it); null when
// the identifier was never made pending.
const PendingEquate* FindPendingEquate(const Engine& e, std::int64_t index);

// Adds an item to try at the next TakeItemsToTry.
void AddFreshItem(NameWaitList& w, std::int64_t item);
// Lets an item whose LookupIdentFrom (name, scope, outerScope) found nothing wait for an
// identifier that the same lookup could find.
void WaitForIdent(NameWaitList& w, std::string_view name, std::int64_t scope,
                  std::int64_t outerScope, std::int64_t item);
// Fills tries, ascending and without repeats, with the fresh items and the items waiting for
// an identifier appended (and not deleted) since the last call; false when there are none.
// An item may have been settled meanwhile: the caller checks.
bool TakeItemsToTry(const Engine& e, NameWaitList& w, std::vector<std::int64_t>& tries);

// Turns an identifier into an INTEGER equate of that value (clearing string and pending
// data).
void MakeIntegerEquate(TIdent& id, std::int64_t value);

} // namespace engine
