#include "asmAlias.h"

#include "asmError.h"
#include "asmParse.h"

namespace engine {

void ResetAliases(AliasModule& a) {
    a = AliasModule{};
}

void DefineAlias(AliasModule& a, std::string_view alias, std::string_view target) {
    a.AliasTable.push_back(TAlias{std::string(alias), std::string(target)});
    // Only the first entry of an alias ever takes effect.
    a.AliasIndex.try_emplace(std::string(alias), a.AliasTable.size() - 1);
}

void DefineCharAlias(AliasModule& a, std::uint8_t alias, std::uint8_t target) {
    a.CharAliasTable.push_back(CharAliasPair{alias, target});
    if (a.CharMap[alias] < 0) a.CharMap[alias] = target;
}

const std::string* FindAlias(const AliasModule& a, const std::string& name) {
    if (a.AliasTable.empty()) return nullptr;
    auto it = a.AliasIndex.find(name);
    return it == a.AliasIndex.end() ? nullptr : &a.AliasTable[it->second].target;
}

void HandleAlias(Engine& e, AliasModule& a) {
    std::string alias;
    if (!LineGetName(e, alias)) return;
    if (alias.empty()) {
        ReportAsmError(e, "Name expected [ALIAS]!");
        return;
    }
    std::string target;
    if (!LineGetName(e, target)) return;
    if (target.empty()) {
        ReportAsmError(e, "Target name expected [ALIAS]!");
        return;
    }
    DefineAlias(a, alias, target);
}

void HandleAliasChar(Engine& e, AliasModule& a) {
    std::string from;
    if (!EvalString(e, from)) return;
    std::string to;
    if (!EvalString(e, to)) return;
    if (from.size() == 1) {
        if (to.size() == 1)
            DefineCharAlias(a, static_cast<std::uint8_t>(from[0]),
                            static_cast<std::uint8_t>(to[0]));
        else if (to.size() > 1)
            ReportAsmError(e,
                           "Only one character allowed in string (Target Character) [ALIASCHAR]!");
        else
            ReportAsmError(e, "Character expected in string (Target Character) [ALIASCHAR]!");
    } else if (from.size() > 1) {
        ReportAsmError(e, "Only one character allowed in string (Alias Character) [ALIASCHAR]!");
    } else {
        ReportAsmError(e, "Character expected in string (Alias Character) [ALIASCHAR]!");
    }
}

} // namespace engine
