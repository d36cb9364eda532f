// Small pieces the configuration dialogs share.
#pragma once

#include <QString>

#include <string>

class QLineEdit;
class QPushButton;
class QWidget;

namespace ide {

// Bytes to and from the controls through Latin-1, so that every byte survives.
QString Latin1Text(const std::string& bytes);
std::string LatinBytes(const QString& text);

// A push button with its object name and, when given, its hint.
QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption,
                         const QString& hint = {});

// A length-limited field showing text: the limit never cuts a longer stored value.
void ShowLimitedText(QLineEdit* edit, const std::string& text);

} // namespace ide
