// The to-do panel at the bottom of the main window: the open project's to-do rows in a grid,
// with the commands that add, change, delete and tick them off, and a double click that opens
// a row's file.
#pragma once

#include <QWidget>

#include <memory>

class QAction;
class QTableWidget;

namespace ide {

class TfrmAction;
class WindowServices;

class ToDoPanel : public QWidget {
    Q_OBJECT
  public:
    ToDoPanel(WindowServices& services, QWidget* parent);
    ~ToDoPanel() override;

    // The "To-Do List" check item of the main window: it shows and hides the panel.
    void BindToggle(QAction* toggle);
    void ToggleList();
    // Shown or hidden as the configuration says, without a message.
    void ShowList(bool on);

    // The grid from the project's rows; the selection stays where it was when it can.
    void ShowRows();
    void AddAction();
    void EditAction();
    void DeleteAction();
    void ChangeStatus();
    // A row was selected: the commands that need one follow it.
    void FollowSelectedRow();
    // The double click on a row.
    void OpenRowFile(int row);

    // Index of the selected row in the project's rows; -1 for the empty row of an empty list.
    int SelectedRow() const;
    void SelectRow(int row);
    QTableWidget* Grid() const { return grid_; }
    TfrmAction& ActionDialog() const { return *dialog_; }

  private:
    QTableWidget* MakeGrid();
    void OpenDialog(bool add);

    WindowServices& services_;
    QTableWidget* grid_ = nullptr;
    QAction* add_ = nullptr;
    QAction* edit_ = nullptr;
    QAction* delete_ = nullptr;
    QAction* status_ = nullptr;
    QAction* toggle_ = nullptr;
    std::unique_ptr<TfrmAction> dialog_;
};

} // namespace ide
