// .DYNARRAY: arrays of integers, strings and names that live for the whole run.
#include <gtest/gtest.h>

#include "RecordingHost_support.h"
#include "asmGen.h"

using enginetest::EngineRun;
using enginetest::MainError;
using enginetest::MainMessages;
using Case = enginetest::MessageCase;
using enginetest::RecordingHost;
using Lines = std::vector<std::string>;

TEST(DynArray, ItemsByType) {
    const Case cases[] = {
        {"value items",
         ".DYNARRAY NEW V VALUE 3\n.DYNARRAY SETITEM V 0 (-5)\n.DYNARRAY SETITEM V 3 2 * 21\n"
         ".DYNARRAY GETITEM V 0 A\n.DYNARRAY GETITEM V 3 B\n.DYNARRAY GETITEM V 1 C\n"
         ".DYNARRAY GETLENGTH V L\n.DYNARRAY GETTYPE V T\n"
         "ECHO A\nECHO B\nECHO C\nECHO L\nECHO T\n",
         {"-5", "42", "0", "3", "0"}},
        {"string items",
         "K EQU 7\n.DYNARRAY NEW S STRING 2\n.DYNARRAY SETITEM S 1 \"ab\" + K\n"
         ".DYNARRAY GETITEM S 1 A\n.DYNARRAY GETITEM S 2 B\n.DYNARRAY GETTYPE S T\n"
         "ECHO A\nECHO \"[\" + B + \"]\"\nECHO T\n",
         {"ab7", "[]", "1"}},
        {"a string item is shared with the equate that reads it, not copied",
         ".DYNARRAY NEW S STRING 0\n.DYNARRAY SETITEM S 0 \"ab\"\n.DYNARRAY GETITEM S 0 A\n"
         ".STRING TOUPPER A\n.DYNARRAY GETITEM S 0 B\nECHO B\n.PARSER GETITEM S 0\n"
         ".PARSER GETNAME\n.PARSER NAMETOEQU N\nECHO N\n.STRING SET A \"new\"\n"
         ".DYNARRAY GETITEM S 0 B\nECHO B\n",
         {"AB", "AB", "AB"}},
        {"name items and @ITEMNAME@",
         ".DYNARRAY NEW T NAME 3\n.DYNARRAY SETITEM T 0 ax\n.DYNARRAY GETNAME T 0\n"
         "@ITEMNAME@ EQU 9\nECHO AX\n.DYNARRAY GETTYPE T X\nECHO X\n",
         {"9", "2"}},
        {"name items follow aliases",
         "ALIAS ax eax\n.DYNARRAY NEW T NAME 0\n.DYNARRAY SETITEM T 0 ax\n"
         ".DYNARRAY GETNAME T 0\n.IFNAMES @ITEMNAME@ EAX\nECHO \"eax\"\n.ENDIF\n",
         {"eax"}},
        {"shrinking and growing clears the items above",
         ".DYNARRAY NEW V VALUE 5\n.FOR I = 0 TO 5\n.DYNARRAY SETITEM V I I + 10\n.NEXT\n"
         ".DYNARRAY SETLENGTH V 2\n.DYNARRAY SETLENGTH V 5\n.FOR I = 0 TO 5\n"
         ".DYNARRAY GETITEM V I X\nECHO X\n.NEXT\n",
         {"10", "11", "12", "0", "0", "0"}},
        {"shrinking clears across chunks",
         ".DYNARRAY NEW V VALUE 3000\n.DYNARRAY SETITEM V 2500 7\n.DYNARRAY SETITEM V 1500 6\n"
         ".DYNARRAY SETITEM V 1400 5\n.DYNARRAY SETLENGTH V 1400\n.DYNARRAY SETLENGTH V 3000\n"
         ".DYNARRAY GETITEM V 2500 A\n.DYNARRAY GETITEM V 1500 B\n.DYNARRAY GETITEM V 1400 C\n"
         "ECHO A\nECHO B\nECHO C\n",
         {"0", "0", "5"}},
        {"the length bound",
         ".DYNARRAY NEW V VALUE 16777216\n.DYNARRAY GETLENGTH V L\nECHO L\n"
         ".DYNARRAY SETITEM V 16777216 1\n.DYNARRAY GETITEM V 16777216 X\nECHO X\n",
         {"16777216", "1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(MainMessages(c.source), c.out) << c.what;
}

TEST(DynArray, Messages) {
    const Case cases[] = {
        {"items and names",
         ".DYNARRAY\n.DYNARRAY SORT A\n.DYNARRAY NEW\n",
         {MainError("Item expected [.DYNARRAY]!", 1),
          MainError("Invalid Item [SORT] [.DYNARRAY]!", 2),
          MainError("Dynamic Array Name expected [.DYNARRAY]!", 3)}},
        {"types",
         ".DYNARRAY NEW A\n.DYNARRAY NEW A REAL 1\n.DYNARRAY NEW A VALUE 1\n"
         ".DYNARRAY NEW A STRING 1\n",
         {MainError("Dynamic Array Type expected [.DYNARRAY]!", 1),
          MainError("Invalid Dynamic Array Type [REAL]!", 2),
          MainError("Dynamic Array already exists [A]!", 4)}},
        {"unknown arrays",
         ".DYNARRAY GETLENGTH Q X\n.DYNARRAY SETLENGTH Q 1\n.DYNARRAY GETITEM Q 0 X\n",
         {MainError("Dynamic Array not found [Q]!", 1),
          MainError("Dynamic Array not found [Q]!", 2),
          MainError("Dynamic Array not found [Q]!", 3)}},
        {"lengths out of bounds change nothing",
         ".DYNARRAY NEW A VALUE 16777217\n.DYNARRAY NEW B VALUE 2\n.DYNARRAY SETLENGTH B -1\n"
         ".DYNARRAY SETLENGTH B 16777217\n.DYNARRAY GETLENGTH B L\nECHO L\n"
         ".DYNARRAY GETLENGTH A L\n.DYNARRAY NEW C VALUE -1\n",
         {MainError("Invalid Dynamic Array length [A]!", 1),
          MainError("Invalid Dynamic Array length [B]!", 3),
          MainError("Invalid Dynamic Array length [B]!", 4), "2",
          MainError("Dynamic Array not found [A]!", 7),
          MainError("Invalid Dynamic Array length [C]!", 8)}},
        {"indexes",
         ".DYNARRAY NEW A VALUE 3\n.DYNARRAY GETITEM A 4 X\n.DYNARRAY SETITEM A -1 0\n"
         ".DYNARRAY GETNAME A 9\n.DYNARRAY GETITEM A 100000000h X\n",
         {MainError("Dynamic Array Index out of limit [A]!", 2),
          MainError("Dynamic Array Index out of limit [A]!", 3),
          MainError("Dynamic Array Index out of limit [A]!", 4),
          MainError("DWORD out of range (-2147483648 to +4294967295)!", 5)}},
        {"items by the wrong type",
         ".DYNARRAY NEW N NAME 1\n.DYNARRAY NEW V VALUE 1\n.DYNARRAY GETITEM N 0 X\n"
         ".DYNARRAY GETNAME V 0\n.DYNARRAY SETITEM N 0\n",
         {MainError("[GETITEM] is not allowed in Name-Array, use [GETNAME] instead [.DYNARRAY]!",
                    3),
          MainError("[GETNAME] is not allowed in Value-/String-Array, use [GETITEM] instead "
                    "[.DYNARRAY]!",
                    4),
          MainError("Name expected [.DYNARRAY]", 5)}},
        {"targets",
         "L:\n.DYNARRAY NEW V VALUE 1\n.DYNARRAY GETLENGTH V\n.DYNARRAY GETTYPE V L\n",
         {MainError("Target Equate expected [.DYNARRAY]!", 3),
          MainError("Identifier is not an Equate [L]!", 4)}},
    };
    for (const Case& c : cases) EXPECT_EQ(MainMessages(c.source), c.out) << c.what;
}

TEST(DynArray, OperationsAndTheItemNameText) {
    RecordingHost host;
    engine::Engine e{host};
    enginetest::SetLine(e, "");
    EXPECT_TRUE(engine::NewDynArray(e, e.Gen, "N", engine::DYN_NAME, 2));
    e.Gen.DynArrayTable[0].ItemForWrite(1).nameText = "BX";
    EXPECT_EQ(engine::GetDynArrayItem(e, e.Gen, "N", 1).nameText, "BX");
    EXPECT_EQ(engine::DynArrayItemName(e.Gen), "BX");
    EXPECT_EQ(engine::GetDynArrayItem(e, e.Gen, "N", 0).nameText, "");
    EXPECT_EQ(engine::DynArrayItemName(e.Gen), "");
    EXPECT_EQ(engine::GetDynArrayType(e, e.Gen, "N"), engine::DYN_NAME);
    EXPECT_EQ(engine::GetDynArrayLength(e, e.Gen, "N"), 2);
    EXPECT_FALSE(e.Errors.StatementErrorFlag);
    EXPECT_EQ(engine::GetDynArrayItem(e, e.Gen, "N", 3).nameText, "");
    EXPECT_EQ(host.messages.back(), "ERROR: T: Index of out limit [N]! Line: [1]");
    // A long array stores nothing until it is written.
    e.Errors.StatementErrorFlag = false;
    EXPECT_TRUE(engine::NewDynArray(e, e.Gen, "BIG", engine::DYN_VALUE, engine::MaxDynArrayLength));
    EXPECT_TRUE(e.Gen.DynArrayTable[1].chunks.empty());
    e.Gen.DynArrayTable[1].ItemForWrite(engine::MaxDynArrayLength).value = 5;
    EXPECT_EQ(e.Gen.DynArrayTable[1].ItemAt(engine::MaxDynArrayLength).value, 5);
    std::size_t made = 0;
    for (const auto& c : e.Gen.DynArrayTable[1].chunks) made += c ? 1 : 0;
    EXPECT_EQ(made, 1u);
    engine::ResetEngine(e);
    EXPECT_EQ(e.Gen.DynArrayCount(), 0);
    EXPECT_EQ(engine::FindDynArray(e.Gen, "N"), -1);
    EXPECT_EQ(engine::DynArrayItemName(e.Gen), "");
}
