// The grid of the table and hex viewers, whose rows may number millions. With accessibility on
// it costs what it costs without: its accessible face lists the cells of the rows on screen as
// its children and makes any other cell only when a reader asks for it by row and column, and
// its focus and selection events name one cell, never every selected one. Its titles do not
// follow the selection (no highlighted sections), so a selection of every row draws as fast.
#pragma once

#include <QPointer>
#include <QTableView>

namespace ide {

class GridView : public QTableView {
    Q_OBJECT
  public:
    explicit GridView(QWidget* parent = nullptr);

    // The accessible cells alive at most at a time, apart from those the rows on screen need.
    static constexpr int KeptCells = 1024;

    void setSelectionModel(QItemSelectionModel* selectionModel) override;

  protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

  private:
    QPointer<QItemSelectionModel> titleSelection_;
    QPointer<QItemSelectionModel> rowTitleSelection_;
};

} // namespace ide
