#include "GridView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHeaderView>
#include <QPointer>

#include <algorithm>
#include <climits>
#include <map>
#include <utility>

namespace ide {

namespace {

class GridCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    GridCell(QTableView* view, int row, int column) : view_(view), row_(row), column_(column) {}

    bool isValid() const override {
        const QAbstractItemModel* model = view_ ? view_->model() : nullptr;
        return model && row_ < model->rowCount() && column_ < model->columnCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value)) return {};
        return Index().data(Qt::DisplayRole).toString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = view_->visualRect(Index());
        return QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        s.selected = isSelected();
        s.focused = view_->hasFocus() && view_->currentIndex() == Index();
        const QRect r = view_->visualRect(Index());
        s.invisible = s.offscreen = !view_->viewport()->rect().intersects(r);
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override {
        return isValid() && view_->selectionModel() && view_->selectionModel()->isSelected(Index());
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

  private:
    QModelIndex Index() const { return view_->model()->index(row_, column_); }

    QPointer<QTableView> view_;
    int row_;
    int column_;
};

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit GridAccessible(QTableView* view) : QAccessibleWidget(view, QAccessible::Table) {}
    ~GridAccessible() override { DropCells(); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Children: the cells of the rows on screen, row by row.
    int childCount() const override {
        const auto [first, last] = ShownRows();
        return (last - first) * columnCount();
    }
    QAccessibleInterface* child(int index) const override {
        const int columns = columnCount();
        if (index < 0 || index >= childCount() || columns == 0) return nullptr;
        return Cell(ShownRows().first + index / columns, index % columns);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        auto* cell =
            child ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
        if (!cell || cell->table() != this) return -1;
        const auto [first, last] = ShownRows();
        const int row = cell->rowIndex();
        if (row < first || row >= last) return -1;
        return (row - first) * columnCount() + cell->columnIndex();
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = View()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = View()->indexAt(at);
        return index.isValid() ? Cell(index.row(), index.column()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const QModelIndex index = View()->currentIndex();
        return index.isValid() ? Cell(index.row(), index.column()) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return nullptr;
        return Cell(row, column);
    }
    int selectedCellCount() const override {
        qint64 n = 0;
        for (const QItemSelectionRange& range : Selection())
            n += qint64(range.width()) * range.height();
        return int(std::min<qint64>(n, INT_MAX));
    }
    // Only the selected cells on screen: a selection may span millions of rows.
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        const auto [first, last] = ShownRows();
        for (const QItemSelectionRange& range : Selection())
            for (int row = std::max(first, range.top()); row < std::min(last, range.bottom() + 1);
                 ++row)
                for (int column = range.left(); column <= range.right(); ++column)
                    cells.append(Cell(row, column));
        return cells;
    }
    QString columnDescription(int column) const override {
        return Model() ? Model()->headerData(column, Qt::Horizontal).toString() : QString();
    }
    QString rowDescription(int row) const override {
        return Model() ? Model()->headerData(row, Qt::Vertical).toString() : QString();
    }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override {
        qint64 n = 0;
        for (const QItemSelectionRange& range : Selection())
            if (range.left() == 0 && range.right() == columnCount() - 1) n += range.height();
        return int(std::min<qint64>(n, INT_MAX));
    }
    int columnCount() const override { return Model() ? Model()->columnCount() : 0; }
    int rowCount() const override { return Model() ? Model()->rowCount() : 0; }
    QList<int> selectedColumns() const override {
        QList<int> columns;
        for (int column = 0; column < columnCount(); ++column)
            if (isColumnSelected(column)) columns.append(column);
        return columns;
    }
    // Only the selected rows on screen, as with the cells.
    QList<int> selectedRows() const override {
        QList<int> rows;
        const auto [first, last] = ShownRows();
        for (int row = first; row < last; ++row)
            if (isRowSelected(row)) rows.append(row);
        return rows;
    }
    bool isColumnSelected(int column) const override {
        const QItemSelectionModel* s = View()->selectionModel();
        return s && s->isColumnSelected(column);
    }
    bool isRowSelected(int row) const override {
        const QItemSelectionModel* s = View()->selectionModel();
        return s && s->isRowSelected(row);
    }
    bool selectRow(int row) override { return Select(row, -1, QItemSelectionModel::Select); }
    bool selectColumn(int column) override {
        return Select(-1, column, QItemSelectionModel::Select);
    }
    bool unselectRow(int row) override { return Select(row, -1, QItemSelectionModel::Deselect); }
    bool unselectColumn(int column) override {
        return Select(-1, column, QItemSelectionModel::Deselect);
    }
    void modelChange(QAccessibleTableModelChangeEvent*) override { DropCells(); }

  private:
    QTableView* View() const { return static_cast<QTableView*>(widget()); }
    QAbstractItemModel* Model() const { return View()->model(); }
    QItemSelection Selection() const {
        const QItemSelectionModel* s = View()->selectionModel();
        return s ? s->selection() : QItemSelection();
    }

    // First and one past the last row on screen.
    std::pair<int, int> ShownRows() const {
        const int rows = rowCount();
        const int first = View()->rowAt(0);
        if (rows == 0 || first < 0) return {0, 0};
        const int bottom = View()->rowAt(View()->viewport()->height() - 1);
        return {first, bottom < 0 ? rows : bottom + 1};
    }

    bool Select(int row, int column, QItemSelectionModel::SelectionFlags how) {
        QItemSelectionModel* s = View()->selectionModel();
        const QModelIndex index =
            Model() ? Model()->index(std::max(row, 0), std::max(column, 0)) : QModelIndex();
        if (!s || !index.isValid()) return false;
        s->select(index,
                  how | (row >= 0 ? QItemSelectionModel::Rows : QItemSelectionModel::Columns));
        return true;
    }

    // A cell made once and kept while it may be asked for again; the kept ones never number
    // more than the screen needs and KeptCells besides.
    QAccessibleInterface* Cell(int row, int column) const {
        const auto key = std::make_pair(row, column);
        if (const auto found = cells_.find(key); found != cells_.end())
            if (QAccessibleInterface* cell = QAccessible::accessibleInterface(found->second))
                return cell;
        if (int(cells_.size()) >= GridView::KeptCells + childCount()) DropCells();
        auto* cell = new GridCell(View(), row, column);
        cells_[key] = QAccessible::registerAccessibleInterface(cell);
        return cell;
    }
    void DropCells() const {
        auto cells = std::exchange(cells_, {});
        for (const auto& kept : cells) QAccessible::deleteAccessibleInterface(kept.second);
    }

    mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
};

QAccessibleInterface* MakeGridAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(GridView::staticMetaObject.className()))
        if (auto* view = qobject_cast<GridView*>(object)) return new GridAccessible(view);
    return nullptr;
}

} // namespace

GridView::GridView(QWidget* parent) : QTableView(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(&MakeGridAccessible);
        return true;
    }();
    (void)installed;
}

// A title asks, for every section it draws, whether the whole column is selected: a question
// that reads every row. The titles get a selection of their own, which stays empty.
void GridView::setSelectionModel(QItemSelectionModel* selectionModel) {
    QTableView::setSelectionModel(selectionModel);
    const auto detach = [this](QHeaderView* header, QPointer<QItemSelectionModel>& own) {
        QItemSelectionModel* old = own.data();
        own = new QItemSelectionModel(model(), header);
        header->setSelectionModel(own);
        delete old;
    };
    detach(horizontalHeader(), titleSelection_);
    detach(verticalHeader(), rowTitleSelection_);
}

// The table view's own events count a cell over every row and column before it, and name
// every selected cell; these name one.
void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QAbstractItemView::currentChanged(current, previous);
    if (!QAccessible::isActive() || !current.isValid()) return;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    QAccessibleInterface* cell = cells ? cells->cellAt(current.row(), current.column()) : nullptr;
    if (!cell) return;
    QAccessibleEvent event(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void GridView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    if (!cells) return;
    const auto announce = [&](const QItemSelection& ranges, QAccessible::Event type) {
        if (ranges.isEmpty()) return;
        const QModelIndex first = ranges.first().topLeft();
        if (QAccessibleInterface* cell = cells->cellAt(first.row(), first.column())) {
            QAccessibleEvent event(cell, type);
            QAccessible::updateAccessibility(&event);
        }
    };
    announce(selected, QAccessible::SelectionAdd);
    announce(deselected, QAccessible::SelectionRemove);
}

} // namespace ide
