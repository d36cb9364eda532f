#include "TfrmEdit.h"

#include "asmEdit.h"

#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPrinter>
#include <QScreen>

namespace ide {

namespace {

using Sci = QsciScintillaBase;

QString FromUtf16(const std::u16string& text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

std::u16string_view Utf16(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

// The text holds only what a file byte can be: a typed or pasted character above U+00FF
// (a surrogate pair counting as one) becomes "?" as it arrives.
QString Latin1Only(const QString& text) {
    return FromUtf16(BytesToLatin1(Latin1ToBytes(Utf16(text))));
}

bool HasWide(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
}

// 13 pixels, given in points: the editor takes the sizes of its styles in points.
QFont PadFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    font.setPointSizeF(13.0 * 72.0 / (dpi > 0 ? dpi : 96.0));
    return font;
}

class ByteEdit : public QsciScintilla {
  public:
    using QsciScintilla::QsciScintilla;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!HasWide(event->text())) {
            QsciScintilla::keyPressEvent(event);
            return;
        }
        QKeyEvent narrow(event->type(), event->key(), event->modifiers(), Latin1Only(event->text()),
                         event->isAutoRepeat(), ushort(event->count()));
        QsciScintilla::keyPressEvent(&narrow);
        event->setAccepted(narrow.isAccepted());
    }
    void inputMethodEvent(QInputMethodEvent* event) override {
        if (!HasWide(event->commitString())) {
            QsciScintilla::inputMethodEvent(event);
            return;
        }
        QInputMethodEvent narrow(event->preeditString(), event->attributes());
        narrow.setCommitString(Latin1Only(event->commitString()), event->replacementStart(),
                               event->replacementLength());
        QsciScintilla::inputMethodEvent(&narrow);
    }
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override {
        if (!source || !source->hasText() || !HasWide(source->text()))
            return QsciScintilla::fromMimeData(source, rectangular);
        QMimeData narrow;
        narrow.setText(Latin1Only(source->text()));
        return QsciScintilla::fromMimeData(&narrow, rectangular);
    }
};

} // namespace

TfrmEdit::TfrmEdit(QWidget* parent) : TTextWindow(kTextPad, parent), edit_(new ByteEdit) {
    setObjectName(QStringLiteral("frmEdit"));
    edit_->setObjectName(QStringLiteral("RichEdit1"));
    QsciScintilla& e = *edit_;
    // 8-bit: one byte, one character, whatever its value; lines end with LF while shown.
    e.setUtf8(false);
    e.SendScintilla(Sci::SCI_SETCODEPAGE, 0UL);
    e.setEolMode(QsciScintilla::EolUnix);
    e.setFont(PadFont());
    for (int margin = 0; margin < 5; ++margin) e.setMarginWidth(margin, 0);
    e.SendScintilla(Sci::SCI_SETMARGINLEFT, 0UL, 1L);
    e.SendScintilla(Sci::SCI_SETMARGINRIGHT, 0UL, 1L);
    e.setWrapMode(QsciScintilla::WrapNone);
    e.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e.setBraceMatching(QsciScintilla::NoBraceMatch);
    const QPalette palette = QApplication::palette();
    e.setCaretForegroundColor(palette.color(QPalette::Text));
    e.setSelectionBackgroundColor(palette.color(QPalette::Highlight));
    e.setSelectionForegroundColor(palette.color(QPalette::HighlightedText));
    e.installEventFilter(this);
    e.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&e, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ShowPopup(edit_, pos); });
    connect(&e, &QsciScintilla::textChanged, this, &TTextWindow::changed);
    // Caret and selection moves, by key or mouse.
    connect(&e, &QsciScintilla::SCN_UPDATEUI, this, &TTextWindow::changed);
    setWidget(edit_);
    resize(500, 350);
}

bool TfrmEdit::eventFilter(QObject* watched, QEvent* event) {
    // The editor takes every key it has a command for.
    if (watched == edit_ && event->type() == QEvent::ShortcutOverride &&
        IsEditCommandKey(*static_cast<QKeyEvent*>(event), edit_->hasSelectedText())) {
        event->ignore();
        return true;
    }
    return TTextWindow::eventFilter(watched, event);
}

std::string TfrmEdit::SearchText() const {
    const long length = edit_->SendScintilla(Sci::SCI_GETLENGTH);
    if (length <= 0) return {};
    // The editor's own buffer, without a copy through QString.
    const auto* text =
        static_cast<const char*>(edit_->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    return std::string(text, std::size_t(length));
}

std::string TfrmEdit::FileBytes() const {
    return LineEndsToCrLf(SearchText());
}

void TfrmEdit::SetFileBytes(const std::string& bytes) {
    const std::string text = LineEndsToLf(bytes);
    edit_->SendScintilla(Sci::SCI_CLEARALL);
    edit_->SendScintilla(Sci::SCI_APPENDTEXT, uintptr_t(text.size()), text.data());
    edit_->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
    edit_->SendScintilla(Sci::SCI_GOTOPOS, 0UL);
    edit_->SendScintilla(Sci::SCI_SETSAVEPOINT);
}

bool TfrmEdit::Modified() const {
    return edit_->SendScintilla(Sci::SCI_GETMODIFY) != 0;
}

void TfrmEdit::MarkUnmodified() {
    edit_->SendScintilla(Sci::SCI_SETSAVEPOINT);
}

bool TfrmEdit::InsertAtCaret(const std::string& text) {
    const std::string lines = LineEndsToLf(text);
    const std::size_t start = SelStart();
    edit_->SendScintilla(Sci::SCI_SETTARGETRANGE, (unsigned long)start, long(start + SelLength()));
    edit_->SendScintilla(Sci::SCI_REPLACETARGET, uintptr_t(lines.size()), lines.data());
    Select(start + lines.size(), 0);
    return true;
}

TDocState TfrmEdit::DocState() const {
    TDocState state = TTextWindow::DocState();
    QsciScintilla& e = *edit_;
    state.modified = Modified();
    state.selection = e.SendScintilla(Sci::SCI_GETSELECTIONEMPTY) == 0;
    state.canUndo = e.SendScintilla(Sci::SCI_CANUNDO) != 0;
    state.canRedo = e.SendScintilla(Sci::SCI_CANREDO) != 0;
    state.canPaste = e.SendScintilla(Sci::SCI_CANPASTE) != 0;
    // The column counts characters from the line's start, a tab as one.
    const long start = e.SendScintilla(Sci::SCI_GETSELECTIONSTART);
    const long line = e.SendScintilla(Sci::SCI_LINEFROMPOSITION, (unsigned long)start);
    state.line = line + 1;
    state.column = start - e.SendScintilla(Sci::SCI_POSITIONFROMLINE, (unsigned long)line) + 1;
    return state;
}

void TfrmEdit::Undo() {
    edit_->undo();
}

void TfrmEdit::Redo() {
    edit_->redo();
}

void TfrmEdit::Cut() {
    edit_->cut();
}

void TfrmEdit::Copy() {
    edit_->copy();
}

void TfrmEdit::Paste() {
    edit_->paste();
}

void TfrmEdit::Clear() {
    // Only the selection: with none nothing is removed.
    if (SelLength() > 0) edit_->removeSelectedText();
}

void TfrmEdit::SelectAll() {
    edit_->selectAll();
}

std::size_t TfrmEdit::SelStart() const {
    return std::size_t(edit_->SendScintilla(Sci::SCI_GETSELECTIONSTART));
}

std::size_t TfrmEdit::SelLength() const {
    return std::size_t(edit_->SendScintilla(Sci::SCI_GETSELECTIONEND)) - SelStart();
}

void TfrmEdit::Select(std::size_t start, std::size_t length) {
    const auto size = std::size_t(edit_->SendScintilla(Sci::SCI_GETLENGTH));
    start = std::min(start, size);
    const std::size_t end = std::min(start + length, size);
    edit_->SendScintilla(Sci::SCI_SETSEL, (unsigned long)start, long(end));
    edit_->SendScintilla(Sci::SCI_SCROLLCARET);
}

void TfrmEdit::Print(QPrinter& printer, const TEditorCfg& cfg) {
    auto* sciPrinter = dynamic_cast<QsciPrinter*>(&printer);
    if (!sciPrinter) return;
    // The configured page rectangle is in printer pixels.
    const double mm = 25.4 / std::max(1, printer.resolution());
    printer.setPageMargins(
        QMarginsF(cfg.printl * mm, cfg.printt * mm, cfg.printr * mm, cfg.printb * mm),
        QPageLayout::Millimeter);
    sciPrinter->setMagnification(0);
    sciPrinter->setWrapMode(QsciScintilla::WrapNone);
    edit_->SendScintilla(Sci::SCI_SETPRINTCOLOURMODE, 0UL);
    sciPrinter->setDocName(windowTitle());
    sciPrinter->printRange(edit_);
}

} // namespace ide
