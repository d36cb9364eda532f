// The engine's only way to the window that hosts a run (the build window in the IDE and in
// the build runner; a recording double in tests).
#pragma once

#include <atomic>
#include <string>
#include <string_view>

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

} // namespace engine
