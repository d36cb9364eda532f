// A build run for a window: a run takes a BuildInputs value, works on a worker thread at the
// value's priority, and every change it makes reaches the job's thread as a signal, in the
// order made. The build window shows them.
#pragma once

#include "BuildRun.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string>

namespace ide {

class TRunASM;

class BuildJob : public QObject, public BuildRun {
    Q_OBJECT
  public:
    explicit BuildJob(QObject* parent = nullptr);
    // A run still under way is stopped and waited for.
    ~BuildJob() override;

    // Starts a run on a copy of inputs; false when one is under way (the engine's tables
    // serve one run at a time).
    bool Start(const BuildInputs& inputs);

    // Engine host: called from the worker thread.
    void SetOutputFileLabel(std::string_view caption, std::string_view hint) override;
    void ClearMessageList() override;
    void AppendMessageLine(std::string_view line) override;
    void SetCounterLabel(std::string_view text) override;
    void SetInfoLabel(engine::InfoLabel label, std::string_view caption,
                      std::string_view hint) override;
    void RepaintInfoLabels() override;
    void SetProjectOutputName(std::string_view name) override;
    void RefreshFileList() override;

  signals:
    // The output file the run wrote, as a path, and the label's hint.
    void outputFileChanged(const std::string& path, const QString& hint);
    void messagesCleared();
    void messageAdded(const std::string& line);
    void counterChanged(const QString& text);
    void infoChanged(engine::InfoLabel label, const QString& caption, const QString& hint);
    void infoRepainted();
    void projectOutputChanged(const std::string& name);
    void fileListChanged();
    // The run has ended; succeeded when it wrote its output: no setup error, no Stop, no error.
    void finished(bool succeeded);

  private:
    template <class F> void Post(F&& f);
    void RunEnded();

    std::unique_ptr<TRunASM> thread_;
};

} // namespace ide
