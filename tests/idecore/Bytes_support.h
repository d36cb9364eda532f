// Little-endian records for hand-made file fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace idetest {

// A short string: one length byte, then the characters.
inline std::string S(std::string_view text) {
    return std::string(1, static_cast<char>(text.size())) + std::string(text);
}

// An unsigned 16-bit value.
inline std::string W(std::uint16_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// An unsigned 32-bit value.
inline std::string D(std::uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// A signed 64-bit value.
inline std::string Q(std::uint64_t v) {
    std::string out;
    for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// An embedded-file record: the name, then for a name its size and data.
inline std::string E(std::string_view name, std::string_view data = {}) {
    if (name.empty()) return S("");
    return S(name) + Q(data.size()) + std::string(data);
}

} // namespace idetest
