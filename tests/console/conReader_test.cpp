// The buffered line reader of source files.
#include <gtest/gtest.h>

#include "TextLines.h"
#include "con_support.h"

namespace {

// The buffered reader splits lines as zfs::NextLine does, also where a line end or a long line
// meets the edge of its buffer.
TEST(ConLineReader, SplitsLikeNextLineAcrossBufferEdges) {
    const std::size_t edge = 65536;
    const std::string texts[] = {
        "",
        "a",
        "a\r\nb\rc\n\nd",
        "a\r",
        "\r\n\r\n",
        std::string(edge - 1, 'x') + "\r\nnext",
        std::string(edge - 1, 'x') + "\r",
        std::string(edge - 1, 'x') + "\rnext\n",
        std::string(edge, 'x') + "\n" + std::string(3 * edge + 7, 'y') + "\r\nz",
        // Line feeds only, counted many bytes at a time: every byte one, across the edges.
        std::string(2 * 255 * 16 + 5, '\n'),
        std::string(edge + 3, '\n') + "tail",
    };
    contest::ScratchDir dir;
    for (const std::string& text : texts) {
        dir.Write("in.asm", text);
        std::vector<std::string> expected;
        std::size_t pos = 0;
        std::string_view line;
        while (zfs::NextLine(text, pos, line)) expected.emplace_back(line);
        con::LineReader reader;
        ASSERT_TRUE(reader.Open(dir / "in.asm"));
        std::vector<std::string> got;
        while (reader.Next(line)) got.emplace_back(line);
        EXPECT_EQ(got, expected) << text.size();
        std::uint32_t count = 0;
        ASSERT_TRUE(con::CountSourceLines(dir / "in.asm", count));
        EXPECT_EQ(count, expected.size());
        // Read whole when it opens with a count.
        count = 0;
        ASSERT_TRUE(reader.Open(dir / "in.asm", count));
        EXPECT_EQ(count, expected.size());
        got.clear();
        while (reader.Next(line)) got.emplace_back(line);
        EXPECT_EQ(got, expected) << text.size();
    }
    // A file larger than what is read whole: counted by a pass of its own, then read by the
    // buffer.
    std::string large;
    for (int i = 0; large.size() <= con::LineReader::kWholeFile; ++i) {
        large += std::to_string(i) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\r" : "\n");
    }
    large += "end";
    dir.Write("large.asm", large);
    std::uint32_t count = 0;
    con::LineReader reader;
    ASSERT_TRUE(reader.Open(dir / "large.asm", count));
    std::uint32_t lines = 0;
    std::string_view line;
    for (; reader.Next(line); ++lines) {
        if (line != std::to_string(lines)) break;
    }
    EXPECT_EQ(line, "end");
    EXPECT_EQ(lines + 1, count);
    // The same with line feeds only.
    std::string feeds;
    std::uint32_t feedLines = 0;
    for (; feeds.size() <= con::LineReader::kWholeFile; ++feedLines) {
        feeds += std::string(feedLines % 40, 'x') + "\n";
    }
    dir.Write("feeds.asm", feeds);
    ASSERT_TRUE(reader.Open(dir / "feeds.asm", count));
    EXPECT_EQ(count, feedLines);
    EXPECT_FALSE(reader.Open(dir / "missing.asm"));
    EXPECT_FALSE(reader.Open(dir.path().string()));
    EXPECT_FALSE(reader.Open(dir / "missing.asm", count));
}

} // namespace
