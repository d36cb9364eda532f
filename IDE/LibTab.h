// The "Lib" tab of the main window's project box: the installed libraries (the configuration's
// Libs) in a list, the commands that create, edit, remove and open entries, and "Install
// Library..."; and TfrmCreateLib, the dialog that creates and edits an entry.
#pragma once

#include "asmCfg.h"

#include <QWidget>

#include <functional>
#include <string>

class QAction;
class QLineEdit;
class QToolButton;
class QTreeWidget;

namespace ide {

class WindowServices;

class TfrmCreateLib : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmCreateLib(WindowServices& services, QWidget* parent = nullptr);

    // Create mode (editIndex -1) with empty fields, or edit mode for the entry at editIndex.
    void Prepare(int editIndex);
    int EditIndex() const { return editIndex_; }

    void BrowseLibraryFile();
    // "Create Library" / "Edit Library".
    void StoreEntry();

    QLineEdit* NameField() const { return name_; }
    QLineEdit* DescriptionField() const { return description_; }
    QLineEdit* FileField() const { return file_; }
    QToolButton* ActionButton() const { return action_; }

  signals:
    void closed();
    // An entry was created or edited.
    void stored();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    WindowServices& services_;
    int editIndex_ = -1;
    std::string createLibFileName_; // offered again by "..."
    QLineEdit* name_ = nullptr;
    QLineEdit* description_ = nullptr;
    QLineEdit* file_ = nullptr;
    QToolButton* action_ = nullptr;
};

class LibTab : public QWidget {
    Q_OBJECT
  public:
    // What the tab asks of the main window: whether a document window shows a path, and a
    // library window for an entry (its path as caption, its description as preset).
    struct Hooks {
        std::function<bool(const std::string& path)> isOpened;
        std::function<void(const TLib& entry)> openLibrary;
    };
    LibTab(WindowServices& services, QWidget* mainWindow, Hooks hooks, QWidget* parent = nullptr);
    ~LibTab() override;

    // Refills the list from Libs and selects LibIndex.
    void RefreshLibList();

    void CreateLibrary();
    void EditLibrary();
    void RemoveLibrary();
    // Also on a double click.
    void OpenLibrary();
    void InstallLibrary();
    // InstallLibPackage below the file browser's folder, then the list and the file lists.
    void InstallPackage(const std::string& path);

    QTreeWidget* List() const { return list_; }
    TfrmCreateLib& Dialog() const { return *dialog_; }
    // "Install Library...", for whichever tool bar shows it.
    QAction* InstallAction() const { return install_; }

  private:
    // The selected entry, or -1.
    int Selected() const;
    void ShowDialog(int editIndex);

    WindowServices& services_;
    QWidget* mainWindow_;
    Hooks hooks_;
    QTreeWidget* list_ = nullptr;
    QAction* install_ = nullptr;
    TfrmCreateLib* dialog_ = nullptr; // a top-level window of its own, deleted with the tab
    std::string lastLibPackage_;
    bool filling_ = false;
};

} // namespace ide
