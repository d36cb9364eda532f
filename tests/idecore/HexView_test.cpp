#include "HexView.h"

#include "TempDir_support.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using ide::THexDoc;
using HexViewTest = idetest::TempDirTest;

const std::string kTitle = "OFFSET    0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F   ASCII\r\n";

std::string Head(const std::string& name) {
    return "[" + name + "] CONVERTED WITH ZELTO HEX VIEWER\r\n\r\n" + kTitle;
}

std::string Bytes(int from, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += static_cast<char>(from + i);
    return out;
}

TEST(HexDump, LinesForShortAndPartialData) {
    struct Case {
        std::string data;
        std::string lines;
    };
    const std::string blanks45(45, ' ');
    const Case cases[] = {
        {"", ""},
        {"A", "00000000  41 " + blanks45 + " A" + std::string(15, ' ') + "\r\n"},
        {"0123456789ABCDE",
         "00000000  30 31 32 33 34 35 36 37 38 39 41 42 43 44 45     0123456789ABCDE \r\n"},
        {"0123456789ABCDEF",
         "00000000  30 31 32 33 34 35 36 37 38 39 41 42 43 44 45 46  0123456789ABCDEF\r\n"},
        {"0123456789ABCDEF\r",
         "00000000  30 31 32 33 34 35 36 37 38 39 41 42 43 44 45 46  0123456789ABCDEF\r\n"
         "00000010  0D " +
             blanks45 + "  " + std::string(15, ' ') + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.size());
        EXPECT_EQ(ide::HexDumpText("/w/f.bin", c.data), Head("/w/f.bin") + c.lines);
    }
    EXPECT_EQ(ide::HexDumpText("", ""), "[] CONVERTED WITH ZELTO HEX VIEWER\r\n\r\n" + kTitle);
}

TEST(HexDump, EveryByteValue) {
    const std::string text = ide::HexDumpText("all", Bytes(0, 256));
    // The first line: 0, 7-11 and 13 are blanks, the other control bytes stay (0x0C too).
    const std::string first =
        "00000000  00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F   \x01\x02\x03\x04\x05\x06"
        "     \x0C \x0E\x0F\r\n";
    const std::string last =
        "000000F0  F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF  " + Bytes(0xF0, 16) + "\r\n";
    ASSERT_EQ(text.size(), Head("all").size() + 16 * 77);
    EXPECT_EQ(text.substr(0, Head("all").size()), Head("all"));
    EXPECT_EQ(text.substr(Head("all").size(), 77), first);
    EXPECT_EQ(text.substr(text.size() - 77), last);
    for (int row = 1; row < 15; ++row) {
        char hex[64];
        std::string line;
        std::snprintf(hex, sizeof hex, "%08X  ", row * 16);
        line = hex;
        for (int k = 0; k < 16; ++k) {
            std::snprintf(hex, sizeof hex, "%02X ", row * 16 + k);
            line += hex;
        }
        line += " " + Bytes(row * 16, 16) + "\r\n";
        EXPECT_EQ(text.substr(Head("all").size() + 77 * static_cast<std::size_t>(row), 77), line);
    }
}

TEST_F(HexViewTest, OpensIntoRowsAndKeepsContentsOnFailure) {
    Write("data.bin", "0123456789ABCDEFx");
    THexDoc doc;
    EXPECT_EQ(doc.RowCount(), 1); // the empty grid's one row
    EXPECT_EQ(doc.Row(0), std::vector<std::string>(18));

    const std::string folded = Path("DATA.BIN");
    ASSERT_EQ(doc.OpenHEX(folded), "");
    EXPECT_EQ(doc.FileName(), folded);
    EXPECT_EQ(doc.Length(), 17u);
    EXPECT_EQ(doc.RowCount(), 2);
    std::vector<std::string> second(18);
    second[0] = "00000010";
    second[1] = "78";
    second[17] = "x";
    EXPECT_EQ(doc.Row(1), second);
    EXPECT_EQ(doc.Row(0)[16], "46");
    EXPECT_EQ(doc.Row(0)[17], "0123456789ABCDEF");
    EXPECT_EQ(doc.Row(2), std::vector<std::string>(18));
    EXPECT_EQ(doc.Row(-1), std::vector<std::string>(18));

    // Larger than the limit (a sparse file): refused before anything is read.
    const std::string big = Path("big.bin");
    { std::ofstream(big, std::ios::binary).put('\0'); }
    std::filesystem::resize_file(big, ide::kHexMaxFileSize + 1);
    EXPECT_EQ(doc.OpenHEX(big), "File is too large [" + big + "]!");
    EXPECT_EQ(doc.OpenHEX(Path("none.bin")), "Could not read [" + Path("none.bin") + "]!");
    EXPECT_EQ(doc.OpenHEX(dir.string()), "Could not read [" + dir.string() + "]!");
    EXPECT_EQ(doc.FileName(), folded);
    EXPECT_EQ(doc.Data(), "0123456789ABCDEFx");
}

TEST_F(HexViewTest, SavesTheDumpWholeOrNotAtAll) {
    // Enough lines to be written in several pieces.
    std::string data;
    for (int i = 0; i < 40000 * 16 + 5; ++i) data += static_cast<char>(i * 31);
    Write("in.bin", data);
    THexDoc doc;
    ASSERT_EQ(doc.OpenHEX(Path("in.bin")), "");
    const std::string out = Path("dump.txt");
    Write("dump.txt", "old");
    ASSERT_EQ(doc.SaveAsText(out), "");
    EXPECT_EQ(Read("dump.txt"), ide::HexDumpText(Path("in.bin"), data));

    const std::string bad = Path("missing/dump.txt");
    EXPECT_EQ(doc.SaveAsText(bad), "Could not write [" + bad + "]!");
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

    // A new document saves its head alone.
    ASSERT_EQ(THexDoc().SaveAsText(out), "");
    EXPECT_EQ(Read("dump.txt"), "[] CONVERTED WITH ZELTO HEX VIEWER\r\n\r\n" + kTitle);
}

} // namespace
