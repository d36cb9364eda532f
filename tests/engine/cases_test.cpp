// Runs the assembly cases of tests/engine/cases. Each NAME.asm there is a main source; its
// comments at the top say what assembling it must give:
//   ; bytes: 01 02 FF     the bytes of the segments; more such lines continue the list
//   ; error N: text       an error on line N of the file
//   ; error NAME N: text  an error on line N of the expansion of macro or object NAME
//   ; fatal: text         a fatal error
//   ; echo: text          a line that ECHO shows
// Other comment lines there say what the case is about. In messages the file's own path is
// written M. The errors and fatal errors must be exactly those listed, in order; a case that
// lists echoed lines must show exactly those too, in the order of the whole list. The bytes
// are checked when given. The first data source declares a flat output, so that every run
// builds. A new case is a new file.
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

struct Expectations {
    std::optional<Bytes> bytes;
    Lines messages; // errors, fatal errors and echoed lines as the run shows them
    bool echoes = false;
};

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Reads the expectations from the comment lines at the top.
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
            const std::string_view where = body.substr(7, colon - 7);
            const std::size_t space = where.rfind(' ');
            const bool named = space != std::string_view::npos;
            const std::string_view file = named ? where.substr(0, space) : "M";
            const std::string_view lineNumber = named ? where.substr(space + 1) : where;
            x.messages.push_back("ERROR: " + std::string(file) + ": " +
                                 std::string(body.substr(colon + 2)) + " Line: [" +
                                 std::string(lineNumber) + "]");
        } else if (StartsWith(body, " fatal: ")) {
            x.messages.push_back("FATAL ERROR: " + std::string(body.substr(8)));
        } else if (StartsWith(body, " echo: ")) {
            x.messages.emplace_back(body.substr(7));
            x.echoes = true;
        }
    }
    return x;
}

class AsmCase : public ::testing::TestWithParam<std::string> {};

bool IsProblem(std::string_view m) {
    return StartsWith(m, "ERROR: ") || StartsWith(m, "FATAL ERROR: ");
}

// The errors and fatal errors of every phase with the main source written M; with echoes,
// also the other lines the assembly shows, but its warnings.
Lines Shown(const EngineRun& r, bool echoes) {
    Lines out;
    bool assembling = true;
    const std::string main = r.MainPath();
    for (std::string m : enginetest::WithoutTimes(r.host.messages)) {
        if (StartsWith(m, "--- ")) {
            if (StartsWith(m, "--- END ASSEMBLING")) assembling = false;
            continue;
        }
        if (!IsProblem(m) && !(echoes && assembling && !StartsWith(m, "WARNING: "))) continue;
        for (std::size_t at; (at = m.find(main)) != std::string::npos;)
            m.replace(at, main.size(), "M");
        out.push_back(std::move(m));
    }
    return out;
}

TEST_P(AsmCase, GivesItsMessagesAndBytes) {
    const std::string source = ReadFile(CaseFolder() / (GetParam() + ".asm"));
    const Expectations x = ReadExpectations(source);
    ASSERT_TRUE(x.bytes || !x.messages.empty()) << "the case states nothing it expects";
    EngineRun r;
    r.Assemble(source, enginetest::PlainOutput);
    EXPECT_EQ(Shown(r, x.echoes), x.messages);
    if (x.bytes) {
        EXPECT_EQ(r.engine.Segs.SegmentBytes, *x.bytes);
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
