#include "TfrmMain.h"

#include "BuildInputs.h"
#include "BuildJob.h"
#include "CommandIds.h"
#include "ConfigDialogs.h"
#include "DiskCmd.h"
#include "DocCommands.h"
#include "FileSys.h"
#include "FileTools.h"
#include "ImageList.h"
#include "InstrMakerTab.h"
#include "KeyState.h"
#include "LibWindows.h"
#include "PackageCommands.h"
#include "PathName.h"
#include "ProcessStart.h"
#include "RegisterFileWindows.h"
#include "RootFolder.h"
#include "SystemData.h"
#include "TextWindows.h"
#include "TfrmAbout.h"
#include "TfrmBuild.h"
#include "TfrmCompilers.h"
#include "TfrmEncrypt.h"
#include "TfrmInfo.h"
#include "TfrmNewProject.h"
#include "ToDoPanel.h"
#include "WebHistory.h"
#include "WebWindows.h"
#include "WindowPlacement.h"
#include "WindowText.h"
#include "asmMenus.h"
#include "zelto/engine.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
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
    void Info(QWidget* parent, const QString& text) override {
        Hold hold(depth_);
        inner_->Info(parent, text);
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
    std::optional<std::string> InputBox(QWidget* parent, const QString& caption,
                                        const QString& prompt, const std::string& value) override {
        Hold hold(depth_);
        return inner_->InputBox(parent, caption, prompt, value);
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

// The project box's least default width.
constexpr int kProjectBoxWidth = 220;

bool EqualNoCase(const std::string& a, const std::string& b) {
    return zfs::UpperAscii(a) == zfs::UpperAscii(b);
}

// The width the project box needs to show every tab title whole, without scroll buttons, and
// every page without cutting a caption; a page that scrolls needs its contents' least width.
int ProjectBoxWidth(const QWidget& box, const QTabWidget& pages) {
    const int frame = 2 * pages.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &pages);
    // The tab bar starts a little inside the page frame.
    int width = pages.tabBar()->sizeHint().width() + 2 * frame;
    for (int i = 0; i < pages.count(); ++i) {
        const QWidget* page = pages.widget(i);
        int need = page->minimumSizeHint().width();
        for (const QScrollArea* scroll : page->findChildren<QScrollArea*>()) {
            if (!scroll->widgetResizable() || !scroll->widget()) continue;
            need = std::max(need, scroll->widget()->minimumSizeHint().width() +
                                      scroll->verticalScrollBar()->sizeHint().width() +
                                      2 * scroll->frameWidth());
        }
        width = std::max(width, need + frame);
    }
    const QMargins margins = box.layout() ? box.layout()->contentsMargins() : QMargins();
    return width + margins.left() + margins.right();
}

// How much wider the laid-out project box must be for the same: the frame around the pages
// is measured here, as the style draws it.
int ProjectBoxShortfall(const QTabWidget& pages) {
    const QWidget* current = pages.currentWidget();
    if (!pages.isVisible() || !current) return 0;
    const QTabBar* bar = pages.tabBar();
    int shortfall = bar->sizeHint().width() - bar->width();
    const int frame = pages.width() - current->width();
    for (int i = 0; i < pages.count(); ++i) {
        for (const QScrollArea* scroll : pages.widget(i)->findChildren<QScrollArea*>()) {
            if (!scroll->widgetResizable() || !scroll->widget()) continue;
            const int need = scroll->widget()->minimumSizeHint().width() +
                             scroll->verticalScrollBar()->sizeHint().width() +
                             2 * scroll->frameWidth() + frame;
            shortfall = std::max(shortfall, need - pages.width());
        }
    }
    return std::max(shortfall, 0);
}

// Minimized document windows in rows along the bottom edge of the work area, from the left.
void ArrangeIcons(QMdiArea& area) {
    const int width = area.viewport()->width();
    int x = 0, bottom = area.viewport()->height(), rowHeight = 0;
    for (QMdiSubWindow* w : area.subWindowList()) {
        if (!w->isMinimized()) continue;
        const QSize size = w->size();
        if (x > 0 && x + size.width() > width) {
            x = 0;
            bottom -= rowHeight;
            rowHeight = 0;
        }
        w->move(x, bottom - size.height());
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
}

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

    MakeDocCommands();

    BuildProjectBox();
    BuildInstrMaker();
    BuildStatusBars();
    toDoPanel_ = new ToDoPanel(*this, this);
    BuildMenus();
    RegisterTextWindows(*this);
    RegisterLibraries(*this);

    LayOutCentral();
    MakeDialogs();

    // The main window does not close while a run is under way.
    AddBusyCheck([this] { return job_->Running(); });
    RegisterPackageCommands(*this);
    RegisterCompilerEditor(*this);
    encrypt_ = RegisterFileTools(*this);
    RegisterFileWindows(*this);
    RegisterConfigDialogs(*this);
    RegisterWebWindows(*this);
    // Every tab is there now: the box is as wide as its titles and pages need.
    if (auto* split = qobject_cast<QSplitter*>(projectBox_->parentWidget()))
        split->setSizes(
            {std::max(kProjectBoxWidth, ProjectBoxWidth(*projectBox_, *projectPages_)), 600});

    // The hex viewer's column labels and the file browser's state belong to their windows.
    refreshRequested_ = false;
    ideStarted_ = false;

    statusTimer_.setInterval(100);
    connect(&statusTimer_, &QTimer::timeout, this, [this] { StatusTick(); });
    statusTimer_.start();
    qApp->installEventFilter(this);
    SetMouseDef();
}

void TfrmMain::MakeDocCommands() {
    DocCommands::Hooks docHooks;
    docHooks.updateControls = [this] {
        refreshRequested_ = true;
        UpdateControls();
    };
    docHooks.setBusy = [this](bool busy) { busy ? SetMouseHour() : SetMouseDef(); };
    docHooks.newFromTemplate = [this](const std::string& path) { NewSource(path, true); };
    docs_ = std::make_unique<DocCommands>(*this, *mdi_, *this, std::move(docHooks));
}

// The project box beside the documents, the to-do panel below them, the status bar last.
void TfrmMain::LayOutCentral() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* split = new QSplitter(Qt::Horizontal, central);
    split->addWidget(projectBox_);
    split->addWidget(mdi_);
    split->setStretchFactor(1, 1);
    split->setSizes({kProjectBoxWidth, 600});
    auto* bottom = new QSplitter(Qt::Vertical, central);
    bottom->addWidget(split);
    bottom->addWidget(toDoPanel_);
    bottom->setStretchFactor(0, 1);
    bottom->setSizes({500, 140});
    layout->addWidget(bottom, 1);
    layout->addWidget(keyStateBar_);
    setCentralWidget(central);
}

// The dialogs the main window opens modally; it is enabled again when one closes.
void TfrmMain::MakeDialogs() {
    about_ = std::make_unique<TfrmAbout>();
    connect(about_.get(), &TfrmAbout::closed, this, [this] { setEnabled(true); });
    connect(about_.get(), &TfrmAbout::webSiteClicked, this,
            [this] { GoURL(std::string(kProductWebSite)); });
    newProject_ = std::make_unique<TfrmNewProject>(*this);
    connect(newProject_.get(), &TfrmNewProject::closed, this, [this] { setEnabled(true); });
    connect(newProject_.get(), &TfrmNewProject::createProject, this,
            [this](int slot) { CreateProject(slot); });
    build_ = std::make_unique<TfrmBuild>(*this, *job_);
    connect(build_.get(), &TfrmBuild::closed, this, [this] { setEnabled(true); });
    info_ = std::make_unique<TfrmInfo>(*job_);
    connect(info_.get(), &TfrmInfo::closed, this, [this] { setEnabled(true); });
}

TfrmMain::~TfrmMain() {
    // A run still under way stops (the build window waits for it) before anything it uses goes.
    encrypt_.reset();
    build_.reset();
    info_.reset();
    job_.reset();
    qApp->removeEventFilter(this);
    statusTimer_.stop();
    // Document windows may call back into the main window while they close.
    delete mdi_;
    mdi_ = nullptr;
    SetMouseDef();
}

QAction* TfrmMain::AddAction(QMenu* menu, CommandId id, const QString& text,
                             std::function<void()> handler) {
    auto* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(id.name));
    if (handler)
        connect(action, &QAction::triggered, this, [h = std::move(handler)] { h(); });
    else
        action->setEnabled(false); // enabled by the module of its window when it connects it
    return action;
}

QAction* TfrmMain::AddWindowAction(QMenu* menu, CommandId id, const QString& text, int windowId,
                                   std::function<void()> handler) {
    QAction* action = AddAction(menu, id, text, std::move(handler));
    windowActions_.emplace_back(action, windowId);
    action->setEnabled(factories_.count(windowId) != 0);
    return action;
}

namespace {

void SetHint(QAction* action, const char* text) {
    action->setToolTip(QString::fromLatin1(text));
}

} // namespace

QIcon TfrmMain::StandardIcon(QStyle::StandardPixmap p) const {
    return style()->standardIcon(p);
}

void TfrmMain::BuildMenus() {
    MenuActions a;
    BuildFileMenu(a);
    BuildEditMenu(a);
    BuildProjectMenu(a);
    BuildWebMenus(a);
    BuildToolsMenu(a);
    BuildWindowMenu(a);
    BuildHelpMenu(a);
    BuildToolBars(a);
    UpdateWindowActions();
    reopenMenu_ = a.reopen;
    UpdateToolLists();

    // The project box's own buttons: the second Build button and the project commands.
    projectBoxBar_->addActions({a.build, a.info, a.createPackage, a.extractPackage});
}

void TfrmMain::BuildFileMenu(MenuActions& a) {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    BuildNewMenu(file, a);
    a.open =
        AddAction(file, cmd::Open, QStringLiteral("&Open..."), [this] { docs_->OpenDocument(); });
    a.open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    SetHint(a.open, "Open... (Ctrl + O)");
    a.open->setIcon(StandardIcon(QStyle::SP_DialogOpenButton));
    BuildReopenMenu(file, a);
    AddAction(file, cmd::NewFromTemplate, QStringLiteral("New From Template..."),
              [this] { docs_->NewFromTemplate(); });
    file->addSeparator();
    a.save = AddAction(file, cmd::Save, QStringLiteral("&Save"), [this] { docs_->SaveDocument(); });
    a.save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    SetHint(a.save, "Save... (Ctrl + S)");
    a.save->setIcon(StandardIcon(QStyle::SP_DialogSaveButton));
    a.saveAs = AddAction(file, cmd::SaveAs, QStringLiteral("Save As..."),
                         [this] { docs_->SaveDocumentAs(); });
    AddAction(file, cmd::SaveAsTemplate, QStringLiteral("Save As Template..."),
              [this] { docs_->SaveAsTemplate(); });
    file->addSeparator();
    closeAction_ =
        AddAction(file, cmd::Close, QStringLiteral("&Close"), [this] { docs_->CloseDocument(); });
    closeAllAction_ = AddAction(file, cmd::CloseAll, QStringLiteral("Close All"),
                                [this] { docs_->CloseAllDocuments(); });
    file->addSeparator();
    a.print = AddAction(file, cmd::Print, QStringLiteral("&Print..."),
                        [this] { docs_->PrintDocument(); });
    a.print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    SetHint(a.print, "Print... (Ctrl + P)");
    a.print->setIcon(StandardIcon(QStyle::SP_DriveFDIcon));
    AddAction(file, cmd::PrinterSetup, QStringLiteral("Printer Setup..."),
              [this] { docs_->SetUpPrinter(); });
    file->addSeparator();
    AddAction(file, cmd::Exit, QStringLiteral("E&xit"), [this] { close(); });
}

void TfrmMain::BuildNewMenu(QMenu* file, MenuActions& a) {
    newMenu_ = file->addMenu(QStringLiteral("&New"));
    newMenu_->menuAction()->setObjectName(QStringLiteral("New1"));
    a.newSource =
        AddWindowAction(newMenu_, cmd::NewSource, QStringLiteral("&Source"), kSourceWindow, [this] {
            NewMessage("New Source");
            NewSource({}, false);
        });
    a.newSource->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    SetHint(a.newSource, "New Source (Ctrl + N)");
    a.newSource->setIcon(StandardIcon(QStyle::SP_FileIcon));
    AddWindowAction(newMenu_, cmd::NewTextPad, QStringLiteral("&TextPad"), kTextPad, [this] {
        NewMessage("New TextPad");
        NewPad({}, false);
    });
    a.newHex =
        AddWindowAction(newMenu_, cmd::NewHexViewer, QStringLiteral("&Hex Viewer"), kHexViewer,
                        [this] { NewEmptyDocument(kHexViewer, "New Hex Viewer"); });
    SetHint(a.newHex, "New Hex Viewer");
    a.newHex->setIcon(StandardIcon(QStyle::SP_FileDialogDetailedView));
    a.newImage = AddWindowAction(newMenu_, cmd::NewImage, QStringLiteral("&Image"), kPictureWindow,
                                 [this] { NewEmptyDocument(kPictureWindow, "New Image"); });
    SetHint(a.newImage, "New Image");
    a.newImage->setIcon(StandardIcon(QStyle::SP_DesktopIcon));
}

// The recent projects, then the recent files; UpdateToolLists gives them their captions.
void TfrmMain::BuildReopenMenu(QMenu* file, MenuActions& a) {
    QMenu* reopen = a.reopen = file->addMenu(QStringLiteral("&Reopen"));
    reopen->menuAction()->setObjectName(QStringLiteral("Reopen1"));
    for (int k = 0; k < kRecentProjectCount; ++k) {
        const std::string name = cmd::RecentProject(k);
        recentProjectActions_[std::size_t(k)] =
            AddAction(reopen, CommandId{name.c_str()}, {},
                      [this, k] { OpenProject(std::string(cfg_.RecentProjects[std::size_t(k)])); });
    }
    reopenSeparator_ = reopen->addSeparator();
    for (int k = 0; k < kRecentFileCount; ++k) {
        const std::string name = cmd::RecentFile(k);
        recentFileActions_[std::size_t(k)] =
            AddAction(reopen, CommandId{name.c_str()}, {},
                      [this, k] { RunFile(std::string(cfg_.RecentFiles[std::size_t(k)])); });
    }
}

void TfrmMain::BuildEditMenu(MenuActions& a) {
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    connect(edit, &QMenu::aboutToShow, this, [this] {
        refreshRequested_ = true;
        UpdateControls();
    });
    struct EditItem {
        CommandId id;
        const char* text;
        QKeySequence key;
        const char* hint;
        QStyle::StandardPixmap icon;
        void (DocCommands::*command)() = nullptr;
    };
    const EditItem editItems[] = {
        {cmd::Undo, "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), "Undo (Ctrl + Z)",
         QStyle::SP_ArrowBack, &DocCommands::Undo},
        {cmd::Redo, "&Redo", QKeySequence(Qt::CTRL | Qt::Key_Y), "Redo (Ctrl + Y)",
         QStyle::SP_ArrowForward, &DocCommands::Redo},
        {nullptr, nullptr, {}, nullptr, {}},
        {cmd::Cut, "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X), "Cut (Ctrl + X)",
         QStyle::SP_DialogDiscardButton, &DocCommands::Cut},
        {cmd::Copy, "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), "Copy (Ctrl + C)",
         QStyle::SP_FileLinkIcon, &DocCommands::Copy},
        {cmd::Paste, "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), "Paste (Ctrl + V)",
         QStyle::SP_DialogApplyButton, &DocCommands::Paste},
        {cmd::Delete, "&Delete", QKeySequence(Qt::Key_Delete), "Delete (Del)", QStyle::SP_TrashIcon,
         &DocCommands::DeleteSelection},
        {nullptr, nullptr, {}, nullptr, {}},
        {cmd::SelectAll, "Select &All", {}, nullptr, {}, &DocCommands::SelectAll},
        {nullptr, nullptr, {}, nullptr, {}},
        {cmd::Find, "&Find...", QKeySequence(Qt::Key_F3), "Find... (F3)",
         QStyle::SP_FileDialogContentsView, &DocCommands::Find},
        {cmd::Replace, "Replace...", {}, nullptr, {}, &DocCommands::Replace},
    };
    for (const EditItem& item : editItems) {
        if (!item.id.name) {
            edit->addSeparator();
            continue;
        }
        auto* action = AddAction(edit, item.id, QString::fromLatin1(item.text),
                                 [this, command = item.command] { (docs_.get()->*command)(); });
        action->setShortcut(item.key);
        if (item.hint) {
            SetHint(action, item.hint);
            action->setIcon(StandardIcon(item.icon));
            a.editButtons.push_back(action);
        }
    }
}

void TfrmMain::BuildProjectMenu(MenuActions& a) {
    QMenu* project = menuBar()->addMenu(QStringLiteral("&Project"));
    project->setObjectName(QStringLiteral("Project1"));
    a.newProj = AddAction(project, cmd::NewProject, QStringLiteral("New Project..."),
                          [this] { NewProject(); });
    a.openProj = AddAction(project, cmd::OpenProject, QStringLiteral("Open Project..."),
                           [this] { OpenProject(); });
    a.saveProj = AddAction(project, cmd::SaveProject, QStringLiteral("Save Project"),
                           [this] { SaveProject(); });
    AddAction(project, cmd::SaveProjectAs, QStringLiteral("Save Project As..."),
              [this] { SaveProjectAs(); });
    project->addSeparator();
    AddAction(project, cmd::SelectMainSource, QStringLiteral("Select &Main Source..."),
              [this] { SelectBuildFile(psMainSource); });
    AddAction(project, cmd::SelectInitialDataSource,
              QStringLiteral("Select &Initial Data Source..."),
              [this] { SelectBuildFile(psInitSource); });
    AddAction(project, cmd::SelectEndDataSource, QStringLiteral("Select &End Data Source..."),
              [this] { SelectBuildFile(psEndSource); });
    AddAction(project, cmd::SetOutputFile, QStringLiteral("Set &Output File..."),
              [this] { SelectBuildFile(psOutputFile); });
    AddAction(project, cmd::AddFile, QStringLiteral("&Add File..."), [this] { AddProjectFile(); });
    a.filters = AddAction(project, cmd::FileFilters, QStringLiteral("&File Filters..."), {});
    SetHint(a.filters, "File Filters...");
    a.filters->setIcon(StandardIcon(QStyle::SP_FileDialogListView));
    project->addSeparator();
    a.build =
        AddAction(project, cmd::Build, QStringLiteral("&Build..."), [this] { BuildProgram(); });
    a.build->setShortcut(QKeySequence(Qt::Key_F5));
    SetHint(a.build, "Build... (F5)");
    a.build->setIcon(StandardIcon(QStyle::SP_MediaPlay));
    a.run = AddAction(project, cmd::Run, QStringLiteral("&Run"), [this] { RunProgram(); });
    a.run->setShortcut(QKeySequence(Qt::Key_F6));
    SetHint(a.run, "Run (F6)");
    a.run->setIcon(StandardIcon(QStyle::SP_MediaSeekForward));
    a.runCom =
        AddAction(project, cmd::RunCom, QStringLiteral("Run [.&com]"), [this] { RunComProgram(); });
    a.runCom->setShortcut(QKeySequence(Qt::Key_F7));
    a.info =
        AddAction(project, cmd::Info, QStringLiteral("&Info..."), [this] { ShowInfoWindow(); });
    SetHint(a.info, "Project Info...");
    a.info->setIcon(StandardIcon(QStyle::SP_FileDialogInfoView));
    AddAction(project, cmd::ClearMemory, QStringLiteral("Clear Memory"), [this] {
        NewMessage("Clear Memory");
        engine::ResetEngine(job_->Engine());
    });
    project->addSeparator();
    BuildPackagesMenu(project, a);
}

// Disabled until the package commands connect.
void TfrmMain::BuildPackagesMenu(QMenu* project, MenuActions& a) {
    QMenu* packages = project->addMenu(QStringLiteral("Packages"));
    packages->menuAction()->setObjectName(QString::fromLatin1(cmd::PackagesMenu.name));
    a.createPackage =
        AddAction(packages, cmd::CreatePackage, QStringLiteral("&Create Package..."), {});
    SetHint(a.createPackage, "Create Project Package...");
    a.createPackage->setIcon(StandardIcon(QStyle::SP_DriveCDIcon));
    a.extractPackage = AddAction(packages, cmd::ExtractPackage, QStringLiteral("&Extract..."), {});
    SetHint(a.extractPackage, "Extract Project Package...");
    a.extractPackage->setIcon(StandardIcon(QStyle::SP_DirLinkIcon));
    packages->setEnabled(false);
}

void TfrmMain::BuildWebMenus(MenuActions& a) {
    QMenu* web = menuBar()->addMenu(QStringLiteral("WebBrowser"));
    web->setObjectName(QStringLiteral("WebBrowser1"));
    AddWindowAction(web, cmd::NewWebBrowser, QStringLiteral("&New Web Browser"), kWebWindow,
                    [this] {
                        NewMessage("New Web Browser");
                        NewBrowser({});
                    });
    web->addSeparator();
    struct WebItem {
        CommandId id;
        const char* text;
        const char* hint;
        QStyle::StandardPixmap icon;
    };
    const WebItem webItems[] = {
        {cmd::GoBack, "Go &Back", "Go Back", QStyle::SP_ArrowLeft},
        {cmd::GoForward, "Go &Forward", "Go Forward", QStyle::SP_ArrowRight},
        {cmd::Stop, "&Stop", "Stop", QStyle::SP_BrowserStop},
        {cmd::Refresh, "&Refresh", "Refresh", QStyle::SP_BrowserReload},
        {cmd::GoHome, "Go &Home", "Go Home", QStyle::SP_DirHomeIcon},
        {cmd::SearchWeb, "Search &Web", "Search Web", QStyle::SP_FileDialogContentsView},
    };
    for (const WebItem& item : webItems) {
        auto* action = AddAction(web, item.id, QString::fromLatin1(item.text), {});
        SetHint(action, item.hint);
        action->setIcon(StandardIcon(item.icon));
        a.webButtons.push_back(action);
    }
    web->addSeparator();
    offlineAction_ = AddAction(web, cmd::Offline, QStringLiteral("Offline"), [this] {
        NewMessage(offlineAction_->isChecked() ? "Set Offline" : "Set Online");
    });
    offlineAction_->setCheckable(true);

    QMenu* favorites = menuBar()->addMenu(QStringLiteral("Favorites"));
    favorites->setObjectName(QStringLiteral("Favorites1"));
    AddAction(favorites, cmd::AddToFavorites, QStringLiteral("Add To Favorites"),
              [this] { AddPageToFavorites(); });
    favorites->addSeparator();
    for (int k = 0; k < kFavoriteCount; ++k) {
        if (k == 5 || k == 10) favorites->addSeparator();
        const std::string name = cmd::Favorite(k);
        favoriteActions_[std::size_t(k)] =
            AddWindowAction(favorites, CommandId{name.c_str()}, {}, kWebWindow,
                            [this, k] { GoURL(std::string(cfg_.Favorites[std::size_t(k)].url)); });
    }
}

void TfrmMain::BuildToolsMenu(MenuActions& a) {
    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("Tools1"));
    AddAction(tools, cmd::Config, QStringLiteral("&Config..."), {});
    AddAction(tools, cmd::SaveConfig, QStringLiteral("Save Config"), [this] {
        NewMessage("Save Config");
        SaveConfigNow();
    });
    a.compilers = AddAction(tools, cmd::CompilerEditor, QStringLiteral("Compiler Editor..."), {});
    SetHint(a.compilers, "Compiler Editor...");
    a.compilers->setIcon(StandardIcon(QStyle::SP_ComputerIcon));
    AddAction(tools, cmd::FileExtensions, QStringLiteral("File E&xtensions..."), {});
    a.encryptor = AddAction(tools, cmd::FileEncryptor, QStringLiteral("File &Encryptor..."), {});
    SetHint(a.encryptor, "File Encryptor...");
    a.encryptor->setIcon(StandardIcon(QStyle::SP_DriveNetIcon));
    a.dpf = AddAction(tools, cmd::DPFConverter, QStringLiteral("&DPF Converter..."), {});
    SetHint(a.dpf, "DPF Converter...");
    a.dpf->setIcon(StandardIcon(QStyle::SP_DesktopIcon));
    tools->addSeparator();
    for (int k = 0; k < kToolCount; ++k) {
        if (k == 5 || k == 10) tools->addSeparator();
        const std::string name = cmd::Tool(k);
        toolActions_[std::size_t(k)] = AddAction(tools, CommandId{name.c_str()}, {}, [this, k] {
            RunFile(std::string(cfg_.Tools[std::size_t(k)].path));
        });
    }
}

void TfrmMain::BuildWindowMenu(MenuActions& a) {
    QMenu* window = menuBar()->addMenu(QStringLiteral("&Window"));
    window->setObjectName(QStringLiteral("Window1"));
    a.cascade = AddAction(window, cmd::Cascade, QStringLiteral("&Cascade"), [this] {
        NewMessage("Cascade");
        mdi_->cascadeSubWindows();
    });
    SetHint(a.cascade, "Cascade");
    a.cascade->setIcon(StandardIcon(QStyle::SP_TitleBarNormalButton));
    a.tile = AddAction(window, cmd::Tile, QStringLiteral("&Tile"), [this] {
        NewMessage("Tile");
        mdi_->tileSubWindows();
    });
    SetHint(a.tile, "Tile");
    a.tile->setIcon(StandardIcon(QStyle::SP_FileDialogListView));
    a.arrange = AddAction(window, cmd::ArrangeIcons, QStringLiteral("Arrange &Icons"), [this] {
        NewMessage("Arrange Icons");
        ArrangeIcons(*mdi_);
    });
    SetHint(a.arrange, "Arrange Icons");
    a.arrange->setIcon(StandardIcon(QStyle::SP_TitleBarMinButton));
    window->addSeparator();
    projectBoxAction_ = AddAction(window, cmd::ProjectBox, QStringLiteral("Project Box"), [this] {
        const bool on = projectBoxAction_->isChecked();
        NewMessage(on ? "Project Box: ON" : "Project Box: OFF");
        projectBox_->setVisible(on);
        cfg_.EditorCfg.projbox = on;
    });
    projectBoxAction_->setCheckable(true);
    projectBoxAction_->setChecked(true);
    toDoPanel_->BindToggle(AddAction(window, cmd::ToDoList, QStringLiteral("To-Do List"),
                                     [this] { toDoPanel_->ToggleList(); }));
    window->addSeparator();
    for (int k = 0; k < int(windowListActions_.size()); ++k) {
        const std::string name = cmd::WindowListItem(k);
        windowListActions_[std::size_t(k)] =
            AddAction(window, CommandId{name.c_str()}, {}, [this, k] {
                const std::vector<TDocWindow*> docs = DocumentsActiveFirst();
                if (k >= int(docs.size())) return;
                TDocWindow* doc = docs[std::size_t(k)];
                NewMessage(SelectWindowMessage(doc->Caption()));
                mdi_->setActiveSubWindow(doc);
            });
    }
    windowListActions_[0]->setCheckable(true);
}

void TfrmMain::BuildHelpMenu(MenuActions& a) {
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    a.helpSystem = AddWindowAction(help, cmd::HelpSystem, QStringLiteral("&Help System..."),
                                   kWebWindow, [this] {
                                       NewMessage("Help System...");
                                       GoURL(HelpFile("index.html"));
                                   });
    a.helpSystem->setShortcut(QKeySequence(Qt::Key_F1));
    SetHint(a.helpSystem, "Help System... (F1)");
    a.helpSystem->setIcon(StandardIcon(QStyle::SP_DialogHelpButton));
    AddAction(help, cmd::HelpPDF, QStringLiteral("Help (&PDF)"), [this] {
        NewMessage("Help (PDF)...");
        RunFile(HelpFile("help.pdf"));
    });
    AddAction(help, cmd::CreateInstructionsPDF, QStringLiteral("Create &Instructions (PDF)"),
              [this] {
                  NewMessage("Create Processor Instructions (PDF)...");
                  RunFile(HelpFile("instr.pdf"));
              });
    AddWindowAction(help, cmd::License, QStringLiteral("&License..."), kWebWindow, [this] {
        NewMessage("License...");
        GoURL(HelpFile("licindex.html"));
    });
    help->addSeparator();
    AddWindowAction(help, cmd::VisitWebSite, QStringLiteral("Visit &Web Site"), kWebWindow,
                    [this] { GoURL(std::string(kProductWebSite)); });
    a.forum = AddWindowAction(help, cmd::Forum, QStringLiteral("ZELTO Forum"), kWebWindow, [this] {
        NewMessage("ZELTO Forum");
        GoURL(std::string(kProductForum));
    });
    SetHint(a.forum, "ZELTO Forum");
    a.forum->setIcon(StandardIcon(QStyle::SP_MessageBoxQuestion));
    AddAction(help, cmd::ContactAuthor, QStringLiteral("&Contact Author"), [this] {
        if (!OpenMailLink()) ErrorBox("Could not run [mailto:" + std::string(kAuthorMail) + "]!");
    });
    help->addSeparator();
    AddAction(help, cmd::About, QStringLiteral("&About..."), [this] {
        NewMessage("About...");
        ShowAbout();
    });
}

// Tool bars, named by their hints; the drop-down buttons carry their menus.
void TfrmMain::BuildToolBars(const MenuActions& a) {
    const auto bar = [this](const char* name, const QString& title) {
        QToolBar* b = addToolBar(title);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    const auto dropDown = [this](QToolBar* b, QAction* action, const char* name,
                                 std::initializer_list<QAction*> items) {
        auto* button = new QToolButton(b);
        button->setObjectName(QString::fromLatin1(name));
        button->setDefaultAction(action);
        auto* menu = new QMenu(button);
        for (QAction* item : items) menu->addAction(item);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
        b->addWidget(button);
    };
    QToolBar* fileBar = bar("FileToolBar", QStringLiteral("File"));
    fileBar->addActions({a.newSource, a.newHex, a.newImage});
    dropDown(fileBar, a.open, "OpenButton", {a.open});
    dropDown(fileBar, a.save, "SaveButton", {a.save, a.saveAs});
    fileBar->addAction(a.print);
    QToolBar* editBar = bar("EditToolBar", QStringLiteral("Edit"));
    for (QAction* b : a.editButtons) editBar->addAction(b);
    QToolBar* projectBar = bar("ProjectToolBar", QStringLiteral("Project"));
    a.newProj->setIcon(StandardIcon(QStyle::SP_FileDialogNewFolder));
    a.openProj->setIcon(StandardIcon(QStyle::SP_DirOpenIcon));
    a.saveProj->setIcon(StandardIcon(QStyle::SP_DriveHDIcon));
    for (QAction* b : {a.newProj, a.openProj, a.saveProj}) b->setToolTip(b->text());
    projectBar->addActions({a.newProj, a.openProj, a.saveProj});
    projectBar->addSeparator();
    projectBar->addAction(a.build);
    dropDown(projectBar, a.run, "RunButton", {a.run, a.runCom});
    projectBar->addActions({a.info, a.filters, a.compilers, a.createPackage, a.extractPackage});
    QToolBar* toolsBar = bar("ToolsToolBar", QStringLiteral("Tools"));
    toolsBar->addActions({a.encryptor, a.dpf});
    QToolBar* windowBar = bar("WindowToolBar", QStringLiteral("Window"));
    windowBar->addActions({a.cascade, a.tile, a.arrange});
    QToolBar* helpBar = bar("HelpToolBar", QStringLiteral("Help"));
    helpBar->addActions({a.helpSystem, a.forum});
    addToolBarBreak();
    BuildBrowserToolBar(a);
}

// The browser commands, the address box and its Go button, on a row of their own.
void TfrmMain::BuildBrowserToolBar(const MenuActions& a) {
    QToolBar* browserBar = addToolBar(QStringLiteral("Browser"));
    browserBar->setObjectName(QStringLiteral("BrowserToolBar"));
    for (QAction* b : a.webButtons) browserBar->addAction(b);
    addressBox_ = new QComboBox(browserBar);
    addressBox_->setObjectName(QStringLiteral("ComboBoxEx1"));
    addressBox_->setEditable(true);
    addressBox_->setMaxVisibleItems(8);
    addressBox_->setMinimumContentsLength(40);
    addressBox_->setInsertPolicy(QComboBox::NoInsert);
    connect(addressBox_, &QComboBox::editTextChanged, addressBox_,
            [this](const QString& text) { addressBox_->setToolTip(text); });
    connect(addressBox_, &QComboBox::textActivated, this,
            [this](const QString& text) { GoURL(PathFromQt(text)); });
    browserBar->addWidget(addressBox_);
    goAction_ = new QAction(QStringLiteral("Go!"), this);
    goAction_->setObjectName(QString::fromLatin1(cmd::Go.name));
    goAction_->setToolTip(QStringLiteral("Go!"));
    connect(goAction_, &QAction::triggered, this,
            [this] { GoURL(PathFromQt(addressBox_->currentText())); });
    browserBar->addAction(goAction_);
}

void TfrmMain::AddPageToFavorites() {
    NewMessage("Add To Favorites");
    auto* doc = qobject_cast<TDocWindow*>(mdi_->activeSubWindow());
    const bool web = doc && doc->Tag() == kWebWindow;
    const TAddFavorite added = AddToFavorites(cfg_, web, web ? doc->PageTitle() : std::string(),
                                              web ? doc->PageAddress() : std::string());
    if (!added.error.empty()) ErrorBox(added.error);
    if (added.result == TAddFavoriteResult::Added) refreshRequested_ = true;
}

void TfrmMain::UpdateWindowActions() {
    for (auto& [action, windowId] : windowActions_)
        action->setEnabled(factories_.count(windowId) != 0);
    const QList<QAction*> newItems = newMenu_->actions();
    newMenu_->setEnabled(std::any_of(newItems.begin(), newItems.end(),
                                     [](const QAction* a) { return a->isEnabled(); }));
    const bool web = factories_.count(kWebWindow) != 0;
    addressBox_->setEnabled(web);
    goAction_->setEnabled(web);
}

std::vector<TDocWindow*> TfrmMain::DocumentsActiveFirst() const {
    // The active window first, then back through the activation history; a window that has
    // closed but is not yet gone is left out.
    std::vector<TDocWindow*> docs;
    const auto windows = mdi_->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto* doc = qobject_cast<TDocWindow*>(*it); doc && !doc->isHidden())
            docs.push_back(doc);
    return docs;
}

void TfrmMain::UpdateToolLists() {
    const auto show = [](QAction* action, const TMenuEntry& entry) {
        action->setVisible(entry.visible);
        if (entry.visible)
            action->setText(PathToQt(entry.caption).replace('&', QStringLiteral("&&")));
    };
    std::vector<std::string> captions;
    for (const TDocWindow* doc : DocumentsActiveFirst()) captions.push_back(doc->Caption());
    const auto windowEntries = WindowMenuEntries(captions);
    for (std::size_t k = 0; k < windowListActions_.size(); ++k)
        show(windowListActions_[k], windowEntries[k]);
    windowListActions_[0]->setChecked(true);
    const auto projects = RecentProjectEntries(cfg_);
    const auto files = RecentFileEntries(cfg_);
    for (std::size_t k = 0; k < projects.size(); ++k) show(recentProjectActions_[k], projects[k]);
    for (std::size_t k = 0; k < files.size(); ++k) show(recentFileActions_[k], files[k]);
    const auto visible = [](const auto& list) {
        return std::any_of(list.begin(), list.end(), [](const TMenuEntry& e) { return e.visible; });
    };
    reopenSeparator_->setVisible(visible(projects) && visible(files));
    reopenMenu_->setEnabled(visible(projects) || visible(files));
    const auto favorites = FavoriteEntries(cfg_);
    for (std::size_t k = 0; k < favorites.size(); ++k) show(favoriteActions_[k], favorites[k]);
    const auto tools = ToolEntries(cfg_);
    for (std::size_t k = 0; k < tools.size(); ++k) show(toolActions_[k], tools[k]);
}

void TfrmMain::NewEmptyDocument(int windowId, const char* message) {
    NewMessage(message);
    if (TDocWindow* doc = CreateDocument(windowId)) {
        doc->SetCaption(std::string(kUntitledProject));
        doc->show();
    }
    refreshRequested_ = true;
}

std::string TfrmMain::HelpFile(const char* name) const {
    return FolderWithSeparator(cfg_.DirCfg.helpdir) + name;
}

void TfrmMain::BuildProjectBox() {
    projectBox_ = new QWidget(this);
    auto* boxLayout = new QVBoxLayout(projectBox_);
    boxLayout->setContentsMargins(2, 2, 2, 2);
    auto* boxHeader = new QHBoxLayout;
    projectBoxBar_ = new QToolBar(projectBox_);
    projectBoxBar_->setObjectName(QStringLiteral("ProjectBoxToolBar"));
    projectBoxBar_->setIconSize(QSize(16, 16));
    boxHeader->addWidget(projectBoxBar_, 1);
    auto* hide = new QToolButton(projectBox_);
    hide->setObjectName(QStringLiteral("BitBtn1"));
    hide->setText(QStringLiteral("-"));
    hide->setToolTip(QStringLiteral("Hide"));
    connect(hide, &QToolButton::clicked, this, [this] {
        NewMessage("Project Box: OFF");
        projectBoxAction_->setChecked(false);
        projectBox_->hide();
        cfg_.EditorCfg.projbox = false;
    });
    boxHeader->addWidget(hide, 0, Qt::AlignTop);
    boxLayout->addLayout(boxHeader);
    projectPages_ = new QTabWidget(projectBox_);
    boxLayout->addWidget(projectPages_);
    connect(projectPages_, &QTabWidget::currentChanged, this,
            [this](int index) { cfg_.EditorCfg.actpage = index; });
    projectPages_->addTab(BuildProjectPage(), QStringLiteral("Project"));
}

// The project page: the build files by their part, the project's own files, their folder.
QWidget* TfrmMain::BuildProjectPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* header = new QHBoxLayout;
    projLabel_ = new QLabel(page);
    projMarker_ = new QLabel(page);
    header->addWidget(projLabel_, 1);
    header->addWidget(projMarker_);
    layout->addLayout(header);
    layout->addWidget(BuildBuildFileTree(page), 1);
    layout->addWidget(BuildProjectFileGrid(page), 1);

    fileFolderBox_ = new QLineEdit(page);
    fileFolderBox_->setToolTip(QStringLiteral("File / Library Folder"));
    connect(fileFolderBox_, &QLineEdit::textEdited, this, [this](const QString& text) {
        project_.fileFolder = BytesOf(text);
        MarkProjectModified();
    });
    layout->addWidget(fileFolderBox_);
    return page;
}

QTreeWidget* TfrmMain::BuildBuildFileTree(QWidget* page) {
    projTree_ = new QTreeWidget(page);
    projTree_->setHeaderHidden(true);
    for (std::string_view heading : kBuildFileCaptions) {
        auto* item = new QTreeWidgetItem(projTree_, {Latin1Text(heading)});
        new QTreeWidgetItem(item, {QStringLiteral("[]")});
    }
    projTree_->expandAll();
    projTree_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto treeAction = [this](CommandId id, const QString& text, std::function<void()> f) {
        auto* a = new QAction(text, projTree_);
        a->setObjectName(QString::fromLatin1(id.name));
        connect(a, &QAction::triggered, this, [h = std::move(f)] { h(); });
        projTree_->addAction(a);
    };
    treeAction(cmd::TreeRemove, QStringLiteral("Remove selected File"),
               [this] { RemoveBuildFile(); });
    treeAction(cmd::TreeEdit, QStringLiteral("Edit selected File"), [this] { EditBuildFile(); });
    treeAction(cmd::CollapseTree, QStringLiteral("Collapse Tree"), [this] {
        NewMessage("Collapse Tree");
        projTree_->collapseAll();
    });
    treeAction(cmd::ExpandTree, QStringLiteral("Expand Tree"), [this] {
        NewMessage("Expand Tree");
        projTree_->expandAll();
    });
    connect(projTree_, &QTreeWidget::itemDoubleClicked, this, [this] { EditBuildFile(); });
    return projTree_;
}

QTableWidget* TfrmMain::BuildProjectFileGrid(QWidget* page) {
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
    gridRemove->setObjectName(QString::fromLatin1(cmd::GridRemove.name));
    connect(gridRemove, &QAction::triggered, this, [this] { RemoveProjectFile(); });
    auto* gridEdit = new QAction(QStringLiteral("&Edit selected File"), fileGrid_);
    gridEdit->setObjectName(QString::fromLatin1(cmd::GridEdit.name));
    connect(gridEdit, &QAction::triggered, this, [this] { EditProjectFile(); });
    fileGrid_->addActions({gridRemove, gridEdit});
    connect(fileGrid_, &QTableWidget::cellDoubleClicked, this, [this] { EditProjectFile(); });
    return fileGrid_;
}

void TfrmMain::BuildInstrMaker() {
    instrMaker_ = new InstrMakerTab(*this, [this] {
        return qobject_cast<TDocWindow*>(mdi_ ? mdi_->currentSubWindow() : nullptr);
    });
    projectPages_->addTab(instrMaker_, QStringLiteral("IM"));
}

void TfrmMain::BuildStatusBars() {
    messageBar_ = statusBar();
    keyStateBar_ = new QStatusBar(this);
    keyStateBar_->setSizeGripEnabled(false);
    const int messageWidths[5] = {50, 80, 240, 70, 170};
    for (std::size_t i = 0; i < messagePanels_.size(); ++i) {
        messagePanels_[i] = new QLabel(this);
        messagePanels_[i]->setMinimumWidth(messageWidths[i]);
        messagePanels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        messageBar_->addWidget(messagePanels_[i], i == 2 ? 1 : 0);
    }
    messagePanels_[2]->setText(Latin1Text(ReadyText));
    const int keyStateWidths[7] = {50, 50, 60, 80, 240, 70, 50};
    for (std::size_t i = 0; i < keyStatePanels_.size(); ++i) {
        keyStatePanels_[i] = new QLabel(this);
        keyStatePanels_[i]->setMinimumWidth(keyStateWidths[i]);
        keyStatePanels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        keyStateBar_->addWidget(keyStatePanels_[i], i == 4 ? 1 : 0);
    }
    keyStatePanels_[3]->setText(QStringLiteral("Insert"));
}

QString TfrmMain::StatusText(int bar, int panel) const {
    if (bar == 1 && panel >= 0 && panel < int(messagePanels_.size()))
        return messagePanels_[panel]->text();
    if (bar == 2 && panel >= 0 && panel < int(keyStatePanels_.size()))
        return keyStatePanels_[panel]->text();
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

QWidget* TfrmMain::WindowInUse() {
    if (QWidget* box = QApplication::activeModalWidget()) return box;
    for (QWidget* w :
         {static_cast<QWidget*>(build_.get()), static_cast<QWidget*>(info_.get()),
          static_cast<QWidget*>(encrypt_.get()), static_cast<QWidget*>(newProject_.get()),
          static_cast<QWidget*>(about_.get())})
        if (w && w->isVisible()) return w;
    for (const auto& dialog : dialogs_)
        if (dialog->isVisible()) return dialog.get();
    return this;
}

void TfrmMain::ErrorBox(const std::string& text) {
    SetMouseDef();
    prompts_->Error(WindowInUse(), QStringLiteral("ERROR: ") + Latin1Text(text));
}

void TfrmMain::FileListChanged() {
    emit job_->fileListChanged();
}

void TfrmMain::NewMessage(const std::string& text) {
    messagePanels_[2]->setText(Latin1Text(text));
    ticker_.NewMessage();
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
    if (factory)
        factories_[windowId] = std::move(factory);
    else
        factories_.erase(windowId);
    UpdateWindowActions();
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
            // Not named after the file it could not read, so a save cannot replace that file
            // with an empty text.
            doc->SetCaption(std::string(kUntitledProject));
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
    // After the window's activation, which shows the address it has loaded so far.
    if (!target.empty()) addressBox_->setEditText(PathToQt(NormalURL(target)));
    refreshRequested_ = true;
    return doc;
}

void TfrmMain::GoURL(const std::string& url) {
    if (url.empty()) return;
    if (GetWindowID() == kWebWindow) {
        NewMessage("Go To [" + url + "]...");
        addressBox_->setEditText(PathToQt(NormalURL(url)));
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
    const std::string ext = zfs::UpperAscii(zfs::ExtensionOf(path));
    if (ext.empty()) {
        NewMessage("Open [" + path + "]...");
        NewPad(path, false);
        return;
    }
    if (cfg_.FileTypes.empty()) return;
    const int row = cfg_.FindFileType(ext, true);
    std::string program;
    if (row >= 0) {
        const TFileType& type = cfg_.FileTypes[std::size_t(row)];
        if (type.action != faExecute) {
            OpenByFileAction(path, type.action);
            return;
        }
        program = type.program;
    } else if (!cfg_.EditorCfg.rununreg) {
        return;
    }
    RunOutside(path, program);
}

void TfrmMain::OpenByFileAction(const std::string& path, std::uint8_t action) {
    const std::string opening = "Open [" + path + "]...";
    auto handOver = [&](const std::string& message) {
        NewMessage(message);
        auto it = fileActions_.find(action);
        if (it != fileActions_.end() && it->second) it->second(path);
    };
    switch (action) {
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
        OpenInWindow(path, kPictureWindow, std::string(kUntitledProject), opening);
        return;
    case faDQF:
        handOver("Decrypt [" + path + "]...");
        return;
    case faHexViewer:
        OpenInWindow(path, kHexViewer, path, opening);
        return;
    case faLibrary:
        OpenInWindow(path, kLibraryWindow, path, "Open Library [" + path + "]...");
        return;
    case faLibPackage:
        handOver("Installing [" + path + "]...");
        return;
    default:
        return;
    }
}

void TfrmMain::OpenInWindow(const std::string& path, int windowId, const std::string& caption,
                            const std::string& message) {
    if (IsOpened2(path)) {
        ErrorBox("File is already opened [" + path + "]!");
        return;
    }
    NewMessage(message);
    if (TDocWindow* doc = CreateDocument(windowId)) {
        doc->SetCaption(caption);
        doc->show();
        doc->LoadFile(path);
    }
    refreshRequested_ = true;
}

// With no program, the desktop's own choice opens the file.
void TfrmMain::RunOutside(const std::string& path, const std::string& program) {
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
    // Laid out now: the box grows by what the estimate at its making left short.
    auto* split = qobject_cast<QSplitter*>(projectBox_->parentWidget());
    if (const int more = ProjectBoxShortfall(*projectPages_); split && more > 0) {
        QList<int> sizes = split->sizes();
        sizes[0] += more;
        sizes[1] = std::max(0, sizes[1] - more);
        split->setSizes(sizes);
    }
    setEnabled(false);
    engine::ResetEngine(job_->Engine());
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
    for (const auto& text : cfg_.LoadConfig(configPath_)) ErrorBox(text);
    // A new user's root folder gets the system's data sources, so a new project builds.
    for (const auto& text :
         SeedRootFolder(cfg_.DirCfg.Seeded(), FindSystemDataFolder(SystemDataFolders())))
        ErrorBox(text);
    for (const auto& hook : configLoadedHooks_) hook();
    ConfigChanged(cpURLHistory);
    offlineAction_->setChecked(cfg_.EditorCfg.weboff);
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
    toDoPanel_->ShowList(ed.todobox);
    instrMaker_->ResetInstruction();
    emit configLoaded();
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

void TfrmMain::AddProjectBoxPage(QWidget* page, const QIcon& icon, const QString& title) {
    projectPages_->addTab(page, icon, title);
}

void TfrmMain::AddLibraryListListener(QObject* receiver, std::function<void()> listener) {
    connect(this, &TfrmMain::configLoaded, receiver, [l = std::move(listener)] { l(); });
}

QAction* TfrmMain::Command(CommandId id) const {
    return findChild<QAction*>(QString::fromLatin1(id.name));
}

std::vector<TDocWindow*> TfrmMain::Documents() const {
    std::vector<TDocWindow*> docs;
    if (!mdi_) return docs;
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (auto* doc = qobject_cast<TDocWindow*>(w)) docs.push_back(doc);
    return docs;
}

TDocWindow* TfrmMain::ActiveDocument() const {
    return qobject_cast<TDocWindow*>(mdi_ ? mdi_->activeSubWindow() : nullptr);
}

void TfrmMain::AddDocument(TDocWindow* window) {
    mdi_->addSubWindow(window);
}

void TfrmMain::AddDocumentActivatedListener(std::function<void(TDocWindow*)> listener) {
    connect(mdi_, &QMdiArea::subWindowActivated, this,
            [l = std::move(listener)](QMdiSubWindow* w) { l(qobject_cast<TDocWindow*>(w)); });
}

void TfrmMain::AddConfigLoadedHook(std::function<void()> hook) {
    configLoadedHooks_.push_back(std::move(hook));
}

void TfrmMain::AddDialog(std::unique_ptr<QWidget> dialog) {
    dialogs_.push_back(std::move(dialog));
}

void TfrmMain::AddConfigListener(std::function<void(unsigned)> listener) {
    configListeners_.push_back(std::move(listener));
}

void TfrmMain::ConfigChanged(unsigned parts) {
    if (parts & cpURLHistory) {
        addressBox_->clear();
        for (const std::string& url : cfg_.URLHistory)
            addressBox_->addItem(ImageListIcon(kWebImage), PathToQt(NormalURL(url)));
        addressBox_->setEditText({});
    }
    if (parts & cpLibraries) emit configLoaded();
    for (const auto& listener : configListeners_)
        if (listener) listener(parts);
    refreshRequested_ = true;
}

bool TfrmMain::FormCloseQuery() {
    for (const auto& busy : busyChecks_)
        if (busy && busy()) return false;
    // Every document answers its own close question first; one that stays open stops the exit.
    if (!docs_->CloseForExit()) return false;
    return AskSaveModifiedProject();
}

void TfrmMain::FormClose() {
    StoreGeometry();
    SaveConfigNow();
    engine::ResetEngine(job_->Engine());
    about_->close();
    newProject_->close();
    info_->close();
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
    // A double click on the free client area is "Open...".
    if (event->type() == QEvent::MouseButtonDblClick && mdi_ && watched == mdi_->viewport()) {
        docs_->OpenDocument();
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

void TfrmMain::StatusTick() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    SetPanel(messagePanels_[0], Latin1Text(ClockText(local)));
    SetPanel(messagePanels_[1], Latin1Text(DateText(local)));
    const LockKeyState keys = QueryLockKeys();
    const auto lockTexts =
        LockKeyTexts(keys.caps, keys.num, keys.scroll, insertOverwrite_, insertHeld_);
    for (std::size_t i = 0; i < lockTexts.size(); ++i)
        SetPanel(keyStatePanels_[i], Latin1Text(lockTexts[i]));
    if (refreshRequested_) ticker_.RequestRefresh();
    const StatusTicker::TickResult tick = ticker_.Tick(cfg_.EditorCfg.updinterval);
    if (tick.showReady) messagePanels_[2]->setText(Latin1Text(ReadyText));
    if (tick.refresh) UpdateControls();
}

void TfrmMain::UpdateControls() {
    // Each window reports its own state; nothing here grows with the size of a document.
    auto* active = qobject_cast<TDocWindow*>(mdi_ ? mdi_->activeSubWindow() : nullptr);
    TDocState doc;
    if (active) doc = active->DocState();
    const TStatusPanels panels = StatusPanelTexts(doc);
    SetPanel(messagePanels_[3], Latin1Text(panels.modified));
    SetPanel(messagePanels_[4], Latin1Text(panels.position));

    // The tool buttons and the documents' popup items share these actions.
    static constexpr std::pair<CommandId, bool TCommandStates::*> kItems[] = {
        {cmd::Close, &TCommandStates::close},
        {cmd::CloseAll, &TCommandStates::closeAll},
        {cmd::Save, &TCommandStates::save},
        {cmd::SaveAs, &TCommandStates::saveAs},
        {cmd::SaveAsTemplate, &TCommandStates::saveAsTemplate},
        {cmd::Print, &TCommandStates::print},
        {cmd::Undo, &TCommandStates::undo},
        {cmd::Redo, &TCommandStates::redo},
        {cmd::Cut, &TCommandStates::cut},
        {cmd::Copy, &TCommandStates::copy},
        {cmd::Delete, &TCommandStates::del},
        {cmd::Paste, &TCommandStates::paste},
        {cmd::SelectAll, &TCommandStates::selectAll},
        {cmd::Find, &TCommandStates::find},
        {cmd::Replace, &TCommandStates::replace},
        {cmd::GoBack, &TCommandStates::goBack},
        {cmd::GoForward, &TCommandStates::goForward},
        {cmd::Stop, &TCommandStates::stop},
        {cmd::Refresh, &TCommandStates::refresh},
        {cmd::GoHome, &TCommandStates::goHome},
        {cmd::SearchWeb, &TCommandStates::searchWeb},
        {cmd::AddToFavorites, &TCommandStates::addToFavorites},
    };
    if (commandActions_.empty())
        for (const auto& [id, state] : kItems) commandActions_.emplace_back(Command(id), state);
    const TCommandStates states = CommandStates(doc);
    for (const auto& [action, state] : commandActions_)
        if (action) action->setEnabled(states.*state);
    UpdateToolLists();
    refreshRequested_ = false;
    ticker_.RefreshDone();
}

// ---- project ----

void TfrmMain::ResetProjectView() {
    fileFolderBox_->setText(Latin1Text(project_.fileFolder));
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
    keyStatePanels_[4]->setText(name);
    keyStatePanels_[5]->setText(project_.saved ? QString() : QStringLiteral("Modified"));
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
    if (fileFolderBox_->text() != Latin1Text(project_.fileFolder))
        fileFolderBox_->setText(Latin1Text(project_.fileFolder));
    toDoPanel_->ShowRows();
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
    refreshRequested_ = true; // the Reopen list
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
    if (slot < psMainSource || slot > psOutputFile) return;
    const auto label = static_cast<engine::PathLabel>(slot - psMainSource);
    NewMessage(PathCommandText(label));
    FileDialogSpec dialog{Latin1Text(PathDialogCaption(label)),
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
    if (!prompts_->AskYesNo(this, Latin1Text("Do you want to Remove [" + path + "] from project?")))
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
    if (!prompts_->AskYesNo(this, Latin1Text("Do you want to Remove [" + path + "] from project?")))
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

void TfrmMain::BuildProgram() {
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
    if (bc.autostart) window.StartBuild();
}

void TfrmMain::ShowInfoWindow() {
    NewMessage("Project Info...");
    setEnabled(false);
    ShowOver(info_.get());
}

void TfrmMain::RunOutput(std::string_view status, std::string_view ext) {
    NewMessage(std::string(status));
    OpenSelected(RunTarget(cfg_, project_, ActiveEditorCaption(), ext));
}

void TfrmMain::RunProgram() {
    RunOutput("Run", ".exe");
}

void TfrmMain::RunComProgram() {
    RunOutput("Run [.com]", ".com");
}

} // namespace ide
