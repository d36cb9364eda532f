#include "DialogParts.h"

#include "ConfigForm.h"

#include <QLineEdit>
#include <QPushButton>

namespace ide {

QString Latin1Text(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

std::string LatinBytes(const QString& text) {
    return text.toLatin1().toStdString();
}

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
