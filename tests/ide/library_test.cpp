// Libraries in the IDE: the "Lib" tab with its dialog, the library window's commands, the
// library build feeding the build window, and installing and opening a package.
#include "DocCommands.h"
#include "FileSys.h"
#include "LibTab.h"
#include "MainWindowFixture.h"
#include "TfrmBuild.h"
#include "TfrmLib.h"
#include "asmLibFile.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <deque>
#include <filesystem>
#include <fstream>

using namespace ide;

namespace {

std::string ReadBytes(const std::string& path) {
    std::string out;
    if (!zfs::ReadWholeFile(path, out)) return "<missing>";
    return out;
}

// The grid's row as shown.
QStringList Row(const TfrmLib& w, int row) {
    QStringList out;
    auto* model = w.Grid()->model();
    for (int c = 0; c < model->columnCount(); ++c)
        out << model->data(model->index(row, c)).toString();
    return out;
}

} // namespace

class LibraryTest : public QObject, MainWindowFixture {
    Q_OBJECT

    LibTab& Tab() { return *M().findChild<LibTab*>(); }
    TfrmLib* ActiveLib() { return qobject_cast<TfrmLib*>(M().MdiArea()->activeSubWindow()); }
    void Refresh() {
        M().RequestRefresh();
        M().UpdateControls();
    }
    void Start() {
        script_ = {};
        OpenMain(Answer::Cancel);
        M().Cfg().DirCfg.curdir = Dir();
    }

  private slots:
    void init() {
        NewFolder();
        QVERIFY(QDir::setCurrent(dir_->path()));
        Start();
    }
    void cleanup() {
        script_.answers.assign(8, Answer::No);
        StopMain();
    }

    // A new entry, its library filled with the engine's data sources as members and built,
    // then a program built in the build window from what the library build wrote.
    void createAddBuildAndAssemble() {
        const std::string init =
            Write("src/init.zds", ReadBytes(ZELTO_SOURCE_DIR "/data/init.zds"));
        const std::string end = Write("src/end.zds", ReadBytes(ZELTO_SOURCE_DIR "/data/end.zds"));
        const std::string lib = Path("dos.zlb");

        // The dialog refuses missing fields and stays open over the disabled main window.
        Tab().CreateLibrary();
        TfrmCreateLib& dialog = Tab().Dialog();
        QVERIFY(dialog.isVisible());
        QVERIFY(!M().isEnabled());
        QCOMPARE(dialog.ActionButton()->text(), QStringLiteral("Create Library"));
        dialog.StoreEntry();
        dialog.NameField()->setText(QStringLiteral("dos"));
        dialog.StoreEntry();
        QCOMPARE(script_.errors,
                 (std::vector<std::string>{"ERROR: Name expected!", "ERROR: FileName expected!"}));
        script_.files.push_back(lib);
        dialog.BrowseLibraryFile();
        QCOMPARE(script_.dialogs.back().caption, QStringLiteral("Save Library As..."));
        dialog.DescriptionField()->setText(QStringLiteral("DOS programs"));
        dialog.StoreEntry();
        QVERIFY(!dialog.isVisible());
        QVERIFY(M().isEnabled());
        QCOMPARE(Tab().List()->topLevelItemCount(), 1);
        QCOMPARE(Tab().List()->currentItem()->text(2), QString::fromStdString(lib));

        // Opening the entry: an empty library with the entry's description, saved.
        M().ProjectPages()->setCurrentWidget(&Tab());
        QTRY_VERIFY(Tab().List()->isVisible());
        const QRect item = Tab().List()->visualItemRect(Tab().List()->topLevelItem(0));
        QVERIFY2(item.isValid(), "the entry is not shown");
        QTest::mousePress(Tab().List()->viewport(), Qt::LeftButton, {}, item.center());
        QTest::mouseDClick(Tab().List()->viewport(), Qt::LeftButton, {}, item.center());
        TfrmLib* w = ActiveLib();
        QVERIFY(w);
        QCOMPARE(M().GetWindowID(), int(kLibraryWindow));
        QCOMPARE(w->Caption(), lib);
        QCOMPARE(w->SettingsField(TfrmLib::DescriptionBox)->text(), QStringLiteral("DOS programs"));
        QVERIFY(w->Library().saved);
        QCOMPARE(Row(*w, 0), QStringList(7, QString()));
        Tab().OpenLibrary();
        QCOMPARE(script_.errors.back(), "ERROR: File is already opened [" + lib + "]!");

        // Members: no selection, two files, one added twice under another case.
        w->ToggleInitialEnd();
        QCOMPARE(script_.errors.back(), std::string("ERROR: No file selected!"));
        script_.files = {init, end, Path("SRC/INIT.ZDS")};
        w->AddMember();
        QCOMPARE(script_.dialogs.back().caption, QStringLiteral("Open..."));
        QCOMPARE(script_.dialogs.back().filter, M().Cfg().BuildCfg.dffilters);
        QCOMPARE(M().Docs().Session().LastOpenFile, init); // File > Open offers it too
        M().Docs().Session().LastOpenFile = Path("opened.asm");
        w->AddMember();
        QCOMPARE(script_.dialogs.back().fileName, Path("opened.asm"));
        w->AddMember();
        QCOMPARE(script_.errors.back(),
                 "ERROR: File is already included [" + Path("SRC/INIT.ZDS") + "]!");
        QCOMPARE(w->SelectedIndex(), 1);
        w->ToggleInitialEnd(); // end.zds goes to the end data source
        QCOMPARE(Row(*w, 1),
                 (QStringList{"2", QString::fromStdString(end), "", "End", "Yes", "Yes", ""}));
        Refresh();
        QCOMPARE(M().StatusText(1, 3), QStringLiteral("Modified"));
        QVERIFY(!M().Command(cmd::Close)->isEnabled());

        // The build names its outputs after the library and marks it modified.
        w->BuildLibrary();
        const std::string initialOut = Path("dos (Initial).zds");
        const std::string endOut = Path("dos (End).zds");
        QCOMPARE(w->SettingsField(TfrmLib::InitialOutputBox)->text(),
                 QString::fromStdString(initialOut));
        QCOMPARE(w->SettingsField(TfrmLib::EndOutputBox)->text(), QString::fromStdString(endOut));
        const std::string initialText = ReadBytes(initialOut);
        QVERIFY(initialText.rfind("; Library: " + lib + "\r\n; (Initial Source)\r\n", 0) == 0);
        QVERIFY(initialText.find("; File: " + init + "\r\n") != std::string::npos);
        QVERIFY(initialText.find("; File: " + end) == std::string::npos);
        QVERIFY(ReadBytes(endOut).find("; File: " + end + "\r\n") != std::string::npos);

        // Saving writes the file; the window is no longer modified.
        w->SaveLibrary();
        QVERIFY(w->Library().saved);
        TLibContent saved;
        QVERIFY(ParseLibraryFile(ReadBytes(lib), saved));
        QCOMPARE(saved.members.size(), std::size_t(2));
        QCOMPARE(saved.settings.initialOutput, initialOut);
        Refresh();
        QCOMPARE(M().StatusText(1, 3), QString());

        // A program built from the library's data sources equals one built from the members.
        const std::string main =
            Write("hello.asm", ReadBytes(ZELTO_SOURCE_DIR "/examples/engine/hello_com.asm"));
        TfrmBuild& build = M().BuildWindow();
        QSignalSpy finished(&build, &TfrmBuild::runFinished);
        const auto run = [&](const std::string& i, const std::string& e, const std::string& out) {
            BuildInputs inputs;
            inputs.mainSource = main;
            inputs.initSource = i;
            inputs.endSource = e;
            inputs.outputFile = out;
            build.SetInputs(inputs);
            build.SetBuildScriptRead(true);
            build.StartBuild();
            QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
            finished.clear();
        };
        run(initialOut, endOut, Path("lib"));
        run(init, end, Path("plain"));
        const std::string program = ReadBytes(Path("lib.COM"));
        QVERIFY2(program != "<missing>", "the library's build wrote no program");
        QVERIFY(program.find("Hello from a COM program!") != std::string::npos);
        QCOMPARE(program, ReadBytes(Path("plain.COM")));
        build.close();
        QVERIFY(script_.errors.size() == 5);
    }

    void memberCommandsAndTheCloseQuery() {
        const std::string a = Write("a.inc", "A\n"), b = Write("b.inc", "B\n"),
                          c = Write("c.inc", "C\n");
        const std::string lib = Path("x.zlb");
        M().Cfg().Libs = {TLib{"x", "", lib}};
        Tab().RefreshLibList();
        Tab().OpenLibrary();
        TfrmLib* w = ActiveLib();
        QVERIFY(w);
        script_.files = {a, b, c};
        for (int i = 0; i < 3; ++i) w->AddMember();

        // The spin button: the last cannot go down, the first cannot go up.
        w->MoveSelectedDown();
        QCOMPARE(w->SelectedIndex(), 2);
        w->MoveSelectedUp();
        w->MoveSelectedUp();
        w->MoveSelectedUp();
        QCOMPARE(w->SelectedIndex(), 0);
        QCOMPARE(Row(*w, 0)[1], QString::fromStdString(c));
        QCOMPARE(Row(*w, 0)[0], QStringLiteral("1"));
        QCOMPARE(Row(*w, 2)[1], QString::fromStdString(b));

        // Input boxes: the member's value offered; Cancel and the same text change nothing.
        script_.inputs = {std::nullopt, std::string("inc"), std::string("the c")};
        w->SetMemberFolder();
        w->SetMemberFolder();
        w->SetMemberDescription();
        QCOMPARE(script_.inputDefaults, (std::vector<std::string>{"", "", ""}));
        QCOMPARE(Row(*w, 0), (QStringList{"1", QString::fromStdString(c), "inc", "Initial", "Yes",
                                          "Yes", "the c"}));
        w->ToggleInPackage();
        w->ToggleBuild();
        QCOMPARE(Row(*w, 0)[4], QStringLiteral("No"));
        QCOMPARE(Row(*w, 0)[5], QStringLiteral("No"));

        // Remove: No keeps, Yes removes and the rows move up.
        w->SelectRow(1);
        script_.answers = {Answer::No, Answer::Yes};
        w->RemoveSelectedMember();
        QCOMPARE(w->Library().members.size(), std::size_t(3));
        w->RemoveSelectedMember();
        QCOMPARE(script_.questions.back(), "Do you want to remove [" + a + "]?");
        QCOMPARE(w->Library().members.size(), std::size_t(2));
        QCOMPARE(Row(*w, 1)[1], QString::fromStdString(b));
        QCOMPARE(Row(*w, 1)[0], QStringLiteral("2"));

        // A library too long to save: the error names the text; nothing is written.
        const std::string longText(300, 'd');
        w->Pages()->setCurrentIndex(1);
        w->SettingsField(TfrmLib::DescriptionBox)->setFocus();
        QTest::keyClicks(w->SettingsField(TfrmLib::DescriptionBox),
                         QString::fromStdString(longText));
        w->SaveLibrary();
        QCOMPARE(script_.errors.back(),
                 "ERROR: Text is longer than 255 characters [" + longText + "]!");
        QVERIFY(!std::filesystem::exists(lib));

        // The close query: Cancel keeps it; Yes with a failed save keeps it modified; No
        // closes without writing.
        script_.answers = {Answer::Cancel, Answer::Yes};
        QVERIFY(!w->close());
        QVERIFY(!w->close());
        QVERIFY(!w->Library().saved);
        QCOMPARE(script_.questions.back(), std::string("The Library is modified! Save changes?"));
        QCOMPARE(M().MdiArea()->subWindowList().size(), 1);
        w->SettingsField(TfrmLib::DescriptionBox)->clear();
        QTest::keyClicks(w->SettingsField(TfrmLib::DescriptionBox), QStringLiteral("short"));
        script_.answers = {Answer::Yes};
        QVERIFY(w->close());
        TLibContent saved;
        QVERIFY(ParseLibraryFile(ReadBytes(lib), saved));
        QCOMPARE(saved.settings.description, std::string("short"));
        QCOMPARE(saved.members.size(), std::size_t(2));
    }

    // The list comes from Lib.dat at start; a file that is not a library opens with the
    // start values and its path, and saves as a library.
    void listFromTheRootFolderAndARefusedFile() {
        script_.answers.assign(8, Answer::No);
        main_->close();
        main_.reset();
        const std::string notLib = Write("notes.zlb", "ZLB_0002 something else");
        Write("data/zelto/Lib.dat", "notes\r\nMy notes\r\n" + notLib + "\r\n");
        Start();
        QCOMPARE(Tab().List()->topLevelItemCount(), 1);
        QCOMPARE(Tab().List()->topLevelItem(0)->text(1), QStringLiteral("My notes"));
        QCOMPARE(Tab().List()->currentItem(), Tab().List()->topLevelItem(0));

        Tab().OpenLibrary();
        QCOMPARE(script_.errors,
                 std::vector<std::string>{"ERROR: [" + notLib + "] is not a valid Library File!"});
        TfrmLib* w = ActiveLib();
        QVERIFY(w);
        QCOMPARE(w->Caption(), notLib);
        QCOMPARE(w->SettingsField(TfrmLib::DescriptionBox)->text(), QStringLiteral("My notes"));
        QCOMPARE(w->SettingsField(TfrmLib::FiltersBox)->text(),
                 QString::fromStdString(M().Cfg().BuildCfg.dffilters));
        QVERIFY(w->Library().members.empty());
        QCOMPARE(ReadBytes(notLib), std::string("ZLB_0002 something else"));

        // Save As refuses a file another window shows; Save writes a library over the file.
        const std::string other = Write("other.zlb", "");
        M().RunFile(other);
        QCOMPARE(M().MdiArea()->subWindowList().size(), 2);
        M().MdiArea()->setActiveSubWindow(w);
        script_.files = {Path("OTHER.zlb")};
        w->SaveLibraryAs();
        QCOMPARE(script_.errors.back(),
                 "ERROR: File is already opened [" + Path("OTHER.zlb") + "]!");
        w->SaveLibrary();
        TLibContent saved;
        QVERIFY(ParseLibraryFile(ReadBytes(notLib), saved));
        QCOMPARE(saved.settings.description, std::string("My notes"));
    }

    void installAPackageAndOpenIt() {
        // A package made by a library window's "Create Library Package...".
        const std::string a = Write("src/a.inc", "A\r\n"), b = Write("src/b.inc", "B\r\n");
        const std::string source = Write("src/mylib.zlb", "");
        std::filesystem::remove(source);
        M().Cfg().Libs = {TLib{"src", "", source}};
        Tab().RefreshLibList();
        Tab().OpenLibrary();
        TfrmLib* w = ActiveLib();
        script_.files = {a, b};
        w->AddMember();
        w->AddMember();
        script_.inputs = {std::string("inc")};
        w->SetMemberFolder();
        const std::string package = Path("mylib.zlp");
        script_.files = {package};
        w->CreateLibraryPackage();
        QCOMPARE(script_.dialogs.back().caption, QStringLiteral("Create Library Package..."));
        QVERIFY(!w->Library().saved); // packing does not save
        script_.answers = {Answer::No};
        QVERIFY(w->close());

        // Installed below the browser's folder through "Install Library...".
        std::filesystem::create_directories(Path("work"));
        M().Cfg().DirCfg.curdir = Path("work");
        script_.files = {package};
        Tab().InstallLibrary();
        QCOMPARE(script_.dialogs.back().caption, QStringLiteral("Install Library..."));
        QCOMPARE(script_.dialogs.back().filter,
                 std::string("ZELTO Library Package (*.zlp)|*.zlp"));
        const std::string installed = Path("work/mylib/mylib.zlb");
        QCOMPARE(ReadBytes(Path("work/mylib/inc/b.inc")), std::string("B\r\n"));
        QCOMPARE(Tab().List()->topLevelItemCount(), 2);
        QCOMPARE(Tab().List()->currentItem()->text(0), QStringLiteral("mylib"));
        QCOMPARE(Tab().List()->currentItem()->text(2), QString::fromStdString(installed));

        // Again, through the file type: each file is asked for, the entry updated.
        script_.answers = {Answer::No, Answer::No};
        script_.questions.clear();
        M().RunFile(package);
        QCOMPARE(script_.questions,
                 (std::vector<std::string>{"Overwrite [" + Path("work/mylib/a.inc") + "]?",
                                           "Overwrite [" + Path("work/mylib/inc/b.inc") + "]?"}));
        QCOMPARE(Tab().List()->topLevelItemCount(), 2);

        // Opened from the list: the members at their new places.
        Tab().OpenLibrary();
        w = ActiveLib();
        QVERIFY(w);
        QCOMPARE(w->Caption(), installed);
        QCOMPARE(Row(*w, 0)[1], QString::fromStdString(Path("work/mylib/a.inc")));
        QCOMPARE(Row(*w, 1)[1], QString::fromStdString(Path("work/mylib/inc/b.inc")));
        QCOMPARE(Row(*w, 1)[2], QStringLiteral("inc"));
        QVERIFY(w->Library().saved);

        // A broken package changes nothing.
        const std::string broken = Write("broken.zlp", ReadBytes(package).substr(0, 40));
        script_.files = {broken};
        Tab().InstallLibrary();
        QCOMPARE(script_.errors.back(), "ERROR: [" + broken + "] is not a valid Library Package!");
        QCOMPARE(Tab().List()->topLevelItemCount(), 2);

        // Edit and remove through the tab.
        Tab().EditLibrary();
        QCOMPARE(Tab().Dialog().ActionButton()->text(), QStringLiteral("Edit Library"));
        QCOMPARE(Tab().Dialog().NameField()->text(), QStringLiteral("mylib"));
        Tab().Dialog().NameField()->setText(QStringLiteral("renamed"));
        Tab().Dialog().StoreEntry();
        QCOMPARE(Tab().List()->topLevelItem(1)->text(0), QStringLiteral("renamed"));
        script_.answers = {Answer::Yes};
        Tab().RemoveLibrary();
        QCOMPARE(Tab().List()->topLevelItemCount(), 1);
        QCOMPARE(M().Cfg().LibIndex, 0);
        QVERIFY(std::filesystem::exists(installed)); // the file stays
    }

    // A link already in the browser's folder: a member folder that is one refuses the
    // package, a link where a member goes is replaced only after the question.
    void installingNeverWritesThroughALink() {
        const std::string outside = Path("outside");
        Write("outside/kept.inc", "theirs");
        TLibrary lib;
        lib.path = Path("src/mylib.zlb");
        lib.members = {TLibFile{Write("src/a.inc", "A"), "", true, true, true, ""},
                       TLibFile{Write("src/b.inc", "B"), "inc", true, true, true, ""}};
        const std::string package = Path("mylib.zlp");
        QVERIFY(SaveLibPack(lib, package));
        std::filesystem::create_directories(Path("work/mylib"));
        M().Cfg().DirCfg.curdir = Path("work");
        const int entries = Tab().List()->topLevelItemCount();
        const auto outsideNow = [&] {
            std::vector<std::string> names;
            for (const auto& e : std::filesystem::directory_iterator(outside))
                names.push_back(e.path().filename().string());
            return names;
        };

        std::filesystem::create_directory_symlink(outside, Path("work/mylib/inc"));
        script_.files = {package};
        Tab().InstallLibrary();
        QCOMPARE(script_.errors, std::vector<std::string>{"ERROR: Could not write [" +
                                                           Path("work/mylib/inc") + "]!"});
        QVERIFY(script_.questions.empty());
        QCOMPARE(outsideNow(), std::vector<std::string>{"kept.inc"});
        QVERIFY(!std::filesystem::exists(Path("work/mylib/a.inc")));
        QCOMPARE(Tab().List()->topLevelItemCount(), entries);

        std::filesystem::remove(Path("work/mylib/inc"));
        std::filesystem::create_symlink(Path("outside/kept.inc"), Path("work/mylib/a.inc"));
        script_.errors.clear();
        script_.answers = {Answer::No};
        script_.files = {package};
        Tab().InstallLibrary();
        QCOMPARE(script_.questions,
                 std::vector<std::string>{"Overwrite [" + Path("work/mylib/a.inc") + "]?"});
        QVERIFY(script_.errors.empty());
        QVERIFY(std::filesystem::is_symlink(Path("work/mylib/a.inc")));
        QCOMPARE(ReadBytes(Path("outside/kept.inc")), std::string("theirs"));
        QCOMPARE(ReadBytes(Path("work/mylib/inc/b.inc")), std::string("B"));
        QCOMPARE(Tab().List()->topLevelItemCount(), entries + 1);
    }
};

QTEST_MAIN(LibraryTest)
#include "library_test.moc"
