// The build window: the four file names of a build, the engine run in a worker thread, the
// engine's messages and progress, Stop, Run and Close. In ZeltoIDE the Build command fills it;
// in the build runner it is the main window. It hosts the engine: every change the worker makes
// reaches the window as a queued call on the user-interface thread, in the order made.
#pragma once

#include "EngineHost.h"
#include "asmCfg.h"

#include <QWidget>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QListWidget;

namespace ide {

class TfrmMain;
class TRunASM;

// S without its first and last character when S has at least two, else empty.
std::string RemBrackets(const std::string& s);

// The external assembler's command line for the four names, by the build settings. The
// caller checks first that asmpath names a file.
std::string ExternalCommandLine(const TBuildCfg& cfg, const std::string& mainSource,
                                const std::string& initSource, const std::string& endSource,
                                const std::string& outputFile);

class TfrmBuild : public QWidget, public engine::EngineHost {
    Q_OBJECT
  public:
    explicit TfrmBuild(TfrmMain& main);
    ~TfrmBuild() override;

    // A path label: caption "[" path "]" and the path as hint.
    void SetPath(engine::PathLabel label, const std::string& path);
    // Only the caption, "[" path "]"; the hint stays.
    void SetPathCaption(engine::PathLabel label, const std::string& path);
    // The caption as it stands, brackets included.
    std::string PathCaptionText(engine::PathLabel label) const;
    // Information labels "[]", "0 of 0", counter "0 / 0", empty log.
    void ResetDisplay();

    // The buttons and the controls' handlers.
    void ToolButton2Click(); // "&Build"
    void ToolButton3Click(); // "&Stop"
    void ToolButton5Click(); // "&Run"
    void ToolButton1Click(); // "&Close"
    void LabelClick(engine::PathLabel label);
    void ListBox1DblClick();

    bool Running() const { return running_; }
    bool BuildCanClose() const { return buildCanClose_; }
    bool BuildAutoClose() const { return buildAutoClose_; }
    void SetBuildAutoClose(bool on) { buildAutoClose_ = on; }
    bool BuildScriptRead() const { return buildScriptRead_; }
    void SetBuildScriptRead(bool read) { buildScriptRead_ = read; }

    // Called at the first activation while the script is unread (the build runner's script).
    void SetScriptReader(std::function<void()> reader) { scriptReader_ = std::move(reader); }
    // Called with every line added to the message list, on the user-interface thread.
    void SetMessageMirror(std::function<void(const std::string&)> mirror) {
        mirror_ = std::move(mirror);
    }
    // What "&Run" does with an existing output file; by default the main window's RunFile.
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
    QLabel* CounterLabel() const { return label14_; }
    QListWidget* MessageList() const { return listBox1_; }
    QAction* BuildButton() const { return build_; }
    QAction* StopButton() const { return stop_; }
    QAction* RunButton() const { return run_; }
    QAction* CloseButton() const { return close_; }

    // Engine host: called from the worker thread.
    std::string PathCaption(engine::PathLabel label) override;
    void SetOutputFileLabel(std::string_view caption, std::string_view hint) override;
    void ClearMessageList() override;
    void AppendMessageLine(std::string_view line) override;
    void SetCounterLabel(std::string_view text) override;
    void SetInfoLabel(engine::InfoLabel label, std::string_view caption,
                      std::string_view hint) override;
    void RepaintInfoLabels() override;
    std::atomic<bool>& BuildStopFlag() override { return buildStopFlag_; }
    bool DisplayLine() override { return runDisplayLine_; }
    bool ProjectMode() override { return runProjectMode_; }
    std::string ProjectOutputName() override { return runProjectOutput_; }
    void SetProjectOutputName(std::string_view name) override;
    void RefreshFileList() override;

  signals:
    void closed();
    // A run has ended and the buttons are back at rest.
    void runFinished(bool succeeded);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormActivate();
    void RunFinished();
    void SetRestButtons(bool rest);
    template <class F> void Post(F&& f);

    TfrmMain& main_;
    std::array<QLabel*, 4> pathLabels_{};
    std::array<QLabel*, 3> infoLabels_{}; // current source, current line, line count
    QLabel* label14_ = nullptr;
    QListWidget* listBox1_ = nullptr;
    QAction* build_ = nullptr;
    QAction* stop_ = nullptr;
    QAction* run_ = nullptr;
    QAction* close_ = nullptr;

    std::unique_ptr<TRunASM> runASM_;
    std::atomic<bool> buildStopFlag_{false};
    bool running_ = false;
    bool buildCanClose_ = true;
    bool buildAutoClose_ = false;
    bool buildScriptRead_ = false;
    bool activationQueued_ = false;
    bool lastSucceeded_ = false;

    // Taken by "&Build" before the worker starts; the worker reads only these.
    std::array<std::string, 4> runCaptions_;
    bool runDisplayLine_ = false;
    bool runProjectMode_ = false;
    std::string runProjectOutput_;

    std::function<void()> scriptReader_;
    std::function<void(const std::string&)> mirror_;
    std::function<void(const std::string&)> runAction_;
    std::function<void(const QString&)> infoBox_;
};

} // namespace ide
