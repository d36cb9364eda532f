// The assembler engine as its users see it: an engine is made for a host, runs an assembly,
// is reset, and shows its tables read-only. Everything else of the engine is private to it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The four path labels of the build window.
enum class PathLabel { MainSource, InitSource, EndSource, OutputFile };

// A path as its label shows it, "[" path "]", and back: the caption without its first and
// last character when it has at least two (the characters are not checked), else empty.
inline std::string BracketPath(std::string_view path) {
    std::string caption;
    caption.reserve(path.size() + 2);
    caption += '[';
    caption += path;
    caption += ']';
    return caption;
}
inline std::string RemBrackets(std::string_view caption) {
    if (caption.size() < 2) return {};
    return std::string(caption.substr(1, caption.size() - 2));
}

// The three source-information labels shown while a run reads its lines.
enum class InfoLabel { CurrentSource, CurrentLine, LineCount };

// The engine's only way to the window that hosts a run (the build window in the IDE and in
// the build runner; a recording double in tests).
//
// Every call is made on the engine's thread; a window host hands the changes to its user
// interface thread in the order made. Only PathCaption is read back, once per run.
class EngineHost {
  public:
    virtual ~EngineHost() = default;

    // Caption of a path label, "[" path "]".
    virtual std::string PathCaption(PathLabel label) = 0;
    virtual void SetOutputFileLabel(std::string_view caption, std::string_view hint) = 0;

    virtual void ClearMessageList() = 0;
    virtual void AppendMessageLine(std::string_view line) = 0;
    // "errors / warnings".
    virtual void SetCounterLabel(std::string_view text) = 0;

    virtual void SetInfoLabel(InfoLabel label, std::string_view caption, std::string_view hint) = 0;
    virtual void RepaintInfoLabels() = 0;

    // Set by the Stop button and by TERMINATE NOBUILD; polled before every line.
    virtual std::atomic<bool>& BuildStopFlag() = 0;

    // Build settings: display source information, project mode.
    virtual bool DisplayLine() = 0;
    virtual bool ProjectMode() = 0;

    // The open project's output file; setting it marks the project modified and refreshes
    // the main window's project view.
    virtual std::string ProjectOutputName() = 0;
    virtual void SetProjectOutputName(std::string_view name) = 0;

    // Refreshes the main window's file list.
    virtual void RefreshFileList() = 0;
};

// All run state of an engine; only the engine sees inside.
struct Engine;

struct EngineDeleter {
    void operator()(Engine* e) const noexcept;
};
using EnginePtr = std::unique_ptr<Engine, EngineDeleter>;

// A new engine that reports to host; the host outlives it.
EnginePtr MakeEngine(EngineHost& host);

// Empties every table, as before a run.
void ResetEngine(Engine& e);
// Assembles the host's main source between its data sources and writes the output file.
void AssembleAndBuild(Engine& e);

// The outcome of the last run: its errors, whether it stopped before assembling (a source
// missing or named twice), and the output file it named (empty if none).
std::int64_t ErrorCount(const Engine& e);
bool SetupFailed(const Engine& e);
const std::string& OutputFileName(const Engine& e);

// The engine's tables in the table viewer's order.
enum class EngineTable : int {
    Messages,
    OutputHex,
    Sources,
    SourceLines,
    Identifiers,
    AliasNames,
    AliasChars,
    Processors,
    Models,
    Headers,
    Segments,
    SegmentData,
    Outputs,
    Registers,
    RegTables,
    ModRMTables,
    ModRMData,
    PoolHex,
    Instructions,
    DynArrays,
    FileObjects
};
inline constexpr int EngineTableCount = 21;

// Entries of a table: bytes in OutputHex and PoolHex; 0 for a number outside the enum.
std::int64_t TableEntryCount(const Engine& e, EngineTable table);

// The bytes of OutputHex (the output image) or PoolHex (each pool value's low byte) from
// first on, as many as fit into out and the table; the count copied. None for other tables.
std::size_t TableBytes(const Engine& e, EngineTable table, std::int64_t first,
                       std::span<std::uint8_t> out);

// Appends the cells of entry i (0 <= i < TableEntryCount) of a table of records, the columns
// after the viewer's index column, as the viewer shows them. Nothing for the hex tables and
// the instructions, whose cells the viewer makes itself.
void AppendTableCells(const Engine& e, EngineTable table, std::int64_t i,
                      std::vector<std::string>& cells);

// An instruction table entry, valid until the engine changes.
struct InstrEntryView {
    std::string_view mnemonic;
    std::uint16_t type1 = 0;
    std::uint16_t type2 = 0;
    std::string_view data;
};
// Entry i (0 <= i < TableEntryCount(e, EngineTable::Instructions)).
InstrEntryView InstrEntry(const Engine& e, std::int64_t i);

// Texts of codes as the viewer shows them; "---" for a code without a text.
std::string_view SizeCodeText(std::int64_t code);
std::string_view OperatorText(std::int64_t code);

// The addressing form of a ModR/M data row by its bracket code; empty for an unknown code.
std::string AddressingForm(std::int64_t bracketCode, std::string_view r1, std::string_view r2,
                           std::string_view r3);

// Length of an instruction entry's data string.
inline constexpr std::size_t InstrDataLength = 32;

// The "instr" text line of an entry, without its line end; data is cut to InstrDataLength.
std::string InstrLineText(std::string_view mnemonic, std::uint16_t type1, std::uint16_t type2,
                          std::string_view data);

// Characters of a name as the engine reads it: the first one, and any one.
bool IsNameStartChar(char c);
bool IsNameChar(char c);

} // namespace engine
