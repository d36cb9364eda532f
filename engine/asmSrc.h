// The line store, the stack of open sources and the INCLUDE statement.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct Engine;

// One open block of a source (.IF, .FOR, .WHILE); entry 0 is the base state.
struct TState {
    bool active = true;
    std::uint8_t kind = 0; // 0 base, 1 .IF, 2 .FOR, 3 .WHILE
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
    std::int64_t firstLine = 0;   // index in the line store (LineStarts) of line 1
    std::int64_t currentLine = 1; // 1-based
    std::int64_t lineCount = 0;
    // The current line: a view into the line store, or ownText for a substituted line.
    std::string_view lineView;
    std::string ownText;
    bool usesOwnText = false;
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

struct TSourceTree {
    std::int64_t level = 0;
    std::int32_t kind = TREE_FILE;
    std::int64_t firstLine = 0;
    std::int64_t lineCount = 0;
    std::string name;
};

// Where each line begins in the loaded bytes: 4 bytes a line, its distance from the first line
// of its group. Groups are fixed blocks, so the list grows without copies or spare room. A
// line further than that reaches (a group of lines longer than 4 GiB) is kept apart.
class LineStartList {
  public:
    void push_back(std::uint64_t start);
    std::uint64_t operator[](std::size_t index) const;
    std::size_t size() const { return count_; }
    void clear();

  private:
    static constexpr std::size_t GroupLines = 4096;
    static constexpr std::uint32_t Far = 0xFFFFFFFFu;
    struct Group {
        std::uint64_t start = 0;
        std::unique_ptr<std::uint32_t[]> offsets;
    };
    std::vector<Group> groups_;
    std::size_t count_ = 0;
    std::vector<std::pair<std::size_t, std::uint64_t>> far_; // (index, start), by index
};

struct SourceModule {
    // Every line of every file loaded in the run, in load order, kept as where it begins in
    // the loaded files' bytes taken one after another; a line ends before the next CR or LF
    // of its file, or at the file's end. FileBuffers never move; BufferStarts holds the
    // position of each one's first byte.
    LineStartList LineStarts;
    std::deque<std::string> FileBuffers;
    std::vector<std::uint64_t> BufferStarts;
    std::uint64_t LoadedBytes = 0;
    mutable std::size_t LastFile = 0; // the file of the line read last (a search hint)
    // The line after the one read last, when its file holds it: where it begins, and that
    // file's bytes and start.
    struct LineCursor {
        static constexpr std::size_t None = static_cast<std::size_t>(-1);
        std::size_t line = None;
        std::uint64_t start = 0;
        std::string_view bytes;
        std::uint64_t fileStart = 0;
    };
    mutable LineCursor Cursor;
    std::vector<TSource> SourceStack = std::vector<TSource>(1);
    std::int64_t CurrentSourceIndex = 0;
    std::int64_t OuterSourceIndex = 0;
    std::int64_t ScopeCounter = 0;
    std::vector<TSourceTree> SourceTree;

    std::int64_t SourceLineCount() const { return static_cast<std::int64_t>(LineStarts.size()); }
    // Line index (0-based, below SourceLineCount) of the store.
    std::string_view SourceLine(std::int64_t index) const;
    std::int64_t SourceTreeCount() const { return static_cast<std::int64_t>(SourceTree.size()); }
};

void ResetSources(Engine& e);
void SetupSource(Engine& e, std::string_view name, std::uint8_t kind, std::int64_t scope,
                 std::int64_t slot);
void LoadSourceFile(Engine& e, std::int64_t slot);
void AddSourceTreeEntry(Engine& e, std::int32_t kind, std::string_view name, std::int64_t lineCount,
                        std::int64_t firstLine, std::int64_t level);
// Opens a slot above the current source, set up with name and kind. False (and a fatal
// error that ends the run) when the stack is full; nothing is pushed then.
bool PushSource(Engine& e, std::string_view name, std::uint8_t kind);
// The closing settings of a push: the new source starts before its first line.
void FinishPushSource(Engine& e);
void PopSource(Engine& e);

// Fetches line currentLine of the current source into its line text.
void FetchSourceLine(Engine& e);

inline TSource& CurrentSource(SourceModule& s) {
    return s.SourceStack[static_cast<std::size_t>(s.CurrentSourceIndex)];
}
inline const TSource& CurrentSource(const SourceModule& s) {
    return s.SourceStack[static_cast<std::size_t>(s.CurrentSourceIndex)];
}
inline const TSource& OuterSource(const SourceModule& s) {
    return s.SourceStack[static_cast<std::size_t>(s.OuterSourceIndex)];
}

// AtEndOfLine (inline, in Engine.h): the position is past the current line's end.

// A path of the source, resolved against the working directory taken at the run's start.
std::string RunPath(const Engine& e, std::string_view path);

// Splits bytes into lines at CR LF, LF or a lone CR; a last line without end counts. Appends
// where each line begins, counted from base.
void SplitLines(std::string_view text, std::uint64_t base, LineStartList& starts);

void HandleInclude(Engine& e);

} // namespace engine
