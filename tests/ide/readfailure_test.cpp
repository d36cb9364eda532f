// Files whose read fails (a failing disk, a dropped network mount; /proc/self/mem here, whose
// read at offset 0 fails with EIO) opened through every window that reads a file the user
// names: each gets its message box, the IDE lives on, and the other open documents and their
// unsaved changes stay.
#include "FileSys.h"
#include "MainWindowFixture.h"
#include "TTextWindow.h"
#include "TfrmBuild.h"
#include "TfrmCompilers.h"
#include "TfrmEncrypt.h"
#include "TfrmHex.h"
#include "TfrmPic.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>

#include <filesystem>
#include <string>
#include <vector>

using namespace ide;

class ReadFailureTest : public QObject, MainWindowFixture {
    Q_OBJECT

    // A link named as the user would have it to a file whose read fails.
    std::string Failing(const std::string& name) const {
        const std::string path = Dir() + "/" + name;
        std::filesystem::create_symlink("/proc/self/mem", path);
        return path;
    }
    std::vector<TDocWindow*> Documents() {
        std::vector<TDocWindow*> out;
        for (auto* w : M().MdiArea()->subWindowList())
            if (auto* d = qobject_cast<TDocWindow*>(w)) out.push_back(d);
        return out;
    }
    template <class W> W* Active() { return qobject_cast<W*>(M().MdiArea()->activeSubWindow()); }
    TfrmCompilers* CompilerEditor() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* editor = qobject_cast<TfrmCompilers*>(w)) return editor;
        return nullptr;
    }

    // Two sources and two TextPads, one of each with unsaved changes.
    std::vector<TTextWindow*> work_;
    void OpenWork() {
        work_.clear();
        for (const char* name : {"a.asm", "b.asm", "c.txt", "d.txt"}) {
            const std::string path = Write(name, std::string("; ") + name + "\r\n");
            TDocWindow* doc = std::string(name).ends_with(".asm") ? M().NewSource(path, false)
                                                                  : M().NewPad(path, false);
            work_.push_back(qobject_cast<TTextWindow*>(doc));
            QVERIFY(work_.back());
        }
        for (TTextWindow* w : {work_[0], work_[2]}) {
            w->Select(0, 0);
            w->InsertAtCaret("unsaved ");
            QVERIFY(w->Modified());
        }
    }
    // Every window of the work is open still, the changed ones changed, none saved.
    void WorkIsIntact() {
        const std::vector<TDocWindow*> docs = Documents();
        const char* names[] = {"a.asm", "b.asm", "c.txt", "d.txt"};
        for (std::size_t i = 0; i < work_.size(); ++i) {
            QVERIFY2(std::find(docs.begin(), docs.end(), work_[i]) != docs.end(), names[i]);
            QVERIFY(!work_[i]->isHidden());
            const bool changed = i == 0 || i == 2;
            QCOMPARE(work_[i]->Modified(), changed);
            const std::string text = std::string("; ") + names[i] + "\r\n";
            QCOMPARE(work_[i]->SearchText().find("unsaved ") == 0, changed);
            QCOMPARE(Read(Dir() + "/" + names[i]), text);
        }
    }

  private slots:
    void init() {
        StartMain();
        M().Cfg().DirCfg.curdir = Dir();
        OpenWork();
    }
    void cleanup() {
        if (TfrmCompilers* editor = CompilerEditor()) editor->close();
        M().Encryptor().close();
        // The changed windows ask before they close: No keeps the files as they are.
        script_.answers.assign(16, Answer::No);
        StopMain();
    }

    // File > Open... of each kind of file the IDE opens by its extension.
    void openThroughTheFileMenu() {
        struct Case {
            const char* name;
            const char* message; // before the path
            const char* after;
        };
        const Case cases[] = {
            {"bad.asm", "ERROR: Could not read [", "]!"}, // source window
            {"bad.txt", "ERROR: Could not read [", "]!"}, // TextPad
            {"bad.zpj", "ERROR: Could not read [", "]!"}, // project
            {"bad.zpk", "ERROR: Could not read [", "]!"}, // project package
            {"bad.zlb", "ERROR: Could not read [", "]!"}, // library window
            {"bad.zlp", "ERROR: Could not read [", "]!"}, // library package
            {"bad.dpf", "ERROR: Could not read [", "]!"}, // picture window, DPF
            {"bad.dki", "ERROR: Could not read [", "]!"}, // picture window, DKI
        };
        for (const Case& c : cases) {
            const std::string path = Failing(c.name);
            script_.errors.clear();
            script_.files = {path};
            Action(cmd::Open)->trigger();
            QCOMPARE(script_.errors, std::vector<std::string>{c.message + path + c.after});
            // No window is named after the file it could not read: a save would replace it.
            for (TDocWindow* d : Documents()) QVERIFY(d->Caption() != path);
            WorkIsIntact();
        }
        // The failed project left none open, and no failed file joined the recent lists.
        QCOMPARE(M().Project().fileName, std::string("Untitled"));
        for (const auto& r : M().Cfg().RecentFiles) QVERIFY(r.find("bad.") == std::string::npos);
        for (const auto& r : M().Cfg().RecentProjects) QVERIFY(r.find("bad.") == std::string::npos);
    }

    // The windows' own open commands: the hex viewer and the picture window's readers.
    void openInsideTheWindows() {
        Action(cmd::NewHexViewer)->trigger();
        auto* hex = Active<TfrmHex>();
        QVERIFY(hex);
        const std::string bin = Failing("bad.bin");
        script_.errors.clear();
        script_.files = {bin};
        hex->ChooseFileToOpen();
        QCOMPARE(script_.errors, std::vector<std::string>{"ERROR: Could not read [" + bin + "]!"});
        QCOMPARE(hex->Caption(), std::string("Untitled"));
        WorkIsIntact();

        Action(cmd::NewImage)->trigger();
        auto* pic = Active<TfrmPic>();
        QVERIFY(pic);
        for (const char* name : {"bad.bmp", "bad.jpg", "bad.dpf", "bad.dki"}) {
            const std::string path = Failing(name);
            script_.errors.clear();
            const std::string ext = std::filesystem::path(name).extension().string();
            const bool read = ext == ".bmp"   ? pic->OpenImage(path)
                              : ext == ".jpg" ? pic->OpenJPEG(path)
                              : ext == ".dpf" ? pic->OpenDPF(path)
                                              : pic->OpenDKI(path);
            QVERIFY(!read);
            QCOMPARE(script_.errors,
                     std::vector<std::string>{"ERROR: Could not read [" + path + "]!"});
            QCOMPARE(pic->Caption(), std::string("Untitled"));
        }
        WorkIsIntact();
    }

    // The compiler editor's Install and the encryptor, both directions.
    void installAndCipher() {
        Action(cmd::CompilerEditor)->trigger();
        TfrmCompilers* editor = CompilerEditor();
        QVERIFY(editor);
        const std::string zcp = Failing("bad.zcp");
        script_.errors.clear();
        script_.files = {zcp};
        QTest::mouseClick(editor->findChild<QToolButton*>(QStringLiteral("InstallButton")),
                          Qt::LeftButton);
        QCOMPARE(script_.errors, std::vector<std::string>{"ERROR: Could not read [" + zcp + "]!"});
        editor->close();
        WorkIsIntact();

        TfrmEncrypt& e = M().Encryptor();
        Action(cmd::FileEncryptor)->trigger();
        QVERIFY(e.isVisible());
        const std::string source = Failing("secret.bin");
        const std::string target = Dir() + "/secret.dqf";
        Write("secret.dqf", "previous");
        e.SourceEdit()->setText(QString::fromStdString(source));
        e.TargetEdit()->setText(QString::fromStdString(target));
        e.PasswordEdit()->setText(QStringLiteral("pw"));
        e.VerifyEdit()->setText(QStringLiteral("pw"));
        script_.errors.clear();
        script_.answers = {Answer::Yes}; // replace the previous file
        QSignalSpy finished(&e, &TfrmEncrypt::runFinished);
        e.EncryptButton()->click();
        if (e.Running()) QVERIFY(finished.wait(20000) || finished.count() == 1);
        QCOMPARE(script_.errors,
                 std::vector<std::string>{"ERROR: Could not read [" + source + "]!"});
        QCOMPARE(Read(target), std::string("previous"));

        const std::string dqf = Failing("bad.dqf");
        e.Pages()->setCurrentIndex(1);
        e.DqfEdit()->setText(QString::fromStdString(dqf));
        e.DecryptPasswordEdit()->setText(QStringLiteral("pw"));
        e.SetFolder(Dir());
        script_.errors.clear();
        e.DecryptButton()->click();
        if (e.Running()) QVERIFY(finished.wait(20000) || finished.count() == 2);
        QCOMPARE(script_.errors, std::vector<std::string>{"ERROR: Could not read [" + dqf + "]!"});
        e.close();
        WorkIsIntact();
    }

    // A configuration store or list file that cannot be read: reported at start, and left as
    // it is when the IDE ends, instead of being replaced by the defaults.
    void configurationFilesWhoseReadFails() {
        script_.answers.assign(16, Answer::No);
        main_->close();
        main_.reset();
        const std::string store = Dir() + "/config";
        const std::string urls = Dir() + "/data/zelto/URLs.dat";
        std::filesystem::remove(store);
        std::filesystem::remove(urls);
        std::filesystem::create_symlink("/proc/self/mem", store);
        std::filesystem::create_symlink("/proc/self/mem", urls);
        script_ = {};
        OpenMain(Answer::No, true, store);
        QCOMPARE(script_.errors,
                 (std::vector<std::string>{"ERROR: Could not read [" + store + "]!",
                                           "ERROR: Could not read [" + urls + "]!"}));
        main_->close();
        QVERIFY(std::filesystem::is_symlink(store));
        QVERIFY(std::filesystem::is_symlink(urls));
        QCOMPARE(script_.errors.size(), std::size_t(2)); // nothing more at the end
        // The other lists were written as usual.
        QVERIFY(std::filesystem::is_regular_file(Dir() + "/data/zelto/Ext.dat"));
        work_.clear();
    }

    // A build (F5) whose main source, INCLUDE or INCLUDEBIN cannot be read: the engine's
    // message in the build window, no output, and the IDE goes on.
    void buildReadsFilesThatFail() {
        auto& bc = M().Cfg().BuildCfg;
        bc.pmode = true;
        bc.usecmd = false;
        bc.autostart = true;
        const std::string init =
            Write("init.zds",
                  ".HEADER \"none\" NONE\n.OUTPUT \"flat binary\" FLAT \"\" NONE 512 0 0 0\n");
        const std::string bad = Failing("bad.asm");
        const std::string inc = Failing("bad.inc");
        const std::string bin = Failing("bad.bin");
        const std::string main = Write("main.asm", "SEGMENT \"code\" CODE\nINCLUDE \"" + inc +
                                                       "\"\nINCLUDEBIN \"" + bin + "\"\n");
        TfrmBuild& build = M().BuildWindow();
        for (const auto& [source, expected] :
             {std::pair{bad, "Can not access file [" + bad + "]!"},
              std::pair{main, "Can not access file [" + zfs::UpperAscii(inc) + "]!"},
              std::pair{main, "Can not access file [" + zfs::UpperAscii(bin) + "]!"}}) {
            M().Project().mainSource = source;
            M().Project().initSource = init;
            M().Project().outputFile = Dir() + "/out.bin";
            QSignalSpy finished(&build, &TfrmBuild::runFinished);
            M().BuildProgram();
            QTRY_COMPARE(finished.count(), 1);
            QCOMPARE(finished.at(0).at(0).toBool(), false);
            bool found = false;
            for (int i = 0; i < build.MessageList()->count(); ++i)
                found = found || build.MessageList()->item(i)->text().toStdString().find(
                                     expected) != std::string::npos;
            QVERIFY2(found, expected.c_str());
            QVERIFY(!std::filesystem::exists(Dir() + "/out.bin"));
            build.close();
            WorkIsIntact();
        }
    }
};

QTEST_MAIN(ReadFailureTest)
#include "readfailure_test.moc"
