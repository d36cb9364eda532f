// The build window: shows a BuildInputs value (the four paths, each label "[" path "]" with
// the path as hint), starts its build job, shows the engine's messages and progress, and has
// Stop, Run and Close. In ZeltoIDE the Build command fills it; in Zelto it is the main window.
#pragma once

#include "BuildInputs.h"
#include "zelto/engine.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>

class QAction;
class QGridLayout;
class QLabel;
class QListWidget;
class QToolBar;

namespace ide {

class BuildJob;
class WindowServices;

class TfrmBuild : public QWidget {
    Q_OBJECT
  public:
    TfrmBuild(WindowServices& services, BuildJob& job);
    ~TfrmBuild() override;

    // The four paths shown; the settings are taken from the configuration at "&Build".
    void SetInputs(const BuildInputs& inputs);
    const BuildInputs& Inputs() const { return inputs_; }

    // A path label: caption "[" path "]" and the path as hint.
    void SetPath(engine::PathLabel label, const std::string& path);
    // Only the caption, "[" path "]"; the hint stays.
    void SetPathCaption(engine::PathLabel label, const std::string& path);
    // The caption as it stands, brackets included.
    std::string PathCaptionText(engine::PathLabel label) const;
    // Information labels "[]", "0 of 0", counter "0 / 0", empty log.
    void ResetDisplay();

    // The buttons and the controls' handlers.
    void StartBuild();
    void StopBuild();
    void RunOutputFile();
    void CloseWindow();
    // A path label's file dialog.
    void ChoosePath(engine::PathLabel label);
    // A double click on a line of the message list.
    void ShowSelectedMessage();

    bool Running() const;
    bool BuildCanClose() const { return buildCanClose_; }
    bool BuildAutoClose() const { return buildAutoClose_; }
    void SetBuildAutoClose(bool on) { buildAutoClose_ = on; }
    bool BuildScriptRead() const { return buildScriptRead_; }
    void SetBuildScriptRead(bool read) { buildScriptRead_ = read; }

    // Called at the first activation while the script is unread (the build runner's script).
    void SetScriptReader(std::function<void()> reader) { scriptReader_ = std::move(reader); }
    // What "&Run" does with an existing output file; by default the services' RunFile.
    void SetRunAction(std::function<void(const std::string&)> action) {
        runAction_ = std::move(action);
    }
    // Shows a message-list line; by default an information box with an OK button.
    void SetInfoBox(std::function<void(const QString&)> box) { infoBox_ = std::move(box); }

    // The last run ended without setup error, without Stop and with no error, so its output
    // was written. False before any run.
    bool LastBuildSucceeded() const { return lastSucceeded_; }

    // The controls, for the build runner and tests.
    QLabel* PathLabelWidget(engine::PathLabel label) const;
    QLabel* InfoLabelWidget(engine::InfoLabel label) const;
    QLabel* CounterLabel() const { return counterLabel_; }
    QListWidget* MessageList() const { return messageList_; }
    QAction* BuildButton() const { return build_; }
    QAction* StopButton() const { return stop_; }
    QAction* RunButton() const { return run_; }
    QAction* CloseButton() const { return close_; }

  signals:
    void closed();
    // A run has ended and the buttons are back at rest.
    void runFinished(bool succeeded);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QToolBar* MakeToolBar();
    QGridLayout* MakeLabelGrid();
    QListWidget* MakeLog();
    void ConnectJob();
    void FormActivate();
    void RunFinished(bool succeeded);
    void SetRestButtons(bool rest);
    void ShowPath(engine::PathLabel label, bool withHint);
    void AddMessage(const std::string& line);

    WindowServices& services_;
    BuildJob& job_;
    BuildInputs inputs_;
    std::array<QLabel*, 4> pathLabels_{};
    std::array<QLabel*, 3> infoLabels_{}; // current source, current line, line count
    QLabel* counterLabel_ = nullptr;      // "errors / warnings" of the build
    QListWidget* messageList_ = nullptr;
    QAction* build_ = nullptr;
    QAction* stop_ = nullptr;
    QAction* run_ = nullptr;
    QAction* close_ = nullptr;

    bool buildCanClose_ = true;
    bool buildAutoClose_ = false;
    bool buildScriptRead_ = false;
    bool activationQueued_ = false;
    bool lastSucceeded_ = false;
    // The log follows its newest line until the user scrolls away from the end.
    bool followLog_ = true;

    std::function<void()> scriptReader_;
    std::function<void(const std::string&)> runAction_;
    std::function<void(const QString&)> infoBox_;
};

} // namespace ide
