#include "BuildRun.h"

namespace ide {

BuildRun::BuildRun() : engine_(engine::MakeEngine(*this)) {}

BuildRun::~BuildRun() = default;

bool BuildRun::Begin(const BuildInputs& inputs) {
    if (running_) return false;
    running_ = true;
    stop_ = false;
    run_ = inputs;
    return true;
}

void BuildRun::Run() {
    engine::AssembleAndBuild(*engine_);
}

bool BuildRun::End() {
    const bool succeeded =
        !engine::SetupFailed(*engine_) && !stop_.load() && engine::ErrorCount(*engine_) == 0;
    running_ = false;
    return succeeded;
}

std::string BuildRun::PathCaption(engine::PathLabel label) {
    return engine::BracketPath(run_.Path(label));
}

void BuildRun::SetProjectOutputName(std::string_view name) {
    run_.projectOutput = std::string(name);
}

} // namespace ide
