// The source window on a 20 MB source (offscreen): opening it through the main window up to
// the first drawn screen, typing with the status refresh after each key, scrolling to the end,
// and saving it.
#include "BenchHost.h"
#include "BenchPrompts.h"
#include "BigSource.h"
#include "DocCommands.h"
#include "FileSys.h"
#include "TfrmAbout.h"
#include "TfrmMain.h"
#include "TfrmSource.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QKeyEvent>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

long MaxRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::ScratchDir dir;
    // The main window seeds the user's data folder at start: keep it in the scratch folder.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dir.path + "/data"));
    const std::string source = bench::MakeBigSource(20u << 20);
    const std::string path = dir.Write("big.asm", source);

    const auto mainWindow = bench::StartMainWindow(dir);
    ide::TfrmMain& main = *mainWindow;

    auto t0 = std::chrono::steady_clock::now();
    auto* window = qobject_cast<ide::TfrmSource*>(main.NewSource(path, false));
    if (!window) return 1;
    window->showMaximized();
    window->Editor()->grab();
    const double open = Seconds(t0);

    // Typing: a key, then the refresh the status loop runs, then the screen drawn.
    constexpr int keys = 200;
    window->Editor()->setFocus();
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < keys; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(window->Editor(), &press);
        main.RequestRefresh();
        main.StatusTick();
        window->Editor()->grab();
    }
    const double typing = Seconds(t0);

    t0 = std::chrono::steady_clock::now();
    window->Editor()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    window->Editor()->grab();
    const double end = Seconds(t0);

    t0 = std::chrono::steady_clock::now();
    main.Docs().Save(*window);
    const double save = Seconds(t0);

    std::string saved;
    const bool same = zfs::ReadWholeFile(path, saved) && saved == std::string(keys, 'a') + source;
    if (!same)
        std::fprintf(stderr, "saved %zu bytes, begins: %.80s\n", saved.size(), saved.c_str());
    std::printf("source window, %zu bytes: open and draw %.3f s, save %.3f s (%s); "
                "%d keys with refresh %.2f ms each; jump to end %.3f s; max RSS %ld MiB\n",
                source.size(), open, save, same ? "bytes as expected" : "BYTES DIFFER", keys,
                typing * 1000 / keys, end, MaxRssMiB());
    window->MarkUnmodified();
    const bool sourceOk = same && !window->Modified();

    // The TextPad on the same bytes, for comparison (its lines shown with LF).
    const std::string padPath = dir.Write("big.txt", source);
    t0 = std::chrono::steady_clock::now();
    auto* pad = qobject_cast<ide::TTextWindow*>(main.NewPad(padPath, false));
    if (!pad) return 1;
    pad->showMaximized();
    pad->grab();
    const double padOpen = Seconds(t0);
    t0 = std::chrono::steady_clock::now();
    main.Docs().Save(*pad);
    const double padSave = Seconds(t0);
    std::printf("TextPad, same bytes: open and draw %.3f s, save %.3f s\n", padOpen, padSave);
    return sourceOk ? 0 : 1;
}
