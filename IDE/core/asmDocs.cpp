#include "asmDocs.h"

#include "FileSys.h"
#include "asmProj.h"

#include <filesystem>
#include <system_error>

namespace ide {

namespace {

bool IsText(const IDocument& doc) {
    return doc.Type() == DocType::TextPad || doc.Type() == DocType::Source;
}

class BusyCursor {
  public:
    explicit BusyCursor(IDocHost& host) : host_(host) { host_.SetBusy(true); }
    ~BusyCursor() { host_.SetBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

  private:
    IDocHost& host_;
};

} // namespace

bool DocSession::IsOpenedElsewhere(std::string_view path, const IDocument& doc) {
    for (const IDocument* other : host_.Documents())
        if (other != &doc && EqualsIgnoreCase(other->Caption(), path)) return true;
    return false;
}

void DocSession::Open() {
    host_.NewMessage("Open...");
    const std::optional<std::string> path = host_.OpenDialog(LastOpenFile);
    if (!path || path->empty()) return;
    host_.RunFile(*path);
    LastOpenFile = *path;
}

void DocSession::Close() {
    host_.NewMessage("Close");
    const std::vector<IDocument*> docs = host_.Documents();
    if (!docs.empty()) docs.front()->RequestClose();
}

void DocSession::Save(IDocument& doc) {
    host_.NewMessage("Save");
    SaveDone = false;
    if (!IsText(doc)) return;
    if (doc.Caption() == kUntitledProject) {
        SaveAs(doc);
        return;
    }
    Write(doc);
}

void DocSession::SaveAs(IDocument& doc) {
    host_.NewMessage("Save As...");
    if (IsText(doc)) SaveTo(doc, TSaveDialog::SaveAs);
}

void DocSession::SaveAsTemplate(IDocument& doc) {
    host_.NewMessage("Save As Template...");
    if (IsText(doc)) SaveTo(doc, TSaveDialog::SaveTemplate);
}

void DocSession::SaveTo(IDocument& doc, TSaveDialog kind) {
    const std::optional<std::string> path = host_.SaveDialog(kind, doc.Caption());
    if (!path || path->empty()) return;
    if (IsOpenedElsewhere(*path, doc)) {
        host_.ErrorBox("File is already opened [" + *path + "]");
        return;
    }
    // The window names its file only once that file holds its text.
    const std::string oldCaption = doc.Caption();
    doc.SetCaption(*path);
    Save(doc);
    if (!SaveDone) doc.SetCaption(oldCaption);
}

void DocSession::Write(IDocument& doc) {
    BusyCursor busy(host_);
    const std::string path = doc.Caption();
    if (!zfs::AtomicWriteFile(path, doc.FileBytes())) {
        host_.ErrorBox("Could not write [" + path + "]!");
        host_.RequestRefresh();
        return;
    }
    doc.SetUnmodified();
    SaveDone = true;
    cfg_.AddRecentFile(path);
    host_.FilesWritten();
    host_.RequestRefresh();
}

bool DocSession::CloseQuery(IDocument& doc) {
    bool mayClose = true;
    if (doc.Modified()) {
        switch (host_.Confirm("[" + doc.Caption() + "] is modified! Do you want to save it?")) {
        case TAnswer::No:
            break;
        case TAnswer::Cancel:
            mayClose = false;
            CloseAborted = true;
            break;
        case TAnswer::Yes:
            Save(doc);
            if (!SaveDone) {
                mayClose = false;
                CloseAborted = true;
            }
            break;
        }
    }
    host_.RequestRefresh();
    return mayClose;
}

void DocSession::CloseAll() {
    host_.NewMessage("Close All");
    const std::vector<IDocument*> docs = host_.Documents();
    for (auto it = docs.rbegin(); it != docs.rend(); ++it) {
        CloseAborted = false;
        (*it)->RequestClose();
        host_.RequestRefresh();
        if (CloseAborted) return;
    }
}

bool DocSession::CloseForExit() {
    const std::vector<IDocument*> docs = host_.Documents();
    for (auto it = docs.rbegin(); it != docs.rend(); ++it) {
        CloseAborted = false;
        const bool closed = (*it)->RequestClose();
        host_.RequestRefresh();
        if (!closed || CloseAborted) return false;
    }
    return true;
}

std::string TemplateDialogFolder(const Config& cfg) {
    std::error_code ec;
    const std::string& dir = cfg.DirCfg.templatedir;
    if (!dir.empty() && std::filesystem::is_directory(zfs::ResolvePath(dir), ec)) return dir;
    return cfg.DirCfg.curdir;
}

} // namespace ide
