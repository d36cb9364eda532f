// The engine table viewer ("Project Info..."): a tree of the engine's 21 tables and a grid
// showing the chosen one as the last run left it. It reads the engine only while no run is
// under way; the main window that opens it stays disabled while it is shown.
#pragma once

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QTableView;
class QToolButton;
class QTreeWidget;

namespace ide {

class BuildJob;
class InfoTableModel;

class TfrmInfo : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmInfo(const BuildJob& job);
    ~TfrmInfo() override;

    // Shows table 0-20 in the grid; nothing when it is the one shown.
    void GenGrid(int table);
    // Applies window size 0 "Small", 1 "Medium" or 2 "Large" and centres the window.
    void SetWindowSize(int size);
    // The current cell moves to column 1 of its row, the selection spans that row's columns.
    void SelectCurrentRow();

    int InfoShownTable() const { return infoShownTable_; }
    bool InfoSetUpDone() const { return infoSetUpDone_; }
    QTreeWidget* Tree() const { return tableList_; }
    QTableView* Grid() const { return grid_; }
    InfoTableModel* Model() const { return model_; }
    QComboBox* SizeBox() const { return sizeBox_; }
    QToolButton* CloseButton() const { return closeButton_; }

  signals:
    void closed();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QHBoxLayout* MakeBar();
    QTreeWidget* MakeTableList();
    QTableView* MakeGrid();
    void FormActivate();
    void ShowSelectedTable();

    const BuildJob& job_;
    QTreeWidget* tableList_ = nullptr;
    QTableView* grid_ = nullptr;
    InfoTableModel* model_ = nullptr;
    QComboBox* sizeBox_ = nullptr;
    QToolButton* closeButton_ = nullptr;
    int infoShownTable_ = -1;
    bool infoSetUpDone_ = false;
};

} // namespace ide
