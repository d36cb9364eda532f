// The build thread: one build run in a worker, started at a configured priority.
#pragma once

#include "asmCommon.h"

#include <QThread>

#include <functional>

namespace ide {

class BuildRun;

class TRunASM : public QThread {
    Q_OBJECT
  public:
    // done is called in the worker when the run has ended.
    TRunASM(BuildRun& run, std::function<void()> done, QObject* parent = nullptr);

    // The Qt priority of a configured level.
    static QThread::Priority QtPriority(TThreadPriority level);

  protected:
    void run() override;

  private:
    BuildRun& run_;
    std::function<void()> done_;
};

} // namespace ide
