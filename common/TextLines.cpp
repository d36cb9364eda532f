#include "TextLines.h"

#include <cstring>

namespace zfs {

bool NextLine(std::string_view text, std::size_t& pos, std::string_view& line) {
    if (pos >= text.size()) return false;
    const char* begin = text.data() + pos;
    const char* stop = text.data() + text.size();
    const char* end = begin;
    while (end != stop) {
        const auto c = static_cast<unsigned char>(*end);
        if (c <= '\r' && (c == '\n' || c == '\r')) break;
        ++end;
    }
    line = std::string_view(begin, static_cast<std::size_t>(end - begin));
    pos = static_cast<std::size_t>(end - text.data());
    if (end != stop) {
        if (*end == '\r' && end + 1 != stop && end[1] == '\n') ++pos;
        ++pos;
    }
    return true;
}

std::uint32_t CountLines(std::string_view text) {
    std::uint32_t count = 0;
    if (std::memchr(text.data(), '\r', text.size()) == nullptr) {
        // Only LF ends lines: count them, and a last line without one.
        const char* p = text.data();
        const char* stop = p + text.size();
        while (p != stop) {
            const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(stop - p));
            ++count;
            if (nl == nullptr) break;
            p = static_cast<const char*>(nl) + 1;
        }
        return count;
    }
    std::size_t pos = 0;
    std::string_view line;
    while (NextLine(text, pos, line)) ++count;
    return count;
}

} // namespace zfs
