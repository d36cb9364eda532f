// Character classes of the source language; ASCII only, never locale-dependent.
#pragma once

#include <string_view>

namespace engine {

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
inline bool IsHexMark(char c) {
    return c == 'x' || c == 'X';
}
inline bool IsBinDigit(char c) {
    return c == '0' || c == '1';
}
inline bool IsOctDigit(char c) {
    return c >= '0' && c <= '7';
}
inline bool IsDecDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool IsHexLetter(char c) {
    return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
inline bool IsHexDigit(char c) {
    return IsDecDigit(c) || IsHexLetter(c);
}
inline bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
inline bool IsLetterOrDigit(char c) {
    return IsLetter(c) || IsDecDigit(c);
}
inline bool IsNameStart(char c) {
    return IsLetter(c) || c == '_' || c == '.' || c == '~' || c == '?' || c == '@';
}
inline bool IsNameCharacter(char c) {
    return IsNameStart(c) || IsDecDigit(c);
}
inline bool IsAddOp(char c) {
    return c == '+' || c == '-';
}
inline bool IsMulOp(char c) {
    return c == '*' || c == '/';
}
inline bool IsArithOp(char c) {
    return IsAddOp(c) || IsMulOp(c);
}
inline bool IsRadixPrefix(char c) {
    return c == '%' || static_cast<unsigned char>(c) == 164;
}

inline char UpperChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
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
