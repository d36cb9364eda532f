// Zelto, the build runner. With a display its main window is the IDE's build window, which
// lives in a program of its own (see WindowProgram) that this one becomes, so that a run on
// the offscreen platform loads no Qt library at all. There nobody can press a button: the
// script's build runs on the main thread, the message list goes to standard output, SIGINT
// and SIGTERM press Stop (a second thread waits for them), and the program ends after the build.
// Exit status 0 only when the last build wrote its output without errors.
#include "BuildRun.h"
#include "BuildScript.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace {

void WriteLine(std::FILE* stream, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
}

// The platform is chosen by QT_QPA_PLATFORM or by "-platform name" on the command line (the
// command line counts first, as for Qt itself); options may follow the name after ":".
bool OffscreenRequested(int argc, char* argv[]) {
    const char* env = std::getenv("QT_QPA_PLATFORM");
    std::string platform = env ? env : "";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 && i + 1 < argc) platform = argv[++i];
    }
    return platform.substr(0, platform.find(':')) == "offscreen";
}

// The arguments without Qt's "-platform name", as QApplication would leave them.
std::vector<const char*> ProgramArguments(int argc, char* argv[]) {
    std::vector<const char*> args;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "-platform") == 0 && i + 1 < argc) {
            ++i;
            continue;
        }
        args.push_back(argv[i]);
    }
    return args;
}

ide::BuildInputs InputsOf(const buildrunner::TBuildScript& script) {
    ide::BuildInputs in;
    in.mainSource = script.MainSource;
    in.initSource = script.InitSource;
    in.endSource = script.EndSource;
    in.outputFile = script.OutputFile;
    in.displayLine = script.ScriptShowInfo;
    return in;
}

class OwnedFd {
  public:
    explicit OwnedFd(int fd = -1) : fd_(fd) {}
    ~OwnedFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;

    int Get() const { return fd_; }
    void Reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

  private:
    int fd_;
};

// SIGINT and SIGTERM, taken from ordinary delivery and read from a descriptor instead, so
// the waiting thread can answer them like the end of the run. Blocked before any thread
// starts, so every thread inherits the mask.
class StopSignals {
  public:
    StopSignals() {
        sigset_t mask;
        sigemptyset(&mask);
        sigaddset(&mask, SIGINT);
        sigaddset(&mask, SIGTERM);
        if (pthread_sigmask(SIG_BLOCK, &mask, nullptr) == 0)
            fd_.Reset(signalfd(-1, &mask, SFD_CLOEXEC | SFD_NONBLOCK));
    }

    int Descriptor() const { return fd_.Get(); }
    void Drain() const {
        signalfd_siginfo info;
        while (::read(fd_.Get(), &info, sizeof info) == ssize_t(sizeof info)) {
        }
    }

  private:
    OwnedFd fd_;
};

// Without a window the message list is standard output, flushed a line at a time so that a
// script watching it sees the run progress; what a window would show besides is dropped.
class PrintingRun final : public ide::BuildRun {
  public:
    void SetOutputFileLabel(std::string_view, std::string_view) override {}
    void ClearMessageList() override {}
    void AppendMessageLine(std::string_view line) override {
        WriteLine(stdout, line);
        std::fflush(stdout);
    }
    void SetCounterLabel(std::string_view) override {}
    void SetInfoLabel(engine::InfoLabel, std::string_view, std::string_view) override {}
    void RepaintInfoLabels() override {}
    void RefreshFileList() override {}
};

// The run on this thread, where it starts at once, while a second one waits for a stop signal
// (and presses Stop) or for the run's end; whether the run wrote its output.
bool RunToEnd(ide::BuildRun& run, const StopSignals& stopSignals) {
    const OwnedFd done(::eventfd(0, EFD_CLOEXEC));
    if (done.Get() < 0 || stopSignals.Descriptor() < 0) {
        run.Run();
        return run.End();
    }
    std::thread watcher([&run, &done, &stopSignals] {
        pollfd waits[2] = {{done.Get(), POLLIN, 0}, {stopSignals.Descriptor(), POLLIN, 0}};
        for (;;) {
            if (::poll(waits, 2, -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (waits[0].revents != 0) break;
            if (waits[1].revents != 0) {
                stopSignals.Drain();
                run.Stop();
            }
        }
    });
    run.Run();
    // A fresh eventfd always takes one count.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(done.Get(), &one, sizeof one);
    watcher.join();
    return run.End();
}

int RunHeadless(int argc, char* argv[]) {
    StopSignals stopSignals;
    // No setlocale: .GET DATE and TIME load the user's formats themselves when used.
    const auto args = ProgramArguments(argc, argv);
    const std::string scriptPath = buildrunner::BuildScriptPath(int(args.size()), args.data());

    std::string failure;
    const auto script = buildrunner::ReadBuildScript(scriptPath, &failure);
    if (!script) {
        WriteLine(stderr, failure);
        return 1;
    }
    if (!script->ScriptAutoStart) {
        WriteLine(stderr, "Build script does not start a build [" + scriptPath + "]!");
        return 1;
    }

    PrintingRun run;
    run.Begin(InputsOf(*script));
    const bool succeeded = RunToEnd(run, stopSignals);
    // The run has ended (its thread is joined) and its output is written: all that is left is
    // freeing the engine's tables, hundreds of thousands of blocks after a long source, which
    // the system does at once.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(succeeded ? 0 : 1);
}

// The build window's program: next to this one in a build tree; in an installation in the
// folder of programs that only Zelto starts, found from this program, then where it was
// configured to be installed.
std::string WindowProgram() {
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    std::error_code ec;
    const fs::path folder = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (!ec) {
        candidates.push_back(folder / "zelto_window");
        candidates.push_back(folder / ZELTO_WINDOW_DIR / "zelto_window");
    }
    candidates.push_back(fs::path(ZELTO_WINDOW_INSTALL_DIR) / "zelto_window");
    for (const fs::path& program : candidates) {
        if (::access(program.c_str(), X_OK) == 0) return program.lexically_normal().string();
    }
    return {};
}

// This process becomes the window program, with the same arguments (the first included, so
// the window's class stays "zelto"), environment and process id.
int RunWindow(char* argv[]) {
    const std::string program = WindowProgram();
    if (program.empty()) {
        WriteLine(stderr, "Build window program not found [zelto_window]!");
        return 1;
    }
    ::execv(program.c_str(), argv);
    WriteLine(stderr, "Build window program could not be started [" + program +
                          "]: " + std::strerror(errno));
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    return OffscreenRequested(argc, argv) ? RunHeadless(argc, argv) : RunWindow(argv);
}
