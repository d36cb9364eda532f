// Character reading, names, quoted strings and aliases.
#include <gtest/gtest.h>

#include "RecordingHost_support.h"
#include "asmAlias.h"
#include "asmParse.h"

using enginetest::EngineRun;
using enginetest::SetLine;
using Lines = std::vector<std::string>;

namespace {

struct Scanner : ::testing::Test {
    enginetest::RecordingHost host;
    engine::Engine e{host};
    std::string FirstMessage() const {
        return e.Messages.MessageList.empty() ? "" : e.Messages.MessageList.front();
    }
};

} // namespace

TEST_F(Scanner, NamesAndTheTildeRule) {
    struct Case {
        const char* line;
        const char* name;
        const char* error; // "" when none
        char next;         // character after the name
    };
    const Case cases[] = {
        {"  abc_1.x? rest", "ABC_1.X?", "", ' '},
        {"~local", "~LOCAL", "", '\r'},
        {"~~glob:", "~~GLOB", "", ':'},
        {"~~~x", "~~X", "ERROR: T: Illegal use of [ ~ ]! Line: [1]", '\r'},
        {"a~b", "AB", "ERROR: T: Illegal use of [ ~ ]! Line: [1]", '\r'},
        {"~", "~", "ERROR: T: Illegal use of [ ~ ]! Line: [1]", '\r'},
        {"~~ x", "~~", "ERROR: T: Illegal use of [ ~ ]! Line: [1]", ' '},
        {"1abc", "", "", '1'},
        {"", "", "", '\r'},
        {"@x", "@X", "", '\r'},
        {"\tMOV,", "MOV", "", ','},
        {"Mov AX", "MOV", "", ' '},
    };
    // The view and the reading with a look past the name read exactly what the string reading
    // does, in place and, once a character alias is defined (one that changes none of these
    // lines), in full.
    auto read = [&](int reader) {
        if (reader == 1) return std::string(engine::LineGetNameView(e));
        if (reader == 2) {
            std::string name = "stale";
            engine::LineGetNameThenMayBe(e, name, "ENDM", "ENDO");
            return name;
        }
        std::string name;
        // The reader that tells whether the statement goes on: not after the tilde error.
        const bool goesOn = static_cast<bool>(engine::LineGetName(e, name));
        EXPECT_EQ(goesOn, e.Messages.MessageList.empty());
        return name;
    };
    for (const bool aliased : {false, true}) {
        for (const int reader : {0, 1, 2}) {
            for (const Case& c : cases) {
                SetLine(e, c.line);
                if (aliased) engine::DefineCharAlias(e.Aliases, '$', '$');
                EXPECT_EQ(read(reader), c.name) << c.line << " reader " << reader << aliased;
                EXPECT_EQ(FirstMessage(), c.error) << c.line << " reader " << reader << aliased;
                EXPECT_EQ(engine::LineChar(e), c.next) << c.line << " reader " << reader << aliased;
            }
        }
    }
    // A name that stands in the line as read is viewed there; an alias is followed.
    SetLine(e, " ABC x");
    const std::string_view abc = engine::LineGetNameView(e);
    EXPECT_EQ(abc.data(), e.Src.SourceStack[0].LineText().data() + 1);
    engine::DefineAlias(e.Aliases, "X", "Y");
    EXPECT_EQ(engine::LineGetNameView(e), "Y");
}

// Between two items of a list: the blanks, a comma and the blanks after it; without a comma
// only the blanks are passed. A character alias (here ';' read as ',') takes the full reading.
TEST_F(Scanner, CommaBetweenItems) {
    struct Case {
        const char* line;
        int from; // position to start at
        bool comma;
        int after; // position left
    };
    const Case cases[] = {
        {"AX, BX", 3, true, 5}, {"AX ,\t BX", 3, true, 7}, {"AX,BX", 3, true, 4},
        {"AX BX", 3, false, 4}, {"AX  ", 3, false, 5},     {"AX", 3, false, 3},
        {"AX ;c", 3, false, 4}, {"AX,", 3, true, 4},       {"AX, ", 3, true, 5},
        {", X", 1, true, 3},    {"  ", 0, false, 0},
    };
    for (const bool aliased : {false, true}) {
        for (const Case& c : cases) {
            SetLine(e, c.line);
            if (aliased) engine::DefineCharAlias(e.Aliases, '$', '$');
            e.Src.SourceStack[0].position = c.from;
            EXPECT_EQ(engine::LineSkipComma(engine::Scanner(e)), c.comma) << c.line << aliased;
            EXPECT_EQ(engine::LinePosition(e), c.after) << c.line << aliased;
        }
    }
    SetLine(e, "AX ; BX");
    engine::DefineCharAlias(e.Aliases, ';', ',');
    e.Src.SourceStack[0].position = 3;
    EXPECT_TRUE(engine::LineSkipComma(engine::Scanner(e)));
    EXPECT_EQ(engine::LinePosition(e), 6);
}

// The ENDM/ENDO test looks at the next name in place; whatever it cannot tell so (aliases,
// tildes, @ names) it leaves to a full reading.
TEST_F(Scanner, NextNameMayBeOneOfTwo) {
    const std::pair<const char*, bool> cases[] = {
        {"  endm x", true}, {"\tEnDo", true}, {" endmx", false}, {" end", false},
        {"", false},        {"  ", false},    {" 1endm", false}, {" ~x", true},
        {" a~b", true},     {" @x", true},    {"endm:", true},   {" endo.", false},
    };
    for (const auto& [line, may] : cases) {
        SetLine(e, line);
        EXPECT_EQ(engine::LineNextNameMayBe(e, "ENDM", "ENDO"), may) << line;
        EXPECT_EQ(engine::LinePosition(e), 1) << line;
    }
    SetLine(e, " end");
    engine::DefineAlias(e.Aliases, "X", "Y");
    EXPECT_TRUE(engine::LineNextNameMayBe(e, "ENDM", "ENDO"));
}

TEST_F(Scanner, QuotedStringsAndWords) {
    SetLine(e, "  \"it's\" 'say \"hi\"' \"open");
    std::string text;
    EXPECT_TRUE(engine::LineGetQuoted(e, text));
    EXPECT_EQ(text, "it's");
    EXPECT_TRUE(engine::LineGetQuoted(e, text));
    EXPECT_EQ(text, "say \"hi\"");
    EXPECT_FALSE(engine::LineGetQuoted(e, text));
    EXPECT_EQ(text, "open");
    EXPECT_EQ(FirstMessage(), "ERROR: T: Expected [ \" ]! Line: [1]");

    SetLine(e, "x'");
    EXPECT_TRUE(engine::LineGetQuoted(e, text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(engine::LineChar(e), 'x');
    EXPECT_TRUE(e.Messages.MessageList.empty());

    SetLine(e, "  ab,c\td ");
    EXPECT_EQ(engine::LineGetWord(e), "AB,C");
    EXPECT_EQ(engine::LineGetWord(e), "D");
    EXPECT_EQ(engine::LineGetWord(e), "");
}

TEST_F(Scanner, ReadingPastTheEndGivesCarriageReturnAndStops) {
    SetLine(e, "ab");
    for (int i = 0; i < 5; ++i) engine::LineNextChar(e);
    EXPECT_EQ(engine::LineChar(e), '\r');
    // Even a character alias of CR never applies past the end, so skipping ends.
    engine::DefineCharAlias(e.Aliases, '\r', ' ');
    engine::LineSkipBlanks(e);
    engine::LineSkipChar(e, '\r');
    EXPECT_EQ(engine::LineChar(e), '\r');
}

TEST(Aliases, NameAliasesTakeTheFirstEntryAndAreNotFollowed) {
    EngineRun r;
    r.Assemble("ALIAS SAY ECHO\nSAY \"hello\"\nALIAS A B\nALIAS B C\nALIAS A D\nA EQU 1\n"
               "ECHO A\n.ALIAS\nALIAS Q\n");
    const std::string n = r.MainPath();
    EXPECT_EQ(r.Body(), (Lines{"hello", "1", "ERROR: " + n + ": Name expected [ALIAS]! Line: [8]",
                               "ERROR: " + n + ": Target name expected [ALIAS]! Line: [9]"}));
    // A read as B, not followed on to C.
    EXPECT_GE(engine::FindIdentInScope(r.engine, r.engine.Src.SourceStack[0].scope, "B"), 0);
}

TEST(Aliases, NameAliasAppliesToDirectivesThroughAllPhases) {
    EngineRun r;
    r.Assemble("SAY \"main\"\n", "ALIAS SAY ECHO\n", "SAY \"end\"\n");
    EXPECT_EQ(r.Body(), (Lines{"main", "end"}));
}

TEST(Aliases, CharacterAliasesApplyEverywhereIncludingStrings) {
    EngineRun r;
    r.Assemble("ALIASCHAR \"[\" \"(\"\nECHO \"[x]\"\nALIASCHAR #9 \" \"\nECHO\t\"tab\"\n"
               "ALIASCHAR #13 \" \"\nECHO \"cr\"\n");
    EXPECT_EQ(r.Body(), (Lines{"(x]", "tab", "cr"}));
}

TEST(Aliases, AliasCharMessages) {
    EngineRun r;
    r.Assemble("ALIASCHAR \"ab\" \"c\"\nALIASCHAR \"\" \"c\"\nALIASCHAR \"a\" \"bc\"\n"
               "ALIASCHAR \"a\" \"\"\nALIASCHAR 5\n");
    const std::string n = r.MainPath();
    auto err = [&](const std::string& m, int line) {
        return "ERROR: " + n + ": " + m + " Line: [" + std::to_string(line) + "]";
    };
    EXPECT_EQ(r.Body(),
              (Lines{err("Only one character allowed in string (Alias Character) [ALIASCHAR]!", 1),
                     err("Character expected in string (Alias Character) [ALIASCHAR]!", 2),
                     err("Only one character allowed in string (Target Character) [ALIASCHAR]!", 3),
                     err("Character expected in string (Target Character) [ALIASCHAR]!", 4),
                     err("Expected String!", 5)}));
    EXPECT_EQ(r.engine.Aliases.CharAliasCount(), 0);
}
