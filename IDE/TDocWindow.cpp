#include "TDocWindow.h"

#include "UserPrompts.h"
#include "WindowPlacement.h"

#include <QMdiArea>
#include <QShowEvent>

namespace ide {

TDocWindow::TDocWindow(int tag, QWidget* parent) : QMdiSubWindow(parent), tag_(tag) {
    setAttribute(Qt::WA_DeleteOnClose);
}

void TDocWindow::SetCaption(const std::string& caption) {
    caption_ = caption;
    setWindowTitle(PathToQt(caption));
}

void TDocWindow::showEvent(QShowEvent* event) {
    QMdiSubWindow::showEvent(event);
    if (placed_ || event->spontaneous()) return;
    placed_ = true;
    // The work area places a window larger than its visible part flush with the far edge,
    // its start cut off; a window that fits stays where the area put it.
    const QMdiArea* area = mdiArea();
    if (!area || isMaximized() || isMinimized()) return;
    const QSize visible = area->viewport()->size();
    const QSize least = minimumSizeHint().expandedTo(minimumSize());
    const WindowRect r =
        FitIntoArea({x(), y(), width(), height()}, {0, 0, visible.width(), visible.height()},
                    least.width(), least.height());
    if (r != WindowRect{x(), y(), width(), height()}) setGeometry(r.x, r.y, r.w, r.h);
}

bool TDocWindow::LoadFile(const std::string&) {
    return false;
}

bool TDocWindow::InsertAtCaret(const std::string&) {
    return false;
}

TDocState TDocWindow::DocState() const {
    TDocState state;
    state.type = static_cast<DocType>(tag_);
    state.caption = caption_;
    return state;
}

} // namespace ide
