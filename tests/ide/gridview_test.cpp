// The viewers' grid as a screen reader sees it: a million rows give it a handful of children,
// any cell answers by row and column, and the cells it keeps stay few however many are asked.
#include "GridView.h"

#include <QAbstractTableModel>
#include <QAccessible>
#include <QHeaderView>
#include <QTest>

#include <vector>

using namespace ide;

namespace {

class ManyRows : public QAbstractTableModel {
  public:
    static constexpr int Rows = 1'000'000;
    static constexpr int Columns = 18;
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : Rows;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : Columns;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        return QStringLiteral("%1:%2").arg(index.row()).arg(index.column());
    }
};

int Row(QAccessibleInterface* cell) {
    return cell && cell->tableCellInterface() ? cell->tableCellInterface()->rowIndex() : -1;
}

} // namespace

class GridViewTest : public QObject {
    Q_OBJECT

    ManyRows model_;
    GridView* grid_ = nullptr;
    QAccessibleInterface* Face() { return QAccessible::queryAccessibleInterface(grid_); }

  private slots:
    void init() {
        grid_ = new GridView;
        grid_->setModel(&model_);
        grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        grid_->verticalHeader()->setDefaultSectionSize(16);
        grid_->resize(500, 300);
        grid_->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid_));
    }
    void cleanup() { delete grid_; }

    void childrenAreTheCellsOnScreen() {
        QAccessibleInterface* face = Face();
        QVERIFY(face && face->tableInterface());
        QCOMPARE(face->role(), QAccessible::Table);
        QCOMPARE(face->tableInterface()->rowCount(), ManyRows::Rows);
        QCOMPARE(face->tableInterface()->columnCount(), ManyRows::Columns);
        // About 300 / 16 rows are on screen.
        const int shown = face->childCount() / ManyRows::Columns;
        QCOMPARE(face->childCount() % ManyRows::Columns, 0);
        QVERIFY2(shown > 5 && shown < 30, qPrintable(QString::number(shown)));
        QCOMPARE(Row(face->child(0)), 0);
        QCOMPARE(face->child(ManyRows::Columns + 2)->text(QAccessible::Name), "1:2");
        QCOMPARE(face->indexOfChild(face->child(ManyRows::Columns + 2)), ManyRows::Columns + 2);
        QVERIFY(!face->child(face->childCount()));

        grid_->scrollToBottom();
        const int last = face->childCount() - 1;
        QCOMPARE(Row(face->child(last)), ManyRows::Rows - 1);
        QCOMPARE(face->child(last)->text(QAccessible::Name),
                 QStringLiteral("%1:17").arg(ManyRows::Rows - 1));
        // A cell off screen answers when asked by position, but is no child now.
        QAccessibleInterface* first = face->tableInterface()->cellAt(0, 0);
        QCOMPARE(first->text(QAccessible::Name), "0:0");
        QCOMPARE(face->indexOfChild(first), -1);
        QVERIFY(!face->tableInterface()->cellAt(ManyRows::Rows, 0));
    }

    void keptCellsStayFew() {
        QAccessibleTableInterface* table = Face()->tableInterface();
        std::vector<QAccessible::Id> ids;
        for (int row = 0; row < 20000; row += 2)
            ids.push_back(QAccessible::uniqueId(table->cellAt(row, row % ManyRows::Columns)));
        int alive = 0;
        for (QAccessible::Id id : ids) alive += QAccessible::accessibleInterface(id) ? 1 : 0;
        QVERIFY2(alive <= GridView::KeptCells + Face()->childCount(),
                 qPrintable(QString::number(alive)));
        // The cell asked for last is still there to be read.
        QAccessibleInterface* last = QAccessible::accessibleInterface(ids.back());
        QVERIFY(last);
        QCOMPARE(last->text(QAccessible::Name), "19998:0");
    }

    void everyRowSelected() {
        grid_->selectAll();
        QAccessibleTableInterface* table = Face()->tableInterface();
        QCOMPARE(table->selectedCellCount(), ManyRows::Rows * ManyRows::Columns);
        QCOMPARE(table->selectedRowCount(), ManyRows::Rows);
        QVERIFY(table->isRowSelected(ManyRows::Rows - 1));
        // Only what is on screen is listed.
        QCOMPARE(table->selectedCells().size(), Face()->childCount());
        QCOMPARE(table->selectedRows().size(), Face()->childCount() / ManyRows::Columns);
        QVERIFY(table->cellAt(7, 3)->tableCellInterface()->isSelected());
        // The titles do not see the selection, so drawing them reads no rows.
        QVERIFY(grid_->horizontalHeader()->selectionModel() != grid_->selectionModel());
        QVERIFY(!grid_->horizontalHeader()->selectionModel()->hasSelection());
        QVERIFY(grid_->selectionModel()->isSelected(model_.index(ManyRows::Rows - 1, 17)));

        table->unselectRow(5);
        QVERIFY(!grid_->selectionModel()->isRowSelected(5));
        QVERIFY(grid_->selectionModel()->isRowSelected(6));
    }

    // Another model: the titles again get a selection of their own, on that model.
    void anotherModel() {
        ManyRows other;
        grid_->setModel(&other);
        grid_->selectAll();
        for (QHeaderView* header : {grid_->horizontalHeader(), grid_->verticalHeader()}) {
            QVERIFY(header->selectionModel() != grid_->selectionModel());
            QCOMPARE(header->selectionModel()->model(), &other);
            QVERIFY(!header->selectionModel()->hasSelection());
        }
        QCOMPARE(Face()->tableInterface()->cellAt(3, 3)->text(QAccessible::Name), "3:3");
        grid_->setModel(&model_);
    }
};

QTEST_MAIN(GridViewTest)
#include "gridview_test.moc"
