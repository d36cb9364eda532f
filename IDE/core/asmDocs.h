// Saving and closing the TextPad and source windows: Save, Save As, Save As Template, the
// close query, Close All and the close of the main window, over interfaces the windows
// implement, so that the order of questions and writes can be followed without them.
#pragma once

#include "asmCfg.h"
#include "asmStatus.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ide {

// A document window as the commands see it.
class IDocument {
  public:
    virtual ~IDocument() = default;
    virtual DocType Type() const = 0;
    // The file path, or "Untitled".
    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual bool Modified() const = 0;
    virtual void SetUnmodified() = 0;
    // The bytes to write: Latin1ToBytes of the text (the TextPad with LineEndsToCrLf).
    virtual std::string FileBytes() const = 0;
    // Asks the window to close; it runs its own close query (DocSession::CloseQuery for a
    // TextPad or source window). True when it closed.
    virtual bool RequestClose() = 0;
};

enum class TAnswer { Yes, No, Cancel };
enum class TSaveDialog { SaveAs, SaveTemplate };

// The main window's side: messages, dialogs and the effects of a save.
class IDocHost {
  public:
    virtual ~IDocHost() = default;
    virtual void NewMessage(std::string_view text) = 0;
    // "ERROR: " is put in front by the error box.
    virtual void ErrorBox(std::string_view text) = 0;
    // Yes/No/Cancel confirmation.
    virtual TAnswer Confirm(std::string_view text) = 0;
    // The save dialog of the kind, offering fileName; nothing when cancelled.
    virtual std::optional<std::string> SaveDialog(TSaveDialog kind, std::string_view fileName) = 0;
    // The Open dialog offering fileName; nothing when cancelled.
    virtual std::optional<std::string> OpenDialog(std::string_view fileName) = 0;
    virtual void RunFile(const std::string& path) = 0;
    virtual void SetBusy(bool busy) = 0; // hourglass cursor
    virtual void FilesWritten() = 0;     // re-read the file browser's file list
    virtual void RequestRefresh() = 0;
    // The document windows in the main window's child order, the active one first; a window
    // that has closed is no longer listed. Close All and the exit take this list once and
    // touch each entry only before it closes.
    virtual std::vector<IDocument*> Documents() = 0;
};

class DocSession {
  public:
    DocSession(Config& cfg, IDocHost& host) : cfg_(cfg), host_(host) {}

    // Set when a document was written by the last Save; the close query reads it.
    bool SaveDone = true;
    // Set by a close query that keeps its window open.
    bool CloseAborted = false;

    // The file last chosen in the Open dialog.
    std::string LastOpenFile;

    // OpenDocument: the Open dialog offering LastOpenFile, then RunFile on the choice.
    void Open();
    // CloseDocument: the active window closes (its close query applies).
    void Close();
    // SaveDocument / SaveDocumentAs / SaveAsTemplate on the window given.
    void Save(IDocument& doc);
    void SaveAs(IDocument& doc);
    void SaveAsTemplate(IDocument& doc);

    // The close query of a TextPad or source window; true when the window may close.
    bool CloseQuery(IDocument& doc);
    // CloseAllDocuments: from the last window to the first, stopping when a query keeps one.
    void CloseAll();
    // Before the main window closes: every document closes, last to first; false (the exit
    // stops) as soon as one stays open.
    bool CloseForExit();

    // A window other than doc already shows path (captions compared ignoring case).
    bool IsOpenedElsewhere(std::string_view path, const IDocument& doc);

  private:
    void SaveTo(IDocument& doc, TSaveDialog kind);
    void Write(IDocument& doc);

    Config& cfg_;
    IDocHost& host_;
};

// Initial folder of the template dialogs: the templates folder when it exists, else curdir.
std::string TemplateDialogFolder(const Config& cfg);

} // namespace ide
