#include "TDocWindow.h"

#include "UserPrompts.h"

namespace ide {

TDocWindow::TDocWindow(int tag, QWidget* parent) : QMdiSubWindow(parent), tag_(tag) {
    setAttribute(Qt::WA_DeleteOnClose);
}

void TDocWindow::SetCaption(const std::string& caption) {
    caption_ = caption;
    setWindowTitle(PathToQt(caption));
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
