#include "BuildJob.h"

#include "TRunASM.h"
#include "WindowText.h"

#include <utility>

namespace ide {

BuildJob::BuildJob(QObject* parent) : QObject(parent) {}

BuildJob::~BuildJob() {
    if (thread_) {
        Stop();
        thread_->wait();
    }
}

template <class F> void BuildJob::Post(F&& f) {
    QMetaObject::invokeMethod(this, std::forward<F>(f), Qt::QueuedConnection);
}

bool BuildJob::Start(const BuildInputs& inputs) {
    if (!Begin(inputs)) return false;
    thread_ = std::make_unique<TRunASM>(*this, [this] { Post([this] { RunEnded(); }); });
    thread_->start(TRunASM::QtPriority(Inputs().priority));
    return true;
}

void BuildJob::RunEnded() {
    if (!thread_) return;
    thread_->wait();
    thread_.reset();
    emit finished(End());
}

void BuildJob::SetOutputFileLabel(std::string_view caption, std::string_view hint) {
    Post([this, path = engine::RemBrackets(caption), h = Latin1Text(hint)] {
        emit outputFileChanged(path, h);
    });
}

void BuildJob::ClearMessageList() {
    Post([this] { emit messagesCleared(); });
}

void BuildJob::AppendMessageLine(std::string_view line) {
    Post([this, text = std::string(line)] { emit messageAdded(text); });
}

void BuildJob::SetCounterLabel(std::string_view text) {
    Post([this, t = Latin1Text(text)] { emit counterChanged(t); });
}

void BuildJob::SetInfoLabel(engine::InfoLabel label, std::string_view caption,
                            std::string_view hint) {
    Post([this, label, c = Latin1Text(caption), h = Latin1Text(hint)] {
        emit infoChanged(label, c, h);
    });
}

void BuildJob::RepaintInfoLabels() {
    Post([this] { emit infoRepainted(); });
}

void BuildJob::SetProjectOutputName(std::string_view name) {
    BuildRun::SetProjectOutputName(name);
    Post([this, n = std::string(name)] { emit projectOutputChanged(n); });
}

void BuildJob::RefreshFileList() {
    Post([this] { emit fileListChanged(); });
}

} // namespace ide
