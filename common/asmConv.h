// Number and text conversions shared by the engine and the IDE.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zfs {

// Ten little-endian bytes of a 64-bit value and its sign; a plain value, so every caller
// (and every thread) has its own.
using ConvBuffer = std::array<std::uint8_t, 10>;

// Bytes 0-7: the two's-complement value, least significant first; bytes 8-9: 255 for a
// negative value, else 0. Every QWORD and TENBYTE therefore keeps all 64 bits.
ConvBuffer SplitInt64(std::int64_t value);

// b0 + b1*2^8 + ... + b6*2^48: seven bytes only, as stored files expect.
std::int64_t JoinInt64(std::span<const std::uint8_t, 7> bytes);

// Two upper-case hex digits, high nibble first.
std::string ByteToHex(std::uint8_t b);

// Eight upper-case hex digits of the low 32 bits.
std::string DWordToHex(std::int64_t value);

// "0"-"9", "A"-"F", "a"-"f" give 0-15; any other character 0.
int HexDigitValue(char c);

// Digit-weighted sums from the right, wrapping in 64 bits; no character is refused
// (a non-digit counts as HexDigitValue, or as its code minus 48 for binary and octal).
std::int64_t HexToInt64(std::string_view text);
std::int64_t BinToInt64(std::string_view text);
std::int64_t OctToInt64(std::string_view text);

// Decimal text of value with fill characters put in front up to width; a longer text is
// cut to its first width characters.
std::string IntToPaddedStr(char fill, std::int64_t width, std::int64_t value);

// text padded on the right with blanks to width characters, or cut to its first width.
std::string InsertBlanks(std::string_view text, std::int64_t width);

} // namespace zfs
