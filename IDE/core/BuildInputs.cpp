#include "BuildInputs.h"

#include "DiskCmd.h"
#include "FileSys.h"
#include "asmCfg.h"
#include "asmProj.h"

#include <filesystem>

namespace ide {

std::string& BuildInputs::Path(engine::PathLabel label) {
    switch (label) {
    case engine::PathLabel::MainSource:
        return mainSource;
    case engine::PathLabel::InitSource:
        return initSource;
    case engine::PathLabel::EndSource:
        return endSource;
    case engine::PathLabel::OutputFile:
        break;
    }
    return outputFile;
}

const std::string& BuildInputs::Path(engine::PathLabel label) const {
    return const_cast<BuildInputs&>(*this).Path(label);
}

BuildInputs ChooseBuildInputs(const Config& cfg, const TProject& project,
                              const std::optional<std::string>& editorCaption) {
    const TBuildCfg& bc = cfg.BuildCfg;
    BuildInputs in;
    if (bc.pmode) {
        in.mainSource = project.mainSource;
        in.initSource = project.initSource;
        in.endSource = project.endSource;
        in.outputFile = project.outputFile;
    } else {
        if (editorCaption) in.mainSource = *editorCaption;
        in.initSource = bc.ids;
        in.endSource = bc.eds;
        if (!in.mainSource.empty()) in.outputFile = zfs::RemoveFileExt(in.mainSource) + ".exe";
    }
    in.displayLine = bc.displine;
    in.projectMode = bc.pmode;
    in.priority = BuildThreadPriority(cfg);
    in.projectOutput = project.outputFile;
    return in;
}

std::string RunTarget(const Config& cfg, const TProject& project,
                      const std::optional<std::string>& editorCaption, std::string_view ext) {
    if (cfg.BuildCfg.pmode) return project.outputFile;
    if (!editorCaption) return {};
    return zfs::RemoveFileExt(*editorCaption) + std::string(ext);
}

std::string_view BuildFileCaption(engine::PathLabel label) {
    return kBuildFileCaptions[static_cast<std::size_t>(label)];
}

namespace {

// The output file is named, not chosen from existing files.
std::string_view PathVerb(engine::PathLabel label) {
    return label == engine::PathLabel::OutputFile ? "Set " : "Select ";
}

} // namespace

std::string PathCommandText(engine::PathLabel label) {
    return std::string(PathVerb(label)) + std::string(BuildFileCaption(label)) + "...";
}

std::string PathDialogCaption(engine::PathLabel label) {
    return std::string(PathVerb(label)) + "[" + std::string(BuildFileCaption(label)) + "]...";
}

std::string PathDialogFolder(const TDirCfg& dirs, engine::PathLabel label) {
    auto exists = [](const std::string& folder) {
        std::error_code ec;
        return !folder.empty() && std::filesystem::is_directory(zfs::ResolvePath(folder), ec);
    };
    if (label == engine::PathLabel::InitSource && exists(dirs.idsdir)) return dirs.idsdir;
    if (label == engine::PathLabel::EndSource && exists(dirs.edsdir)) return dirs.edsdir;
    return dirs.curdir;
}

std::string ExternalCommandLine(const TBuildCfg& cfg, const BuildInputs& in) {
    std::string line = cfg.asmpath;
    if (cfg.asmdatafiles) {
        if (!in.initSource.empty()) line += " -ids:" + in.initSource;
        if (!in.endSource.empty()) line += " -eds:" + in.endSource;
    }
    if (!cfg.asmparams.empty()) line += " " + cfg.asmparams;
    const char c = cfg.asmspacechr.empty() ? ' ' : cfg.asmspacechr.front();
    if (!in.mainSource.empty()) line += " " + zfs::ReplaceSpaces(in.mainSource, c);
    if (!in.outputFile.empty()) line += " " + cfg.oswitch + zfs::ReplaceSpaces(in.outputFile, c);
    return line;
}

} // namespace ide
