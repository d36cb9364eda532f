// .GET and .GEN: facts of the run into equates, typed values and addresses into the segment.
#include <gtest/gtest.h>

#include "SegData_support.h"
#include "asmCode.h"
#include "asmGen.h"

using enginetest::Bytes;
using enginetest::EngineRun;
using enginetest::HexBytes;
using enginetest::MainError;
using Lines = std::vector<std::string>;

namespace {

void Replace(std::string& s, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    for (std::size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, from.size(), to);
}

// The run's message lines with the main source's path shown as "M" and its folder as "D".
Lines Out(const std::string& source) {
    EngineRun r;
    r.Assemble(source);
    Lines out;
    for (std::string m : r.Body()) {
        Replace(m, r.MainPath(), "M");
        Replace(m, r.dir.path(), "D");
        out.push_back(m);
    }
    return out;
}

// Segment bytes of a run in the segment C.
Bytes SegmentBytes(const std::string& body, Lines* problems = nullptr) {
    EngineRun r;
    r.Assemble("SEGMENT \"code\" C\n" + body);
    engine::MakeSegmentData(r.engine);
    if (problems != nullptr) {
        for (std::string m : enginetest::Problems(r)) {
            if (m == "FATAL ERROR: No output selected!") continue; // no output declared
            Replace(m, r.MainPath(), "M");
            problems->push_back(m);
        }
    }
    return r.engine.Segs.SegmentBytes;
}

} // namespace

TEST(Get, ItemsGiveTheirFacts) {
    using Case = enginetest::MessageCase;
    const Case cases[] = {
        {"versions",
         ".GET MAJORVERSION A\n.GET MINORVERSION B\n.GET RELEASE C\n.GET BUILD D\n"
         "ECHO A + \".\" + B + \".\" + C + \".\" + D\n",
         {"1.9.10.41"}},
        {"an existing equate is overwritten", "V EQUS \"text\"\n.GET BUILD V\nECHO V\n", {"41"}},
        {"parameters of a macro call",
         "M1 MACRO X, Y\n.GET PARAMCOUNT N\n.GET PARAMETER S 1\nECHO N\nECHO S\n"
         ".GET PARAMETER S 2\nENDM\nM1 AX, 5\n",
         {"2", "5", MainError("Invalid Parameter Index [2]!", 5, "M1")}},
        {"parameters of an object call",
         "OB OBJECT I (P)\n.GET PARAMCOUNT N\n.GET PARAMETER S 0\nECHO N\nECHO S\nENDO\n"
         "OB first (second)\n",
         {"2", "FIRST"}},
        {"parameters outside a call",
         ".GET PARAMETER S 0\n.GET PARAMCOUNT N\n",
         {MainError("Can only get Parameter from [MACRO/OBJECT]!", 1),
          MainError("Can only get Parameter Count from [MACRO/OBJECT]!", 2)}},
        {"path parts",
         "P EQUS \"C:\\src\\prog.asm\"\n.GET EXTRACTFILEEXT A P\n.GET EXTRACTFILENAME B P\n"
         ".GET EXTRACTFILEPATH C P\n.GET EXTRACTFILEDIR D P\nECHO A\nECHO B\nECHO C\nECHO D\n",
         {".asm", "prog.asm", "C:\\src\\", "C:\\src"}},
        {"path parts with slashes and roots",
         ".GET EXTRACTFILEDIR A \"C:\\x.y\"\n.GET EXTRACTFILEDIR B \"/usr/lib/a.b.c\"\n"
         ".GET EXTRACTFILEEXT C \"/usr/lib.d/x\"\n.GET EXTRACTFILENAME D \"a:b\"\n"
         ".GET EXTRACTFILEDIR E \"/x\"\n.GET EXTRACTFILEPATH F \"x\"\n"
         ".GET EXTRACTFILEEXT G \".asm\"\n"
         "ECHO A\nECHO B\nECHO \"[\" + C + \"]\"\nECHO D\nECHO E\nECHO \"[\" + F + \"]\"\n"
         "ECHO \"[\" + G + \"]\"\n",
         {"C:\\", "/usr/lib", "[]", "b", "/", "[]", "[.asm]"}},
        {"the run's files",
         ".GET MAINSOURCE A\n.GET CURRENTFILE B\n.GET OUTPUTFILE C\n.GET INITDATASOURCE D\n"
         "ECHO A\nECHO B\nECHO C\nECHO \"[\" + D + \"]\"\n",
         {"M", "M", "D/main", "[]"}},
        {"current file inside a macro is the file around it",
         "M2 MACRO\n.GET CURRENTFILE B\nECHO B\nENDM\nM2\n",
         {"M"}},
        {"array counts",
         "SEGMENT \"code\" C\nW ARRAY WORD 0, 8\nB DB 1, 2, 3\nQ DQ 0\n"
         ".GET ARRAYCOUNT X W\n.GET ARRAYCOUNT Y B\nECHO X\nECHO Y\n",
         {"8", "1"}},
        {"array count messages",
         "L:\nE EQU 1\n.GET ARRAYCOUNT X\n.GET ARRAYCOUNT X NONE\n.GET ARRAYCOUNT X L\n"
         ".GET ARRAYCOUNT X E\n",
         {MainError("Array Name expected [.GET]!", 3), MainError("Identifier not found [NONE]!", 4),
          MainError("Identifier is not an Array [L]!", 5),
          MainError("Identifier is not an Array [E]!", 6)}},
        {"targets and items",
         "L:\n.GET\n.GET NOTHING X\n.GET BUILD\n.GET PARAMETER\n.GET MAJORVERSION L\n",
         {MainError("Item expected [.GET]!", 2), MainError("Invalid Item [NOTHING] [.GET]!", 3),
          MainError("Target Equate expected [.GET]!", 4),
          MainError("Source String Equate expected [.GET PARAMETER]!", 5),
          MainError("Identifier is not an Equate [L]!", 6)}},
        {"date and time are texts",
         ".GET DATE A\n.GET TIME B\n.IFEQUSTR A\nECHO \"d\"\n.ENDIF\n"
         ".IFEQUSTR B\nECHO \"t\"\n.ENDIF\n",
         {"d", "t"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Out(c.source), c.out) << c.what;
}

TEST(Gen, PlacesValuesTextsAndAddresses) {
    struct Case {
        const char* what;
        std::string body;
        const char* bytes;
    };
    const Case cases[] = {
        {"values of every size",
         ".GEN VALUE BYTE 255\n.GEN VALUE WORD 1234h\n.GEN VALUE DWORD -1\n",
         "ff 34 12 ff ff ff ff"},
        {"64-bit values keep their top byte", ".GEN VALUE QWORD 8877665544332211h\n",
         "11 22 33 44 55 66 77 88"},
        {"ten bytes carry the sign", ".GEN VALUE TENBYTE -2\n", "fe ff ff ff ff ff ff ff ff ff"},
        {"text places one byte per character", ".GEN TEXT \"AB\" + #0\n.GEN TEXT \"\"\n",
         "41 42 00"},
        {"relative address to a label ahead", ".GEN RELADDRESS BYTE L\nDB 0, 0, 0, 0\nL:\n",
         "04 00 00 00 00"},
        {"relative address with a tail", ".GEN RELADDRESS WORD L + 2\nL:\n", "02 00"},
        {"memory address with a tail", "DB 0\nL:\n.GEN MEMADDRESS WORD L * 2\n", "00 02 00"},
        {"segment size and offset", ".GEN SEGSIZE WORD C\n.GEN SEGOFFSET BYTE C + 1\n", "03 00 01"},
    };
    for (const Case& c : cases) {
        Lines problems;
        EXPECT_EQ(SegmentBytes(c.body, &problems), HexBytes(c.bytes)) << c.what;
        EXPECT_EQ(problems, Lines{}) << c.what;
    }
}

TEST(Gen, QueriesAndMessages) {
    using Case = enginetest::MessageCase;
    const std::string seg = "SEGMENT \"code\" C\n";
    const Case cases[] = {
        {"relocation list",
         ".ADDRELOC 7\n.ADDRELOC 9\n.GEN GETRELOCLEN N\n"
         ".GEN GETRELOCITEM 1 X\nECHO N\nECHO X\n",
         {"2", "9"}},
        {"relocation index range",
         ".GEN GETRELOCITEM 0 X\n.ADDRELOC 1\n.GEN GETRELOCITEM -1 X\n",
         {MainError("Item Index out of range [.GEN]!", 1),
          MainError("Item Index out of range [.GEN]!", 3)}},
        {"registers and the processor",
         ".REG AX 0\n.SEGREG DS 3 62\n.PROCESSOR P86 1\n.PROCESSOR P386 3\nP386\n"
         ".GEN GETREGCODE DS C\n.GEN GETREGVALUE DS V\n.GEN GETREGVALUE AX W\n"
         ".GEN GETPROCESSORVALUE P\nECHO C\nECHO V\nECHO W\nECHO P\n",
         {"3", "62", "0", "3"}},
        {"no processor",
         ".GEN GETPROCESSORVALUE X\n",
         {MainError("No Processor selected [.GEN]!", 1)}},
        {"register messages",
         ".GEN GETREGCODE\n.GEN GETREGVALUE QX X\n",
         {MainError("Register Name expected [.GEN]!", 1),
          MainError("Register not found [QX] [.GEN]!", 2)}},
        {"items and types",
         seg + ".GEN\n.GEN NOTHING\n.GEN VALUE\n.GEN VALUE HUGE 1\n.GEN VALUE BYTE 300\n"
               ".GEN VALUE WORD 65536\n.GEN GETRELOCLEN\n",
         {MainError("Item expected [.GEN]!", 2), MainError("Invalid Item [NOTHING] [.GEN]!", 3),
          MainError("Type expected [.GEN]!", 4), MainError("Invalid Type [HUGE] [.GEN]!", 5),
          MainError("BYTE out of range (-128 to +255)!", 6),
          MainError("WORD out of range (-32768 to +65535)!", 7),
          MainError("Target Equate expected [.GEN]!", 8)}},
        {"address names",
         seg + ".GEN RELADDRESS BYTE\n.GEN SEGSIZE WORD NOSEG\n",
         {MainError("Name expected [.GEN]!", 2),
          MainError("Segment not found [NOSEG] [.GEN]!", 3)}},
        {"nothing placed without a segment",
         ".GEN VALUE BYTE 1\n",
         {MainError("Undefined segment [Can not write data]!", 1)}},
    };
    for (const Case& c : cases) EXPECT_EQ(Out(c.source), c.out) << c.what;
}

TEST(Gen, FailedStatementPlacesNothing) {
    Lines problems;
    const Bytes bytes = SegmentBytes(".GEN VALUE BYTE 300\n.GEN TEXT \"A\" + X\nDB 7\n", &problems);
    EXPECT_EQ(bytes, HexBytes("07"));
    EXPECT_EQ(problems.size(), 2u);
}
