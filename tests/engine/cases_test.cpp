// Runs the assembly cases of tests/engine/cases. Each NAME.asm there is a main source; its
// comments at the top say what assembling it must give:
//   ; bytes: 01 02 FF     the bytes of the segments; more such lines continue the list
//   ; error N: text       an error on line N of the file
//   ; fatal: text         a fatal error
//   ; echo: text          a line that ECHO shows
// The errors and fatal errors must be exactly those listed, in order; the bytes and the
// echoed lines are checked when given. The first data source declares a flat output, so that every
// run builds. A new case is a new file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "SegData_support.h"

namespace {

namespace fs = std::filesystem;
using enginetest::Bytes;
using enginetest::EngineRun;
using Lines = std::vector<std::string>;

fs::path CaseFolder() {
    return fs::path(ZELTO_SOURCE_DIR) / "tests" / "engine" / "cases";
}

std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(CaseFolder(), ec)) {
        if (e.path().extension() == ".asm") names.push_back(e.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One expectation: a problem as the run shows it, its line (0 for a fatal error).
struct Problem {
    int line = 0;
    std::string text;
};

struct Expectations {
    std::optional<Bytes> bytes;
    std::vector<Problem> problems;
    Lines echoes;
};

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Reads the expectations from the comment lines at the top; a line of any other form there
// is a mistake in the case.
Expectations ReadExpectations(const std::string& source) {
    Expectations x;
    std::istringstream in(source);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!StartsWith(line, ";")) break;
        const std::string_view body = std::string_view(line).substr(1);
        if (StartsWith(body, " bytes:")) {
            const Bytes more = enginetest::HexBytes(std::string(body.substr(7)));
            if (!x.bytes) x.bytes.emplace();
            x.bytes->insert(x.bytes->end(), more.begin(), more.end());
        } else if (StartsWith(body, " error ")) {
            const std::size_t colon = body.find(": ");
            EXPECT_NE(colon, std::string_view::npos) << line;
            if (colon == std::string_view::npos) continue;
            x.problems.push_back({std::stoi(std::string(body.substr(7, colon - 7))),
                                  std::string(body.substr(colon + 2))});
        } else if (StartsWith(body, " fatal: ")) {
            x.problems.push_back({0, std::string(body.substr(8))});
        } else if (StartsWith(body, " echo: ")) {
            x.echoes.emplace_back(body.substr(7));
        }
    }
    return x;
}

class AsmCase : public ::testing::TestWithParam<std::string> {};

TEST_P(AsmCase, GivesItsMessagesAndBytes) {
    const std::string source = ReadFile(CaseFolder() / (GetParam() + ".asm"));
    const Expectations x = ReadExpectations(source);
    ASSERT_TRUE(x.bytes || !x.problems.empty() || !x.echoes.empty())
        << "the case states nothing it expects";
    EngineRun r;
    r.Assemble(source, enginetest::PlainOutput);
    Lines expected;
    for (const Problem& p : x.problems) {
        expected.push_back(p.line == 0 ? enginetest::Fatal(p.text)
                                       : enginetest::ErrorAt(r, p.text, p.line));
    }
    EXPECT_EQ(enginetest::Problems(r), expected);
    if (x.bytes) {
        EXPECT_EQ(r.engine.Segs.SegmentBytes, *x.bytes);
    }
    if (!x.echoes.empty()) {
        Lines echoes;
        for (const std::string& m : r.Body()) {
            if (!StartsWith(m, "ERROR: ") && !StartsWith(m, "FATAL ERROR: ") &&
                !StartsWith(m, "WARNING: ")) {
                echoes.push_back(m);
            }
        }
        EXPECT_EQ(echoes, x.echoes);
    }
}

// Test names from file names: letters, digits and underscores.
std::string CaseTestName(const ::testing::TestParamInfo<std::string>& param) {
    std::string name = param.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, AsmCase, ::testing::ValuesIn(CaseNames()), CaseTestName);

} // namespace
