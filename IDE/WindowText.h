// Small helpers the windows share: text between file bytes and Qt (Latin-1, so every byte
// survives), the hourglass of one operation, tool bar buttons.
#pragma once

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

namespace ide {

inline QString Latin1Text(std::string_view s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// Control bytes show as "." in a grid cell; the text behind the cell keeps them.
inline QString GridCellText(std::string_view s) {
    QString text = Latin1Text(s);
    for (QChar& c : text)
        if (c.unicode() < 32 || c.unicode() == 127) c = QLatin1Char('.');
    return text;
}

// A character above U+00FF becomes "?".
inline std::string BytesOf(const QString& s) {
    return s.toLatin1().toStdString();
}

// A box's length limit holds for typing only: a longer text given to the box (a stored value,
// a chosen path) is kept whole rather than cut, so it is stored or refused as it is.
inline void SetBoxText(QLineEdit* box, const QString& text, int typedMax) {
    box->setMaxLength(std::max(typedMax, int(text.size())));
    box->setText(text);
}

// The hourglass for one operation; it ends before any error box is shown.
class BusyCursor {
  public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// A tool bar button of a window, named for the window tests, that calls a member of the
// window; its text is its hint, as Qt's own hint would drop the dots.
template <class Window>
QAction* AddBarCommand(Window* window, QToolBar* bar, const char* name, const char* text,
                       QStyle::StandardPixmap pixmap, void (Window::*handler)()) {
    QAction* a = bar->addAction(window->style()->standardIcon(pixmap), QString::fromLatin1(text));
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(QString::fromLatin1(text));
    QObject::connect(a, &QAction::triggered, window, [window, handler] { (window->*handler)(); });
    return a;
}

} // namespace ide
