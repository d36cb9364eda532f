// The build thread: one engine run in a worker, started at a configured priority.
#pragma once

#include "asmCommon.h"

#include <QThread>

#include <functional>

namespace engine {
struct Engine;
}

namespace ide {

class TRunASM : public QThread {
    Q_OBJECT
  public:
    // done is called in the worker when the run has ended.
    TRunASM(engine::Engine& engine, std::function<void()> done, QObject* parent = nullptr);

    // The Qt priority of a configured level.
    static QThread::Priority QtPriority(TThreadPriority level);

  protected:
    void run() override;

  private:
    engine::Engine& engine_;
    std::function<void()> done_;
};

} // namespace ide
