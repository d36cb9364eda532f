// What a build runs on: the four paths and the settings a run reads, chosen from the open
// project or the active editor window; and the external assembler's command line for them.
#pragma once

#include "asmCommon.h"
#include "zelto/engine.h"

#include <optional>
#include <string>
#include <string_view>

namespace ide {

class Config;
struct TBuildCfg;
struct TDirCfg;
struct TProject;

struct BuildInputs {
    std::string mainSource;
    std::string initSource;
    std::string endSource;
    std::string outputFile;
    bool displayLine = false;
    bool projectMode = false;
    TThreadPriority priority = TThreadPriority::Lowest;
    // The open project's output file, which the run compares with what it writes.
    std::string projectOutput;

    std::string& Path(engine::PathLabel label);
    const std::string& Path(engine::PathLabel label) const;

    bool operator==(const BuildInputs&) const = default;
};

// The four paths of the Build command. In project mode the project's; otherwise the main
// source is editorCaption (the caption of the active window when it is a TextPad or a source
// editor; nullopt for any other window or none), the data sources the configured ones, and
// the output the main source with ".exe" in place of its extension. The settings come from
// the configuration.
BuildInputs ChooseBuildInputs(const Config& cfg, const TProject& project,
                              const std::optional<std::string>& editorCaption);

// The file the Run commands start: the project's output in project mode, else the active
// editor's caption with extension ext (".exe" or ".com"); empty when there is none.
std::string RunTarget(const Config& cfg, const TProject& project,
                      const std::optional<std::string>& editorCaption, std::string_view ext);

// The four build files in the order of their labels.
inline constexpr std::string_view kBuildFileCaptions[4] = {"Main Source", "Initial Data Source",
                                                           "End Data Source", "Output File"};
std::string_view BuildFileCaption(engine::PathLabel label);

// The command that chooses one of the four paths ("Select Main Source..." .. "Set Output
// File..."), and the caption of its dialog ("Select [Main Source]..." .. "Set [Output
// File]...").
std::string PathCommandText(engine::PathLabel label);
std::string PathDialogCaption(engine::PathLabel label);
// The dialog's first folder: the data-source folder for a data source when that folder
// exists, else the current folder.
std::string PathDialogFolder(const TDirCfg& dirs, engine::PathLabel label);

// The external assembler's command line for the four paths, by the build settings. The
// caller checks first that asmpath names a file.
std::string ExternalCommandLine(const TBuildCfg& cfg, const BuildInputs& inputs);

} // namespace ide
