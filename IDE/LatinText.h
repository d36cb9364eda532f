// Bytes of files and settings cross into Qt and back through Latin-1, so every byte survives;
// and the hourglass for a short operation on the user-interface thread.
#pragma once

#include <QApplication>
#include <QString>

#include <string>
#include <string_view>

namespace ide {

inline QString LatinToQt(std::string_view s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// A character above U+00FF becomes "?".
inline std::string LatinFromQt(const QString& s) {
    return s.toLatin1().toStdString();
}

// Gone before any box is shown: boxes keep the normal pointer.
class Hourglass {
  public:
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

} // namespace ide
