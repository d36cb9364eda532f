#include "TTextWindow.h"

#include "FileSys.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

namespace ide {

bool IsEditCommandKey(const QKeyEvent& key, bool selection) {
    const QKeySequence pressed(key.keyCombination());
    for (const QKeySequence& command :
         {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y),
          QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_C),
          QKeySequence(Qt::CTRL | Qt::Key_V)})
        if (pressed == command) return true;
    // Without a selection Del deletes a character in the editor.
    return selection && pressed == QKeySequence(Qt::Key_Delete);
}

bool TTextWindow::LoadFile(const std::string& path) {
    std::string bytes;
    if (!zfs::ReadWholeFile(path, bytes)) return false;
    SetFileBytes(bytes);
    return true;
}

std::string TTextWindow::SelectedText() const {
    const std::string text = SearchText();
    const std::size_t start = std::min(SelStart(), text.size());
    return text.substr(start, std::min(SelLength(), text.size() - start));
}

void TTextWindow::closeEvent(QCloseEvent* event) {
    if (closeQuery_ && !closeQuery_()) {
        event->ignore();
        return;
    }
    TDocWindow::closeEvent(event);
}

void TTextWindow::ShowPopup(QWidget* editor, const QPoint& pos) {
    if (popupActions_.isEmpty()) return;
    QMenu menu(editor);
    for (QAction* action : popupActions_) {
        if (action)
            menu.addAction(action);
        else
            menu.addSeparator();
    }
    emit aboutToPopup();
    menu.exec(editor->mapToGlobal(pos));
}

} // namespace ide
