// ZeltoIDE's main window: the work area of document windows, menus, tool bars, the two
// status bars with their 100 ms status loop, the project box, and the services every other
// window of the IDE calls (error box, status message, window queries, document openers and
// the file dispatch by the file-type table). Only the program block includes this header;
// other windows reach it through WindowServices, their registration through MainWindowHooks.
#pragma once

#include "ConfigParts.h"
#include "MainWindowHooks.h"
#include "TDocWindow.h"
#include "UserPrompts.h"
#include "asmCfg.h"
#include "asmProj.h"
#include "asmStatus.h"

#include <QIcon>
#include <QMainWindow>
#include <QStyle>
#include <QTimer>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QToolBar;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

namespace engine {
struct Engine;
}

namespace ide {

class BuildJob;
class DocCommands;
class InstrMakerTab;
class TfrmAbout;
class TfrmBuild;
class TfrmEncrypt;
class TfrmInfo;
class TfrmNewProject;
class ToDoPanel;

struct TfrmMainOptions {
    // Where the configuration values live; empty means the user's configuration folder.
    std::string configPath;
    // Answers the main window's questions; null means message boxes and file dialogs.
    std::unique_ptr<UserPrompts> prompts;
};

class TfrmMain : public QMainWindow, public MainWindowHooks {
    Q_OBJECT
  public:
    explicit TfrmMain(TfrmMainOptions options = {});
    ~TfrmMain() override;

    // Services of the main window.
    void SetMouseDef();
    void SetMouseHour();
    // Over the window in use: a box already open, else the build, New Project or about
    // window when shown, else the main window.
    void ErrorBox(const std::string& text) override;
    void NewMessage(const std::string& text) override;
    void FileListChanged() override;
    int GetWindowID() const;
    // Whether a document window other than the active one shows path (Save As must not take
    // a name another window holds; the active window may keep its own).
    bool IsOpened(const std::string& path) const override;
    // Whether any document window shows path, the active one included (opening a file twice).
    bool IsOpened2(const std::string& path) const override;
    TDocWindow* NewPad(const std::string& path, bool asTemplate) override;
    TDocWindow* NewSource(const std::string& path, bool asTemplate);
    TDocWindow* NewBrowser(const std::string& url);
    void GoURL(const std::string& url) override;
    void RunFile(const std::string& path) override;
    QWidget* WindowInUse();

    // Where other windows join the main window.
    QWidget& Window() override { return *this; }
    void SetDocumentFactory(int windowId, DocumentFactory factory) override;
    void SetFileAction(std::uint8_t action, FileAction handler) override;
    QAction* Command(CommandId id) const override;
    QComboBox* AddressBox() const override { return addressBox_; }
    void AddDialog(std::unique_ptr<QWidget> dialog) override;
    void AddConfigListener(std::function<void(unsigned parts)> listener) override;
    void ConfigChanged(unsigned parts) override;
    void RestoreGeometry() override;
    void StoreGeometry() override;
    void ShowOver(QWidget* window) override;
    void AddBusyCheck(std::function<bool()> busy) override;
    void AddProjectBoxPage(QWidget* page, const QIcon& icon, const QString& title) override;
    void AddConfigLoadedHook(std::function<void()> hook) override;
    void AddLibraryListListener(QObject* receiver, std::function<void()> listener) override;
    std::vector<TDocWindow*> Documents() const override;
    TDocWindow* ActiveDocument() const override;
    void AddDocument(TDocWindow* window) override;
    void AddDocumentActivatedListener(std::function<void(TDocWindow*)> listener) override;

    // Project commands.
    void NewProject();
    void OpenProject(const std::string& path = {});
    void SaveProject();
    void SaveProjectAs();
    void SelectBuildFile(int slot);
    void AddProjectFile();
    // The project tree's and the file grid's commands on their selection.
    void RemoveBuildFile();
    void RemoveProjectFile();
    void EditBuildFile();
    void EditProjectFile();
    void UpdateProjectView() override;
    void ResetProjectView();
    void MarkProjectModified() override;
    // The "Create" step of the New Project dialog: slot 0 makes a blank project, 1-64 a
    // project with the data sources, filters and extension of that compiler slot.
    void CreateProject(int compilerSlot);

    // The Build command: the four names from the project or the active editor window, then
    // the external assembler or the build window.
    void BuildProgram();
    // The Run commands: the project's output file, or the active editor window's caption with
    // ".exe" (Run) or ".com" (Run [.com]).
    void RunProgram();
    void RunComProgram();

    // Program start and end.
    void FormActivate();
    bool FormCloseQuery();
    void FormClose();

    // The status loop.
    void StatusTick();
    void UpdateControls() override;
    // "Add To Favorites": the active web window's page into the first free favourite.
    void AddPageToFavorites();
    void RequestRefresh() override { refreshRequested_ = true; }
    bool RefreshRequested() const { return refreshRequested_; }

    Config& Cfg() override { return cfg_; }
    TProject& Project() override { return project_; }
    BuildJob& Job() const override { return *job_; }
    bool IDEStarted() const { return ideStarted_; }
    QMdiArea* MdiArea() const { return mdi_; }
    TfrmAbout* About() const { return about_.get(); }
    TfrmNewProject* NewProjectDialog() const override { return newProject_.get(); }
    // The build window, which hosts the engine's runs.
    TfrmBuild& BuildWindow() const { return *build_; }
    // The engine table viewer and the instruction maker tab.
    TfrmInfo& InfoWindow() const { return *info_; }
    InstrMakerTab& InstrMaker() const { return *instrMaker_; }
    // The file encryptor, shown by "File &Encryptor..." and for DQF files.
    TfrmEncrypt& Encryptor() const { return *encrypt_; }
    // "&Info...": the engine table viewer over the disabled main window.
    void ShowInfoWindow();
    UserPrompts& Prompts() override { return *prompts_; }
    // The File and Edit commands on the document windows.
    DocCommands& Docs() const override { return *docs_; }
    // True while a question or dialog of the prompts is open.
    bool Asking() const { return askDepth_ > 0; }
    // Panel text of the message bar (bar 1) or the key-state bar (bar 2).
    QString StatusText(int bar, int panel) const;
    QTreeWidget* ProjectTree() const { return projTree_; }
    QTableWidget* ProjectFileGrid() const { return fileGrid_; }
    ToDoPanel* ToDo() const { return toDoPanel_; }
    // The project box's tabs (other windows add theirs through AddProjectBoxPage).
    QTabWidget* ProjectPages() const { return projectPages_; }

    inline static const std::string ReadyText = "Ready";
    static constexpr int MessageHold = 20;

  signals:
    // The configuration was loaded at start, or a dialog replaced its library list: lists
    // shown from it refill.
    void configLoaded();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void RunOutput(std::string_view status, std::string_view ext);
    // The actions the tool bars show besides the menus.
    struct MenuActions {
        QMenu* reopen = nullptr;
        QAction *newSource = nullptr, *newHex = nullptr, *newImage = nullptr, *open = nullptr,
                *save = nullptr, *saveAs = nullptr, *print = nullptr;
        std::vector<QAction*> editButtons;
        QAction *newProj = nullptr, *openProj = nullptr, *saveProj = nullptr, *filters = nullptr,
                *build = nullptr, *run = nullptr, *runCom = nullptr, *info = nullptr,
                *createPackage = nullptr, *extractPackage = nullptr;
        std::vector<QAction*> webButtons;
        QAction *compilers = nullptr, *encryptor = nullptr, *dpf = nullptr;
        QAction *cascade = nullptr, *tile = nullptr, *arrange = nullptr;
        QAction *helpSystem = nullptr, *forum = nullptr;
    };
    void BuildMenus();
    void BuildFileMenu(MenuActions& a);
    void BuildNewMenu(QMenu* file, MenuActions& a);
    void BuildReopenMenu(QMenu* file, MenuActions& a);
    void BuildEditMenu(MenuActions& a);
    void BuildProjectMenu(MenuActions& a);
    void BuildPackagesMenu(QMenu* project, MenuActions& a);
    void BuildWebMenus(MenuActions& a);
    void BuildToolsMenu(MenuActions& a);
    void BuildWindowMenu(MenuActions& a);
    void BuildHelpMenu(MenuActions& a);
    void BuildToolBars(const MenuActions& a);
    void BuildBrowserToolBar(const MenuActions& a);
    QIcon StandardIcon(QStyle::StandardPixmap p) const;
    QWidget* BuildProjectPage();
    QTreeWidget* BuildBuildFileTree(QWidget* page);
    QTableWidget* BuildProjectFileGrid(QWidget* page);
    // Opening a file by the action of its registered type (all but running a program).
    void OpenByFileAction(const std::string& path, std::uint8_t action);
    void OpenInWindow(const std::string& path, int windowId, const std::string& caption,
                      const std::string& message);
    void RunOutside(const std::string& path, const std::string& program);
    // A menu item that needs a kind of document window: enabled once that window is registered.
    QAction* AddWindowAction(QMenu* menu, CommandId id, const QString& text, int windowId,
                             std::function<void()> handler);
    void UpdateWindowActions();
    // Captions and visibility of the Window, Reopen, Favorites and Tools lists.
    void UpdateToolLists();
    // The document windows in child order: the active one first.
    std::vector<TDocWindow*> DocumentsActiveFirst() const;
    void NewEmptyDocument(int windowId, const char* message);
    std::string HelpFile(const char* name) const;
    void BuildProjectBox();
    void BuildInstrMaker();
    void BuildStatusBars();
    void MakeDocCommands();
    void LayOutCentral();
    void MakeDialogs();
    void InitIDE();
    TDocWindow* NewTextWindow(int windowId, const std::string& path, bool asTemplate);
    TDocWindow* CreateDocument(int windowId);
    bool AskSaveModifiedProject();
    bool WriteProject();
    int SelectedBuildSlot() const;
    std::string SelectedProjectFile() const;
    // Runs the chosen file, or says why it cannot: none is chosen (empty) or it does not exist.
    void OpenSelected(const std::string& path);
    void ShowAbout();
    void SetPanel(QLabel* label, const QString& text);
    void SaveConfigNow();
    // The active window's caption when it is a TextPad or a source editor.
    std::optional<std::string> ActiveEditorCaption() const;
    QAction* AddAction(QMenu* menu, CommandId id, const QString& text,
                       std::function<void()> handler);

    int askDepth_ = 0;
    std::unique_ptr<UserPrompts> prompts_;
    std::string configPath_;
    Config cfg_;
    TProject project_;
    std::unique_ptr<BuildJob> job_;

    bool refreshRequested_ = false;
    bool ideStarted_ = false;
    bool activationQueued_ = false;
    // Message hold and update interval of the status loop.
    StatusTicker ticker_;
    int hourglassDepth_ = 0;
    bool insertOverwrite_ = false;
    bool insertHeld_ = false;

    std::map<int, DocumentFactory> factories_;
    std::map<std::uint8_t, FileAction> fileActions_;
    std::vector<std::function<bool()>> busyChecks_;
    std::vector<std::function<void()>> configLoadedHooks_;
    std::vector<std::function<void(unsigned)>> configListeners_;

    QMdiArea* mdi_ = nullptr;
    QStatusBar* messageBar_ = nullptr;
    QStatusBar* keyStateBar_ = nullptr;
    std::array<QLabel*, 5> messagePanels_{};
    std::array<QLabel*, 7> keyStatePanels_{};
    QTimer statusTimer_;
    QWidget* projectBox_ = nullptr;
    QTabWidget* projectPages_ = nullptr;
    QLabel* projLabel_ = nullptr;
    QLabel* projMarker_ = nullptr;
    QTreeWidget* projTree_ = nullptr;
    QTableWidget* fileGrid_ = nullptr;
    InstrMakerTab* instrMaker_ = nullptr;
    QLineEdit* fileFolderBox_ = nullptr;
    QAction* projectBoxAction_ = nullptr;
    QAction* closeAction_ = nullptr;
    QAction* closeAllAction_ = nullptr;
    QMenu* newMenu_ = nullptr;
    QMenu* reopenMenu_ = nullptr;
    QAction* reopenSeparator_ = nullptr;
    std::array<QAction*, kRecentProjectCount> recentProjectActions_{};
    std::array<QAction*, kRecentFileCount> recentFileActions_{};
    std::array<QAction*, kFavoriteCount> favoriteActions_{};
    std::array<QAction*, kToolCount> toolActions_{};
    std::array<QAction*, 9> windowListActions_{};
    std::vector<std::pair<QAction*, int>> windowActions_;
    // The commands UpdateControls enables by the active document, with their state.
    std::vector<std::pair<QAction*, bool TCommandStates::*>> commandActions_;
    QAction* offlineAction_ = nullptr;
    QAction* goAction_ = nullptr;
    QComboBox* addressBox_ = nullptr;
    QToolBar* projectBoxBar_ = nullptr;
    ToDoPanel* toDoPanel_ = nullptr;

    std::unique_ptr<DocCommands> docs_;
    std::vector<std::unique_ptr<QWidget>> dialogs_;
    std::unique_ptr<TfrmAbout> about_;
    std::unique_ptr<TfrmNewProject> newProject_;
    // Reads the job's engine: goes before it.
    std::unique_ptr<TfrmInfo> info_;
    // Last: its run, if any, ends before the engine goes.
    std::unique_ptr<TfrmBuild> build_;
    // Its worker, if any, is stopped before the main window goes.
    std::unique_ptr<TfrmEncrypt> encrypt_;
};

} // namespace ide
