#include "TRunASM.h"

#include "zelto/engine.h"

#include <utility>

namespace ide {

TRunASM::TRunASM(engine::Engine& engine, std::function<void()> done, QObject* parent)
    : QThread(parent), engine_(engine), done_(std::move(done)) {}

QThread::Priority TRunASM::QtPriority(TThreadPriority level) {
    switch (level) {
    case TThreadPriority::Lowest:
        return QThread::LowestPriority;
    case TThreadPriority::Lower:
        return QThread::LowPriority;
    case TThreadPriority::Normal:
        return QThread::NormalPriority;
    case TThreadPriority::Higher:
        return QThread::HighPriority;
    case TThreadPriority::Highest:
        return QThread::HighestPriority;
    case TThreadPriority::TimeCritical:
        return QThread::TimeCriticalPriority;
    }
    return QThread::NormalPriority;
}

void TRunASM::run() {
    engine::AssembleAndBuild(engine_);
    if (done_) done_();
}

} // namespace ide
