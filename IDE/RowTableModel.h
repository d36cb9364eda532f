// A grid model whose rows are made on request as they are shown and the last ones drawn kept,
// so a table of millions of rows opens at once. A subclass makes a row's cells.
#pragma once

#include "RowCache.h"

#include <QAbstractTableModel>

namespace ide {

class RowTableModel : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : rows_;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : columns_;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

  protected:
    // The new size, between beginResetModel and endResetModel; no row stays kept.
    void SetSize(int rows, int columns) {
        cache_.Clear();
        rows_ = rows;
        columns_ = columns;
    }
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }

    // A row's cells, kept or made now; none while MakeRow has none.
    const RowCache::Cells& Row(int row) const {
        if (const auto* kept = cache_.Find(row)) return *kept;
        RowCache::Cells cells;
        if (!MakeRow(row, cells)) {
            static const RowCache::Cells none;
            return none;
        }
        return cache_.Put(row, std::move(cells));
    }
    // Fills the cells of a row; false when there are none to show now (nothing is kept).
    virtual bool MakeRow(int row, RowCache::Cells& cells) const = 0;

  private:
    int rows_ = 0;
    int columns_ = 0;
    mutable RowCache cache_;
};

} // namespace ide
