#include "Block16.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>

namespace {

// The block form in use (SSE2 on this machine) and the plain form answer alike for every byte
// value: blocks of random bytes with the bytes the readers look for mixed in.
TEST(Block16, PlainAndBlockFormsAgree) {
    std::mt19937 random(7);
    const std::string picks =
        std::string("\n\r \t[]azAZ`{@\x7f\x80\xff", 16) + std::string(1, '\0');
    for (int round = 0; round < 4000; ++round) {
        unsigned char a[16];
        unsigned char b[16];
        for (int k = 0; k < 16; ++k) {
            a[k] = static_cast<unsigned char>(random() % 2 ? random() % 256
                                                           : picks[random() % picks.size()]);
            b[k] = random() % 3 ? a[k] : static_cast<unsigned char>(random() % 256);
        }
        const auto x = zfs::Block16::Load(a);
        const auto y = zfs::Block16::Load(b);
        const auto px = zfs::PlainBlock16::Load(a);
        const auto py = zfs::PlainBlock16::Load(b);
        for (const char c : picks) EXPECT_EQ(x.Equal(c), px.Equal(c));
        EXPECT_EQ(x.EqualAny(' ', '\t', '[', ']'), px.EqualAny(' ', '\t', '[', ']'));
        EXPECT_EQ(x.Same(y), px.Same(py));
        for (const unsigned char c : {0, 31, 32, 127, 128, 255})
            EXPECT_EQ(x.AtMost(c), px.AtMost(c));
        for (const auto& [low, high] : {std::pair<unsigned char, unsigned char>{'0', '9'},
                                        {0, 0},
                                        {0, 255},
                                        {'a', 'z'},
                                        {127, 129},
                                        {255, 255}})
            EXPECT_EQ(x.Between(low, high), px.Between(low, high)) << +low << " " << +high;
        unsigned char upper[16];
        unsigned char plainUpper[16];
        x.Upper().Store(upper);
        px.Upper().Store(plainUpper);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(upper), 16),
                  std::string(reinterpret_cast<char*>(plainUpper), 16));
    }
}

TEST(Block16, PlainUpperTouchesOnlyLowerCaseLetters) {
    unsigned char bytes[16] = {'a', 'z', '`', '{', 'A', 'Z', 0x80, 0xE1, 0xFF, 0, '1', 'm'};
    unsigned char out[16];
    zfs::PlainBlock16::Load(bytes).Upper().Store(out);
    const unsigned char want[16] = {'A', 'Z', '`', '{', 'A', 'Z', 0x80, 0xE1, 0xFF, 0, '1', 'M'};
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 16),
              std::string(reinterpret_cast<const char*>(want), 16));
}

// The first byte found at every place, in and past a whole block, and none.
TEST(Block16, FindByteFindsTheFirstOrTheEnd) {
    for (std::size_t length = 0; length < 40; ++length) {
        for (std::size_t at = 0; at <= length; ++at) {
            std::string text(length, 'x');
            if (at < length) text[at] = '\n';
            if (at + 3 < length) text[at + 3] = '\n';
            EXPECT_EQ(zfs::FindByte(text.data(), 0, length, '\n'), at) << length << " " << at;
            if (at > 0) {
                EXPECT_EQ(zfs::FindByte(text.data(), 1, length, '\n'), at);
            }
        }
    }
}

// Counts over more than 255 blocks, where the block form's lane counts are summed on the way.
TEST(Block16, CountByteCountsEveryOne) {
    std::string text(16 * 600 + 9, 'x');
    std::size_t want = 0;
    for (std::size_t k = 0; k < text.size(); k += 7, ++want) text[k] = '\n';
    EXPECT_EQ(zfs::CountByte(text.data(), text.size(), '\n'), want);
    EXPECT_EQ(zfs::CountByte(text.data(), 5, '\n'), 1u);
    EXPECT_EQ(zfs::CountByte(text.data(), 0, '\n'), 0u);
}

} // namespace
