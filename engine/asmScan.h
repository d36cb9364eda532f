// Character classes of the source language; ASCII only, never locale-dependent.
#pragma once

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

} // namespace engine
