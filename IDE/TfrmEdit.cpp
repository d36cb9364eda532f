#include "TfrmEdit.h"

#include "asmEdit.h"

#include <algorithm>

#include <QEvent>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

namespace ide {

namespace {

QString FromUtf16(const std::u16string& text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

std::u16string_view Utf16(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

// The text holds only what a file byte can be: a typed or pasted character above U+00FF
// becomes "?" as it arrives, so that what is shown is what will be saved and a position in
// the editor is a position in the saved bytes.
QString Latin1Only(const QString& text) {
    return FromUtf16(BytesToLatin1(Latin1ToBytes(Utf16(text))));
}

bool HasWide(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
}

class ByteEdit : public QPlainTextEdit {
  public:
    using QPlainTextEdit::QPlainTextEdit;

  protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride &&
            IsEditCommandKey(*static_cast<QKeyEvent*>(event), textCursor().hasSelection())) {
            event->ignore();
            return true;
        }
        return QPlainTextEdit::event(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (!HasWide(event->text())) {
            QPlainTextEdit::keyPressEvent(event);
            return;
        }
        QKeyEvent narrow(event->type(), event->key(), event->modifiers(), Latin1Only(event->text()),
                         event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&narrow);
        event->setAccepted(narrow.isAccepted());
    }
    void inputMethodEvent(QInputMethodEvent* event) override {
        if (!HasWide(event->commitString())) {
            QPlainTextEdit::inputMethodEvent(event);
            return;
        }
        QInputMethodEvent narrow(event->preeditString(), event->attributes());
        narrow.setCommitString(Latin1Only(event->commitString()), event->replacementStart(),
                               event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&narrow);
    }
    void insertFromMimeData(const QMimeData* source) override {
        if (!source || !source->hasText() || !HasWide(source->text())) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        QMimeData narrow;
        narrow.setText(Latin1Only(source->text()));
        QPlainTextEdit::insertFromMimeData(&narrow);
    }
};

} // namespace

TfrmEdit::TfrmEdit(QWidget* parent) : TTextWindow(kTextPad, parent), edit_(new ByteEdit) {
    setObjectName(QStringLiteral("frmEdit"));
    edit_->setObjectName(QStringLiteral("RichEdit1"));
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(13);
    edit_->setFont(font);
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The selection stays visible while another control has the focus.
    QPalette palette = edit_->palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    edit_->setPalette(palette);
    edit_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ShowPopup(edit_->viewport(), pos); });
    connect(edit_, &QPlainTextEdit::textChanged, this, &TTextWindow::changed);
    connect(edit_, &QPlainTextEdit::selectionChanged, this, &TTextWindow::changed);
    connect(edit_, &QPlainTextEdit::cursorPositionChanged, this, &TTextWindow::changed);
    edit_->viewport()->installEventFilter(this);
    setWidget(edit_);
    resize(500, 350);
}

bool TfrmEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_->viewport() && event->type() == QEvent::MouseButtonRelease) emit changed();
    return TTextWindow::eventFilter(watched, event);
}

QString TfrmEdit::RawText() const {
    QString text = edit_->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

std::string TfrmEdit::FileBytes() const {
    return TextPadBytes(Utf16(RawText()));
}

void TfrmEdit::SetFileBytes(const std::string& bytes) {
    edit_->setPlainText(FromUtf16(TextPadText(bytes)));
}

bool TfrmEdit::Modified() const {
    return edit_->document()->isModified();
}

void TfrmEdit::MarkUnmodified() {
    edit_->document()->setModified(false);
}

bool TfrmEdit::InsertAtCaret(const std::string& text) {
    edit_->insertPlainText(FromUtf16(TextPadText(text)));
    return true;
}

TDocState TfrmEdit::DocState() const {
    TDocState state = TTextWindow::DocState();
    const QTextCursor cursor = edit_->textCursor();
    state.modified = Modified();
    state.selection = cursor.hasSelection();
    state.canUndo = edit_->document()->isUndoAvailable();
    state.canRedo = edit_->document()->isRedoAvailable();
    state.canPaste = edit_->canPaste();
    const int start = cursor.selectionStart();
    const QTextBlock block = edit_->document()->findBlock(start);
    state.line = block.blockNumber() + 1;
    state.column = start - block.position() + 1;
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
    edit_->textCursor().removeSelectedText();
}

void TfrmEdit::SelectAll() {
    edit_->selectAll();
}

std::string TfrmEdit::SearchText() const {
    return Latin1ToBytes(Utf16(RawText()));
}

std::size_t TfrmEdit::SelStart() const {
    return std::size_t(edit_->textCursor().selectionStart());
}

std::size_t TfrmEdit::SelLength() const {
    const QTextCursor cursor = edit_->textCursor();
    return std::size_t(cursor.selectionEnd() - cursor.selectionStart());
}

void TfrmEdit::Select(std::size_t start, std::size_t length) {
    QTextCursor cursor = edit_->textCursor();
    const auto last = std::size_t(edit_->document()->characterCount() - 1);
    start = std::min(start, last);
    cursor.setPosition(int(start));
    cursor.setPosition(int(std::min(start + length, last)), QTextCursor::KeepAnchor);
    edit_->setTextCursor(cursor);
}

void TfrmEdit::Print(QPrinter& printer, const TEditorCfg& cfg) {
    // The configured page rectangle is in printer pixels.
    const double mm = 25.4 / std::max(1, printer.resolution());
    printer.setPageMargins(
        QMarginsF(cfg.printl * mm, cfg.printt * mm, cfg.printr * mm, cfg.printb * mm),
        QPageLayout::Millimeter);
    printer.setDocName(windowTitle());
    edit_->print(&printer);
}

} // namespace ide
