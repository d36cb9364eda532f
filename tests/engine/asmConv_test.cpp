#include "asmConv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using zfs::ConvBuffer;

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t k2p56 = std::int64_t{1} << 56;

struct SplitCase {
    std::int64_t value;
    ConvBuffer bytes;
};

TEST(SplitInt64Test, KeepsAllSixtyFourBitsAndTheSign) {
    const std::vector<SplitCase> cases = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {-1, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
        {0x1234, {0x34, 0x12, 0, 0, 0, 0, 0, 0, 0, 0}},
        {-2, {254, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
        {k2p56 - 1, {255, 255, 255, 255, 255, 255, 255, 0, 0, 0}},
        {k2p56, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {-k2p56, {0, 0, 0, 0, 0, 0, 0, 255, 255, 255}},
        {-k2p56 - 1, {255, 255, 255, 255, 255, 255, 255, 254, 255, 255}},
        {kMax, {255, 255, 255, 255, 255, 255, 255, 0x7F, 0, 0}},
        {kMin, {0, 0, 0, 0, 0, 0, 0, 0x80, 255, 255}},
    };
    for (const auto& c : cases) EXPECT_EQ(zfs::SplitInt64(c.value), c.bytes) << c.value;
}

// What the engine stores for each size code: the first n bytes of the split. Reading them
// back sign-extended must give the value modulo 2^(8n) (all of it for QWORD and TENBYTE).
TEST(SplitInt64Test, EverySizeCodeTakesItsBytesFromTheSplit) {
    const int sizes[] = {1, 2, 4, 6, 8, 10}; // BYTE, WORD, DWORD, FARPTR, QWORD, TENBYTE
    const std::int64_t values[] = {0,      1,       -1,         127,         -128,
                                   0x7FFF, -0x8000, 0x12345678, -0x12345678, k2p56 - 1,
                                   k2p56,  -k2p56,  kMax,       kMin};
    for (int n : sizes) {
        for (std::int64_t v : values) {
            ConvBuffer b = zfs::SplitInt64(v);
            std::uint64_t back = 0;
            for (int i = std::min(n, 8) - 1; i >= 0; --i) back = (back << 8) | b[i];
            std::uint64_t mask = n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
            EXPECT_EQ(back, static_cast<std::uint64_t>(v) & mask) << n << " " << v;
            if (n == 10) {
                std::uint8_t sign = v < 0 ? 255 : 0;
                EXPECT_EQ(b[8], sign);
                EXPECT_EQ(b[9], sign);
            }
        }
    }
}

TEST(JoinInt64Test, UsesSevenBytesOnly) {
    const std::uint8_t all[7] = {255, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(zfs::JoinInt64(all), k2p56 - 1);
    const std::uint8_t some[7] = {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02};
    EXPECT_EQ(zfs::JoinInt64(some), 0x02030405060708);
    for (std::int64_t v : {std::int64_t{0}, std::int64_t{1}, k2p56 - 1, std::int64_t{0xABCDEF}}) {
        ConvBuffer b = zfs::SplitInt64(v);
        EXPECT_EQ(zfs::JoinInt64(std::span<const std::uint8_t, 7>(b.data(), 7)), v);
    }
}

TEST(HexTextTest, BytesAndDWords) {
    EXPECT_EQ(zfs::ByteToHex(0), "00");
    EXPECT_EQ(zfs::ByteToHex(0x0A), "0A");
    EXPECT_EQ(zfs::ByteToHex(0xA0), "A0");
    EXPECT_EQ(zfs::ByteToHex(255), "FF");
    EXPECT_EQ(zfs::DWordToHex(-1), "FFFFFFFF");
    EXPECT_EQ(zfs::DWordToHex(4096), "00001000");
    EXPECT_EQ(zfs::DWordToHex(0x123456789ABCDEF0), "9ABCDEF0");
    EXPECT_EQ(zfs::DWordToHex(kMin), "00000000");
}

TEST(HexDigitValueTest, DigitsAndEverythingElse) {
    const std::pair<char, int> cases[] = {{'0', 0},  {'9', 9}, {'A', 10}, {'F', 15},  {'a', 10},
                                          {'f', 15}, {'G', 0}, {'g', 0},  {' ', 0},   {'/', 0},
                                          {':', 0},  {'@', 0}, {'`', 0},  {'\xFF', 0}};
    for (auto [c, v] : cases) EXPECT_EQ(zfs::HexDigitValue(c), v) << int(c);
}

struct TextCase {
    std::string text;
    std::int64_t value;
};

TEST(RadixTextTest, HexBinaryOctalWrapAndRefuseNothing) {
    const std::vector<TextCase> hex = {
        {"", 0},
        {"1G", 16},
        {"ff", 255},
        {"7FFFFFFFFFFFFFFF", kMax},
        {"FFFFFFFFFFFFFFFF", -1},
        {"10000000000000000", 0}, // the 17th digit falls off
        {"1" + std::string(64, '0'), 0},
    };
    for (const auto& c : hex) EXPECT_EQ(zfs::HexToInt64(c.text), c.value) << c.text;

    const std::vector<TextCase> bin = {
        {"", 0},
        {"2", 2},
        {"101", 5},
        {"/", -1}, // code 47: digit value -1
        {"\xFF", 207},
        {"1" + std::string(63, '0'), kMin},
        {"1" + std::string(64, '0'), 0},
        {std::string(64, '1'), -1},
    };
    for (const auto& c : bin) EXPECT_EQ(zfs::BinToInt64(c.text), c.value) << c.text;

    const std::vector<TextCase> oct = {
        {"", 0},
        {"777", 511},
        {"8", 8},
        {"10", 8},
        {"9", 9},
        {"A", 17},
        {"1" + std::string(21, '0'), kMin},
        {"1" + std::string(22, '0'), 0},
    };
    for (const auto& c : oct) EXPECT_EQ(zfs::OctToInt64(c.text), c.value) << c.text;
}

TEST(PaddingTest, IntToPaddedStr) {
    struct Case {
        char fill;
        std::int64_t width, value;
        std::string text;
    };
    const std::vector<Case> cases = {
        {'0', 2, 7, "07"},
        {'0', 4, 12345, "1234"},
        {'0', 2, -5, "-5"},
        {'0', 4, -5, "00-5"},
        {'0', 4, 42, "0042"},
        {' ', 3, 0, "  0"},
        {'0', 0, 5, ""},
        {'0', -3, 5, ""},
        {'0', 0, kMin, ""},
        {'*', 21, kMin, "*-9223372036854775808"},
        {'0', 19, kMax, "9223372036854775807"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zfs::IntToPaddedStr(c.fill, c.width, c.value), c.text)
            << c.width << " " << c.value;
}

TEST(PaddingTest, InsertBlanks) {
    EXPECT_EQ(zfs::InsertBlanks("MOV", 6), "MOV   ");
    EXPECT_EQ(zfs::InsertBlanks("MOVSX", 5), "MOVSX");
    EXPECT_EQ(zfs::InsertBlanks("CMPXCHG8B_LONG", 12), "CMPXCHG8B_LO");
    EXPECT_EQ(zfs::InsertBlanks("", 3), "   ");
    EXPECT_EQ(zfs::InsertBlanks("abc", 0), "");
    EXPECT_EQ(zfs::InsertBlanks("abc", -1), "");
}

} // namespace
