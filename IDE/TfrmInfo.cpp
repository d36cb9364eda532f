#include "TfrmInfo.h"

#include "BuildJob.h"
#include "GridView.h"
#include "InfoTableModel.h"
#include "InfoTables.h"
#include "WindowText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ide {

TfrmInfo::TfrmInfo(const BuildJob& job)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      job_(job) {
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("Project Info..."));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    layout->addLayout(MakeBar());

    auto* body = new QHBoxLayout;
    body->addWidget(MakeTableList(), 1);
    body->addWidget(MakeGrid());
    layout->addLayout(body, 1);
    resize(InfoSizes[2].formWidth, 460);
    grid_->setFixedWidth(InfoSizes[2].gridWidth);
}

QHBoxLayout* TfrmInfo::MakeBar() {
    auto* bar = new QHBoxLayout;
    sizeBox_ = new QComboBox(this);
    sizeBox_->setObjectName(QStringLiteral("ComboBoxEx1"));
    sizeBox_->addItems(
        {QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")});
    sizeBox_->setToolTip(QStringLiteral("Window Size"));
    connect(sizeBox_, &QComboBox::activated, this, [this](int index) { SetWindowSize(index); });
    bar->addWidget(sizeBox_);
    bar->addStretch(1);
    closeButton_ = new QToolButton(this);
    closeButton_->setObjectName(QStringLiteral("ToolButton1"));
    closeButton_->setText(QStringLiteral("&Close"));
    closeButton_->setToolTip(QStringLiteral("Close"));
    connect(closeButton_, &QToolButton::clicked, this, &QWidget::close);
    bar->addWidget(closeButton_);
    return bar;
}

QTreeWidget* TfrmInfo::MakeTableList() {
    tableList_ = new QTreeWidget(this);
    tableList_->setObjectName(QStringLiteral("TreeView1"));
    tableList_->setHeaderHidden(true);
    tableList_->setRootIsDecorated(false);
    tableList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableList_->setMinimumWidth(100);
    for (int t = 0; t < InfoTableCount; ++t)
        new QTreeWidgetItem(tableList_, {Latin1Text(InfoTableName(t))});
    connect(tableList_, &QTreeWidget::currentItemChanged, this, [this] { ShowSelectedTable(); });
    return tableList_;
}

QTableView* TfrmInfo::MakeGrid() {
    // The engine is read only between runs; during one the grid shows empty cells.
    model_ = new InfoTableModel(
        [this]() -> const engine::Engine* { return job_.Running() ? nullptr : &job_.Engine(); },
        this);
    grid_ = new GridView(this);
    grid_->setObjectName(QStringLiteral("StringGrid1"));
    grid_->setModel(model_);
    grid_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    grid_->setShowGrid(true);
    grid_->setWordWrap(false);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Column 0 is the fixed column: the row header shows it, so it stays while the grid
    // scrolls sideways; its title is drawn in the corner above it.
    QHeaderView* rows = grid_->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rows->setDefaultSectionSize(QFontMetrics(grid_->font()).height() + 6);
    rows->setFont(grid_->font());
    rows->setHighlightSections(false);
    grid_->setCornerButtonEnabled(false);
    if (auto* corner = grid_->findChild<QAbstractButton*>()) corner->installEventFilter(this);
    connect(grid_, &QTableView::clicked, this, [this] { SelectCurrentRow(); });
    return grid_;
}

TfrmInfo::~TfrmInfo() = default;

void TfrmInfo::ShowSelectedTable() {
    const QTreeWidgetItem* item = tableList_->currentItem();
    if (item) GenGrid(tableList_->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)));
}

void TfrmInfo::GenGrid(int table) {
    if (table == infoShownTable_ || InfoTableName(table).empty()) return;
    BusyCursor busy;
    model_->SetTable(table);
    const auto columns = InfoTableColumns(table);
    for (int c = 0; c < int(columns.size()); ++c) {
        grid_->setColumnHidden(c, c == 0);
        if (c > 0) grid_->setColumnWidth(c, columns[std::size_t(c)].width);
    }
    grid_->verticalHeader()->setFixedWidth(columns[0].width);
    infoShownTable_ = table;
    grid_->setCurrentIndex(model_->index(0, 1));
    SelectCurrentRow();
    grid_->scrollToTop();
}

void TfrmInfo::SelectCurrentRow() {
    const int last = model_->columnCount() - 1;
    if (model_->rowCount() == 0 || last < 1) return;
    const QModelIndex current = grid_->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    QItemSelectionModel* selection = grid_->selectionModel();
    selection->setCurrentIndex(model_->index(row, 1), QItemSelectionModel::NoUpdate);
    selection->select(QItemSelection(model_->index(row, 1), model_->index(row, last)),
                      QItemSelectionModel::ClearAndSelect);
}

void TfrmInfo::SetWindowSize(int size) {
    if (size < 0 || size >= int(std::size(InfoSizes))) return;
    const InfoSize& s = InfoSizes[size];
    sizeBox_->setCurrentIndex(size);
    grid_->setFixedWidth(s.gridWidth);
    // The form's minimum follows the grid before the form takes its width.
    layout()->activate();
    resize(s.formWidth, height());
    if (const QScreen* screen = this->screen()) {
        const QRect desk = screen->geometry();
        const QSize frame = isVisible() ? frameGeometry().size() : this->size();
        move(desk.x() + desk.width() / 2 - frame.width() / 2,
             desk.y() + desk.height() / 2 - frame.height() / 2);
    }
}

void TfrmInfo::FormActivate() {
    if (!infoSetUpDone_) {
        const QScreen* screen = this->screen();
        SetWindowSize(InfoSizeForScreenWidth(screen ? screen->geometry().width() : 0));
        infoShownTable_ = -1;
        infoSetUpDone_ = true;
    }
    if (infoShownTable_ == -1) ShowSelectedTable();
}

void TfrmInfo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormActivate();
    activateWindow();
    raise();
}

bool TfrmInfo::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QWidget::event(event);
}

void TfrmInfo::closeEvent(QCloseEvent* event) {
    event->accept();
    // The next opening reads the engine again; until then nothing of it is held.
    infoShownTable_ = -1;
    model_->SetTable(-1);
    emit closed();
}

bool TfrmInfo::eventFilter(QObject* watched, QEvent* event) {
    // The corner above the fixed column carries that column's title.
    auto* corner = qobject_cast<QAbstractButton*>(watched);
    if (corner && event->type() == QEvent::Paint) {
        QStyleOptionHeader option;
        option.initFrom(corner);
        // Drawn as the column titles beside it, although it takes no clicks.
        option.state |= QStyle::State_Enabled;
        option.palette = grid_->horizontalHeader()->palette();
        option.fontMetrics = grid_->horizontalHeader()->fontMetrics();
        option.rect = corner->rect();
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        const auto columns = InfoTableColumns(model_->Table());
        if (!columns.empty()) option.text = Latin1Text(columns[0].title);
        QStylePainter painter(corner);
        painter.drawControl(QStyle::CE_Header, option);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ide
