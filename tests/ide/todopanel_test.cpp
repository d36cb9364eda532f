// The to-do panel and its action dialog on the offscreen platform: showing the panel, adding,
// editing, deleting and ticking off rows, the commands that need a row, the rows in the
// project file, and the double click on a row's file.
#include "MainWindowFixture.h"
#include "TfrmAction.h"
#include "TfrmMain.h"
#include "ToDoPanel.h"
#include "asmProj.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace ide;

class ToDoPanelTest : public QObject, MainWindowFixture {
    Q_OBJECT

    ToDoPanel& P() { return *M().ToDo(); }
    TfrmAction& D() { return P().ActionDialog(); }
    QString Cell(int row, int column) {
        auto* item = P().Grid()->item(row, column);
        return item ? item->text() : QString();
    }
    // The grid, row by row: "#|Status|Action|FileName".
    QStringList Rows() {
        QStringList out;
        for (int r = 0; r < P().Grid()->rowCount(); ++r)
            out << Cell(r, 0) + "|" + Cell(r, 1) + "|" + Cell(r, 2) + "|" + Cell(r, 3);
        return out;
    }
    bool RowCommandsEnabled() {
        const bool edit = Action("EditAction1")->isEnabled();
        if (Action("DeleteAction1")->isEnabled() != edit ||
            Action("ChangeStatus1")->isEnabled() != edit)
            qWarning("row commands disagree");
        return edit;
    }
    void Add(const QString& action, const QString& file = {}) {
        Action("AddAction1")->trigger();
        QVERIFY(D().isVisible());
        QVERIFY(!M().isEnabled());
        QCOMPARE(D().ModeLabel()->text(), QStringLiteral("Add"));
        QVERIFY(D().ActionBox()->text().isEmpty());
        QVERIFY(!D().OKButton()->isEnabled());
        QTest::keyClicks(D().ActionBox(), action);
        QVERIFY(D().OKButton()->isEnabled());
        D().FileBox()->setText(file);
        QTest::mouseClick(D().OKButton(), Qt::LeftButton);
        QVERIFY(!D().isVisible());
        QVERIFY(M().isEnabled());
    }

  private slots:
    void init() { StartMain(); }
    void cleanup() { StopMain(); }

    void toDoListItemShowsAndHidesThePanel() {
        QVERIFY(!P().isVisible()); // off in a new configuration
        QVERIFY(!Action(cmd::ToDoList)->isChecked());
        Action(cmd::ToDoList)->trigger();
        QVERIFY(P().isVisible());
        QVERIFY(Action(cmd::ToDoList)->isChecked());
        QVERIFY(M().Cfg().EditorCfg.todobox);
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("To-Do List: ON"));
        Action(cmd::ToDoList)->trigger();
        QVERIFY(!P().isVisible());
        QVERIFY(!M().Cfg().EditorCfg.todobox);
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("To-Do List: OFF"));
    }

    void addEditDeleteAndChangeStatus() {
        Action(cmd::ToDoList)->trigger();
        // An empty list is one empty row, and the row commands are off.
        QCOMPARE(Rows(), QStringList{"|||"});
        QVERIFY(!RowCommandsEnabled());
        QVERIFY(Action("AddAction1")->isEnabled());

        Add(QStringLiteral("First"));
        QCOMPARE(Rows(), QStringList{"1||First|"}); // the empty row filled, none appended
        QVERIFY(!M().Project().saved);
        QVERIFY(RowCommandsEnabled());
        Add(QStringLiteral("Second"), QStringLiteral("/two.asm"));
        Add(QStringLiteral("Third"));
        QCOMPARE(Rows(), (QStringList{"1||First|", "2||Second|/two.asm", "3||Third|"}));
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Add Action..."));

        // Change Status twice returns the row to open; an edit keeps the status.
        P().SelectRow(1);
        Action("ChangeStatus1")->trigger();
        QCOMPARE(Cell(1, 1), QStringLiteral("[OK]"));
        Action("ChangeStatus1")->trigger();
        QCOMPARE(Cell(1, 1), QString());
        Action("ChangeStatus1")->trigger();
        Action("EditAction1")->trigger();
        QCOMPARE(D().ModeLabel()->text(), QStringLiteral("Edit"));
        QCOMPARE(D().ActionBox()->text(), QStringLiteral("Second"));
        QCOMPARE(D().FileBox()->text(), QStringLiteral("/two.asm"));
        D().ActionBox()->clear();
        QVERIFY(!D().OKButton()->isEnabled()); // no empty action
        QTest::keyClicks(D().ActionBox(), QStringLiteral("2nd"));
        QTest::mouseClick(D().OKButton(), Qt::LeftButton);
        QCOMPARE(Rows(), (QStringList{"1||First|", "2|[OK]|2nd|/two.asm", "3||Third|"}));
        QCOMPARE(P().Grid()->toolTip(), QStringLiteral("2nd"));

        // "&Close" changes nothing.
        Action("EditAction1")->trigger();
        D().ActionBox()->setText(QStringLiteral("dropped"));
        QTest::mouseClick(D().CloseButton(), Qt::LeftButton);
        QVERIFY(M().isEnabled());
        QCOMPARE(Cell(1, 2), QStringLiteral("2nd"));

        // Deleting row 2 of 3 renumbers the rest.
        Action("DeleteAction1")->trigger();
        QCOMPARE(Rows(), (QStringList{"1||First|", "2||Third|"}));
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Delete Action"));

        // The rows travel with the project file.
        M().Project().fileName = Dir() + "/p.zpj";
        M().SaveProject();
        QVERIFY(M().Project().saved);
        M().Project().todo.clear();
        M().OpenProject(Dir() + "/p.zpj");
        QCOMPARE(Rows(), (QStringList{"1||First|", "2||Third|"}));

        // Deleting every row leaves the empty row, saved as no rows.
        Action("DeleteAction1")->trigger();
        Action("DeleteAction1")->trigger();
        QCOMPARE(Rows(), QStringList{"|||"});
        QVERIFY(!RowCommandsEnabled());
        M().SaveProject();
        M().Project().todo = {{"", "stale", ""}};
        M().OpenProject(Dir() + "/p.zpj");
        QVERIFY(M().Project().todo.empty());
        QVERIFY(script_.errors.empty());
    }

    void doubleClickOpensTheRowsFile() {
        Action(cmd::ToDoList)->trigger();
        Add(QStringLiteral("No file"));
        Add(QStringLiteral("Missing"), QString::fromStdString(Dir() + "/gone.asm"));
        P().OpenRowFile(0);
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Open File..."));
        QVERIFY(script_.errors.empty());
        P().OpenRowFile(1);
        QCOMPARE(script_.errors,
                 std::vector<std::string>{"ERROR: File not found [" + Dir() + "/gone.asm]!"});
    }

    void browseFillsTheFileBox() {
        script_.files = {Dir() + "/chosen.inc"};
        Action("AddAction1")->trigger();
        QTest::mouseClick(D().findChild<QToolButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        QCOMPARE(script_.dialogs.back().caption, QStringLiteral("Add File..."));
        QCOMPARE(D().FileBox()->text(), QString::fromStdString(Dir() + "/chosen.inc"));
        D().close();
        QVERIFY(M().isEnabled());
        QVERIFY(M().Project().todo.empty());

        // A chosen path longer than the box lets one type is kept whole, not cut.
        const std::string longPath = Dir() + "/" + std::string(300, 'd') + "/x.inc";
        script_.files = {longPath};
        Action("AddAction1")->trigger();
        QTest::keyClicks(D().findChild<QLineEdit*>(QStringLiteral("Edit1")), QStringLiteral("a"));
        QTest::mouseClick(D().findChild<QToolButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        QTest::mouseClick(D().findChild<QToolButton*>(QStringLiteral("ToolButton1")),
                          Qt::LeftButton);
        QCOMPARE(M().Project().todo.size(), std::size_t(1));
        QCOMPARE(M().Project().todo[0].fileName, longPath);
    }
};

QTEST_MAIN(ToDoPanelTest)
#include "todopanel_test.moc"
