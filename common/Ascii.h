// ASCII letter case, never locale-dependent: names fold the same for every reader.
#pragma once

namespace zfs {

// "a"-"z" become "A"-"Z"; every other byte stays.
constexpr char UpperChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace zfs
