// A host that records every call the engine makes, and helpers to run the engine on
// sources written to a temporary folder.
#pragma once

#include <array>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Engine.h"

namespace enginetest {

class RecordingHost : public engine::EngineHost {
  public:
    std::array<std::string, 4> captions{"[]", "[]", "[]", "[]"};
    std::vector<std::string> calls; // every call, in order, with its arguments
    std::vector<std::string> messages;
    std::string counter;
    std::map<engine::InfoLabel, std::pair<std::string, std::string>> info;
    std::atomic<bool> stop{false};
    bool displine = false;
    bool pmode = false;
    std::string projectOutput;
    std::pair<std::string, std::string> outputLabel;

    std::string PathCaption(engine::PathLabel label) override;
    void SetOutputFileLabel(std::string_view caption, std::string_view hint) override;
    void ClearMessageList() override;
    void AppendMessageLine(std::string_view line) override;
    void SetCounterLabel(std::string_view text) override;
    void SetInfoLabel(engine::InfoLabel label, std::string_view caption,
                      std::string_view hint) override;
    void RepaintInfoLabels() override;
    std::atomic<bool>& BuildStopFlag() override;
    bool DisplayLine() override;
    bool ProjectMode() override;
    std::string ProjectOutputName() override;
    void SetProjectOutputName(std::string_view name) override;
    void RefreshFileList() override;

    void SetPath(engine::PathLabel label, const std::string& path) {
        captions[static_cast<std::size_t>(label)] = "[" + path + "]";
    }
};

// A fresh temporary folder, removed with its contents at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // Writes a file (bytes as given) and returns its full path.
    std::string Write(const std::string& name, std::string_view bytes) const;

  private:
    std::string path_;
};

// Messages with the banners' time stamps replaced by "T".
std::vector<std::string> WithoutTimes(const std::vector<std::string>& messages);

// One engine with a recording host and a folder for its sources.
struct EngineRun {
    RecordingHost host;
    TempDir dir;
    engine::Engine engine{host};

    // Writes main (and the data sources when not empty) and assembles.
    void Assemble(std::string_view main, std::string_view init = {}, std::string_view end = {});
    // The messages of the assembly phase without its two phase lines, times removed.
    std::vector<std::string> Body() const;
    // The messages of the build step without its two phase lines, times removed.
    std::vector<std::string> BuildBody() const;
    bool Built() const;
    std::string MainPath() const { return dir.path() + "/main.asm"; }
    // Body() with the main source's path written "M".
    std::vector<std::string> BodyWithMainAsM() const;
};

// A table row of message tests: a main source and the messages of its run (MainMessages).
struct MessageCase {
    const char* what;
    std::string source;
    std::vector<std::string> out;
};

// Assembles main with r, or with a run of its own, and returns BodyWithMainAsM().
std::vector<std::string> MainMessages(EngineRun& r, std::string_view main);
std::vector<std::string> MainMessages(std::string_view main);

// An error line as the engine shows it, for a source named "M" by BodyWithMainAsM.
std::string MainError(const std::string& text, int line, const std::string& source = "M");

// A data source declaring an empty header and a flat output format, for runs that are to
// build (without an output the build step stops before making segment data).
inline constexpr std::string_view PlainOutput =
    ".HEADER \"none\" NOHEADER\n.OUTPUT \"flat\" FLAT \"\" NOHEADER 512 0 0 0\n";

// Puts text as the current line of source slot 0 of a reset engine (for scanner and
// evaluator tests); the source name is "T".
void SetLine(engine::Engine& e, std::string_view text);
// Puts text as the current line of the current source, keeping all the engine has read.
void PutLine(engine::Engine& e, std::string_view text);

} // namespace enginetest
