#include "InfoTableModel.h"

#include "InfoTables.h"
#include "WindowText.h"

#include <climits>
#include <utility>

namespace ide {

InfoTableModel::InfoTableModel(EngineSource source, QObject* parent)
    : RowTableModel(parent), source_(std::move(source)) {}

void InfoTableModel::SetTable(int table) {
    beginResetModel();
    table_ = InfoTableName(table).empty() ? -1 : table;
    int rows = 0;
    if (table_ >= 0) {
        const engine::Engine* e = source_ ? source_() : nullptr;
        // A view counts rows in int; no engine table comes near that.
        const std::int64_t n = e ? InfoTableRowCount(*e, table_) : 1;
        rows = static_cast<int>(std::min<std::int64_t>(n, INT_MAX));
    }
    SetSize(rows, table_ < 0 ? 0 : static_cast<int>(InfoTableColumns(table_).size()));
    endResetModel();
}

bool InfoTableModel::MakeRow(int row, std::vector<std::string>& cells) const {
    const engine::Engine* e = source_ ? source_() : nullptr;
    // Nothing is read while a run may be changing the tables.
    if (!e) return false;
    cells = InfoTableRow(*e, table_, row);
    return true;
}

std::string InfoTableModel::CellText(int row, int column) const {
    if (table_ < 0 || row < 0 || row >= Rows() || column < 0 || column >= Columns()) return {};
    const auto& cells = Row(row);
    return static_cast<std::size_t>(column) < cells.size() ? cells[std::size_t(column)]
                                                           : std::string();
}

QVariant InfoTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return GridCellText(CellText(index.row(), index.column()));
}

QVariant InfoTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || table_ < 0) return {};
    if (orientation == Qt::Vertical) return GridCellText(CellText(section, 0));
    const auto columns = InfoTableColumns(table_);
    if (section < 0 || static_cast<std::size_t>(section) >= columns.size()) return {};
    return Latin1Text(columns[std::size_t(section)].title);
}

} // namespace ide
