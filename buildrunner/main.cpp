// Zelto: the build window as the main window, over a build job and services of its own. The
// build script is read at the first activation. On the offscreen platform nobody can press a
// button, so no window is made at all: the job runs the script's build, the message list goes
// to standard output, SIGINT and SIGTERM press Stop, and the program ends after the build.
// Exit status 0 only when the last build wrote its output without errors.
#include "BuildJob.h"
#include "BuildScript.h"
#include "FileSys.h"
#include "RunnerServices.h"
#include "TfrmBuild.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

void WriteLine(std::FILE* stream, const std::string& line) {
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

// SIGINT and SIGTERM, taken from ordinary delivery and read from a descriptor instead, so the
// event loop can answer them like any other event. Blocked before any thread starts, so every
// thread inherits the mask.
class StopSignals {
  public:
    StopSignals() {
        sigset_t mask;
        sigemptyset(&mask);
        sigaddset(&mask, SIGINT);
        sigaddset(&mask, SIGTERM);
        if (pthread_sigmask(SIG_BLOCK, &mask, nullptr) == 0)
            fd_ = signalfd(-1, &mask, SFD_CLOEXEC | SFD_NONBLOCK);
    }
    ~StopSignals() {
        if (fd_ >= 0) ::close(fd_);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    int Descriptor() const { return fd_; }
    void Drain() const {
        signalfd_siginfo info;
        while (::read(fd_, &info, sizeof info) == ssize_t(sizeof info)) {
        }
    }

  private:
    int fd_ = -1;
};

int RunHeadless(int argc, char* argv[]) {
    StopSignals stopSignals;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZELTO"));
    const auto args = ProgramArguments(argc, argv);
    const std::string scriptPath = buildrunner::BuildScriptPath(int(args.size()), args.data());

    const auto script = buildrunner::ReadBuildScript(scriptPath);
    if (!script) {
        WriteLine(stderr, (zfs::FileExists(scriptPath) ? "This is not a valid Build Script ["
                                                       : "Build script not found [") +
                              scriptPath + "]!");
        return 1;
    }
    if (!script->ScriptAutoStart) {
        WriteLine(stderr, "Build script does not start a build [" + scriptPath + "]!");
        return 1;
    }

    ide::BuildJob job;
    bool succeeded = false;
    QObject::connect(&job, &ide::BuildJob::messageAdded, &app, [](const std::string& line) {
        WriteLine(stdout, line);
        std::fflush(stdout);
    });
    QObject::connect(&job, &ide::BuildJob::finished, &app, [&succeeded](bool ok) {
        succeeded = ok;
        QCoreApplication::quit();
    });
    std::optional<QSocketNotifier> stopper;
    if (stopSignals.Descriptor() >= 0) {
        stopper.emplace(stopSignals.Descriptor(), QSocketNotifier::Read);
        QObject::connect(&*stopper, &QSocketNotifier::activated, &app, [&] {
            stopSignals.Drain();
            job.Stop();
        });
    }
    job.Start(InputsOf(*script));
    QCoreApplication::exec();
    // The run has ended (its thread is joined) and its output is written: all that is left is
    // freeing the engine's tables, hundreds of thousands of blocks after a long source, which
    // the system does at once.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(succeeded ? 0 : 1);
}

int RunWindow(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZELTO"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt has taken its own options out of argv by now.
    const std::string scriptPath = buildrunner::BuildScriptPath(argc, argv);

    ide::RunnerServices services;
    ide::BuildJob job;
    ide::TfrmBuild build(services, job);
    services.SetOwner(&build);
    build.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint);
    QObject::connect(&build, &ide::TfrmBuild::closed, &app, [] { QApplication::quit(); });

    build.SetScriptReader([&] {
        const auto script = buildrunner::ReadBuildScript(scriptPath);
        if (!script) return;
        build.SetPathCaption(engine::PathLabel::MainSource, script->MainSource);
        build.SetPathCaption(engine::PathLabel::InitSource, script->InitSource);
        build.SetPathCaption(engine::PathLabel::EndSource, script->EndSource);
        build.SetPathCaption(engine::PathLabel::OutputFile, script->OutputFile);
        services.Cfg().BuildCfg.displine = script->ScriptShowInfo;
        if (script->AutoCloseNamed) build.SetBuildAutoClose(script->ScriptAutoClose);
        if (script->ScriptAutoStart) build.ToolButton2Click();
    });

    build.show();
    QApplication::exec();
    return build.LastBuildSucceeded() ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    return OffscreenRequested(argc, argv) ? RunHeadless(argc, argv) : RunWindow(argc, argv);
}
