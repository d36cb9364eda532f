// One engine and its runs, without a user interface: the inputs a run reads, the Stop flag it
// polls, and whether it wrote its output. The build window's job shows a run; headless Zelto
// prints its message lines. Whoever hosts a run calls Begin, then Run (the window: on a worker
// thread), then End once Run has returned.
#pragma once

#include "BuildInputs.h"
#include "zelto/engine.h"

#include <atomic>
#include <string>
#include <string_view>

namespace ide {

class BuildRun : public engine::EngineHost {
  public:
    BuildRun();
    ~BuildRun() override;
    BuildRun(const BuildRun&) = delete;
    BuildRun& operator=(const BuildRun&) = delete;

    engine::Engine& Engine() { return *engine_; }
    const engine::Engine& Engine() const { return *engine_; }

    // Takes a copy of inputs for the next run; false when one is under way (the engine's
    // tables serve one run at a time).
    bool Begin(const BuildInputs& inputs);
    // The run itself, on the worker thread.
    void Run();
    // The run has ended and its thread is done: whether it wrote its output, that is no setup
    // error, no Stop and no error.
    bool End();

    // The Stop button: the run ends at its next source line and writes nothing.
    void Stop() { stop_ = true; }
    bool Running() const { return running_; }
    bool StopRequested() const { return stop_.load(); }

    // Engine host: what a run reads back, called from the worker thread.
    std::string PathCaption(engine::PathLabel label) override;
    std::atomic<bool>& BuildStopFlag() override { return stop_; }
    bool DisplayLine() override { return run_.displayLine; }
    bool ProjectMode() override { return run_.projectMode; }
    std::string ProjectOutputName() override { return run_.projectOutput; }
    // Later reads of the run see the new name.
    void SetProjectOutputName(std::string_view name) override;

  protected:
    const BuildInputs& Inputs() const { return run_; }

  private:
    engine::EnginePtr engine_;
    std::atomic<bool> stop_{false};
    bool running_ = false;
    // Written before the worker starts; during the run only the worker touches it.
    BuildInputs run_;
};

} // namespace ide
