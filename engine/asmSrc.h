// The line store, the stack of open sources and the INCLUDE statement.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

struct Engine;
struct MacroModule;
struct MainState;

enum BlockKind : std::uint8_t { BLOCK_BASE = 0, BLOCK_IF = 1, BLOCK_FOR = 2, BLOCK_WHILE = 3 };

// One open block of a source (.IF, .FOR, .WHILE); entry 0 is the base state.
struct TState {
    bool active = true;
    std::uint8_t kind = BLOCK_BASE;
    std::int64_t loopStart = 0;
    std::string variable;
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::int64_t current = 0;
    std::int64_t step = 0;
};

enum SourceKind : std::uint8_t { SOURCE_FILE = 0, SOURCE_EXPANSION = 1 };
enum SourceTreeKind : std::int32_t { TREE_FILE = 0, TREE_MACRO = 1, TREE_OBJECT = 2 };

// Open sources beyond this depth end the run (a file including itself, endless recursion).
inline constexpr std::int64_t MaxOpenSources = 1000;

struct TSource {
    std::int64_t scope = 0;
    std::string name;
    std::uint8_t kind = SOURCE_FILE;
    std::int64_t firstLine = 0;   // index in the line store of line 1
    std::int64_t currentLine = 1; // 1-based
    std::int64_t lineCount = 0;
    // The current line: a view into the line store, or ownText for a substituted line. A
    // stored line is read without its leading spaces; indent tells how many it had.
    std::string_view lineView;
    std::string ownText;
    bool usesOwnText = false;
    std::uint8_t indent = 0;   // in usesOwnText's padding: the frame's size stays as it was
    std::int64_t position = 1; // 1-based index of the next character
    std::int64_t length = 0;
    std::int64_t savedArgLevel = 0;
    std::int64_t argCount = 0;
    std::int64_t openBlockCount = 0;
    std::int64_t skippedBlockCount = 0;
    bool breakFlag = false;
    std::vector<TState> blockStates;
    std::vector<std::uint8_t> skippedKinds;

    std::string_view LineText() const { return usesOwnText ? std::string_view(ownText) : lineView; }
};

// What blocks (.IF, .FOR, .WHILE) and expansions do to a source frame. Their state is the
// frame's, owned by the source module: it opens, jumps and ends with its source, and a block
// may not outlive the file or expansion it is in; asmState and asmMacro change it through these.
inline TState& InnermostBlock(TSource& src) {
    return src.blockStates[static_cast<std::size_t>(src.openBlockCount)];
}
inline const TState& InnermostBlock(const TSource& src) {
    return src.blockStates[static_cast<std::size_t>(src.openBlockCount)];
}
// Opens a block above the innermost one (which is active), its loop fields cleared.
TState& PushBlockState(TSource& src, std::uint8_t kind, bool active, std::int64_t loopStart);
// Closes the innermost block; the one below becomes active unless a .BREAK is unwinding.
void PopBlockState(TSource& src, bool keepBreak);
// Drops the blocks above the one at level, which becomes the innermost.
inline void UnwindBlocksTo(TSource& src, std::int64_t level) {
    src.openBlockCount = level;
}
// The innermost loop block at or below the innermost block; 0 when none.
std::int64_t InnermostLoopBlock(const TSource& src);
// .BREAK: the rest of the innermost block is skipped, and so are those it closes into.
inline void BreakBlocks(TSource& src) {
    src.breakFlag = true;
    InnermostBlock(src).active = false;
}
// A block opened inside a skipped region: only counted, so that its end can be matched.
void CountSkippedBlock(TSource& src, std::uint8_t kind);
inline std::uint8_t InnermostSkippedBlock(const TSource& src) {
    return src.skippedKinds[static_cast<std::size_t>(src.skippedBlockCount)];
}
inline void CloseSkippedBlock(TSource& src) {
    --src.skippedBlockCount;
}
// The next line read is line (the line loop advances after the statement).
inline void JumpToLine(TSource& src, std::int64_t line) {
    src.currentLine = line - 1;
}
inline void PassRestOfLine(TSource& src) {
    src.position = src.length + 1;
}
// EXITM/EXITO: the expansion's blocks are left with it.
inline void DropAllBlocks(TSource& src) {
    src.openBlockCount = 0;
    src.skippedBlockCount = 0;
}
// The frame of an expansion just pushed: its body in the line store and its arguments.
inline void StartExpansion(TSource& src, std::int64_t firstLine, std::int64_t lineCount,
                           std::int64_t argBase, std::int64_t argCount) {
    src.firstLine = firstLine;
    src.lineCount = lineCount;
    src.savedArgLevel = argBase;
    src.argCount = argCount;
}

struct TSourceTree {
    std::int64_t level = 0;
    std::int32_t kind = TREE_FILE;
    std::int64_t firstLine = 0;
    std::int64_t lineCount = 0;
    std::string name;
};

// A loaded file, split into lines: each kept as one byte for its leading spaces (up to 255;
// any more stay in the text), the text and an LF. Indented code is mostly spaces, and the
// parser passes a line's leading spaces anyway, so the line loop reads the text alone. The
// start of every SampleLines-th line is kept (4 bytes for that many lines) and the lines
// between are found by reading on from it. Lines are mostly read in order, and then the next
// one begins where the last one ended.
struct LoadedFile {
    static constexpr std::int64_t SampleLines = 16;
    static constexpr std::size_t MaxIndent = 255;
    std::unique_ptr<char[]> bytes; // the split lines; the pages of room past them stay untouched
    std::size_t used = 0;
    std::size_t room = 0;
    std::int64_t firstLine = 0; // store index of its line 1
    std::int64_t lineCount = 0;
    // Where line k * SampleLines + 1 begins: in 32 bits while every start fits, then in 64.
    std::vector<std::uint32_t> samples;
    std::vector<std::uint64_t> wideSamples;

    void AddSample(std::size_t at) {
        if (wideSamples.empty() && at <= UINT32_MAX) {
            samples.push_back(static_cast<std::uint32_t>(at));
            return;
        }
        if (wideSamples.empty()) {
            wideSamples.assign(samples.begin(), samples.end());
            samples = {};
        }
        wideSamples.push_back(at);
    }
    std::size_t Sample(std::size_t k) const {
        return wideSamples.empty() ? samples[k] : static_cast<std::size_t>(wideSamples[k]);
    }
};

// A stored line: its text without the leading spaces, and how many there were.
struct StoredLine {
    std::string_view text;
    std::uint8_t indent = 0;
};

struct SourceModule {
    // Every file loaded in the run, in load order, its lines numbered on from the last one's;
    // a line ends before the next CR, LF or CR LF of its file, or at the file's end. Files
    // never move, so views of their bytes stay valid (the instruction table's entries keep
    // such views until the next reset).
    std::deque<LoadedFile> Files;
    std::int64_t LineCount = 0;
    mutable std::size_t LastFile = 0; // the file of the line read last (a search hint)
    // The line after the one read last, when its file holds it: its file and where it begins.
    struct LineCursor {
        static constexpr std::int64_t None = -1;
        std::int64_t line = None;
        const LoadedFile* file = nullptr;
        std::size_t start = 0;
    };
    mutable LineCursor Cursor;
    // Cursors by line number, of lines jumped to and of the lines the cursor was on when a
    // jump left them: a loop's or a macro body's first line, and the line after a call, are
    // found again without reading on from a kept start.
    mutable std::array<LineCursor, 8> Targets;
    mutable std::array<LineCursor, 8> LeftAt;
    std::vector<TSource> SourceStack = std::vector<TSource>(1);
    std::int64_t CurrentSourceIndex = 0;
    std::int64_t OuterSourceIndex = 0;
    std::int64_t ScopeCounter = 0;
    std::vector<TSourceTree> SourceTree;

    std::int64_t SourceLineCount() const { return LineCount; }
    // Line index (0-based, below SourceLineCount) of the store, as in its file.
    std::string SourceLine(std::int64_t index) const;
    // The same line as stored, for the line loop.
    StoredLine StoredSourceLine(std::int64_t index) const;
    // Files are read in pieces of this many bytes.
    static constexpr std::size_t PieceSize = std::size_t{1} << 18;
    // Adds a file's bytes, split into lines at CR LF, LF or a lone CR (a last line without
    // end counts), taking them in pieces as from a file; returns its number of lines.
    std::int64_t AddFile(std::string_view bytes, std::size_t pieceSize = PieceSize);
    // The same for the file path names, read in pieces (LoadFile); false, adding nothing,
    // when it cannot be opened or read.
    bool AddFileAt(const std::string& path, std::int64_t& lineCount);
    // Adds a file loaded apart, its lines numbered on from the last file's; returns their count.
    std::int64_t Append(LoadedFile&& f);
    std::int64_t SourceTreeCount() const { return static_cast<std::int64_t>(SourceTree.size()); }
    // Where line index begins in its file when the cursor is on it (file null otherwise): a
    // reader may take the line from there and find its end itself.
    struct LineStart {
        const LoadedFile* file = nullptr;
        std::size_t at = 0;
    };
    LineStart CursorAt(std::int64_t index) const {
        return Cursor.line == index ? LineStart{Cursor.file, Cursor.start} : LineStart{};
    }
    // Moves the cursor from line index (CursorAt's) to the next, which begins at next.
    void CursorPast(std::int64_t index, std::size_t next) const {
        const LoadedFile& f = *Cursor.file;
        Cursor.line = index + 1 < f.firstLine + f.lineCount ? index + 1 : LineCursor::None;
        Cursor.start = next;
    }

  private:
    // Sets the cursor on a line the cursor is not on.
    void SeekLine(std::int64_t index) const;
};

// Loads the file path names into f as AddFileAt stores it; false when it cannot be opened or
// read, or is too large to hold.
bool LoadFile(const std::string& path, LoadedFile& f);

// A file loaded on a thread of its own while the pass reads the sources before it: opened at
// once, split by the thread unless it is one piece. The thread touches nothing but the file it
// makes; it stops between two pieces once the build's stop flag is set, the file is taken or
// the preload is dropped, and is joined then.
class FilePreload {
  public:
    FilePreload(std::string path, const std::atomic<bool>& buildStop);
    ~FilePreload();
    FilePreload(const FilePreload&) = delete;
    FilePreload& operator=(const FilePreload&) = delete;
    const std::string& Path() const { return path_; }
    // Loads what the thread has not (waiting for a piece it is on, if any); the file, or nothing
    // when it could not be opened or read whole. Only the first call hands it over.
    std::optional<LoadedFile> Take();

  private:
    struct Loading;
    void Load(const std::stop_token& stop);

    std::string path_;
    const std::atomic<bool>& buildStop_;
    std::unique_ptr<Loading> loading_;
    std::jthread thread_; // last: joined before the members above go
};

void ResetSources(SourceModule& s);
void SetupSource(SourceModule& s, std::string_view name, std::uint8_t kind, std::int64_t scope,
                 std::int64_t slot);
// Loads the file the source in slot names (a path of the run, see RunPath); a preload of that
// path hands over its file instead, when it loaded it.
void LoadSourceFile(Engine& e, SourceModule& s, std::string_view workDir, std::int64_t slot,
                    FilePreload* preload = nullptr);
void AddSourceTreeEntry(SourceModule& s, std::int32_t kind, std::string_view name,
                        std::int64_t lineCount, std::int64_t firstLine, std::int64_t level);
// Opens a slot above the current source, set up with name and kind. False (and a fatal
// error that ends the run) when the stack is full; nothing is pushed then.
bool PushSource(Engine& e, SourceModule& s, MainState& main, std::string_view name,
                std::uint8_t kind);
// The closing settings of a push: the new source starts before its first line.
void FinishPushSource(SourceModule& s);
// Ends the current source; returns the macro argument level it saved, to go back to.
std::int64_t PopSource(SourceModule& s);
// Opens name as the only source, in a scope of its own (the file is loaded apart).
void OpenTopLevelSource(SourceModule& s, std::string_view name);
// END inside an expansion: drops the sources above the nearest file. True, with the macro
// argument level the dropped ones would have restored when popped, when there were any.
bool DropSourcesAboveFile(SourceModule& s, std::int64_t& argLevel);
// No line of the current source is read after the current one.
inline void EndSourceHere(TSource& src) {
    src.currentLine = src.lineCount + 1;
}
// The current line is the substitution of the line read, in the frame's own text.
inline void UseOwnText(TSource& src) {
    src.usesOwnText = true;
    src.length = static_cast<std::int64_t>(src.ownText.size());
}

// Fetches line currentLine of the current source into its line text.
void FetchSourceLine(SourceModule& s);

inline TSource& CurrentSource(SourceModule& s) {
    return s.SourceStack[static_cast<std::size_t>(s.CurrentSourceIndex)];
}
inline const TSource& CurrentSource(const SourceModule& s) {
    return s.SourceStack[static_cast<std::size_t>(s.CurrentSourceIndex)];
}
inline const TSource& OuterSource(const SourceModule& s) {
    return s.SourceStack[static_cast<std::size_t>(s.OuterSourceIndex)];
}
// The line loop's step to the current source's next line.
inline void NextSourceLine(SourceModule& s) {
    ++CurrentSource(s).currentLine;
}

// AtEndOfLine (inline, in asmParse.h): the position is past the current line's end.

// A path of the source, resolved against the working directory taken at the run's start
// (the engine's, at the top).
std::string RunPath(std::string_view workDir, std::string_view path);
std::string RunPath(const Engine& e, std::string_view path);

void HandleInclude(Engine& e, SourceModule& s, MainState& main, const MacroModule& macros);
// The directive table's entry: the above on the engine's sources.
void HandleInclude(Engine& e);

} // namespace engine
