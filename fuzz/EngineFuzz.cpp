#include "EngineFuzz.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "BenchHost.h"
#include "FuzzSupport.h"
#include "zelto/engine.h"

namespace zfuzz {
namespace {

using Clock = std::chrono::steady_clock;

// The benchmarks' silent host, with all four path labels.
class Host : public bench::QuietHost {
  public:
    std::string captions[4];

    std::string PathCaption(engine::PathLabel label) override {
        return captions[static_cast<int>(label)];
    }
};

// The run in progress, seen by the watchdog thread.
struct Watch {
    std::atomic<std::atomic<bool>*> flag{nullptr};
    std::atomic<Clock::rep> started{0};
};

Watch& TheWatch() {
    static Watch* watch = [] {
        auto* w = new Watch;
        std::thread([w] {
            for (;;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                std::atomic<bool>* f = w->flag.load();
                const auto since = Clock::now().time_since_epoch().count() - w->started.load();
                if (f != nullptr &&
                    since > std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(2))
                                .count())
                    f->store(true);
            }
        }).detach();
        return w;
    }();
    return *watch;
}

} // namespace

void RunEngine(std::string_view main, std::string_view init, std::string_view end) {
    Host host;
    host.captions[0] = "[" + WriteScratch("main.asm", main) + "]";
    host.captions[1] = init.empty() ? "[]" : "[" + WriteScratch("init.zds", init) + "]";
    host.captions[2] = end.empty() ? "[]" : "[" + WriteScratch("end.zds", end) + "]";
    host.captions[3] = "[" + Scratch() + "out]";
    auto e = engine::MakeEngine(host);
    Watch& w = TheWatch();
    w.started = Clock::now().time_since_epoch().count();
    w.flag = &host.stop;
    engine::AssembleAndBuild(*e);
    w.flag = nullptr;
}

const std::string& SmallInit() {
    static const std::string init =
        KeepInstrs(ReadSourceFile("data/init.zds"), "INSTR", FewMnemonics());
    return init;
}

} // namespace zfuzz
