// Number and text conversions shared by the engine and the IDE.
#include "asmConv.h"

#include <charconv>

namespace zfs {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Sum of digit * base^k from the right, in wrapping arithmetic.
template <typename DigitFn>
std::int64_t WeightedSum(std::string_view text, std::uint64_t base, DigitFn digit) {
    std::uint64_t sum = 0;
    std::uint64_t weight = 1;
    for (std::size_t i = text.size(); i-- > 0;) {
        sum += digit(text[i]) * weight;
        weight *= base;
    }
    return static_cast<std::int64_t>(sum);
}

// Character code minus 48, possibly negative, as a wrapping unsigned value.
std::uint64_t CodeMinus48(char c) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<unsigned char>(c)) -
                                      48);
}

std::size_t ClampWidth(std::int64_t width) {
    return width <= 0 ? 0 : static_cast<std::size_t>(width);
}

} // namespace

ConvBuffer SplitInt64(std::int64_t value) {
    ConvBuffer buf{};
    std::uint64_t v = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < 8; ++i) buf[i] = static_cast<std::uint8_t>(v >> (8 * i));
    std::uint8_t sign = value < 0 ? 255 : 0;
    buf[8] = sign;
    buf[9] = sign;
    return buf;
}

std::int64_t JoinInt64(std::span<const std::uint8_t, 7> bytes) {
    std::uint64_t v = 0;
    for (std::size_t i = 7; i-- > 0;) v = (v << 8) | bytes[i];
    return static_cast<std::int64_t>(v);
}

std::string ByteToHex(std::uint8_t b) {
    return std::string{kHexDigits[b >> 4], kHexDigits[b & 15]};
}

std::string DWordToHex(std::int64_t value) {
    std::uint64_t v = static_cast<std::uint64_t>(value);
    std::string out(8, '0');
    for (std::size_t i = 0; i < 8; ++i) out[7 - i] = kHexDigits[(v >> (4 * i)) & 15];
    return out;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

std::int64_t HexToInt64(std::string_view text) {
    return WeightedSum(text, 16,
                       [](char c) { return static_cast<std::uint64_t>(HexDigitValue(c)); });
}

std::int64_t BinToInt64(std::string_view text) {
    return WeightedSum(text, 2, CodeMinus48);
}

std::int64_t OctToInt64(std::string_view text) {
    return WeightedSum(text, 8, CodeMinus48);
}

std::string IntToPaddedStr(char fill, std::int64_t width, std::int64_t value) {
    char digits[24];
    auto res = std::to_chars(digits, digits + sizeof digits, value);
    std::string_view text(digits, static_cast<std::size_t>(res.ptr - digits));
    std::size_t w = ClampWidth(width);
    if (text.size() >= w) return std::string(text.substr(0, w));
    std::string out(w - text.size(), fill);
    out += text;
    return out;
}

std::string InsertBlanks(std::string_view text, std::int64_t width) {
    std::size_t w = ClampWidth(width);
    std::string out(text.substr(0, w));
    out.resize(w, ' ');
    return out;
}

} // namespace zfs
