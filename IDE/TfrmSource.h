// The source window: an assembly source in the Scintilla editor, highlighted by the editor's
// own assembler lexer with ZELTO's keyword lists. The editor runs in 8-bit mode, so every byte
// of the file is one character and comes back unchanged; new line breaks are CR LF.
#pragma once

#include "TTextWindow.h"

#include <Qsci/qscilexer.h>

class QsciScintilla;

namespace ide {

// The language "ZELTO" on the lexer "asm": styles, keyword lists and editor settings.
class TZeltoLexer : public QsciLexer {
    Q_OBJECT
  public:
    explicit TZeltoLexer(QObject* parent = nullptr);

    // Styles the lexer gives (the rest keep the default look).
    enum Style {
        Default = 0,
        Comment = 1,
        Number = 2,
        String = 3,
        Operator = 4,
        Name = 5,
        Directive = 6,
        CpuInstruction = 7,
        MathInstruction = 8,
        Register = 9,
        SubDirective = 10,
        CommentBlock = 11,
        Character = 12,
        StringNotTerminated = 13,
        ExtendedInstruction = 14,
        CommentDirective = 15,
    };

    const char* language() const override;
    const char* lexer() const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
    QColor defaultPaper(int style) const override;
    const char* keywords(int set) const override;
    const char* wordCharacters() const override;
    bool caseSensitive() const override;
    int styleBitsNeeded() const override;
    void refreshProperties() override;

    // Keyword list k (0-4), in the order the lexer takes them.
    static const char* KeywordList(int k);
};

class TfrmSource : public TTextWindow {
    Q_OBJECT
  public:
    explicit TfrmSource(QWidget* parent = nullptr);

    QsciScintilla* Editor() const { return editor_; }

    std::string FileBytes() const override;
    void SetFileBytes(const std::string& bytes) override;
    bool Modified() const override;
    void MarkUnmodified() override;
    bool InsertAtCaret(const std::string& text) override;
    TDocState DocState() const override;

    void Undo() override;
    void Redo() override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void Clear() override;
    void SelectAll() override;

    std::string SearchText() const override;
    std::size_t SelStart() const override;
    std::size_t SelLength() const override;
    void Select(std::size_t start, std::size_t length) override;
    // Puts text in place of the byte range as one undo step.
    void ReplaceRange(std::size_t start, std::size_t length, const std::string& text);
    // Replaces the ranges (ascending, not overlapping), all in one undo step.
    void ReplaceRanges(const std::vector<std::size_t>& starts, std::size_t length,
                       const std::string& text);

    void Print(QPrinter& printer, const TEditorCfg& cfg) override;

    // The style the lexer gave the byte at pos (styling the text up to there first).
    int StyleAt(std::size_t pos) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void SetUp();
    // Margin 0 as wide as the document's largest line number needs, never below its 32
    // pixels; measured again only when that number gains or loses a digit, or when the zoom
    // (force) changes the digits' width.
    void FitNumberMargin(bool force = false);

    QsciScintilla* editor_;
    TZeltoLexer* lexer_;
    int numberDigits_ = 0;
};

} // namespace ide
