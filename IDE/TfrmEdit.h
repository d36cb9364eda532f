// The TextPad: a plain-text editor for any file. It shows lines with LF and saves them
// joined by CR LF; every other byte comes back as it was read. Its editor holds one byte per
// character, so a file of many megabytes opens in a fraction of a second.
#pragma once

#include "TTextWindow.h"

class QsciScintilla;

namespace ide {

class TfrmEdit : public TTextWindow {
    Q_OBJECT
  public:
    explicit TfrmEdit(QWidget* parent = nullptr);

    QsciScintilla* RichEdit() const { return edit_; }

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

    void Print(QPrinter& printer, const TEditorCfg& cfg) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QsciScintilla* edit_;
};

} // namespace ide
