// The terminal layer away from a terminal: plain text, "-" rules, blanks to a column, and a
// key wait that reads one byte and returns at the end of the input.
#include "conTerminal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string ReadBack(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string s;
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) s.push_back(static_cast<char>(c));
    return s;
}

TEST(ConTerminal, PlainTextWhenNotATerminal) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], "k", 1), 1);
    {
        con::ConsoleTerminal t(out, fds[0]);
        t.SetTextColour(12);
        t.Write("ab");
        t.MoveToColumn(6);
        t.Write("x\n");
        t.WriteRule(3);
        t.MoveToColumn(2); // already past: nothing
        t.Write("\n");
        t.ClearScreen();
        t.WaitKey(); // one byte
        ::close(fds[1]);
        t.WaitKey(); // end of input
        t.Flush();
    }
    ::close(fds[0]);
    EXPECT_EQ(ReadBack(out), "ab   x\n---\n");
    std::fclose(out);
}

TEST(ConTerminal, Utf8LocaleNames) {
    struct Case {
        const char* all;
        const char* lang;
        bool utf8;
    };
    const Case cases[] = {
        {"", "en_US.UTF-8", true},
        {"C", "en_US.UTF-8", false},
        {"de_DE.utf8", "", true},
        {"", "", false},
    };
    const char* saved[3] = {std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG")};
    const std::string keep[3] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "",
                                 saved[2] ? saved[2] : ""};
    ::unsetenv("LC_CTYPE");
    for (const Case& c : cases) {
        ::setenv("LC_ALL", c.all, 1);
        ::setenv("LANG", c.lang, 1);
        EXPECT_EQ(con::LocaleIsUtf8(), c.utf8) << c.all << " / " << c.lang;
    }
    const char* names[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (int i = 0; i < 3; ++i) {
        if (saved[i] != nullptr) {
            ::setenv(names[i], keep[i].c_str(), 1);
        } else {
            ::unsetenv(names[i]);
        }
    }
}

} // namespace
