// The library window: one library's settings, its members with their three flags and their
// order, and the commands that save it, pack it and build its two data sources. The library
// itself (TLibrary) and every operation on it live in the core; the window shows it.
#pragma once

#include "TDocWindow.h"
#include "asmLibFile.h"

#include <QAbstractTableModel>

#include <array>
#include <memory>
#include <string>

class QHBoxLayout;
class QLineEdit;
class QTabWidget;
class QTableView;
class QToolBar;
class QToolButton;

namespace ide {

class WindowServices;

// Shared by every library window of one main window.
struct LibWindowsState {
    std::string lastPackage; // offered by "Create Library Package..."
    // The file last chosen in the main window's Open dialog, which "Add File..." offers and sets;
    // a window without a main window keeps its own.
    std::string* mainLastOpenFile = nullptr;
    std::string ownLastOpenFile;
    std::string& LastOpenFile() { return mainLastOpenFile ? *mainLastOpenFile : ownLastOpenFile; }
};

// The member grid's rows, formatted on demand; a library without members shows one empty row.
class LibMemberModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit LibMemberModel(const TLibrary& lib, QObject* parent = nullptr)
        : QAbstractTableModel(parent), lib_(lib) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The members changed in number or order.
    void Reload();
    void RowChanged(int row);

  private:
    const TLibrary& lib_;
};

class TfrmLib : public TDocWindow {
    Q_OBJECT
  public:
    TfrmLib(WindowServices& services, std::shared_ptr<LibWindowsState> shared,
            QWidget* parent = nullptr);

    // OpenLib: the file's values, or the start values when it does not exist or is refused.
    // A refusal is shown; the window keeps the path as its caption either way.
    bool LoadFile(const std::string& path) override;
    // The description of the list entry that opens the window; set before LoadFile.
    void SetDescriptionPreset(const std::string& description);
    TDocState DocState() const override;
    const TLibrary& Library() const { return lib_; }

    // The commands.
    void SaveLibrary();
    void SaveLibraryAs();
    void CreateLibraryPackage();
    void BuildLibrary();
    void AddMember();
    void RemoveSelectedMember();
    void EditSelectedMember();
    void SetMemberFolder();
    void ToggleInitialEnd();
    void ToggleInPackage();
    void ToggleBuild();
    void SetMemberDescription();
    void MoveSelectedUp();
    void MoveSelectedDown();

    // The member in the grid's current row, or -1 for none.
    int SelectedIndex() const;
    void SelectRow(int row);

    QTableView* Grid() const { return grid_; }
    QTabWidget* Pages() const { return pages_; }
    // The boxes of the settings page.
    enum SettingsBox { DescriptionBox, AuthorBox, InitialOutputBox, EndOutputBox, FiltersBox };
    QLineEdit* SettingsField(SettingsBox box) const { return fields_.at(std::size_t(box)); }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // A member command's outcome: shown when refused, else the row is rewritten.
    void AfterMemberCommand(const LibResult& result, int row);
    void Modified();
    void ShowSettings();
    QToolBar* MakeLibraryBar(QWidget* body);
    QWidget* MakeFilesPage();
    QHBoxLayout* MakeGridRow(QWidget* files);
    QWidget* MakeSettingsPage();
    void ApplyWidths();
    void TakeWidths();
    // The input boxes of "Set Target Folder..." and "Set File Description...".
    void AskMemberText(const QString& title, const QString& prompt, bool folder);
    bool SaveTo(const std::string& path);
    void MoveSelected(bool up);

    WindowServices& services_;
    std::shared_ptr<LibWindowsState> shared_;
    TLibrary lib_;
    LibMemberModel* model_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QTableView* grid_ = nullptr;
    std::array<QLineEdit*, 5> fields_{};
};

} // namespace ide
