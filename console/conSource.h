// ZeltoCon's sources: the frames of the files and macro expansions being read, the stored
// lines of macro bodies and the files the run included.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "conCond.h"
#include "conFiles.h"

namespace con {

struct TSourceFrame {
    // The open file of a file frame.
    LineReader file;
    std::uint32_t lineNumber = 0;
    std::string name;
    bool isMacro = false;
    std::uint32_t lineCount = 0;
    // A large file's lines are counted when its end is met (or at END), not by a read of its
    // own: lineCount holds nothing until then.
    bool countPending = false;
    std::uint32_t macroStart = 0;
    std::uint32_t position = 0;
    std::uint32_t length = 0;
    // The current line as the scanner reads it: a view of raw, or, while characters have
    // aliases, of mapped, raw with them replaced.
    std::string_view text;
    // The line as written: a view of line, or of the line the source loop holds while the line
    // is processed.
    std::string_view raw;
    std::string line;
    std::string mapped;
    IfStack ifs;
    std::array<std::string, 16> parameters;
};

inline constexpr std::uint32_t kMaxFrameLevel = 32;

// Frame 0 is the main source; each file or macro expansion read from a frame is the next one.
class SourceStack {
  public:
    // The current frame is set once the frames exist.
    SourceStack() { top_ = frames_.data(); }
    // It points into itself (the current frame).
    SourceStack(const SourceStack&) = delete;
    SourceStack& operator=(const SourceStack&) = delete;

    // Only frame 0, cleared, and no macro lines nor included files.
    void Clear();

    // The frame read now, which the scanner reads at every character: one load.
    TSourceFrame& Top() { return *top_; }
    const TSourceFrame& Top() const { return *top_; }
    std::uint32_t Level() const { return level_; }
    const TSourceFrame& At(std::uint32_t level) const { return frames_[level]; }
    TSourceFrame& Main() { return frames_[0]; }
    // The innermost file frame, which a macro expansion was read from.
    std::uint32_t FileLevel() const { return fileLevel_; }
    const TSourceFrame& FileFrame() const { return frames_[fileLevel_]; }
    bool Full() const { return level_ >= kMaxFrameLevel; }
    // A frame of this name (folded) is open.
    bool IsOpen(std::string_view name) const;

    // The frame the next file opens in, cleared; EnterFile makes it the current one.
    TSourceFrame& NextFrame();
    void EnterFile(std::string_view name);
    void PushMacro(const std::string& name, std::uint32_t start, std::uint32_t count,
                   const std::array<std::string, 16>& parameters);
    void Pop();

    // Every file the run included, once each, in folded form.
    const std::set<std::string>& IncludedFiles() const { return included_; }
    // The device and inode of every file the run read: the source, the database, includes.
    void NoteFileRead(const LineReader& file) { filesRead_.push_back(file.Identity()); }
    const std::vector<std::pair<std::uint64_t, std::uint64_t>>& FilesRead() const {
        return filesRead_;
    }

    // Macro bodies: their lines in one store, a macro's from its start.
    std::uint32_t MacroLineCount() const {
        return static_cast<std::uint32_t>(macroLines_.size() - 1);
    }
    void AddMacroLine(std::string_view raw) {
        macroLines_.back() = raw;   // the entry at the count
        macroLines_.emplace_back(); // a new spare entry
    }
    // Null past the stored lines.
    const std::string* MacroLine(std::size_t index) const {
        return index < macroLines_.size() ? &macroLines_[index] : nullptr;
    }

  private:
    static void ClearFrame(TSourceFrame& f);
    void SetLevel(std::uint32_t level) {
        level_ = level;
        top_ = &frames_[level];
    }

    TSourceFrame* top_ = nullptr;
    std::uint32_t level_ = 0;
    std::uint32_t fileLevel_ = 0;
    std::array<TSourceFrame, kMaxFrameLevel + 1> frames_;
    // The stored lines and one spare, empty entry.
    std::vector<std::string> macroLines_ = std::vector<std::string>(1);
    std::set<std::string> included_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> filesRead_;
};

} // namespace con
