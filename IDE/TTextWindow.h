// What the File and Edit commands need of a window that edits text: the TextPad and the
// source window. Text crosses between the file's bytes and the editor only as Latin-1.
#pragma once

#include "TDocWindow.h"
#include "asmCfg.h"

#include <QList>

#include <cstddef>
#include <functional>
#include <string>

class QAction;
class QKeyEvent;
class QMenu;
class QPrinter;
class QWidget;

namespace ide {

// The editing keys that belong to the main window's Edit commands (which report themselves in
// the status bar) rather than to the editor: Ctrl+Z, Ctrl+Y, Ctrl+X, Ctrl+C, Ctrl+V, and Del
// with a selection. An editor that would take them leaves their shortcut override unaccepted;
// it still gets the key while the command is disabled.
bool IsEditCommandKey(const QKeyEvent& key, bool selection);

class TTextWindow : public TDocWindow {
    Q_OBJECT
  public:
    using TDocWindow::TDocWindow;

    bool LoadFile(const std::string& path) override;
    // The bytes a save writes.
    virtual std::string FileBytes() const = 0;
    virtual void SetFileBytes(const std::string& bytes) = 0;
    virtual bool Modified() const = 0;

    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual void Cut() = 0;
    virtual void Copy() = 0;
    virtual void Paste() = 0;
    virtual void Clear() = 0;
    virtual void SelectAll() = 0;

    // The text as it is searched, one byte per character, with the selection in it.
    virtual std::string SearchText() const = 0;
    virtual std::size_t SelStart() const = 0;
    virtual std::size_t SelLength() const = 0;
    virtual void Select(std::size_t start, std::size_t length) = 0;
    std::string SelectedText() const;

    // Prints the whole text with the margins of the configuration.
    virtual void Print(QPrinter& printer, const TEditorCfg& cfg) = 0;

    // Asked before the window closes; false keeps it open.
    void SetCloseQuery(std::function<bool()> query) { closeQuery_ = std::move(query); }
    // The popup menu: the main window's commands (a null entry is a separator).
    void SetPopupActions(const QList<QAction*>& actions) { popupActions_ = actions; }

  signals:
    // Text, selection or caret changed: the main window refreshes its controls.
    void changed();
    // The popup menu is about to open: its items need current states.
    void aboutToPopup();

  protected:
    void closeEvent(QCloseEvent* event) override;
    // Shows the popup menu for the editor widget at its position.
    void ShowPopup(QWidget* editor, const QPoint& pos);

  private:
    std::function<bool()> closeQuery_;
    QList<QAction*> popupActions_;
};

} // namespace ide
