#include "FilesTab.h"

#include "FileSys.h"
#include "PathName.h"
#include "ProcessStart.h"
#include "TRunASM.h"
#include "UserPrompts.h"
#include "WindowServices.h"
#include "WindowText.h"
#include "asmCfg.h"
#include "asmCommon.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <utility>

namespace ide {

namespace {

constexpr int kPreviewOffWidth = 240;
constexpr int kPreviewOffHeight = 100;
// The preview reads no more than this of a file.
constexpr qint64 kPreviewBytes = 64 * 1024;

QString NoAmpersand(QString text) {
    return text.remove(QLatin1Char('&'));
}

// The process's working folder follows the browser where the commands move it; names are
// resolved against the browser's folder anyway, so a failure here changes nothing they do.
void ChangeWorkingFolder(const std::string& folder) {
    if (folder.empty()) return;
    [[maybe_unused]] const int failed = ::chdir(zfs::ResolvePath(folder).c_str());
}

// A label for a path of any length: it shows as much as fits, the middle left out, and keeps
// the whole path as its text (its hint shows it too), so it never widens the project box.
class PathLabel : public QLabel {
  public:
    using QLabel::QLabel;
    QSize sizeHint() const override { return {1, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {1, QLabel::minimumSizeHint().height()}; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect room = contentsRect();
        style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(),
                              fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width()),
                              foregroundRole());
    }
};

} // namespace

// ---- file list ----

FileListModel::FileListModel(QObject* parent) : QAbstractListModel(parent) {}

void FileListModel::SetNames(std::vector<std::string> names) {
    beginResetModel();
    names_ = std::move(names);
    endResetModel();
}

int FileListModel::RowOf(const std::string& name) const {
    const auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : int(it - names_.begin());
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(std::min<std::size_t>(names_.size(), INT_MAX));
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole) return PathToQt(names_[std::size_t(index.row())]);
    if (role == Qt::DecorationRole) {
        if (icon_.isNull())
            const_cast<QIcon&>(icon_) = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
        return icon_;
    }
    return {};
}

// ---- worker ----

FileWorker::FileWorker(WorkerJob job, WorkerProgress progress, QObject* parent)
    : QThread(parent), job_(std::move(job)), progress_(std::move(progress)) {}

void FileWorker::run() {
    result_ = job_(progress_);
}

// ---- preview ----

FilePreview::FilePreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("WebBrowser2"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new QLabel(this);
    view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The preview has the configured size, whatever the size of what it shows.
    view_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    view_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    view_->setBackgroundRole(QPalette::Base);
    view_->setAutoFillBackground(true);
    view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(view_);
}

void FilePreview::Navigate(const std::string& path) {
    shown_ = path;
    view_->clear();
    if (path.empty()) return;
    const QString name = PathToQt(path);
    // Pictures by their extension: some image readers take almost any bytes for a picture.
    const QByteArray suffix = QFileInfo(name).suffix().toLower().toLatin1();
    if (!suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix)) {
        QImageReader image(name, suffix);
        // Pictures the size of a screen or so; a huge one is not decoded for a preview.
        if (image.size().isValid() &&
            qint64(image.size().width()) * image.size().height() <= 64LL * 1024 * 1024) {
            const QImage picture = image.read();
            if (!picture.isNull()) {
                view_->setPixmap(QPixmap::fromImage(picture.scaled(size().boundedTo(picture.size()),
                                                                   Qt::KeepAspectRatio,
                                                                   Qt::SmoothTransformation)));
                return;
            }
        }
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray head = file.read(kPreviewBytes);
    QString text = QString::fromLatin1(head);
    const QString lower = name.toLower();
    if (lower.endsWith(QStringLiteral(".htm")) || lower.endsWith(QStringLiteral(".html"))) {
        view_->setTextFormat(Qt::RichText);
        view_->setText(text);
        return;
    }
    for (QChar& c : text)
        if ((c.unicode() < 32 && c != QLatin1Char('\n') && c != QLatin1Char('\t')) ||
            c.unicode() == 127)
            c = QLatin1Char('.');
    view_->setTextFormat(Qt::PlainText);
    view_->setText(text);
}

// ---- the tab ----

QAction* FilesTab::MakeAction(const char* name, const QString& text, QStyle::StandardPixmap icon,
                              void (FilesTab::*handler)()) {
    auto* action = new QAction(style()->standardIcon(icon), text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(NoAmpersand(text));
    if (handler)
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
}

// The file commands: the popup's items, and the tool bar buttons of those with one.
struct FilesTab::FileCommand {
    const char* button;
    const char* item;
    const char* text;
    QStyle::StandardPixmap icon;
    void (FilesTab::*handler)();
};

std::span<const FilesTab::FileCommand> FilesTab::FileCommands() {
    using S = QStyle;
    static const FileCommand commands[] = {
        {"ToolButton8", "OpenselectedFile1", "&Open selected File", S::SP_DialogOpenButton,
         &FilesTab::OpenSelectedFile},
        {"ToolButton10", "ForceRunselectedFile1", "&Force Run selected File", S::SP_MediaPlay,
         &FilesTab::ForceRunSelectedFile},
        {nullptr, "ForceOpenselectedFile1", "Force Open selected File", S::SP_FileIcon,
         &FilesTab::ForceOpenSelectedFile},
        {"ToolButton12", "RenameselectedFile1", "&Rename selected File...",
         S::SP_FileDialogDetailedView, &FilesTab::RenameSelectedFile},
        {"ToolButton13", "DeleteselectedFile1", "&Delete selected File", S::SP_TrashIcon,
         &FilesTab::DeleteSelectedFile},
        {"ToolButton14", "RealDeleteselectedFile1", "\"&Real\"-Delete selected File",
         S::SP_BrowserStop, &FilesTab::RealDeleteSelectedFile},
        {"ToolButton16", "CutFile1", "Cu&t File", S::SP_ArrowUp, &FilesTab::CutFile},
        {"ToolButton17", "CopyFile1", "&Copy File", S::SP_FileLinkIcon, &FilesTab::CopyFile},
        {"ToolButton18", "PasteFile1", "&Paste File", S::SP_ArrowDown, &FilesTab::PasteFile},
        {"ToolButton20", "UpdateFileList1", "&Update File List", S::SP_BrowserReload,
         &FilesTab::UpdateFileList},
    };
    return commands;
}

FilesTab::FilesTab(WindowServices& services, Hooks hooks, QWidget* parent)
    : QWidget(parent), services_(services), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("FilesTab"));
    // A short main window scrolls the tab rather than growing for it.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    layout->addWidget(MakeFolderBar());
    drives_ = new QComboBox(this);
    drives_->setObjectName(QStringLiteral("DriveComboBox1"));
    for (const std::string& drive : DriveList()) drives_->addItem(PathToQt(drive));
    connect(drives_, &QComboBox::activated, this,
            [this] { SetFolder(PathFromQt(drives_->currentText())); });
    layout->addWidget(drives_);
    folderLabel_ = new PathLabel(this);
    folderLabel_->setObjectName(QStringLiteral("Label1"));
    folderLabel_->setTextFormat(Qt::PlainText);
    layout->addWidget(folderLabel_);

    auto* split = new QSplitter(Qt::Vertical, this);
    MakeFolderList(split);
    QWidget* filePane = MakeFilePane(split);
    QWidget* previewPane = MakePreviewPane(split);
    split->addWidget(folderList_);
    split->addWidget(filePane);
    split->addWidget(previewPane);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    split->setStretchFactor(2, 2);
    layout->addWidget(split, 1);

    RefreshFilters();
    std::error_code ec;
    const std::filesystem::path start = std::filesystem::current_path(ec);
    SetFolder(ec ? std::string("/") : start.string());
}

// The folder commands.
QToolBar* FilesTab::MakeFolderBar() {
    using S = QStyle;
    auto* folderBar = new QToolBar(this);
    folderBar->setObjectName(QStringLiteral("FilesToolBar1"));
    folderBar->setIconSize(QSize(16, 16));
    folderBar->addAction(MakeAction("ToolButton4", QStringLiteral("Make Folder..."),
                                    S::SP_FileDialogNewFolder, &FilesTab::MakeFolder));
    folderBar->addAction(MakeAction("ToolButton5", QStringLiteral("Delete selected Folder"),
                                    S::SP_DialogDiscardButton, &FilesTab::DeleteSelectedFolder));
    folderBar->addSeparator();
    extractPackage_ =
        MakeAction("ExtractPackageButton", QStringLiteral("Extract Project Package..."),
                   S::SP_DirLinkIcon, nullptr);
    installLibrary_ = MakeAction("InstallLibraryButton", QStringLiteral("Install Library..."),
                                 S::SP_DriveCDIcon, nullptr);
    extractPackage_->setEnabled(false);
    installLibrary_->setEnabled(false);
    folderBar->addActions({extractPackage_, installLibrary_});
    folderBar->addSeparator();
    folderBar->addAction(MakeAction("ToolButton7", QStringLiteral("Update Folder List"),
                                    S::SP_BrowserReload, &FilesTab::UpdateFolderList));
    return folderBar;
}

// The folder list with the folder commands in its popup.
void FilesTab::MakeFolderList(QSplitter* split) {
    using S = QStyle;
    folderList_ = new QListWidget(split);
    folderList_->setObjectName(QStringLiteral("DirectoryListBox1"));
    folderList_->setIconSize(QSize(16, 16));
    folderList_->setContextMenuPolicy(Qt::ActionsContextMenu);
    folderList_->addAction(MakeAction("MakeFolder1", QStringLiteral("&Make Folder..."),
                                      S::SP_FileDialogNewFolder, &FilesTab::MakeFolder));
    folderList_->addAction(MakeAction("DeleteselectedFolder1",
                                      QStringLiteral("&Delete selected Folder"),
                                      S::SP_DialogDiscardButton, &FilesTab::DeleteSelectedFolder));
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    folderList_->addAction(separator);
    folderList_->addAction(MakeAction("UpdateFolderList1", QStringLiteral("&Update Folder List"),
                                      S::SP_BrowserReload, &FilesTab::UpdateFolderList));
    connect(folderList_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        SetFolder(item->data(Qt::UserRole).toByteArray().toStdString());
    });
}

QWidget* FilesTab::MakeFilePane(QSplitter* split) {
    auto* filePane = new QWidget(split);
    auto* fileLayout = new QVBoxLayout(filePane);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    fileLayout->setSpacing(2);
    AddFileBars(filePane, fileLayout);

    filter_ = new QComboBox(filePane);
    filter_->setObjectName(QStringLiteral("ComboBox1"));
    filter_->setToolTip(QStringLiteral("Filter"));
    connect(filter_, &QComboBox::textActivated, this,
            [this](const QString& text) { ApplyFilter(text); });
    fileLayout->addWidget(filter_);
    AddFileList(filePane, fileLayout);

    fileLabel_ = new PathLabel(filePane);
    fileLabel_->setObjectName(QStringLiteral("Label2"));
    fileLabel_->setTextFormat(Qt::PlainText);
    fileLayout->addWidget(fileLabel_);
    progress_ = new QProgressBar(filePane);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setRange(0, 100);
    progress_->hide();
    fileLayout->addWidget(progress_);
    return filePane;
}

// The file commands in two tool bars, so that they fit the project box: the commands on the
// selected file, then the file clipboard's with its indicator.
void FilesTab::AddFileBars(QWidget* filePane, QVBoxLayout* fileLayout) {
    auto makeBar = [filePane](const char* name) {
        auto* bar = new QToolBar(filePane);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setIconSize(QSize(16, 16));
        return bar;
    };
    QToolBar* fileBar = makeBar("FilesToolBar2");
    QToolBar* clipboardBar = makeBar("FilesToolBar3");
    for (const FileCommand& c : FileCommands()) {
        const QString text = QString::fromLatin1(c.text);
        QAction* item = MakeAction(c.item, text, c.icon, c.handler);
        std::vector<QAction*> pair{item};
        if (c.button) {
            QAction* button = MakeAction(c.button, NoAmpersand(text), c.icon, c.handler);
            const std::string_view b = c.button;
            const bool clipboard = b == "ToolButton16" || b == "ToolButton17" ||
                                   b == "ToolButton18" || b == "ToolButton20";
            QToolBar* bar = clipboard ? clipboardBar : fileBar;
            bar->addAction(button);
            pair.push_back(button);
            if (b == "ToolButton8" || b == "ToolButton10" || b == "ToolButton18")
                bar->addSeparator();
        }
        const std::string_view i = c.item;
        if (i == "PasteFile1")
            paste_ = pair;
        else if (i != "UpdateFileList1")
            fileCommands_.insert(fileCommands_.end(), pair.begin(), pair.end());
        if (i == "DeleteselectedFile1") fileDelete_ = pair;
        if (i == "RealDeleteselectedFile1") realDelete_ = pair;
    }
    fileLayout->addWidget(fileBar);
    auto* clipRow = new QHBoxLayout;
    clipRow->addWidget(clipboardBar, 1);
    clipboardIndicator_ = new QLabel(filePane);
    clipboardIndicator_->setObjectName(QStringLiteral("Image2"));
    clipRow->addWidget(clipboardIndicator_);
    fileLayout->addLayout(clipRow);
}

// The file list with the file commands in its popup.
void FilesTab::AddFileList(QWidget* filePane, QVBoxLayout* fileLayout) {
    files_ = new FileListModel(this);
    fileList_ = new QListView(filePane);
    fileList_->setObjectName(QStringLiteral("FileListBox1"));
    // One height for every row: a folder of 100,000 files is laid out without measuring them.
    fileList_->setUniformItemSizes(true);
    fileList_->setSelectionMode(QAbstractItemView::SingleSelection);
    fileList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fileList_->setModel(files_);
    fileList_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* popup = new QMenu(fileList_);
    popup->setObjectName(QStringLiteral("PopupMenu6"));
    for (const FileCommand& c : FileCommands()) {
        const std::string_view i = c.item;
        if (i == "ForceRunselectedFile1" || i == "RenameselectedFile1" || i == "CutFile1" ||
            i == "UpdateFileList1")
            popup->addSeparator();
        popup->addAction(findChild<QAction*>(QString::fromLatin1(c.item)));
    }
    connect(
        fileList_, &QListView::customContextMenuRequested, this,
        [this, popup](const QPoint& at) { popup->popup(fileList_->viewport()->mapToGlobal(at)); });
    // The selection, not the current row: a click makes the row current before selecting it.
    connect(fileList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { FollowSelectedFile(); });
    connect(fileList_, &QListView::activated, this, [this] { OpenSelectedFile(); });
    fileLayout->addWidget(fileList_, 1);
}

QWidget* FilesTab::MakePreviewPane(QSplitter* split) {
    auto* previewPane = new QWidget(split);
    auto* previewLayout = new QVBoxLayout(previewPane);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewBox_ = new QCheckBox(QStringLiteral("Enable Preview"), previewPane);
    previewBox_->setObjectName(QStringLiteral("CheckBox1"));
    previewBox_->setToolTip(QStringLiteral("Enable Preview"));
    connect(previewBox_, &QCheckBox::clicked, this, [this](bool on) { SwitchPreview(on); });
    previewLayout->addWidget(previewBox_);
    previewScroll_ = new QScrollArea(previewPane);
    previewScroll_->setObjectName(QStringLiteral("ScrollBox2"));
    preview_ = new FilePreview;
    preview_->resize(kPreviewOffWidth, kPreviewOffHeight);
    previewScroll_->setWidget(preview_);
    previewLayout->addWidget(previewScroll_, 1);
    return previewPane;
}

FilesTab::~FilesTab() {
    for (FileWorker* w : workers_) w->wait();
}

std::string FilesTab::Folder() const {
    return services_.Cfg().DirCfg.curdir;
}

std::string FilesTab::SelectedPath() const {
    const QModelIndex current = fileList_->currentIndex();
    if (!current.isValid() || !fileList_->selectionModel()->isSelected(current)) return {};
    const auto& names = files_->Names();
    const auto row = std::size_t(current.row());
    return row < names.size() ? FolderWithSeparator(Folder()) + names[row] : std::string();
}

void FilesTab::SetFolder(const std::string& folder) {
    std::string f = folder.empty() ? std::string("/") : folder;
    while (f.size() > 1 && zfs::IsFolderSeparator(f.back())) f.pop_back();
    services_.Cfg().DirCfg.curdir = f;
    folderLabel_->setText(PathToQt(f));
    folderLabel_->setToolTip(PathToQt(f));
    // A name selected in the folder left behind selects nothing here.
    fileList_->selectionModel()->clear();
    ReadFolderList();
    ReadFileList();
}

void FilesTab::ReadFolderList() {
    BusyCursor busy;
    folderList_->clear();
    const std::string folder = Folder();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);
    // The way from the root down to the folder, then the folders in it.
    std::vector<std::string> way{"/"};
    std::string path;
    std::size_t at = 0;
    while (at < folder.size()) {
        const std::size_t end = folder.find_first_of("/\\", at);
        const std::string part = folder.substr(at, end == std::string::npos ? end : end - at);
        if (!part.empty()) {
            path += "/" + part;
            way.push_back(path);
        }
        if (end == std::string::npos) break;
        at = end + 1;
    }
    auto add = [this](const std::string& full, const std::string& shown, int depth,
                      const QIcon& icon) {
        auto* item = new QListWidgetItem(
            icon, QString(depth * 2, QLatin1Char(' ')) + PathToQt(shown), folderList_);
        item->setData(Qt::UserRole, QByteArray::fromStdString(full));
    };
    for (std::size_t k = 0; k < way.size(); ++k)
        add(way[k], k == 0 ? way[k] : std::string(zfs::EntryNamePart(way[k])), int(k), open);
    folderList_->setCurrentRow(int(way.size()) - 1);
    const int depth = int(way.size());
    for (const std::string& name : ListFolders(folder))
        add(FolderWithSeparator(way.back()) + name, name, depth, closed);
}

void FilesTab::ReadFileList() {
    const std::string folder = Folder();
    std::string keep(zfs::EntryNamePart(SelectedPath()));
    {
        BusyCursor busy;
        files_->SetNames(ListFiles(folder, mask_));
    }
    SelectFile(keep);
}

void FilesTab::SelectFile(const std::string& name) {
    const int row = name.empty() ? -1 : files_->RowOf(name);
    if (row >= 0) {
        fileList_->setCurrentIndex(files_->index(row));
    } else {
        fileList_->selectionModel()->clear();
    }
    FollowSelectedFile();
}

void FilesTab::RefreshFilters() {
    filter_->clear();
    filter_->addItem(QStringLiteral("*.*"));
    for (const TFileType& type : services_.Cfg().FileTypes)
        filter_->addItem(QLatin1Char('*') + PathToQt(type.ext));
    filter_->setCurrentIndex(0);
    // The list shows what the box says.
    if (mask_ != "*.*") {
        mask_ = "*.*";
        ReadFileList();
    }
}

void FilesTab::FollowSelectedFile() {
    const std::string path = SelectedPath();
    UpdateStates();
    if (previewBox_->isChecked()) preview_->Navigate(path);
    services_.RequestRefresh();
}

void FilesTab::UpdateStates() {
    const TFileCommandStates s =
        FileCommandStates(services_.Cfg().EditorCfg, browser_.busy, SelectedPath());
    fileLabel_->setText(PathToQt(s.fileLabel));
    fileLabel_->setToolTip(PathToQt(s.fileLabelHint));
    for (QAction* a : fileCommands_) a->setEnabled(s.fileCommands);
    for (QAction* a : paste_) a->setEnabled(s.paste);
    if (browser_.busy.FileDelBusy)
        for (QAction* a : fileDelete_) a->setEnabled(false);
    if (browser_.busy.RealDelBusy)
        for (QAction* a : realDelete_) a->setEnabled(false);
    // A file held shows the copy picture; an empty clipboard a greyed page.
    const QIcon icon =
        style()->standardIcon(s.clipboardHeld ? QStyle::SP_FileLinkIcon : QStyle::SP_FileIcon);
    clipboardIndicator_->setPixmap(
        icon.pixmap(16, 16, s.clipboardHeld ? QIcon::Normal : QIcon::Disabled));
    clipboardIndicator_->setToolTip(PathToQt(s.clipboardHint));
}

void FilesTab::StartWorker(WorkerJob job, WorkerProgress progress,
                           std::function<std::string(const WorkerResult&)> done) {
    auto* worker = new FileWorker(std::move(job), std::move(progress), this);
    connect(worker, &QThread::finished, this, [this, worker, done = std::move(done)] {
        workers_.erase(std::remove(workers_.begin(), workers_.end(), worker), workers_.end());
        const WorkerResult result = worker->Result();
        worker->deleteLater();
        const std::string error = done(result);
        if (workers_.empty()) unsetCursor();
        if (!error.empty()) services_.ErrorBox(error);
        ReadFileList();
        services_.RequestRefresh();
        emit workerDone();
    });
    workers_.push_back(worker);
    // The hourglass over the browser until its workers have ended.
    setCursor(Qt::WaitCursor);
    worker->start(TRunASM::QtPriority(ConfiguredThreadPriority(services_.Cfg())));
    ReadFileList();
    services_.RequestRefresh();
}

void FilesTab::MakeFolder() {
    services_.NewMessage("Make Folder...");
    // A cancelled box gives its default back, as an accepted one would.
    const std::string name =
        services_.Prompts()
            .InputBox(this, QStringLiteral("Make Folder"), QStringLiteral("Enter Folder Name:"), {})
            .value_or(std::string());
    if (name.empty()) return;
    std::string error;
    {
        BusyCursor busy;
        ChangeWorkingFolder(Folder());
        error = ide::MakeFolder(Folder(), name);
    }
    if (!error.empty()) services_.ErrorBox(error);
    ReadFolderList();
}

void FilesTab::DeleteSelectedFolder() {
    services_.NewMessage("Delete selected Folder");
    const std::string folder = Folder();
    if (!services_.Prompts().AskYesNo(this, PathToQt("Do you want to delete [" + folder + "]?")))
        return;
    FolderDeletion result;
    {
        BusyCursor busy;
        if (!IsDriveRoot(folder)) ChangeWorkingFolder(ParentFolder(folder));
        result = DeleteFolder(folder);
    }
    if (!result.error.empty()) services_.ErrorBox(result.error);
    SetFolder(result.folder);
}

void FilesTab::UpdateFolderList() {
    services_.NewMessage("Update Folder List");
    ReadFolderList();
}

void FilesTab::OpenSelectedFile() {
    const std::string path = SelectedPath();
    if (!path.empty()) services_.RunFile(path);
}

void FilesTab::ForceRunSelectedFile() {
    const std::string path = SelectedPath();
    if (path.empty()) return;
    services_.NewMessage("Run [" + path + "]...");
    if (!OpenWithDesktop(path)) services_.ErrorBox("Could not run [" + path + "]!");
}

void FilesTab::ForceOpenSelectedFile() {
    const std::string path = SelectedPath();
    if (path.empty()) return;
    services_.NewMessage("Force Open selected File [" + path + "]...");
    if (hooks_.forceOpen) hooks_.forceOpen(path);
}

void FilesTab::RenameSelectedFile() {
    services_.NewMessage("Rename File...");
    const std::string name(zfs::EntryNamePart(SelectedPath()));
    if (name.empty()) return;
    const std::string answer =
        services_.Prompts()
            .InputBox(this, QStringLiteral("Rename File"), QStringLiteral("Enter new name:"), name)
            .value_or(name);
    if (answer == name) return;
    std::string error;
    {
        BusyCursor busy;
        ChangeWorkingFolder(Folder());
        error = RenameFile(Folder(), name, answer);
    }
    if (!error.empty()) services_.ErrorBox(error);
    ReadFileList();
}

void FilesTab::DeleteSelectedFile() {
    services_.NewMessage("Delete selected File");
    const std::string path = SelectedPath();
    if (path.empty() || browser_.busy.FileDelBusy) return;
    if (!services_.Prompts().AskYesNo(this, PathToQt("Do you want to Delete [" + path + "]?")))
        return;
    WorkerJob job = browser_.StartFileDel(path);
    if (!job) return;
    StartWorker(std::move(job), {},
                [this](const WorkerResult& result) { return browser_.FileDelDone(result); });
}

void FilesTab::RealDeleteSelectedFile() {
    services_.NewMessage("\"Real\"-Delete selected File");
    const std::string path = SelectedPath();
    if (path.empty() || browser_.busy.RealDelBusy) return;
    if (!services_.Prompts().AskYesNo(this,
                                      PathToQt("Do you want to \"Real\"-Delete [" + path + "]?")))
        return;
    WorkerJob job = browser_.StartRealDel(path, services_.Cfg().EditorCfg.realdelcnt);
    if (!job) return;
    progress_->setValue(0);
    progress_->show();
    // Called in the worker: each report is posted to this tab and shown there, in order.
    WorkerProgress progress;
    progress.status = [this](const std::string& text) {
        QMetaObject::invokeMethod(
            this, [this, text] { fileLabel_->setText(PathToQt(text)); }, Qt::QueuedConnection);
    };
    progress.percent = [this](int percent) {
        QMetaObject::invokeMethod(
            this, [this, percent] { progress_->setValue(percent); }, Qt::QueuedConnection);
    };
    progress.finished = [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                progress_->hide();
                fileLabel_->clear();
            },
            Qt::QueuedConnection);
    };
    StartWorker(std::move(job), std::move(progress),
                [this](const WorkerResult& result) { return browser_.RealDelDone(result); });
}

void FilesTab::CutFile() {
    services_.NewMessage("Cut File");
    TFileBrowser::CutFile(services_.Cfg().EditorCfg, SelectedPath());
    UpdateStates();
    services_.RequestRefresh();
}

void FilesTab::CopyFile() {
    services_.NewMessage("Copy File");
    TFileBrowser::CopyFile(services_.Cfg().EditorCfg, SelectedPath());
    UpdateStates();
    services_.RequestRefresh();
}

void FilesTab::PasteFile() {
    services_.NewMessage("Paste File");
    TEditorCfg& editor = services_.Cfg().EditorCfg;
    if (editor.clipmode == 0 || browser_.busy.PasteBusy) return;
    TFileBrowser::PasteStart start = browser_.StartPaste(editor, Folder());
    if (!start.error.empty()) services_.ErrorBox(start.error);
    if (!start.job) {
        ReadFileList();
        services_.RequestRefresh();
        return;
    }
    StartWorker(std::move(start.job), {}, [this](const WorkerResult& result) {
        return browser_.PasteDone(services_.Cfg().EditorCfg, result);
    });
}

void FilesTab::UpdateFileList() {
    services_.NewMessage("Update File List");
    ReadFileList();
}

void FilesTab::ApplyFilter(const QString& mask) {
    services_.NewMessage("Change Filter");
    mask_ = PathFromQt(mask);
    ReadFileList();
}

void FilesTab::SwitchPreview(bool on) {
    const TEditorCfg& editor = services_.Cfg().EditorCfg;
    services_.NewMessage(on ? "Enable Preview" : "Disable Preview");
    preview_->resize(on ? QSize(editor.prew, editor.preh)
                        : QSize(kPreviewOffWidth, kPreviewOffHeight));
    if (on) preview_->Navigate(SelectedPath());
}

} // namespace ide
