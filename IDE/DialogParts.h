// Small pieces the dialogs and tabs share.
#pragma once

#include <QString>

#include <string>

class QLineEdit;
class QPushButton;
class QWidget;

namespace ide {

// A push button with its object name and, when given, its hint.
QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption,
                         const QString& hint = {});

// A field with its object name and hint.
QLineEdit* NamedEdit(QWidget* parent, const char* name, const char* hint);

// A length-limited field showing text: the limit never cuts a longer stored value.
void ShowLimitedText(QLineEdit* edit, const std::string& text);

} // namespace ide
