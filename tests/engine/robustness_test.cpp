// Arbitrary bytes never crash the engine or read outside a line.
#include <gtest/gtest.h>

#include <random>

#include "RecordingHost_support.h"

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
        enginetest::EngineRun r;
        r.Assemble(text);
        EXPECT_EQ(r.engine.Src.CurrentSourceIndex, 0) << round;
    }
}
