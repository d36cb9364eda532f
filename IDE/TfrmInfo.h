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
    void ComboBoxEx1Change(int size);
    // The current cell moves to column 1 of its row, the selection spans that row's columns.
    void StringGrid1Click();

    int InfoShownTable() const { return infoShownTable_; }
    bool InfoSetUpDone() const { return infoSetUpDone_; }
    QTreeWidget* Tree() const { return treeView1_; }
    QTableView* Grid() const { return stringGrid1_; }
    InfoTableModel* Model() const { return model_; }
    QComboBox* SizeBox() const { return comboBoxEx1_; }
    QToolButton* CloseButton() const { return toolButton1_; }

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
    void TreeView1Change();

    const BuildJob& job_;
    QTreeWidget* treeView1_ = nullptr;
    QTableView* stringGrid1_ = nullptr;
    InfoTableModel* model_ = nullptr;
    QComboBox* comboBoxEx1_ = nullptr;
    QToolButton* toolButton1_ = nullptr;
    int infoShownTable_ = -1;
    bool infoSetUpDone_ = false;
};

} // namespace ide
