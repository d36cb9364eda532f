// The configuration dialog: folders, the IDE's windows and threads, build settings, printer
// margins, tools, favourites and the recent lists. Fields go back into the configuration on
// "&OK"; the default and clear commands act at once.
#pragma once

#include "ConfigForm.h"
#include "ConfigParts.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;

namespace ide {

class WindowServices;

class TfrmConfig : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmConfig(WindowServices& services, QWidget* parent = nullptr);

    // Every field of the configuration into its control, then the selected tool and favourite.
    void SetConfig();

    // The buttons and grids.
    void AcceptChanges();
    void RestoreChanges();
    void ResetToDefaults();
    void ResetPrintMargins();
    void ClearRecentFiles();
    void ClearRecentProjects();
    void ClearUrls();
    void ShowSelectedTool();
    void StoreToolRow();
    void RemoveToolRow();
    void ShowSelectedFavorite();
    void StoreFavoriteRow();
    void RemoveFavoriteRow();
    void BrowseInitialSource();
    void BrowseEndSource();
    void BrowseTool();
    void BrowseAssembler();

    QTabWidget* Pages() const { return pages_; }
    QTableWidget* ToolsGrid() const { return toolsGrid_; }
    QTableWidget* FavoritesGrid() const { return favGrid_; }
    const std::string& ConfigLastToolPath() const { return lastToolPath_; }

  signals:
    // Whole lists of the configuration were replaced (ConfigPart bits of the main window).
    void listsChanged(unsigned parts);
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QWidget* FoldersPage();
    QWidget* IdePage();
    QWidget* BuildPage();
    QGroupBox* SourcesGroup(QWidget* page);
    QGroupBox* CommandLineGroup(QWidget* page);
    QWidget* PrinterPage();
    QWidget* ToolsPage();
    QWidget* FavoritesPage();
    QWidget* RecentPage();
    void ShowForm();
    void ShowPrintMargins();
    void ReadControls();
    void ShowToolRow(int row);
    void ShowFavoriteRow(int row);
    int ToolRow() const;
    int FavoriteRow() const;

    WindowServices& services_;
    TConfigForm form_;
    std::string lastToolPath_;

    // The controls that show one field of the form each.
    QLineEdit* Text(const char* name, const QString& hint, std::string TConfigForm::*field,
                    bool limited = false);
    QSpinBox* Spin(const char* name, const QString& hint, std::int32_t TConfigForm::*field);
    QCheckBox* Check(const char* name, const QString& caption, bool TConfigForm::*field);
    QComboBox* Levels(const char* name, int TConfigForm::*field);

    QTabWidget* pages_ = nullptr;
    std::vector<std::pair<QLineEdit*, std::string TConfigForm::*>> texts_;
    std::vector<QLineEdit*> limited_; // at most 255 characters typed
    std::vector<std::pair<QSpinBox*, std::int32_t TConfigForm::*>> spins_;
    std::vector<std::pair<QCheckBox*, bool TConfigForm::*>> checks_;
    std::vector<std::pair<QComboBox*, int TConfigForm::*>> levels_;
    std::vector<std::pair<QSpinBox*, std::int32_t TConfigForm::*>> margins_;
    QLineEdit* ids_ = nullptr;
    QLineEdit* eds_ = nullptr;
    QLineEdit* asmpath_ = nullptr;
    QTableWidget* toolsGrid_ = nullptr;
    QGroupBox* toolBox_ = nullptr;
    QLineEdit* toolName_ = nullptr;
    QLineEdit* toolPath_ = nullptr;
    QComboBox* toolImage_ = nullptr;
    QTableWidget* favGrid_ = nullptr;
    QGroupBox* favBox_ = nullptr;
    QLineEdit* favTitle_ = nullptr;
    QLineEdit* favUrl_ = nullptr;
};

} // namespace ide
