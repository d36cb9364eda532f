// The TextPad on a 20 MB file (offscreen, or under bench/a11y_session.sh with accessibility
// on): opening it through the main window up to the first drawn screen, a jump to the end,
// typing with the status refresh after each key, and saving it; the saved bytes must be the
// file's with its lines joined by CR LF and the typed keys in front.
// Usage: ide_pad_winbench [megabytes, default 20]
#include "A11yReader.h"
#include "BenchHost.h"
#include "BenchPrompts.h"
#include "BigSource.h"
#include "DocCommands.h"
#include "FileSys.h"
#include "TfrmAbout.h"
#include "TfrmEdit.h"
#include "TfrmMain.h"
#include "asmEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using bench::Seconds;

// Source lines with every byte value between them, and lines ended by LF and by a lone CR.
std::string MakeFile(std::size_t bytes) {
    std::string text = bench::MakeBigSource(bytes);
    for (std::size_t at = 0, n = 0; at + 300 < text.size(); at += 4099, ++n) {
        text[at] = static_cast<char>(n % 256);
        if (n % 7 == 0) text[at + 1] = '\n';
        if (n % 11 == 0) text[at + 2] = '\r';
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20;
    bench::ScratchDir dir;
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dir.path + "/data"));
    const std::string file = MakeFile(megabytes << 20);
    const std::string path = dir.Write("big.txt", file);

    const auto mainWindow = bench::StartMainWindow(dir);
    ide::TfrmMain& main = *mainWindow;
    bench::AwaitAccessibility();
    bench::Reader reader;
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    auto t0 = std::chrono::steady_clock::now();
    auto* pad = qobject_cast<ide::TfrmEdit*>(main.NewPad(path, false));
    if (!pad) return 1;
    pad->showMaximized();
    QCoreApplication::processEvents();
    pad->RichEdit()->viewport()->grab();
    const double open = Seconds(t0);

    t0 = std::chrono::steady_clock::now();
    pad->RichEdit()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QCoreApplication::processEvents();
    pad->RichEdit()->viewport()->grab();
    const double end = Seconds(t0);
    pad->RichEdit()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTSTART);

    constexpr int keys = 100;
    double slowestKey = 0;
    pad->RichEdit()->setFocus();
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < keys; ++i) {
        const auto k0 = std::chrono::steady_clock::now();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(pad->RichEdit(), &press);
        main.RequestRefresh();
        main.StatusTick();
        QCoreApplication::processEvents();
        pad->RichEdit()->viewport()->grab();
        slowestKey = std::max(slowestKey, Seconds(k0));
    }
    const double typing = Seconds(t0);

    t0 = std::chrono::steady_clock::now();
    main.Docs().Save(*pad);
    const double save = Seconds(t0);

    std::string saved;
    const std::string expected = std::string(keys, 'a') + ide::TextPadBytes(ide::TextPadText(file));
    const bool same = zfs::ReadWholeFile(path, saved) && saved == expected;
    if (!same) {
        const auto at = std::mismatch(saved.begin(), saved.end(), expected.begin(), expected.end());
        std::fprintf(stderr, "saved %zu bytes, expected %zu; first difference at %zd\n",
                     saved.size(), expected.size(), at.first - saved.begin());
    }
    std::printf("TextPad, %zu bytes (accessibility %s): open and draw %.3f s, jump to end %.3f s, "
                "%d keys with refresh %.2f ms each (slowest %.1f ms), save %.3f s (%s)\n",
                file.size(),
                QAccessible::isActive() ? (reader.Listening() ? "on, a reader listening" : "on")
                                        : "off",
                open, end, keys, typing * 1000 / keys, slowestKey * 1000, save,
                same ? "bytes as expected" : "BYTES DIFFER");
    pad->MarkUnmodified();
    return same ? 0 : 1;
}
