// The main window on the offscreen platform: start-up, closing, projects and file dispatch.
#include "AnsweringPrompts.h"
#include "DosboxStub.h"
#include "FileSys.h"
#include "MainWindowFixture.h"
#include "TfrmBuild.h"
#include "TfrmNewProject.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <variant>

using namespace ide;

namespace {

// A document window that loads nothing and may refuse to close.
class FakeDoc : public TDocWindow {
  public:
    FakeDoc(int tag, bool refuseClose) : TDocWindow(tag), refuseClose_(refuseClose) {}
    bool LoadFile(const std::string& path) override {
        loaded = path;
        return true;
    }
    std::string loaded;

  protected:
    void closeEvent(QCloseEvent* e) override {
        if (refuseClose_)
            e->ignore();
        else
            TDocWindow::closeEvent(e);
    }

  private:
    bool refuseClose_;
};

} // namespace

class MainWindowTest : public QObject, MainWindowFixture {
    Q_OBJECT

    // Each case runs in a folder of its own, which is the current folder and holds the user's
    // data folder (the root folder, where the configuration's lists live).

    // A started main window whose splash was closed, as after the first activation.
    void Start() {
        script_ = {};
        OpenMain(Answer::Cancel);
        // Documents open in the tests' own folder, whatever the folder of the run.
        main_->Cfg().DirCfg.projdir = Dir();
    }

    void RegisterFakes(bool refuseClose = false) {
        for (int id : {kTextPad, kSourceWindow, kHexViewer, kPictureWindow, kLibraryWindow})
            M().SetDocumentFactory(
                id, [id, refuseClose](MainWindowHooks&) { return new FakeDoc(id, refuseClose); });
    }

    std::vector<std::pair<int, std::string>> Documents() const {
        std::vector<std::pair<int, std::string>> out;
        for (auto* w : main_->MdiArea()->subWindowList())
            if (auto* d = qobject_cast<TDocWindow*>(w)) out.emplace_back(d->Tag(), d->Caption());
        return out;
    }

  private slots:
    void init() {
        NewFolder();
        QVERIFY(dir_->isValid());
        QVERIFY(QDir::setCurrent(dir_->path()));
    }
    void cleanup() {
        if (main_) script_.answers.assign(8, Answer::No);
        StopMain();
    }

    void startsWithSplashAndDefaults() {
        script_ = {};
        OpenMain(Answer::Cancel, /*start=*/false);
        QCOMPARE(main_->windowTitle(), QStringLiteral("ZELTO IDE"));
        main_->show();
        QTRY_VERIFY(main_->IDEStarted());
        QVERIFY(main_->About()->isVisible());
        QVERIFY(!main_->isEnabled());
        main_->About()->close();
        QVERIFY(main_->isEnabled());
        QCOMPARE(M().Cfg().FileTypes.size(), std::size_t(19));
        QCOMPARE(M().Project().fileName, std::string("Untitled"));
        QCOMPARE(M().StatusText(2, 4), QStringLiteral("Untitled"));
        QCOMPARE(M().StatusText(2, 5), QString());
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Ready"));
        QCOMPARE(M().ProjectTree()->topLevelItem(0)->text(0), QStringLiteral("Main Source"));
        QCOMPARE(M().ProjectTree()->topLevelItem(0)->child(0)->text(0), QStringLiteral("[]"));
        // A second activation does not start again.
        M().FormActivate();
        QVERIFY(!M().About()->isVisible());
        QVERIFY(script_.errors.empty());
    }

    void statusMessageReturnsToReady() {
        Start();
        M().NewMessage("Hello");
        for (int i = 0; i < 19; ++i) M().StatusTick();
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Hello"));
        M().NewMessage("Again");
        for (int i = 0; i < 19; ++i) M().StatusTick();
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Again"));
        M().StatusTick();
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Ready"));
        QCOMPARE(M().StatusText(2, 3), QStringLiteral("Insert"));
    }

    void closingAModifiedProject() {
        Start();
        M().Project().mainSource = "main.asm";
        M().MarkProjectModified();
        QCOMPARE(M().StatusText(2, 5), QStringLiteral("Modified"));

        script_.answers = {Answer::Cancel};
        QVERIFY(!M().close());
        QVERIFY(M().isVisible());
        QCOMPARE(script_.questions.back(), std::string("Project is modified! Save?"));

        // Yes, then cancelling the save dialog, keeps the window open.
        script_.answers = {Answer::Yes};
        script_.files = {std::nullopt};
        QVERIFY(!M().close());
        QCOMPARE(script_.dialogs.back().caption, QStringLiteral("Save Project As..."));
        QVERIFY(!M().Project().saved);

        // Yes with a path saves and closes; the configuration is written on the way out.
        const std::string zpj = Dir() + "/closing.zpj";
        script_.answers = {Answer::Yes};
        script_.files = {zpj};
        QVERIFY(M().close());
        QVERIFY(zfs::FileExists(zpj));
        QVERIFY(zfs::FileExists(Dir() + "/config"));
        QVERIFY(script_.errors.empty());
        main_.reset();
    }

    // A close request while the exit question is open does nothing; only its answer ends the
    // program, and then the configuration is written.
    void closeRequestDuringTheExitQuestion() {
        Start();
        M().MarkProjectModified();
        // The window system's close request, as the title bar's close button sends it.
        std::vector<bool> accepted;
        script_.whileAsking = [&] {
            QCloseEvent request;
            QCoreApplication::sendEvent(M().windowHandle(), &request);
            accepted.push_back(request.isAccepted());
        };
        auto* exit = M().Command(cmd::Exit);
        script_.answers = {Answer::Cancel};
        exit->trigger();
        QVERIFY(M().isVisible());
        QCOMPARE(accepted, std::vector<bool>{false});
        QCOMPARE(script_.questions, std::vector<std::string>{"Project is modified! Save?"});
        const std::string config = Dir() + "/config";
        QVERIFY(!zfs::FileExists(config));
        script_.answers = {Answer::No};
        exit->trigger();
        QVERIFY(!M().isVisible());
        QCOMPARE(accepted, (std::vector<bool>{false, false}));
        QCOMPARE(script_.questions.size(), std::size_t(2));
        QVERIFY(zfs::FileExists(config));
        main_.reset();
    }

    // Position, size and state are written at the end and come back at the next start, always
    // wholly on the visible screen.
    void windowGeometrySavedAndRestored() {
        Start();
        QVERIFY(M().isMaximized()); // the default
        M().showNormal();
        M().move(40, 30);
        M().resize(700, 500);
        QCoreApplication::processEvents();
        const QPoint pos = M().geometry().topLeft();
        QVERIFY(M().close());
        main_.reset();
        const std::string config = Dir() + "/config";
        Config stored;
        stored.SetDefaultConfig();
        stored.LoadConfig(config);
        QCOMPARE(stored.EditorCfg.mainmax, false);
        QCOMPARE(QPoint(stored.EditorCfg.mainx, stored.EditorCfg.mainy), pos);
        QCOMPARE(QSize(stored.EditorCfg.mainw, stored.EditorCfg.mainh), QSize(700, 500));

        Start();
        QVERIFY(!M().isMaximized());
        QCOMPARE(M().geometry().topLeft(), pos);
        QCOMPARE(M().size(), QSize(700, 500));
        QVERIFY(M().close());
        main_.reset();

        // Stored far off and larger than the screen: brought back onto it.
        stored.EditorCfg.mainx = -4000;
        stored.EditorCfg.mainy = 9000;
        stored.EditorCfg.mainw = 20000;
        stored.EditorCfg.mainh = 20000;
        QVERIFY(stored.SaveConfig(config).empty());
        Start();
        const QRect visible = M().screen()->availableGeometry();
        QVERIFY2(visible.contains(M().frameGeometry()), "window off the screen");
        // Maximized at the end: the state is stored with the place un-maximising returns to.
        M().showMaximized();
        QCoreApplication::processEvents();
        const QRect normal = M().normalGeometry();
        QVERIFY(M().close());
        main_.reset();
        Config again;
        again.SetDefaultConfig();
        again.LoadConfig(config);
        QVERIFY(again.EditorCfg.mainmax);
        QVERIFY(normal.width() <= visible.width() && normal.height() <= visible.height());
        const auto& ed = again.EditorCfg;
        QCOMPARE(QRect(ed.mainx, ed.mainy, ed.mainw, ed.mainh), normal);
    }

    // The about, New Project and build windows have no minimise or maximise button.
    void dialogsWithoutMinimiseOrMaximise() {
        Start();
        for (QWidget* w :
             {static_cast<QWidget*>(M().About()), static_cast<QWidget*>(M().NewProjectDialog()),
              static_cast<QWidget*>(&M().BuildWindow())}) {
            const Qt::WindowFlags f = w->windowFlags();
            QVERIFY2(!(f & Qt::WindowMinimizeButtonHint) && !(f & Qt::WindowMaximizeButtonHint),
                     qPrintable(w->windowTitle()));
            QVERIFY(f & Qt::WindowCloseButtonHint);
        }
    }

    void closingStopsWhenADocumentStaysOpen() {
        Start();
        RegisterFakes(/*refuseClose=*/true);
        M().Project().saved = false;
        QVERIFY(M().NewPad({}, false));
        script_.answers = {Answer::No};
        QVERIFY(!M().close());
        // The project question is not asked while a document refuses to close.
        QVERIFY(script_.questions.empty());
        QCOMPARE(Documents().size(), std::size_t(1));
        for (auto* w : M().MdiArea()->subWindowList()) delete w;

        // Nothing closes while a worker runs.
        bool running = true;
        M().AddBusyCheck([&running] { return running; });
        QVERIFY(!M().close());
        QVERIFY(script_.questions.empty());
        running = false;

        // Documents that agree close, then the project question decides.
        RegisterFakes();
        QVERIFY(M().NewPad({}, false));
        script_.answers = {Answer::No};
        QVERIFY(M().close());
        QCOMPARE(script_.questions.size(), std::size_t(1));
        main_.reset();
    }

    void savingAndOpeningAProject() {
        Start();
        const std::string zpj = Dir() + "/demo.zpj";
        M().Project().mainSource = "src/main.asm";
        M().Project().outputFile = "out.com";
        M().Project().files.push_back({"lib/extra.inc"});
        M().MarkProjectModified();
        script_.files = {zpj};
        M().SaveProject(); // "Untitled" goes through Save As
        QVERIFY(M().Project().saved);
        QCOMPARE(M().Project().fileName, zpj);
        QCOMPARE(M().StatusText(2, 5), QString());
        QCOMPARE(M().Cfg().RecentProjects[0], zpj);

        CreateBlank();
        QCOMPARE(M().Project().fileName, std::string("Untitled"));
        M().OpenProject(zpj);
        QVERIFY(script_.errors.empty());
        QCOMPARE(M().Project().fileName, zpj);
        QVERIFY(M().Project().saved);
        QCOMPARE(M().ProjectTree()->topLevelItem(0)->child(0)->text(0),
                 QStringLiteral("[src/main.asm]"));
        QCOMPARE(M().ProjectTree()->topLevelItem(3)->child(0)->text(0),
                 QStringLiteral("[out.com]"));
        QCOMPARE(M().ProjectFileGrid()->item(0, 0)->text(), QStringLiteral("1"));
        QCOMPARE(M().ProjectFileGrid()->item(0, 1)->text(), QStringLiteral("lib/extra.inc"));
        QCOMPARE(M().StatusText(2, 4), QString::fromStdString(zpj));
    }

    void refusedProjectFilesLeaveUntitled() {
        Start();
        const std::string missing = Dir() + "/none.zpj";
        const std::string foreign = Write("foreign.zpj", "NOT_A_PROJECT");
        struct Case {
            std::string path;
            std::string error;
        } cases[] = {
            {missing, "ERROR: Project not found [" + missing + "]!"},
            {foreign, "ERROR: This is not a valid Project File [" + foreign + "]!"},
        };
        for (const auto& c : cases) {
            script_.errors.clear();
            M().OpenProject(c.path);
            QCOMPARE(script_.errors.size(), std::size_t(1));
            QCOMPARE(script_.errors[0], c.error);
            QCOMPARE(M().Project().fileName, std::string("Untitled"));
            QCOMPARE(M().StatusText(2, 4), QStringLiteral("Untitled"));
            for (const auto& r : M().Cfg().RecentProjects) QVERIFY(r != c.path);
        }
    }

    void failedSaveKeepsNameAndModifiedMark() {
        Start();
        M().MarkProjectModified();
        const std::string bad = Dir() + "/no/such/folder/p.zpj";
        script_.files = {bad};
        M().SaveProjectAs();
        QCOMPARE(script_.errors.size(), std::size_t(1));
        QCOMPARE(script_.errors[0], "ERROR: Could not write [" + bad + "]!");
        QCOMPARE(M().Project().fileName, std::string("Untitled"));
        QVERIFY(!M().Project().saved);
        QCOMPARE(M().StatusText(2, 5), QStringLiteral("Modified"));
    }

    void newProjectDialog() {
        Start();
        M().NewProject();
        auto* dlg = M().NewProjectDialog();
        QVERIFY(dlg->isVisible());
        QVERIFY(!M().isEnabled());
        QCOMPARE(dlg->CompilerBox()->count(), 64);
        QCOMPARE(dlg->CompilerBox()->itemText(0), QStringLiteral("ZELTO (Assembler)"));
        QCOMPARE(dlg->CompilerBox()->itemText(1), QStringLiteral("---"));

        dlg->SelectType(-1);
        QVERIFY(!dlg->CreateButton()->isEnabled());
        dlg->Create();
        QCOMPARE(script_.errors.back(), std::string("ERROR: No Project Type selected!"));

        dlg->SelectType(1);
        QVERIFY(dlg->CompilerBox()->isEnabled());
        dlg->SelectCompiler(0);
        dlg->Create();
        QVERIFY(!dlg->isVisible());
        QVERIFY(M().isEnabled());
        QCOMPARE(M().Project().initSource, M().Cfg().BuildCfg.ids);
        QCOMPARE(M().Project().endSource, M().Cfg().BuildCfg.eds);
        QCOMPARE(M().Project().defext, std::string("asm"));

        // An empty slot gives empty data sources, filters and extension.
        M().NewProject();
        dlg->SelectType(1);
        dlg->SelectCompiler(5);
        dlg->Create();
        QCOMPARE(M().Project().initSource, std::string());
        QCOMPARE(M().Project().fileFilters, std::string());
        QCOMPARE(M().Project().defext, std::string());

        M().NewProject();
        dlg->SelectType(0);
        QVERIFY(!dlg->CompilerBox()->isEnabled());
    }

    void buildFilesAndAddedFilesAreNotShared() {
        Start();
        const std::string main = Write("Main.asm", "x");
        script_.files = {main};
        M().SelectBuildFile(psMainSource);
        QCOMPARE(M().Project().mainSource, main);
        QVERIFY(!M().Project().saved);
        struct Case {
            int slot; // 0: "Add File..."
            std::string path;
            bool refused;
        } cases[] = {
            {psInitSource, zfs::UpperAscii(main), true},
            {psOutputFile, main, true},
            {psMainSource, main, false},
            {0, main, true},
        };
        for (const auto& c : cases) {
            script_.errors.clear();
            script_.files = {c.path};
            if (c.slot == 0)
                M().AddProjectFile();
            else
                M().SelectBuildFile(c.slot);
            QCOMPARE(script_.errors.size(), std::size_t(c.refused ? 1 : 0));
            if (c.refused)
                QCOMPARE(script_.errors[0],
                         "ERROR: File is already included in project [" + c.path + "]!");
        }
        const std::string inc = Write("extra.inc", "x");
        script_.files = {inc};
        M().AddProjectFile();
        QCOMPARE(M().Project().FileCount(), 1u);
        QCOMPARE(M().ProjectFileGrid()->item(0, 1)->text(), QString::fromStdString(inc));
    }

    void removingAndEditingSelectedFiles() {
        Start();
        RegisterFakes();
        const std::string a = Write("a.inc", "x");
        const std::string b = Write("b.inc", "x");
        const std::string gone = Dir() + "/gone.asm";
        script_.files = {a, b};
        M().AddProjectFile();
        M().AddProjectFile();
        QCOMPARE(M().ProjectFileGrid()->rowCount(), 2);

        M().ProjectFileGrid()->setCurrentCell(0, 1);
        script_.answers = {Answer::Yes};
        M().RemoveProjectFile();
        QCOMPARE(script_.questions.back(), "Do you want to Remove [" + a + "] from project?");
        QCOMPARE(M().Project().FileCount(), 1u);
        QCOMPARE(M().ProjectFileGrid()->item(0, 1)->text(), QString::fromStdString(b));
        M().EditProjectFile();
        QCOMPARE(Documents().back(), std::make_pair(int(kSourceWindow), b));

        script_.answers = {Answer::Yes};
        M().RemoveProjectFile();
        QCOMPARE(M().Project().FileCount(), 0u);
        QCOMPARE(M().ProjectFileGrid()->rowCount(), 1);
        script_.errors.clear();
        M().RemoveProjectFile();
        M().EditProjectFile();
        QCOMPARE(script_.errors, std::vector<std::string>(2, "ERROR: No File is selected!"));

        // The tree: a heading or its child selects the slot.
        M().Project().mainSource = gone;
        M().UpdateProjectView();
        M().ProjectTree()->setCurrentItem(M().ProjectTree()->topLevelItem(0));
        script_.errors.clear();
        M().EditBuildFile();
        QCOMPARE(script_.errors.back(), "ERROR: File not found [" + gone + "]!");
        M().ProjectTree()->setCurrentItem(M().ProjectTree()->topLevelItem(0)->child(0));
        script_.answers = {Answer::No};
        M().RemoveBuildFile();
        QCOMPARE(M().Project().mainSource, gone);
        script_.answers = {Answer::Yes};
        M().RemoveBuildFile();
        QCOMPARE(M().Project().mainSource, std::string());
        QCOMPARE(M().ProjectTree()->topLevelItem(0)->child(0)->text(0), QStringLiteral("[]"));
        M().RemoveBuildFile();
        QCOMPARE(script_.errors.back(), std::string("ERROR: No File is selected!"));
    }

    void runFileDispatch() {
        Start();
        RegisterFakes();
        const std::string noExt = Write("README", "x");
        const std::string asmFile = Write("prog.asm", "x");
        const std::string txt = Write("notes.TXT", "x");
        const std::string tmpl = Write("frame.ztm", "x");
        const std::string hex = Write("data.bin", "x");
        const std::string dpf = Write("pic.dpf", "x");
        const std::string lib = Write("mine.zlb", "x");
        const std::string missing = Dir() + "/gone.asm";

        M().RunFile(noExt);
        QCOMPARE(Documents().back(), std::make_pair(int(kTextPad), noExt));
        M().RunFile(asmFile);
        QCOMPARE(Documents().back(), std::make_pair(int(kSourceWindow), asmFile));
        QCOMPARE(M().StatusText(1, 2), QString::fromStdString("Open [" + asmFile + "]..."));
        QCOMPARE(M().Cfg().RecentFiles[0], asmFile);
        M().RunFile(txt);
        QCOMPARE(Documents().back(), std::make_pair(int(kTextPad), txt));
        M().RunFile(tmpl);
        QCOMPARE(Documents().back(), std::make_pair(int(kTextPad), std::string("Untitled")));
        QCOMPARE(M().Cfg().RecentFiles[0], txt); // templates stay off the recent list
        M().RunFile(lib);
        QCOMPARE(Documents().back(), std::make_pair(int(kLibraryWindow), lib));
        QCOMPARE(M().StatusText(1, 2), QString::fromStdString("Open Library [" + lib + "]..."));

        // Files already open, whatever the case of the letters.
        M().RunFile(zfs::UpperAscii(asmFile));
        QCOMPARE(script_.errors.back(),
                 "ERROR: File is already opened [" + zfs::UpperAscii(asmFile) + "]!");
        M().RunFile(lib);
        QCOMPARE(script_.errors.back(), "ERROR: File is already opened [" + lib + "]!");
        // The same template opens again as another "Untitled" window.
        const auto before = Documents().size();
        M().NewPad(tmpl, true);
        QCOMPARE(Documents().size(), before + 1);

        // A picture and a hex view open once.
        M().Cfg().AddFileType(".BIN", "Binary", "Binary", 0, "", faHexViewer);
        M().RunFile(hex);
        QCOMPARE(Documents().back().first, int(kHexViewer));
        M().RunFile(dpf);
        QCOMPARE(Documents().back().first, int(kPictureWindow));
        qobject_cast<TDocWindow*>(M().MdiArea()->subWindowList().back())->SetCaption(dpf);
        script_.errors.clear();
        M().RunFile(dpf);
        QCOMPARE(script_.errors,
                 std::vector<std::string>{"ERROR: File is already opened [" + dpf + "]!"});

        script_.errors.clear();
        M().RunFile(missing);
        QCOMPARE(script_.errors,
                 std::vector<std::string>{"ERROR: File not found [" + missing + "]!"});
        const auto count = Documents().size();
        M().RunFile({});
        QCOMPARE(Documents().size(), count);
    }

    void runFileStartsProgramsAndUnregisteredFiles() {
        Start();
        const std::string marker = Dir() + "/ran";
        const std::string script = Write("tool.run", "#!/bin/sh\necho \"$1\" > '" + marker + "'\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);

        // Without a row and with "Run unregistered files" off nothing happens.
        M().Cfg().EditorCfg.rununreg = false;
        M().RunFile(script);
        QTest::qWait(300);
        QVERIFY(!std::filesystem::exists(marker));

        // With it on, the executable file runs itself.
        M().Cfg().EditorCfg.rununreg = true;
        M().RunFile(script);
        QCOMPARE(M().StatusText(1, 2), QString::fromStdString("Run [" + script + "]..."));
        QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(marker), 5000);
        std::filesystem::remove(marker);

        // A row naming a program runs it with the path as its argument.
        const std::string doc = Write("letter.XYZ", "x");
        M().Cfg().AddFileType(".xyz", "X", "X", 0, script, faExecute);
        M().RunFile(doc);
        QCOMPARE(M().StatusText(1, 2), QString::fromStdString("Run [" + doc + "]"));
        QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(marker), 5000);
        std::string line;
        std::ifstream(marker) >> line;
        QCOMPARE(line, doc);

        // A program that does not exist is reported by its name.
        const std::string other = Write("sheet.qqq", "x");
        const std::string ghost = Dir() + "/ghost";
        M().Cfg().AddFileType(".QQQ", "Q", "Q", 0, ghost, faExecute);
        M().RunFile(other);
        QCOMPARE(script_.errors.back(), "ERROR: File not found [" + ghost + "]!");

        // An empty file-type table opens nothing with an extension.
        M().Cfg().FileTypes.clear();
        script_.errors.clear();
        M().RunFile(doc);
        QVERIFY(script_.errors.empty());
    }

    // Run hands a DOS program to DOSBox when dosbox is on the search path.
    void runStartsDosProgramsInDosbox() {
        Start();
        const std::string bin = Dir() + "/bin";
        std::filesystem::create_directories(bin);
        const std::string record = Dir() + "/called";
        Write("bin/dosbox", "#!/bin/sh\necho \"dosbox $*\" > '" + record + "'\n");
        std::filesystem::permissions(bin + "/dosbox", std::filesystem::perms::owner_all);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString(bin) + ":" + path);
        M().Project().outputFile = Write("HELLO.COM", "\xcd\x20");
        M().Command(cmd::Run)->trigger(); // F6
        QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(record), 5000);
        std::string line;
        std::getline(std::ifstream(record), line);
        QCOMPARE(line, "dosbox " + M().Project().outputFile);

        // A program with a long name runs with its own folder as the current drive: what it
        // writes is there after DOSBox has ended.
        const std::string acted = Dir() + "/acted";
        WriteActingDosboxStub(bin, acted);
        std::filesystem::create_directories(Dir() + "/out");
        M().Project().outputFile = Write("out/hello_world.com", "\xcd\x20long");
        M().Command(cmd::Run)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(acted), 10000);
        qputenv("PATH", path);
        QCOMPARE(RecordedLines(acted).back(), std::string("D:\\HELLO_WO.COM"));
        std::string written;
        QVERIFY(zfs::ReadWholeFile(Dir() + "/out/OUT.TXT", written));
        QCOMPARE(written, std::string("\xcd\x20long"));
        QVERIFY(script_.errors.empty());
    }

    void windowQueries() {
        Start();
        RegisterFakes();
        QCOMPARE(M().GetWindowID(), int(kNoDocument));
        const std::string a = Write("a.asm", "x");
        const std::string b = Write("b.txt", "x");
        M().NewPad(b, false);
        M().NewSource(a, false);
        M().MdiArea()->setActiveSubWindow(M().MdiArea()->subWindowList().back());
        QCOMPARE(M().GetWindowID(), int(kSourceWindow));
        QVERIFY(!M().IsOpened(a));
        QVERIFY(M().IsOpened2(a));
        QVERIFY(M().IsOpened(zfs::UpperAscii(b)));

        // A missing file leaves an empty window under its path.
        const std::string gone = Dir() + "/gone.txt";
        QVERIFY(M().NewPad(gone, false));
        QCOMPARE(script_.errors.back(), "ERROR: File not found [" + gone + "]!");
        QVERIFY(M().IsOpened2(gone));

        M().GoURL({});
        QCOMPARE(Documents().size(), std::size_t(3));
    }

    void clearMemoryAndAbout() {
        Start();
        auto* clear = M().Command(cmd::ClearMemory);
        QVERIFY(clear && clear->isEnabled());
        clear->trigger();
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Clear Memory"));
        auto* about = M().Command(cmd::About);
        about->trigger();
        QVERIFY(M().About()->isVisible());
        QVERIFY(!M().isEnabled());
        M().About()->close();
        QVERIFY(M().isEnabled());
        // The commands whose windows exist are on.
        for (const char* name :
             {"New1", "Open1", "Source1", "extPad1", "HexEdit1", "Image5", "Config1"}) {
            auto* action = M().findChild<QAction*>(QString::fromLatin1(name));
            QVERIFY2(action && action->isEnabled(), name);
        }
        auto* build = M().Command(cmd::Build);
        QVERIFY(build && build->isEnabled());
        QCOMPARE(build->shortcut(), QKeySequence(Qt::Key_F5));
    }

    // A new user: the root folder is the data folder, seeded with the system's data sources,
    // and a Default project with only its main source chosen builds.
    void defaultProjectBuildsInTheSeededDataFolder() {
        Start();
        const std::string root = Dir() + "/data/zelto";
        QCOMPARE(M().Cfg().DirCfg.rootdir, root);
        std::string seeded, shipped;
        for (const char* name : {"IDS/init.zds", "IDS/init32.zds", "EDS/end.zds"}) {
            QVERIFY2(zfs::ReadWholeFile(root + "/" + name, seeded), name);
            const std::string file = std::filesystem::path(name).filename().string();
            QVERIFY(zfs::ReadWholeFile(std::string(ZELTO_SOURCE_DIR) + "/data/" + file, shipped));
            QVERIFY2(seeded == shipped, name);
        }

        M().NewProject();
        M().NewProjectDialog()->SelectType(1);
        M().NewProjectDialog()->Create();
        QCOMPARE(M().Project().initSource, root + "/IDS/init.zds");
        std::filesystem::copy_file(std::string(ZELTO_SOURCE_DIR) + "/examples/engine/hello_com.asm",
                                   Dir() + "/hello_com.asm");
        script_.files = {Dir() + "/hello_com.asm"};
        M().SelectBuildFile(psMainSource);
        QSignalSpy finished(&M().BuildWindow(), &TfrmBuild::runFinished);
        M().Command(cmd::Build)->trigger(); // F5
        QVERIFY(M().BuildWindow().isVisible());
        M().BuildWindow().StartBuild();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QCOMPARE(finished.front().front().toBool(), true);
        QVERIFY(zfs::FileExists(M().Project().outputFile));
        QVERIFY(script_.errors.empty());
        M().BuildWindow().close();

        // The list files go to the root folder, never to the folder the IDE started in.
        script_.answers.assign(1, Answer::No);
        M().close();
        main_.reset();
        QVERIFY(zfs::FileExists(root + "/URLs.dat"));
        QVERIFY(!zfs::FileExists(Dir() + "/URLs.dat"));
    }

  private:
    void CreateBlank() {
        M().NewProject();
        M().NewProjectDialog()->SelectType(0);
        M().NewProjectDialog()->Create();
    }
};

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
