// The New Project dialog: a blank project, or one set up from a compiler slot.
#pragma once

#include <QWidget>

class QComboBox;
class QListWidget;
class QPushButton;

namespace ide {

class WindowServices;

class TfrmNewProject : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmNewProject(WindowServices& services);

    // Refills the compiler box from the slots and selects its first entry.
    void RefreshList();
    // Selects "Blank" (0), "Default" (1) or nothing (-1).
    void SelectType(int row);
    void SelectCompiler(int slotIndex);
    // The "Create" button.
    void Create();

    QListWidget* TypeList() const { return types_; }
    QComboBox* CompilerBox() const { return compilers_; }
    QPushButton* CreateButton() const { return create_; }

  signals:
    // "Create": 0 for a blank project, 1-64 for the compiler slot of a default one.
    void createProject(int compilerSlot);
    void closed();
    // "Compiler Editor": the editor opens over this dialog.
    void compilerEditorClicked();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void EnableForSelectedType();

    WindowServices& services_;
    bool activated_ = false;
    QListWidget* types_ = nullptr;
    QComboBox* compilers_ = nullptr;
    QPushButton* create_ = nullptr;
};

} // namespace ide
