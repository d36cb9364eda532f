// The windows as a new user meets them (offscreen): the source window's line numbers fit the
// document, its text greys out whole while a dialog disables the main window, new windows open
// inside the visible part of the work area and show the program's icon, and the project box
// shows every tab title and caption whole.
#include "ImageList.h"
#include "MainWindowFixture.h"
#include "TfrmSource.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <map>
#include <set>
#include <string>

using namespace ide;

namespace {

using Sci = QsciScintillaBase;

long Send(QsciScintilla* e, unsigned int message, unsigned long w = 0, long l = 0) {
    return e->SendScintilla(message, w, l);
}

// Whether the margin shows the number whole: Scintilla draws it right-aligned, 3 pixels from
// the margin's right edge.
bool NumberFits(QsciScintilla* e, long number) {
    const QByteArray text = QByteArray::number(qlonglong(number));
    const long width = e->SendScintilla(Sci::SCI_TEXTWIDTH, Sci::STYLE_LINENUMBER, text.data());
    return Send(e, Sci::SCI_GETMARGINWIDTHN, 0) >= width + 3;
}

std::string Lines(int count) {
    std::string text;
    text.reserve(std::size_t(count) * 12);
    for (int i = 1; i <= count; ++i) text += "mov ax, " + std::to_string(i % 10) + "\r\n";
    return text;
}

} // namespace

class DocumentWindowsTest : public QObject, MainWindowFixture {
    Q_OBJECT

    TfrmSource* OpenSource(const std::string& name, const std::string& text) {
        auto* source = qobject_cast<TfrmSource*>(M().NewSource(Write(name, text), false));
        if (!source) qFatal("no source window");
        return source;
    }

  private slots:
    void init() { StartMain(); }
    void cleanup() { StopMain(); }

    // Line 322641 reads 322641, not its last digits; the margin follows the document when
    // lines come and go, and keeps its 32 pixels for a short one.
    void lineNumbersFitTheDocument() {
        TfrmSource* source = OpenSource("short.asm", Lines(20));
        QsciScintilla* e = source->Editor();
        QCOMPARE(Send(e, Sci::SCI_GETMARGINWIDTHN, 0), 32L);
        QVERIFY(NumberFits(e, Send(e, Sci::SCI_GETLINECOUNT)));

        TfrmSource* big = OpenSource("long.asm", Lines(322641));
        QsciScintilla* b = big->Editor();
        const long lines = Send(b, Sci::SCI_GETLINECOUNT);
        QVERIFY(lines >= 322641);
        QVERIFY(NumberFits(b, lines));
        QVERIFY(Send(b, Sci::SCI_GETMARGINWIDTHN, 0) > 32);

        // Lines added by editing widen it, lines removed narrow it again.
        const std::string more = Lines(99990);
        e->SendScintilla(Sci::SCI_APPENDTEXT, uintptr_t(more.size()), more.data());
        QVERIFY(Send(e, Sci::SCI_GETLINECOUNT) > 100000);
        QVERIFY(NumberFits(e, Send(e, Sci::SCI_GETLINECOUNT)));
        const long wide = Send(e, Sci::SCI_GETMARGINWIDTHN, 0);
        QVERIFY(wide > 32);
        Send(e, Sci::SCI_UNDO);
        QCOMPARE(Send(e, Sci::SCI_GETLINECOUNT), 21L);
        QCOMPARE(Send(e, Sci::SCI_GETMARGINWIDTHN, 0), 32L);

        // Larger digits need a wider margin at the same count.
        Send(b, Sci::SCI_SETZOOM, 8);
        QVERIFY(NumberFits(b, lines));
    }

    // While a dialog disables the main window every character greys out alike, the
    // operators and quoted characters with the rest; enabled again, the colours come back.
    void disabledTextGreysOutWhole() {
        const std::string text = "; note\r\nstart: mov ax, [bx+2] ; x\r\n"
                                 "db 'c', \"text\", 'open\r\n.code\r\n";
        TfrmSource* source = OpenSource("styles.asm", text);
        QsciScintilla* e = source->Editor();
        Send(e, Sci::SCI_COLOURISE, 0, -1);
        std::set<int> styles;
        for (std::size_t i = 0; i < text.size(); ++i) styles.insert(source->StyleAt(i));
        for (int style : {4, 12}) // the operators ":,[+]" and a quoted character
            QVERIFY2(styles.count(style), qPrintable(QString::number(style)));
        std::map<int, std::pair<long, long>> enabled;
        for (int style : styles)
            enabled[style] = {Send(e, Sci::SCI_STYLEGETFORE, style),
                              Send(e, Sci::SCI_STYLEGETBACK, style)};

        M().setEnabled(false);
        const long fore = Send(e, Sci::SCI_STYLEGETFORE, 0);
        const long back = Send(e, Sci::SCI_STYLEGETBACK, 0);
        QVERIFY(back != enabled[0].second);
        for (int style : styles) {
            QCOMPARE(Send(e, Sci::SCI_STYLEGETFORE, style), fore);
            QCOMPARE(Send(e, Sci::SCI_STYLEGETBACK, style), back);
        }

        M().setEnabled(true);
        for (int style : styles) {
            QCOMPARE(Send(e, Sci::SCI_STYLEGETFORE, style), enabled[style].first);
            QCOMPARE(Send(e, Sci::SCI_STYLEGETBACK, style), enabled[style].second);
        }
    }

    // With the project box widened, the work area is narrower than a hex window: every new
    // window still opens inside its visible part, its tool buttons and first columns shown.
    void newWindowsOpenInsideTheWorkArea() {
        M().resize(1024, 740);
        auto* split = qobject_cast<QSplitter*>(M().MdiArea()->parentWidget());
        QVERIFY(split);
        split->setSizes({600, split->width() - 600});
        QWidget* viewport = M().MdiArea()->viewport();
        QTRY_VERIFY(viewport->width() < 500);
        const QRect visible(QPoint(0, 0), viewport->size());
        for (const CommandId command : {cmd::NewHexViewer, cmd::NewHexViewer, cmd::NewImage,
                                        cmd::NewSource, cmd::NewTextPad}) {
            Action(command)->trigger();
            auto* doc = M().MdiArea()->activeSubWindow();
            QVERIFY2(doc, command.name);
            QVERIFY2(visible.contains(doc->geometry()),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
                                    .arg(QLatin1String(command.name))
                                    .arg(doc->x())
                                    .arg(doc->y())
                                    .arg(doc->width())
                                    .arg(doc->height())
                                    .arg(visible.width())
                                    .arg(visible.height())));
        }
        QVERIFY(M().MdiArea()->subWindowList().size() >= 3);
    }

    // At the default sizes every tab title of the project box shows whole, without scroll
    // buttons, and the instruction maker's captions need no sideways scrolling.
    void projectBoxShowsEveryCaption() {
        M().resize(1024, 740);
        auto* pages = M().findChild<QTabWidget*>();
        QVERIFY(pages);
        QTRY_VERIFY(pages->tabBar()->width() > 0);
        QVERIFY(pages->count() >= 4);
        QVERIFY2(pages->tabBar()->width() >= pages->tabBar()->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 < %2")
                                .arg(pages->tabBar()->width())
                                .arg(pages->tabBar()->sizeHint().width())));
        for (auto* button : pages->tabBar()->findChildren<QToolButton*>())
            QVERIFY(!button->isVisible());
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            for (auto* scroll : pages->widget(i)->findChildren<QScrollArea*>()) {
                if (!scroll->widgetResizable()) continue;
                QTRY_VERIFY(scroll->viewport()->width() > 0);
                QVERIFY2(!scroll->horizontalScrollBar()->isVisible(),
                         qPrintable(QStringLiteral("%1: %2 < %3")
                                        .arg(pages->tabText(i))
                                        .arg(scroll->viewport()->width())
                                        .arg(scroll->widget()->minimumSizeHint().width())));
            }
        }
        auto* group = M().findChild<QGroupBox*>();
        QVERIFY(group);
        QVERIFY(group->title().startsWith(QStringLiteral("Instruction name")));
        QVERIFY(group->width() >= group->minimumSizeHint().width());
    }

    // The programs' icon is compiled in at every size a title bar or desktop asks for, and
    // every document window shows it rather than one of the toolkit's.
    void everyWindowShowsTheProgramIcon() {
        const QIcon icon = ProgramIcon();
        for (int size : {16, 32, 48}) {
            const QImage picture = icon.pixmap(size, size).toImage();
            QCOMPARE(picture.width(), size);
            QCOMPARE(qAlpha(picture.pixel(size / 2, size / 2)), 255);
        }
        QApplication::setWindowIcon(icon);
        for (const CommandId command :
             {cmd::NewHexViewer, cmd::NewImage, cmd::NewSource, cmd::NewTextPad}) {
            Action(command)->trigger();
            QMdiSubWindow* doc = M().MdiArea()->activeSubWindow();
            QVERIFY2(doc, command.name);
            QCOMPARE(doc->windowIcon().cacheKey(), icon.cacheKey());
        }
        QApplication::setWindowIcon(QIcon());
    }
};

QTEST_MAIN(DocumentWindowsTest)
#include "documentwindows_test.moc"
