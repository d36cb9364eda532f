#include "DialogParts.h"

#include "ConfigForm.h"
#include "WindowText.h"

#include <QLineEdit>
#include <QPushButton>

namespace ide {

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption,
                         const QString& hint) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty()) b->setToolTip(hint);
    return b;
}

void ShowLimitedText(QLineEdit* edit, const std::string& text) {
    edit->setMaxLength(FieldLimit(text));
    edit->setText(Latin1Text(text));
}

} // namespace ide
