#include "LibTab.h"

#include "CommandIds.h"
#include "UserPrompts.h"
#include "WindowServices.h"
#include "WindowText.h"
#include "asmLib.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace ide {
// ---- TfrmCreateLib ----

TfrmCreateLib::TfrmCreateLib(WindowServices& services, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), services_(services) {
    setObjectName(QStringLiteral("frmCreateLib"));
    setWindowTitle(QStringLiteral("Create Library..."));
    auto* layout = new QGridLayout(this);
    const auto field = [this, layout](int row, const char* label, const char* name,
                                      const char* hint) {
        layout->addWidget(new QLabel(QString::fromLatin1(label), this), row, 0);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setToolTip(QString::fromLatin1(hint));
        edit->setMinimumWidth(260);
        layout->addWidget(edit, row, 1);
        return edit;
    };
    name_ = field(0, "Name", "Edit1", "Library Name");
    description_ = field(1, "Description", "Edit2", "Description");
    file_ = field(2, "FileName", "Edit4", "Library FileName");
    auto* browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("BitBtn1"));
    browse->setText(QStringLiteral("..."));
    browse->setToolTip(QStringLiteral("Browse..."));
    connect(browse, &QToolButton::clicked, this, [this] { BrowseLibraryFile(); });
    layout->addWidget(browse, 2, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    action_ = new QToolButton(this);
    action_->setObjectName(QStringLiteral("ToolButton2"));
    action_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(action_, &QToolButton::clicked, this, [this] { StoreEntry(); });
    buttons->addWidget(action_);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("ToolButton1"));
    close->setText(QStringLiteral("&Close"));
    close->setToolTip(QStringLiteral("Close"));
    close->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(close, &QToolButton::clicked, this, [this] { this->close(); });
    buttons->addWidget(close);
    layout->addLayout(buttons, 3, 0, 1, 3);
    Prepare(-1);
}

void TfrmCreateLib::Prepare(int editIndex) {
    const auto& libs = services_.Cfg().Libs;
    editIndex_ = editIndex >= 0 && std::size_t(editIndex) < libs.size() ? editIndex : -1;
    const bool edit = editIndex_ >= 0;
    action_->setText(edit ? QStringLiteral("Edit Library") : QStringLiteral("Create Library"));
    action_->setToolTip(action_->text());
    action_->setIcon(style()->standardIcon(edit ? QStyle::SP_FileDialogDetailedView
                                                : QStyle::SP_FileDialogNewFolder));
    const TLib empty;
    const TLib& entry = edit ? libs[std::size_t(editIndex_)] : empty;
    name_->setText(Latin1Text(entry.name));
    description_->setText(Latin1Text(entry.description));
    file_->setText(Latin1Text(entry.path));
    name_->setFocus();
}

void TfrmCreateLib::BrowseLibraryFile() {
    FileDialogSpec dialog{QStringLiteral("Save Library As..."), services_.Cfg().DirCfg.curdir,
                          createLibFileName_, "ZELTO Library (*.zlb)|*.zlb", QStringLiteral("zlb")};
    auto answer = services_.Prompts().SaveFileName(this, dialog);
    if (!answer) return;
    createLibFileName_ = *answer;
    file_->setText(Latin1Text(*answer));
}

void TfrmCreateLib::StoreEntry() {
    const TLib entry{BytesOf(name_->text()), BytesOf(description_->text()), BytesOf(file_->text())};
    const LibResult result = StoreLibEntry(services_.Cfg(), editIndex_, entry);
    if (!result) {
        // Over this window, which stays on top of the main window.
        services_.Prompts().Error(this, QStringLiteral("ERROR: ") + Latin1Text(result.message));
        return;
    }
    emit stored();
    close();
}

void TfrmCreateLib::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit closed();
}

// ---- the tab ----

LibTab::LibTab(WindowServices& services, QWidget* mainWindow, Hooks hooks, QWidget* parent)
    : QWidget(parent), services_(services), mainWindow_(mainWindow), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("LibTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("LibToolBar"));
    bar->setIconSize(QSize(16, 16));
    AddBarCommand(this, bar, "ToolButton92", "Create Library...", QStyle::SP_FileDialogNewFolder,
                  &LibTab::CreateLibrary);
    AddBarCommand(this, bar, "ToolButton93", "Edit Library...", QStyle::SP_FileDialogDetailedView,
                  &LibTab::EditLibrary);
    bar->addSeparator();
    AddBarCommand(this, bar, "ToolButton95", "Remove Library", QStyle::SP_TrashIcon,
                  &LibTab::RemoveLibrary);
    bar->addSeparator();
    AddBarCommand(this, bar, "ToolButton97", "Open Library", QStyle::SP_DirOpenIcon,
                  &LibTab::OpenLibrary);
    bar->addSeparator();
    install_ = AddBarCommand(this, bar, cmd::InstallLibrary.name, "Install Library...",
                             QStyle::SP_DirLinkIcon, &LibTab::InstallLibrary);
    layout->addWidget(bar);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("ListView1"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Description"), QStringLiteral("FileName")});
    list_->setColumnWidth(0, 100);
    list_->setColumnWidth(1, 80);
    list_->setColumnWidth(2, 100);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setUniformRowHeights(true);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (filling_) return;
        const int row = Selected();
        services_.Cfg().LibIndex = row < 0 ? 0 : row;
    });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OpenLibrary(); });
    layout->addWidget(list_, 1);

    dialog_ = new TfrmCreateLib(services_);
    connect(dialog_, &TfrmCreateLib::stored, this, [this] { RefreshLibList(); });
    connect(dialog_, &TfrmCreateLib::closed, this, [this] {
        if (mainWindow_) mainWindow_->setEnabled(true);
        services_.RequestRefresh();
    });
}

LibTab::~LibTab() {
    delete dialog_;
}

void LibTab::RefreshLibList() {
    filling_ = true;
    list_->clear();
    const int row = RefreshLibIndex(services_.Cfg());
    for (const TLib& lib : services_.Cfg().Libs) {
        auto* item = new QTreeWidgetItem(
            list_, {Latin1Text(lib.name), Latin1Text(lib.description), Latin1Text(lib.path)});
        item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
        item->setToolTip(2, Latin1Text(lib.path));
    }
    if (row >= 0) {
        QTreeWidgetItem* item = list_->topLevelItem(row);
        list_->setCurrentItem(item);
        list_->scrollToItem(item);
    }
    filling_ = false;
}

int LibTab::Selected() const {
    const QList<QTreeWidgetItem*> items = list_->selectedItems();
    if (items.isEmpty()) return -1;
    return list_->indexOfTopLevelItem(items.front());
}

void LibTab::ShowDialog(int editIndex) {
    if (mainWindow_) mainWindow_->setEnabled(false);
    dialog_->Prepare(editIndex);
    dialog_->adjustSize();
    if (const QScreen* screen = mainWindow_ ? mainWindow_->screen() : dialog_->screen()) {
        QRect box = dialog_->frameGeometry();
        box.moveCenter(screen->availableGeometry().center());
        dialog_->move(box.topLeft());
    }
    // Kept over the main window by the window manager, and minimised with it.
    dialog_->winId();
    if (mainWindow_ && mainWindow_->windowHandle() && dialog_->windowHandle())
        dialog_->windowHandle()->setTransientParent(mainWindow_->windowHandle());
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
    dialog_->NameField()->setFocus();
}

void LibTab::CreateLibrary() {
    services_.NewMessage("Create Library...");
    ShowDialog(-1);
}

void LibTab::EditLibrary() {
    services_.NewMessage("Edit Library...");
    const int row = Selected();
    if (row < 0) {
        services_.ErrorBox("No library selected!");
        return;
    }
    ShowDialog(row);
}

void LibTab::RemoveLibrary() {
    services_.NewMessage("Remove Library");
    const LibResult result =
        RemoveLibEntry(services_.Cfg(), Selected(), [this](const std::string& question) {
            return services_.Prompts().AskYesNo(mainWindow_, Latin1Text(question));
        });
    if (!result) {
        services_.ErrorBox(result.message);
        return;
    }
    RefreshLibList();
}

void LibTab::OpenLibrary() {
    const int row = Selected();
    if (row < 0) {
        services_.ErrorBox("No library selected!");
        return;
    }
    const TLib entry = services_.Cfg().Libs[std::size_t(row)];
    if (hooks_.isOpened && hooks_.isOpened(entry.path)) {
        services_.ErrorBox("File is already opened [" + entry.path + "]!");
        return;
    }
    services_.NewMessage("Open Library");
    if (hooks_.openLibrary) hooks_.openLibrary(entry);
    services_.RequestRefresh();
}

void LibTab::InstallLibrary() {
    services_.NewMessage("Install Library...");
    FileDialogSpec dialog{QStringLiteral("Install Library..."),
                          services_.Cfg().DirCfg.curdir,
                          lastLibPackage_,
                          "ZELTO Library Package (*.zlp)|*.zlp",
                          {}};
    auto answer = services_.Prompts().OpenFileName(mainWindow_, dialog);
    if (!answer) return;
    lastLibPackage_ = *answer;
    InstallPackage(*answer);
}

void LibTab::InstallPackage(const std::string& path) {
    LibInstallResult result;
    {
        BusyCursor busy;
        result = InstallLibPackage(path, services_.Cfg().DirCfg.curdir, services_.Cfg(),
                                   AskOver(services_.Prompts(), mainWindow_));
    }
    services_.FileListChanged();
    services_.RequestRefresh();
    RefreshLibList();
    if (!result) services_.ErrorBox(result.message);
}

} // namespace ide
