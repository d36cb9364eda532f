// A test-only command-line driver of the engine: assembles one main source with the given
// data sources and writes the output, printing every message on stdout. Exit code 0 only
// when the output file was written without errors.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "FileSys.h"
#include "zelto/engine.h"

namespace {

class PrintingHost : public engine::EngineHost {
  public:
    PrintingHost(std::string init, std::string main, std::string end, std::string output)
        : paths_{std::move(main), std::move(init), std::move(end), std::move(output)} {}

    std::string PathCaption(engine::PathLabel label) override {
        return "[" + paths_[static_cast<std::size_t>(label)] + "]";
    }
    void SetOutputFileLabel(std::string_view, std::string_view) override {}
    void ClearMessageList() override {}
    void AppendMessageLine(std::string_view line) override {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    void SetCounterLabel(std::string_view) override {}
    void SetInfoLabel(engine::InfoLabel, std::string_view, std::string_view) override {}
    void RepaintInfoLabels() override {}
    std::atomic<bool>& BuildStopFlag() override { return stop_; }
    bool DisplayLine() override { return false; }
    bool ProjectMode() override { return false; }
    std::string ProjectOutputName() override { return {}; }
    void SetProjectOutputName(std::string_view) override {}
    void RefreshFileList() override {}

  private:
    std::string paths_[4];
    std::atomic<bool> stop_{false};
};

std::string Absolute(const char* path) {
    return std::filesystem::absolute(path).lexically_normal().string();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: engine_run INIT.zds END.zds MAIN.asm OUTPUT\n", stderr);
        return 2;
    }
    PrintingHost host(Absolute(argv[1]), Absolute(argv[3]), Absolute(argv[2]), Absolute(argv[4]));
    const engine::EnginePtr e = engine::MakeEngine(host);
    engine::AssembleAndBuild(*e);
    const std::string& out = engine::OutputFileName(*e);
    const bool ok = engine::ErrorCount(*e) == 0 && !out.empty() && zfs::FileExists(out);
    std::fflush(stdout);
    return ok ? 0 : 1;
}
