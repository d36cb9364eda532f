// The main window's File and Edit commands on its document windows: new from template, open,
// save, save as, print, close, close all, the close query, the editing commands and find and
// replace. The order of questions and writes is DocSession's; this class gives it the windows
// and the dialogs.
#pragma once

#include "TFindDialog.h"
#include "asmDocs.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QMdiArea;
class QPrinter;
class QsciPrinter;

namespace ide {

class TDocWindow;
class TTextWindow;
class TfrmSource;
class WindowServices;

class DocCommands : public QObject, private IDocHost {
    Q_OBJECT
  public:
    struct Hooks {
        std::function<void()> updateControls; // RefreshRequested and UpdateControls at once
        std::function<void(bool)> setBusy;    // hourglass cursor
        std::function<void()> filesWritten;   // the file browser re-reads its list
        std::function<void(const std::string&)> newFromTemplate; // NewSource (path, template)
        // The print and printer set-up dialogs; false when cancelled. Null: Qt's dialogs.
        std::function<bool(QPrinter&, QWidget*)> printDialog;
        std::function<bool(QPrinter&, QWidget*)> printerSetupDialog;
    };

    DocCommands(WindowServices& services, QMdiArea& area, QWidget& owner, Hooks hooks);
    ~DocCommands() override;

    DocSession& Session() { return session_; }
    void SetPrintDialogs(std::function<bool(QPrinter&, QWidget*)> print,
                         std::function<bool(QPrinter&, QWidget*)> setup);

    // File menu.
    void NewFromTemplate();
    void OpenDocument();
    void SaveDocument();
    void SaveDocumentAs();
    void SaveAsTemplate();
    void PrintDocument();
    void SetUpPrinter();
    void CloseDocument();
    void CloseAllDocuments();
    // Save and Save As on the window given, whichever window is active.
    void Save(TDocWindow& window);
    void SaveAs(TDocWindow& window);

    // Edit menu.
    void Undo();
    void Redo();
    void Cut();
    void Copy();
    void Paste();
    void DeleteSelection();
    void SelectAll();
    void Find();
    void Replace();
    // The TextPad's find dialog's search button.
    void FindInTextPad();
    // The source window's search and replace dialog.
    void SourceFindNext();
    void SourceReplace();
    void SourceReplaceAll();

    // The close query of a TextPad or source window; true when it may close.
    bool CloseQuery(TTextWindow& window);
    // Before the main window closes: every document's close query, last to first; false as
    // soon as one stays open.
    bool CloseForExit();

    TFindDialog& TextPadFindDialog() { return *findDialog_; }
    TFindDialog& SourceFindDialog() { return *sciDialog_; }

  private:
    class Doc;

    // IDocHost
    void NewMessage(std::string_view text) override;
    void ErrorBox(std::string_view text) override;
    TAnswer Confirm(std::string_view text) override;
    std::optional<std::string> SaveDialog(TSaveDialog kind, std::string_view fileName) override;
    std::optional<std::string> OpenDialog(std::string_view fileName) override;
    void RunFile(const std::string& path) override;
    void SetBusy(bool busy) override;
    void FilesWritten() override;
    void RequestRefresh() override;
    std::vector<IDocument*> Documents() override;

    IDocument& DocFor(TDocWindow& window);
    TDocWindow* Active() const;
    TTextWindow* ActiveText() const;
    // Runs an editing command on the active TextPad or source window.
    void Edit(const char* message, void (TTextWindow::*command)());
    TfrmSource* ActiveSource() const;
    QPrinter& Printer();
    void InfoBox(const std::string& text);
    void Prune();

    WindowServices& services_;
    QMdiArea& area_;
    QWidget& owner_;
    Hooks hooks_;
    DocSession session_;
    std::map<const TDocWindow*, std::unique_ptr<Doc>> docs_;
    std::unique_ptr<QsciPrinter> printer_;
    TFindDialog* findDialog_;
    TFindDialog* sciDialog_;
};

} // namespace ide
