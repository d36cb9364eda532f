#include "asmLibFile.h"

#include "Bytes_support.h"
#include "Prompt_support.h"
#include "TempDir_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using ide::TLibFile;
using ide::TLibrary;
using idetest::D;
using idetest::E;
using idetest::S;
using idetest::TempDirTest;
using idetest::W;

const std::string kSeparator = ";" + std::string(78, '-');

std::string DefaultWidths() {
    return W(7) + W(64) + W(160) + W(160) + W(128) + W(128) + W(128) + W(160);
}

// Every field of a library, for comparisons.
std::string Dump(const ide::TLibContent& lib) {
    const ide::TLibSettings& s = lib.settings;
    std::string out = s.description + "|" + s.author + "|" + s.initialOutput + "|" + s.endOutput +
                      "|" + s.filters + "\n";
    for (std::uint16_t w : lib.widths) out += std::to_string(w) + " ";
    out += "\n";
    for (const TLibFile& m : lib.members)
        out += m.file + "|" + m.folder + "|" + std::to_string(m.initial) +
               std::to_string(m.inPackage) + std::to_string(m.build) + "|" + m.description + "\n";
    return out;
}

class LibFileTest : public TempDirTest, public idetest::ScriptedAnswers {
  protected:
    // Two members: A initial, in package, build; B end, not in package, build.
    TLibrary Sample() const {
        TLibrary lib;
        lib.path = Path("lib/my.zlb");
        lib.settings = {"Macros", "Ann", "/o/i.zds", "/o/e.zds", "Asm|*.asm"};
        lib.widths = {10, 20, 30, 40, 50, 60, 300};
        lib.members = {TLibFile{Path("src/a.inc"), "inc", true, true, true, "first"},
                       TLibFile{Path("src/b.inc"), "", false, false, true, ""}};
        return lib;
    }

    std::string SampleBytes() const {
        return "ZLB_0001" + S("Macros") + S("Ann") + S("/o/i.zds") + S("/o/e.zds") +
               S("Asm|*.asm") + W(7) + W(10) + W(20) + W(30) + W(40) + W(50) + W(60) + W(300) +
               D(2) + S(Path("src/a.inc")) + S("inc") + "\1\1\1" + S("first") +
               S(Path("src/b.inc")) + S("") + std::string("\0\0\1", 3) + S("");
    }
};

TEST_F(LibFileTest, SaveWritesTheLibraryFileByteForByteAndOpenReadsItBack) {
    Put("lib/.keep", "");
    TLibrary lib = Sample();
    lib.saved = false;
    ASSERT_TRUE(ide::SaveLib(lib, Path("lib/my.zlb")));
    EXPECT_TRUE(lib.saved);
    EXPECT_EQ(Read("lib/my.zlb"), SampleBytes());

    TLibrary opened;
    opened.descriptionPreset = "from the list";
    ASSERT_TRUE(ide::OpenLib(opened, Path("lib/my.zlb"), "Default|*.*"));
    EXPECT_EQ(Dump(opened), Dump(lib));
    EXPECT_EQ(opened.path, Path("lib/my.zlb"));
    EXPECT_TRUE(opened.saved);
}

TEST_F(LibFileTest, ReadsOtherColumnCountsAndAnyNonZeroFlag) {
    const std::string tail = D(1) + S("f") + S("") + std::string("\2\0\xFF", 3) + S("d");
    struct Case {
        std::string widths;
        std::string expected;
    };
    const Case cases[] = {
        {W(0), "64 160 160 128 128 128 160 "},
        {W(2) + W(1) + W(2), "1 2 160 128 128 128 160 "},
        {W(9) + W(1) + W(2) + W(3) + W(4) + W(5) + W(6) + W(7) + W(8) + W(9), "1 2 3 4 5 6 7 "},
    };
    for (const Case& c : cases) {
        ide::TLibContent lib;
        ASSERT_TRUE(ide::ParseLibraryFile(
            "ZLB_0001" + S("") + S("") + S("") + S("") + S("") + c.widths + tail, lib));
        EXPECT_EQ(Dump(lib), "||||\n" + c.expected + "\nf||101|d\n");
    }
}

TEST_F(LibFileTest, OpenOfAFileThatIsNotALibraryKeepsTheStartValues) {
    const std::string whole = SampleBytes();
    std::vector<std::pair<std::string, std::string>> cases = {
        {"foreign signature", "ZLP_0001" + whole.substr(8)},
        {"huge member count",
         "ZLB_0001" + S("") + S("") + S("") + S("") + S("") + W(0) + D(0xFFFFFFFFu) + S("f")},
        {"huge column count", "ZLB_0001" + S("") + S("") + S("") + S("") + S("") + W(0xFFFF)},
        // The bytes are there, but no library holds so many members.
        {"too many members", "ZLB_0001" + S("") + S("") + S("") + S("") + S("") + W(0) + D(65537) +
                                 std::string(65537 * 6, '\0')},
        {"string past end", "ZLB_0001" + std::string(1, '\xFF') + "abc"},
    };
    for (std::size_t n = 0; n < whole.size(); ++n)
        cases.emplace_back("cut at " + std::to_string(n), whole.substr(0, n));
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        Write("bad.zlb", bytes);
        TLibrary lib;
        lib.descriptionPreset = "preset";
        ide::LibResult r = ide::OpenLib(lib, Path("bad.zlb"), "F|*.f");
        EXPECT_EQ(r.message, "[" + Path("bad.zlb") + "] is not a valid Library File!");
        EXPECT_EQ(Dump(lib), "preset||||F|*.f\n64 160 160 128 128 128 160 \n");
        EXPECT_EQ(lib.path, Path("bad.zlb"));
    }
}

TEST_F(LibFileTest, OpenOfAMissingFileStartsEmptyAndTheFirstSaveCreatesIt) {
    TLibrary lib;
    lib.descriptionPreset = "preset";
    ASSERT_TRUE(ide::OpenLib(lib, Path("new.zlb"), "F|*.f"));
    EXPECT_TRUE(lib.saved);
    EXPECT_EQ(Dump(lib), "preset||||F|*.f\n64 160 160 128 128 128 160 \n");
    EXPECT_TRUE(Tree().empty());
    ASSERT_TRUE(ide::SaveLib(lib, lib.path));
    EXPECT_EQ(Read("new.zlb"), "ZLB_0001" + S("preset") + S("") + S("") + S("") + S("F|*.f") +
                                   DefaultWidths() + D(0));
}

TEST_F(LibFileTest, AFailedSaveWritesNothingAndKeepsTheLibraryModified) {
    Write("my.zlb", "old");
    TLibrary lib = Sample();
    lib.saved = false;
    lib.members[1].description = std::string(256, 'x');
    ide::LibResult r = ide::SaveLib(lib, Path("my.zlb"));
    EXPECT_EQ(r.message, "Text is longer than 255 characters [" + std::string(256, 'x') + "]!");
    EXPECT_EQ(Read("my.zlb"), "old");
    EXPECT_FALSE(lib.saved);

    lib = Sample();
    lib.saved = false;
    r = ide::SaveLib(lib, Path("no/such/folder/my.zlb"));
    EXPECT_EQ(r.message, "Could not write [" + Path("no/such/folder/my.zlb") + "]!");
    EXPECT_FALSE(lib.saved);
    EXPECT_EQ(lib.path, Path("lib/my.zlb"));
}

TEST_F(LibFileTest, PackageHoldsTheMembersWithTheInPackageFlagAndTheirFiles) {
    Put("src/a.inc", "A1\r\nA2");
    Put("src/b.inc", "B");
    TLibrary lib = Sample();
    lib.members.push_back(TLibFile{Path("src/gone.inc"), "x", false, true, false, "gone"});
    lib.saved = false;
    ASSERT_TRUE(ide::SaveLibPack(lib, Path("my.zlp")));
    EXPECT_FALSE(lib.saved);
    const std::string head = "ZLP_0001" + S("my.zlb") + S("Macros") + S("Ann") + S("/o/i.zds") +
                             S("/o/e.zds") + S("Asm|*.asm") + W(7) + W(10) + W(20) + W(30) + W(40) +
                             W(50) + W(60) + W(300);
    EXPECT_EQ(Read("my.zlp"), head + D(2) + S("inc") + "\1\1\1" + S("first") +
                                  E("a.inc", "A1\r\nA2") + S("x") + std::string("\0\1\0", 3) +
                                  S("gone") + S(""));

    for (TLibFile& m : lib.members) m.inPackage = false;
    ASSERT_TRUE(ide::SaveLibPack(lib, Path("none.zlp")));
    EXPECT_EQ(Read("none.zlp"), head + D(0));
}

TEST_F(LibFileTest, MemberCommandsMarkTheLibraryModified) {
    TLibrary lib;
    ASSERT_TRUE(ide::AddLibMember(lib, "/s/A.inc"));
    ASSERT_TRUE(ide::AddLibMember(lib, "/s/b.inc"));
    EXPECT_EQ(Dump(lib).substr(Dump(lib).find("\n/")), "\n/s/A.inc||111|\n/s/b.inc||111|\n");

    lib.saved = true;
    EXPECT_EQ(ide::AddLibMember(lib, "/S/a.INC").message, "File is already included [/S/a.INC]!");
    EXPECT_FALSE(lib.saved);
    EXPECT_EQ(lib.members.size(), 2u);

    lib.saved = true;
    for (ide::TLibFlag flag :
         {ide::TLibFlag::Initial, ide::TLibFlag::InPackage, ide::TLibFlag::Build}) {
        ASSERT_TRUE(ide::ToggleLibFlag(lib, 1, flag));
        ASSERT_TRUE(ide::ToggleLibFlag(lib, 1, flag));
    }
    EXPECT_FALSE(lib.saved);
    ASSERT_TRUE(ide::ToggleLibFlag(lib, 1, ide::TLibFlag::InPackage));
    EXPECT_EQ(ide::LibGridRow(lib, 1),
              (std::array<std::string, 7>{"2", "/s/b.inc", "", "Initial", "No", "Yes", ""}));
    ASSERT_TRUE(ide::ToggleLibFlag(lib, 1, ide::TLibFlag::Initial));
    EXPECT_EQ(ide::LibGridRow(lib, 1)[3], "End");

    lib.saved = true;
    ASSERT_TRUE(ide::SetLibMemberFolder(lib, 0, ""));
    ASSERT_TRUE(ide::SetLibMemberDescription(lib, 0, ""));
    EXPECT_TRUE(lib.saved); // an unchanged answer changes nothing
    ASSERT_TRUE(ide::SetLibMemberFolder(lib, 0, "Inc"));
    ASSERT_TRUE(ide::SetLibMemberDescription(lib, 0, "Macros"));
    EXPECT_FALSE(lib.saved);
    EXPECT_EQ(
        ide::LibGridRow(lib, 0),
        (std::array<std::string, 7>{"1", "/s/A.inc", "Inc", "Initial", "Yes", "Yes", "Macros"}));

    EXPECT_EQ(ide::MoveLibMember(lib, 0, true), 0);
    EXPECT_EQ(ide::MoveLibMember(lib, 1, false), 1);
    EXPECT_EQ(ide::MoveLibMember(lib, 0, false), 1);
    EXPECT_EQ(lib.members[1].file, "/s/A.inc");
    EXPECT_EQ(ide::MoveLibMember(lib, 1, true), 0);
    EXPECT_EQ(lib.members[0].file, "/s/A.inc");

    lib.saved = true;
    ASSERT_TRUE(ide::RemoveLibMember(lib, 0, Script({false})));
    EXPECT_TRUE(lib.saved);
    ASSERT_TRUE(ide::RemoveLibMember(lib, 0, Script({true})));
    EXPECT_EQ(asked, (std::vector<std::string>{"Do you want to remove [/s/A.inc]?",
                                               "Do you want to remove [/s/A.inc]?"}));
    EXPECT_FALSE(lib.saved);
    ASSERT_EQ(lib.members.size(), 1u);
    EXPECT_EQ(lib.members[0].file, "/s/b.inc");

    // No selected member: -1 (the empty row) or a row past the members.
    for (int index : {-1, 1}) {
        std::string before = Dump(lib);
        lib.saved = true;
        EXPECT_EQ(ide::ToggleLibFlag(lib, index, ide::TLibFlag::Build).message,
                  "No file selected!");
        EXPECT_EQ(ide::SetLibMemberFolder(lib, index, "x").message, "No file selected!");
        EXPECT_EQ(ide::SetLibMemberDescription(lib, index, "x").message, "No file selected!");
        EXPECT_EQ(ide::RemoveLibMember(lib, index, Script({})).message, "No file selected!");
        EXPECT_EQ(ide::MoveLibMember(lib, index, index < 0), index);
        EXPECT_EQ(Dump(lib), before);
        EXPECT_TRUE(lib.saved);
    }
}

// A library of the members A (initial, build), B (end, build), C (initial, no build).
struct BuildSample {
    ide::TLibSettings settings{"Handy macros", "", "", "", ""};
    std::vector<TLibFile> members{TLibFile{"/l/A.inc", "", true, true, true, ""},
                                  TLibFile{"/l/B.inc", "", false, true, true, ""},
                                  TLibFile{"/l/C.inc", "", true, true, false, ""}};
    std::vector<std::optional<std::string>> contents{"a1\r\na2\r\n", "b1\r\n", "c1\r\n"};
};

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

TEST(LibraryBuildText, FramesTheMembersOfEachKindBetweenCommentLines) {
    BuildSample b;
    EXPECT_EQ(
        ide::LibraryBuildText("/l/my.zlb", b.settings, b.members, b.contents, true, "1/2/26"),
        Lines({"; Library: /l/my.zlb", "; (Initial Source)", "", "; Description: Handy macros", "",
               kSeparator, "", "; File: /l/A.inc", "", "a1", "a2", "", kSeparator, "", "; EOF"}));
    b.settings.author = "Ann";
    EXPECT_EQ(
        ide::LibraryBuildText("/l/my.zlb", b.settings, b.members, b.contents, false, "1/2/26"),
        Lines({"; Library: /l/my.zlb", "; (End Source)", "", "; By Ann [1/2/26]", "",
               "; Description: Handy macros", "", kSeparator, "", "; File: /l/B.inc", "", "b1", "",
               kSeparator, "", "; EOF"}));

    b.settings = {};
    b.contents = {std::nullopt, std::nullopt, std::nullopt}; // all missing
    EXPECT_EQ(ide::LibraryBuildText("/l/my.zlb", b.settings, b.members, b.contents, true, ""),
              Lines({"; Library: /l/my.zlb", "; (Initial Source)", "", kSeparator, "", "; EOF"}));
}

// Each line of a member is written with CR LF whatever ended it, and a last line without a
// line end is a line like the others; an empty file has no lines.
TEST(LibraryBuildText, EndsEveryMemberLineWithCrLf) {
    struct Case {
        std::string what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CR LF", "x\r\ny\r\n", {"x", "y"}},
        {"LF only", "x\ny\n", {"x", "y"}},
        {"last line without line end", "x\r\ny", {"x", "y"}},
        {"lone CR", "x\ry", {"x", "y"}},
        {"empty lines kept", "\r\n\nx\n\n", {"", "", "x", ""}},
        {"empty file", "", {}},
        {"bytes kept", std::string("\t\0\x80\x1A;", 5), {std::string("\t\0\x80\x1A;", 5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines{
            "; Library: L", "; (Initial Source)", "", kSeparator, "", "; File: m", ""};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        lines.insert(lines.end(), {"", kSeparator, "", "; EOF"});
        EXPECT_EQ(ide::LibraryBuildText("L", {}, {TLibFile{"m", "", true, true, true, ""}},
                                        {c.bytes}, true, "d"),
                  Lines(lines));
    }
}

class LibBuildTest : public TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        Put("src/A.inc", "a1\na2");
        Put("src/B.inc", "b1\r\n");
        lib.path = Path("my.zlb");
        lib.members = {TLibFile{Path("src/A.inc"), "", true, true, true, ""},
                       TLibFile{Path("src/B.inc"), "", false, true, true, ""},
                       TLibFile{Path("src/missing.inc"), "", true, true, true, ""}};
    }

    std::string Expected(bool initial) const {
        std::string m = initial ? "A" : "B";
        std::vector<std::string> body =
            initial ? std::vector<std::string>{"a1", "a2"} : std::vector<std::string>{"b1"};
        std::vector<std::string> lines{"; Library: " + lib.path,
                                       initial ? "; (Initial Source)" : "; (End Source)",
                                       "",
                                       kSeparator,
                                       "",
                                       "; File: " + Path("src/" + m + ".inc"),
                                       ""};
        lines.insert(lines.end(), body.begin(), body.end());
        lines.insert(lines.end(), {"", kSeparator, "", "; EOF"});
        return Lines(lines);
    }

    TLibrary lib;
};

TEST_F(LibBuildTest, EmptyOutputFieldsAreNamedAfterTheLibraryAndBothTextsWritten) {
    ide::LibBuildResult r = ide::BuildLibrary(lib, "d");
    EXPECT_TRUE(r.messages.empty());
    EXPECT_TRUE(r.wroteInitial && r.wroteEnd);
    EXPECT_EQ(lib.settings.initialOutput, Path("my (Initial).zds"));
    EXPECT_EQ(lib.settings.endOutput, Path("my (End).zds"));
    EXPECT_FALSE(lib.saved);
    EXPECT_EQ(Read("my (Initial).zds"), Expected(true));
    EXPECT_EQ(Read("my (End).zds"), Expected(false));

    // Given outputs keep the library saved.
    lib.saved = true;
    lib.settings.initialOutput = Path("i.zds");
    lib.settings.endOutput = Path("e.zds");
    r = ide::BuildLibrary(lib, "d");
    EXPECT_TRUE(r.messages.empty());
    EXPECT_TRUE(lib.saved);
    EXPECT_EQ(Read("i.zds"), Expected(true));
}

TEST_F(LibBuildTest, RefusedOutputsWriteNothingOrOnlyTheOtherText) {
    Write("my.zlb", "LIB");
    Write("out.zds", "old");
    struct Case {
        std::string initial;
        std::string end;
        std::vector<std::string> messages;
        bool initialWritten = false;
        bool endWritten = false;
    };
    const Case cases[] = {
        {Path("out.zds"), Path("OUT.zds"), {"Initial- and End Output FileName is matching!"}},
        {Path("src/a.INC"),
         Path("e.zds"),
         {"Output FileName is a library member [" + Path("src/a.INC") + "]!"}},
        {Path("i.zds"),
         Path("src/B.inc"),
         {"Output FileName is a library member [" + Path("src/B.inc") + "]!"}},
        {Path("MY.zlb"),
         Path("e.zds"),
         {"Initial- and Library FileName is matching!"},
         false,
         true},
        {Path("i.zds"), Path("my.zlb"), {"End- and Library FileName is matching!"}, true, false},
        {Path("no/folder/i.zds"),
         Path("e.zds"),
         {"Could not write [" + Path("no/folder/i.zds") + "]!"},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initial + " " + c.end);
        std::filesystem::remove(Path("i.zds"));
        std::filesystem::remove(Path("e.zds"));
        lib.settings.initialOutput = c.initial;
        lib.settings.endOutput = c.end;
        ide::LibBuildResult r = ide::BuildLibrary(lib, "d");
        EXPECT_EQ(r.messages, c.messages);
        EXPECT_EQ(r.wroteInitial, c.initialWritten);
        EXPECT_EQ(r.wroteEnd, c.endWritten);
        EXPECT_EQ(Read("my.zlb"), "LIB");
        EXPECT_EQ(Read("out.zds"), "old");
        EXPECT_EQ(Read("src/A.inc"), "a1\na2");
        EXPECT_EQ(Read("src/B.inc"), "b1\r\n");
        EXPECT_EQ(Read("i.zds"), c.initialWritten ? Expected(true) : "");
        EXPECT_EQ(Read("e.zds"), c.endWritten ? Expected(false) : "");
    }
}

} // namespace
