// Runs the assembly cases of tests/engine/cases. Each FEATURE/NAME.asm there is a main source
// whose comment lines of these forms, each a line of its own starting in the first column, say
// what assembling it must give:
//   ; error: text         an error on the line above
//   ; error NAME: text    an error on the line above, a line of the body of macro or object
//                         NAME, shown at its line in the expansion: counted from the line that
//                         starts the definition ("MACRO NAME", "NAME MACRO", "OBJECT NAME ...",
//                         "NAME OBJECT ...")
//   ; fatal: text         a fatal error
//   ; echo: text          a line that ECHO shows
//   ; bytes: 01 02 FF     bytes of the segments
//   ; init: text          a line of the first data source
// The line above is the nearest one above that is not itself of these forms, so a line may have
// several. The errors, fatal errors and echoed lines must be exactly those written, in the order
// they are written: put an echo below its ECHO line, or below the whole where a loop or an
// expansion makes the order clearer so, and a fatal error below the line after which it comes.
// A case without echoes ignores what ECHO shows. All bytes lines, in order, make the bytes of
// the segments; put each below the line that gives them. Inside a definition these forms are
// lines of the body like any other: they count in its line numbers, and braces in them are
// substituted. Other comment lines say what the case is about. In messages the file's own path
// is written M. The first data source declares a flat output, so that every run builds; the init
// lines follow it. A new case is a new file.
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

// Cases by their path below the folder, without the extension: "macros/macro_loop".
std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(CaseFolder(), ec)) {
        if (e.path().extension() == ".asm") {
            names.push_back(
                e.path().lexically_relative(CaseFolder()).replace_extension().generic_string());
        }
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
    std::string init{enginetest::PlainOutput};
};

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The first two words of a source line, upper-cased, before any comment.
std::pair<std::string, std::string> FirstTwoWords(const std::string& line) {
    std::istringstream in(Upper(line.substr(0, line.find(';'))));
    std::pair<std::string, std::string> w;
    in >> w.first >> w.second;
    return w;
}

// The index of the line that starts the definition of macro or object name, the nearest one
// above line index below.
std::optional<std::size_t> DefinitionLine(const Lines& lines, std::size_t below,
                                          const std::string& name) {
    const std::string n = Upper(name);
    for (std::size_t i = below; i-- > 0;) {
        const auto [first, second] = FirstTwoWords(lines[i]);
        if ((first == "MACRO" || first == "OBJECT") && second == n) return i;
        if ((second == "MACRO" || second == "OBJECT") && first == n) return i;
    }
    return std::nullopt;
}

std::string Error(std::string_view source, std::string_view text, std::size_t line) {
    return "ERROR: " + std::string(source) + ": " + std::string(text) + " Line: [" +
           std::to_string(line) + "]";
}

Expectations ReadExpectations(const std::string& source) {
    Lines lines;
    std::istringstream in(source);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    Expectations x;
    std::optional<std::size_t> above; // index of the last line that is not an expectation
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (StartsWith(line, "; bytes:")) {
            const Bytes more = enginetest::HexBytes(std::string(line.substr(8)));
            if (!x.bytes) x.bytes.emplace();
            x.bytes->insert(x.bytes->end(), more.begin(), more.end());
        } else if (StartsWith(line, "; error")) {
            const std::size_t colon = line.find(": ");
            const std::string_view name =
                colon == std::string_view::npos ? "" : line.substr(7, colon - 7);
            if (colon == std::string_view::npos || (!name.empty() && name[0] != ' ')) {
                ADD_FAILURE() << "line " << i + 1 << " is no expectation: " << line;
                continue;
            }
            // The earlier spelling, "; error [NAME] N:" at the top of the file.
            const std::string_view last = name.substr(name.rfind(' ') + 1);
            if (!last.empty() && std::all_of(last.begin(), last.end(), [](char c) {
                    return std::isdigit(static_cast<unsigned char>(c));
                })) {
                ADD_FAILURE() << "line " << i + 1 << " numbers a line: put it below that line";
                continue;
            }
            const std::string_view text = line.substr(colon + 2);
            if (!above) {
                ADD_FAILURE() << "no line above the error of line " << i + 1;
                continue;
            }
            if (name.empty()) {
                x.messages.push_back(Error("M", text, *above + 1));
                continue;
            }
            const std::string macro(name.substr(1));
            const std::optional<std::size_t> start = DefinitionLine(lines, *above, macro);
            if (!start) {
                ADD_FAILURE() << "no definition of " << macro << " above line " << i + 1;
                continue;
            }
            x.messages.push_back(Error(macro, text, *above - *start));
        } else if (StartsWith(line, "; fatal: ")) {
            x.messages.push_back("FATAL ERROR: " + std::string(line.substr(9)));
        } else if (StartsWith(line, "; echo: ")) {
            x.messages.emplace_back(line.substr(8));
            x.echoes = true;
        } else if (StartsWith(line, "; init: ")) {
            x.init += std::string(line.substr(8)) + "\n";
        } else {
            above = i;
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
    r.Assemble(source, x.init);
    EXPECT_EQ(Shown(r, x.echoes), x.messages);
    if (x.bytes) {
        EXPECT_EQ(r.engine.Segs.SegmentBytes, *x.bytes);
    }
}

// Test names from the cases' paths: letters, digits and underscores.
std::string CaseTestName(const ::testing::TestParamInfo<std::string>& param) {
    std::string name = param.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, AsmCase, ::testing::ValuesIn(CaseNames()), CaseTestName);

} // namespace
