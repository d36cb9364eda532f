// Name and character aliases.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct Engine;

struct TAlias {
    std::string alias;
    std::string target;
};

struct CharAliasPair {
    std::uint8_t alias = 0;
    std::uint8_t target = 0;
};

struct AliasModule {
    std::vector<TAlias> AliasTable;
    std::vector<CharAliasPair> CharAliasTable;
    // Indexes that keep the first entry's meaning: alias name -> index in AliasTable, and
    // per character the target of its first pair (-1 = none).
    std::unordered_map<std::string, std::size_t> AliasIndex;
    std::array<std::int16_t, 256> CharMap = MakeEmptyCharMap();

    std::int64_t AliasCount() const { return static_cast<std::int64_t>(AliasTable.size()); }
    std::int64_t CharAliasCount() const { return static_cast<std::int64_t>(CharAliasTable.size()); }
    static std::array<std::int16_t, 256> MakeEmptyCharMap() {
        std::array<std::int16_t, 256> m{};
        m.fill(-1);
        return m;
    }
};

void ResetAliases(AliasModule& a);
void DefineAlias(AliasModule& a, std::string_view alias, std::string_view target);
void DefineCharAlias(AliasModule& a, std::uint8_t alias, std::uint8_t target);
// The target of the first alias of name, or nullptr.
const std::string* FindAlias(const AliasModule& a, const std::string& name);

void HandleAlias(Engine& e, AliasModule& a);     // ALIAS alias target
void HandleAliasChar(Engine& e, AliasModule& a); // ALIASCHAR a t
// The directive table's entries: the above on e's aliases.
void HandleAlias(Engine& e);
void HandleAliasChar(Engine& e);

} // namespace engine
