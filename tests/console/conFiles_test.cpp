#include "conFiles.h"

#include <gtest/gtest.h>

#include "con_support.h"

namespace {

using namespace con;

TEST(ConFiles, NameHelpers) {
    struct Case {
        const char* name;
        const char* stripped;
        const char* directory;
    };
    const Case cases[] = {
        {"C:\\SRC.V2\\PROG", "C:\\SRC.V2\\PROG", "C:\\SRC.V2"},
        {"A.B.C", "A.B", ""},
        {"PROG", "PROG", ""},
        {"C:\\SRC\\PROG.ASM", "C:\\SRC\\PROG", "C:\\SRC"},
        {"C:PROG.ASM", "C:PROG", "C"},
        {"src.d/prog", "src.d/prog", "src.d"},
        {"/prog.asm", "/prog", ""},
        {".asm", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StripExtension(c.name), c.stripped) << c.name;
        EXPECT_EQ(DirectoryPart(c.name), c.directory) << c.name;
    }
    EXPECT_EQ(FoldNameCase("ab\xE4z.Asm"), "AB\xE4Z.ASM");
}

TEST(ConFiles, DigitConversionsWrap) {
    EXPECT_EQ(HexToNumber("FFFFFFFFF"), 4294967295u);
    EXPECT_EQ(HexToNumber("1a"), 26u);
    EXPECT_EQ(HexToNumber(""), 0u);
    EXPECT_EQ(BinToNumber("101"), 5u);
    EXPECT_EQ(OctToNumber("17"), 15u);
    EXPECT_EQ(HexDigitValue('g'), 0u);
    EXPECT_EQ(MakeLong(0x78, 0x56, 0x34, 0x12), 0x12345678u);
    const auto bytes = SplitLongBytes(0x12345678u);
    EXPECT_EQ(bytes[0], 0x78);
    EXPECT_EQ(bytes[3], 0x12);
}

TEST(ConFiles, PadRight) {
    EXPECT_EQ(PadRight("NAME", 40), "NAME" + std::string(36, ' '));
    EXPECT_EQ(PadRight(std::string(50, 'x'), 40), std::string(40, 'x'));
}

TEST(ConFiles, FileExistsAndCountFileLines) {
    contest::ScratchDir dir;
    dir.Write("Three.asm", "1\n2\r\n3");
    dir.Write("empty.asm", "");
    EXPECT_TRUE(FileExists(dir / "three.ASM"));
    EXPECT_FALSE(FileExists(dir.path().string()));
    EXPECT_FALSE(FileExists(""));
    EXPECT_EQ(CountFileLines(dir / "THREE.ASM"), 3u);
    EXPECT_EQ(CountFileLines(dir / "empty.asm"), 0u);
    EXPECT_EQ(CountFileLines(dir / "missing.asm"), 0u);
}

} // namespace
