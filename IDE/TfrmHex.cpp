#include "TfrmHex.h"

#include "FileSys.h"
#include "GridView.h"
#include "InfoTableModel.h"
#include "UserPrompts.h"
#include "WindowServices.h"
#include "WindowText.h"
#include "asmProj.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace ide {

namespace {

constexpr int kColumns = 18;
const int kColumnWidths[3] = {80, 32, 140};

} // namespace

HexTableModel::HexTableModel(const THexDoc& doc, QObject* parent)
    : RowTableModel(parent), doc_(doc) {
    Reload();
}

void HexTableModel::Reload() {
    beginResetModel();
    // 1 GiB at most: far below the rows a view can count.
    SetSize(static_cast<int>(std::min<std::int64_t>(doc_.RowCount(), INT_MAX)), kColumns);
    endResetModel();
}

bool HexTableModel::MakeRow(int row, std::vector<std::string>& cells) const {
    cells = doc_.Row(row);
    return true;
}

QVariant HexTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= Rows() ||
        index.column() >= kColumns)
        return {};
    const auto& cells = Row(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    return column < cells.size() ? GridCellText(cells[column]) : QString();
}

QVariant HexTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    if (section == 0) return QStringLiteral("OFFSET");
    if (section == kColumns - 1) return QStringLiteral("ASCII");
    if (section > 0 && section < kColumns - 1)
        return QStringLiteral("+%1").arg(section - 1, 2, 16, QLatin1Char('0')).toUpper();
    return {};
}

TfrmHex::TfrmHex(WindowServices& services, Hooks hooks, QWidget* parent)
    : TDocWindow(kHexViewer, parent), services_(services), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("frmHex"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(body);
    bar->setObjectName(QStringLiteral("HexToolBar"));
    bar->setIconSize(QSize(16, 16));
    AddBarCommand(this, bar, "ToolButton2", "Open...", QStyle::SP_DialogOpenButton,
                  &TfrmHex::ChooseFileToOpen);
    AddBarCommand(this, bar, "ToolButton5", "Save As Text File...", QStyle::SP_DialogSaveButton,
                  &TfrmHex::ChooseTextFileToSave);
    layout->addWidget(bar);

    model_ = new HexTableModel(doc_, this);
    grid_ = new GridView(body);
    grid_->setObjectName(QStringLiteral("StringGrid1"));
    grid_->setModel(model_);
    grid_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    grid_->setShowGrid(true);
    grid_->setWordWrap(false);
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    // Rows of one fixed height: the view never measures the millions of rows of a large file.
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setMinimumSectionSize(16);
    grid_->verticalHeader()->setDefaultSectionSize(16);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < kColumns; ++c)
        grid_->setColumnWidth(c, kColumnWidths[c == 0 ? 0 : c == kColumns - 1 ? 2 : 1]);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { services_.RequestRefresh(); });
    layout->addWidget(grid_, 1);
    setWidget(body);
    SetCaption(std::string(kUntitledProject));
    resize(grid_->horizontalHeader()->length() + 40, 360);
    UpdateGrid();
}

bool TfrmHex::OpenHEX(const std::string& path) {
    std::string error;
    {
        BusyCursor busy;
        error = doc_.OpenHEX(path);
    }
    if (!error.empty()) {
        services_.ErrorBox(error);
        return false;
    }
    SetCaption(path);
    return true;
}

void TfrmHex::UpdateGrid() {
    BusyCursor busy;
    model_->Reload();
    grid_->scrollToTop();
    grid_->setCurrentIndex(model_->index(0, 1));
}

void TfrmHex::ChooseFileToOpen() {
    FileDialogSpec dialog{QStringLiteral("Open File..."),
                          hooks_.currentFolder ? hooks_.currentFolder() : std::string(),
                          doc_.FileName(),
                          "All Files (*.*)|*.*",
                          {}};
    const auto answer = services_.Prompts().OpenFileName(this, dialog);
    if (answer && zfs::FileExists(*answer)) {
        if (hooks_.isOpened && hooks_.isOpened(*answer))
            services_.ErrorBox("File is already opened [" + *answer + "]!");
        else if (OpenHEX(*answer))
            UpdateGrid();
    }
    services_.RequestRefresh();
}

void TfrmHex::ChooseTextFileToSave() {
    FileDialogSpec dialog{QStringLiteral("Save As Text File..."),
                          hooks_.currentFolder ? hooks_.currentFolder() : std::string(),
                          doc_.textFileName, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*",
                          QStringLiteral("txt")};
    const auto answer = services_.Prompts().SaveFileName(this, dialog);
    if (!answer) return;
    doc_.textFileName = *answer;
    std::string error;
    {
        BusyCursor busy;
        error = doc_.SaveAsText(*answer);
    }
    if (!error.empty()) services_.ErrorBox(error);
    if (hooks_.fileListChanged) hooks_.fileListChanged();
}

TDocState TfrmHex::DocState() const {
    TDocState state = TDocWindow::DocState();
    const QModelIndex at = grid_->currentIndex();
    // The grid's rows count from 1 below its title row.
    state.hexRow = std::max(at.row(), 0) + 1;
    state.hexColumn = std::max(at.column(), 0);
    return state;
}

bool TfrmHex::LoadFile(const std::string& path) {
    if (OpenHEX(path)) {
        UpdateGrid();
        return true;
    }
    // The caller named the window after the file it could not show.
    SetCaption(doc_.FileName().empty() ? std::string(kUntitledProject) : doc_.FileName());
    return false;
}

void TfrmHex::showEvent(QShowEvent* event) {
    TDocWindow::showEvent(event);
    services_.RequestRefresh();
}

void TfrmHex::closeEvent(QCloseEvent* event) {
    TDocWindow::closeEvent(event);
    services_.RequestRefresh();
}

} // namespace ide
