// The engine table viewer on the offscreen platform: the tables of a build, the fixed column,
// sizes, the row selection rule, closing and reopening after another run, and no reading
// while a run is under way.
#include "BuildJob.h"
#include "InfoTableModel.h"
#include "MainWindowFixture.h"
#include "TfrmBuild.h"
#include "TfrmInfo.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <fstream>
#include <map>

using namespace ide;
using engine::PathLabel;

namespace {

// A few entries in most of the engine's tables.
const std::string kInitSource = R"(.PROCESSOR .8086 0
.REG AL 0
.SEGREG DS 3 3Eh
.REGTABLE REG8 AL
SEGMENT "code" .CODE
.ADDMODEL TINY (.CODE 16 65536 0 0)
.MODEL TINY
.HEADER "no header" NOHDR
.OUTPUT "flat binary" BIN "BIN" NOHDR 512 0 0 0
INSTR MOV        1  65 --0-00000--B0--0----000000100100
INSTR NOP        0   0 --0--0000--90--0----000000000000
ALIAS MOVE MOV
)";

const std::string kMainSource = "START:\nMOVE AL, 41h\nNOP\nCOUNT EQU 3\nDB 1, 2, 3, \"AB\", 0\n";

} // namespace

class InfoWindowTest : public QObject, MainWindowFixture {
    Q_OBJECT

    TfrmInfo& I() { return main_->InfoWindow(); }
    InfoTableModel& Model() { return *I().Model(); }

    // Builds a main source with the build window, which closes afterwards.
    void Build(const std::string& mainText, const std::string& initText = kInitSource) {
        TfrmBuild& b = M().BuildWindow();
        b.SetPath(PathLabel::MainSource, Write("main.asm", mainText));
        b.SetPath(PathLabel::InitSource, Write("init.zds", initText));
        b.SetPath(PathLabel::EndSource, "");
        b.SetPath(PathLabel::OutputFile, Write("out.bin", ""));
        b.SetBuildScriptRead(true);
        b.show();
        QSignalSpy finished(&b, &TfrmBuild::runFinished);
        b.BuildButton()->trigger();
        // A 16 MB output takes seconds in a sanitizer build on a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 120000);
        if (!b.LastBuildSucceeded())
            for (int i = 0; i < b.MessageList()->count(); ++i)
                qWarning("%s", qPrintable(b.MessageList()->item(i)->text()));
        QVERIFY(b.LastBuildSucceeded());
        b.close();
    }

    void OpenInfo() {
        auto* info = M().Command(cmd::Info);
        QVERIFY(info && info->isEnabled());
        info->trigger();
        QVERIFY(I().isVisible());
    }

    void Choose(int table) {
        I().Tree()->setCurrentItem(I().Tree()->topLevelItem(table));
        QCOMPARE(I().InfoShownTable(), table);
    }

    QString Cell(int row, int column) {
        return Model().data(Model().index(row, column)).toString();
    }
    QString Fixed(int row) { return Model().headerData(row, Qt::Vertical).toString(); }

    // The row whose column 1 holds the text.
    int RowOf(const QString& text) {
        for (int r = 0; r < Model().rowCount(); ++r)
            if (Cell(r, 1) == text) return r;
        return -1;
    }

    // Cells of a row by column title.
    std::map<QString, QString> Named(int row) {
        std::map<QString, QString> out;
        for (int c = 0; c < Model().columnCount(); ++c)
            out[Model().headerData(c, Qt::Horizontal).toString()] = Cell(row, c);
        return out;
    }

  private slots:
    void init() {
        NewFolder();
        OpenMain(Answer::No, /*start=*/false);
    }
    void cleanup() { StopMain(); }

    void showsTheTablesOfTheLastBuild() {
        Build(kMainSource);
        OpenInfo();
        QVERIFY(!M().isEnabled());
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Project Info..."));
        QCOMPARE(I().windowTitle(), QStringLiteral("Project Info..."));
        QCOMPARE(I().Tree()->topLevelItemCount(), 21);
        QCOMPARE(I().Tree()->topLevelItem(17)->text(0), QStringLiteral("Sys.Mem. [HEX]"));

        Choose(1); // "Output File [HEX]": B0 41 90 01 02 03 41 42 00
        QCOMPARE(Model().rowCount(), 1);
        QCOMPARE(Fixed(0), QStringLiteral("00000000"));
        QCOMPARE(Cell(0, 1), QStringLiteral("B0"));
        QCOMPARE(Cell(0, 9), QStringLiteral("00"));
        QCOMPARE(Cell(0, 10), QString());
        // Control bytes show as ".", the rest as Latin-1; the engine's bytes are unchanged.
        QCOMPARE(Cell(0, 17), QString::fromLatin1("\xB0"
                                                  "A\x90...AB."));
        QCOMPARE(Model().CellText(0, 17), std::string("\xB0"
                                                      "A\x90\x01\x02\x03"
                                                      "AB\0",
                                                      9));

        Choose(2); // "Sources" count from 1, "Source Lines" from 0
        QCOMPARE(Fixed(0), QStringLiteral("1"));
        QCOMPARE(Cell(0, 2), QStringLiteral("FILE"));
        Choose(3);
        QCOMPARE(Fixed(0), QStringLiteral("0"));

        Choose(4);
        const auto start = Named(RowOf(QStringLiteral("START")));
        QCOMPARE(start.at(QStringLiteral("Type")), QStringLiteral("LABEL"));
        QCOMPARE(start.at(QStringLiteral("Offset")), QStringLiteral("00000000"));
        QCOMPARE(start.at(QStringLiteral("Equ. Ident. Index")), QStringLiteral("---"));
        QCOMPARE(start.at(QStringLiteral("Deleted?")), QStringLiteral("No"));
        const auto count = Named(RowOf(QStringLiteral("COUNT")));
        QCOMPARE(count.at(QStringLiteral("Type")), QStringLiteral("EQUATE"));
        QCOMPARE(count.at(QStringLiteral("Equate Type")), QStringLiteral("INTEGER"));
        QCOMPARE(count.at(QStringLiteral("Equ. Integer")), QStringLiteral("3"));

        Choose(5);
        QCOMPARE(Fixed(0), QStringLiteral("1"));
        QCOMPARE(Cell(0, 1), QStringLiteral("MOVE"));
        QCOMPARE(Cell(0, 2), QStringLiteral("MOV"));
        Choose(6); // no entries: the title row and one empty row
        QCOMPARE(Model().rowCount(), 1);
        QCOMPARE(Fixed(0), QString());
        QCOMPARE(Cell(0, 1), QString());
        QCOMPARE(Model().headerData(1, Qt::Horizontal).toString(), QStringLiteral("Alias Char."));

        Choose(8);
        QCOMPARE(Cell(0, 2), QStringLiteral("(.CODE 16 65536 0 0 ON)"));
        Choose(13);
        const int ds = RowOf(QStringLiteral("DS"));
        QCOMPARE(Cell(ds, 2), QStringLiteral("00000003"));
        QCOMPARE(Cell(ds, 3), QStringLiteral("0000003E"));
        Choose(14);
        QCOMPARE(Cell(0, 2), QStringLiteral("AL"));
        Choose(18);
        QCOMPARE(Cell(0, 1), QStringLiteral("MOV"));
        QCOMPARE(Cell(0, 2), QStringLiteral("8-bit register"));
        QCOMPARE(Cell(0, 3), QStringLiteral("Value"));
        QCOMPARE(Cell(1, 2), QStringLiteral("[none]"));
        QCOMPARE(Cell(0, 4), QStringLiteral("--0-00000--B0--0----000000100100"));
    }

    void fixedColumnSizesAndSelection() {
        Build(kMainSource);
        OpenInfo();
        // The offscreen screen is 800 pixels wide: the window opens Medium, centred.
        QCOMPARE(I().screen()->geometry().width(), 800);
        QVERIFY(I().InfoSetUpDone());
        QCOMPARE(I().SizeBox()->currentText(), QStringLiteral("Medium"));
        QCOMPARE(I().width(), 749);
        QCOMPARE(I().Grid()->width(), 562);
        I().SetWindowSize(0);
        QCOMPARE(I().width(), 599);
        QCOMPARE(I().Grid()->width(), 417);
        QCOMPARE(I().frameGeometry().x(), 400 - I().frameGeometry().width() / 2);
        QCOMPARE(I().SizeBox()->toolTip(), QStringLiteral("Window Size"));

        Choose(4);
        QTableView* grid = I().Grid();
        // Column 0 is the row header, the corner carries its title; the widths are the table's.
        QVERIFY(grid->isColumnHidden(0));
        QCOMPARE(grid->verticalHeader()->width(), 64);
        QCOMPARE(grid->columnWidth(1), 128);
        QCOMPARE(grid->columnWidth(14), 190);
        QCOMPARE(grid->currentIndex(), Model().index(0, 1));

        // A click anywhere in a row makes column 1 current and selects the row's columns.
        const int row = RowOf(QStringLiteral("COUNT"));
        QVERIFY(row > 0);
        grid->scrollTo(Model().index(row, 3));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(Model().index(row, 3)).center());
        QCOMPARE(grid->currentIndex(), Model().index(row, 1));
        const QModelIndexList selected = grid->selectionModel()->selectedIndexes();
        QCOMPARE(selected.size(), Model().columnCount() - 1);
        for (const QModelIndex& index : selected) {
            QCOMPARE(index.row(), row);
            QVERIFY(index.column() >= 1);
        }

        // Choosing the shown table again leaves the grid as it is.
        I().GenGrid(4);
        QCOMPARE(grid->currentIndex(), Model().index(row, 1));
    }

    void reopeningAfterAnotherRunShowsItsTables() {
        Build(kMainSource);
        OpenInfo();
        Choose(1);
        QSignalSpy closed(&I(), &TfrmInfo::closed);
        QTest::mouseClick(I().CloseButton(), Qt::LeftButton);
        QVERIFY(!I().isVisible());
        QCOMPARE(closed.count(), 1);
        QVERIFY(M().isEnabled());
        QCOMPARE(I().InfoShownTable(), -1);

        Build("DB 7, 8\n");
        OpenInfo();
        QCOMPARE(I().InfoShownTable(), 1);
        QCOMPARE(Cell(0, 1), QStringLiteral("07"));
        QCOMPARE(Cell(0, 3), QString());
    }

    void hexRowsAndLargeOutputs() {
        // 17 bytes: a second row with one byte; the pool shows the low 8 bits of its values.
        std::string bytes = "DB ";
        for (int i = 0; i < 16; ++i) bytes += "7Fh, ";
        Build(".MODRMTBL POOL 2\n.MODRMDATA POOL MEMORY 16 0 141h 10Ah\n" + bytes + "\"Z\"\n");
        OpenInfo();
        Choose(1);
        QCOMPARE(Model().rowCount(), 2);
        QCOMPARE(Cell(0, 17), QString(16, QLatin1Char('.')));
        QCOMPARE(Fixed(1), QStringLiteral("00000010"));
        QCOMPARE(Cell(1, 1), QStringLiteral("5A"));
        QCOMPARE(Cell(1, 2), QString());
        QCOMPARE(Cell(1, 17), QStringLiteral("Z"));
        Choose(17); // after the register table's AL and the model's first segment, both 0
        QCOMPARE(Model().rowCount(), 1);
        QCOMPARE(Cell(0, 3), QStringLiteral("41"));
        QCOMPARE(Cell(0, 4), QStringLiteral("0A"));
        QCOMPARE(Cell(0, 5), QString());
        QCOMPARE(Cell(0, 17), QStringLiteral("..A."));
        QTest::mouseClick(I().CloseButton(), Qt::LeftButton);

        // A 16 MB output (a segment of no model, which has no size limit): a million rows,
        // its last one read when it is shown.
        std::string large(std::size_t(16) << 20, '\x30');
        large.back() = '\x31';
        Build("SEGMENT \"data\" DATA\nINCLUDEBIN \"" + Write("large.bin", large) + "\"\n",
              ".HEADER \"no header\" NOHDR\n.OUTPUT \"flat binary\" BIN \"BIN\" NOHDR 512 0 0 0\n");
        OpenInfo();
        Choose(1);
        QCOMPARE(Model().rowCount(), 1 << 20);
        I().Grid()->scrollToBottom();
        QCOMPARE(Fixed((1 << 20) - 1), QStringLiteral("00FFFFF0"));
        QCOMPARE(Cell((1 << 20) - 1, 16), QStringLiteral("31"));
    }

    void nothingIsReadDuringARun() {
        TfrmBuild& b = M().BuildWindow();
        b.SetPath(PathLabel::MainSource, Write("loop.asm", "X = 0\n.WHILE X EQ 0\nY = 1\n.WEND\n"));
        b.SetPath(PathLabel::InitSource, Write("init.zds", kInitSource));
        b.SetPath(PathLabel::OutputFile, Write("out.bin", ""));
        b.SetBuildScriptRead(true);
        QSignalSpy finished(&b, &TfrmBuild::runFinished);
        b.BuildButton()->trigger();
        QVERIFY(M().Job().Running());
        I().GenGrid(4);
        QCOMPARE(Model().rowCount(), 1);
        QCOMPARE(Model().CellText(0, 1), std::string());
        b.StopButton()->trigger();
        QTRY_COMPARE(finished.count(), 1);
    }
};

QTEST_MAIN(InfoWindowTest)
#include "infowindow_test.moc"
