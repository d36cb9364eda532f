// The file-type editor: the table of file types with the row for adding, the fields of the
// current row, and "Run unregistered files".
#pragma once

#include "FileTypeEditor.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ide {

class WindowServices;

class TfrmFileExt : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmFileExt(WindowServices& services, QWidget* parent = nullptr);

    // The grid from the configuration's file types.
    void RefreshList();
    void ShowSelectedType();
    // The program and its "..." only for the type that runs a program.
    void EnableProgramForType();
    void StoreFileType();
    void DeleteFileType();
    void AcceptChanges();
    void ResetToDefaults();
    void BrowseProgram();

    QTableWidget* Grid() const { return grid_; }
    const TFileTypeGrid& Rows() const { return rows_; }

  signals:
    // The file-type table was replaced: the filter list follows it (RefreshComboBox).
    void fileTypesChanged();
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QTableWidget* MakeGrid();
    QGridLayout* MakeFields();
    QHBoxLayout* MakeCommandRow();
    QHBoxLayout* MakeButtonRow();
    void ShowRows();
    int CurrentRow() const;

    WindowServices& services_;
    TFileTypeGrid rows_;
    QTableWidget* grid_ = nullptr;
    QLabel* index_ = nullptr;
    QLineEdit* ext_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* description_ = nullptr;
    QComboBox* type_ = nullptr;
    QComboBox* image_ = nullptr;
    QLineEdit* program_ = nullptr;
    QPushButton* browse_ = nullptr;
    QCheckBox* rununreg_ = nullptr;
};

} // namespace ide
