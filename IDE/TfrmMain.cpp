#include "TfrmMain.h"

#include "BuildInputs.h"
#include "BuildJob.h"
#include "DiskCmd.h"
#include "Engine.h"
#include "FileSys.h"
#include "KeyState.h"
#include "ProcessStart.h"
#include "RootFolder.h"
#include "SystemData.h"
#include "TfrmAbout.h"
#include "TfrmBuild.h"
#include "TfrmNewProject.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <ctime>
#include <utility>

namespace ide {

namespace {

// Counts the questions and dialogs under way, so that a close request meanwhile is refused.
class CountingPrompts : public UserPrompts {
  public:
    CountingPrompts(std::unique_ptr<UserPrompts> inner, int& depth)
        : inner_(std::move(inner)), depth_(depth) {}
    void Error(QWidget* parent, const QString& text) override {
        Hold hold(depth_);
        inner_->Error(parent, text);
    }
    Answer AskYesNoCancel(QWidget* parent, const QString& text) override {
        Hold hold(depth_);
        return inner_->AskYesNoCancel(parent, text);
    }
    bool AskYesNo(QWidget* parent, const QString& text) override {
        Hold hold(depth_);
        return inner_->AskYesNo(parent, text);
    }
    std::optional<std::string> OpenFileName(QWidget* parent,
                                            const FileDialogSpec& dialog) override {
        Hold hold(depth_);
        return inner_->OpenFileName(parent, dialog);
    }
    std::optional<std::string> SaveFileName(QWidget* parent,
                                            const FileDialogSpec& dialog) override {
        Hold hold(depth_);
        return inner_->SaveFileName(parent, dialog);
    }

  private:
    struct Hold {
        explicit Hold(int& d) : depth(d) { ++depth; }
        ~Hold() { --depth; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        int& depth;
    };
    std::unique_ptr<UserPrompts> inner_;
    int& depth_;
};

} // namespace

namespace {

QString Latin1(const std::string& s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    return zfs::UpperAscii(a) == zfs::UpperAscii(b);
}

// The extension with its ".", from the last "." after the last separator; empty when none.
std::string ExtensionOf(const std::string& path) {
    const auto sep = path.find_last_of("\\/:");
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return {};
    return path.substr(dot);
}

std::string FormatNow(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[64];
    const std::size_t n = std::strftime(buf, sizeof buf, format, &local);
    return std::string(buf, n);
}

const char* const kSlotHeadings[4] = {"Main Source", "Initial Data Source", "End Data Source",
                                      "Output File"};

} // namespace

TfrmMain::TfrmMain(TfrmMainOptions options)
    : prompts_(std::make_unique<CountingPrompts>(
          options.prompts ? std::move(options.prompts) : MakeDialogPrompts(), askDepth_)),
      configPath_(options.configPath.empty() ? ConfigStorePath() : options.configPath),
      job_(std::make_unique<BuildJob>()) {
    SetMouseHour();
    setWindowTitle(QStringLiteral("ZELTO IDE"));
    setObjectName(QStringLiteral("frmMain"));

    mdi_ = new QMdiArea(this);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { refreshRequested_ = true; });

    BuildProjectBox();
    BuildStatusBars();
    BuildMenus();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* split = new QSplitter(Qt::Horizontal, central);
    split->addWidget(projectBox_);
    split->addWidget(mdi_);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 600});
    layout->addWidget(split, 1);
    layout->addWidget(statusBar2_);
    setCentralWidget(central);

    about_ = std::make_unique<TfrmAbout>();
    connect(about_.get(), &TfrmAbout::closed, this, [this] { setEnabled(true); });
    newProject_ = std::make_unique<TfrmNewProject>(*this);
    connect(newProject_.get(), &TfrmNewProject::closed, this, [this] { setEnabled(true); });
    connect(newProject_.get(), &TfrmNewProject::createProject, this,
            [this](int slot) { CreateProject(slot); });
    build_ = std::make_unique<TfrmBuild>(*this, *job_);
    connect(build_.get(), &TfrmBuild::closed, this, [this] { setEnabled(true); });
    // The main window does not close while a run is under way.
    AddBusyCheck([this] { return job_->Running(); });

    // The hex viewer's column labels and the file browser's state belong to their windows.
    refreshRequested_ = false;
    ideStarted_ = false;
    messageTicks_ = 0;
    updateAccumulator_ = 0;

    timer1_.setInterval(100);
    connect(&timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
    timer1_.start();
    qApp->installEventFilter(this);
    SetMouseDef();
}

TfrmMain::~TfrmMain() {
    // A run still under way stops (the build window waits for it) before anything it uses goes.
    build_.reset();
    job_.reset();
    qApp->removeEventFilter(this);
    timer1_.stop();
    // Document windows may call back into the main window while they close.
    delete mdi_;
    mdi_ = nullptr;
    SetMouseDef();
}

QAction* TfrmMain::AddAction(QMenu* menu, const char* name, const QString& text,
                             std::function<void()> handler) {
    auto* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    if (handler)
        connect(action, &QAction::triggered, this, [h = std::move(handler)] { h(); });
    else
        action->setEnabled(false); // its window belongs to a later stage of the IDE
    return action;
}

void TfrmMain::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    AddAction(file, "New1", QStringLiteral("&New"), {});
    AddAction(file, "Open1", QStringLiteral("&Open..."), {});
    AddAction(file, "NewFromTemplate1", QStringLiteral("New From Template..."), {});
    file->addSeparator();
    AddAction(file, "Save1", QStringLiteral("&Save"), {});
    AddAction(file, "SaveAs1", QStringLiteral("Save As..."), {});
    AddAction(file, "SaveAsTemplate1", QStringLiteral("Save As Template..."), {});
    file->addSeparator();
    closeAction_ = AddAction(file, "Close1", QStringLiteral("&Close"), [this] {
        if (auto* w = mdi_->activeSubWindow()) w->close();
    });
    closeAllAction_ = AddAction(file, "CloseAll1", QStringLiteral("Close All"),
                                [this] { mdi_->closeAllSubWindows(); });
    file->addSeparator();
    AddAction(file, "Print1", QStringLiteral("&Print..."), {});
    file->addSeparator();
    AddAction(file, "Exit1", QStringLiteral("E&xit"), [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    AddAction(edit, "Undo1", QStringLiteral("&Undo"), {});
    AddAction(edit, "Redo1", QStringLiteral("&Redo"), {});
    edit->addSeparator();
    AddAction(edit, "Cut1", QStringLiteral("Cu&t"), {});
    AddAction(edit, "Copy1", QStringLiteral("&Copy"), {});
    AddAction(edit, "Paste1", QStringLiteral("&Paste"), {});
    AddAction(edit, "Delete1", QStringLiteral("&Delete"), {});
    AddAction(edit, "SelectAll1", QStringLiteral("Select &All"), {});
    edit->addSeparator();
    AddAction(edit, "Find1", QStringLiteral("&Find..."), {});
    AddAction(edit, "Replace1", QStringLiteral("Replace..."), {});

    QMenu* project = menuBar()->addMenu(QStringLiteral("&Project"));
    auto* newProj = AddAction(project, "NewProject1", QStringLiteral("New Project..."),
                              [this] { NewProject(); });
    auto* openProj = AddAction(project, "OpenProject1", QStringLiteral("Open Project..."),
                               [this] { OpenProject(); });
    auto* saveProj = AddAction(project, "SaveProject1", QStringLiteral("Save Project"),
                               [this] { SaveProject(); });
    AddAction(project, "SaveProjectAs1", QStringLiteral("Save Project As..."),
              [this] { SaveProjectAs(); });
    project->addSeparator();
    AddAction(project, "SelectMainSource1", QStringLiteral("Select &Main Source..."),
              [this] { SelectBuildFile(psMainSource); });
    AddAction(project, "SelectInitialDataSource1", QStringLiteral("Select &Initial Data Source..."),
              [this] { SelectBuildFile(psInitSource); });
    AddAction(project, "SelectEndDataSource1", QStringLiteral("Select &End Data Source..."),
              [this] { SelectBuildFile(psEndSource); });
    AddAction(project, "SetOutputFile1", QStringLiteral("Set &Output File..."),
              [this] { SelectBuildFile(psOutputFile); });
    AddAction(project, "AddFile1", QStringLiteral("&Add File..."), [this] { AddProjectFile(); });
    project->addSeparator();
    auto* build =
        AddAction(project, "Build1", QStringLiteral("&Build..."), [this] { Build1Click(); });
    build->setShortcut(QKeySequence(Qt::Key_F5));
    build->setToolTip(QStringLiteral("Build... (F5)"));
    auto* run = AddAction(project, "Run1", QStringLiteral("&Run"), [this] { Run1Click(); });
    run->setShortcut(QKeySequence(Qt::Key_F6));
    run->setToolTip(QStringLiteral("Run (F6)"));
    auto* runCom =
        AddAction(project, "Runcom1", QStringLiteral("Run [.&com]"), [this] { Runcom1Click(); });
    runCom->setShortcut(QKeySequence(Qt::Key_F7));
    AddAction(project, "Info1", QStringLiteral("&Info..."), {});
    AddAction(project, "ClearMemory1", QStringLiteral("Clear Memory"), [this] {
        NewMessage("Clear Memory");
        engine::ResetEngine(Engine());
    });
    project->addSeparator();
    AddAction(project, "CreateProjectPackage1", QStringLiteral("Create Project Package..."), {});
    AddAction(project, "ExtractProjectPackage1", QStringLiteral("Extract Project Package..."), {});

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    AddAction(tools, "Config1", QStringLiteral("&Config..."), {});
    AddAction(tools, "SaveConfig1", QStringLiteral("Save Config"), [this] {
        NewMessage("Save Config");
        SaveConfigNow();
    });
    AddAction(tools, "CompilerEditor1", QStringLiteral("Compiler Editor..."), {});
    AddAction(tools, "FileExtensions1", QStringLiteral("File E&xtensions..."), {});
    AddAction(tools, "FileEncryptor1", QStringLiteral("File &Encryptor..."), {});
    AddAction(tools, "DPFConverter1", QStringLiteral("&DPF Converter..."), {});

    QMenu* window = menuBar()->addMenu(QStringLiteral("&Window"));
    auto* cascade = AddAction(window, "Cascade1", QStringLiteral("&Cascade"), [this] {
        NewMessage("Cascade");
        mdi_->cascadeSubWindows();
    });
    auto* tile = AddAction(window, "Tile1", QStringLiteral("&Tile"), [this] {
        NewMessage("Tile");
        mdi_->tileSubWindows();
    });
    AddAction(window, "ArrangeIcons1", QStringLiteral("Arrange &Icons"), [this] {
        NewMessage("Arrange Icons");
        mdi_->cascadeSubWindows();
    });
    window->addSeparator();
    projectBoxAction_ = AddAction(window, "ProjectBox1", QStringLiteral("Project Box"), [this] {
        const bool on = projectBoxAction_->isChecked();
        NewMessage(on ? "Project Box: ON" : "Project Box: OFF");
        projectBox_->setVisible(on);
        cfg_.EditorCfg.projbox = on;
    });
    projectBoxAction_->setCheckable(true);
    projectBoxAction_->setChecked(true);
    AddAction(window, "ToDoList1", QStringLiteral("To-Do List"), {});

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    AddAction(help, "About1", QStringLiteral("&About..."), [this] {
        NewMessage("About...");
        ShowAbout();
    });

    QToolBar* bar = addToolBar(QStringLiteral("Project"));
    bar->setObjectName(QStringLiteral("ProjectToolBar"));
    newProj->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    openProj->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    saveProj->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    bar->addAction(newProj);
    bar->addAction(openProj);
    bar->addAction(saveProj);
    build->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    bar->addSeparator();
    bar->addAction(build);
    QToolBar* windows = addToolBar(QStringLiteral("Window"));
    windows->setObjectName(QStringLiteral("WindowToolBar"));
    cascade->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton));
    tile->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    windows->addAction(cascade);
    windows->addAction(tile);
}

void TfrmMain::BuildProjectBox() {
    projectBox_ = new QWidget(this);
    auto* boxLayout = new QVBoxLayout(projectBox_);
    boxLayout->setContentsMargins(2, 2, 2, 2);
    projectPages_ = new QTabWidget(projectBox_);
    boxLayout->addWidget(projectPages_);
    connect(projectPages_, &QTabWidget::currentChanged, this,
            [this](int index) { cfg_.EditorCfg.actpage = index; });

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* header = new QHBoxLayout;
    projLabel_ = new QLabel(page);
    projMarker_ = new QLabel(page);
    header->addWidget(projLabel_, 1);
    header->addWidget(projMarker_);
    layout->addLayout(header);

    projTree_ = new QTreeWidget(page);
    projTree_->setHeaderHidden(true);
    for (const char* heading : kSlotHeadings) {
        auto* item = new QTreeWidgetItem(projTree_, {QString::fromLatin1(heading)});
        new QTreeWidgetItem(item, {QStringLiteral("[]")});
    }
    projTree_->expandAll();
    projTree_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto treeAction = [this](const char* name, const QString& text, std::function<void()> f) {
        auto* a = new QAction(text, projTree_);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [h = std::move(f)] { h(); });
        projTree_->addAction(a);
    };
    treeAction("TreeRemove1", QStringLiteral("Remove selected File"),
               [this] { RemoveBuildFile(); });
    treeAction("TreeEdit1", QStringLiteral("Edit selected File"), [this] { EditBuildFile(); });
    treeAction("CollapseTree1", QStringLiteral("Collapse Tree"), [this] {
        NewMessage("Collapse Tree");
        projTree_->collapseAll();
    });
    treeAction("ExpandTree1", QStringLiteral("Expand Tree"), [this] {
        NewMessage("Expand Tree");
        projTree_->expandAll();
    });
    connect(projTree_, &QTreeWidget::itemDoubleClicked, this, [this] { EditBuildFile(); });
    layout->addWidget(projTree_, 1);

    fileGrid_ = new QTableWidget(1, 2, page);
    fileGrid_->setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral("FileName")});
    fileGrid_->verticalHeader()->hide();
    fileGrid_->horizontalHeader()->setStretchLastSection(true);
    fileGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    fileGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    fileGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fileGrid_->setColumnWidth(0, 30);
    connect(fileGrid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        auto* cell = row >= 0 ? fileGrid_->item(row, 1) : nullptr;
        fileGrid_->setToolTip(cell ? cell->text() : QString());
    });
    fileGrid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* gridRemove = new QAction(QStringLiteral("&Remove selected File"), fileGrid_);
    gridRemove->setObjectName(QStringLiteral("GridRemove1"));
    connect(gridRemove, &QAction::triggered, this, [this] { RemoveProjectFile(); });
    auto* gridEdit = new QAction(QStringLiteral("&Edit selected File"), fileGrid_);
    gridEdit->setObjectName(QStringLiteral("GridEdit1"));
    connect(gridEdit, &QAction::triggered, this, [this] { EditProjectFile(); });
    fileGrid_->addActions({gridRemove, gridEdit});
    connect(fileGrid_, &QTableWidget::cellDoubleClicked, this, [this] { EditProjectFile(); });
    layout->addWidget(fileGrid_, 1);

    fileFolderBox_ = new QLineEdit(page);
    fileFolderBox_->setToolTip(QStringLiteral("File / Library Folder"));
    connect(fileFolderBox_, &QLineEdit::textEdited, this, [this](const QString& text) {
        project_.fileFolder = text.toLatin1().toStdString();
        MarkProjectModified();
    });
    layout->addWidget(fileFolderBox_);
    projectPages_->addTab(page, QStringLiteral("Project"));
}

void TfrmMain::BuildStatusBars() {
    statusBar1_ = statusBar();
    statusBar2_ = new QStatusBar(this);
    statusBar2_->setSizeGripEnabled(false);
    const int widths1[5] = {50, 80, 240, 70, 170};
    for (std::size_t i = 0; i < status1_.size(); ++i) {
        status1_[i] = new QLabel(this);
        status1_[i]->setMinimumWidth(widths1[i]);
        status1_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar1_->addWidget(status1_[i], i == 2 ? 1 : 0);
    }
    status1_[2]->setText(Latin1(ReadyText));
    const int widths2[7] = {50, 50, 60, 80, 240, 70, 50};
    for (std::size_t i = 0; i < status2_.size(); ++i) {
        status2_[i] = new QLabel(this);
        status2_[i]->setMinimumWidth(widths2[i]);
        status2_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar2_->addWidget(status2_[i], i == 4 ? 1 : 0);
    }
    status2_[3]->setText(QStringLiteral("Insert"));
}

QString TfrmMain::StatusText(int bar, int panel) const {
    if (bar == 1 && panel >= 0 && panel < int(status1_.size())) return status1_[panel]->text();
    if (bar == 2 && panel >= 0 && panel < int(status2_.size())) return status2_[panel]->text();
    return {};
}

void TfrmMain::SetPanel(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

// ---- services ----

void TfrmMain::SetMouseDef() {
    while (hourglassDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --hourglassDepth_;
    }
}

void TfrmMain::SetMouseHour() {
    if (hourglassDepth_ > 0) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++hourglassDepth_;
}

engine::Engine& TfrmMain::Engine() {
    return job_->Engine();
}

QWidget* TfrmMain::WindowInUse() {
    if (QWidget* box = QApplication::activeModalWidget()) return box;
    for (QWidget* w :
         {static_cast<QWidget*>(build_.get()), static_cast<QWidget*>(newProject_.get()),
          static_cast<QWidget*>(about_.get())})
        if (w && w->isVisible()) return w;
    return this;
}

void TfrmMain::ErrorBox(const std::string& text) {
    SetMouseDef();
    prompts_->Error(WindowInUse(), QStringLiteral("ERROR: ") + Latin1(text));
}

void TfrmMain::NewMessage(const std::string& text) {
    status1_[2]->setText(Latin1(text));
    messageTicks_ = MessageHold;
}

int TfrmMain::GetWindowID() const {
    auto* doc = qobject_cast<TDocWindow*>(mdi_ ? mdi_->activeSubWindow() : nullptr);
    return doc ? doc->Tag() : kNoDocument;
}

bool TfrmMain::IsOpened(const std::string& path) const {
    const auto* active = mdi_->activeSubWindow();
    for (auto* w : mdi_->subWindowList()) {
        auto* doc = qobject_cast<TDocWindow*>(w);
        if (doc && w != active && EqualNoCase(doc->Caption(), path)) return true;
    }
    return false;
}

bool TfrmMain::IsOpened2(const std::string& path) const {
    for (auto* w : mdi_->subWindowList()) {
        auto* doc = qobject_cast<TDocWindow*>(w);
        if (doc && EqualNoCase(doc->Caption(), path)) return true;
    }
    return false;
}

void TfrmMain::SetDocumentFactory(int windowId, DocumentFactory factory) {
    factories_[windowId] = std::move(factory);
}

void TfrmMain::SetFileAction(std::uint8_t action, FileAction handler) {
    fileActions_[action] = std::move(handler);
}

TDocWindow* TfrmMain::CreateDocument(int windowId) {
    auto it = factories_.find(windowId);
    if (it == factories_.end() || !it->second) return nullptr;
    TDocWindow* doc = it->second(*this);
    if (!doc) return nullptr;
    mdi_->addSubWindow(doc);
    return doc;
}

TDocWindow* TfrmMain::NewTextWindow(int windowId, const std::string& path, bool asTemplate) {
    std::string caption = std::string(kUntitledProject);
    if (!path.empty() && !asTemplate) {
        caption = path;
        if (IsOpened2(path)) {
            ErrorBox("File is already opened [" + path + "]!");
            return nullptr;
        }
    }
    TDocWindow* doc = CreateDocument(windowId);
    if (!doc) return nullptr;
    doc->SetCaption(caption);
    doc->show();
    if (!path.empty()) {
        if (!zfs::FileExists(path)) {
            ErrorBox("File not found [" + path + "]!");
        } else if (!doc->LoadFile(path)) {
            ErrorBox("Could not read [" + path + "]!");
        } else if (!asTemplate) {
            cfg_.AddRecentFile(path);
        }
    }
    doc->MarkUnmodified();
    refreshRequested_ = true;
    return doc;
}

TDocWindow* TfrmMain::NewPad(const std::string& path, bool asTemplate) {
    return NewTextWindow(kTextPad, path, asTemplate);
}

TDocWindow* TfrmMain::NewSource(const std::string& path, bool asTemplate) {
    return NewTextWindow(kSourceWindow, path, asTemplate);
}

TDocWindow* TfrmMain::NewBrowser(const std::string& url) {
    TDocWindow* doc = CreateDocument(kWebWindow);
    if (!doc) return nullptr;
    const std::string target = !url.empty() ? url : cfg_.EditorCfg.hpage;
    if (!target.empty()) {
        NewMessage("Go To [" + target + "]...");
        doc->SetCaption(target);
        doc->LoadFile(target);
    }
    doc->show();
    refreshRequested_ = true;
    return doc;
}

void TfrmMain::GoURL(const std::string& url) {
    if (url.empty()) return;
    if (GetWindowID() == kWebWindow) {
        NewMessage("Go To [" + url + "]...");
        qobject_cast<TDocWindow*>(mdi_->activeSubWindow())->LoadFile(url);
        return;
    }
    NewBrowser(url);
}

void TfrmMain::RunFile(const std::string& path) {
    if (path.empty()) return;
    if (!zfs::FileExists(path)) {
        ErrorBox("File not found [" + path + "]!");
        return;
    }
    const std::string ext = zfs::UpperAscii(ExtensionOf(path));
    const std::string opening = "Open [" + path + "]...";
    if (ext.empty()) {
        NewMessage(opening);
        NewPad(path, false);
        return;
    }
    if (cfg_.FileTypes.empty()) return;
    const int row = cfg_.FindFileType(ext, true);
    std::string program;
    if (row >= 0) {
        const TFileType& type = cfg_.FileTypes[std::size_t(row)];
        const std::uint8_t action = type.action;
        auto openDocument = [&](int windowId, const std::string& caption) {
            if (IsOpened2(path)) {
                ErrorBox("File is already opened [" + path + "]!");
                return;
            }
            NewMessage(opening);
            if (TDocWindow* doc = CreateDocument(windowId)) {
                doc->SetCaption(caption);
                doc->show();
                doc->LoadFile(path);
            }
            refreshRequested_ = true;
        };
        auto handOver = [&](const std::string& message) {
            NewMessage(message);
            auto it = fileActions_.find(action);
            if (it != fileActions_.end() && it->second) it->second(path);
        };
        switch (action) {
        case faExecute:
            program = type.program;
            break;
        case faTextFile:
            NewMessage(opening);
            NewPad(path, false);
            return;
        case faTemplate:
            NewMessage(opening);
            NewPad(path, true);
            return;
        case faSource:
            NewMessage(opening);
            NewSource(path, false);
            return;
        case faProject:
            NewMessage(opening);
            OpenProject(path);
            return;
        case faPackage:
            handOver("Extracting [" + path + "]...");
            return;
        case faDPF:
        case faDKI:
            openDocument(kPictureWindow, std::string(kUntitledProject));
            return;
        case faDQF:
            handOver("Decrypt [" + path + "]...");
            return;
        case faHexViewer:
            openDocument(kHexViewer, path);
            return;
        case faLibrary:
            if (IsOpened2(path)) {
                ErrorBox("File is already opened [" + path + "]!");
                return;
            }
            NewMessage("Open Library [" + path + "]...");
            if (TDocWindow* doc = CreateDocument(kLibraryWindow)) {
                doc->SetCaption(path);
                doc->show();
                doc->LoadFile(path);
            }
            refreshRequested_ = true;
            return;
        case faLibPackage:
            handOver("Installing [" + path + "]...");
            return;
        default:
            return;
        }
    } else if (!cfg_.EditorCfg.rununreg) {
        return;
    }
    if (!program.empty()) {
        NewMessage("Run [" + path + "]");
        if (!zfs::FileExists(program)) {
            ErrorBox("File not found [" + program + "]!");
            return;
        }
        if (!StartProgram(FileProgramPath(program), {zfs::ResolvePath(path)}))
            ErrorBox("Could not run [" + program + "]!");
        return;
    }
    NewMessage("Run [" + path + "]...");
    if (!OpenWithDesktop(path)) ErrorBox("Could not run [" + path + "]!");
}

// ---- start and end ----

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!ideStarted_ && !activationQueued_) {
        activationQueued_ = true;
        QMetaObject::invokeMethod(
            this, [this] { FormActivate(); }, Qt::QueuedConnection);
    }
}

void TfrmMain::FormActivate() {
    if (ideStarted_) return;
    InitIDE();
    setEnabled(false);
    engine::ResetEngine(Engine());
    ShowAbout();
    ideStarted_ = true;
}

void TfrmMain::ShowAbout() {
    setEnabled(false);
    if (const QScreen* screen = about_->screen()) {
        QRect box = about_->frameGeometry();
        box.moveCenter(screen->availableGeometry().center());
        about_->move(box.topLeft());
    }
    ShowOver(about_.get());
}

void TfrmMain::ShowOver(QWidget* window) {
    // Transient for the main window, not for the program as a whole: the window manager keeps
    // it over the main window, and minimising it minimises the main window with it instead of
    // leaving a disabled main window behind.
    window->winId();
    if (windowHandle() && window->windowHandle())
        window->windowHandle()->setTransientParent(windowHandle());
    window->show();
    window->raise();
    window->activateWindow();
}

// The stored rectangle is the window's inside (without the window manager's frame), so a
// restart puts it back exactly, whatever the frame.
void TfrmMain::RestoreGeometry() {
    const auto& ed = cfg_.EditorCfg;
    setWindowState(windowState() & ~Qt::WindowMaximized);
    WindowRect r{ed.mainx, ed.mainy, ed.mainw, ed.mainh};
    if (const QScreen* s = screen()) {
        // The frame stays on the screen too.
        const QRect frame = frameGeometry();
        const QRect inner = geometry();
        const QRect visible = s->availableGeometry().adjusted(
            inner.left() - frame.left(), inner.top() - frame.top(), inner.right() - frame.right(),
            inner.bottom() - frame.bottom());
        r = ClampToScreen(r, {visible.x(), visible.y(), visible.width(), visible.height()});
    }
    // Un-maximising returns to the stored size, not to the screen's.
    setGeometry(r.x, r.y, r.w, r.h);
    if (ed.mainmax) setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmMain::StoreGeometry() {
    if (!ideStarted_) return;
    auto& ed = cfg_.EditorCfg;
    ed.mainmax = isMaximized();
    if (isMinimized()) return;
    const QRect normal = ed.mainmax ? normalGeometry() : geometry();
    if (!normal.isValid()) return;
    ed.mainx = normal.x();
    ed.mainy = normal.y();
    ed.mainw = normal.width();
    ed.mainh = normal.height();
}

void TfrmMain::InitIDE() {
    SetMouseHour();
    NewMessage("Loading Config...");
    cfg_.SetDefaultConfig();
    cfg_.LoadConfig(configPath_);
    // A new user's root folder gets the system's data sources, so a new project builds.
    for (const auto& text : SeedRootFolder(cfg_.DirCfg, FindSystemDataFolder(SystemDataFolders())))
        ErrorBox(text);
    SetMouseHour();
    ResetProject(project_, cfg_.BuildCfg);
    ResetProjectView();
    RestoreGeometry();
    const auto& ed = cfg_.EditorCfg;
    UpdateProjectView();
    const int page = ed.actpage;
    if (page >= 0 && page < projectPages_->count()) projectPages_->setCurrentIndex(page);
    cfg_.EditorCfg.actpage = ed.actpage;
    projectBoxAction_->setChecked(ed.projbox);
    projectBox_->setVisible(ed.projbox);
    NewMessage(ReadyText);
    refreshRequested_ = true;
    SetMouseDef();
}

bool TfrmMain::AskSaveModifiedProject() {
    if (project_.saved) return true;
    switch (prompts_->AskYesNoCancel(this, QStringLiteral("Project is modified! Save?"))) {
    case Answer::Cancel:
        return false;
    case Answer::Yes:
        SaveProject();
        return project_.saved;
    case Answer::No:
        return true;
    }
    return false;
}

void TfrmMain::AddBusyCheck(std::function<bool()> busy) {
    busyChecks_.push_back(std::move(busy));
}

bool TfrmMain::FormCloseQuery() {
    for (const auto& busy : busyChecks_)
        if (busy && busy()) return false;
    // Every document answers its own close question first; one that stays open stops the exit.
    if (!mdi_->subWindowList().isEmpty()) {
        mdi_->closeAllSubWindows();
        if (!mdi_->subWindowList().isEmpty()) return false;
    }
    return AskSaveModifiedProject();
}

void TfrmMain::FormClose() {
    StoreGeometry();
    SaveConfigNow();
    engine::ResetEngine(Engine());
    about_->close();
    newProject_->close();
}

void TfrmMain::SaveConfigNow() {
    NewMessage("Saving Config...");
    SetMouseHour();
    const auto failures = cfg_.SaveConfig(configPath_);
    SetMouseDef();
    for (const auto& text : failures) ErrorBox(text);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // While a question is open the only way out is its answer.
    if (Asking() || !FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // A close request from the window system while a question is open (the exit question
    // included, when the window is already closing) is refused: the answer decides.
    if (event->type() == QEvent::Close && Asking() && windowHandle() && watched == windowHandle()) {
        event->ignore();
        return true;
    }
    // Insert toggles the insert mode; a held key shows "Overwrite" while held.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Insert && watched == QApplication::focusWidget()) {
            if (event->type() == QEvent::KeyPress) {
                if (!key->isAutoRepeat()) insertOverwrite_ = !insertOverwrite_;
                insertHeld_ = true;
            } else if (!key->isAutoRepeat()) {
                insertHeld_ = false;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- status loop ----

void TfrmMain::Timer1Timer() {
    SetPanel(status1_[0], Latin1(FormatNow("%X").substr(0, 5)));
    SetPanel(status1_[1], Latin1(FormatNow("%x")));
    const LockKeyState keys = QueryLockKeys();
    SetPanel(status2_[0], keys.caps ? QStringLiteral("CAPS") : QString());
    SetPanel(status2_[1], keys.num ? QStringLiteral("NUM") : QString());
    SetPanel(status2_[2], keys.scroll ? QStringLiteral("SCROLL") : QString());
    SetPanel(status2_[3], insertOverwrite_ || insertHeld_ ? QStringLiteral("Overwrite")
                                                          : QStringLiteral("Insert"));
    if (messageTicks_ > 0) {
        --messageTicks_;
        if (messageTicks_ == 0) status1_[2]->setText(Latin1(ReadyText));
    }
    if (cfg_.EditorCfg.updinterval != 0) {
        updateAccumulator_ += 100;
        if (updateAccumulator_ >= cfg_.EditorCfg.updinterval) {
            updateAccumulator_ = 0;
            refreshRequested_ = true;
        }
    }
    if (refreshRequested_) UpdateControls();
}

void TfrmMain::UpdateControls() {
    const int id = GetWindowID();
    if (id == kNoDocument) {
        SetPanel(status1_[3], {});
        SetPanel(status1_[4], {});
    }
    const bool closable = id != kNoDocument && id != kLibraryWindow;
    closeAction_->setEnabled(closable);
    closeAllAction_->setEnabled(closable);
    refreshRequested_ = false;
}

// ---- project ----

void TfrmMain::ResetProjectView() {
    fileFolderBox_->setText(Latin1(project_.fileFolder));
    fileGrid_->clearContents();
    fileGrid_->setRowCount(1);
    fileGrid_->setCurrentCell(0, 0);
    projTree_->expandAll();
}

void TfrmMain::MarkProjectModified() {
    project_.saved = false;
    UpdateProjectView();
}

void TfrmMain::UpdateProjectView() {
    const QString name = PathToQt(project_.fileName);
    projLabel_->setText(name);
    projLabel_->setToolTip(name);
    projMarker_->setText(project_.saved ? QString() : QStringLiteral("*"));
    status2_[4]->setText(name);
    status2_[5]->setText(project_.saved ? QString() : QStringLiteral("Modified"));
    for (int slot = psMainSource; slot <= psOutputFile; ++slot) {
        QTreeWidgetItem* heading = projTree_->topLevelItem(slot - 1);
        heading->child(0)->setText(0, PathToQt(engine::BracketPath(*project_.SlotPath(slot))));
    }
    const int current = fileGrid_->currentRow();
    const int rows = project_.files.empty() ? 1 : int(project_.files.size());
    fileGrid_->clearContents();
    fileGrid_->setRowCount(rows);
    for (int r = 0; r < int(project_.files.size()); ++r) {
        fileGrid_->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        fileGrid_->setItem(r, 1, new QTableWidgetItem(PathToQt(project_.files[r].path)));
    }
    fileGrid_->setCurrentCell(current >= 0 && current < rows ? current : rows - 1, 0);
    if (fileFolderBox_->text() != Latin1(project_.fileFolder))
        fileFolderBox_->setText(Latin1(project_.fileFolder));
}

void TfrmMain::NewProject() {
    NewMessage("New Project...");
    if (!AskSaveModifiedProject()) return;
    setEnabled(false);
    newProject_->RefreshList();
    // Over the main window: left to itself, a window manager may put it in a free corner.
    newProject_->adjustSize();
    QRect box = newProject_->frameGeometry();
    box.moveCenter(frameGeometry().center());
    newProject_->move(box.topLeft());
    ShowOver(newProject_.get());
    newProject_->SelectType(1);
}

void TfrmMain::CreateProject(int compilerSlot) {
    ResetProject(project_, cfg_.BuildCfg);
    ResetProjectView();
    if (compilerSlot >= 1 && compilerSlot <= kCompilerCount) {
        const TCompiler& c = cfg_.Compilers[std::size_t(compilerSlot - 1)];
        project_.initSource = c.ids;
        project_.endSource = c.eds;
        project_.fileFilters = c.filters;
        project_.exeFilters = c.exefilters;
        project_.defext = c.stdext;
        project_.extraFile = c.extrafile;
    }
    UpdateProjectView();
    projectPages_->setCurrentIndex(0);
    refreshRequested_ = true;
}

void TfrmMain::OpenProject(const std::string& path) {
    NewMessage("Open Project...");
    if (!AskSaveModifiedProject()) return;
    std::string chosen = path;
    if (chosen.empty()) {
        FileDialogSpec dialog{QStringLiteral("Open Project..."),
                              cfg_.DirCfg.projdir,
                              project_.fileName,
                              "ZELTO Project (*.zpj)|*.zpj|All Files (*.*)|*.*",
                              {}};
        auto answer = prompts_->OpenFileName(this, dialog);
        if (!answer) return;
        chosen = *answer;
    }
    SetMouseHour();
    const ProjResult result = ide::OpenProject(chosen, cfg_, project_);
    SetMouseDef();
    if (!result) ErrorBox(result.message);
    ResetProjectView();
    UpdateProjectView();
    if (result) projectPages_->setCurrentIndex(0);
    refreshRequested_ = true;
}

void TfrmMain::SaveProject() {
    NewMessage("Save Project");
    if (project_.fileName == kUntitledProject) {
        SaveProjectAs();
        return;
    }
    WriteProject();
}

bool TfrmMain::WriteProject() {
    SetMouseHour();
    ProjResult result;
    try {
        result = SaveProjectFile(project_.fileName, project_, cfg_);
    } catch (const std::exception& e) {
        result = ProjResult{false, e.what()};
    }
    SetMouseDef();
    if (!result) {
        ErrorBox(result.message);
        return false;
    }
    project_.saved = true;
    UpdateProjectView();
    return true;
}

void TfrmMain::SaveProjectAs() {
    NewMessage("Save Project As...");
    FileDialogSpec dialog{QStringLiteral("Save Project As..."), cfg_.DirCfg.projdir,
                          project_.fileName, "ZELTO Project (*.zpj)|*.zpj|All Files (*.*)|*.*",
                          QStringLiteral("zpj")};
    auto answer = prompts_->SaveFileName(this, dialog);
    if (!answer) return;
    // A failed write leaves the project under its former name.
    std::string former = std::exchange(project_.fileName, *answer);
    if (!WriteProject()) {
        project_.fileName = std::move(former);
        UpdateProjectView();
    }
}

void TfrmMain::SelectBuildFile(int slot) {
    static const char* const kMessages[5] = {"", "Select Main Source...",
                                             "Select Initial Data Source...",
                                             "Select End Data Source...", "Set Output File..."};
    if (slot < psMainSource || slot > psOutputFile) return;
    NewMessage(kMessages[slot]);
    const auto label = static_cast<engine::PathLabel>(slot - psMainSource);
    FileDialogSpec dialog{QString::fromLatin1(PathDialogCaption(label)),
                          PathDialogFolder(cfg_.DirCfg, label),
                          *project_.SlotPath(slot),
                          {},
                          {}};
    if (slot == psMainSource) dialog.filter = project_.fileFilters;
    if (slot == psOutputFile) dialog.filter = project_.exeFilters;
    if (slot == psOutputFile) {
        auto answer = prompts_->SaveFileName(this, dialog);
        if (!answer) return;
        dialog.fileName = *answer;
    } else {
        auto answer = prompts_->OpenFileName(this, dialog);
        if (!answer) return;
        dialog.fileName = *answer;
    }
    if (IsProjectFile(project_, dialog.fileName, slot)) {
        ErrorBox("File is already included in project [" + dialog.fileName + "]!");
        return;
    }
    *project_.SlotPath(slot) = dialog.fileName;
    MarkProjectModified();
}

void TfrmMain::AddProjectFile() {
    NewMessage("Add File...");
    FileDialogSpec dialog{
        QStringLiteral("Add File..."), cfg_.DirCfg.curdir, {}, project_.fileFilters, {}};
    auto answer = prompts_->OpenFileName(this, dialog);
    if (!answer) return;
    if (IsProjectFile(project_, *answer, psNone)) {
        ErrorBox("File is already included in project [" + *answer + "]!");
        return;
    }
    project_.files.push_back(TProjFile{*answer});
    fileGrid_->setCurrentCell(int(project_.files.size()) - 1, 0);
    MarkProjectModified();
}

int TfrmMain::SelectedBuildSlot() const {
    const QTreeWidgetItem* item = projTree_->currentItem();
    if (!item) return psNone;
    const QTreeWidgetItem* heading = item->parent() ? item->parent() : item;
    return projTree_->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(heading)) + 1;
}

std::string TfrmMain::SelectedProjectFile() const {
    const int row = fileGrid_->currentRow();
    const QTableWidgetItem* cell = row >= 0 ? fileGrid_->item(row, 1) : nullptr;
    return cell ? PathFromQt(cell->text()) : std::string();
}

void TfrmMain::RemoveBuildFile() {
    NewMessage("Remove selected File");
    const int slot = SelectedBuildSlot();
    if (slot == psNone || project_.SlotPath(slot)->empty()) {
        ErrorBox("No File is selected!");
        return;
    }
    std::string& path = *project_.SlotPath(slot);
    if (!prompts_->AskYesNo(this, Latin1("Do you want to Remove [" + path + "] from project?")))
        return;
    path.clear();
    MarkProjectModified();
}

void TfrmMain::RemoveProjectFile() {
    NewMessage("Remove selected File");
    const std::string path = SelectedProjectFile();
    const int row = fileGrid_->currentRow();
    if (path.empty() || row < 0 || row >= int(project_.files.size())) {
        ErrorBox("No File is selected!");
        return;
    }
    if (!prompts_->AskYesNo(this, Latin1("Do you want to Remove [" + path + "] from project?")))
        return;
    project_.files.erase(project_.files.begin() + row);
    MarkProjectModified();
}

void TfrmMain::OpenSelected(const std::string& path) {
    if (path.empty()) {
        ErrorBox("No File is selected!");
        return;
    }
    if (!zfs::FileExists(path)) {
        ErrorBox("File not found [" + path + "]!");
        return;
    }
    RunFile(path);
}

void TfrmMain::EditBuildFile() {
    NewMessage("Edit selected File");
    const int slot = SelectedBuildSlot();
    OpenSelected(slot == psNone ? std::string() : *project_.SlotPath(slot));
}

void TfrmMain::EditProjectFile() {
    NewMessage("Edit selected File");
    OpenSelected(SelectedProjectFile());
}

// ---- build ----

std::optional<std::string> TfrmMain::ActiveEditorCaption() const {
    const int id = GetWindowID();
    if (id != kTextPad && id != kSourceWindow) return std::nullopt;
    return qobject_cast<TDocWindow*>(mdi_->activeSubWindow())->Caption();
}

void TfrmMain::Build1Click() {
    NewMessage("Build...");
    TfrmBuild& window = *build_;
    // A run under way keeps its window; the IDE never reads the build script.
    if (window.Running()) return;
    window.SetBuildScriptRead(true);
    const TBuildCfg& bc = cfg_.BuildCfg;
    const BuildInputs inputs = ChooseBuildInputs(cfg_, project_, ActiveEditorCaption());
    if (bc.usecmd) {
        if (!zfs::FileExists(bc.asmpath)) {
            ErrorBox(bc.asmpath.empty() ? std::string("No Assembler selected!")
                                        : "Assembler not found [" + bc.asmpath + "]!");
            return;
        }
        StartCommandLine(ExternalCommandLine(bc, inputs));
        return;
    }
    window.SetInputs(inputs);
    window.ResetDisplay();
    setEnabled(false);
    ShowOver(&window);
    if (bc.autostart) window.ToolButton2Click();
}

void TfrmMain::RunOutput(std::string_view status, std::string_view ext) {
    NewMessage(std::string(status));
    const std::string path = RunTarget(cfg_, project_, ActiveEditorCaption(), ext);
    if (path.empty()) {
        ErrorBox("No File is selected!");
        return;
    }
    if (!zfs::FileExists(path)) {
        ErrorBox("File not found [" + path + "]!");
        return;
    }
    RunFile(path);
}

void TfrmMain::Run1Click() {
    RunOutput("Run", ".exe");
}

void TfrmMain::Runcom1Click() {
    RunOutput("Run [.com]", ".com");
}

} // namespace ide
