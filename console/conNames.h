// ZeltoCon's names: comparison with a keyword and the hash of the index tables.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace con {

// The first and last sizeof(W) bytes of a and b, n long: equal or not. For n of sizeof(W) to
// 2 * sizeof(W) the two loads, which may overlap, take in every character.
template <typename W> bool EdgesEqual(const char* a, const char* b, std::size_t n) {
    W a1, a2, b1, b2;
    std::memcpy(&a1, a, sizeof(W));
    std::memcpy(&b1, b, sizeof(W));
    std::memcpy(&a2, a + n - sizeof(W), sizeof(W));
    std::memcpy(&b2, b + n - sizeof(W), sizeof(W));
    return ((a1 ^ b1) | (a2 ^ b2)) == 0;
}

// A word against a keyword: the length first, then the characters, all inline. Names are
// short: two loads of each take in the characters of up to eight.
constexpr bool WordIs(std::string_view word, std::string_view keyword) {
    const std::size_t n = keyword.size();
    if (word.size() != n) return false;
    if (!std::is_constant_evaluated() && n >= 2 && n <= 8) {
        return n >= 4 ? EdgesEqual<std::uint32_t>(word.data(), keyword.data(), n)
                      : EdgesEqual<std::uint16_t>(word.data(), keyword.data(), n);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (word[i] != keyword[i]) return false;
    }
    return true;
}

// Hash of the index tables: short upper-case names, mixed so that the low bits that pick a
// slot depend on every character. Read a word at a time: a byte at a time its multiplications
// made a chain as long as the name.
inline std::uint64_t IndexHash(std::string_view name) {
    const char* p = name.data();
    const std::size_t n = name.size();
    auto load = [&](std::size_t at, std::size_t bytes) {
        std::uint64_t w = 0;
        std::memcpy(&w, p + at, bytes);
        return w;
    };
    // The loads of a tail overlap, but together they take in every character once.
    std::uint64_t h = 14695981039346656037ull ^ n;
    if (n >= 8) {
        for (std::size_t at = 0; at + 8 < n; at += 8) {
            h = (h ^ load(at, 8)) * 1099511628211ull;
            h ^= h >> 32;
        }
        h ^= load(n - 8, 8);
    } else if (n >= 4) {
        h ^= load(0, 4) | load(n - 4, 4) << 32;
    } else if (n > 0) {
        h ^= static_cast<std::uint64_t>(static_cast<unsigned char>(p[0])) |
             static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
             static_cast<std::uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16;
    }
    h *= 1099511628211ull;
    h ^= h >> 32;
    h *= 0x9e3779b97f4a7c15ull;
    return h ^ (h >> 29);
}

// The same for the standard maps, looked up by string_view without a copy.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
        return static_cast<std::size_t>(IndexHash(s));
    }
};
struct NameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return WordIs(a, b); }
};
template <typename T> using NameMap = std::unordered_map<std::string, T, NameHash, NameEqual>;

} // namespace con
