#include "PathName.h"

#include "Ascii.h"
#include "DiskCmd.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(PathName, TakesPathsApartAtEverySeparator) {
    struct Case {
        std::string_view path, fileName, entryName, extension;
    };
    const Case cases[] = {
        {"C:\\src\\prog.asm", "prog.asm", "prog.asm", ".asm"},
        {"C:\\dir/sub\\main.asm", "main.asm", "main.asm", ".asm"},
        {"dir/sub\\main.asm", "main.asm", "main.asm", ".asm"},
        {"C:prog.asm", "prog.asm", "C:prog.asm", ".asm"},
        {"dir/C:x", "x", "C:x", ""},
        {"a.b.c", "a.b.c", "a.b.c", ".c"},
        {"src.v2/main", "main", "main", ""},
        {"x.y:z", "z", "x.y:z", ""},
        {"dir/", "", "", ""},
        {"dir/name.", "name.", "name.", "."},
        {"dir/.hidden", ".hidden", ".hidden", ".hidden"},
        {".profile", ".profile", ".profile", ".profile"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(zfs::FileNamePart(c.path), c.fileName);
        EXPECT_EQ(zfs::EntryNamePart(c.path), c.entryName);
        EXPECT_EQ(zfs::ExtensionOf(c.path), c.extension);
        // Removing the extension and taking it agree on every path but one that is all
        // extension, which RemoveFileExt keeps whole.
        EXPECT_EQ(zfs::RemoveFileExt(c.path) +
                      std::string(c.extension.size() == c.path.size() ? "" : c.extension),
                  c.path);
    }
}

// Names and folders read from packages, compiler files and DQF files: each hostile spelling is
// refused, or mapped to one folder beneath the target, the same for every reader.
TEST(PathName, HostileNamesFromFilesAreRefusedOrMappedAlike) {
    for (std::string_view name : {"a.asm", "A B.inc", "..a", "a..", ".hidden", "a\xE4.inc"})
        EXPECT_TRUE(zfs::IsPlainFileName(name)) << name;
    for (std::string_view name : {"", ".", "..", "a/b", "a\\b", "C:x", "C:", "x:", "..\\x",
                                  "a/../../b", "/etc/x", "\\\\srv\\x", "a\tb", "a\x7f", "a\nb"})
        EXPECT_FALSE(zfs::IsPlainFileName(name)) << name;

    struct Folder {
        std::string_view stored;
        const char* mapped; // nullptr: refused
    };
    const Folder folders[] = {
        {"Files", "Files"},     {"", ""},
        {"a/b", "a/b"},         {"a\\b\\", "a\\b"},
        {"C:\\x", "x"},         {"C:x", "x"},
        {"/abs", "abs"},        {"\\\\srv\\x", "srv\\x"},
        {"..x", "..x"},         {"x/C:y", "x/C:y"}, // only a leading drive is one
        {"..", nullptr},        {"..\\x", nullptr},
        {"../x", nullptr},      {"a\\..\\b", nullptr},
        {"a/../../b", nullptr}, {"C:..", nullptr},
        {"C:\\..\\x", nullptr}, {"/..", nullptr},
        {"x/..", nullptr},      {"a\x01", nullptr},
    };
    for (const Folder& f : folders) {
        SCOPED_TRACE(f.stored);
        const std::string_view mapped = zfs::PackedSubFolder(f.stored);
        EXPECT_EQ(zfs::IsSafeSubFolder(mapped), f.mapped != nullptr);
        if (f.mapped != nullptr) {
            EXPECT_EQ(mapped, f.mapped);
        }
    }
}

TEST(PathName, UpperCharFoldsAsciiLettersOnly) {
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        const char want = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : ch;
        EXPECT_EQ(zfs::UpperChar(ch), want) << c;
    }
}

} // namespace
