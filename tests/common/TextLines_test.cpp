#include "TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextLines, SplitsAtEveryLineEnd) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\rc\n\nd", {"a", "b", "c", "", "d"}},
        {"\r\n\r", {"", ""}},
        {"\n\r\r\n", {"", "", ""}},
        {std::string("x\0y\x1a", 4), {std::string("x\0y\x1a", 4)}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        std::size_t pos = 0;
        std::string_view line;
        while (zfs::NextLine(c.text, pos, line)) got.emplace_back(line);
        EXPECT_EQ(got, c.lines) << c.text;
        EXPECT_EQ(zfs::CountLines(c.text), c.lines.size()) << c.text;
    }
}

} // namespace
