// The "Files" tab on the offscreen platform, in a scratch folder: folders and files made,
// renamed, filtered, pasted and deleted through its commands, and a wipe-delete running in its
// worker while the window goes on working.
#include "FilesTab.h"
#include "MainWindowFixture.h"
#include "TfrmAbout.h"
#include "TfrmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <set>

using namespace ide;
namespace fs = std::filesystem;

class FileBrowserTest : public QObject, MainWindowFixture {
    Q_OBJECT

    FilesTab& F() { return *M().findChild<FilesTab*>(); }
    QAction* Command(const char* name) {
        auto* a = F().findChild<QAction*>(QString::fromLatin1(name));
        if (!a) qWarning("no action %s", name);
        return a;
    }
    std::vector<std::string> Listed() { return F().Files()->Names(); }
    std::vector<std::string> FoldersListed() {
        std::vector<std::string> out;
        for (int r = 0; r < F().FolderList()->count(); ++r)
            out.push_back(F().FolderList()->item(r)->text().trimmed().toStdString());
        return out;
    }
    // Runs a command whose worker must end, and waits for the end.
    void RunAndWait(const char* command) {
        QSignalSpy done(&F(), &FilesTab::workerDone);
        Command(command)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 20000);
    }

  private slots:
    void init() {
        StartMain(Answer::Cancel);
        fs::create_directory(Path("work"));
        // The browser starts at the root folder.
        QCOMPARE(F().Folder(), M().Cfg().DirCfg.rootdir);
        F().SetFolder(Path("work"));
    }
    void cleanup() { StopMain(); }

    void foldersAreMadeAndDeleted() {
        QCOMPARE(M().Cfg().DirCfg.curdir, Path("work"));
        QCOMPARE(F().FolderLabel()->text().toStdString(), Path("work"));
        script_.inputs = {std::string("Sub"), std::string("sub"), std::nullopt};
        for (int i = 0; i < 3; ++i) Command("ToolButton4")->trigger();
        QVERIFY(fs::is_directory(Path("work/Sub")));
        // A taken name (by folding case), and a cancelled box, which makes nothing.
        QCOMPARE(script_.errors, std::vector<std::string>{"ERROR: Could not Make Folder!"});
        QCOMPARE(script_.questions.front(), std::string("Make Folder / Enter Folder Name:"));
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Make Folder..."));
        QCOMPARE(FoldersListed().back(), std::string("Sub"));
        // The way down from the root, then the folder's own folders.
        QCOMPARE(FoldersListed().front(), std::string("/"));
        QCOMPARE(FoldersListed()[FoldersListed().size() - 2], std::string("work"));

        // Into the new folder by the folder list, then deleted: the list moves to the parent.
        auto* list = F().FolderList();
        emit list->itemActivated(list->item(list->count() - 1));
        QCOMPARE(F().Folder(), Path("work/Sub"));
        Command("ToolButton5")->trigger(); // answered No
        QVERIFY(fs::is_directory(Path("work/Sub")));
        script_.answers = {Answer::Yes};
        Command("DeleteselectedFolder1")->trigger();
        QCOMPARE(script_.questions.back(), "Do you want to delete [" + Path("work/Sub") + "]?");
        QVERIFY(!fs::exists(Path("work/Sub")));
        QCOMPARE(F().Folder(), Path("work"));
        QCOMPARE(fs::current_path().string(), Path("work"));

        // A folder that is not empty stays, and so does the root.
        fs::create_directories(Path("work/Full/inner"));
        F().SetFolder(Path("work/Full"));
        script_.answers = {Answer::Yes, Answer::Yes};
        Command("ToolButton5")->trigger();
        QCOMPARE(script_.errors.back(),
                 "ERROR: Could not Delete Folder [" + Path("work/Full") + "]!");
        QCOMPARE(F().Folder(), Path("work/Full"));
        F().SetFolder("/");
        Command("ToolButton5")->trigger();
        QCOMPARE(script_.errors.back(), std::string("ERROR: Can not Delete drive [/]!"));
        QCOMPARE(F().Folder(), std::string("/"));

        // The package and library commands from the tab's tool bar (their dialogs cancelled).
        QVERIFY(F().ExtractPackageAction()->isEnabled());
        F().ExtractPackageAction()->trigger();
        QCOMPARE(script_.dialogs.back().caption, QStringLiteral("Select Package To Extract..."));
        QVERIFY(F().InstallLibraryAction()->isEnabled());
        F().InstallLibraryAction()->trigger();
        QCOMPARE(script_.dialogs.back().caption, QStringLiteral("Install Library..."));
    }

    void filesAreFilteredRenamedPastedAndDeleted() {
        Write("work/a.txt", "A");
        Write("work/b.TXT", "B");
        Write("work/main.asm", "M");
        Command("ToolButton20")->trigger(); // Update File List
        QCOMPARE(Listed(), (std::vector<std::string>{"a.txt", "b.TXT", "main.asm"}));
        QVERIFY(!Command("ToolButton8")->isEnabled()); // nothing selected
        QVERIFY(!Command("ToolButton18")->isEnabled());
        QCOMPARE(F().ClipboardIndicator()->toolTip(),
                 QStringLiteral("[No File is selected] (Cut/Copy)"));

        // The filter matches without regard to case.
        F().ApplyFilter(QStringLiteral("*.txt"));
        QCOMPARE(Listed(), (std::vector<std::string>{"a.txt", "b.TXT"}));
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Change Filter"));
        // Refilled from the file types, the box starts again at "*.*", and so does the list.
        F().RefreshFilters();
        QCOMPARE(F().Filter()->currentText(), QStringLiteral("*.*"));
        QCOMPARE(Listed().size(), std::size_t(3));
        F().ApplyFilter(QStringLiteral("*.txt"));
        F().ApplyFilter(QStringLiteral("*.*"));

        // A click selects as SelectFile does.
        auto* tabs = M().findChild<QTabWidget*>();
        tabs->setCurrentWidget(&F());
        QListView* view = F().FileList();
        QTRY_VERIFY(view->isVisible());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(F().Files()->index(2)).center());
        QCOMPARE(F().SelectedPath(), Path("work/main.asm"));
        QCOMPARE(F().FileLabel()->text(), QStringLiteral("main.asm"));
        QVERIFY(Command("ToolButton13")->isEnabled());

        F().SelectFile("a.txt");
        QCOMPARE(F().SelectedPath(), Path("work/a.txt"));
        // Force Open: the file as text in a TextPad, whatever its type.
        Command("ForceOpenselectedFile1")->trigger();
        QCOMPARE(M().StatusText(1, 2).toStdString(),
                 "Force Open selected File [" + Path("work/a.txt") + "]...");
        QCOMPARE(M().GetWindowID(), int(kTextPad));
        QCOMPARE(qobject_cast<TDocWindow*>(M().MdiArea()->activeSubWindow())->Caption(),
                 Path("work/a.txt"));
        M().MdiArea()->closeAllSubWindows();
        QCOMPARE(F().FileLabel()->text(), QStringLiteral("a.txt"));
        QVERIFY(Command("ToolButton8")->isEnabled());
        QVERIFY(Command("RenameselectedFile1")->isEnabled());

        // Renaming never replaces: an existing name, by folding case, is refused.
        script_.inputs = {std::string("B.txt"), std::nullopt, std::string("c.txt")};
        Command("ToolButton12")->trigger();
        QCOMPARE(script_.errors, std::vector<std::string>{"ERROR: Could not rename file [a.txt]!"});
        QCOMPARE(script_.questions.back(), std::string("Rename File / Enter new name:"));
        Command("ToolButton12")->trigger(); // cancelled: the name itself comes back
        QCOMPARE(script_.errors.size(), std::size_t(1));
        Command("ToolButton12")->trigger();
        QCOMPARE(Listed(), (std::vector<std::string>{"b.TXT", "c.txt", "main.asm"}));
        QCOMPARE(Read(Path("work/b.TXT")), std::string("B"));

        // Copy twice into the same folder, then cut into a folder below.
        F().SelectFile("c.txt");
        Command("ToolButton17")->trigger();
        QCOMPARE(F().ClipboardIndicator()->toolTip().toStdString(), Path("work/c.txt") + " (Copy)");
        QVERIFY(Command("PasteFile1")->isEnabled());
        RunAndWait("ToolButton18");
        RunAndWait("PasteFile1");
        QCOMPARE(Listed(), (std::vector<std::string>{"b.TXT", "c.txt", "Copy of c (1).txt",
                                                     "Copy of c (2).txt", "main.asm"}));
        QCOMPARE(M().Cfg().EditorCfg.clipmode, 2);
        F().SelectFile("main.asm");
        Command("CutFile1")->trigger();
        fs::create_directory(Path("work/to"));
        F().SetFolder(Path("work/to"));
        RunAndWait("ToolButton18");
        QCOMPARE(Listed(), std::vector<std::string>{"main.asm"});
        QVERIFY(!fs::exists(Path("work/main.asm")));
        QCOMPARE(M().Cfg().EditorCfg.clipmode, 0);
        QVERIFY(!Command("ToolButton18")->isEnabled());

        // Delete: No keeps the file; Yes deletes it in the worker.
        F().SelectFile("main.asm");
        Command("ToolButton13")->trigger();
        QCOMPARE(script_.questions.back(),
                 "Do you want to Delete [" + Path("work/to/main.asm") + "]?");
        QVERIFY(fs::exists(Path("work/to/main.asm")));
        script_.answers = {Answer::Yes};
        RunAndWait("DeleteselectedFile1");
        QVERIFY(!fs::exists(Path("work/to/main.asm")));
        QVERIFY(Listed().empty());
        QCOMPARE(F().FileLabel()->text(), QString());
        QCOMPARE(script_.errors.size(), std::size_t(1));

        // A clipboard file deleted meanwhile: reported, and the clipboard emptied.
        F().SetFolder(Path("work"));
        F().SelectFile("b.TXT");
        Command("ToolButton17")->trigger();
        fs::remove(Path("work/b.TXT"));
        Command("ToolButton18")->trigger();
        QCOMPARE(script_.errors.back(), "ERROR: File not found [" + Path("work/b.TXT") + "]!");
        QCOMPARE(M().Cfg().EditorCfg.clipmode, 0);
        QVERIFY(!F().Busy());
    }

    void wipeRunsInItsWorkerWhileTheWindowWorks() {
        // Large enough that its passes, each flushed to the disk, take a while.
        {
            std::ofstream out(Path("work/secret.bin"), std::ios::binary);
            const std::string block(1 << 20, 'S');
            for (int i = 0; i < 96; ++i) out << block;
        }
        Write("work/other.txt", "o");
        F().ReadFileList();
        M().Cfg().EditorCfg.realdelcnt = 3;
        F().SelectFile("secret.bin");

        // What the window shows while the worker runs, seen from the user-interface thread.
        struct Seen {
            int ticks = 0;
            std::set<int> percents;
            std::set<std::string> labels;
            bool commandsOff = true;
            bool barShown = false;
        } seen;
        QTimer probe;
        probe.setInterval(5);
        connect(&probe, &QTimer::timeout, this, [&] {
            if (!F().Busy()) return;
            ++seen.ticks;
            seen.percents.insert(F().Progress()->value());
            seen.labels.insert(F().FileLabel()->text().toStdString());
            seen.commandsOff = seen.commandsOff && !Command("ToolButton14")->isEnabled() &&
                               !Command("ToolButton8")->isEnabled() &&
                               !Command("PasteFile1")->isEnabled();
            seen.barShown = seen.barShown || !F().Progress()->isHidden();
        });
        probe.start();

        script_.answers = {Answer::Yes};
        QSignalSpy done(&F(), &FilesTab::workerDone);
        QElapsedTimer clock;
        clock.start();
        Command("ToolButton14")->trigger();
        const qint64 returned = clock.elapsed();
        QCOMPARE(script_.questions.back(),
                 "Do you want to \"Real\"-Delete [" + Path("work/secret.bin") + "]?");
        QVERIFY(F().Busy());
        QVERIFY(!M().close()); // the main window waits for the wipe
        // A selection change during the wipe shows that it runs.
        F().SelectFile("other.txt");
        QCOMPARE(F().FileLabel()->text(), QStringLiteral("\"Real\"-Deleting..."));
        QVERIFY(!Command("ToolButton13")->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 60000);
        const qint64 took = clock.elapsed();
        probe.stop();

        QVERIFY2(
            returned < took / 2,
            qPrintable(
                QStringLiteral("command returned after %1 ms of %2 ms").arg(returned).arg(took)));
        qInfo("wipe of 96 MB, 3 passes: %lld ms, the command returned after %lld ms, %d ticks",
              took, returned, seen.ticks);
        QVERIFY(seen.ticks > 1);
        QVERIFY(seen.percents.size() > 1);
        QVERIFY(seen.commandsOff);
        QVERIFY(seen.barShown);
        QVERIFY(seen.labels.count("Deleting [3 of 3]...") == 1 ||
                seen.labels.count("\"Real\"-Deleting...") == 1);
        QVERIFY(!fs::exists(Path("work/secret.bin")));
        QVERIFY(script_.errors.empty());
        QVERIFY(F().Progress()->isHidden());
        QCOMPARE(Listed(), std::vector<std::string>{"other.txt"});
        QVERIFY(Command("ToolButton14")->isEnabled()); // other.txt is selected
        QVERIFY(!F().Busy());
    }

    void previewFollowsTheSelection() {
        Write("work/note.txt", "hello\x01");
        F().ReadFileList();
        M().Cfg().EditorCfg.prew = 640;
        M().Cfg().EditorCfg.preh = 480;
        F().SelectFile("note.txt");
        QCOMPARE(F().Preview()->Shown(), std::string());
        F().PreviewBox()->click();
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Enable Preview"));
        QCOMPARE(F().Preview()->size(), QSize(640, 480));
        QCOMPARE(F().Preview()->Shown(), Path("work/note.txt"));
        QCOMPARE(F().Preview()->findChild<QLabel*>()->text(), QStringLiteral("hello."));
        // A long file: its start, bounded.
        std::string lines;
        for (int i = 0; lines.size() < 100000; ++i) lines += "line " + std::to_string(i) + "\n";
        Write("work/long.txt", lines);
        F().ReadFileList();
        F().SelectFile("long.txt");
        const QString shown = F().Preview()->findChild<QLabel*>()->text();
        QVERIFY(shown.startsWith(QStringLiteral("line 0\nline 1\n")));
        QCOMPARE(shown.size(), 64 * 1024);
        F().PreviewBox()->click();
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Disable Preview"));
        QCOMPARE(F().Preview()->size(), QSize(240, 100));
    }

    // Texts of a bar or popup in order, "-" for a separator.
    static std::vector<std::string> Texts(const QList<QAction*>& actions, bool hints) {
        std::vector<std::string> out;
        for (QAction* a : actions)
            out.push_back(a->isSeparator() ? "-"
                                           : (hints ? a->toolTip() : a->text()).toStdString());
        return out;
    }

    void commandsTextsAndMessages() {
        using Texts_ = std::vector<std::string>;
        auto* bar1 = F().findChild<QToolBar*>(QStringLiteral("FilesToolBar1"));
        QCOMPARE(
            Texts(bar1->actions(), true),
            (Texts_{"Make Folder...", "Delete selected Folder", "-", "Extract Project Package...",
                    "Install Library...", "-", "Update Folder List"}));
        // Tool bar 2 in two rows; the break stands for its separator after the fifth.
        Texts_ bar2 =
            Texts(F().findChild<QToolBar*>(QStringLiteral("FilesToolBar2"))->actions(), true);
        bar2.push_back("-");
        const Texts_ bar3 =
            Texts(F().findChild<QToolBar*>(QStringLiteral("FilesToolBar3"))->actions(), true);
        bar2.insert(bar2.end(), bar3.begin(), bar3.end());
        QCOMPARE(bar2, (Texts_{"Open selected File", "-", "Force Run selected File", "-",
                               "Rename selected File...", "Delete selected File",
                               "\"Real\"-Delete selected File", "-", "Cut File", "Copy File",
                               "Paste File", "-", "Update File List"}));
        QCOMPARE(
            Texts(F().FolderList()->actions(), false),
            (Texts_{"&Make Folder...", "&Delete selected Folder", "-", "&Update Folder List"}));
        auto* popup = F().findChild<QMenu*>(QStringLiteral("PopupMenu6"));
        QCOMPARE(Texts(popup->actions(), false),
                 (Texts_{"&Open selected File", "-", "&Force Run selected File",
                         "Force Open selected File", "-", "&Rename selected File...",
                         "&Delete selected File", "\"&Real\"-Delete selected File", "-",
                         "Cu&t File", "&Copy File", "&Paste File", "-", "&Update File List"}));
        QCOMPARE(F().PreviewBox()->text(), QStringLiteral("Enable Preview"));
        QCOMPARE(F().PreviewBox()->toolTip(), QStringLiteral("Enable Preview"));
        QCOMPARE(F().Filter()->toolTip(), QStringLiteral("Filter"));
        QCOMPARE(F().Filter()->itemText(0), QStringLiteral("*.*"));

        // Each command's message, with no file selected and every question answered No or
        // cancelled: nothing else happens.
        Write("work/keep.txt", "k");
        F().ReadFileList();
        F().SelectFile("");
        struct Case {
            void (FilesTab::*command)();
            const char* message;
        };
        const Case cases[] = {
            {&FilesTab::MakeFolder, "Make Folder..."},
            {&FilesTab::DeleteSelectedFolder, "Delete selected Folder"},
            {&FilesTab::UpdateFolderList, "Update Folder List"},
            {&FilesTab::RenameSelectedFile, "Rename File..."},
            {&FilesTab::DeleteSelectedFile, "Delete selected File"},
            {&FilesTab::RealDeleteSelectedFile, "\"Real\"-Delete selected File"},
            {&FilesTab::CutFile, "Cut File"},
            {&FilesTab::CopyFile, "Copy File"},
            {&FilesTab::PasteFile, "Paste File"},
            {&FilesTab::UpdateFileList, "Update File List"},
        };
        for (const Case& c : cases) {
            (F().*c.command)();
            QCOMPARE(M().StatusText(1, 2), QString::fromLatin1(c.message));
        }
        // Only the folder questions were asked.
        QCOMPARE(script_.questions, (Texts_{"Make Folder / Enter Folder Name:",
                                            "Do you want to delete [" + Path("work") + "]?"}));
        QVERIFY(script_.errors.empty());
        QCOMPARE(M().Cfg().EditorCfg.clipmode, 0);
        QCOMPARE(Listed(), Texts_{"keep.txt"});
        QCOMPARE(F().Folder(), Path("work"));
    }
};

QTEST_MAIN(FileBrowserTest)
#include "filebrowser_test.moc"
