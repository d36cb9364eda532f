#include "TRunASM.h"

#include "BuildRun.h"

#include <utility>

namespace ide {

TRunASM::TRunASM(BuildRun& run, std::function<void()> done, QObject* parent)
    : QThread(parent), run_(run), done_(std::move(done)) {}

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
    run_.Run();
    if (done_) done_();
}

} // namespace ide
