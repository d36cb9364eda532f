// A large assembly source for timing the editors: ordinary lines with comments, strings,
// numbers, registers and bytes 0x80-0xFF, CR LF line ends.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

inline std::string MakeBigSource(std::size_t bytes) {
    static const char* const kLines[] = {
        "        mov     ax, 1234h           ; load the counter\r\n",
        "        add     bx, [si+4]\r\n",
        "label_\xE9t\xE9:  db      'caf\xE9 cr\xE8me', 0Dh, 0Ah, '$'\r\n",
        "        fld     st(0)               ; \xA7 \xB0 \xFF\r\n",
        ".if     x eq 1\r\n",
        "        int     21h\r\n",
        ".endif\r\n",
    };
    std::string text;
    text.reserve(bytes + 64);
    for (std::size_t i = 0; text.size() < bytes; ++i) text += kLines[i % std::size(kLines)];
    return text;
}

} // namespace bench
