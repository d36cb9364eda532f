#include "DocCommands.h"

#include "TfrmSource.h"
#include "UserPrompts.h"
#include "WindowServices.h"
#include "WindowText.h"
#include "asmCfg.h"
#include "asmProj.h"

#include <Qsci/qsciprinter.h>

#include <QMdiArea>
#include <QPageSetupDialog>
#include <QPrintDialog>

namespace ide {

namespace {

const char* const kTemplateFilter = "ZELTO Template (*.ztm)|*.ztm|All Files (*.*)|*.*";

void ShowModeless(QDialog& dialog) {
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

} // namespace

// A document window as DocSession sees it. The window may go while its entry lives on.
class DocCommands::Doc : public IDocument {
  public:
    explicit Doc(TDocWindow& window) : window_(&window) {}
    bool Alive() const { return !window_.isNull(); }
    DocType Type() const override {
        return window_ ? static_cast<DocType>(window_->Tag()) : DocType::None;
    }
    std::string Caption() const override { return window_ ? window_->Caption() : std::string(); }
    void SetCaption(const std::string& caption) override {
        if (window_) window_->SetCaption(caption);
    }
    bool Modified() const override { return Text() && Text()->Modified(); }
    void SetUnmodified() override {
        if (window_) window_->MarkUnmodified();
    }
    std::string FileBytes() const override { return Text() ? Text()->FileBytes() : std::string(); }
    bool RequestClose() override { return window_ && window_->close(); }

  private:
    TTextWindow* Text() const { return qobject_cast<TTextWindow*>(window_.data()); }
    QPointer<TDocWindow> window_;
};

DocCommands::DocCommands(WindowServices& services, QMdiArea& area, QWidget& owner, Hooks hooks)
    : services_(services), area_(area), owner_(owner), hooks_(std::move(hooks)),
      session_(services.Cfg(), *this),
      findDialog_(new TFindDialog(TFindDialog::Kind::Find, &owner)),
      sciDialog_(new TFindDialog(TFindDialog::Kind::FindSource, &owner)) {
    findDialog_->setObjectName(QStringLiteral("FindDialog1"));
    sciDialog_->setObjectName(QStringLiteral("SciSearchReplace1"));
    connect(findDialog_, &TFindDialog::findNext, this, [this] { FindInTextPad(); });
    connect(sciDialog_, &TFindDialog::findNext, this, [this] { SourceFindNext(); });
    connect(sciDialog_, &TFindDialog::replaceOne, this, [this] { SourceReplace(); });
    connect(sciDialog_, &TFindDialog::replaceAll, this, [this] { SourceReplaceAll(); });
}

DocCommands::~DocCommands() = default;

void DocCommands::SetPrintDialogs(std::function<bool(QPrinter&, QWidget*)> print,
                                  std::function<bool(QPrinter&, QWidget*)> setup) {
    hooks_.printDialog = std::move(print);
    hooks_.printerSetupDialog = std::move(setup);
}

// ---- the windows ----

void DocCommands::Prune() {
    for (auto it = docs_.begin(); it != docs_.end();)
        it = it->second->Alive() ? std::next(it) : docs_.erase(it);
}

IDocument& DocCommands::DocFor(TDocWindow& window) {
    auto& entry = docs_[&window];
    // A new window may take the address of one that has gone.
    if (!entry || !entry->Alive()) entry = std::make_unique<Doc>(window);
    return *entry;
}

TDocWindow* DocCommands::Active() const {
    return qobject_cast<TDocWindow*>(area_.activeSubWindow());
}

TTextWindow* DocCommands::ActiveText() const {
    return qobject_cast<TTextWindow*>(area_.activeSubWindow());
}

TfrmSource* DocCommands::ActiveSource() const {
    return qobject_cast<TfrmSource*>(area_.activeSubWindow());
}

std::vector<IDocument*> DocCommands::Documents() {
    // Child order: the active window first, then back through the activation history.
    const QList<QMdiSubWindow*> history = area_.subWindowList(QMdiArea::ActivationHistoryOrder);
    std::vector<IDocument*> out;
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        auto* window = qobject_cast<TDocWindow*>(*it);
        if (window && !window->isHidden()) out.push_back(&DocFor(*window));
    }
    return out;
}

// ---- IDocHost ----

void DocCommands::NewMessage(std::string_view text) {
    services_.NewMessage(std::string(text));
}

void DocCommands::ErrorBox(std::string_view text) {
    services_.ErrorBox(std::string(text));
}

TAnswer DocCommands::Confirm(std::string_view text) {
    switch (services_.Prompts().AskYesNoCancel(&owner_, Latin1Text(text))) {
    case Answer::Yes:
        return TAnswer::Yes;
    case Answer::No:
        return TAnswer::No;
    case Answer::Cancel:
        break;
    }
    return TAnswer::Cancel;
}

std::optional<std::string> DocCommands::SaveDialog(TSaveDialog kind, std::string_view fileName) {
    const Config& cfg = services_.Cfg();
    FileDialogSpec dialog;
    dialog.fileName = std::string(fileName);
    if (kind == TSaveDialog::SaveTemplate) {
        dialog.caption = QStringLiteral("Save Template As...");
        dialog.folder = TemplateDialogFolder(cfg);
        dialog.filter = kTemplateFilter;
        dialog.defaultSuffix = QStringLiteral("ztm");
    } else {
        const TProject& project = services_.Project();
        dialog.caption = QStringLiteral("Save As...");
        dialog.folder = cfg.DirCfg.curdir;
        dialog.filter = project.fileFilters;
        std::string_view ext = project.defext;
        if (!ext.empty() && ext.front() == '.') ext.remove_prefix(1);
        dialog.defaultSuffix = Latin1Text(ext.empty() ? std::string_view("asm") : ext);
    }
    return services_.Prompts().SaveFileName(&owner_, dialog);
}

std::optional<std::string> DocCommands::OpenDialog(std::string_view fileName) {
    FileDialogSpec dialog;
    dialog.caption = QStringLiteral("Open...");
    dialog.folder = services_.Cfg().DirCfg.curdir;
    dialog.fileName = std::string(fileName);
    dialog.filter = services_.Project().fileFilters;
    return services_.Prompts().OpenFileName(&owner_, dialog);
}

void DocCommands::RunFile(const std::string& path) {
    services_.RunFile(path);
}

void DocCommands::SetBusy(bool busy) {
    if (hooks_.setBusy) hooks_.setBusy(busy);
}

void DocCommands::FilesWritten() {
    if (hooks_.filesWritten) hooks_.filesWritten();
}

void DocCommands::RequestRefresh() {
    services_.RequestRefresh();
}

// ---- File menu ----

void DocCommands::NewFromTemplate() {
    NewMessage("New From Template...");
    FileDialogSpec dialog;
    dialog.caption = QStringLiteral("New From Template...");
    dialog.folder = TemplateDialogFolder(services_.Cfg());
    dialog.filter = kTemplateFilter;
    const auto path = services_.Prompts().OpenFileName(&owner_, dialog);
    if (path && !path->empty() && hooks_.newFromTemplate) hooks_.newFromTemplate(*path);
}

void DocCommands::OpenDocument() {
    session_.Open();
}

void DocCommands::Save(TDocWindow& window) {
    session_.Save(DocFor(window));
}

void DocCommands::SaveAs(TDocWindow& window) {
    session_.SaveAs(DocFor(window));
}

void DocCommands::SaveDocument() {
    Prune();
    if (TDocWindow* window = Active()) {
        Save(*window);
        return;
    }
    NewMessage("Save");
    session_.SaveDone = false;
}

void DocCommands::SaveDocumentAs() {
    Prune();
    if (TDocWindow* window = Active())
        SaveAs(*window);
    else
        NewMessage("Save As...");
}

void DocCommands::SaveAsTemplate() {
    Prune();
    if (TDocWindow* window = Active())
        session_.SaveAsTemplate(DocFor(*window));
    else
        NewMessage("Save As Template...");
}

QPrinter& DocCommands::Printer() {
    if (!printer_) printer_ = std::make_unique<QsciPrinter>();
    return *printer_;
}

void DocCommands::PrintDocument() {
    NewMessage("Print...");
    TTextWindow* window = ActiveText();
    if (!window) return;
    QPrinter& printer = Printer();
    const bool ok = hooks_.printDialog
                        ? hooks_.printDialog(printer, &owner_)
                        : QPrintDialog(&printer, &owner_).exec() == QDialog::Accepted;
    if (ok) window->Print(printer, services_.Cfg().EditorCfg);
}

void DocCommands::SetUpPrinter() {
    NewMessage("Printer Setup...");
    QPrinter& printer = Printer();
    if (hooks_.printerSetupDialog)
        hooks_.printerSetupDialog(printer, &owner_);
    else
        QPageSetupDialog(&printer, &owner_).exec();
}

void DocCommands::CloseDocument() {
    Prune();
    session_.Close();
}

void DocCommands::CloseAllDocuments() {
    Prune();
    session_.CloseAll();
}

bool DocCommands::CloseQuery(TTextWindow& window) {
    return session_.CloseQuery(DocFor(window));
}

bool DocCommands::CloseForExit() {
    Prune();
    return session_.CloseForExit();
}

// ---- Edit menu ----

void DocCommands::Edit(const char* message, void (TTextWindow::*command)()) {
    NewMessage(message);
    TTextWindow* window = ActiveText();
    if (!window) return;
    (window->*command)();
    RequestRefresh();
    if (hooks_.updateControls) hooks_.updateControls();
}

void DocCommands::Undo() {
    Edit("Undo", &TTextWindow::Undo);
}

void DocCommands::Redo() {
    Edit("Redo", &TTextWindow::Redo);
}

void DocCommands::Cut() {
    Edit("Cut", &TTextWindow::Cut);
}

void DocCommands::Copy() {
    Edit("Copy", &TTextWindow::Copy);
}

void DocCommands::Paste() {
    Edit("Paste", &TTextWindow::Paste);
}

void DocCommands::DeleteSelection() {
    Edit("Delete", &TTextWindow::Clear);
}

void DocCommands::SelectAll() {
    Edit("Select All", &TTextWindow::SelectAll);
}

void DocCommands::Find() {
    NewMessage("Find...");
    TTextWindow* window = ActiveText();
    if (!window) return;
    const std::string selected = window->SelLength() > 0 ? window->SelectedText() : std::string();
    if (window->Tag() == kSourceWindow) {
        if (!selected.empty()) sciDialog_->SetFindText(selected);
        sciDialog_->SetKind(TFindDialog::Kind::FindSource);
        ShowModeless(*sciDialog_);
        RequestRefresh();
        if (hooks_.updateControls) hooks_.updateControls();
        return;
    }
    if (!selected.empty()) findDialog_->SetFindText(selected);
    ShowModeless(*findDialog_);
}

void DocCommands::Replace() {
    TfrmSource* window = ActiveSource();
    if (!window) return;
    if (window->SelLength() > 0) sciDialog_->SetFindText(window->SelectedText());
    sciDialog_->SetKind(TFindDialog::Kind::ReplaceSource);
    ShowModeless(*sciDialog_);
    RequestRefresh();
    if (hooks_.updateControls) hooks_.updateControls();
}

void DocCommands::InfoBox(const std::string& text) {
    SetBusy(false);
    services_.Prompts().Info(&owner_, Latin1Text(text));
}

void DocCommands::FindInTextPad() {
    const std::string what = findDialog_->FindText();
    NewMessage("Finding [" + what + "]...");
    TTextWindow* window = ActiveText();
    if (!window || window->Tag() != kTextPad) return;
    SetBusy(true);
    const TSearchStep step = SearchAgain(window->SearchText(), what, window->SelStart(),
                                         window->SelLength(), findDialog_->Options());
    window->Select(step.selStart, step.selLength);
    if (!step.found) InfoBox(NotFoundText(what));
    findDialog_->close();
    SetBusy(false);
}

void DocCommands::SourceFindNext() {
    TfrmSource* window = ActiveSource();
    const std::string what = sciDialog_->FindText();
    if (!window || what.empty()) return;
    const TSearchOptions options = sciDialog_->Options();
    const std::size_t from =
        options.backward ? window->SelStart() : window->SelStart() + window->SelLength();
    const std::size_t pos = FindAround(window->SearchText(), what, from, options);
    if (pos == kNotFound) {
        InfoBox(NotFoundText(what));
        return;
    }
    window->Select(pos, what.size());
    RequestRefresh();
}

void DocCommands::SourceReplace() {
    TfrmSource* window = ActiveSource();
    const std::string what = sciDialog_->FindText();
    if (!window || what.empty()) return;
    TSearchOptions down = sciDialog_->Options();
    down.backward = false;
    const std::size_t start = window->SelStart();
    // The selection is replaced only when it is a match; then the next match is selected.
    if (window->SelLength() == what.size() &&
        FindText(window->SearchText(), what, start, down) == start) {
        const std::string with = sciDialog_->ReplaceText();
        window->ReplaceRange(start, what.size(), with);
        window->Select(sciDialog_->Options().backward ? start : start + with.size(), 0);
    }
    SourceFindNext();
}

void DocCommands::SourceReplaceAll() {
    TfrmSource* window = ActiveSource();
    const std::string what = sciDialog_->FindText();
    if (!window || what.empty()) return;
    SetBusy(true);
    const std::vector<std::size_t> found =
        FindAll(window->SearchText(), what, sciDialog_->Options());
    window->ReplaceRanges(found, what.size(), sciDialog_->ReplaceText());
    SetBusy(false);
    if (found.empty()) InfoBox(NotFoundText(what));
    RequestRefresh();
}

} // namespace ide
