// The main window's shell: its menu tree, tool bars, list menus and the project box's and
// about window's controls.
#include "MainWindowFixture.h"
#include "TfrmAbout.h"
#include "TfrmMain.h"
#include "asmLibFile.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>
#include <fstream>

using namespace ide;

namespace {

// One line per visible item: indentation by depth, the caption, the shortcut after a tab,
// "[x]" or "[ ]" for a check item, "(off)" when disabled; "-" for a separator.
QString MenuTree(const QList<QAction*>& actions, int depth) {
    QString out;
    for (const QAction* a : actions) {
        if (!a->isVisible()) continue;
        out += QString(depth * 2, ' ');
        if (a->isSeparator()) {
            out += QStringLiteral("-\n");
            continue;
        }
        out += a->text();
        if (!a->shortcut().isEmpty()) out += QStringLiteral("\t") + a->shortcut().toString();
        if (a->isCheckable())
            out += a->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]");
        if (!a->isEnabled()) out += QStringLiteral(" (off)");
        out += '\n';
        if (a->menu()) out += MenuTree(a->menu()->actions(), depth + 1);
    }
    return out;
}

// One line per tool bar: its buttons by hint, "|" between groups, a drop-down's items in
// brackets, "(off)" for a disabled button.
QString ToolBarLine(const QToolBar* bar) {
    QStringList items;
    for (QAction* a : bar->actions()) {
        if (!a->isVisible()) continue;
        if (a->isSeparator()) {
            items << QStringLiteral("|");
            continue;
        }
        QWidget* w = bar->widgetForAction(a);
        if (auto* box = qobject_cast<QComboBox*>(w)) {
            items << QStringLiteral("<address>") + (box->isEnabled() ? "" : " (off)");
            continue;
        }
        auto* button = qobject_cast<QToolButton*>(w);
        QAction* shown = button && button->defaultAction() ? button->defaultAction() : a;
        QString item = shown->toolTip();
        if (button && button->menu()) {
            QStringList drop;
            for (QAction* d : button->menu()->actions()) drop << d->text();
            item += QStringLiteral(" [") + drop.join(QStringLiteral(", ")) + "]";
        }
        if (!shown->isEnabled()) item += QStringLiteral(" (off)");
        items << item;
    }
    return bar->objectName() + QStringLiteral(": ") + items.join(QStringLiteral("; "));
}

} // namespace

class MenusTest : public QObject, MainWindowFixture {
    Q_OBJECT

    void Refresh() {
        M().RequestRefresh();
        M().UpdateControls();
    }

  private slots:
    void init() { StartMain(); }
    void cleanup() { StopMain(); }

    void menuTreeAndToolBars() {
        Refresh();
        // Commands whose windows come later are there but disabled; list menus are empty; with no
        // document the commands on documents (the browser commands too) are off.
        const QString expected = QStringLiteral(R"(&File
  &New
    &Source	Ctrl+N
    &TextPad
    &Hex Viewer
    &Image
  &Open...	Ctrl+O
  &Reopen (off)
  New From Template...
  -
  &Save	Ctrl+S (off)
  Save As... (off)
  Save As Template... (off)
  -
  &Close (off)
  Close All (off)
  -
  &Print...	Ctrl+P (off)
  Printer Setup...
  -
  E&xit
&Edit
  &Undo	Ctrl+Z (off)
  &Redo	Ctrl+Y (off)
  -
  Cu&t	Ctrl+X (off)
  &Copy	Ctrl+C (off)
  &Paste	Ctrl+V (off)
  &Delete	Del (off)
  -
  Select &All (off)
  -
  &Find...	F3 (off)
  Replace... (off)
&Project
  New Project...
  Open Project...
  Save Project
  Save Project As...
  -
  Select &Main Source...
  Select &Initial Data Source...
  Select &End Data Source...
  Set &Output File...
  &Add File...
  &File Filters...
  -
  &Build...	F5
  &Run	F6
  Run [.&com]	F7
  &Info...
  Clear Memory
  -
  Packages
    &Create Package...
    &Extract...
WebBrowser
  &New Web Browser
  -
  Go &Back (off)
  Go &Forward (off)
  &Stop (off)
  &Refresh (off)
  Go &Home (off)
  Search &Web (off)
  -
  Offline [ ]
Favorites
  Add To Favorites (off)
  -
  -
  -
&Tools
  &Config...
  Save Config
  Compiler Editor...
  File E&xtensions...
  File &Encryptor...
  &DPF Converter...
  -
  -
  -
&Window
  &Cascade
  &Tile
  Arrange &Icons
  -
  Project Box [x]
  To-Do List [ ]
  -
&Help
  &Help System...	F1
  Help (&PDF)
  Create &Instructions (PDF)
  &License...
  -
  Visit &Web Site
  ZELTO Forum
  &Contact Author
  -
  &About...
)");
        QCOMPARE(MenuTree(M().menuBar()->actions(), 0), expected);

        const QStringList bars = {
            "FileToolBar: New Source (Ctrl + N); New Hex Viewer; New Image; "
            "Open... (Ctrl + O) [&Open...]; Save... (Ctrl + S) [&Save, Save As...] (off); "
            "Print... (Ctrl + P) (off)",
            "EditToolBar: Undo (Ctrl + Z) (off); Redo (Ctrl + Y) (off); Cut (Ctrl + X) (off); "
            "Copy (Ctrl + C) (off); Paste (Ctrl + V) (off); Delete (Del) (off); "
            "Find... (F3) (off)",
            "ProjectToolBar: New Project...; Open Project...; Save Project; |; Build... (F5); "
            "Run (F6) [&Run, Run [.&com]]; Project Info...; File Filters...; "
            "Compiler Editor...; Create Project Package...; Extract Project Package...",
            "ToolsToolBar: File Encryptor...; DPF Converter...",
            "WindowToolBar: Cascade; Tile; Arrange Icons",
            "HelpToolBar: Help System... (F1); ZELTO Forum",
            "BrowserToolBar: Go Back (off); Go Forward (off); Stop (off); Refresh (off); "
            "Go Home (off); Search Web (off); <address>; Go!",
            // The to-do panel's commands; those that need a row wait for one.
            "ToDoToolBar: Add Action; Edit Action... (off); Delete Action (off); "
            "Change Status (off)",
            // The project box's second Build button and project commands.
            "ProjectBoxToolBar: Build... (F5); Project Info...; "
            "Create Project Package...; Extract Project Package...",
            // The "Files" tab: the file commands wait for a selected file, pasting for a held
            // one.
            "FilesToolBar1: Make Folder...; Delete selected Folder; |; "
            "Extract Project Package...; Install Library...; |; Update Folder List",
            "FilesToolBar2: Open selected File (off); |; Force Run selected File (off); |; "
            "Rename selected File... (off); Delete selected File (off); "
            "\"Real\"-Delete selected File (off)",
            "FilesToolBar3: Cut File (off); Copy File (off); Paste File (off); |; "
            "Update File List",
            // The "Lib" tab's commands.
            "LibToolBar: Create Library...; Edit Library...; |; Remove Library; |; "
            "Open Library; |; Install Library...",
        };
        QStringList actual;
        for (auto* bar : M().findChildren<QToolBar*>()) actual << ToolBarLine(bar);
        QCOMPARE(actual, bars);

        // A window's commands open the kind of window registered for them.
        M().SetDocumentFactory(kHexViewer,
                               [](MainWindowHooks&) { return new TDocWindow(kHexViewer); });
        QVERIFY(Action("New1")->isEnabled());
        QVERIFY(Action("HexEdit1")->isEnabled());
        Action("HexEdit1")->trigger();
        QCOMPARE(M().GetWindowID(), int(kHexViewer));
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("New Hex Viewer"));
    }

    void listMenus() {
        const std::string marker = Dir() + "/ran";
        const std::string tool = Dir() + "/tool.run";
        std::ofstream(tool) << "#!/bin/sh\necho ran > '" << marker << "'\n";
        std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
        M().Project().mainSource = "main.asm";
        M().Project().fileName = Dir() + "/one.zpj";
        M().SaveProject(); // a saved project is a recent one
        M().StatusTick();
        QCOMPARE(Action("recp11")->text(), QString::fromStdString("A. " + Dir() + "/one.zpj"));
        M().Cfg().RecentFiles[0] = tool;
        M().Cfg().Tools[1] = {"", tool, 35};
        M().Cfg().Favorites[2] = {"", "https://example.org/"};
        M().Cfg().Favorites[3] = {"Site", "https://example.net/"};
        Refresh();

        QVERIFY(Action("Reopen1")->isEnabled());
        QCOMPARE(Action("recp11")->text(), QString::fromStdString("A. " + Dir() + "/one.zpj"));
        QVERIFY(!Action("recp21")->isVisible());
        QCOMPARE(Action("rec11")->text(), QString::fromStdString("1. " + tool));
        QVERIFY(!Action("ool1")->isVisible());
        QCOMPARE(Action("ool2")->text(), QString::fromStdString(tool));
        QCOMPARE(Action("Fav3")->text(), QStringLiteral("https://example.org/"));
        QCOMPARE(Action("Fav4")->text(), QStringLiteral("Site"));
        QVERIFY(Action("Fav4")->isEnabled()); // web windows exist
        M().SetDocumentFactory(kWebWindow,
                               [](MainWindowHooks&) { return new TDocWindow(kWebWindow); });
        QVERIFY(Action("Fav4")->isEnabled());

        M().Project().mainSource.clear();
        Action("recp11")->trigger();
        QCOMPARE(M().Project().fileName, Dir() + "/one.zpj");
        QCOMPARE(M().Project().mainSource, std::string("main.asm"));
        Action("ool2")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(marker), 5000);
        Action("Fav4")->trigger();
        QCOMPARE(M().GetWindowID(), int(kWebWindow));
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Go To [https://example.net/]..."));

        // The Window list: the active window first, with the check mark.
        Refresh();
        QCOMPARE(Action("Win1")->text(), QStringLiteral("1. https://example.net/"));
        QVERIFY(Action("Win1")->isChecked());
        QVERIFY(!Action("Win2")->isVisible());
        QVERIFY(script_.errors.empty());
    }

    // The Reopen submenu's separator stands only between two lists that both have entries.
    void reopenSeparatorOnlyBetweenTwoLists() {
        const std::string project = Dir() + "/one.zpj";
        const std::string file = Dir() + "/a.asm";
        struct Case {
            bool project, file;
            QString tree;
        };
        const QString p = QString::fromStdString("A. " + project + "\n");
        const QString f = QString::fromStdString("1. " + file + "\n");
        const Case cases[] = {
            {true, false, p},
            {false, true, f},
            {true, true, p + "-\n" + f},
            {false, false, {}},
        };
        for (const Case& c : cases) {
            M().Cfg().RecentProjects[0] = c.project ? project : std::string();
            M().Cfg().RecentFiles[0] = c.file ? file : std::string();
            Refresh();
            QCOMPARE(MenuTree(Action("Reopen1")->menu()->actions(), 0), c.tree);
            QCOMPARE(Action("Reopen1")->isEnabled(), c.project || c.file);
        }
    }

    void helpCommands() {
        M().Cfg().DirCfg.helpdir = Dir() + "/Help";
        Action("HelpPDF1")->trigger();
        QCOMPARE(script_.errors.back(), "ERROR: File not found [" + Dir() + "/Help/help.pdf]!");
        Action("CreateInstructionsPDF1")->trigger();
        QCOMPARE(script_.errors.back(), "ERROR: File not found [" + Dir() + "/Help/instr.pdf]!");
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Create Processor Instructions (PDF)..."));

        std::string loaded;
        M().SetDocumentFactory(kWebWindow, [&loaded](MainWindowHooks&) {
            struct Web : TDocWindow {
                explicit Web(std::string& l) : TDocWindow(kWebWindow), loaded(l) {}
                bool LoadFile(const std::string& path) override {
                    loaded = path;
                    return true;
                }
                std::string& loaded;
            };
            return new Web(loaded);
        });
        QCOMPARE(Action("HelpSystem1")->shortcut(), QKeySequence(Qt::Key_F1));
        Action("HelpSystem1")->trigger();
        QCOMPARE(loaded, Dir() + "/Help/index.html");
        Action("License1")->trigger();
        QCOMPARE(loaded, Dir() + "/Help/licindex.html");
        Action("ZELTOForum1")->trigger();
        QVERIFY(QString::fromStdString(loaded).endsWith(QStringLiteral("/index.cgi?board=zelto")));
        auto* box = M().findChild<QComboBox*>(QStringLiteral("ComboBoxEx1"));
        QVERIFY(box->isEnabled());
        box->setEditText(QStringLiteral("https://example.com/page"));
        Action("ToolButton54")->trigger(); // Go!
        QCOMPARE(loaded, std::string("https://example.com/page"));
    }

    void arrangeIconsLinesUpMinimizedWindows() {
        M().SetDocumentFactory(kHexViewer,
                               [](MainWindowHooks&) { return new TDocWindow(kHexViewer); });
        std::vector<QMdiSubWindow*> windows;
        for (int i = 0; i < 3; ++i) {
            Action("HexEdit1")->trigger();
            windows.push_back(M().MdiArea()->activeSubWindow());
        }
        windows[0]->showMinimized();
        windows[2]->showMinimized();
        windows[0]->move(50, 40);
        windows[2]->move(120, 10);
        windows[1]->showNormal();
        windows[1]->setGeometry(30, 30, 200, 150);
        Action("ArrangeIcons1")->trigger();
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Arrange Icons"));
        const int bottom = M().MdiArea()->viewport()->height();
        QCOMPARE(windows[0]->geometry().topLeft(), QPoint(0, bottom - windows[0]->height()));
        QCOMPARE(windows[2]->geometry().topLeft(),
                 QPoint(windows[0]->width(), bottom - windows[2]->height()));
        // A window that is not minimized stays where it is.
        QCOMPARE(windows[1]->geometry(), QRect(30, 30, 200, 150));
    }

    void libraryWindowDisablesClose() {
        const std::string lib = Dir() + "/l.zlb";
        std::ofstream(lib, std::ios::binary) << LibraryFileBytes(TLibContent{});
        M().RunFile(lib);
        Refresh();
        QCOMPARE(M().GetWindowID(), int(kLibraryWindow));
        for (const char* name :
             {"Close1", "CloseAll1", "Save1", "SaveAs1", "Print1", "Undo1", "Find1"})
            QVERIFY2(!Action(name)->isEnabled(), name);
        QCOMPARE(M().StatusText(1, 3), QString());
        // Another kind of window lets them close again.
        M().SetDocumentFactory(kHexViewer,
                               [](MainWindowHooks&) { return new TDocWindow(kHexViewer); });
        Action("HexEdit1")->trigger();
        Refresh();
        QVERIFY(Action("Close1")->isEnabled());
        QVERIFY(Action("CloseAll1")->isEnabled());
        QVERIFY(script_.errors.empty());
    }

    void projectBoxHideButton() {
        auto* hide = M().findChild<QToolButton*>(QStringLiteral("BitBtn1"));
        QCOMPARE(hide->text(), QStringLiteral("-"));
        QCOMPARE(hide->toolTip(), QStringLiteral("Hide"));
        QTest::mouseClick(hide, Qt::LeftButton);
        QVERIFY(!hide->isVisible());
        QVERIFY(!Action("ProjectBox1")->isChecked());
        QVERIFY(!M().Cfg().EditorCfg.projbox);
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Project Box: OFF"));
        Action("ProjectBox1")->trigger();
        QVERIFY(hide->isVisible());
        QVERIFY(M().Cfg().EditorCfg.projbox);
    }

    void aboutWindowAuthorTab() {
        auto* tabs = M().About()->findChild<QTabWidget*>();
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(1), QStringLiteral("Author"));
        QStringList hints;
        for (auto* label : tabs->widget(1)->findChildren<QLabel*>())
            if (!label->toolTip().isEmpty()) {
                hints << label->toolTip();
                QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
            }
        QCOMPARE(hints, (QStringList{"Web Site", "E-Mail"}));
    }
};

QTEST_MAIN(MenusTest)
#include "menus_test.moc"
