// The compiler editor ("Compiler Editor..."): the 64 compiler slots in a grid, edited through
// the boxes below it, and exported to or installed from compiler files. The grid is a copy of
// the slots; "&OK" copies it back, "&Close" drops it.
#pragma once

#include "asmComp.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>

class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QTableWidget;
class QToolButton;

namespace ide {

class MainWindowHooks;
class WindowServices;

class TfrmCompilers : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmCompilers(WindowServices& services);
    ~TfrmCompilers() override;

    // Shows the editor with the slots in the grid. fromNewProject: the New Project dialog
    // opened it, and gets enabled again when it closes.
    void Open(bool fromNewProject);

    // Rows 1-64 from the slots; row 1 selected.
    void SetGrid();
    // The selected row into the six boxes.
    void LoadSelectedRow();
    void StoreClick();
    void DeleteClick();
    void SpinUpClick();
    void SpinDownClick();
    void BrowseInitialClick();
    void BrowseEndClick();
    void OKClick();
    void ExportClick();
    void InstallClick();

    // Row index 0-63 of the selected row.
    int SelectedRow() const;
    void SelectRow(int row);
    const TCompilerRows& Rows() const { return rows_; }
    bool OpenedFromNewProject() const { return fromNewProject_; }
    const std::string& LastInstallPath() const { return lastInstallPath_; }
    const std::string& LastExportPath() const { return lastExportPath_; }

    QTableWidget* Grid() const { return grid_; }
    enum Box { NameBox, InitialBox, EndBox, FiltersBox, ExeFiltersBox, StdExtBox, BoxCount };
    QLineEdit* EditBox(Box box) const { return boxes_[std::size_t(box)]; }
    QLineEdit* ExportFiltersBox() const { return exportFilters_; }

  signals:
    // "&OK" copied the grid into the slots.
    void slotsChanged();
    // The editor closed; fromNewProject as given to Open.
    void closed(bool fromNewProject);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QHBoxLayout* MakeCommandRow();
    QTableWidget* MakeGrid();
    QGridLayout* MakeBoxes();
    void FormActivate();
    void ShowRow(int row);
    TCompiler BoxesValue() const;
    void Browse(int label, QLineEdit* box);
    void Error(const std::string& text);

    WindowServices& services_;
    TCompilerRows rows_{};
    std::string lastInstallPath_;
    std::string lastExportPath_;
    bool activated_ = false;
    bool fromNewProject_ = false;
    QTableWidget* grid_ = nullptr;
    std::array<QLineEdit*, BoxCount> boxes_{};
    QLineEdit* exportFilters_ = nullptr;
};

// Wires "Compiler Editor..." of the main window and of the New Project dialog to the editor,
// which the main window then owns.
TfrmCompilers& RegisterCompilerEditor(MainWindowHooks& main);

} // namespace ide
