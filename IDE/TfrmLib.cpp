#include "TfrmLib.h"

#include "UserPrompts.h"
#include "WindowServices.h"
#include "WindowText.h"
#include "asmCfg.h"
#include "asmStatus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <ctime>
#include <utility>

namespace ide {
namespace {

std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateText(local);
}

constexpr const char* kLibraryFilter = "ZELTO Library (*.zlb)|*.zlb";
constexpr const char* kPackageFilter = "ZELTO Library Package (*.zlp)|*.zlp";

} // namespace

// ---- the member grid ----

int LibMemberModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return std::max(1, int(lib_.members.size()));
}

int LibMemberModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kLibColumnCount;
}

QVariant LibMemberModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(lib_.members.size()))
        return {};
    return GridCellText(LibGridRow(lib_, index.row())[std::size_t(index.column())]);
}

QVariant LibMemberModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= kLibColumnCount)
        return {};
    return QString::fromLatin1(kLibColumnHeadings[std::size_t(section)]);
}

void LibMemberModel::Reload() {
    beginResetModel();
    endResetModel();
}

void LibMemberModel::RowChanged(int row) {
    emit dataChanged(index(row, 0), index(row, kLibColumnCount - 1));
}

// ---- the window ----

TfrmLib::TfrmLib(WindowServices& services, std::shared_ptr<LibWindowsState> shared, QWidget* parent)
    : TDocWindow(kLibraryWindow, parent), services_(services), shared_(std::move(shared)) {
    setObjectName(QStringLiteral("frmLib"));
    SetCaption("Untitled");
    lib_.settings.filters = services_.Cfg().BuildCfg.dffilters;

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(MakeLibraryBar(body));
    pages_ = new QTabWidget(body);
    pages_->setDocumentMode(true);
    layout->addWidget(pages_, 1);
    pages_->addTab(MakeFilesPage(), style()->standardIcon(QStyle::SP_FileDialogListView),
                   QStringLiteral("Files"));
    pages_->addTab(MakeSettingsPage(), style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                   QStringLiteral("Settings"));

    setWidget(body);
    resize(760, 420);
    ApplyWidths();
    ShowSettings();
    SelectRow(0);
}

QToolBar* TfrmLib::MakeLibraryBar(QWidget* body) {
    auto* top = new QToolBar(body);
    top->setObjectName(QStringLiteral("LibToolBar"));
    top->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    AddBarCommand(this, top, "ToolButton1", "Save Library", QStyle::SP_DialogSaveButton,
                  &TfrmLib::SaveLibrary);
    AddBarCommand(this, top, "SaveLibraryAs", "Save Library As...", QStyle::SP_DriveHDIcon,
                  &TfrmLib::SaveLibraryAs);
    top->addSeparator();
    AddBarCommand(this, top, "ToolButton4", "Create Library Package...", QStyle::SP_DriveCDIcon,
                  &TfrmLib::CreateLibraryPackage);
    top->addSeparator();
    AddBarCommand(this, top, "ToolButton16", "Build", QStyle::SP_MediaPlay, &TfrmLib::BuildLibrary);
    return top;
}

// "Files": the member commands, the grid and the spin button.
QWidget* TfrmLib::MakeFilesPage() {
    auto* files = new QWidget;
    auto* filesLayout = new QVBoxLayout(files);
    filesLayout->setContentsMargins(0, 2, 0, 0);
    auto* memberBar = new QToolBar(files);
    memberBar->setObjectName(QStringLiteral("FilesToolBar"));
    AddBarCommand(this, memberBar, "ToolButton14", "Add File...", QStyle::SP_FileIcon,
                  &TfrmLib::AddMember);
    AddBarCommand(this, memberBar, "ToolButton15", "Remove selected File", QStyle::SP_TrashIcon,
                  &TfrmLib::RemoveSelectedMember);
    memberBar->addSeparator();
    AddBarCommand(this, memberBar, "ToolButton7", "Edit selected File",
                  QStyle::SP_FileDialogContentsView, &TfrmLib::EditSelectedMember);
    memberBar->addSeparator();
    AddBarCommand(this, memberBar, "ToolButton9", "Set Target Folder...", QStyle::SP_DirIcon,
                  &TfrmLib::SetMemberFolder);
    AddBarCommand(this, memberBar, "ToolButton10", "Toggle Initial / End", QStyle::SP_BrowserReload,
                  &TfrmLib::ToggleInitialEnd);
    AddBarCommand(this, memberBar, "ToolButton2", "Toggle Include in Package",
                  QStyle::SP_DriveCDIcon, &TfrmLib::ToggleInPackage);
    AddBarCommand(this, memberBar, "ToolButton12", "Toggle Build", QStyle::SP_MediaPlay,
                  &TfrmLib::ToggleBuild);
    AddBarCommand(this, memberBar, "ToolButton13", "Set File Description...",
                  QStyle::SP_FileDialogInfoView, &TfrmLib::SetMemberDescription);
    filesLayout->addWidget(memberBar);
    filesLayout->addLayout(MakeGridRow(files), 1);
    return files;
}

QHBoxLayout* TfrmLib::MakeGridRow(QWidget* files) {
    auto* gridRow = new QHBoxLayout;
    gridRow->setSpacing(1);
    model_ = new LibMemberModel(lib_, this);
    grid_ = new QTableView(files);
    grid_->setObjectName(QStringLiteral("StringGrid1"));
    grid_->setModel(model_);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(13);
    grid_->setFont(font);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(18);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setWordWrap(false);
    connect(grid_, &QTableView::doubleClicked, this, [this] { EditSelectedMember(); });
    gridRow->addWidget(grid_, 1);
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    const auto arrow = [&](const char* name, Qt::ArrowType type, void (TfrmLib::*handler)()) {
        auto* b = new QToolButton(files);
        b->setObjectName(QString::fromLatin1(name));
        b->setArrowType(type);
        b->setAutoRepeat(true);
        connect(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
        spin->addWidget(b);
    };
    arrow("SpinButton1Up", Qt::UpArrow, &TfrmLib::MoveSelectedUp);
    arrow("SpinButton1Down", Qt::DownArrow, &TfrmLib::MoveSelectedDown);
    spin->addStretch(1);
    gridRow->addLayout(spin);
    return gridRow;
}

QWidget* TfrmLib::MakeSettingsPage() {
    auto* settings = new QWidget;
    auto* form = new QFormLayout(settings);
    const char* const hints[5] = {"Library Description", "Author", "Initial Output File",
                                  "End Output File", "Library File Filters"};
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i] = new QLineEdit(settings);
        fields_[i]->setObjectName(QStringLiteral("Edit") + QString::number(i + 1));
        fields_[i]->setToolTip(QString::fromLatin1(hints[i]));
        connect(fields_[i], &QLineEdit::textEdited, this, [this, i](const QString& text) {
            std::string* const values[5] = {&lib_.settings.description, &lib_.settings.author,
                                            &lib_.settings.initialOutput, &lib_.settings.endOutput,
                                            &lib_.settings.filters};
            *values[i] = BytesOf(text);
            Modified();
        });
    }
    form->addRow(QStringLiteral("Description"), fields_[DescriptionBox]);
    form->addRow(QStringLiteral("Author"), fields_[AuthorBox]);
    auto* outputs = new QVBoxLayout;
    outputs->addWidget(fields_[InitialOutputBox]);
    outputs->addWidget(fields_[EndOutputBox]);
    form->addRow(QStringLiteral("Output FileNames"), outputs);
    form->addRow(QStringLiteral("Filters"), fields_[FiltersBox]);
    return settings;
}

bool TfrmLib::LoadFile(const std::string& path) {
    LibResult result;
    {
        BusyCursor busy;
        result = OpenLib(lib_, path, services_.Cfg().BuildCfg.dffilters);
    }
    SetCaption(lib_.path.empty() ? std::string(kUntitledProject) : path);
    ShowSettings();
    ApplyWidths();
    model_->Reload();
    SelectRow(0);
    services_.RequestRefresh();
    if (!result) services_.ErrorBox(result.message);
    return bool(result);
}

TDocState TfrmLib::DocState() const {
    TDocState state = TDocWindow::DocState();
    state.saved = lib_.saved;
    return state;
}

void TfrmLib::SetDescriptionPreset(const std::string& description) {
    lib_.descriptionPreset = description;
    lib_.settings.description = description;
    ShowSettings();
}

void TfrmLib::ShowSettings() {
    const std::string* const values[5] = {&lib_.settings.description, &lib_.settings.author,
                                          &lib_.settings.initialOutput, &lib_.settings.endOutput,
                                          &lib_.settings.filters};
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (BytesOf(fields_[i]->text()) != *values[i]) fields_[i]->setText(Latin1Text(*values[i]));
}

void TfrmLib::ApplyWidths() {
    for (int c = 0; c < kLibColumnCount; ++c)
        grid_->horizontalHeader()->resizeSection(c, lib_.widths[std::size_t(c)]);
}

void TfrmLib::TakeWidths() {
    for (int c = 0; c < kLibColumnCount; ++c)
        lib_.widths[std::size_t(c)] =
            std::uint16_t(std::clamp(grid_->horizontalHeader()->sectionSize(c), 0, 0xFFFF));
}

void TfrmLib::Modified() {
    lib_.saved = false;
    services_.RequestRefresh();
}

int TfrmLib::SelectedIndex() const {
    const int row = grid_->currentIndex().row();
    return row >= 0 && row < int(lib_.members.size()) ? row : -1;
}

void TfrmLib::SelectRow(int row) {
    const int rows = model_->rowCount();
    row = std::clamp(row, 0, rows - 1);
    grid_->setCurrentIndex(model_->index(row, 0));
    grid_->selectRow(row);
}

bool TfrmLib::SaveTo(const std::string& path) {
    TakeWidths();
    LibResult result;
    {
        BusyCursor busy;
        result = SaveLib(lib_, path);
    }
    services_.RequestRefresh();
    if (!result) {
        services_.ErrorBox(result.message);
        return false;
    }
    SetCaption(lib_.path);
    services_.FileListChanged();
    return true;
}

void TfrmLib::SaveLibrary() {
    if (lib_.path.empty() || lib_.path == "Untitled") {
        SaveLibraryAs();
        return;
    }
    SaveTo(lib_.path);
}

void TfrmLib::SaveLibraryAs() {
    FileDialogSpec dialog{QStringLiteral("Save Library As..."), services_.Cfg().DirCfg.curdir,
                          lib_.path, kLibraryFilter, QStringLiteral("zlb")};
    auto answer = services_.Prompts().SaveFileName(this, dialog);
    if (!answer) return;
    // Another window showing that file would overwrite it with its own library.
    auto* area = mdiArea();
    if (area)
        for (QMdiSubWindow* w : area->subWindowList()) {
            auto* doc = qobject_cast<TDocWindow*>(w);
            if (doc && doc != this && EqualsIgnoreCase(doc->Caption(), *answer)) {
                services_.ErrorBox("File is already opened [" + *answer + "]!");
                return;
            }
        }
    SaveTo(*answer);
}

void TfrmLib::CreateLibraryPackage() {
    FileDialogSpec dialog{QStringLiteral("Create Library Package..."),
                          services_.Cfg().DirCfg.curdir, shared_->lastPackage, kPackageFilter,
                          QStringLiteral("zlp")};
    auto answer = services_.Prompts().SaveFileName(this, dialog);
    if (!answer) return;
    shared_->lastPackage = *answer;
    TakeWidths();
    LibResult result;
    {
        BusyCursor busy;
        result = SaveLibPack(lib_, *answer);
    }
    services_.FileListChanged();
    services_.RequestRefresh();
    if (!result) services_.ErrorBox(result.message);
}

void TfrmLib::BuildLibrary() {
    LibBuildResult result;
    {
        BusyCursor busy;
        result = ide::BuildLibrary(lib_, Today());
    }
    ShowSettings(); // outputs named after the library
    services_.FileListChanged();
    services_.RequestRefresh();
    for (const std::string& message : result.messages) services_.ErrorBox(message);
}

void TfrmLib::AddMember() {
    FileDialogSpec dialog{QStringLiteral("Open..."),
                          services_.Cfg().DirCfg.curdir,
                          shared_->LastOpenFile(),
                          lib_.settings.filters,
                          {}};
    auto answer = services_.Prompts().OpenFileName(this, dialog);
    if (!answer) return;
    const LibResult result = AddLibMember(lib_, *answer);
    shared_->LastOpenFile() = *answer;
    services_.RequestRefresh();
    if (!result) {
        services_.ErrorBox(result.message);
        return;
    }
    model_->Reload();
    SelectRow(int(lib_.members.size()) - 1);
}

void TfrmLib::RemoveSelectedMember() {
    const int index = SelectedIndex();
    const LibResult result = RemoveLibMember(lib_, index, [this](const std::string& q) {
        return services_.Prompts().AskYesNo(this, Latin1Text(q));
    });
    if (!result) {
        services_.ErrorBox(result.message);
        return;
    }
    model_->Reload();
    SelectRow(std::min(index, int(lib_.members.size()) - 1));
    services_.RequestRefresh();
}

void TfrmLib::EditSelectedMember() {
    const int index = SelectedIndex();
    if (index < 0) {
        services_.ErrorBox("No file selected!");
        return;
    }
    services_.RunFile(lib_.members[std::size_t(index)].file);
}

void TfrmLib::AfterMemberCommand(const LibResult& result, int row) {
    if (!result) {
        services_.ErrorBox(result.message);
        return;
    }
    model_->RowChanged(row);
    SelectRow(row);
    services_.RequestRefresh();
}

void TfrmLib::AskMemberText(const QString& title, const QString& prompt, bool folder) {
    const int index = SelectedIndex();
    if (index < 0) {
        services_.ErrorBox("No file selected!");
        return;
    }
    const TLibFile& m = lib_.members[std::size_t(index)];
    auto answer =
        services_.Prompts().InputBox(this, title, prompt, folder ? m.folder : m.description);
    if (!answer) return;
    AfterMemberCommand(folder ? SetLibMemberFolder(lib_, index, *answer)
                              : SetLibMemberDescription(lib_, index, *answer),
                       index);
}

void TfrmLib::SetMemberFolder() {
    AskMemberText(QStringLiteral("Set Folder"), QStringLiteral("Folder:"), true);
}

void TfrmLib::SetMemberDescription() {
    AskMemberText(QStringLiteral("Set Description"), QStringLiteral("Description:"), false);
}

void TfrmLib::ToggleInitialEnd() {
    const int index = SelectedIndex();
    AfterMemberCommand(ToggleLibFlag(lib_, index, TLibFlag::Initial), index);
}

void TfrmLib::ToggleInPackage() {
    const int index = SelectedIndex();
    AfterMemberCommand(ToggleLibFlag(lib_, index, TLibFlag::InPackage), index);
}

void TfrmLib::ToggleBuild() {
    const int index = SelectedIndex();
    AfterMemberCommand(ToggleLibFlag(lib_, index, TLibFlag::Build), index);
}

void TfrmLib::MoveSelected(bool up) {
    const int index = SelectedIndex();
    const int now = MoveLibMember(lib_, index, up);
    if (now == index) return;
    model_->RowChanged(index);
    model_->RowChanged(now);
    SelectRow(now);
    services_.RequestRefresh();
}

void TfrmLib::MoveSelectedUp() {
    MoveSelected(true);
}

void TfrmLib::MoveSelectedDown() {
    MoveSelected(false);
}

void TfrmLib::closeEvent(QCloseEvent* event) {
    if (!lib_.saved) {
        switch (services_.Prompts().AskYesNoCancel(
            this, QStringLiteral("The Library is modified! Save changes?"))) {
        case Answer::Cancel:
            event->ignore();
            return;
        case Answer::Yes:
            // A library that could not be written stays open, still modified.
            if (lib_.path.empty() || lib_.path == "Untitled")
                SaveLibraryAs();
            else
                SaveTo(lib_.path);
            if (!lib_.saved) {
                event->ignore();
                return;
            }
            break;
        case Answer::No:
            break;
        }
    }
    services_.RequestRefresh();
    TDocWindow::closeEvent(event);
}

} // namespace ide
