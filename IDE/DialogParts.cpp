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

QLineEdit* NamedEdit(QWidget* parent, const char* name, const char* hint) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setToolTip(QString::fromLatin1(hint));
    return e;
}

void ShowLimitedText(QLineEdit* edit, const std::string& text) {
    edit->setMaxLength(FieldLimit(text));
    edit->setText(Latin1Text(text));
}

} // namespace ide
