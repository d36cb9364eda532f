// The compiler editor on the offscreen platform: the grid of 64 slots, Store, Delete and the
// spin button on the grid only, "&OK" copying the grid into the slots (and refreshing the New
// Project dialog's list), "&Close" dropping it; Export and Install through scripted dialogs.
#include "MainWindowFixture.h"
#include "TfrmCompilers.h"
#include "TfrmMain.h"
#include "TfrmNewProject.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>

using namespace ide;

class CompilerEditorTest : public QObject, MainWindowFixture {
    Q_OBJECT

    // The editor is a window of its own.
    TfrmCompilers& E() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* editor = qobject_cast<TfrmCompilers*>(w)) return *editor;
        qFatal("no compiler editor");
    }
    QToolButton* Button(const char* name) {
        return E().findChild<QToolButton*>(QString::fromLatin1(name));
    }
    void Click(const char* name) { QTest::mouseClick(Button(name), Qt::LeftButton); }
    QString Cell(int row, int column) {
        auto* item = E().Grid()->item(row, column);
        return item ? item->text() : QString();
    }
    void Type(TfrmCompilers::Box box, const QString& text) {
        QLineEdit* edit = E().EditBox(box);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    void Open() {
        Action(cmd::CompilerEditor)->trigger();
        QVERIFY(E().isVisible());
    }

  private slots:
    void init() {
        StartMain();
        auto& compilers = M().Cfg().Compilers;
        compilers = {};
        compilers[0] = {"ZELTO",     "/i/init.zds", "/e/end.zds", "Src|*.asm",
                        "COM|*.com", "asm",         "x.txt"};
        compilers[4] = {"Other", "/i/o.zds", "", "", "", "inc", ""};
    }
    void cleanup() { StopMain(); }

    void gridShowsTheSlotsAndStoreDeleteSpinChangeOnlyTheGrid() {
        Open();
        QVERIFY(!M().isEnabled());
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Compiler Editor..."));
        QCOMPARE(E().windowTitle(), QStringLiteral("Compiler Editor..."));
        QCOMPARE(E().Grid()->rowCount(), 64);
        QStringList headings;
        for (int c = 0; c < E().Grid()->columnCount(); ++c)
            headings << E().Grid()->horizontalHeaderItem(c)->text();
        QCOMPARE(headings, (QStringList{"#", "Name", "Initial Data", "End Data", "Std. Ext",
                                        "File Filters", "EXE Filters"}));
        QCOMPARE(E().Grid()->columnWidth(1), 160);
        QCOMPARE(Cell(63, 0), QStringLiteral("64"));
        QCOMPARE(E().SelectedRow(), 0);
        QCOMPARE(E().EditBox(TfrmCompilers::NameBox)->text(), QStringLiteral("ZELTO"));
        QCOMPARE(E().EditBox(TfrmCompilers::StdExtBox)->text(), QStringLiteral("asm"));
        QCOMPARE(Cell(0, 5), QStringLiteral("Src|*.asm"));

        // Store into row 3, then move it up twice: the numbers stay, the extra files move.
        E().SelectRow(2);
        Type(TfrmCompilers::NameBox, QStringLiteral("New"));
        Type(TfrmCompilers::StdExtBox, QStringLiteral("s"));
        Click("StoreButton");
        QCOMPARE(Cell(2, 1), QStringLiteral("New"));
        QCOMPARE(Cell(2, 4), QStringLiteral("s"));
        Click("SpinUp");
        QCOMPARE(E().SelectedRow(), 1);
        Click("SpinUp");
        QCOMPARE(E().SelectedRow(), 0);
        QCOMPARE(Cell(0, 0), QStringLiteral("1"));
        QCOMPARE(Cell(0, 1), QStringLiteral("New"));
        QCOMPARE(Cell(1, 1), QStringLiteral("ZELTO"));
        QCOMPARE(E().Rows()[1].extrafile, std::string("x.txt"));
        Click("SpinUp"); // the first row stays
        QCOMPARE(E().SelectedRow(), 0);
        QCOMPARE(E().EditBox(TfrmCompilers::NameBox)->text(), QStringLiteral("New"));
        E().SelectRow(63);
        Click("SpinDown"); // so does the last
        QCOMPARE(E().SelectedRow(), 63);

        E().SelectRow(4);
        Click("DeleteButton");
        QCOMPARE(Cell(4, 1), QString());
        QCOMPARE(Cell(4, 0), QStringLiteral("5"));
        QCOMPARE(E().EditBox(TfrmCompilers::NameBox)->text(), QString());

        // "..." takes a data source from the IDS (or EDS) folder when there is one.
        M().Cfg().DirCfg.idsdir = Dir() + "/IDS";
        M().Cfg().DirCfg.edsdir = Dir() + "/no such folder";
        M().Cfg().DirCfg.curdir = Dir();
        std::filesystem::create_directories(Dir() + "/IDS");
        script_.files = {Dir() + "/IDS/x.zds", Dir() + "/e.zds"};
        Click("BrowseInitial");
        Click("BrowseEnd");
        QCOMPARE(script_.dialogs.size(), std::size_t(2));
        QCOMPARE(script_.dialogs[0].caption, QStringLiteral("Select [Initial Data Source]..."));
        QCOMPARE(script_.dialogs[0].folder, Dir() + "/IDS");
        QCOMPARE(script_.dialogs[1].caption, QStringLiteral("Select [End Data Source]..."));
        QCOMPARE(script_.dialogs[1].folder, Dir());
        QCOMPARE(E().EditBox(TfrmCompilers::InitialBox)->text(),
                 QString::fromStdString(Dir() + "/IDS/x.zds"));
        QCOMPARE(E().EditBox(TfrmCompilers::EndBox)->text(),
                 QString::fromStdString(Dir() + "/e.zds"));

        // "&Close" drops every change.
        Click("CloseButton");
        QVERIFY(!E().isVisible());
        QVERIFY(M().isEnabled());
        QCOMPARE(M().Cfg().Compilers[0].name, std::string("ZELTO"));
        QCOMPARE(M().Cfg().Compilers[4].name, std::string("Other"));

        // Opened again, the grid shows the slots, not the dropped changes.
        Open();
        QCOMPARE(Cell(0, 1), QStringLiteral("ZELTO"));
        QCOMPARE(Cell(4, 1), QStringLiteral("Other"));
        QCOMPARE(E().SelectedRow(), 0);
    }

    void okCopiesTheGridIntoTheSlotsAndRefreshesTheNewProjectList() {
        M().NewProject();
        TfrmNewProject& np = *M().NewProjectDialog();
        QVERIFY(np.isVisible());
        QCOMPARE(np.CompilerBox()->itemText(1), QStringLiteral("---"));
        QTest::mouseClick(np.findChild<QPushButton*>(QStringLiteral("CompilerEditorButton")),
                          Qt::LeftButton);
        QVERIFY(E().isVisible());
        QVERIFY(E().OpenedFromNewProject());
        QVERIFY(!np.isEnabled());

        E().SelectRow(1);
        Type(TfrmCompilers::NameBox, QStringLiteral("Mine"));
        Type(TfrmCompilers::InitialBox, QStringLiteral("/x/mine.zds"));
        Click("StoreButton");
        Click("SpinDown");
        Click("OKButton");
        QVERIFY(!E().isVisible());
        QVERIFY(np.isEnabled());
        QVERIFY(!M().isEnabled()); // the New Project dialog is still open over it
        const auto& compilers = M().Cfg().Compilers;
        QCOMPARE(compilers[2].name, std::string("Mine"));
        QCOMPARE(compilers[2].ids, std::string("/x/mine.zds"));
        QCOMPARE(compilers[1].name, std::string());
        QCOMPARE(compilers[0].extrafile, std::string("x.txt"));
        QCOMPARE(np.CompilerBox()->itemText(2), QStringLiteral("Mine"));
        np.close();
        QVERIFY(M().isEnabled());
    }

    // The boxes take at most 255 typed characters, but a longer stored value or chosen path is
    // kept whole: "&Store" must not cut a slot it did not change.
    void longValuesAreKeptWhole() {
        const std::string longPath = "/" + std::string(300, 'p') + "/init.zds";
        M().Cfg().Compilers[7] = {"Long", longPath, "", "", "", "", ""};
        Open();
        E().SelectRow(7);
        QCOMPARE(E().EditBox(TfrmCompilers::InitialBox)->text(), QString::fromStdString(longPath));
        Click("StoreButton");
        Click("OKButton");
        QCOMPARE(M().Cfg().Compilers[7].ids, longPath);

        Open();
        E().SelectRow(8);
        script_.files = {longPath};
        Click("BrowseInitial");
        QCOMPARE(E().EditBox(TfrmCompilers::InitialBox)->text(), QString::fromStdString(longPath));
        Type(TfrmCompilers::NameBox, QString(300, QChar('n')));
        QCOMPARE(E().EditBox(TfrmCompilers::NameBox)->text(), QString(255, QChar('n')));
        Click("StoreButton");
        QCOMPARE(E().Rows()[8].ids, longPath);
        Click("CloseButton");
    }

    void exportThenInstall() {
        Open();
        const std::string init = Write("src/my.zds", "INIT");
        const std::string end = Write("src/myend.zds", "END");
        E().SelectRow(10);
        Click("ExportButton");
        QCOMPARE(script_.errors, std::vector<std::string>{"ERROR: Compiler Name is missing!"});
        QVERIFY(script_.dialogs.empty());

        Type(TfrmCompilers::NameBox, QStringLiteral("other")); // slot 5 is "Other"
        Type(TfrmCompilers::InitialBox, QString::fromStdString(init));
        Type(TfrmCompilers::EndBox, QString::fromStdString(end));
        Type(TfrmCompilers::FiltersBox, QStringLiteral("Src|*.s"));
        QTest::keyClicks(E().ExportFiltersBox(), QStringLiteral("*.s;*.mac"));
        const std::string file = Dir() + "/my.zcp";
        script_.files = {file};
        Click("ExportButton");
        QCOMPARE(script_.dialogs.back().caption, QStringLiteral("Export Compiler..."));
        QCOMPARE(script_.dialogs.back().defaultSuffix, QStringLiteral("zcp"));
        QVERIFY(std::filesystem::is_regular_file(file));
        QCOMPARE(E().Rows()[10].name, std::string()); // exported from the boxes, not stored

        // Installed under a name that is there already: No adds it to the first free row.
        M().Cfg().DirCfg.idsdir = Dir() + "/IDS";
        M().Cfg().DirCfg.edsdir = Dir() + "/EDS";
        std::filesystem::create_directories(Dir() + "/IDS");
        std::filesystem::create_directories(Dir() + "/EDS");
        script_.files = {file};
        script_.answers = {Answer::No};
        Click("InstallButton");
        QCOMPARE(script_.dialogs.back().caption, QStringLiteral("Install Compiler..."));
        QCOMPARE(script_.questions,
                 std::vector<std::string>{
                     "Compiler already installed! Overwrite? [No = Add to new slot]"});
        QCOMPARE(E().SelectedRow(), 1);
        QCOMPARE(Cell(1, 1), QStringLiteral("other"));
        QCOMPARE(Cell(1, 2), QString::fromStdString(Dir() + "/IDS/my.zds"));
        QCOMPARE(Cell(1, 5), QStringLiteral("Src|*.s"));
        QCOMPARE(E().EditBox(TfrmCompilers::NameBox)->text(), QStringLiteral("other"));
        QVERIFY(std::filesystem::is_regular_file(Dir() + "/EDS/myend.zds"));
        const int mac = M().Cfg().FindFileType(".MAC", true);
        QVERIFY(mac >= 0);
        QCOMPARE(M().Cfg().FileTypes[std::size_t(mac)].name, std::string("Source"));
        QCOMPARE(M().Cfg().Compilers[1].name, std::string()); // until "&OK"

        // Yes replaces the row of that name; the data sources ask before they are replaced.
        script_ = {};
        script_.files = {file};
        script_.answers = {Answer::Yes, Answer::Yes, Answer::Yes};
        Click("InstallButton");
        QCOMPARE(script_.questions.size(), std::size_t(3));
        QCOMPARE(E().SelectedRow(), 1); // "other" is row 2 now, before "Other" in row 5
        QVERIFY(script_.errors.empty());

        // Another kind of file is ignored without a word.
        script_ = {};
        script_.files = {Write("not.zcp", "ZPK_0004")};
        Click("InstallButton");
        QVERIFY(script_.errors.empty());
        script_.files = {Write("bad.zcp", "ZCP_0001\x03"
                                          "ab")};
        Click("InstallButton");
        QCOMPARE(script_.errors, std::vector<std::string>{"ERROR: This is not a valid Compiler "
                                                          "File [" +
                                                          Dir() + "/bad.zcp]!"});
    }
};

QTEST_MAIN(CompilerEditorTest)
#include "compilereditor_test.moc"
