// The window benchmarks' dialogs: a run that goes well asks nothing, so every question is
// refused and every file dialog cancelled, but for a save name a benchmark sets up. An error
// box is printed; where a benchmark cannot go on after one, it ends the run. Also the main
// window as the window benchmarks start it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <QCoreApplication>

#include "BenchHost.h"
#include "TfrmAbout.h"
#include "TfrmMain.h"
#include "UserPrompts.h"

namespace bench {

class BenchPrompts : public ide::UserPrompts {
  public:
    struct Options {
        bool errorEndsRun = false;
        ide::Answer yesNoCancel = ide::Answer::Cancel;
        std::optional<std::string> saveName;
    };
    BenchPrompts() = default;
    explicit BenchPrompts(Options options) : options_(std::move(options)) {}

    void Error(QWidget*, const QString& text) override {
        std::fprintf(stderr, "error box: %s\n", text.toLatin1().constData());
        if (options_.errorEndsRun) std::exit(1);
    }
    ide::Answer AskYesNoCancel(QWidget*, const QString&) override { return options_.yesNoCancel; }
    bool AskYesNo(QWidget*, const QString&) override { return false; }
    std::optional<std::string> OpenFileName(QWidget*, const ide::FileDialogSpec&) override {
        return std::nullopt;
    }
    std::optional<std::string> SaveFileName(QWidget*, const ide::FileDialogSpec&) override {
        return options_.saveName;
    }

  private:
    Options options_;
};

// The main window shown, with its settings in dir and the start-up splash closed (it keeps the
// window disabled until then).
inline std::unique_ptr<ide::TfrmMain> StartMainWindow(const ScratchDir& dir) {
    ide::TfrmMainOptions options;
    options.configPath = dir.path + "/config";
    options.prompts = std::make_unique<BenchPrompts>();
    auto main = std::make_unique<ide::TfrmMain>(std::move(options));
    main->resize(1000, 700);
    main->show();
    while (!main->IDEStarted()) QCoreApplication::processEvents();
    main->About()->close();
    return main;
}

} // namespace bench
