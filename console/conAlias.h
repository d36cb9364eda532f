// ZeltoCon's aliases: names the scanner reads as other text (ALIAS) and characters it reads
// as others (ALIASCHAR).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "conFiles.h"
#include "conNames.h"
#include "conSource.h"

namespace con {

class AliasTables {
  public:
    void Clear() {
        words_.clear();
        charMap_.fill(0);
        charsMapped_ = false;
    }

    // ---- names
    bool HasWords() const { return !words_.empty(); }
    // A later entry of a name already there is never read.
    void AddWord(const std::string& name, const std::string& replacement) {
        words_.emplace(name, replacement);
    }
    // The text a word is read as (at most kMaxShort characters); the word itself when it has
    // no alias.
    std::string_view Replace(std::string_view word) const {
        const auto it = words_.find(word);
        if (it == words_.end()) return word;
        return std::string_view(it->second).substr(0, kMaxShort);
    }

    // ---- characters
    // Some character has an alias.
    bool MapsChars() const { return charsMapped_; }
    // False when the character had an alias already (the first one stays).
    bool AddChar(char alias, char replacement) {
        std::int16_t& slot = charMap_[static_cast<unsigned char>(alias)];
        if (slot != 0) return false;
        slot = static_cast<std::int16_t>(static_cast<unsigned char>(replacement) + 1);
        charsMapped_ = true;
        return true;
    }
    char Map(char c) const {
        const std::int16_t mapped = charMap_[static_cast<unsigned char>(c)];
        return mapped != 0 ? static_cast<char>(mapped - 1) : c;
    }
    // Makes f.text read raw[from..] through the character aliases (the characters before it
    // were read already).
    void MapLine(TSourceFrame& f, std::size_t from) const;

  private:
    NameMap<std::string> words_;              // name -> replacement, the first entry of a name
    std::array<std::int16_t, 256> charMap_{}; // replacement + 1, 0 = none
    bool charsMapped_ = false;
};

} // namespace con
