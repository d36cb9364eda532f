// Arbitrary bytes never crash the engine or read outside a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "TextLines.h"

#include "RecordingHost_support.h"

namespace {

// Every message of a run, times removed and the main source's path written "M".
std::vector<std::string> WithMainAsM(const enginetest::EngineRun& r) {
    std::vector<std::string> out = enginetest::WithoutTimes(r.host.messages);
    const std::string path = r.MainPath();
    for (std::string& m : out) {
        for (std::size_t at = m.find(path); at != std::string::npos; at = m.find(path, at + 1)) {
            m.replace(at, path.size(), "M");
        }
    }
    return out;
}

} // namespace

TEST(Robustness, RandomLinesAssembleWithoutFault) {
    static const char kChars[] = "abcXYZ019_.~?@$%\xA4#'\" \t+-*/^()=:;,\r\n\0\xFF";
    const std::string alphabet =
        std::string(kChars, sizeof(kChars) - 1) +
        "EQU EQUS DELETE ECHO ALIAS ALIASCHAR INCLUDE END OFFSET SIZE SHL ";
    std::mt19937 rng(12345);
    for (int round = 0; round < 100; ++round) {
        std::string text;
        std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
        std::uniform_int_distribution<int> len(0, 4000);
        const int n = len(rng);
        for (int i = 0; i < n; ++i) text += alphabet[pick(rng)];
        enginetest::EngineRun r, again;
        r.Assemble(text);
        again.Assemble(text);
        EXPECT_EQ(r.engine.Src.CurrentSourceIndex, 0) << round;
        // The run reaches the end of its assembly phase and reads nothing but its input: the
        // same text gives the same messages.
        const auto messages = enginetest::WithoutTimes(r.host.messages);
        EXPECT_EQ(WithMainAsM(r), WithMainAsM(again)) << round;
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
            return m.rfind("--- END ASSEMBLING", 0) == 0;
        })) << round;
        // Every error in the main source names one of its lines.
        const std::string prefix = "ERROR: " + r.MainPath() + ": ";
        const std::uint32_t lines = zfs::CountLines(text);
        for (const std::string& m : messages) {
            if (m.rfind(prefix, 0) != 0) continue;
            const std::size_t at = m.rfind(" Line: [");
            ASSERT_NE(at, std::string::npos) << m;
            const long line = std::stol(m.substr(at + 8));
            EXPECT_GE(line, 1) << m;
            EXPECT_LE(line, static_cast<long>(lines)) << m;
        }
    }
}

TEST(Robustness, MessagesQuoteABoundedPieceOfHugeWords) {
    // Each line names a word of a million characters where the message quotes it.
    const std::string huge(1000000, 'A');
    const std::string lines[] = {huge, "ECHO " + huge, "INCLUDE \"" + huge + "\"",
                                 "DELETE " + huge};
    for (const std::string& line : lines) {
        enginetest::EngineRun shortRun, longRun;
        std::string small = line;
        small.replace(small.find(huge), huge.size(), "AB");
        shortRun.Assemble(small);
        longRun.Assemble(line);
        const auto want = shortRun.BodyWithMainAsM();
        const auto got = longRun.BodyWithMainAsM();
        ASSERT_EQ(want.size(), 1u) << small;
        ASSERT_EQ(got.size(), 1u) << small;
        // The same message, with the word cut to a bounded piece.
        const std::size_t at = want[0].find("AB");
        ASSERT_NE(at, std::string::npos) << want[0];
        EXPECT_EQ(got[0].substr(0, at), want[0].substr(0, at));
        EXPECT_EQ(got[0].substr(got[0].size() - (want[0].size() - at - 2)), want[0].substr(at + 2));
        EXPECT_LE(got[0].size(), want[0].size() + engine::kMaxMessageText) << small;
        EXPECT_NE(got[0].find("AAA...AAA"), std::string::npos) << small;
    }
    EXPECT_EQ(engine::BoundedMessageText(std::string(1024, 'x')), std::string(1024, 'x'));
    EXPECT_EQ(engine::BoundedMessageText(std::string(1000, 'x') + std::string(25, 'y')),
              std::string(1000, 'x') + "..." + std::string(20, 'y'));
}
