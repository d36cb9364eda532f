// The modeless find dialog: the TextPad's (search down only) and the source window's search
// and replace dialog, which also replaces and may search up.
#pragma once

#include "asmEdit.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ide {

class TFindDialog : public QDialog {
    Q_OBJECT
  public:
    enum class Kind { Find, FindSource, ReplaceSource };
    TFindDialog(Kind kind, QWidget* parent);

    // Which controls show: the TextPad's dialog, or the source window's find or replace form.
    void SetKind(Kind kind);
    Kind GetKind() const { return kind_; }

    std::string FindText() const;
    void SetFindText(const std::string& text);
    std::string ReplaceText() const;
    void SetReplaceText(const std::string& text);
    TSearchOptions Options() const;
    void SetOptions(const TSearchOptions& options);

  signals:
    void findNext();
    void replaceOne();
    void replaceAll();

  private:
    Kind kind_;
    QLineEdit* find_;
    QLabel* replaceLabel_;
    QLineEdit* replace_;
    QCheckBox* matchCase_;
    QCheckBox* wholeWord_;
    QCheckBox* up_;
    QPushButton* replaceButton_;
    QPushButton* replaceAllButton_;
};

} // namespace ide
