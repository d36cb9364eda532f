// Character classes of the source language; ASCII only, never locale-dependent.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "Ascii.h"

namespace engine {

constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
constexpr bool IsHexMark(char c) {
    return c == 'x' || c == 'X';
}
constexpr bool IsBinDigit(char c) {
    return c == '0' || c == '1';
}
constexpr bool IsOctDigit(char c) {
    return c >= '0' && c <= '7';
}
constexpr bool IsDecDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool IsHexLetter(char c) {
    return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
constexpr bool IsHexDigit(char c) {
    return IsDecDigit(c) || IsHexLetter(c);
}
constexpr bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool IsLetterOrDigit(char c) {
    return IsLetter(c) || IsDecDigit(c);
}
// Bit 1: a name may start with the character; bit 2: a name may hold it; bit 4: a name may
// hold it and it is no tilde (the scanner takes a run of those at once); bit 8: a lower-case
// letter. By table, as the scanner asks for every character of every name.
inline constexpr std::array<unsigned char, 256> NameClasses = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        const bool start =
            IsLetter(ch) || ch == '_' || ch == '.' || ch == '~' || ch == '?' || ch == '@';
        const bool holds = start || IsDecDigit(ch);
        t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(
            (start ? 1 : 0) | (holds ? 2 : 0) | (holds && ch != '~' ? 4 : 0) |
            (ch >= 'a' && ch <= 'z' ? 8 : 0));
    }
    return t;
}();
constexpr bool IsNameStart(char c) {
    return (NameClasses[static_cast<unsigned char>(c)] & 1) != 0;
}
constexpr bool IsNameCharacter(char c) {
    return (NameClasses[static_cast<unsigned char>(c)] & 2) != 0;
}
constexpr bool IsPlainNameCharacter(char c) {
    return (NameClasses[static_cast<unsigned char>(c)] & 4) != 0;
}
constexpr bool IsAddOp(char c) {
    return c == '+' || c == '-';
}
constexpr bool IsMulOp(char c) {
    return c == '*' || c == '/';
}
constexpr bool IsRadixPrefix(char c) {
    return c == '%' || static_cast<unsigned char>(c) == 164;
}

using zfs::UpperChar;

// A plain name character upper-cased; 0 for any other byte (none of them is 0). By table: the
// first word of every line is read through it.
inline constexpr std::array<char, 256> PlainUpper = [] {
    std::array<char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        if (IsPlainNameCharacter(ch)) t[static_cast<std::size_t>(c)] = UpperChar(ch);
    }
    return t;
}();

// Whether a byte is a plain name character that upper-casing leaves as it is (no lower-case
// letter): a name of those alone is its own upper-cased reading. By table, as PlainUpper.
inline constexpr std::array<bool, 256> PlainUpperAsIs = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        t[static_cast<std::size_t>(c)] = IsPlainNameCharacter(ch) && UpperChar(ch) == ch;
    }
    return t;
}();

// The identifiers' name hash (IdentNameHash), a byte at a time: the readers that take a name
// byte by byte hash it as they go.
inline constexpr std::uint64_t NameHashSeed = 0xcbf29ce484222325ull;
constexpr std::uint64_t NameHashStep(std::uint64_t h, char c) {
    return (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
}
constexpr std::uint64_t NameBytesHash(std::string_view name) {
    std::uint64_t h = NameHashSeed;
    for (const char c : name) h = NameHashStep(h, c);
    return h;
}

// The first position from i on (below end) that holds no blank; end when there is none.
inline std::size_t SkipBlanksIn(const char* text, std::size_t i, std::size_t end) {
    // Words are mostly apart by one blank or none (a stored line has lost its indent): those
    // first, then runs of spaces eight at a time.
    if (i >= end || !IsBlank(text[i])) return i;
    if (++i >= end || !IsBlank(text[i])) return i;
    constexpr std::uint64_t eightSpaces = 0x2020202020202020ull;
    while (i + 8 <= end) {
        std::uint64_t w = 0;
        std::memcpy(&w, text + i, 8);
        if (w != eightSpaces) break;
        i += 8;
    }
    while (i < end && IsBlank(text[i])) ++i;
    return i;
}

// A word against a keyword: the length first, then the characters, inline (the words
// compared are short, and most differ in length).
constexpr bool WordIs(std::string_view word, std::string_view keyword) {
    if (word.size() != keyword.size()) return false;
    for (std::size_t i = 0; i < keyword.size(); ++i)
        if (word[i] != keyword[i]) return false;
    return true;
}

} // namespace engine
