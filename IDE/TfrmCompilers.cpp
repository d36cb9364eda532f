#include "TfrmCompilers.h"

#include "BuildInputs.h"
#include "MainWindowHooks.h"
#include "TfrmNewProject.h"
#include "UserPrompts.h"
#include "WindowServices.h"
#include "WindowText.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace ide {

namespace {

constexpr const char* kCompilerFilter = "Compiler (*.zcp)|*.zcp";
// What a user may type into a box: a short string's length.
constexpr int kBoxMax = 255;

struct Column {
    const char* heading;
    int width;
};
constexpr Column kColumns[] = {{"#", 32},           {"Name", 160},    {"Initial Data", 196},
                               {"End Data", 196},   {"Std. Ext", 80}, {"File Filters", 196},
                               {"EXE Filters", 196}};

// Grid cells 1-6 of a slot, in column order.
std::array<const std::string*, 6> Cells(const TCompiler& c) {
    return {&c.name, &c.ids, &c.eds, &c.stdext, &c.filters, &c.exefilters};
}

} // namespace

TfrmCompilers::TfrmCompilers(WindowServices& services)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(services) {
    setObjectName(QStringLiteral("frmCompilers"));
    // The program ends with its main window, whether or not this one is still open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Compiler Editor..."));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    layout->addLayout(MakeCommandRow());
    layout->addWidget(MakeGrid(), 1);
    layout->addLayout(MakeBoxes());

    for (int c = 0; c < int(std::size(kColumns)); ++c) grid_->setColumnWidth(c, kColumns[c].width);
    int width = 0;
    for (const Column& c : kColumns) width += c.width;
    resize(width + 40, 560);
}

QHBoxLayout* TfrmCompilers::MakeCommandRow() {
    auto* bar = new QHBoxLayout;
    const auto button = [this, bar](const char* name, const char* text, const char* hint,
                                    auto handler) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromLatin1(text));
        b->setToolTip(QString::fromLatin1(hint));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(b, &QToolButton::clicked, this, handler);
        bar->addWidget(b);
        return b;
    };
    button("StoreButton", "&Store", "Store Compiler", [this] { StoreClick(); });
    button("DeleteButton", "&Delete", "Delete", [this] { DeleteClick(); });
    auto* up = button("SpinUp", "", "Move Up", [this] { SpinUpClick(); });
    auto* down = button("SpinDown", "", "Move Down", [this] { SpinDownClick(); });
    for (auto [b, arrow] : {std::pair{up, Qt::UpArrow}, std::pair{down, Qt::DownArrow}}) {
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setArrowType(arrow);
    }
    bar->addSpacing(12);
    button("ExportButton", "Export...", "Export Compiler", [this] { ExportClick(); });
    button("InstallButton", "Install...", "Install Compiler", [this] { InstallClick(); });
    exportFilters_ = new QLineEdit(this);
    exportFilters_->setObjectName(QStringLiteral("ExportFilters"));
    exportFilters_->setToolTip(QStringLiteral("Export Filters"));
    exportFilters_->setPlaceholderText(QStringLiteral("Export Filters"));
    exportFilters_->setMaxLength(kBoxMax);
    bar->addWidget(exportFilters_, 1);
    bar->addSpacing(12);
    button("OKButton", "&OK", "OK", [this] { OKClick(); });
    button("CloseButton", "&Close", "Close", [this] { close(); });
    return bar;
}

QTableWidget* TfrmCompilers::MakeGrid() {
    grid_ = new QTableWidget(kCompilerCount, int(std::size(kColumns)), this);
    grid_->setObjectName(QStringLiteral("StringGrid1"));
    grid_->verticalHeader()->hide();
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setWordWrap(false);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid_->horizontalHeader()->setHighlightSections(false);
    connect(grid_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous, int) {
                if (row != previous) LoadSelectedRow();
            });
    connect(grid_, &QTableWidget::cellClicked, this, [this] { LoadSelectedRow(); });
    return grid_;
}

// The fields of the selected compiler.
QGridLayout* TfrmCompilers::MakeBoxes() {
    auto* form = new QGridLayout;
    struct BoxSpec {
        Box box;
        const char* hint;
        int row, column;
    };
    const BoxSpec specs[] = {
        {NameBox, "Compiler Name", 0, 0},          {StdExtBox, "Standard Extension", 0, 3},
        {InitialBox, "Initial Data Source", 1, 0}, {EndBox, "End Data Source", 1, 3},
        {FiltersBox, "File Filters", 2, 0},        {ExeFiltersBox, "EXE Filters", 2, 3},
    };
    for (const BoxSpec& s : specs) {
        auto* label = new QLabel(QString::fromLatin1(s.hint) + QStringLiteral(":"), this);
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(s.hint).remove(' '));
        box->setToolTip(QString::fromLatin1(s.hint));
        box->setMaxLength(kBoxMax);
        label->setBuddy(box);
        boxes_[std::size_t(s.box)] = box;
        form->addWidget(label, s.row, s.column);
        form->addWidget(box, s.row, s.column + 1);
    }
    const auto browse = [this, form](const char* name, int row, int column, auto handler) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QStringLiteral("..."));
        b->setToolTip(QStringLiteral("Browse"));
        connect(b, &QToolButton::clicked, this, handler);
        form->addWidget(b, row, column);
    };
    browse("BrowseInitial", 1, 2, [this] { BrowseInitialClick(); });
    browse("BrowseEnd", 1, 5, [this] { BrowseEndClick(); });
    form->setColumnStretch(1, 1);
    form->setColumnStretch(4, 1);
    return form;
}

TfrmCompilers::~TfrmCompilers() {
    // The grid goes after the rows it would show.
    grid_->disconnect(this);
}

void TfrmCompilers::Open(bool fromNewProject) {
    fromNewProject_ = fromNewProject;
    SetGrid();
    if (const QScreen* screen = this->screen()) {
        // The grid's columns are wider than a small screen; the grid scrolls instead.
        const QRect desk = screen->availableGeometry();
        resize(std::min(width(), desk.width() - 16), std::min(height(), desk.height() - 40));
        QRect box = frameGeometry();
        box.moveCenter(desk.center());
        move(box.topLeft());
    }
    show();
    raise();
    activateWindow();
}

void TfrmCompilers::FormActivate() {
    if (activated_) return;
    activated_ = true;
    QStringList headings;
    for (const Column& c : kColumns) headings << QString::fromLatin1(c.heading);
    grid_->setHorizontalHeaderLabels(headings);
    for (int c = 0; c < int(std::size(kColumns)); ++c) grid_->setColumnWidth(c, kColumns[c].width);
    if (grid_->currentRow() < 0) SelectRow(0);
}

void TfrmCompilers::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormActivate();
}

void TfrmCompilers::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closed(fromNewProject_);
}

void TfrmCompilers::ShowRow(int row) {
    if (row < 0 || row >= kCompilerCount) return;
    const auto cells = Cells(rows_[std::size_t(row)]);
    grid_->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
    for (int c = 0; c < int(cells.size()); ++c)
        grid_->setItem(row, c + 1, new QTableWidgetItem(Latin1Text(*cells[std::size_t(c)])));
}

void TfrmCompilers::SetGrid() {
    rows_ = services_.Cfg().Compilers;
    for (int r = 0; r < kCompilerCount; ++r) ShowRow(r);
    SelectRow(0);
}

int TfrmCompilers::SelectedRow() const {
    const int row = grid_->currentRow();
    return row >= 0 && row < kCompilerCount ? row : 0;
}

void TfrmCompilers::SelectRow(int row) {
    if (row < 0 || row >= kCompilerCount) return;
    grid_->setCurrentCell(row, 1);
    grid_->selectRow(row);
    LoadSelectedRow();
}

void TfrmCompilers::LoadSelectedRow() {
    const TCompiler& c = rows_[std::size_t(SelectedRow())];
    SetBoxText(boxes_[NameBox], Latin1Text(c.name), kBoxMax);
    SetBoxText(boxes_[InitialBox], Latin1Text(c.ids), kBoxMax);
    SetBoxText(boxes_[EndBox], Latin1Text(c.eds), kBoxMax);
    SetBoxText(boxes_[FiltersBox], Latin1Text(c.filters), kBoxMax);
    SetBoxText(boxes_[ExeFiltersBox], Latin1Text(c.exefilters), kBoxMax);
    SetBoxText(boxes_[StdExtBox], Latin1Text(c.stdext), kBoxMax);
    grid_->selectRow(SelectedRow());
}

TCompiler TfrmCompilers::BoxesValue() const {
    TCompiler c;
    c.name = BytesOf(boxes_[NameBox]->text());
    c.ids = BytesOf(boxes_[InitialBox]->text());
    c.eds = BytesOf(boxes_[EndBox]->text());
    c.filters = BytesOf(boxes_[FiltersBox]->text());
    c.exefilters = BytesOf(boxes_[ExeFiltersBox]->text());
    c.stdext = BytesOf(boxes_[StdExtBox]->text());
    return c;
}

void TfrmCompilers::StoreClick() {
    const int row = SelectedRow();
    StoreCompilerRow(rows_, row, BoxesValue());
    ShowRow(row);
    LoadSelectedRow();
}

void TfrmCompilers::DeleteClick() {
    const int row = SelectedRow();
    DeleteCompilerRow(rows_, row);
    ShowRow(row);
    LoadSelectedRow();
}

void TfrmCompilers::SpinUpClick() {
    const int row = SelectedRow();
    const int now = MoveCompilerRow(rows_, row, true);
    ShowRow(row);
    ShowRow(now);
    SelectRow(now);
}

void TfrmCompilers::SpinDownClick() {
    const int row = SelectedRow();
    const int now = MoveCompilerRow(rows_, row, false);
    ShowRow(row);
    ShowRow(now);
    SelectRow(now);
}

void TfrmCompilers::Browse(int label, QLineEdit* box) {
    const auto which = static_cast<engine::PathLabel>(label);
    FileDialogSpec dialog{Latin1Text(PathDialogCaption(which)),
                          PathDialogFolder(services_.Cfg().DirCfg, which),
                          BytesOf(box->text()),
                          {},
                          {}};
    auto answer = services_.Prompts().OpenFileName(this, dialog);
    if (answer) SetBoxText(box, Latin1Text(*answer), kBoxMax);
}

void TfrmCompilers::BrowseInitialClick() {
    Browse(int(engine::PathLabel::InitSource), boxes_[InitialBox]);
}

void TfrmCompilers::BrowseEndClick() {
    Browse(int(engine::PathLabel::EndSource), boxes_[EndBox]);
}

void TfrmCompilers::OKClick() {
    services_.Cfg().Compilers = rows_;
    emit slotsChanged();
    close();
}

void TfrmCompilers::Error(const std::string& text) {
    services_.Prompts().Error(this, QStringLiteral("ERROR: ") + Latin1Text(text));
}

void TfrmCompilers::ExportClick() {
    const TCompiler boxes = BoxesValue();
    if (boxes.name.empty()) {
        Error("Compiler Name is missing!");
        return;
    }
    FileDialogSpec dialog{QStringLiteral("Export Compiler..."), services_.Cfg().DirCfg.curdir,
                          lastExportPath_, kCompilerFilter, QStringLiteral("zcp")};
    auto answer = services_.Prompts().SaveFileName(this, dialog);
    if (!answer) return;
    lastExportPath_ = *answer;
    ProjResult result;
    {
        BusyCursor busy;
        result = ExportCompiler(lastExportPath_, boxes, BytesOf(exportFilters_->text()));
    }
    services_.FileListChanged();
    services_.RequestRefresh();
    if (!result) Error(result.message);
}

void TfrmCompilers::InstallClick() {
    FileDialogSpec dialog{QStringLiteral("Install Compiler..."),
                          services_.Cfg().DirCfg.curdir,
                          lastInstallPath_,
                          kCompilerFilter,
                          {}};
    auto answer = services_.Prompts().OpenFileName(this, dialog);
    if (!answer) return;
    lastInstallPath_ = *answer;
    InstallResult result;
    {
        BusyCursor busy;
        result = InstallCompiler(lastInstallPath_, services_.Cfg().DirCfg, rows_,
                                 services_.Cfg().FileTypes, AskOver(services_.Prompts(), this));
    }
    services_.FileListChanged();
    services_.RequestRefresh();
    switch (result.outcome) {
    case InstallResult::Installed:
        ShowRow(result.row);
        SelectRow(result.row);
        break;
    case InstallResult::Failed:
        Error(result.message);
        break;
    case InstallResult::Ignored:
        break;
    }
}

namespace {

// Keeps the editor for the main window's lifetime.
class CompilerEditorOwner : public QObject {
  public:
    CompilerEditorOwner(WindowServices& services, QObject* parent)
        : QObject(parent), editor(std::make_unique<TfrmCompilers>(services)) {}
    std::unique_ptr<TfrmCompilers> editor;
};

} // namespace

TfrmCompilers& RegisterCompilerEditor(MainWindowHooks& main) {
    auto* owner = new CompilerEditorOwner(main, &main.Window());
    TfrmCompilers& editor = *owner->editor;
    TfrmNewProject* newProject = main.NewProjectDialog();
    const auto show = [&editor, &main](QWidget* over, bool fromNewProject) {
        over->setEnabled(false);
        editor.winId();
        if (editor.windowHandle() && main.Window().windowHandle())
            editor.windowHandle()->setTransientParent(main.Window().windowHandle());
        editor.Open(fromNewProject);
    };
    if (auto* action = main.Command(cmd::CompilerEditor)) {
        QObject::connect(action, &QAction::triggered, &editor, [&main, show] {
            main.NewMessage("Compiler Editor...");
            show(&main.Window(), false);
        });
        action->setEnabled(true);
    }
    QObject::connect(newProject, &TfrmNewProject::compilerEditorClicked, &editor,
                     [&main, newProject, show] {
                         main.NewMessage("Compiler Editor...");
                         show(newProject, true);
                     });
    QObject::connect(&editor, &TfrmCompilers::slotsChanged, newProject,
                     [newProject] { newProject->RefreshList(); });
    QObject::connect(&editor, &TfrmCompilers::closed, &main.Window(),
                     [&main, newProject](bool fromNew) {
                         if (fromNew)
                             newProject->setEnabled(true);
                         else
                             main.Window().setEnabled(true);
                     });
    return editor;
}

} // namespace ide
