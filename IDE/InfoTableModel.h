// The engine table viewer's grid model: one engine table, its rows made on request from the
// engine as they are shown, so a table of millions of rows opens at once and holds only the
// few rows last drawn.
#pragma once

#include "RowTableModel.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
struct Engine;
}

namespace ide {

class InfoTableModel : public RowTableModel {
    Q_OBJECT
  public:
    // The engine to read, or null while it may not be read (a run is under way).
    using EngineSource = std::function<const engine::Engine*()>;
    explicit InfoTableModel(EngineSource source, QObject* parent = nullptr);

    // Shows table 0-20 as the engine holds it now; -1 shows nothing.
    void SetTable(int table);
    int Table() const { return table_; }

    // The cell as the engine table gives it (bytes), before display.
    std::string CellText(int row, int column) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Horizontal: the column titles; vertical: column 0 of the row, the fixed column.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    bool MakeRow(int row, std::vector<std::string>& cells) const override;

    EngineSource source_;
    int table_ = -1;
};

} // namespace ide
