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
    stringGrid1_->setFixedWidth(InfoSizes[2].gridWidth);
}

QHBoxLayout* TfrmInfo::MakeBar() {
    auto* bar = new QHBoxLayout;
    comboBoxEx1_ = new QComboBox(this);
    comboBoxEx1_->setObjectName(QStringLiteral("ComboBoxEx1"));
    comboBoxEx1_->addItems(
        {QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")});
    comboBoxEx1_->setToolTip(QStringLiteral("Window Size"));
    connect(comboBoxEx1_, &QComboBox::activated, this,
            [this](int index) { ComboBoxEx1Change(index); });
    bar->addWidget(comboBoxEx1_);
    bar->addStretch(1);
    toolButton1_ = new QToolButton(this);
    toolButton1_->setObjectName(QStringLiteral("ToolButton1"));
    toolButton1_->setText(QStringLiteral("&Close"));
    toolButton1_->setToolTip(QStringLiteral("Close"));
    connect(toolButton1_, &QToolButton::clicked, this, &QWidget::close);
    bar->addWidget(toolButton1_);
    return bar;
}

QTreeWidget* TfrmInfo::MakeTableList() {
    treeView1_ = new QTreeWidget(this);
    treeView1_->setObjectName(QStringLiteral("TreeView1"));
    treeView1_->setHeaderHidden(true);
    treeView1_->setRootIsDecorated(false);
    treeView1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeView1_->setMinimumWidth(100);
    for (int t = 0; t < InfoTableCount; ++t)
        new QTreeWidgetItem(treeView1_, {Latin1Text(InfoTableName(t))});
    connect(treeView1_, &QTreeWidget::currentItemChanged, this, [this] { TreeView1Change(); });
    return treeView1_;
}

QTableView* TfrmInfo::MakeGrid() {
    // The engine is read only between runs; during one the grid shows empty cells.
    model_ = new InfoTableModel(
        [this]() -> const engine::Engine* { return job_.Running() ? nullptr : &job_.Engine(); },
        this);
    stringGrid1_ = new GridView(this);
    stringGrid1_->setObjectName(QStringLiteral("StringGrid1"));
    stringGrid1_->setModel(model_);
    stringGrid1_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    stringGrid1_->setShowGrid(true);
    stringGrid1_->setWordWrap(false);
    stringGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stringGrid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    stringGrid1_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    stringGrid1_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    stringGrid1_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    stringGrid1_->horizontalHeader()->setHighlightSections(false);
    stringGrid1_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Column 0 is the fixed column: the row header shows it, so it stays while the grid
    // scrolls sideways; its title is drawn in the corner above it.
    QHeaderView* rows = stringGrid1_->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rows->setDefaultSectionSize(QFontMetrics(stringGrid1_->font()).height() + 6);
    rows->setFont(stringGrid1_->font());
    rows->setHighlightSections(false);
    stringGrid1_->setCornerButtonEnabled(false);
    if (auto* corner = stringGrid1_->findChild<QAbstractButton*>())
        corner->installEventFilter(this);
    connect(stringGrid1_, &QTableView::clicked, this, [this] { StringGrid1Click(); });
    return stringGrid1_;
}

TfrmInfo::~TfrmInfo() = default;

void TfrmInfo::TreeView1Change() {
    const QTreeWidgetItem* item = treeView1_->currentItem();
    if (item) GenGrid(treeView1_->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)));
}

void TfrmInfo::GenGrid(int table) {
    if (table == infoShownTable_ || InfoTableName(table).empty()) return;
    BusyCursor busy;
    model_->SetTable(table);
    const auto columns = InfoTableColumns(table);
    for (int c = 0; c < int(columns.size()); ++c) {
        stringGrid1_->setColumnHidden(c, c == 0);
        if (c > 0) stringGrid1_->setColumnWidth(c, columns[std::size_t(c)].width);
    }
    stringGrid1_->verticalHeader()->setFixedWidth(columns[0].width);
    infoShownTable_ = table;
    stringGrid1_->setCurrentIndex(model_->index(0, 1));
    StringGrid1Click();
    stringGrid1_->scrollToTop();
}

void TfrmInfo::StringGrid1Click() {
    const int last = model_->columnCount() - 1;
    if (model_->rowCount() == 0 || last < 1) return;
    const QModelIndex current = stringGrid1_->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    QItemSelectionModel* selection = stringGrid1_->selectionModel();
    selection->setCurrentIndex(model_->index(row, 1), QItemSelectionModel::NoUpdate);
    selection->select(QItemSelection(model_->index(row, 1), model_->index(row, last)),
                      QItemSelectionModel::ClearAndSelect);
}

void TfrmInfo::ComboBoxEx1Change(int size) {
    if (size < 0 || size >= int(std::size(InfoSizes))) return;
    const InfoSize& s = InfoSizes[size];
    comboBoxEx1_->setCurrentIndex(size);
    stringGrid1_->setFixedWidth(s.gridWidth);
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
        ComboBoxEx1Change(InfoSizeForScreenWidth(screen ? screen->geometry().width() : 0));
        infoShownTable_ = -1;
        infoSetUpDone_ = true;
    }
    if (infoShownTable_ == -1) TreeView1Change();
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
        option.palette = stringGrid1_->horizontalHeader()->palette();
        option.fontMetrics = stringGrid1_->horizontalHeader()->fontMetrics();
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
