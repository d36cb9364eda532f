// The project menu's package commands on the offscreen platform: a package created from the
// open project and extracted into a scratch folder reproduces the project; opening a package
// file extracts it too, asking before it replaces a file; a broken package is refused.
#include "BuildJob.h"
#include "MainWindowFixture.h"
#include "TfrmMain.h"
#include "asmProj.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace ide;

class PackageCommandsTest : public QObject, MainWindowFixture {
    Q_OBJECT

    // A project with every kind of entry, its files under src/.
    void FillProject() {
        TProject& p = M().Project();
        p.mainSource = Write("src/main.asm", "MOV AX, 1\r\n");
        p.initSource = Write("src/ids/init.zds", std::string("I\0\xff", 3));
        p.endSource = Write("src/eds/end.zds", "E");
        p.outputFile = Dir() + "/out.com";
        p.extraFile = Write("src/notes.txt", "notes");
        p.fileFolder = "";
        p.fileFilters = "Source|*.asm";
        p.exeFilters = "COM|*.com";
        p.defext = "asm";
        p.files = {{Write("src/lib/a.inc", "A")}, {Write("src/lib/b.inc", "BB")}};
        p.todo = {{"", "Write the loader", p.files[0].path}, {"[OK]", "Draw the logo", ""}};
        M().UpdateProjectView();
    }

  private slots:
    void init() {
        StartMain();
        M().Cfg().DirCfg.curdir = Dir() + "/browse";
        std::filesystem::create_directories(Dir() + "/browse");
    }
    void cleanup() { StopMain(); }

    void createThenExtractReproducesTheProject() {
        FillProject();
        const TProject before = M().Project();
        QVERIFY(Action(cmd::PackagesMenu)->menu()->isEnabled());
        QVERIFY(Action(cmd::CreatePackage)->isEnabled());

        // The file browser reads its list again after each command.
        QSignalSpy listRead(&M().Job(), &BuildJob::fileListChanged);
        const std::string package = Dir() + "/Proj.zpk";
        script_.files = {package};
        Action(cmd::CreatePackage)->trigger();
        QCOMPARE(listRead.count(), 1);
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Create Project Package... "));
        QCOMPARE(script_.dialogs.back().caption, QStringLiteral("Create Project Package..."));
        QCOMPARE(script_.dialogs.back().defaultSuffix, QStringLiteral("zpk"));
        QCOMPARE(script_.dialogs.back().folder, M().Cfg().DirCfg.projdir);
        QVERIFY(std::filesystem::is_regular_file(package));
        // An empty file folder is packed as "Files", and the project box shows it.
        QCOMPARE(M().Project().fileFolder, std::string("Files"));
        for (auto* box : M().findChildren<QLineEdit*>())
            if (box->toolTip() == QStringLiteral("File / Library Folder"))
                QCOMPARE(box->text(), QStringLiteral("Files"));

        script_.files = {package};
        Action(cmd::ExtractPackage)->trigger();
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Extract Project Package... "));
        QCOMPARE(script_.dialogs.back().caption, QStringLiteral("Select Package To Extract..."));
        QCOMPARE(script_.dialogs.back().fileName, package); // the last package path
        QCOMPARE(listRead.count(), 2);
        QVERIFY2(script_.errors.empty(), script_.errors.empty() ? "" : script_.errors[0].c_str());
        QVERIFY(script_.questions.empty());

        const std::string b = Dir() + "/browse/Proj";
        TProject q;
        QVERIFY(LoadProject(b + "/Proj.zpj", M().Cfg(), q));
        QCOMPARE(q.mainSource, b + "/main.asm");
        QCOMPARE(q.initSource, b + "/IDS/init.zds");
        QCOMPARE(q.endSource, b + "/EDS/end.zds");
        QCOMPARE(q.outputFile, std::string());
        QCOMPARE(q.extraFile, b + "/notes.txt");
        QCOMPARE(q.fileFolder, std::string("Files"));
        QCOMPARE(q.fileFilters, before.fileFilters);
        QCOMPARE(q.exeFilters, before.exeFilters);
        QCOMPARE(q.defext, before.defext);
        QCOMPARE(q.files.size(), before.files.size());
        for (std::size_t i = 0; i < q.files.size(); ++i) {
            QCOMPARE(std::filesystem::path(q.files[i].path).filename(),
                     std::filesystem::path(before.files[i].path).filename());
            QCOMPARE(q.files[i].path.substr(0, b.size() + 7), b + "/Files/");
            QCOMPARE(Read(q.files[i].path), Read(before.files[i].path));
        }
        for (auto [now, was] : {std::pair{q.mainSource, before.mainSource},
                                {q.initSource, before.initSource},
                                {q.endSource, before.endSource},
                                {q.extraFile, before.extraFile}})
            QCOMPARE(Read(now), Read(was));
        QCOMPARE(q.todo.size(), before.todo.size());
        for (std::size_t i = 0; i < q.todo.size(); ++i) {
            QCOMPARE(q.todo[i].status, before.todo[i].status);
            QCOMPARE(q.todo[i].action, before.todo[i].action);
            QCOMPARE(q.todo[i].fileName, before.todo[i].fileName);
        }
        // The open project is the one packed, not the one extracted.
        QCOMPARE(M().Project().mainSource, before.mainSource);
        QCOMPARE(M().Project().files.size(), before.files.size());
    }

    void openingAPackageFileExtractsItAndAsksBeforeReplacing() {
        FillProject();
        const std::string package = Dir() + "/Proj.zpk";
        script_.files = {package};
        Action(cmd::CreatePackage)->trigger();
        M().RunFile(package);
        QCOMPARE(M().StatusText(1, 2), QString::fromStdString("Extracting [" + package + "]..."));
        const std::string b = Dir() + "/browse/Proj";
        QCOMPARE(Read(b + "/main.asm"), std::string("MOV AX, 1\r\n"));
        QVERIFY(script_.questions.empty());

        Write("browse/Proj/main.asm", "mine");
        script_.answers = {Answer::No}; // keep main.asm; every later question: No as well
        M().RunFile(package);
        QCOMPARE(script_.questions.front(), "Overwrite [" + b + "/main.asm]?");
        QCOMPARE(script_.questions.back(), "Overwrite [" + b + "/Proj.zpj]?");
        QCOMPARE(script_.questions.size(), std::size_t(7)); // six files and the project
        QCOMPARE(Read(b + "/main.asm"), std::string("mine"));
        QVERIFY(script_.errors.empty());
    }

    void aBrokenPackageIsRefusedAndNothingIsCreated() {
        const std::string package = Write("Bad.zpk", "ZPK_0004\x05"
                                                     "Fi");
        script_.files = {package};
        Action(cmd::ExtractPackage)->trigger();
        QCOMPARE(script_.errors,
                 std::vector<std::string>{"ERROR: This is not a valid Project Package [" + package +
                                          "]!"});
        QVERIFY(!std::filesystem::exists(Dir() + "/browse/Bad"));

        // A cancelled dialog does nothing.
        script_.errors.clear();
        Action(cmd::CreatePackage)->trigger();
        Action(cmd::ExtractPackage)->trigger();
        QVERIFY(script_.errors.empty());
    }

    // A link already in the browser's folder: a project folder that is one refuses the
    // package with nothing made, a link where a file goes is replaced only after the question.
    void extractingNeverWritesThroughALink() {
        FillProject();
        const std::string package = Dir() + "/Proj.zpk";
        script_.files = {package};
        Action(cmd::CreatePackage)->trigger();
        const std::string outside = Dir() + "/outside";
        Write("outside/kept.txt", "theirs");
        const auto outsideNow = [&] {
            std::vector<std::string> names;
            for (const auto& e : std::filesystem::directory_iterator(outside))
                names.push_back(e.path().filename().string());
            return names;
        };
        const std::string b = Dir() + "/browse/Proj";

        for (const char* folder : {"Files", "IDS"}) {
            std::filesystem::remove_all(b);
            std::filesystem::create_directories(b);
            std::filesystem::create_directory_symlink(outside, b + "/" + folder);
            script_.errors.clear();
            script_.files = {package};
            Action(cmd::ExtractPackage)->trigger();
            QCOMPARE(script_.errors, std::vector<std::string>{"ERROR: Could not write [" + b + "/" +
                                                              folder + "]!"});
            QVERIFY(script_.questions.empty());
            QCOMPARE(outsideNow(), std::vector<std::string>{"kept.txt"});
            QVERIFY(!std::filesystem::exists(b + "/main.asm"));
            QVERIFY(!std::filesystem::exists(b + "/Proj.zpj"));
        }

        std::filesystem::remove_all(b);
        std::filesystem::create_directories(b + "/IDS");
        std::filesystem::create_symlink(outside + "/kept.txt", b + "/IDS/init.zds");
        script_.errors.clear();
        script_.answers = {Answer::No};
        M().RunFile(package);
        QCOMPARE(script_.questions,
                 std::vector<std::string>{"Overwrite [" + b + "/IDS/init.zds]?"});
        QVERIFY(script_.errors.empty());
        QVERIFY(std::filesystem::is_symlink(b + "/IDS/init.zds"));
        QCOMPARE(Read(outside + "/kept.txt"), std::string("theirs"));
        QCOMPARE(outsideNow(), std::vector<std::string>{"kept.txt"});
        QCOMPARE(Read(b + "/main.asm"), std::string("MOV AX, 1\r\n"));
    }
};

QTEST_MAIN(PackageCommandsTest)
#include "packagecommands_test.moc"
