// File objects (.FILE): writing and reading values, strings and lines, positions, the
// messages of each item, and the closing at the end of the pass.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "RecordingHost_support.h"
#include "asmFile.h"
#include "asmMain.h"

using enginetest::EngineRun;
using enginetest::MainError;
using Lines = std::vector<std::string>;

namespace {

// The run's messages with the main source's path shown as "M" and the temp folder as "D".
Lines Messages(EngineRun& r, const std::string& source, std::string_view init = {},
               std::string_view end = {}) {
    r.Assemble(source, init, end);
    Lines out;
    for (std::string m : r.BodyWithMainAsM()) {
        for (std::size_t at; (at = m.find(r.dir.path())) != std::string::npos;)
            m.replace(at, r.dir.path().size(), "D");
        out.push_back(m);
    }
    return out;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces every "@D" in text by the run's folder.
std::string InDir(const EngineRun& r, std::string text) {
    for (std::size_t at; (at = text.find("@D")) != std::string::npos;)
        text.replace(at, 2, r.dir.path());
    return text;
}

} // namespace

TEST(FileObject, WritesEachFormLittleEndian) {
    struct Case {
        const char* writes;
        std::string bytes;
    };
    const Case cases[] = {
        {".FILE WRITE F VALUE WORD 4660", std::string("\x34\x12", 2)},
        {".FILE WRITE F VALUE BYTE -1", "\xFF"},
        {".FILE WRITE F VALUE DWORD 0x11223344", "\x44\x33\x22\x11"},
        {".FILE WRITE F VALUE FARPTR -2", std::string("\xFE\xFF\xFF\xFF\xFF\xFF", 6)},
        {".FILE WRITE F VALUE QWORD -0x7F00000000000000",
         std::string("\x00\x00\x00\x00\x00\x00\x00\x81", 8)},
        {".FILE WRITE F VALUE TENBYTE -1", std::string(10, '\xFF')},
        {".FILE WRITE F VALUE TENBYTE 1", std::string("\x01\0\0\0\0\0\0\0\0\0", 10)},
        {".FILE WRITE F STRINGLN \"AB\"", "AB\r\n"},
        {".FILE WRITE F STRINGLN \"\"\n.FILE WRITE F STRING \"\"", ""},
        {".FILE WRITE F STRING 'x' + \"y\"\n.FILE WRITE F STRING \"z\"", "xyz"},
        // Seeking back overwrites; the size stays.
        {".FILE WRITE F STRING \"0123456789\"\n.FILE SEEK F 0\n.FILE WRITE F STRING \"ab\"",
         "ab23456789"},
        // Writing beyond the end leaves zero bytes in the gap.
        {".FILE SEEK F 3\n.FILE WRITE F VALUE BYTE 7", std::string("\0\0\0\x07", 4)},
    };
    for (const Case& c : cases) {
        EngineRun r;
        const Lines out = Messages(r, InDir(r, std::string(".FILE NEW F \"\"\n"
                                                           ".FILE OPEN F \"@D/out.bin\" WRITE\n") +
                                                   c.writes + "\n.FILE CLOSE F\n"));
        EXPECT_TRUE(out.empty()) << c.writes << ": " << (out.empty() ? "" : out[0]);
        EXPECT_EQ(ReadBytes(r.dir.path() + "/out.bin"), c.bytes) << c.writes;
    }
}

TEST(FileObject, PositionSizeAndModeFollowTheTransfers) {
    EngineRun r;
    const Lines out = Messages(r, InDir(r, ".FILE NEW F \"x\"\n"
                                           ".FILE OPEN F \"@D/o.bin\" WRITE\n"
                                           ".FILE WRITE F VALUE WORD 4660\n"
                                           ".FILE GETPOS F P\n.FILE GETLEN F L\n.FILE GETMODE F M\n"
                                           "ECHO P + \" \" + L + \" \" + M\n"
                                           ".FILE WRITE F STRING \"12345678\"\n.FILE SEEK F 0\n"
                                           ".FILE GETPOS F P\n.FILE GETLEN F L\n.FILE ISEOF F E\n"
                                           ".FILE GETERROR F R\n"
                                           "ECHO P + \" \" + L + \" \" + E + \" \" + R\n"
                                           ".FILE SEEK F 10\n.FILE ISEOF F E\nECHO E\n"
                                           ".FILE CLOSE F\n"
                                           ".FILE OPEN F \"@D/o.bin\" READ\n.FILE GETMODE F M\n"
                                           ".FILE GETLEN F L\nECHO M + \" \" + L\n"));
    EXPECT_EQ(out, (Lines{"2 2 2", "0 10 0 0", "1", "1 10"}));
}

TEST(FileObject, ReadsValuesZeroExtendedAndStopsAtTheEnd) {
    EngineRun r;
    r.dir.Write("in.bin", std::string("\xFF\x34\x12\x01\x02\x03\x04\x05\x06\x07\x88\x09\x0A", 13));
    const Lines out = Messages(r, InDir(r, ".FILE NEW F \"\"\n.FILE OPEN F \"@D/in.bin\" READ\n"
                                           ".FILE READ F VALUE BYTE A\n.FILE READ F VALUE WORD B\n"
                                           "ECHO A + \" \" + B\n"
                                           ".FILE READ F VALUE TENBYTE C\n.FILE GETPOS F P\n"
                                           "ECHO C + \" \" + P\n"
                                           ".FILE SEEK F 0\n.FILE READ F VALUE BYTE A\nECHO A\n"
                                           ".FILE SEEK F 12\n.FILE GETERROR F R\nECHO R\n"
                                           ".FILE READ F VALUE DWORD D\n.FILE GETPOS F P\n"
                                           ".FILE GETERROR F R\nECHO D + \" \" + P + \" \" + R\n"));
    ASSERT_EQ(out.size(), 5u) << (out.empty() ? "" : out[0]);
    EXPECT_EQ(out[0], "255 4660");
    // Bytes 3 to 12, of which the first eight count.
    EXPECT_EQ(out[1], std::to_string(static_cast<std::int64_t>(0x8807060504030201ULL)) + " 13");
    EXPECT_EQ(out[2], "255");
    EXPECT_EQ(out[3], "0");
    // Only the last byte was there: it is the value, and the short read is an error.
    EXPECT_EQ(out[4], "10 13 " + std::to_string(engine::FileReadPastEnd));
}

TEST(FileObject, TenByteReadKeepsEightBytes) {
    EngineRun r;
    r.dir.Write("in.bin", std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A", 10));
    const Lines out = Messages(r, InDir(r, ".FILE NEW F \"\"\n.FILE OPEN F \"@D/in.bin\" READ\n"
                                           ".FILE READ F VALUE TENBYTE C\n.FILE GETPOS F P\n"
                                           "ECHO C + \" \" + P\n"));
    EXPECT_EQ(out, (Lines{std::to_string(0x0807060504030201LL) + " 10"}));
}

TEST(FileObject, ReadsLinesByTheirOwnRule) {
    struct Case {
        std::string bytes;
        Lines lines; // each line read, then whether the end was reached
    };
    const Case cases[] = {
        {"A\r\nB", {"<A> 0", "<B> 1"}},
        {"A\rB", {"<AB> 1"}},
        {"A\n\rB\n", {"<A> 0", "<B> 1"}},
        {"A\r\n\r\nB", {"<A> 0", "<> 0", "<B> 1"}},
        {"\nX\r", {"<X> 1"}},
        {"", {"<> 1"}},
    };
    for (const Case& c : cases) {
        EngineRun r;
        r.dir.Write("in.txt", c.bytes);
        std::string src = InDir(r, ".FILE NEW F \"\"\n.FILE OPEN F \"@D/in.txt\" READ\n");
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            src += ".FILE READ F STRING S\n.FILE ISEOF F E\nECHO \"<\" + S + \"> \" + E\n";
        EXPECT_EQ(Messages(r, src), c.lines) << c.bytes;
    }
}

TEST(FileObject, EachItemReportsItsMessages) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {".FILE", "Item expected [.FILE]!"},
        {".FILE OPENX F", "Invalid Item [OPENX] [.FILE]!"},
        {".FILE NEW", "File Object Name expected [.FILE]!"},
        {".FILE NEW F \"a\"", "File Object already exists [F]!"},
        {".FILE CLOSE G", "File Object not found [G]!"},
        {".FILE CLOSE F", "File is not opened [F]!"},
        {".FILE GETPOS F", "Target Equate Expected [.FILE]!"},
        {".FILE GETPOS F P", "File is not opened [F]!"},
        {".FILE ISEOF G P", "File Object not found [G]!"},
        {".FILE SEEK F 0", "File is not opened [F]!"},
        {".FILE SEEK F 100000000h", "DWORD out of range (-2147483648 to +4294967295)!"},
        {".FILE OPEN F \"x\"", "[WRITE or READ] expected [.FILE]!"},
        {".FILE OPEN F \"x\" APPEND", "Invalid File mode [APPEND]!"},
        {".FILE OPEN F \"@D/w.bin\" WRITE\n.FILE OPEN F \"@D/w.bin\" WRITE",
         "File is already opened [F: @D/w.bin]!"},
        {".FILE WRITE F VALUE BYTE 1", "File is not opened [F]!"},
        {".FILE OPEN F \"@D/w.bin\" WRITE\n.FILE READ F VALUE BYTE X",
         "File is not opened for Reading [F]!"},
        {".FILE OPEN F \"@D/r.bin\" READ\n.FILE WRITE F STRING \"a\"",
         "File is not opened for Writing [F]!"},
        {".FILE OPEN F \"@D/w.bin\" WRITE\n.FILE WRITE F",
         "[VALUE / STRING / STRINGLN / BLOCK] expected [.FILE]!"},
        {".FILE OPEN F \"@D/w.bin\" WRITE\n.FILE WRITE F TEXT",
         "Invalid Write method [TEXT] [.FILE]!"},
        {".FILE OPEN F \"@D/w.bin\" WRITE\n.FILE WRITE F VALUE", "Type expected [.FILE]!"},
        {".FILE OPEN F \"@D/w.bin\" WRITE\n.FILE WRITE F VALUE REAL 1",
         "Invalid Type [REAL] [.FILE]!"},
        {".FILE OPEN F \"@D/w.bin\" WRITE\n.FILE WRITE F VALUE BYTE 256",
         "BYTE out of range (-128 to +255)!"},
        {".FILE OPEN F \"@D/w.bin\" WRITE\n.FILE WRITE F BLOCK DWORD",
         "Dynamic Array Name expected [.FILE]!"},
        {".FILE OPEN F \"@D/w.bin\" WRITE\n.FILE WRITE F BLOCK DWORD NOPE 0 1",
         "Dynamic Array not found [NOPE]!"},
        {".FILE OPEN F \"@D/r.bin\" READ\n.FILE READ F",
         "[VALUE / STRING / BLOCK] expected [.FILE]!"},
        {".FILE OPEN F \"@D/r.bin\" READ\n.FILE READ F LINE X",
         "Invalid Read method [LINE] [.FILE]!"},
        {".FILE OPEN F \"@D/r.bin\" READ\n.FILE READ F STRING", "Target Equate expected [.FILE]!"},
        {".FILE OPEN F \"@D/r.bin\" READ\n.FILE READ F VALUE WORD",
         "Target Equate expected [.FILE]!"},
        {".FILE OPEN F \"@D/r.bin\" READ\n.FILE READ F BLOCK BYTE",
         "Dynamic Array Name expected [.FILE]!"},
        {"L:\n.FILE OPEN F \"@D/r.bin\" READ\n.FILE READ F VALUE BYTE L",
         "Identifier is not an Equate [L]!"},
    };
    for (const Case& c : cases) {
        EngineRun r;
        r.dir.Write("r.bin", "12");
        const std::string body = InDir(r, c.line);
        const int line = 2 + static_cast<int>(std::count(body.begin(), body.end(), '\n'));
        const Lines out = Messages(r, ".FILE NEW F \"\"\n" + body + "\n");
        std::string message = c.message;
        for (std::size_t at; (at = message.find("@D")) != std::string::npos;)
            message.replace(at, 2, "D");
        EXPECT_EQ(out, (Lines{MainError(message, line)})) << c.line;
    }
}

TEST(FileObject, AFailedOpenLeavesTheObjectClosed) {
    EngineRun r;
    // A pipe is no file to read: opening it must neither wait for a writer nor succeed.
    ASSERT_EQ(::mkfifo((r.dir.path() + "/pipe").c_str(), 0600), 0);
    const Lines out = Messages(r, InDir(r, ".FILE NEW F \"\"\n"
                                           ".FILE OPEN F \"@D/missing.bin\" READ\n"
                                           ".FILE GETMODE F M\n"
                                           ".FILE OPEN F \"\" READ\n"
                                           ".FILE OPEN F \"@D/no/such/dir/x.bin\" WRITE\n"
                                           ".FILE OPEN F \"@D\" READ\n"
                                           ".FILE OPEN F \"@D/pipe\" READ\n"
                                           ".FILE GETERROR F R\n"));
    EXPECT_EQ(out, (Lines{MainError("File is not opened [F]!", 3),
                          MainError("File is not opened [F]!", 8)}));
    const engine::TFile& f = r.engine.Files.FileTable.Rows().at(0);
    EXPECT_EQ(f.mode, engine::FILE_CLOSED);
    EXPECT_NE(f.lastError, 0);
    EXPECT_FALSE(std::ifstream(r.dir.path() + "/no/such/dir/x.bin").good());
}

TEST(FileObject, TheEndOfThePassClosesOpenObjects) {
    EngineRun r;
    const Lines out = Messages(r, InDir(r, ".FILE NEW A \"\"\n.FILE NEW B \"\"\n.FILE NEW C \"\"\n"
                                           ".FILE OPEN A \"@D/a.txt\" WRITE\n"
                                           ".FILE WRITE A STRINGLN \"left open\"\n"
                                           ".FILE OPEN B \"@D/a.txt\" READ\n"));
    EXPECT_TRUE(out.empty());
    const auto& table = r.engine.Files.FileTable;
    ASSERT_EQ(table.size(), 3u);
    for (const engine::TFile& f : table) {
        EXPECT_EQ(f.mode, engine::FILE_CLOSED) << f.name;
        EXPECT_FALSE(f.file.IsOpen()) << f.name;
        EXPECT_EQ(f.lastError, 0) << f.name;
    }
    EXPECT_EQ(table[0].size, 11);
    EXPECT_EQ(ReadBytes(r.dir.path() + "/a.txt"), "left open\r\n");
    // The next run starts without objects.
    r.Assemble(".FILE GETMODE A M\n");
    EXPECT_EQ(r.engine.Files.FileObjectCount(), 0);
}

TEST(FileObject, BackslashesAndFoldedCaseFindTheirFiles) {
    EngineRun r;
    r.dir.Write("Data.BIN", "Q");
    const Lines out = Messages(r, InDir(r, ".FILE NEW F \"\"\n"
                                           ".FILE OPEN F \"@D\\data.bin\" READ\n"
                                           ".FILE READ F VALUE BYTE Q\nECHO Q\n"));
    EXPECT_EQ(out, (Lines{"81"}));
}

TEST(FileObject, BlocksMoveValueItemsOfDynamicArrays) {
    EngineRun r;
    r.dir.Write("in.bin", std::string("\x01\x02\x03\x04\x05", 5));
    const Lines out = Messages(
        r, InDir(r, ".DYNARRAY NEW V VALUE 4\n"
                    ".DYNARRAY SETITEM V 1 0x11223344\n.DYNARRAY SETITEM V 2 (-1)\n"
                    ".DYNARRAY SETITEM V 4 7\n"
                    ".FILE NEW F \"\"\n.FILE OPEN F \"@D/out.bin\" WRITE\n"
                    ".FILE WRITE F BLOCK DWORD V 1 4\n.FILE WRITE F BLOCK BYTE V 0 0\n"
                    ".FILE CLOSE F\n"
                    ".DYNARRAY NEW W VALUE 4\n.DYNARRAY SETITEM W 3 99\n"
                    ".FILE OPEN F \"@D/in.bin\" READ\n.FILE READ F BLOCK WORD W 0 3\n"
                    ".FILE GETPOS F P\n.FILE GETERROR F R\n"
                    ".DYNARRAY GETITEM W 0 A\n.DYNARRAY GETITEM W 1 B\n"
                    ".DYNARRAY GETITEM W 2 C\n.DYNARRAY GETITEM W 3 D\n"
                    "ECHO A + \" \" + B + \" \" + C + \" \" + D + \" \" + P + \" \" + R\n"));
    // The third word is cut short by the end of the file: that item keeps its value.
    EXPECT_EQ(out, (Lines{"513 1027 0 99 5 " + std::to_string(engine::FileReadPastEnd)}));
    EXPECT_EQ(ReadBytes(r.dir.path() + "/out.bin"),
              std::string("\x44\x33\x22\x11\xFF\xFF\xFF\xFF\0\0\0\0\x07\0\0\0", 16));
}

TEST(FileObject, BlockRangeAndArrayKindAreChecked) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {".FILE WRITE F BLOCK DWORD V 2 4", "Array out of range [V]!"},
        {".FILE WRITE F BLOCK DWORD V -1 1", "Array out of range [V]!"},
        {".FILE WRITE F BLOCK DWORD V 0 6", "Array out of range [V]!"},
        {".FILE WRITE F BLOCK DWORD V 0 100000000h",
         "DWORD out of range (-2147483648 to +4294967295)!"},
        {".FILE WRITE F BLOCK DWORD S 0 1", "Can not Write String Blocks [S]!"},
        {".FILE WRITE F BLOCK DWORD N 0 1", "Can not Write String Blocks [N]!"},
        {".FILE WRITE F BLOCK DWORD", "Dynamic Array Name expected [.FILE]!"},
        {".FILE WRITE F BLOCK", "Type expected [.FILE]!"},
        {".FILE WRITE F BLOCK DWORD V 0", "Value expected!"},
        {".FILE READ G BLOCK BYTE S 0 1", "Can not Read String Blocks [S]!"},
        {".FILE READ G BLOCK BYTE V 4 2", "Array out of range [V]!"},
        {".FILE READ G BLOCK BYTE X 0 1", "Dynamic Array not found [X]!"},
        {".FILE WRITE G BLOCK BYTE V 0 1", "File is not opened for Writing [G]!"},
    };
    for (const Case& c : cases) {
        EngineRun r;
        r.dir.Write("in.bin", "abc");
        const Lines out = Messages(
            r, InDir(r, std::string(".DYNARRAY NEW V VALUE 4\n.DYNARRAY NEW S STRING 4\n"
                                    ".DYNARRAY NEW N NAME 4\n"
                                    ".FILE NEW F \"\"\n.FILE OPEN F \"@D/out.bin\" WRITE\n"
                                    ".FILE NEW G \"\"\n.FILE OPEN G \"@D/in.bin\" READ\n") +
                            c.line + "\n.FILE GETLEN F L\n.FILE GETPOS G P\nECHO L + P\n"));
        EXPECT_EQ(out, (Lines{MainError(c.message, 8), "00"})) << c.line;
    }
}

TEST(FileObject, WritersRefuseEveryFileTheRunReads) {
    // .FILE OPEN ... WRITE and .DUMPINSTR would empty or replace a source of the run.
    const std::string targets[] = {"main.asm", "MAIN.ASM", "init.zds",      "end.zds",
                                   "inc.inc",  "blob.dat", "sub/../inc.inc"};
    for (const std::string& target : targets) {
        EngineRun r;
        r.dir.Write("inc.inc", "DB 2\n");
        r.dir.Write("blob.dat", "zz");
        r.dir.Write("sub/keep", "");
        const std::string main =
            InDir(r, "SEGMENT \"a\" A\nINCLUDE \"@D/inc.inc\"\n"
                     "INCLUDEBIN \"@D/blob.dat\"\n.FILE NEW F \"\"\n"
                     ".FILE OPEN F \"@D/" +
                         target + "\" WRITE\n.DUMPINSTR \"@D/" + target + "\"\n");
        const Lines out = Messages(r, main, "; init\n", "; end\n");
        const std::string shown = target == "main.asm" ? "M" : "D/" + target;
        EXPECT_EQ(out, (Lines{MainError("File is an input file [" + shown + "]!", 5),
                              MainError("File is an input file [" + shown + "]!", 6)}))
            << target;
        EXPECT_EQ(ReadBytes(r.MainPath()), main) << target;
        EXPECT_EQ(ReadBytes(r.dir.path() + "/init.zds"), "; init\n") << target;
        EXPECT_EQ(ReadBytes(r.dir.path() + "/end.zds"), "; end\n") << target;
        EXPECT_EQ(ReadBytes(r.dir.path() + "/inc.inc"), "DB 2\n") << target;
        EXPECT_EQ(ReadBytes(r.dir.path() + "/blob.dat"), "zz") << target;
    }
}
