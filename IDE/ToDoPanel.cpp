#include "ToDoPanel.h"

#include "FileSys.h"
#include "TfrmAction.h"
#include "WindowServices.h"
#include "WindowText.h"
#include "asmCfg.h"
#include "asmProj.h"
#include "asmToDo.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

namespace ide {

ToDoPanel::ToDoPanel(WindowServices& services, QWidget* parent)
    : QWidget(parent), services_(services), dialog_(std::make_unique<TfrmAction>(services)) {
    setObjectName(QStringLiteral("ToDoPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("To-Do List"), this));
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToDoToolBar"));
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->addWidget(bar, 1);
    layout->addLayout(header);

    const auto command = [this, bar](const char* name, const char* text, const char* hint,
                                     QStyle::StandardPixmap icon, auto handler) {
        auto* a = new QAction(style()->standardIcon(icon), QString::fromLatin1(text), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(QString::fromLatin1(hint));
        connect(a, &QAction::triggered, this, handler);
        bar->addAction(a);
        return a;
    };
    add_ = command("AddAction1", "Add Action...", "Add Action", QStyle::SP_FileDialogNewFolder,
                   [this] { AddAction(); });
    edit_ = command("EditAction1", "Edit Action...", "Edit Action...",
                    QStyle::SP_FileDialogDetailedView, [this] { EditAction(); });
    delete_ = command("DeleteAction1", "Delete Action", "Delete Action", QStyle::SP_TrashIcon,
                      [this] { DeleteAction(); });
    status_ = command("ChangeStatus1", "Change Status", "Change Status",
                      QStyle::SP_DialogApplyButton, [this] { ChangeStatus(); });

    layout->addWidget(MakeGrid(), 1);

    connect(dialog_.get(), &TfrmAction::closed, this, [this] {
        window()->setEnabled(true);
        FollowSelectedRow();
    });
    ShowRows();
    // Shown when the configuration says so; until then it takes no room.
    hide();
}

// The actions, with the commands in the popup.
QTableWidget* ToDoPanel::MakeGrid() {
    grid_ = new QTableWidget(1, 4, this);
    grid_->setObjectName(QStringLiteral("StringGrid2"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral("Status"),
                                      QStringLiteral("Action"), QStringLiteral("FileName")});
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setWordWrap(false);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->setColumnWidth(0, 30);
    grid_->setColumnWidth(1, 50);
    grid_->setColumnWidth(2, 320);
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid_->addActions({add_, edit_, delete_, status_});
    connect(grid_, &QTableWidget::currentCellChanged, this, [this] { FollowSelectedRow(); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { OpenRowFile(row); });
    return grid_;
}

ToDoPanel::~ToDoPanel() {
    // The grid goes after this panel's members and the main window's project.
    grid_->disconnect(this);
}

void ToDoPanel::BindToggle(QAction* toggle) {
    toggle_ = toggle;
    toggle_->setCheckable(true);
    toggle_->setChecked(isVisibleTo(parentWidget()));
}

void ToDoPanel::ToggleList() {
    const bool on = toggle_ && toggle_->isChecked();
    services_.NewMessage(on ? "To-Do List: ON" : "To-Do List: OFF");
    ShowList(on);
}

void ToDoPanel::ShowList(bool on) {
    if (toggle_) toggle_->setChecked(on);
    setVisible(on);
    services_.Cfg().EditorCfg.todobox = on;
}

void ToDoPanel::ShowRows() {
    const auto& rows = services_.Project().todo;
    const int current = grid_->currentRow();
    const int count = rows.empty() ? 1 : int(rows.size());
    grid_->clearContents();
    grid_->setRowCount(count);
    for (int r = 0; r < int(rows.size()); ++r) {
        const TToDo& row = rows[std::size_t(r)];
        grid_->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        grid_->setItem(r, 1, new QTableWidgetItem(Latin1Text(row.status)));
        grid_->setItem(r, 2, new QTableWidgetItem(Latin1Text(row.action)));
        grid_->setItem(r, 3, new QTableWidgetItem(Latin1Text(row.fileName)));
    }
    SelectRow(current >= 0 && current < count ? current : count - 1);
}

int ToDoPanel::SelectedRow() const {
    const int row = grid_->currentRow();
    const auto count = int(services_.Project().todo.size());
    return row >= 0 && row < count ? row : -1;
}

void ToDoPanel::SelectRow(int row) {
    if (row < 0 || row >= grid_->rowCount()) row = 0;
    grid_->setCurrentCell(row, 1);
    FollowSelectedRow();
}

void ToDoPanel::FollowSelectedRow() {
    const int row = SelectedRow();
    if (grid_->currentRow() >= 0) grid_->selectRow(grid_->currentRow());
    grid_->setToolTip(row >= 0 ? Latin1Text(services_.Project().todo[std::size_t(row)].action)
                               : QString());
    for (QAction* a : {edit_, delete_, status_}) a->setEnabled(row >= 0);
}

void ToDoPanel::OpenDialog(bool add) {
    window()->setEnabled(false);
    dialog_->winId();
    if (dialog_->windowHandle() && window()->windowHandle())
        dialog_->windowHandle()->setTransientParent(window()->windowHandle());
    QRect box = dialog_->frameGeometry();
    box.moveCenter(window()->frameGeometry().center());
    dialog_->move(box.topLeft());
    dialog_->Open(add ? TfrmAction::Mode::Add : TfrmAction::Mode::Edit, SelectedRow());
}

void ToDoPanel::AddAction() {
    services_.NewMessage("Add Action...");
    OpenDialog(true);
}

void ToDoPanel::EditAction() {
    services_.NewMessage("Edit Action...");
    if (SelectedRow() < 0) return;
    OpenDialog(false);
}

void ToDoPanel::DeleteAction() {
    services_.NewMessage("Delete Action");
    const int select = DeleteToDo(services_.Project(), SelectedRow());
    if (select < 0) return;
    services_.MarkProjectModified();
    SelectRow(select);
}

void ToDoPanel::ChangeStatus() {
    services_.NewMessage("Change Status");
    if (!ToggleToDoStatus(services_.Project(), SelectedRow())) return;
    services_.MarkProjectModified();
    FollowSelectedRow();
}

void ToDoPanel::OpenRowFile(int row) {
    services_.NewMessage("Open File...");
    const auto& rows = services_.Project().todo;
    if (row < 0 || row >= int(rows.size())) return;
    const std::string path = rows[std::size_t(row)].fileName;
    if (path.empty()) return;
    if (!zfs::FileExists(path)) {
        services_.ErrorBox("File not found [" + path + "]!");
        return;
    }
    services_.RunFile(path);
}

} // namespace ide
