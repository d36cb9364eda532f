// Headers, output formats and the build step, seen through whole runs that write real files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <span>

#include "FileSys.h"
#include "SegData_support.h"
#include "asmHdr.h"
#include "asmMain.h"
#include "asmOut.h"

using enginetest::Bytes;
using enginetest::EngineRun;
using enginetest::ErrorAt;
using enginetest::Fatal;
using enginetest::HexBytes;
using enginetest::Problems;
using Lines = std::vector<std::string>;

namespace {

// Little-endian bytes of value.
Bytes Le(std::uint64_t value, int n) {
    Bytes out;
    for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return out;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes Repeat(std::uint8_t b, std::size_t n) {
    return Bytes(n, b);
}

// The bytes of a file, or {0xEE} when it cannot be read.
Bytes FileBytes(const std::string& path) {
    std::string text;
    if (!zfs::ReadWholeFile(path, text)) return {0xEE};
    return Bytes(text.begin(), text.end());
}

bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

const std::string FlatOutput =
    ".HEADER \"none\" NONE\n.OUTPUT \"flat binary\" FLAT \"\" NONE 512 0 0 0\n";

// A DOS COM image: no header, at most 65280 bytes.
const std::string ComOutput =
    ".HEADER \"none\" NONE\n.OUTPUT \"DOS COM\" COM \"COM\" NONE 512 65280 0 0\n";

// An MZ header: fixed part, relocation table, rounded to paragraphs.
const std::string MzOutput = R"(.HEADER "MZ" MZHDR
.HEADERITEM MZHDR TEXT "MZ"
.HEADERITEM MZHDR WRITE WORD LASTBLOCKSIZE
.HEADERITEM MZHDR WRITE WORD BLOCKCNT
.HEADERITEM MZHDR WRITE WORD RELOCCNT
.HEADERITEM MZHDR WRITE WORD SIZE / 16
.HEADERITEM MZHDR WORD 0
.HEADERITEM MZHDR WORD 0FFFFh
.HEADERITEM MZHDR GETSEGOFFSET WORD STK SHR 4
.HEADERITEM MZHDR WRITE WORD STACK
.HEADERITEM MZHDR WORD 0
.HEADERITEM MZHDR WORD 0
.HEADERITEM MZHDR GETSEGOFFSET WORD CODE / 16
.HEADERITEM MZHDR WRITEMEMO WORD r
.HEADERITEM MZHDR WORD 0
.HEADERITEM MZHDR MEMO R
.HEADERITEM MZHDR RELOCTBL DWORD
.HEADERITEM MZHDR ROUND 16
.OUTPUT "DOS EXE" EXE "EXE" MZHDR 512 0 0 0
)";

// The MZ header above for H + T = total, two relocations, code of codeSize bytes.
Bytes MzHeader(std::uint64_t total, std::uint64_t codeSize, const Bytes& relocs) {
    const std::uint64_t blocks = total / 512 + 1, last = total % 512;
    return Bytes{'M', 'Z'} + Le(last, 2) + Le(blocks, 2) + Le(2, 2) + Le(48 / 16, 2) + Le(0, 2) +
           Le(0xFFFF, 2) + Le(codeSize >> 4, 2) + Le(0x10, 2) + Le(0, 2) + Le(0, 2) + Le(0, 2) +
           Le(28, 2) + Le(0, 2) + relocs + Repeat(0, 12);
}

// The file as the table viewer shows it, read three bytes at a time so that reads start and
// end inside the header, the segment data and the fill.
Bytes ShownImage(const engine::Engine& e) {
    Bytes out(static_cast<std::size_t>(engine::TableEntryCount(e, engine::EngineTable::OutputHex)));
    for (std::size_t at = 0; at < out.size(); at += 3) {
        const std::span<std::uint8_t> to(out.data() + at,
                                         std::min<std::size_t>(3, out.size() - at));
        EXPECT_EQ(engine::TableBytes(e, engine::EngineTable::OutputHex,
                                     static_cast<std::int64_t>(at), to),
                  to.size());
    }
    return out;
}

} // namespace

TEST(Output, FlatBinaryIsTheSegmentDataAndTheLogNamesEachPhase) {
    EngineRun r;
    r.Assemble("SEGMENT \"code\" CODE\nDB 1, 2, 3\nSEGMENT \"data\" DATA\nDATA\nDW 4142h\n",
               FlatOutput);
    EXPECT_TRUE(Problems(r).empty());
    const std::string out = r.dir.path() + "/main";
    EXPECT_EQ(FileBytes(out), HexBytes("01 02 03 42 41"));
    EXPECT_EQ(
        r.BuildBody(),
        (Lines{"------ START MAKING SEGMENT DATA [T] ------", "CODE, Size: 3, Total Size: 3",
               "DATA, Size: 2, Total Size: 2", "------ END MAKING SEGMENT DATA [T] ------",
               "------ START BUILDING HEADER [T] ------", "------ END BUILDING HEADER [T] ------",
               "------ START GENERATING OUTPUT FILE [T] ------",
               "------ END GENERATING OUTPUT FILE [T] ------",
               "------ START WRITING OUTPUT FILE [T] ------", "Output Size: 5",
               "------ END WRITING OUTPUT FILE [T] ------"}));
    // The output label was empty: it now shows the name; the file list is refreshed last.
    EXPECT_EQ(r.host.outputLabel, std::make_pair("[" + out + "]", out));
    ASSERT_GE(r.host.calls.size(), 2u);
    EXPECT_EQ(r.host.calls[r.host.calls.size() - 2], "RefreshFileList");
    EXPECT_EQ(r.engine.Main.OutputFileName, out);
    EXPECT_EQ(engine::OutputImageBytes(r.engine.Out, r.engine.Segs), HexBytes("01 02 03 42 41"));
}

TEST(Output, ComImageTakesTheExtensionAndKeepsItsFolder) {
    EngineRun r;
    // A dot in a folder name is no extension.
    const std::string given = r.dir.path() + "/v1.2/prog";
    std::filesystem::create_directories(r.dir.path() + "/v1.2");
    r.host.SetPath(engine::PathLabel::OutputFile, given);
    r.Assemble("SEGMENT \"code\" CODE\n.ORG 100h\nstart:\nDB 0B4h, 9, 0BAh\nDW msg\nDB 0CDh, 21h, "
               "0C3h\nmsg DB \"hi$\"\n",
               ComOutput);
    EXPECT_TRUE(Problems(r).empty());
    const std::string out = given + ".COM";
    EXPECT_EQ(FileBytes(out), HexBytes("B4 09 BA 08 01 CD 21 C3 68 69 24"));
    EXPECT_FALSE(Exists(given));
    EXPECT_EQ(r.host.outputLabel, std::make_pair("[" + out + "]", out));
    EXPECT_EQ(r.engine.Main.OutputFileName, out);

    // The same name in another case is no change of the label.
    EngineRun again;
    again.host.SetPath(engine::PathLabel::OutputFile, again.dir.path() + "/prog.com");
    again.Assemble("SEGMENT \"code\" CODE\nDB 1\n", ComOutput);
    EXPECT_EQ(FileBytes(again.dir.path() + "/prog.COM"), HexBytes("01"));
    for (const std::string& call : again.host.calls)
        EXPECT_EQ(call.rfind("SetOutputFileLabel", 0), std::string::npos) << call;
}

TEST(Output, ProjectModeRecordsANewOutputName) {
    struct Case {
        bool pmode;
        std::string project;
        bool recorded;
    };
    const Case cases[] = {
        {false, "x", false}, {true, "other.bin", true}, {true, "", true}, {true, "same", false}};
    for (const Case& c : cases) {
        EngineRun r;
        r.host.pmode = c.pmode;
        r.host.projectOutput =
            c.project == "same" ? zfs::UpperAscii(r.dir.path() + "/main.COM") : c.project;
        r.Assemble("SEGMENT \"code\" CODE\nDB 1\n", ComOutput);
        const std::string out = r.dir.path() + "/main.COM";
        EXPECT_EQ(r.host.projectOutput == out, c.recorded) << c.project;
        EXPECT_EQ(FileBytes(out), HexBytes("01")) << c.project;
    }
}

TEST(Output, MzHeaderWithRelocationsAndBlockCountsAtTheBoundaries) {
    // H = 28 fixed bytes + 8 relocation bytes, rounded to 48; T = H + code + 16 bytes of stack.
    // The block items count in H + T, so code sizes 399, 400 and 401 meet 511, 512 and 513.
    for (std::uint64_t code : {399u, 400u, 401u}) {
        EngineRun r;
        r.Assemble("SEGMENT \"code\" CODE\nARRAY BYTE 90h, " + std::to_string(code) +
                       "\n.ADDRELOC 1\n.ADDRELOC 20003h\nSEGMENT \"stack\" STK\nSTK\nARRAY BYTE 0, "
                       "16\nSTACK 10h\n",
                   MzOutput);
        ASSERT_TRUE(Problems(r).empty()) << code;
        const std::uint64_t total = 48 + 48 + code + 16;
        const Bytes header = MzHeader(total, code, HexBytes("01 00 00 00 03 00 02 00"));
        const Bytes file = FileBytes(r.dir.path() + "/main.EXE");
        EXPECT_EQ(file, header + Repeat(0x90, code) + Repeat(0, 16)) << code;
        EXPECT_EQ(r.engine.Hdr.HeaderTable[0].size, 48);
        EXPECT_EQ(r.engine.Out.TotalSize, static_cast<std::int64_t>(48 + code + 16));
    }
    EngineRun r;
    r.Assemble(
        "SEGMENT \"code\" CODE\nARRAY BYTE 90h, 400\nSEGMENT \"stack\" STK\nSTK\nARRAY BYTE 0, 16\n"
        ".ADDRELOC 1\n.ADDRELOC 20003h\n",
        MzOutput);
    const Bytes file = FileBytes(r.dir.path() + "/main.EXE");
    ASSERT_GE(file.size(), 6u);
    EXPECT_EQ(Bytes(file.begin() + 2, file.begin() + 6), Le(0, 2) + Le(2, 2));
    const Lines build = r.BuildBody();
    ASSERT_GE(build.size(), 9u);
    EXPECT_EQ(Lines(build.begin() + 4, build.begin() + 7),
              (Lines{"------ START PREPARING HEADER [T] ------", "Header Size: 48",
                     "------ END PREPARING HEADER [T] ------"}));
}

TEST(Output, HeaderItemsComputeTheirValues) {
    struct Case {
        const char* items;
        const char* bytes;
    };
    // Segments: A of 3 bytes, B of 5, C of 2; STACK 1234h.
    const Case cases[] = {
        {"TEXT \"MZ\"\nWRITE WORD LASTBLOCKSIZE\nWRITE WORD BLOCKCNT\nFILL 32",
         // H = 32, T = 42: H + T = 74.
         "4D 5A 4A 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
         "00 00 00"},
        {"WORD 0\nMEMO b\nDWORD 0\nMEMO A\nWRITEMEMO WORD A - B", "00 00 00 00 00 00 04 00"},
        {"WORD 1\nMEMO A\nWORD 2\nMEMO B\nWRITEMEMO BYTE A\nWRITEMEMO BYTE B + A\n"
         "WRITEMEMO BYTE B * B\nWRITEMEMO BYTE B / A",
         "01 00 02 00 02 06 10 02"},
        {"QWORD -2\nFARPTR 112233445566h\nTENBYTE -1",
         "FE FF FF FF FF FF FF FF 66 55 44 33 22 11 FF FF FF FF FF FF FF FF FF FF"},
        {"GETSEGOFFSET DWORD C\nGETSEGSIZE BYTE B\nGETSEGOFFSET BYTE A\nGETSEGSIZE WORD C + 1",
         "08 00 00 00 05 00 03 00"},
        {"WRITE BYTE SIZE\nWRITE WORD STACK\nWRITE BYTE STACK SHR 8\nWRITE BYTE RELOCCNT",
         "05 34 12 12 00"},
        {"BYTE 1\nFILL 4\nBYTE 2\nROUND 4\nBYTE 3\nROUND 4\nROUND 4",
         "01 00 00 00 02 00 00 00 03 00 00 00"},
        {"FILL 2\nFILL 1\nROUND -4\nROUND 1", "00 00"},
        {"BYTE 1\nRELOCTBL WORD\nBYTE 2", "01 02"},
        {"BYTE 255\nBYTE -128\nWORD -1\nDWORD 0FFFFFFFFh", "FF 80 FF FF FF FF FF FF"},
    };
    for (const Case& c : cases) {
        std::string init = ".HEADER \"h\" H\n";
        for (std::string rest = c.items; !rest.empty();) {
            const std::size_t nl = rest.find('\n');
            init += ".HEADERITEM H " + rest.substr(0, nl) + "\n";
            rest = nl == std::string::npos ? "" : rest.substr(nl + 1);
        }
        init += ".OUTPUT \"o\" O \"\" H 512 0 0 0\n";
        EngineRun r;
        r.Assemble("SEGMENT \"a\" A\nDB 1, 2, 3\nSEGMENT \"b\" B\nB\nARRAY BYTE 7, 5\n"
                   "SEGMENT \"c\" C\nC\nDW 9\nSTACK 1234h\n",
                   init);
        ASSERT_EQ(Problems(r), Lines{}) << c.items;
        const Bytes file = FileBytes(r.dir.path() + "/main");
        const Bytes header = HexBytes(c.bytes);
        ASSERT_EQ(file.size(), header.size() + 10) << c.items;
        EXPECT_EQ(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(header.size())),
                  header)
            << c.items;
    }
}

TEST(Output, HeaderPadBytesRestartTheHeaderPatternForEachItem) {
    EngineRun r;
    r.Assemble("SEGMENT \"a\" A\nDB 9\n",
               "P EQUS #1, #2, #3\n.HEADER \"h\" H P\n"
               ".HEADERITEM H BYTE 0AAh\n.HEADERITEM H FILL 6\n"
               ".HEADERITEM H ROUND 8\n.OUTPUT \"o\" O \"\" H 0 0 0 0\n");
    EXPECT_EQ(Problems(r), Lines{});
    EXPECT_EQ(FileBytes(r.dir.path() + "/main"), HexBytes("AA 01 02 03 01 02 01 02 09"));
    EXPECT_EQ(ShownImage(r.engine), HexBytes("AA 01 02 03 01 02 01 02 09"));
}

TEST(Output, FillRoundAndPatternOfTheFile) {
    struct Case {
        std::string settings;
        std::size_t data;
        std::size_t size;
    };
    const Case cases[] = {
        {".OUTFILL 64", 10, 64}, {".OUTROUND 512", 513, 1024}, {".OUTROUND 512", 512, 512},
        {".OUTFILL 8", 10, 10},  {".OUTROUND -16", 10, 10},    {".OUTFILL 20\n.OUTROUND 16", 3, 32},
        {".OUTROUND 0", 0, 0},
    };
    for (const Case& c : cases) {
        EngineRun r;
        std::string main = "SEGMENT \"a\" A\n" + c.settings + "\n";
        if (c.data > 0) main += "ARRAY BYTE 0EEh, " + std::to_string(c.data) + "\n";
        r.Assemble(main, "P EQUS \"ab\"\n.HEADER \"h\" H\n.OUTPUT \"o\" O \"\" H 0 0 0 0 P\n");
        EXPECT_TRUE(Problems(r).empty()) << c.settings;
        Bytes want = Repeat(0xEE, c.data);
        for (std::size_t i = 0; want.size() < c.size; ++i) want.push_back(i % 2 ? 'b' : 'a');
        EXPECT_EQ(FileBytes(r.dir.path() + "/main"), want) << c.settings << " " << c.data;
        EXPECT_EQ(ShownImage(r.engine), want) << c.settings << " " << c.data;
    }
}

TEST(Output, SizeLimitRefusesTheFileAndKeepsAnOlderOne) {
    EngineRun r;
    const std::string out = r.dir.Write("main.COM", "old");
    r.Assemble("SEGMENT \"a\" A\nARRAY BYTE 1, 65281\n", ComOutput);
    EXPECT_EQ(Problems(r), (Lines{Fatal("Output Size is larger than the limit!")}));
    EXPECT_EQ(FileBytes(out), HexBytes("6F 6C 64"));

    EngineRun fits;
    fits.Assemble("SEGMENT \"a\" A\nARRAY BYTE 1, 65280\n", ComOutput);
    EXPECT_TRUE(Problems(fits).empty());
    EXPECT_EQ(FileBytes(fits.dir.path() + "/main.COM").size(), 65280u);

    // .OUTLIMIT replaces the limit of the current output.
    EngineRun lowered;
    lowered.Assemble("SEGMENT \"a\" A\n.OUTLIMIT 2\nDB 1, 2, 3\n", ComOutput);
    EXPECT_EQ(Problems(lowered), (Lines{Fatal("Output Size is larger than the limit!")}));
}

TEST(Output, OutputsAreSelectedByNameAndTheFirstIsTheDefault) {
    const std::string init = ".HEADER \"h\" H\n.HEADERITEM H BYTE 1\n.HEADER \"g\" G\n"
                             ".HEADERITEM G BYTE 2\n.OUTPUT \"one\" ONE \"A1\" H 0 0 0 0\n"
                             ".OUTPUT \"two\" TWO \"A2\" G 0 0 0 0\n";
    EngineRun first;
    first.Assemble("SEGMENT \"s\" S\nDB 0\n", init);
    EXPECT_EQ(FileBytes(first.dir.path() + "/main.A1"), HexBytes("01 00"));
    EngineRun second;
    second.Assemble("TWO\nSEGMENT \"s\" S\nDB 0\n.EXT \"B\" + \"IN\"\n.OUTFILL 4\n", init);
    EXPECT_TRUE(Problems(second).empty());
    EXPECT_EQ(FileBytes(second.dir.path() + "/main.BIN"), HexBytes("02 00 00 00"));
    EXPECT_EQ(second.engine.Out.OutputTable[0].extension, "A1");
    EXPECT_EQ(second.engine.Out.OutputTable[0].fillSize, 0);
    // The block conditions see headers and outputs.
    EngineRun cond;
    cond.Assemble(".IFOUTPUT TWO\nECHO \"o\"\n.ENDIF\n.IFHEADER G\nECHO \"h\"\n.ENDIF\n"
                  ".IFOUTPUT THREE\nECHO \"x\"\n.ENDIF\n",
                  init);
    EXPECT_EQ(cond.Body(), (Lines{"o", "h"}));
}

TEST(Output, BlockSizeZeroAndZeroDivisorsAreFatal) {
    struct Case {
        const char* item;
        const char* settings;
        const char* message;
    };
    const Case cases[] = {
        {"WRITE WORD BLOCKCNT", ".BLOCKSIZE 0", "Divide by 0!"},
        {"WRITE WORD LASTBLOCKSIZE", ".BLOCKSIZE 0", "Modulo by 0!"},
        {"ROUND 0", "", "Modulo by 0!"},
        {"WRITE WORD SIZE / 0", "", "Divide by 0!"},
        {"WRITE WORD STACK MOD 0", "", "Modulo by 0!"},
        {"WRITEMEMO WORD A / B", "", "Divide by 0!"},
        {"GETSEGOFFSET WORD NOPE", "", "Segment not found [NOPE]!"},
        {"GETSEGSIZE WORD NOPE + 1", "", "Segment not found [NOPE]!"},
    };
    for (const Case& c : cases) {
        EngineRun r;
        const std::string out = r.dir.Write("main", "old");
        r.Assemble("SEGMENT \"a\" A\nDB 1\n" + std::string(c.settings) + "\n",
                   ".HEADER \"h\" H\n.HEADERITEM H MEMO A\n.HEADERITEM H MEMO B\n.HEADERITEM H " +
                       std::string(c.item) + "\n.OUTPUT \"o\" O \"\" H 512 0 0 0\n");
        EXPECT_EQ(Problems(r), (Lines{Fatal(c.message)})) << c.item;
        EXPECT_EQ(FileBytes(out), HexBytes("6F 6C 64")) << c.item;
    }
    // With the block size set the same items work.
    EngineRun r;
    r.Assemble("SEGMENT \"a\" A\nDB 1\n.BLOCKSIZE 4\n",
               ".HEADER \"h\" H\n.HEADERITEM H WRITE BYTE BLOCKCNT\n"
               ".HEADERITEM H WRITE BYTE LASTBLOCKSIZE\n.OUTPUT \"o\" O \"\" H 0 0 0 0\n");
    EXPECT_EQ(FileBytes(r.dir.path() + "/main"), HexBytes("02 01 01"));
}

TEST(Output, DirectiveMessages) {
    struct Case {
        const char* source;
        const char* message;
    };
    const Case cases[] = {
        {".HEADER \"d\"", "Header identifier expected!"},
        {".HEADER \"d\" H", "Header already exists [H]!"},
        {".HEADER \"d\" H2 NOPE", "Identifier not found [NOPE]!"},
        {".HEADER \"d\" H2 NUM", "Expected string equate [NUM]!"},
        {".HEADERITEM", "Header name expected!"},
        {".HEADERITEM H", "Header item expected!"},
        {".HEADERITEM H BOGUS 1", "Invalid header item [BOGUS]!"},
        {".HEADERITEM NOPE BYTE 1", "Header not found [NOPE]!"},
        {".HEADERITEM NOPE BOGUS", "Invalid header item [BOGUS]!"},
        {".HEADERITEM H BYTE 256", "BYTE out of range (-128 to +255)!"},
        {".HEADERITEM H WORD -32769", "WORD out of range (-32768 to +65535)!"},
        {".HEADERITEM H DWORD 100000000h", "DWORD out of range (-2147483648 to +4294967295)!"},
        {".HEADERITEM H RELOCTBL", "RELOCATION type expected!"},
        {".HEADERITEM H RELOCTBL LONG", "Invalid RELOCATION type [LONG]!"},
        {".HEADERITEM H MEMO", "Header variable [A]-[Z] expected!"},
        {".HEADERITEM H MEMO 1", "Header variable [A]-[Z] expected!"},
        {".HEADERITEM H WRITEMEMO", "Type identifier expected!"},
        {".HEADERITEM H WRITEMEMO LONG A", "Invalid type identifier [LONG]!"},
        {".HEADERITEM H WRITEMEMO WORD", "Header variable [A]-[Z] expected!"},
        {".HEADERITEM H WRITEMEMO WORD A +", "Header variable [A]-[Z] expected!"},
        {".HEADERITEM H WRITEMEMO WORD A % B", "Syntax Error! [Expected end of line]!"},
        {".HEADERITEM H GETSEGOFFSET", "Type identifier expected!"},
        {".HEADERITEM H GETSEGOFFSET WORD", "Segment name expected!"},
        {".HEADERITEM H GETSEGSIZE BYTES A", "Invalid type identifier [BYTES]!"},
        {".HEADERITEM H WRITE WORD", "Item name expected!"},
        {".HEADERITEM H WRITE WORD BLOCKS", "Invalid item name [BLOCKS]!"},
        {".HEADERITEM H WRITE", "Type identifier expected!"},
        {".HEADERITEM H FILL 16777217", "Size limit exceeded [.HEADERITEM]!"},
        {".HEADERITEM H ROUND 1000000000", "Size limit exceeded [.HEADERITEM]!"},
        {".OUTPUT \"d\"", "Output identifier expected!"},
        {".OUTPUT \"d\" O2 \"x\" NOPE 0 0 0 0", "Header not found [NOPE]!"},
        {".OUTPUT \"d\" O2 \"x\" H 0 0 0 0 NOPE", "Identifier not found [NOPE]!"},
        {".OUTPUT \"d\" O2 \"x\" H 0 0 0 0 NUM", "Expected string equate [NUM]!"},
        {".OUTPUT \"d\" O \"x\" H 0 0 0 0", "Output already exist [O]!"},
        {".OUTPUT \"d\" O2 \"x\" H 0 0 16777217 0", "Size limit exceeded [.OUTPUT]!"},
        {".OUTFILL 16777217", "Size limit exceeded [.OUTFILL]!"},
        {".OUTROUND 16777217", "Size limit exceeded [.OUTROUND]!"},
    };
    for (const Case& c : cases) {
        EngineRun r;
        r.Assemble("NUM = 1\n.HEADER \"h\" H\n.OUTPUT \"o\" O \"\" H 0 0 0 0\n" +
                   std::string(c.source) + "\n");
        EXPECT_EQ(Problems(r), (Lines{ErrorAt(r, c.message, 4)})) << c.source;
    }
    // Without an output every setting names itself; the build then has nothing to build.
    for (const char* word :
         {".OUTLIMIT 1", ".OUTROUND 1", ".OUTFILL 1", ".BLOCKSIZE 1", ".EXT \"X\""}) {
        EngineRun r;
        r.Assemble(std::string(word) + "\n");
        const std::string name(word, std::string_view(word).find(' '));
        EXPECT_EQ(r.Body(), (Lines{ErrorAt(r, "No output selected [" + name + "]!", 1)})) << word;
    }
    EngineRun none;
    none.Assemble("SEGMENT \"a\" A\nDB 1\n");
    EXPECT_EQ(Problems(none), (Lines{Fatal("No output selected!")}));
    EXPECT_TRUE(none.engine.Segs.SegmentBytes.empty());
}

TEST(Output, TheOutputNeverReplacesAnInputOfTheRun) {
    struct Case {
        std::string label; // relative to the folder
        std::string ext;
        std::string refused;
    };
    const Case cases[] = {
        {"main.asm", "", "main.asm"},
        {"main.bin", "ASM", "main.ASM"}, // names main.asm: case does
                                         // not matter
        {"x.bin", "zds", "x.zds"},
        {"inc", "INC", "inc.INC"},
        {"blob", "dat", "blob.dat"},
    };
    for (const Case& c : cases) {
        EngineRun r;
        const std::string inc = r.dir.Write("inc.inc", "DB 2\n");
        r.dir.Write("blob.dat", "zz");
        r.dir.Write("x.zds", "");
        r.host.SetPath(engine::PathLabel::OutputFile, r.dir.path() + "/" + c.label);
        const std::string refused = r.dir.path() + "/" + c.refused;
        r.host.SetPath(engine::PathLabel::EndSource, r.dir.path() + "/x.zds");
        r.Assemble("SEGMENT \"a\" A\nDB 1\nINCLUDE \"" + inc + "\"\nINCLUDEBIN \"" + r.dir.path() +
                       "/blob.dat\"\n",
                   ".HEADER \"h\" H\n.OUTPUT \"o\" O \"" + c.ext + "\" H 0 0 0 0\n");
        EXPECT_EQ(Problems(r), (Lines{Fatal("Output file is an input file [" + refused + "]!")}))
            << c.label;
        EXPECT_EQ(FileBytes(r.dir.path() + "/inc.inc"), Bytes({'D', 'B', ' ', '2', '\n'}));
        EXPECT_EQ(FileBytes(r.dir.path() + "/blob.dat"), Bytes({'z', 'z'}));
        EXPECT_EQ(r.host.outputLabel.first, "") << c.label;
    }
}

TEST(Output, FailedWriteIsFatalAndLeavesNoFile) {
    EngineRun r;
    const std::string out = r.dir.path() + "/missing/out.bin";
    r.host.SetPath(engine::PathLabel::OutputFile, out);
    r.Assemble("SEGMENT \"a\" A\nDB 1\n", FlatOutput);
    EXPECT_EQ(Problems(r), (Lines{Fatal("Could not write [" + out + "]!")}));
    EXPECT_FALSE(Exists(r.dir.path() + "/missing"));
    const Lines build = r.BuildBody();
    ASSERT_FALSE(build.empty());
    EXPECT_EQ(build.back(), "------ END WRITING OUTPUT FILE [T] ------");
}

TEST(Output, SegmentsWithOutputOffComeLast) {
    // The output flag comes from models; set it between the pass and the build.
    auto build = [](EngineRun& r, std::initializer_list<bool> flags) {
        r.Assemble("SEGMENT \"a\" A\nDB 1, 2\nSEGMENT \"b\" B\nB\nDB 3\n.FILLSEG 4\n"
                   "SEGMENT \"c\" C\nC\nDB 5\nTERMINATE NOBUILD\n",
                   FlatOutput);
        std::size_t i = 0;
        for (bool on : flags) r.engine.Segs.SegmentTable[i++].output = on;
        r.host.stop = false;
        engine::BuildOutput(r.engine);
    };
    EngineRun last;
    build(last, {true, true, false});
    EXPECT_TRUE(Problems(last).empty());
    // B's padding stays; C's byte is cut from the file.
    EXPECT_EQ(FileBytes(last.dir.path() + "/main"), HexBytes("01 02 03 00 00 00"));
    EXPECT_EQ(ShownImage(last.engine), HexBytes("01 02 03 00 00 00"));

    EngineRun middle;
    build(middle, {true, false, true});
    EXPECT_EQ(Problems(middle), (Lines{Fatal("Segment with output off must come last [B]!")}));
    EXPECT_FALSE(Exists(middle.dir.path() + "/main"));
}

TEST(Output, SizeLimitOfHeaderAndImage) {
    EngineRun header;
    header.Assemble("SEGMENT \"a\" A\nDB 1\n",
                    ".HEADER \"h\" H\n.HEADERITEM H FILL 16777216\n.HEADERITEM H BYTE 1\n"
                    ".OUTPUT \"o\" O \"\" H 0 0 0 0\n");
    EXPECT_EQ(Problems(header), (Lines{Fatal("Size limit exceeded [H]!")}));
    EngineRun image;
    image.Assemble("SEGMENT \"a\" A\nDB 1\n", ".HEADER \"h\" H\n.HEADERITEM H FILL 16777216\n"
                                              ".OUTPUT \"o\" O \"\" H 0 0 0 0\n");
    EXPECT_EQ(Problems(image), (Lines{Fatal("Size limit exceeded [O]!")}));
    EXPECT_FALSE(Exists(image.dir.path() + "/main"));
}

TEST(Output, UnknownPreparedItemIsFatal) {
    enginetest::RecordingHost host;
    engine::Engine e{host};
    enginetest::SetLine(e, "");
    engine::DefineHeader(e, e.Hdr, "h", "H", 0, 0);
    engine::AddHeaderEntry(e, e.Hdr, "H", engine::SIZE_BYTE, 0, "", 0, 0, 7, 99);
    engine::AddHeaderEntry(e, e.Hdr, "H", engine::SIZE_BYTE, 0, "", 0, 0, 7, engine::HDR_END);
    engine::AddHeaderValue(e, e.Hdr, "H", engine::SIZE_BYTE, 8);
    engine::DefineOutput(e, e.Out, "o", "O", "", 0, 512, 0, 0, 0, 0, 0);
    engine::PrepareHeader(e, e.Hdr, e.Pool, 0);
    EXPECT_EQ(e.Hdr.HeaderTable[0].size, 1);
    engine::BuildHeader(e, e.Hdr, e.Pool, e.Segs, engine::CurrentOutput(e.Out), 0, e.Out.TotalSize,
                        e.Out.ImageHead);
    const Lines shown = enginetest::WithoutTimes(host.messages);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(Lines(shown.end() - 2, shown.end()),
              (Lines{"FATAL ERROR: Invalid Header Item ID [99]!",
                     "------ END BUILDING HEADER [T] ------"}));
    EXPECT_TRUE(e.Out.ImageHead.empty());
}

TEST(Output, AnOutputDifferingOnlyInCaseReplacesTheFile) {
    EngineRun r;
    r.dir.Write("MAIN.com", "old");
    r.Assemble("SEGMENT \"a\" A\nDB 1\n", ComOutput);
    EXPECT_TRUE(Problems(r).empty());
    EXPECT_EQ(FileBytes(r.dir.path() + "/MAIN.com"), HexBytes("01"));
    EXPECT_FALSE(Exists(r.dir.path() + "/main.COM"));
}
