// Run driver and statement dispatcher.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Engine;

struct MainState {
    std::string MainSourceName;
    std::string InitSourceName;
    std::string EndSourceName;
    std::string OutputFileName;
    // The output-file label's path as read at the run's start (empty when the label was).
    std::string OutputLabelName;
    bool CaseSensitiveNames = false;
    bool TerminateFlag = false;
    bool EndFileFlag = false;
    bool ExitSourceFlag = false;
    std::string FirstWord;
    std::string SecondWord;
    // Working directory taken when the run started; relative paths resolve against it.
    std::string WorkDir;
    // Build settings taken when the run started.
    bool DisplayLine = false;
    // Captions last shown in the current-source and current-line labels during this run.
    std::string ShownSourceCaption;
    std::string ShownLineCaption;
    // Files read in the run besides its sources (INCLUDEBIN), for the output check.
    std::vector<std::string> OtherInputs;
};

void ResetEngine(Engine& e);
void AssembleAndBuild(Engine& e);
void DispatchLine(Engine& e);

// Records a file the run read that is not a source (INCLUDEBIN).
void AddRunInput(Engine& e, std::string_view path);
// True when path names a file the run read: the three top-level sources, every included
// file, every recorded input. The output writer refuses such a name.
bool IsRunInput(const Engine& e, std::string_view path);

// A directive or second-word handler: reads the rest of the current line.
using DirectiveHandler = void (*)(Engine&);

// The handler of a first word, or nullptr when the word is no directive.
DirectiveHandler FindDirective(const std::string& word);

} // namespace engine
