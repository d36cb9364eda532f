// The build window on the offscreen platform: runs through the worker, Stop, Close, automatic
// closing, the path labels and "&Run", and the main window's Build command.
#include "FileSys.h"
#include "MainWindowFixture.h"
#include "TfrmBuild.h"
#include "zelto/engine.h"

#include "BuildJob.h"
#include "RunnerServices.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <deque>
#include <fstream>

using namespace ide;
using engine::InfoLabel;
using engine::PathLabel;

namespace {

// A source window whose file always loads.
class LoadingDoc : public TDocWindow {
  public:
    LoadingDoc() : TDocWindow(kSourceWindow) {}
    bool LoadFile(const std::string&) override { return true; }
};

// Declares a flat output, so that a clean run writes the segment bytes as they are.
const std::string kFlatOutput =
    ".HEADER \"none\" NONE\n.OUTPUT \"flat binary\" FLAT \"\" NONE 512 0 0 0\n";

std::string ReadBytes(const std::string& path) {
    std::string out;
    if (!zfs::ReadWholeFile(path, out)) return "<missing>";
    return out;
}

} // namespace

class BuildWindowTest : public QObject, MainWindowFixture {
    Q_OBJECT

    TfrmBuild& B() { return main_->BuildWindow(); }

    // A build window over the given main source and the flat output data source.
    void Prepare(const std::string& mainText) {
        B().SetPath(PathLabel::MainSource, Write("main.asm", mainText));
        B().SetPath(PathLabel::InitSource, Write("init.zds", kFlatOutput));
        B().SetPath(PathLabel::EndSource, "");
        B().SetPath(PathLabel::OutputFile, Path("out.bin"));
        B().SetBuildScriptRead(true);
        B().show();
    }

    std::vector<std::string> Log() {
        std::vector<std::string> lines;
        for (int i = 0; i < B().MessageList()->count(); ++i)
            lines.push_back(B().MessageList()->item(i)->text().toStdString());
        return lines;
    }
    bool LogHas(const std::string& prefix) {
        for (const auto& line : Log())
            if (line.rfind(prefix, 0) == 0) return true;
        return false;
    }

    void VerifyRest() {
        QVERIFY(!B().Running());
        QVERIFY(B().BuildCanClose());
        QVERIFY(B().BuildButton()->isEnabled());
        QVERIFY(B().RunButton()->isEnabled());
        QVERIFY(B().CloseButton()->isEnabled());
        QVERIFY(!B().StopButton()->isEnabled());
    }

  private slots:
    void init() {
        NewFolder();
        OpenMain(Answer::Cancel, /*start=*/false);
    }
    void cleanup() { StopMain(); }

    void buttonsAtRest() {
        QCOMPARE(B().BuildButton()->text(), QStringLiteral("&Build"));
        QCOMPARE(B().BuildButton()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_B));
        QCOMPARE(B().StopButton()->toolTip(), QStringLiteral("Stop Building"));
        QCOMPARE(B().RunButton()->toolTip(), QStringLiteral("Run Output File"));
        QCOMPARE(B().CloseButton()->text(), QStringLiteral("&Close"));
        QCOMPARE(B().windowTitle(), QStringLiteral("Build..."));
        for (auto l : {PathLabel::MainSource, PathLabel::InitSource, PathLabel::EndSource,
                       PathLabel::OutputFile})
            QCOMPARE(B().PathCaptionText(l), std::string("[]"));
        QCOMPARE(B().CounterLabel()->text(), QStringLiteral("0 / 0"));
        VerifyRest();
        QVERIFY(!B().BuildAutoClose());
        QVERIFY(!B().LastBuildSucceeded());
    }

    void buildWritesTheOutputAndReturnsToRest() {
        Prepare("SEGMENT \"code\" CODE\nDB 1, 2, 3\nDW 4142h\n");
        QSignalSpy finished(&B(), &TfrmBuild::runFinished);
        B().BuildButton()->trigger();
        // The running state is set before the worker starts.
        QVERIFY(B().Running());
        QVERIFY(!B().BuildButton()->isEnabled());
        QVERIFY(!B().RunButton()->isEnabled());
        QVERIFY(!B().CloseButton()->isEnabled());
        QVERIFY(B().StopButton()->isEnabled());
        // A second start and a close are refused while the run is under way.
        B().StartBuild();
        QVERIFY(!B().close());
        QVERIFY(B().isVisible());
        QVERIFY(!M().close());
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        VerifyRest();
        QVERIFY(B().LastBuildSucceeded());
        QCOMPARE(ReadBytes(Path("out.bin")), std::string("\x01\x02\x03\x42\x41"));
        QCOMPARE(B().CounterLabel()->text(), QStringLiteral("0 / 0"));
        const auto log = Log();
        QCOMPARE(std::count_if(
                     log.begin(), log.end(),
                     [](const std::string& l) { return l.rfind("--- START ASSEMBLING", 0) == 0; }),
                 1);
        QVERIFY(LogHas("Output Size: 5"));
        QVERIFY(B().isVisible()); // no automatic close unless asked for
        QSignalSpy closed(&B(), &TfrmBuild::closed);
        M().setEnabled(false);
        B().CloseButton()->trigger();
        QVERIFY(!B().isVisible());
        QCOMPARE(closed.count(), 1);
        QVERIFY(M().isEnabled());
    }

    void stopEndsTheRunWithoutOutput() {
        Prepare("SEGMENT \"code\" CODE\nDB 1\nX = 0\n.WHILE X EQ 0\nY = 1\n.WEND\n");
        QSignalSpy finished(&B(), &TfrmBuild::runFinished);
        B().SetBuildAutoClose(true);
        B().BuildButton()->trigger();
        QVERIFY(B().Running());
        QTRY_VERIFY(LogHas("--- START ASSEMBLING")); // the run is in its loop
        B().StopButton()->trigger();
        QTRY_COMPARE(finished.count(), 1);
        VerifyRest();
        QVERIFY(!B().LastBuildSucceeded());
        QVERIFY(LogHas("--- END ASSEMBLING"));
        QVERIFY(!LogHas("--- START BUILDING"));
        QCOMPARE(ReadBytes(Path("out.bin")), std::string("<missing>"));
        // A stopped run never closes the window.
        QVERIFY(B().isVisible());
        // The next run starts with the flag cleared.
        B().SetPath(PathLabel::MainSource, Write("main.asm", "SEGMENT \"code\" CODE\nDB 7\n"));
        B().BuildButton()->trigger();
        QTRY_COMPARE(finished.count(), 2);
        QVERIFY(B().LastBuildSucceeded());
        QTRY_VERIFY(!B().isVisible());
    }

    void mainWindowGoesDuringARun() {
        // The run is stopped and waited for before the engine and the window go.
        Prepare("X = 0\n.WHILE X EQ 0\nY = 1\n.WEND\n");
        B().BuildButton()->trigger();
        QVERIFY(B().Running());
        QTRY_VERIFY(LogHas("--- START ASSEMBLING"));
        main_.reset();
        QTest::qWait(10);
    }

    void automaticClose_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("closes");
        QTest::newRow("clean") << "SEGMENT \"code\" CODE\nDB 1\n" << true;
        QTest::newRow("warning only") << "SEGMENT \"code\" CODE\nDB 1\nWARNING \"w\"\n" << true;
        QTest::newRow("error") << "SEGMENT \"code\" CODE\nDB 1\nERROR \"e\"\n" << false;
        QTest::newRow("no build") << "SEGMENT \"code\" CODE\nDB 1\nTERMINATE NOBUILD\n" << false;
        QTest::newRow("setup error") << "" << false;
    }
    void automaticClose() {
        QFETCH(QString, source);
        QFETCH(bool, closes);
        Prepare(source.toStdString());
        if (source.isEmpty()) B().SetPath(PathLabel::MainSource, Path("missing.asm"));
        B().SetBuildAutoClose(true);
        QSignalSpy finished(&B(), &TfrmBuild::runFinished);
        B().BuildButton()->trigger();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(B().LastBuildSucceeded(), closes);
        QCOMPARE(!B().isVisible(), closes);
        QCOMPARE(ReadBytes(Path("out.bin")) != "<missing>", closes);
    }

    void sourceInformationLabels() {
        M().Cfg().BuildCfg.displine = true;
        Prepare("SEGMENT \"code\" CODE\nDB 1\nDB 2\n");
        QSignalSpy finished(&B(), &TfrmBuild::runFinished);
        B().BuildButton()->trigger();
        QTRY_COMPARE(finished.count(), 1);
        const QString src = B().InfoLabelWidget(InfoLabel::CurrentSource)->text();
        QVERIFY2(src.startsWith('[') && src.endsWith(']'), qPrintable(src));
        // The hint loses the brackets at the end of the run.
        QCOMPARE(B().InfoLabelWidget(InfoLabel::CurrentSource)->toolTip(),
                 src.mid(1, src.size() - 2));
        QVERIFY(B().InfoLabelWidget(InfoLabel::LineCount)->text().contains(" of "));
        B().ResetDisplay();
        QCOMPARE(B().InfoLabelWidget(InfoLabel::CurrentSource)->text(), QStringLiteral("[]"));
        QCOMPARE(B().InfoLabelWidget(InfoLabel::CurrentLine)->text(), QStringLiteral("[]"));
        QCOMPARE(B().InfoLabelWidget(InfoLabel::LineCount)->text(), QStringLiteral("0 of 0"));
        QCOMPARE(B().MessageList()->count(), 0);
    }

    void runButton() {
        std::vector<std::string> ran;
        B().SetRunAction([&](const std::string& p) { ran.push_back(p); });
        B().SetPath(PathLabel::OutputFile, "");
        B().RunButton()->trigger();
        B().SetPath(PathLabel::OutputFile, Path("nothing.com"));
        B().RunButton()->trigger();
        const std::string out = Write("prog.com", "x");
        B().SetPath(PathLabel::OutputFile, out);
        B().RunButton()->trigger();
        QCOMPARE(script_.errors, (std::vector<std::string>{"ERROR: No File is selected!",
                                                           "ERROR: File not found [" +
                                                               Path("nothing.com") + "]!"}));
        QCOMPARE(ran, std::vector<std::string>{out});
    }

    void pathLabelsSelectFiles() {
        M().Cfg().DirCfg.curdir = dir_->path().toStdString();
        M().Cfg().DirCfg.idsdir = Path("nowhere");
        B().SetPath(PathLabel::InitSource, "old.zds");
        script_.files = {std::string("/x/new.zds"), std::nullopt, std::string("/x/out.com")};
        B().ChoosePath(PathLabel::InitSource);
        B().ChoosePath(PathLabel::MainSource);
        B().ChoosePath(PathLabel::OutputFile);
        QCOMPARE(script_.dialogs.size(), std::size_t(3));
        QCOMPARE(script_.dialogs[0].caption, QStringLiteral("Select [Initial Data Source]..."));
        QCOMPARE(script_.dialogs[0].fileName, std::string("old.zds"));
        // A data-source folder that does not exist falls back to the current folder.
        QCOMPARE(script_.dialogs[0].folder, dir_->path().toStdString());
        QCOMPARE(script_.dialogs[1].caption, QStringLiteral("Select [Main Source]..."));
        QCOMPARE(script_.dialogs[2].caption, QStringLiteral("Set [Output File]..."));
        QCOMPARE(B().PathCaptionText(PathLabel::InitSource), std::string("[/x/new.zds]"));
        QCOMPARE(B().PathLabelWidget(PathLabel::InitSource)->toolTip(),
                 QStringLiteral("/x/new.zds"));
        QCOMPARE(B().PathCaptionText(PathLabel::MainSource), std::string("[]"));
        QCOMPARE(B().PathCaptionText(PathLabel::OutputFile), std::string("[/x/out.com]"));
    }

    void listDoubleClickShowsTheLine() {
        std::vector<QString> shown;
        B().SetInfoBox([&](const QString& t) { shown.push_back(t); });
        B().ShowSelectedMessage();
        B().MessageList()->addItem(QStringLiteral("ERROR: a.asm: x Line: [3]"));
        B().MessageList()->setCurrentRow(0);
        B().ShowSelectedMessage();
        QCOMPARE(shown, std::vector<QString>{QStringLiteral("ERROR: a.asm: x Line: [3]")});
    }

    void buildCommandOfTheMainWindow() {
        M().show();
        QTRY_VERIFY(M().IDEStarted());
        M().About()->close();
        auto& bc = M().Cfg().BuildCfg;

        // Project mode with an empty project: four empty labels, the window shown, the main
        // window disabled until it closes.
        bc.pmode = true;
        bc.usecmd = false;
        bc.autostart = false;
        B().SetPath(PathLabel::MainSource, "stale");
        B().MessageList()->addItem(QStringLiteral("stale"));
        M().BuildProgram();
        for (auto l : {PathLabel::MainSource, PathLabel::InitSource, PathLabel::EndSource,
                       PathLabel::OutputFile})
            QCOMPARE(B().PathCaptionText(l), std::string("[]"));
        QCOMPARE(B().MessageList()->count(), 0);
        QVERIFY(B().BuildScriptRead());
        QVERIFY(B().isVisible());
        QVERIFY(!M().isEnabled());
        B().close();
        QVERIFY(M().isEnabled());

        // Project mode with autostart: the project's names, and the build starts at once.
        M().Project().mainSource = Write("prog.asm", "SEGMENT \"code\" CODE\nDB 9\n");
        M().Project().initSource = Write("init.zds", kFlatOutput);
        M().Project().outputFile = Path("prog.bin");
        bc.autostart = true;
        QSignalSpy finished(&B(), &TfrmBuild::runFinished);
        M().BuildProgram();
        QVERIFY(B().Running());
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(ReadBytes(Path("prog.bin")), std::string("\x09"));
        B().close();

        // Without project mode and without an editor window: no main source, no output.
        bc.pmode = false;
        bc.autostart = false;
        bc.ids = "i.zds";
        bc.eds = "e.zds";
        M().BuildProgram();
        QCOMPARE(B().PathCaptionText(PathLabel::MainSource), std::string("[]"));
        QCOMPARE(B().PathCaptionText(PathLabel::InitSource), std::string("[i.zds]"));
        QCOMPARE(B().PathCaptionText(PathLabel::EndSource), std::string("[e.zds]"));
        QCOMPARE(B().PathCaptionText(PathLabel::OutputFile), std::string("[]"));
        B().close();

        // An active source window gives the main source; the output is it with ".exe".
        M().SetDocumentFactory(kSourceWindow, [](MainWindowHooks&) { return new LoadingDoc(); });
        const std::string src = Write("my.prog.asm", "x");
        QVERIFY(M().NewSource(src, false));
        M().MdiArea()->setActiveSubWindow(M().MdiArea()->subWindowList().front());
        M().BuildProgram();
        QCOMPARE(B().PathCaptionText(PathLabel::MainSource), "[" + src + "]");
        QCOMPARE(B().PathCaptionText(PathLabel::OutputFile), "[" + Path("my.prog.exe") + "]");
        B().close();

        // The external assembler must exist.
        bc.usecmd = true;
        bc.asmpath.clear();
        M().BuildProgram();
        bc.asmpath = Path("noasm");
        M().BuildProgram();
        QCOMPARE(script_.errors,
                 (std::vector<std::string>{"ERROR: No Assembler selected!",
                                           "ERROR: Assembler not found [" + Path("noasm") + "]!"}));
        QVERIFY(!B().isVisible());
        QVERIFY(M().isEnabled());
    }

    // Boxes belong to the window in use: the build window while it is shown, which has the
    // keyboard from the moment it opens.
    void errorBoxesBelongToTheBuildWindow() {
        M().show();
        QTRY_VERIFY(M().IDEStarted());
        M().About()->close();
        M().Cfg().BuildCfg.pmode = true;
        M().Cfg().BuildCfg.autostart = false;
        M().RunFile(Path("missing.txt"));
        M().BuildProgram();
        QVERIFY(B().isVisible());
        // The build window takes the keyboard at once, so its Alt keys work without a click.
        QTRY_COMPARE(QApplication::activeWindow(), &B());
        B().RunButton()->trigger();
        M().RunFile(Path("missing.txt"));
        B().close();
        M().RunFile(Path("missing.txt"));
        QCOMPARE(script_.errorOwners, (std::vector<QWidget*>{&M(), &B(), &B(), &M()}));
    }

    // Zelto's build window has no main window behind it: its own boxes are its children and
    // come up over it.
    void zeltoBoxesComeUpOverItsBuildWindow() {
        RunnerServices services;
        BuildJob job;
        TfrmBuild build(services, job);
        services.SetOwner(&build);
        build.setWindowFlags(Qt::Window);
        build.SetBuildScriptRead(true);
        build.move(300, 200);
        build.show();
        QVERIFY(QTest::qWaitForWindowExposed(&build));
        QWidget* owner = nullptr;
        QString text;
        QRect boxGeometry;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                owner = box->parentWidget();
                text = box->text();
                boxGeometry = box->frameGeometry();
                box->done(0);
            }
        });
        build.RunButton()->trigger(); // no output file: an error box
        QCOMPARE(text, QStringLiteral("ERROR: No File is selected!"));
        QCOMPARE(owner, &build);
        QVERIFY(build.frameGeometry().contains(boxGeometry.center()));
        // The configuration is all zero: no project mode, no file types, lowest priority.
        QVERIFY(!services.Cfg().BuildCfg.pmode);
        QVERIFY(services.Cfg().FileTypes.empty());
        QCOMPARE(services.Cfg().BuildCfg.asmspeed, 0);
    }

    // The log keeps its newest line in view through a long build and shows whole lines.
    void logFollowsTheNewestLine() {
        std::string source = "SEGMENT \"code\" CODE\nDB 1\n";
        for (int i = 0; i < 300; ++i) source += "WARNING \"number " + std::to_string(i) + "\"\n";
        source += "WARNING \"" + std::string(400, 'w') + "\"\n";
        Prepare(source);
        QVERIFY(QTest::qWaitForWindowExposed(&B()));
        QSignalSpy finished(&B(), &TfrmBuild::runFinished);
        B().BuildButton()->trigger();
        QTRY_COMPARE(finished.count(), 1);
        QListWidget* log = B().MessageList();
        QVERIFY(log->count() > 300);
        QScrollBar* bar = log->verticalScrollBar();
        // The list lays its items out in batches, so the checks wait for the layout.
        QListWidgetItem* lastItem = log->item(log->count() - 1);
        QTRY_VERIFY(log->viewport()->rect().intersects(log->visualItemRect(lastItem)));
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        // The longest line is whole: wider than the view, reached by the horizontal bar.
        QTRY_VERIFY(log->horizontalScrollBar()->maximum() > 0);
        // Scrolled away, the log stays where the user put it while lines arrive.
        bar->setValue(0);
        log->addItem(QStringLiteral("one more"));
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), 0);
        bar->setValue(bar->maximum());
        log->addItem(QStringLiteral("and another"));
        QTRY_COMPARE(bar->value(), bar->maximum());
    }

    // The external assembler found under another spelling of its path is the one started.
    void externalAssemblerStartsUnderAnySpelling() {
        M().show();
        QTRY_VERIFY(M().IDEStarted());
        M().About()->close();
        auto& bc = M().Cfg().BuildCfg;
        const std::string script = Write("asm.sh", "#!/bin/sh\necho \"$@\" > \"$0.out\"\n");
        QVERIFY(QFile::setPermissions(QString::fromStdString(script),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        bc.pmode = true;
        bc.usecmd = true;
        bc.asmdatafiles = false;
        bc.asmparams = "-key";
        M().Project().mainSource = "a.asm";
        const std::string dir = dir_->path().toStdString();
        for (const std::string& spelling : {Path("ASM.SH"), dir + "\\asm.sh"}) {
            QFile::remove(QString::fromStdString(script + ".out"));
            bc.asmpath = spelling;
            M().BuildProgram();
            QTRY_COMPARE(ReadBytes(script + ".out"), std::string("-key a.asm\n"));
        }
        QVERIFY(script_.errors.empty());
    }

    // Run and Run [.com]: the project's output unchanged, or the active editor window's
    // caption with the extension of the command; nothing to run or a missing file is reported.
    void runCommandsOfTheMainWindow() {
        M().show();
        QTRY_VERIFY(M().IDEStarted());
        M().About()->close();
        auto& bc = M().Cfg().BuildCfg;
        QVERIFY(M().Command(cmd::Run) != nullptr);
        QCOMPARE(M().Command(cmd::Run)->shortcut(), QKeySequence(Qt::Key_F6));
        QCOMPARE(M().Command(cmd::RunCom)->shortcut(), QKeySequence(Qt::Key_F7));

        bc.pmode = true;
        M().Project().outputFile = Path("out.bin");
        M().RunProgram();
        M().RunComProgram();
        bc.pmode = false;
        M().RunProgram();
        M().SetDocumentFactory(kSourceWindow, [](MainWindowHooks&) { return new LoadingDoc(); });
        QVERIFY(M().NewSource(Write("my.prog.asm", "x"), false));
        M().MdiArea()->setActiveSubWindow(M().MdiArea()->subWindowList().front());
        M().RunProgram();
        M().RunComProgram();
        QCOMPARE(script_.errors, (std::vector<std::string>{
                                     "ERROR: File not found [" + Path("out.bin") + "]!",
                                     "ERROR: File not found [" + Path("out.bin") + "]!",
                                     "ERROR: No File is selected!",
                                     "ERROR: File not found [" + Path("my.prog.exe") + "]!",
                                     "ERROR: File not found [" + Path("my.prog.com") + "]!"}));
    }
};

QTEST_MAIN(BuildWindowTest)
#include "buildwindow_test.moc"
