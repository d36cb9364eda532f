#include "TfrmConfig.h"

#include "BuildInputs.h"
#include "DialogParts.h"
#include "ImageList.h"
#include "UserPrompts.h"
#include "WindowServices.h"
#include "WindowText.h"
#include "asmProj.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <limits>

namespace ide {

namespace {

constexpr const char* kProgramFilter =
    "All Compatible (*.exe; *.com; *.bat)|*.exe; *.com; *.bat|Exe File (*.exe)|*.exe|COM File "
    "(*.com)|*.com|BAT File (*.bat)|*.bat|All Files (*.*)|*.*";

QTableWidget* Grid(QWidget* parent, const char* name, const QStringList& titles,
                   std::initializer_list<int> widths, int rows) {
    auto* grid = new QTableWidget(rows, int(titles.size()), parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setHorizontalHeaderLabels(titles);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    int column = 0;
    for (int w : widths) grid->setColumnWidth(column++, w);
    for (int r = 0; r < rows; ++r)
        grid->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
    // The path or address takes the room the window has beyond the stated widths.
    grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    return grid;
}

void SetCell(QTableWidget* grid, int row, int column, const std::string& text) {
    auto* item = grid->item(row, column);
    if (!item) grid->setItem(row, column, item = new QTableWidgetItem);
    item->setText(Latin1Text(text));
}

} // namespace

TfrmConfig::TfrmConfig(WindowServices& services, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(services) {
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(QStringLiteral("Config."));
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->addTab(FoldersPage(), QStringLiteral("Folders"));
    pages_->addTab(IdePage(), QStringLiteral("IDE"));
    pages_->addTab(BuildPage(), QStringLiteral("Build"));
    pages_->addTab(PrinterPage(), QStringLiteral("Printer"));
    pages_->addTab(ToolsPage(), QStringLiteral("Tools"));
    pages_->addTab(FavoritesPage(), QStringLiteral("Favorites"));
    pages_->addTab(RecentPage(), QStringLiteral("Recent"));
    layout->addWidget(pages_, 1);

    auto* bar = new QHBoxLayout;
    auto* ok = NamedButton(this, "ToolButton2", QStringLiteral("&OK"));
    auto* restore =
        NamedButton(this, "ToolButton4", QStringLiteral(" Restore"), QStringLiteral("Restore"));
    auto* defaults =
        NamedButton(this, "ToolButton6", QStringLiteral("&Default"), QStringLiteral("Set Default"));
    auto* close = NamedButton(this, "ToolButton3", QStringLiteral("&Close"));
    connect(ok, &QPushButton::clicked, this, [this] { AcceptChanges(); });
    connect(restore, &QPushButton::clicked, this, [this] { RestoreChanges(); });
    connect(defaults, &QPushButton::clicked, this, [this] { ResetToDefaults(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    bar->addWidget(ok);
    bar->addWidget(restore);
    bar->addWidget(defaults);
    bar->addStretch();
    bar->addWidget(close);
    layout->addLayout(bar);
    resize(760, 560);
}

QLineEdit* TfrmConfig::Text(const char* name, const QString& hint, std::string TConfigForm::*field,
                            bool limited) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setToolTip(hint);
    texts_.emplace_back(edit, field);
    if (limited) limited_.push_back(edit);
    return edit;
}

QSpinBox* TfrmConfig::Spin(const char* name, const QString& hint,
                           std::int32_t TConfigForm::*field) {
    auto* spin = new QSpinBox(this);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setToolTip(hint);
    spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    spins_.emplace_back(spin, field);
    return spin;
}

QCheckBox* TfrmConfig::Check(const char* name, const QString& caption, bool TConfigForm::*field) {
    auto* check = new QCheckBox(caption, this);
    check->setObjectName(QString::fromLatin1(name));
    checks_.emplace_back(check, field);
    return check;
}

QComboBox* TfrmConfig::Levels(const char* name, int TConfigForm::*field) {
    auto* box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(name));
    for (int level = 0; level < kLevelCount; ++level) {
        box->addItem(Latin1Text(LevelName(level)));
    }
    levels_.emplace_back(box, field);
    return box;
}

QWidget* TfrmConfig::FoldersPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    const struct {
        const char* name;
        const char* hint;
        std::string TConfigForm::*field;
    } folders[] = {
        {"Edit1", "Root Folder", &TConfigForm::rootdir},
        {"Edit2", "Initial Data Folder", &TConfigForm::idsdir},
        {"Edit3", "End Data Folder", &TConfigForm::edsdir},
        {"Edit4", "Template Folder", &TConfigForm::templatedir},
        {"Edit5", "Temp. Folder", &TConfigForm::tempdir},
        {"Edit6", "Help Folder", &TConfigForm::helpdir},
        {"Edit17", "Tool Folder", &TConfigForm::tooldir},
        {"Edit18", "Project Folder", &TConfigForm::projdir},
    };
    for (const auto& f : folders) {
        const QString hint = QString::fromLatin1(f.hint);
        form->addRow(hint + QLatin1Char(':'), Text(f.name, hint, f.field, true));
    }
    return page;
}

QWidget* TfrmConfig::IdePage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    auto* main = new QGroupBox(QStringLiteral("Main Window"), page);
    auto* mainForm = new QFormLayout(main);
    mainForm->addRow(QStringLiteral("Left:"),
                     Spin("SpinEdit1", QStringLiteral("Left Position"), &TConfigForm::mainx));
    mainForm->addRow(QStringLiteral("Top:"),
                     Spin("SpinEdit2", QStringLiteral("Top Position"), &TConfigForm::mainy));
    mainForm->addRow(QStringLiteral("Width:"),
                     Spin("SpinEdit3", QStringLiteral("Width"), &TConfigForm::mainw));
    mainForm->addRow(QStringLiteral("Height:"),
                     Spin("SpinEdit4", QStringLiteral("Height"), &TConfigForm::mainh));
    mainForm->addRow(Check("CheckBox1", QStringLiteral("Maximized"), &TConfigForm::mainmax));
    grid->addWidget(main, 0, 0, 2, 1);

    auto* preview = new QGroupBox(QStringLiteral("Preview Browser"), page);
    auto* previewForm = new QFormLayout(preview);
    previewForm->addRow(QStringLiteral("Width:"),
                        Spin("SpinEdit5", QStringLiteral("Width"), &TConfigForm::prew));
    previewForm->addRow(QStringLiteral("Height:"),
                        Spin("SpinEdit6", QStringLiteral("Height"), &TConfigForm::preh));
    grid->addWidget(preview, 0, 1);

    auto* threads = new QGroupBox(QStringLiteral("Threads"), page);
    (new QVBoxLayout(threads))->addWidget(Levels("ComboBoxEx3", &TConfigForm::threadlv));
    grid->addWidget(threads, 1, 1);

    auto* home = new QGroupBox(QStringLiteral("Home URL"), page);
    (new QVBoxLayout(home))
        ->addWidget(Text("Edit7", QStringLiteral("Home URL (Start Page)"), &TConfigForm::hpage));
    grid->addWidget(home, 2, 0, 1, 2);

    auto* update = new QGroupBox(QStringLiteral("Force Updating"), page);
    auto* updateForm = new QFormLayout(update);
    auto* interval =
        Spin("SpinEdit11", QStringLiteral("Interval (0 = disabled)"), &TConfigForm::updinterval);
    interval->setRange(0, kUpdIntervalMax);
    interval->setSingleStep(kUpdIntervalStep);
    updateForm->addRow(QStringLiteral("Interval:"), interval);
    updateForm->addRow(new QLabel(QStringLiteral("1000 = 1 sec"), update));
    updateForm->addRow(new QLabel(QStringLiteral("0 = disable updating"), update));
    grid->addWidget(update, 3, 0);

    auto* wipe = new QGroupBox(QStringLiteral("\"Real\"-Deleting"), page);
    auto* wipeForm = new QFormLayout(wipe);
    auto* repeats = Spin("SpinEdit16",
                         QStringLiteral("Repeats (overwrite file with random data = number of "
                                        "times)"),
                         &TConfigForm::realdelcnt);
    repeats->setRange(kRealDelMin, kRealDelMax);
    wipeForm->addRow(QStringLiteral("Repeats:"), repeats);
    grid->addWidget(wipe, 3, 1);
    grid->setRowStretch(4, 1);
    return page;
}

QWidget* TfrmConfig::BuildPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Check("CheckBox2", QStringLiteral("Project Mode"), &TConfigForm::pmode));
    layout->addWidget(SourcesGroup(page));
    layout->addWidget(
        Check("CheckBox3", QStringLiteral("AutoStart Building"), &TConfigForm::autostart));
    auto* speed = new QHBoxLayout;
    speed->addWidget(new QLabel(QStringLiteral("Build Speed"), page));
    speed->addWidget(Levels("ComboBoxEx1", &TConfigForm::asmspeed), 1);
    layout->addLayout(speed);
    auto* displine =
        Check("CheckBox4", QStringLiteral("Display Source Info"), &TConfigForm::displine);
    displine->setToolTip(QStringLiteral("Display Source Info (filename, current line, ...)"));
    layout->addWidget(displine);

    layout->addWidget(CommandLineGroup(page));
    layout->addStretch();
    return page;
}

QGroupBox* TfrmConfig::SourcesGroup(QWidget* page) {
    auto* sources = new QGroupBox(QStringLiteral("Standard Data Sources"), page);
    auto* sourceGrid = new QGridLayout(sources);
    ids_ = Text("Edit8", QStringLiteral("Initial Data Source"), &TConfigForm::ids);
    eds_ = Text("Edit9", QStringLiteral("End Data Source"), &TConfigForm::eds);
    auto* browseIds = NamedButton(sources, "Button1", QStringLiteral("..."));
    auto* browseEds = NamedButton(sources, "Button2", QStringLiteral("..."));
    connect(browseIds, &QPushButton::clicked, this, [this] { BrowseInitialSource(); });
    connect(browseEds, &QPushButton::clicked, this, [this] { BrowseEndSource(); });
    sourceGrid->addWidget(new QLabel(QStringLiteral("Initial Data Source:"), sources), 0, 0);
    sourceGrid->addWidget(ids_, 0, 1);
    sourceGrid->addWidget(browseIds, 0, 2);
    sourceGrid->addWidget(new QLabel(QStringLiteral("End Data Source:"), sources), 1, 0);
    sourceGrid->addWidget(eds_, 1, 1);
    sourceGrid->addWidget(browseEds, 1, 2);
    return sources;
}

QGroupBox* TfrmConfig::CommandLineGroup(QWidget* page) {
    auto* command = new QGroupBox(QStringLiteral("Command-Line"), page);
    auto* commandGrid = new QGridLayout(command);
    commandGrid->addWidget(
        Check("CheckBox5", QStringLiteral("Use Command-Line assembler"), &TConfigForm::usecmd), 0,
        0, 1, 3);
    asmpath_ = Text("Edit14", QStringLiteral("Assembler path"), &TConfigForm::asmpath);
    auto* browseAsm = NamedButton(command, "Button4", QStringLiteral("..."));
    connect(browseAsm, &QPushButton::clicked, this, [this] { BrowseAssembler(); });
    commandGrid->addWidget(new QLabel(QStringLiteral("Path"), command), 1, 0);
    commandGrid->addWidget(asmpath_, 1, 1);
    commandGrid->addWidget(browseAsm, 1, 2);
    commandGrid->addWidget(new QLabel(QStringLiteral("Parameters"), command), 2, 0);
    commandGrid->addWidget(
        Text("Edit15", QStringLiteral("Assembler parameters"), &TConfigForm::asmparams), 2, 1);
    commandGrid->addWidget(
        Check("CheckBox6", QStringLiteral("Set Data Sources"), &TConfigForm::asmdatafiles), 3, 0, 1,
        3);
    auto* space =
        Text("Edit16", QStringLiteral("Filename space character"), &TConfigForm::asmspacechr);
    space->setMaxLength(1);
    commandGrid->addWidget(new QLabel(QStringLiteral("Space Char:"), command), 4, 0);
    commandGrid->addWidget(space, 4, 1);
    commandGrid->addWidget(new QLabel(QStringLiteral("Output Switch:"), command), 5, 0);
    commandGrid->addWidget(Text("Edit19", QStringLiteral("Output Switch"), &TConfigForm::oswitch),
                           5, 1);
    return command;
}

QWidget* TfrmConfig::PrinterPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* margins = new QGroupBox(QStringLiteral("Printer Margins"), page);
    auto* grid = new QGridLayout(margins);
    const auto pads = [&](int row, const QString& title, const char* const names[4],
                          std::int32_t TConfigForm::*const fields[4]) {
        grid->addWidget(new QLabel(title, margins), row, 0, 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("Left, Top"), margins), row + 1, 0);
        grid->addWidget(new QLabel(QStringLiteral("Right, Bottom"), margins), row + 2, 0);
        for (int i = 0; i < 4; ++i) {
            QSpinBox* spin = Spin(names[i], {}, fields[i]);
            margins_.emplace_back(spin, fields[i]);
            grid->addWidget(spin, row + 1 + i / 2, 1 + i % 2);
        }
    };
    const char* const sourceNames[4] = {"SpinEdit7", "SpinEdit8", "SpinEdit9", "SpinEdit10"};
    std::int32_t TConfigForm::*const sourceFields[4] = {
        &TConfigForm::cprintl, &TConfigForm::cprintt, &TConfigForm::cprintr, &TConfigForm::cprintb};
    const char* const textNames[4] = {"SpinEdit12", "SpinEdit13", "SpinEdit14", "SpinEdit15"};
    std::int32_t TConfigForm::*const textFields[4] = {&TConfigForm::printl, &TConfigForm::printt,
                                                      &TConfigForm::printr, &TConfigForm::printb};
    pads(0, QStringLiteral("Source Pads"), sourceNames, sourceFields);
    pads(3, QStringLiteral("Text Pads"), textNames, textFields);
    auto* defaults = NamedButton(margins, "ToolButton7", QStringLiteral("Set Default"),
                                 QStringLiteral("Set Default Margins"));
    connect(defaults, &QPushButton::clicked, this, [this] { ResetPrintMargins(); });
    grid->addWidget(defaults, 6, 2);
    layout->addWidget(margins);
    layout->addStretch();
    return page;
}

QWidget* TfrmConfig::ToolsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    toolsGrid_ = Grid(page, "StringGrid1",
                      {QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Path"),
                       QStringLiteral("Image")},
                      {30, 136, 200, 64}, kToolCount);
    connect(toolsGrid_, &QTableWidget::currentCellChanged, this, [this] { ShowSelectedTool(); });
    layout->addWidget(toolsGrid_, 1);
    toolBox_ = new QGroupBox(QStringLiteral("Edit Tool (#1)"), page);
    toolBox_->setObjectName(QStringLiteral("ToolGroup"));
    auto* grid = new QGridLayout(toolBox_);
    toolName_ = new QLineEdit(toolBox_);
    toolName_->setObjectName(QStringLiteral("Edit10"));
    toolPath_ = new QLineEdit(toolBox_);
    toolPath_->setObjectName(QStringLiteral("Edit11"));
    auto* browse = NamedButton(toolBox_, "Button3", QStringLiteral("..."));
    connect(browse, &QPushButton::clicked, this, [this] { BrowseTool(); });
    toolImage_ = new QComboBox(toolBox_);
    toolImage_->setObjectName(QStringLiteral("ComboBoxEx2"));
    toolImage_->setToolTip(QStringLiteral("Image"));
    FillImageBox(*toolImage_, false);
    connect(toolImage_, &QComboBox::activated, this, [this](int index) {
        SetToolImage(form_, ToolRow(), index);
        ShowToolRow(ToolRow());
    });
    auto* store = NamedButton(toolBox_, "BitBtn1", QStringLiteral("Store Tool"));
    auto* remove = NamedButton(toolBox_, "BitBtn2", QStringLiteral("&Remove"));
    connect(store, &QPushButton::clicked, this, [this] { StoreToolRow(); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveToolRow(); });
    grid->addWidget(new QLabel(QStringLiteral("Name:"), toolBox_), 0, 0);
    grid->addWidget(toolName_, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Path:"), toolBox_), 1, 0);
    grid->addWidget(toolPath_, 1, 1);
    grid->addWidget(browse, 1, 2);
    grid->addWidget(toolImage_, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(store);
    buttons->addWidget(remove);
    grid->addLayout(buttons, 3, 1, 1, 2);
    layout->addWidget(toolBox_);
    return page;
}

QWidget* TfrmConfig::FavoritesPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    favBox_ = new QGroupBox(QStringLiteral("Edit Favorite (#1)"), page);
    favBox_->setObjectName(QStringLiteral("FavoriteGroup"));
    auto* grid = new QGridLayout(favBox_);
    favTitle_ = new QLineEdit(favBox_);
    favTitle_->setObjectName(QStringLiteral("Edit12"));
    favUrl_ = new QLineEdit(favBox_);
    favUrl_->setObjectName(QStringLiteral("Edit13"));
    auto* store = NamedButton(favBox_, "BitBtn3", QStringLiteral("Store Favorite"));
    auto* remove = NamedButton(favBox_, "BitBtn4", QStringLiteral("&Remove"));
    connect(store, &QPushButton::clicked, this, [this] { StoreFavoriteRow(); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveFavoriteRow(); });
    grid->addWidget(new QLabel(QStringLiteral("Title:"), favBox_), 0, 0);
    grid->addWidget(favTitle_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("URL:"), favBox_), 1, 0);
    grid->addWidget(favUrl_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(store);
    buttons->addWidget(remove);
    grid->addLayout(buttons, 2, 1);
    layout->addWidget(favBox_);
    favGrid_ = Grid(page, "StringGrid2",
                    {QStringLiteral("#"), QStringLiteral("Title"), QStringLiteral("URL")},
                    {30, 180, 220}, kFavoriteCount);
    connect(favGrid_, &QTableWidget::currentCellChanged, this, [this] { ShowSelectedFavorite(); });
    layout->addWidget(favGrid_, 1);
    return page;
}

QWidget* TfrmConfig::RecentPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* files = NamedButton(page, "ToolButton8", QStringLiteral("Clear Recent Files"));
    auto* projects = NamedButton(page, "ToolButton10", QStringLiteral("Clear Recent Projects"));
    auto* urls = NamedButton(page, "ToolButton12", QStringLiteral("Clear URLs"));
    connect(files, &QPushButton::clicked, this, [this] { ClearRecentFiles(); });
    connect(projects, &QPushButton::clicked, this, [this] { ClearRecentProjects(); });
    connect(urls, &QPushButton::clicked, this, [this] { ClearUrls(); });
    for (auto* b : {files, projects, urls}) layout->addWidget(b);
    layout->addStretch();
    return page;
}

void TfrmConfig::SetConfig() {
    form_ = ConfigToForm(services_.Cfg());
    ShowForm();
}

void TfrmConfig::ShowForm() {
    for (auto& [edit, field] : texts_) edit->setText(Latin1Text(form_.*field));
    for (QLineEdit* edit : limited_) ShowLimitedText(edit, BytesOf(edit->text()));
    for (auto& [spin, field] : spins_) spin->setValue(form_.*field);
    for (auto& [check, field] : checks_) check->setChecked(form_.*field);
    for (auto& [box, field] : levels_) box->setCurrentIndex(form_.*field);
    for (int r = 0; r < kToolCount; ++r) ShowToolRow(r);
    for (int r = 0; r < kFavoriteCount; ++r) ShowFavoriteRow(r);
    ShowSelectedTool();
    ShowSelectedFavorite();
}

void TfrmConfig::ShowPrintMargins() {
    // Only the eight margins: the other controls keep what the user typed.
    for (auto& [spin, field] : margins_) spin->setValue(form_.*field);
}

void TfrmConfig::ReadControls() {
    for (auto& [edit, field] : texts_) form_.*field = BytesOf(edit->text());
    for (auto& [spin, field] : spins_) form_.*field = spin->value();
    for (auto& [check, field] : checks_) form_.*field = check->isChecked();
    for (auto& [box, field] : levels_) form_.*field = box->currentIndex();
}

void TfrmConfig::ShowToolRow(int row) {
    if (row < 0 || row >= kToolCount) return;
    const TToolRow& tool = form_.tools[std::size_t(row)];
    SetCell(toolsGrid_, row, 1, tool.name);
    SetCell(toolsGrid_, row, 2, tool.path);
    SetCell(toolsGrid_, row, 3, tool.image);
}

void TfrmConfig::ShowFavoriteRow(int row) {
    if (row < 0 || row >= kFavoriteCount) return;
    const TFavRow& fav = form_.favorites[std::size_t(row)];
    SetCell(favGrid_, row, 1, fav.title);
    SetCell(favGrid_, row, 2, fav.url);
}

int TfrmConfig::ToolRow() const {
    return std::max(toolsGrid_->currentRow(), 0);
}

int TfrmConfig::FavoriteRow() const {
    return std::max(favGrid_->currentRow(), 0);
}

void TfrmConfig::ShowSelectedTool() {
    const int row = ToolRow();
    toolBox_->setTitle(QStringLiteral("Edit Tool (#%1)").arg(row + 1));
    const TToolRow& tool = form_.tools[std::size_t(row)];
    toolName_->setText(Latin1Text(tool.name));
    toolPath_->setText(Latin1Text(tool.path));
    const std::int32_t image = ToolImage(tool.image);
    toolImage_->setCurrentIndex(image >= 0 && image < kImageCount ? image : -1);
    if (toolsGrid_->currentRow() != row) toolsGrid_->setCurrentCell(row, 1);
    toolsGrid_->selectRow(row);
}

void TfrmConfig::StoreToolRow() {
    const int row = ToolRow();
    const int image = toolImage_->currentIndex();
    StoreTool(form_, row, BytesOf(toolName_->text()), BytesOf(toolPath_->text()),
              image >= 0 ? image : ToolImage(form_.tools[std::size_t(row)].image));
    ShowToolRow(row);
    toolName_->setFocus();
}

void TfrmConfig::RemoveToolRow() {
    const int row = ToolRow();
    RemoveTool(form_, row);
    ShowToolRow(row);
    ShowSelectedTool();
    toolName_->setFocus();
}

void TfrmConfig::ShowSelectedFavorite() {
    const int row = FavoriteRow();
    favBox_->setTitle(QStringLiteral("Edit Favorite (#%1)").arg(row + 1));
    const TFavRow& fav = form_.favorites[std::size_t(row)];
    favTitle_->setText(Latin1Text(fav.title));
    favUrl_->setText(Latin1Text(fav.url));
    if (favGrid_->currentRow() != row) favGrid_->setCurrentCell(row, 1);
    favGrid_->selectRow(row);
}

void TfrmConfig::StoreFavoriteRow() {
    const int row = FavoriteRow();
    StoreFavorite(form_, row, BytesOf(favTitle_->text()), BytesOf(favUrl_->text()));
    ShowFavoriteRow(row);
    favTitle_->setFocus();
}

void TfrmConfig::RemoveFavoriteRow() {
    const int row = FavoriteRow();
    RemoveFavorite(form_, row);
    ShowFavoriteRow(row);
    ShowSelectedFavorite();
    favTitle_->setFocus();
}

void TfrmConfig::AcceptChanges() {
    ReadControls();
    FormToConfig(form_, services_.Cfg());
    close();
}

void TfrmConfig::RestoreChanges() {
    if (services_.Prompts().AskYesNo(this, QStringLiteral("Restore changes?"))) SetConfig();
}

void TfrmConfig::ResetToDefaults() {
    if (!services_.Prompts().AskYesNo(this, QStringLiteral("Set Default Config?"))) return;
    services_.Cfg().SetDefaultConfig();
    SetConfig();
    // Views of the replaced lists must not keep rows of the old ones.
    emit listsChanged(cpAll);
}

void TfrmConfig::ResetPrintMargins() {
    if (!services_.Prompts().AskYesNo(this, QStringLiteral("Set Default Printer Margins?"))) return;
    services_.Cfg().SetDefaultPrintMargins();
    PrintMarginsToForm(services_.Cfg().EditorCfg, form_);
    ShowPrintMargins();
}

void TfrmConfig::ClearRecentFiles() {
    for (auto& path : services_.Cfg().RecentFiles) path.clear();
    services_.RequestRefresh();
    services_.Prompts().Info(this, QStringLiteral("Recent Files is cleared!"));
}

void TfrmConfig::ClearRecentProjects() {
    for (auto& path : services_.Cfg().RecentProjects) path.clear();
    services_.RequestRefresh();
    services_.Prompts().Info(this, QStringLiteral("Recent Projects is cleared!"));
}

void TfrmConfig::ClearUrls() {
    services_.Cfg().URLHistory.clear();
    emit listsChanged(cpURLHistory);
    services_.RequestRefresh();
    services_.Prompts().Info(this, QStringLiteral("URLs is cleared!"));
}

void TfrmConfig::BrowseInitialSource() {
    const TDirCfg& dirs = services_.Cfg().DirCfg;
    FileDialogSpec dialog{Latin1Text(PathDialogCaption(engine::PathLabel::InitSource)),
                          PathDialogFolder(dirs, engine::PathLabel::InitSource),
                          BytesOf(ids_->text()),
                          services_.Project().fileFilters,
                          {}};
    if (auto file = services_.Prompts().OpenFileName(this, dialog))
        ids_->setText(Latin1Text(*file));
}

void TfrmConfig::BrowseEndSource() {
    const TDirCfg& dirs = services_.Cfg().DirCfg;
    FileDialogSpec dialog{Latin1Text(PathDialogCaption(engine::PathLabel::EndSource)),
                          PathDialogFolder(dirs, engine::PathLabel::EndSource),
                          BytesOf(eds_->text()),
                          services_.Project().fileFilters,
                          {}};
    if (auto file = services_.Prompts().OpenFileName(this, dialog))
        eds_->setText(Latin1Text(*file));
}

void TfrmConfig::BrowseTool() {
    FileDialogSpec dialog{QStringLiteral("Select a Tool..."),
                          services_.Cfg().DirCfg.tooldir,
                          lastToolPath_,
                          kProgramFilter,
                          {}};
    if (auto file = services_.Prompts().OpenFileName(this, dialog)) {
        toolPath_->setText(Latin1Text(*file));
        lastToolPath_ = *file;
    }
}

void TfrmConfig::BrowseAssembler() {
    FileDialogSpec dialog{QStringLiteral("Select an Assembler..."),
                          services_.Cfg().DirCfg.rootdir,
                          BytesOf(asmpath_->text()),
                          kProgramFilter,
                          {}};
    if (auto file = services_.Prompts().OpenFileName(this, dialog))
        asmpath_->setText(Latin1Text(*file));
}

void TfrmConfig::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) emit closed();
}

} // namespace ide
