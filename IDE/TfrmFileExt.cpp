#include "TfrmFileExt.h"

#include "DialogParts.h"
#include "ImageList.h"
#include "UserPrompts.h"
#include "WindowServices.h"
#include "WindowText.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ide {

namespace {

constexpr const char* kProgramFilter =
    "All Compatible (*.exe; *.com; *.bat)|*.exe; *.com; *.bat|EXE (*.exe)|*.exe|COM "
    "(*.com)|*.com|BAT (*.bat)|*.bat|All Files (*.*)|*.*";

} // namespace

TfrmFileExt::TfrmFileExt(WindowServices& services, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(services) {
    setObjectName(QStringLiteral("frmFileExt"));
    setWindowTitle(QStringLiteral("File Extensions..."));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeGrid(), 1);
    layout->addLayout(MakeFields());
    layout->addLayout(MakeCommandRow());
    layout->addLayout(MakeButtonRow());
    resize(960, 600);
}

QTableWidget* TfrmFileExt::MakeGrid() {
    grid_ = new QTableWidget(1, 7, this);
    grid_->setObjectName(QStringLiteral("StringGrid1"));
    grid_->setHorizontalHeaderLabels(
        {"Index", "Ext.", "Name", "Type", "Image", "Program", "Description"});
    int column = 0;
    for (int w : {64, 64, 160, 160, 48, 196, 196}) grid_->setColumnWidth(column++, w);
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int old, int) {
        if (row != old) ShowSelectedType();
    });
    return grid_;
}

// The fields of the selected row.
QGridLayout* TfrmFileExt::MakeFields() {
    auto* fields = new QGridLayout;
    index_ = new QLabel(this);
    index_->setObjectName(QStringLiteral("IndexLabel"));
    const auto edit = [this](const char* name, const QString& hint) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setToolTip(hint);
        return e;
    };
    ext_ = edit("Edit1", QStringLiteral("Extension"));
    name_ = edit("Edit2", QStringLiteral("Name"));
    description_ = edit("Edit3", QStringLiteral("Description"));
    program_ = edit("Edit4", QStringLiteral("Run with Program"));
    type_ = new QComboBox(this);
    type_->setObjectName(QStringLiteral("ComboBox1"));
    type_->setToolTip(QStringLiteral("Type"));
    for (int a = 0; a < kTypeItemCount; ++a)
        type_->addItem(Latin1Text(TypeCellText(std::uint8_t(a))));
    connect(type_, &QComboBox::currentIndexChanged, this, [this] { EnableProgramForType(); });
    image_ = new QComboBox(this);
    image_->setObjectName(QStringLiteral("ComboBoxEx1"));
    image_->setToolTip(QStringLiteral("Image"));
    FillImageBox(*image_, true);
    browse_ = NamedButton(this, "Button1", QStringLiteral("..."));
    connect(browse_, &QPushButton::clicked, this, [this] { BrowseProgram(); });
    fields->addWidget(new QLabel(QStringLiteral("Index:"), this), 0, 0);
    fields->addWidget(index_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Extension"), this), 1, 0);
    fields->addWidget(ext_, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Name"), this), 1, 2);
    fields->addWidget(name_, 1, 3, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Description"), this), 2, 0);
    fields->addWidget(description_, 2, 1, 1, 4);
    fields->addWidget(new QLabel(QStringLiteral("Type"), this), 3, 0);
    fields->addWidget(type_, 3, 1);
    fields->addWidget(new QLabel(QStringLiteral("Image"), this), 3, 2);
    fields->addWidget(image_, 3, 3, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Run with Program"), this), 4, 0);
    fields->addWidget(program_, 4, 1, 1, 3);
    fields->addWidget(browse_, 4, 4);
    return fields;
}

QHBoxLayout* TfrmFileExt::MakeCommandRow() {
    auto* commands = new QHBoxLayout;
    auto* store = NamedButton(this, "ToolButton3", QStringLiteral("&Store"));
    auto* remove = NamedButton(this, "ToolButton5", QStringLiteral("&Delete"));
    connect(store, &QPushButton::clicked, this, [this] { StoreFileType(); });
    connect(remove, &QPushButton::clicked, this, [this] { DeleteFileType(); });
    rununreg_ = new QCheckBox(QStringLiteral("Run unregistered files"), this);
    rununreg_->setObjectName(QStringLiteral("CheckBox1"));
    commands->addWidget(store);
    commands->addWidget(remove);
    commands->addStretch();
    commands->addWidget(rununreg_);
    return commands;
}

QHBoxLayout* TfrmFileExt::MakeButtonRow() {
    auto* bar = new QHBoxLayout;
    auto* ok = NamedButton(this, "ToolButton2", QStringLiteral("&OK"));
    auto* defaults = NamedButton(this, "ToolButton7", QStringLiteral("Default"),
                                 QStringLiteral("Set Default Extensions"));
    auto* close = NamedButton(this, "ToolButton4", QStringLiteral("&Close"));
    connect(ok, &QPushButton::clicked, this, [this] { AcceptChanges(); });
    connect(defaults, &QPushButton::clicked, this, [this] { ResetToDefaults(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    bar->addWidget(ok);
    bar->addWidget(defaults);
    bar->addStretch();
    bar->addWidget(close);
    return bar;
}

void TfrmFileExt::RefreshList() {
    rows_.RefreshList(services_.Cfg());
    rununreg_->setChecked(rows_.rununreg);
    ShowRows();
    grid_->setCurrentCell(0, 1);
    ShowSelectedType();
}

void TfrmFileExt::ShowRows() {
    const QSignalBlocker quiet(grid_);
    grid_->setRowCount(int(rows_.rows.size()));
    for (int r = 0; r < int(rows_.rows.size()); ++r) {
        const TFileTypeCells& c = rows_.rows[std::size_t(r)];
        int column = 0;
        for (const std::string* text :
             {&c.index, &c.ext, &c.name, &c.type, &c.image, &c.program, &c.description}) {
            auto* item = grid_->item(r, column);
            if (!item) grid_->setItem(r, column, item = new QTableWidgetItem);
            item->setText(Latin1Text(*text));
            ++column;
        }
    }
}

int TfrmFileExt::CurrentRow() const {
    const int row = grid_->currentRow();
    return row >= 0 && row < int(rows_.rows.size()) ? row : int(rows_.rows.size()) - 1;
}

void TfrmFileExt::ShowSelectedType() {
    const int row = CurrentRow();
    const TFileTypeFields f = rows_.RowFields(row, image_->count());
    index_->setText(QString::number(row));
    ext_->setText(Latin1Text(f.ext));
    name_->setText(Latin1Text(f.name));
    description_->setText(Latin1Text(f.description));
    program_->setText(Latin1Text(f.program));
    type_->setCurrentIndex(f.typeItem);
    image_->setCurrentIndex(f.imageItem);
    EnableProgramForType();
    grid_->selectRow(row);
}

void TfrmFileExt::EnableProgramForType() {
    const bool execute = type_->currentIndex() == faExecute;
    program_->setEnabled(execute);
    browse_->setEnabled(execute);
}

void TfrmFileExt::StoreFileType() {
    const int row = CurrentRow();
    TFileTypeFields f;
    f.ext = BytesOf(ext_->text());
    f.name = BytesOf(name_->text());
    f.description = BytesOf(description_->text());
    f.program = BytesOf(program_->text());
    f.typeItem = type_->currentIndex();
    f.imageItem = image_->currentIndex();
    const std::string error = rows_.Store(row, f);
    if (!error.empty()) {
        services_.ErrorBox(error);
        return;
    }
    ShowRows();
    grid_->setCurrentCell(row, 1);
    ShowSelectedType();
}

void TfrmFileExt::DeleteFileType() {
    const int row = CurrentRow();
    if (!rows_.Delete(row)) return;
    ShowRows();
    grid_->setCurrentCell(std::min(row, grid_->rowCount() - 1), 1);
    ShowSelectedType();
}

void TfrmFileExt::AcceptChanges() {
    rows_.rununreg = rununreg_->isChecked();
    rows_.Commit(services_.Cfg());
    emit fileTypesChanged();
    close();
}

void TfrmFileExt::ResetToDefaults() {
    if (!services_.Prompts().AskYesNo(this, QStringLiteral("Set Default Extensions?"))) return;
    services_.Cfg().SetDefaultFileTypes();
    // The table changed at once: the filter list follows it now, not only on "&OK".
    emit fileTypesChanged();
    RefreshList();
}

void TfrmFileExt::BrowseProgram() {
    FileDialogSpec dialog{QStringLiteral("Run with this Program..."),
                          {},
                          BytesOf(program_->text()),
                          kProgramFilter,
                          {}};
    if (auto file = services_.Prompts().OpenFileName(this, dialog))
        program_->setText(Latin1Text(*file));
}

void TfrmFileExt::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) emit closed();
}

} // namespace ide
