// The hex viewer on the offscreen platform: opened by the menu, the tool button and RunFile,
// its grid, the text dump it saves, and the files it refuses.
#include "FilesTab.h"
#include "HexView.h"
#include "MainWindowFixture.h"
#include "TfrmAbout.h"
#include "TfrmHex.h"
#include "TfrmMain.h"

#include <QAction>
#include <QHeaderView>
#include <QMdiArea>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>
#include <fstream>

using namespace ide;
namespace fs = std::filesystem;

class HexViewerTest : public QObject, MainWindowFixture {
    Q_OBJECT

    TfrmHex* Active() { return qobject_cast<TfrmHex*>(M().MdiArea()->activeSubWindow()); }
    int HexWindows() { return int(M().MdiArea()->subWindowList().size()); }
    QString Cell(TfrmHex* w, int row, int column) {
        return w->Model()->index(row, column).data().toString();
    }

  private slots:
    void init() {
        StartMain(Answer::Cancel);
        M().Cfg().FileTypes.push_back({".bin", "Binary", "", faHexViewer, 0, ""});
        M().findChild<FilesTab*>()->SetFolder(Dir());
    }
    void cleanup() { StopMain(); }

    void openedByRunFileAndSavedAsText() {
        const std::string data = std::string("0123456789ABCDEF\x0C\x0D\xFF", 19);
        const std::string path = Write("data.bin", data);
        M().RunFile(path);
        TfrmHex* w = Active();
        QVERIFY(w);
        QCOMPARE(w->Tag(), int(kHexViewer));
        QCOMPARE(w->Caption(), path);
        QCOMPARE(w->windowTitle().toStdString(), path);
        // The grid: titles, two data rows, the current cell on the first byte.
        QCOMPARE(w->Model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("OFFSET"));
        QCOMPARE(w->Model()->headerData(16, Qt::Horizontal).toString(), QStringLiteral("+0F"));
        QCOMPARE(w->Model()->headerData(17, Qt::Horizontal).toString(), QStringLiteral("ASCII"));
        QCOMPARE(w->Model()->rowCount(), 2);
        QCOMPARE(Cell(w, 0, 0), QStringLiteral("00000000"));
        QCOMPARE(Cell(w, 0, 17), QStringLiteral("0123456789ABCDEF"));
        QCOMPARE(Cell(w, 1, 0), QStringLiteral("00000010"));
        QCOMPARE(Cell(w, 1, 3), QStringLiteral("FF"));
        QCOMPARE(Cell(w, 1, 4), QString());
        QCOMPARE(Cell(w, 1, 17), QStringLiteral("..\u00FF")); // control bytes shown as "."
        QCOMPARE(w->Grid()->currentIndex(), w->Model()->index(0, 1));
        // The status bar shows the current cell's column and offset.
        struct Case {
            int row, column;
            const char* text;
        };
        for (const Case& c : {Case{0, 1, "Column: +00   Offset: 00000000"},
                              Case{1, 4, "Column: +03   Offset: 00000013"},
                              Case{0, 17, "Column: ---   Offset: 00000010"},
                              Case{1, 0, "Column: ---   Offset: 0000000F"}}) {
            w->Grid()->setCurrentIndex(w->Model()->index(c.row, c.column));
            M().UpdateControls();
            QCOMPARE(M().StatusText(1, 4), QString::fromLatin1(c.text));
        }

        // Save As Text File...: the dump, byte for byte; the dialog starts with the last name.
        const std::string dump = Path("dump.txt");
        script_.files = {dump, std::nullopt};
        w->findChild<QAction*>(QStringLiteral("ToolButton5"))->trigger();
        QCOMPARE(Read(dump), HexDumpText(path, data));
        QCOMPARE(Read(dump).substr(Read(dump).size() - 77),
                 "00000010  0C 0D FF " + std::string(39, ' ') + " \x0C \xFF" +
                     std::string(13, ' ') + "\r\n");
        w->findChild<QAction*>(QStringLiteral("ToolButton5"))->trigger(); // cancelled
        QCOMPARE(script_.dialogs.back().fileName, dump);
        QCOMPARE(script_.dialogs.back().caption, QStringLiteral("Save As Text File..."));
        QCOMPARE(script_.dialogs.back().defaultSuffix, QStringLiteral("txt"));
        // The file list shows the new file.
        QCOMPARE(M().findChild<FilesTab*>()->Files()->RowOf("dump.txt") >= 0, true);

        // A second window on the same file is refused.
        M().RunFile(path);
        QCOMPARE(script_.errors,
                 std::vector<std::string>{"ERROR: File is already opened [" + path + "]!"});
        QCOMPARE(HexWindows(), 1);
    }

    void newWindowsOpenFilesAndRefuseOthers() {
        const std::string path = Write("a.bin", "A");
        const std::string other = Write("b.bin", std::string(40, 'b'));
        M().RunFile(path);
        // The menu command and the tool button give new, empty windows.
        M().Command(cmd::NewHexViewer)->trigger();
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("New Hex Viewer"));
        auto* bar = M().findChild<QToolBar*>(QStringLiteral("FileToolBar"));
        QAction* newHex = M().Command(cmd::NewHexViewer);
        QTest::mouseClick(bar->widgetForAction(newHex), Qt::LeftButton);
        QCOMPARE(HexWindows(), 3);
        TfrmHex* w = Active();
        QCOMPARE(w->Caption(), std::string("Untitled"));
        QCOMPARE(w->Model()->rowCount(), 1); // one empty row
        QCOMPARE(Cell(w, 0, 0), QString());

        // Saving an empty window writes the head alone.
        script_.files = {Path("empty.txt")};
        w->ChooseTextFileToSave();
        QCOMPARE(Read(Path("empty.txt")), HexDumpText("", ""));

        // Open...: a file another window shows is refused; the window stays as it was.
        script_.files = {path, Path("missing.bin"), other};
        w->ChooseFileToOpen();
        QCOMPARE(script_.errors.back(), "ERROR: File is already opened [" + path + "]!");
        QCOMPARE(w->Caption(), std::string("Untitled"));
        w->ChooseFileToOpen(); // no such file: nothing
        QCOMPARE(script_.errors.size(), std::size_t(1));
        QCOMPARE(w->Caption(), std::string("Untitled"));
        w->ChooseFileToOpen();
        QCOMPARE(w->Caption(), other);
        QCOMPARE(w->Model()->rowCount(), 3);
        QCOMPARE(script_.dialogs.back().caption, QStringLiteral("Open File..."));
        QCOMPARE(script_.dialogs.back().folder, Dir());

        // Over 1 GiB: refused, and the window keeps the file it shows.
        const std::string big = Path("big.bin");
        { std::ofstream(big, std::ios::binary).put('\0'); }
        fs::resize_file(big, kHexMaxFileSize + 1);
        script_.files = {big};
        w->ChooseFileToOpen();
        QCOMPARE(script_.errors.back(), "ERROR: File is too large [" + big + "]!");
        QCOMPARE(w->Caption(), other);
        QCOMPARE(w->Model()->rowCount(), 3);
        QCOMPARE(w->Doc().Data(), std::string(40, 'b'));
        // Through RunFile the new window is left empty and untitled.
        M().RunFile(big);
        QCOMPARE(script_.errors.back(), "ERROR: File is too large [" + big + "]!");
        QCOMPARE(Active()->Caption(), std::string("Untitled"));
        QCOMPARE(Active()->Model()->rowCount(), 1);
    }

    void layoutAndDialogs() {
        M().Command(cmd::NewHexViewer)->trigger();
        TfrmHex* w = Active();
        QVERIFY(w);
        // Tool button hints.
        const std::pair<const char*, const char*> buttons[] = {
            {"ToolButton2", "Open..."}, {"ToolButton5", "Save As Text File..."}};
        for (const auto& [name, hint] : buttons) {
            auto* a = w->findChild<QAction*>(QString::fromLatin1(name));
            QVERIFY2(a, name);
            QCOMPARE(a->toolTip(), QString::fromLatin1(hint));
        }
        // Column widths and titles, and the row height.
        QTableView* grid = w->Grid();
        for (int c = 0; c < 18; ++c) {
            const int width = c == 0 ? 80 : c == 17 ? 140 : 32;
            const QString title =
                c == 0    ? QStringLiteral("OFFSET")
                : c == 17 ? QStringLiteral("ASCII")
                          : QStringLiteral("+%1").arg(c - 1, 2, 16, QLatin1Char('0')).toUpper();
            QCOMPARE(grid->columnWidth(c), width);
            QCOMPARE(w->Model()->headerData(c, Qt::Horizontal).toString(), title);
        }
        QCOMPARE(grid->verticalHeader()->defaultSectionSize(), 16);
        QCOMPARE(grid->rowHeight(0), 16);

        // The dialogs: captions, filters, default extension, and the names they start with.
        const std::string path = Write("d.bin", "d");
        script_.files = {path, Path("d.txt")};
        w->ChooseFileToOpen();
        w->ChooseTextFileToSave();
        script_.files = {std::nullopt, std::nullopt};
        w->ChooseFileToOpen();
        w->ChooseTextFileToSave();
        struct Expect {
            const char* caption;
            std::string fileName;
            const char* filter;
            const char* suffix;
        };
        const Expect expected[] = {
            {"Open File...", "", "All Files (*.*)|*.*", ""},
            {"Save As Text File...", "", "Text Files (*.txt)|*.txt|All Files (*.*)|*.*", "txt"},
            {"Open File...", path, "All Files (*.*)|*.*", ""},
            {"Save As Text File...", Path("d.txt"), "Text Files (*.txt)|*.txt|All Files (*.*)|*.*",
             "txt"},
        };
        QCOMPARE(script_.dialogs.size(), std::size(expected));
        for (std::size_t k = 0; k < std::size(expected); ++k) {
            const FileDialogSpec& d = script_.dialogs[k];
            QCOMPARE(d.caption, QString::fromLatin1(expected[k].caption));
            QCOMPARE(d.fileName, expected[k].fileName);
            QCOMPARE(d.filter, std::string(expected[k].filter));
            QCOMPARE(d.defaultSuffix, QString::fromLatin1(expected[k].suffix));
        }
        QCOMPARE(w->Caption(), path);
        QVERIFY(script_.errors.empty());
    }
};

QTEST_MAIN(HexViewerTest)
#include "hexviewer_test.moc"
