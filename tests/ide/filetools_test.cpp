// The file encryptor and the picture window on the offscreen platform: a file scrambled and
// restored through the dialog and its worker, stop and the close refusal while it runs; a DPF
// picture opened, saved as bitmap and JPEG and opened again, with the refusals in between.
#include "BuildJob.h"
#include "MainWindowFixture.h"
#include "TfrmEncrypt.h"
#include "TfrmMain.h"
#include "TfrmPic.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QProgressBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace ide;

namespace {

std::string Content(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 1000) & 0xFF);
    return s;
}

// What a progress bar showed during a run: never falling, within 0-100, and 100 before the
// reset to 0 at the end.
bool RoseTo100(const std::vector<int>& shown) {
    if (shown.size() < 2 || shown.back() != 0 || shown[shown.size() - 2] != 100) return false;
    return shown.front() >= 0 && std::is_sorted(shown.begin(), shown.end() - 1);
}

std::string Listed(const std::vector<int>& values) {
    std::string s;
    for (int v : values) s += std::to_string(v) + " ";
    return s;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

} // namespace

class FileToolsTest : public QObject, MainWindowFixture {
    Q_OBJECT

    TfrmEncrypt& E() { return main_->Encryptor(); }
    std::string Read(const std::string& name) const { return MainWindowFixture::Read(Path(name)); }
    TfrmPic* ActivePicture() { return qobject_cast<TfrmPic*>(M().MdiArea()->activeSubWindow()); }
    TfrmPic* NewPicture() {
        Action(cmd::NewImage)->trigger();
        return ActivePicture();
    }
    QString Panel4() {
        M().RequestRefresh();
        M().UpdateControls();
        return M().StatusText(1, 4);
    }
    // Starts a run with the button and waits for its end.
    bool Run(QToolButton* button) {
        QSignalSpy finished(&E(), &TfrmEncrypt::runFinished);
        button->click();
        if (!E().Running()) return false;
        return finished.wait(20000) || finished.count() == 1;
    }

  private slots:
    void init() { StartMain(); }
    void cleanup() {
        E().close();
        StopMain();
    }

    void encryptAndDecryptThroughTheDialog() {
        const std::string plain = Content(300000);
        Write("plain.bin", plain);
        M().Cfg().DirCfg.curdir = dir_->path().toStdString();
        Action(cmd::FileEncryptor)->trigger();
        QVERIFY(E().isVisible());
        QVERIFY(!M().isEnabled());
        QCOMPARE(E().windowTitle(), QStringLiteral("File Encryptor / Decryptor..."));
        QCOMPARE(E().Folder(), dir_->path().toStdString());

        // Browsing for the source fills the target and the length.
        script_.files = {Path("plain.bin")};
        E().ChooseSourceFile();
        QCOMPARE(E().TargetEdit()->text().toStdString(), Path("plain.dqf"));
        QCOMPARE(E().LengthLabel()->text(), QStringLiteral("300000 bytes"));
        E().PasswordEdit()->setText(QStringLiteral("Secret"));
        E().VerifyEdit()->setText(QStringLiteral("secret"));
        E().EncryptButton()->click();
        QVERIFY(!E().Running());
        QCOMPARE(script_.errors, std::vector<std::string>{"ERROR: Passwords does not match!"});
        script_.errors.clear();

        E().VerifyEdit()->setText(QStringLiteral("Secret"));
        QVERIFY(Run(E().EncryptButton()));
        QVERIFY(script_.errors.empty());
        const std::string dqf = Read("plain.dqf");
        QCOMPARE(dqf.size(), std::size_t{576 + 300000});
        QCOMPARE(dqf.substr(0, 8), std::string("DQF_0001"));
        QCOMPARE(E().StatusLabel()->text(), QStringLiteral("Ready"));
        QCOMPARE(E().Progress()->value(), 0);
        QVERIFY(E().CloseButton()->isEnabled());
        QVERIFY(!E().EncryptStopButton()->isEnabled());

        // Decrypt page: a wrong password, then the right one into a folder of its own.
        std::filesystem::create_directory(Path("out"));
        E().Pages()->setCurrentIndex(1);
        E().DqfEdit()->setText(QString::fromStdString(Path("plain.dqf")));
        E().DecryptPasswordEdit()->setText(QStringLiteral("secret"));
        E().SetFolder(Path("out"));
        E().DecryptButton()->click();
        QCOMPARE(script_.errors, std::vector<std::string>{"ERROR: Invalid Password!"});
        script_.errors.clear();
        E().DecryptPasswordEdit()->setText(QStringLiteral("Secret"));
        QVERIFY(Run(E().DecryptButton()));
        QVERIFY(script_.errors.empty());
        QCOMPARE(Read("out/plain.bin"), plain);

        // An existing file is replaced only after "Yes".
        Write("out/plain.bin", "kept");
        E().DecryptButton()->click();
        QVERIFY(!E().Running());
        QCOMPARE(script_.questions, std::vector<std::string>{"Do you want to overwrite [" +
                                                             Path("out/plain.bin") + "]?"});
        QCOMPARE(Read("out/plain.bin"), std::string("kept"));
        script_.unanswered = Answer::Yes;
        QVERIFY(Run(E().DecryptButton()));
        QCOMPARE(Read("out/plain.bin"), plain);

        // A run that fails says so once it has ended, and leaves nothing behind.
        script_.errors.clear();
        E().SetFolder(Path("missing"));
        QVERIFY(Run(E().DecryptButton()));
        QCOMPARE(script_.errors, std::vector<std::string>{"ERROR: Could not write [" +
                                                          Path("missing/plain.bin") + "]!"});
        QVERIFY(!std::filesystem::exists(Path("missing")));

        // Closing gives the main window back.
        QVERIFY(E().close());
        QVERIFY(M().isEnabled());
    }

    // A link of the stored name in the chosen folder, even one that leads nowhere, is a file
    // that exists: asked for, then replaced itself, never written through.
    void decryptingOntoALinkAsksAndNeverWritesThroughIt() {
        Write("plain.bin", "plain");
        QCOMPARE(int(EncryptFile(Path("plain.bin"), Path("plain.dqf"), "pw", TKeyRowNumbers{}).end),
                 int(TCipherEnd::Done));
        std::filesystem::create_directory(Path("out"));
        std::filesystem::create_symlink(Path("gone.bin"), Path("out/plain.bin"));
        Action(cmd::FileEncryptor)->trigger();
        E().Pages()->setCurrentIndex(1);
        E().DqfEdit()->setText(QString::fromStdString(Path("plain.dqf")));
        E().DecryptPasswordEdit()->setText(QStringLiteral("pw"));
        E().SetFolder(Path("out"));
        E().DecryptButton()->click();
        QVERIFY(!E().Running());
        const std::vector<std::string> question{"Do you want to overwrite [" +
                                                Path("out/plain.bin") + "]?"};
        QCOMPARE(script_.questions, question);
        QVERIFY(std::filesystem::is_symlink(Path("out/plain.bin")));

        script_.unanswered = Answer::Yes;
        QVERIFY(Run(E().DecryptButton()));
        QVERIFY(script_.errors.empty());
        QVERIFY(!std::filesystem::is_symlink(Path("out/plain.bin")));
        QCOMPARE(Read("out/plain.bin"), std::string("plain"));
        QVERIFY(!std::filesystem::exists(Path("gone.bin")));
    }

    // The progress bar over a file far past 2^32 / 100 bytes, both ways: it never falls back,
    // stays in 0-100 and reaches 100 before the end resets it.
    void progressOfALargeFileOnlyRises() {
        const std::size_t n = std::size_t{64} << 20; // mostly a hole, so cheap to make
        std::filesystem::resize_file(Write("large.bin", Content(3000)), n);
        Action("FileEncryptor1")->trigger();
        std::vector<int> values;
        QObject listening; // ends the connection however the test ends
        connect(E().Progress(), &QProgressBar::valueChanged, &listening,
                [&values](int v) { values.push_back(v); });
        E().Pages()->setCurrentIndex(0);
        E().SourceEdit()->setText(QString::fromStdString(Path("large.bin")));
        E().TargetEdit()->setText(QString::fromStdString(Path("large.dqf")));
        QVERIFY(Run(E().EncryptButton()));
        QVERIFY2(RoseTo100(values), Listed(values).c_str());
        values.clear();
        std::filesystem::create_directory(Path("out"));
        E().Pages()->setCurrentIndex(1);
        E().DqfEdit()->setText(QString::fromStdString(Path("large.dqf")));
        E().SetFolder(Path("out"));
        QVERIFY(Run(E().DecryptButton()));
        QVERIFY2(RoseTo100(values), Listed(values).c_str());
        QVERIFY(script_.errors.empty());
        QCOMPARE(std::filesystem::file_size(Path("out/large.bin")), n);
        QVERIFY(E().close());
    }

    void stopAndCloseWhileRunning() {
        // Large enough that the worker is still busy when Stop is answered; mostly a hole, so
        // that it costs little to make.
        const std::size_t n = std::size_t{256} << 20;
        const std::string head = Content(5000);
        std::filesystem::resize_file(Write("big.bin", head), n);
        Action(cmd::FileEncryptor)->trigger();
        E().Pages()->setCurrentIndex(0);
        E().SourceEdit()->setText(QString::fromStdString(Path("big.bin")));
        E().TargetEdit()->setText(QString::fromStdString(Path("big.dqf")));
        QSignalSpy finished(&E(), &TfrmEncrypt::runFinished);
        E().EncryptButton()->click();
        QVERIFY(E().Running());
        // Everything but its own Stop is disabled, and neither window closes.
        QVERIFY(E().EncryptStopButton()->isEnabled());
        QVERIFY(!E().DecryptStopButton()->isEnabled());
        QVERIFY(!E().CloseButton()->isEnabled());
        QVERIFY(!E().SourceEdit()->isEnabled());
        QVERIFY(!E().close());
        QVERIFY(E().isVisible());
        M().setEnabled(true);
        QVERIFY(!M().close());
        QVERIFY(M().isVisible());

        script_.unanswered = Answer::Yes;
        E().EncryptStopButton()->click();
        QCOMPARE(script_.questions,
                 std::vector<std::string>{"Do you want to terminate the Encryption?"});
        QVERIFY(finished.wait(20000) || finished.count() == 1);
        QVERIFY(!E().Running());
        // The stopped run kept its whole blocks, and they decrypt to the start of the file.
        const std::string dqf = Read("big.dqf");
        QVERIFY(dqf.size() >= 576 && dqf.size() < 576 + n);
        QCOMPARE((dqf.size() - 576) % 1024, std::size_t{0});
        TDqfFile f = TDqfFile::Open(Path("big.dqf"), "");
        QVERIFY(f.Ok());
        QCOMPARE(int(DecryptFile(f, Path("part.bin")).end), int(TCipherEnd::Done));
        const std::string part = Read("part.bin");
        QCOMPARE(part.size(), dqf.size() - 576);
        QVERIFY(part.substr(0, head.size()) == head.substr(0, part.size()));
        QVERIFY(part.size() <= head.size() ||
                part.find_first_not_of('\0', head.size()) == std::string::npos);
        QVERIFY(E().close());
    }

    void encryptedFileFromTheFileList() {
        Write("x.txt", "hello");
        QCOMPARE(int(EncryptFile(Path("x.txt"), Path("x.dqf"), "", TKeyRowNumbers{}).end),
                 int(TCipherEnd::Done));
        M().Cfg().DirCfg.curdir = Path("");
        M().RunFile(Path("x.dqf"));
        QVERIFY(E().isVisible());
        QCOMPARE(E().Pages()->currentIndex(), 1);
        QCOMPARE(E().DqfEdit()->text().toStdString(), Path("x.dqf"));
        QVERIFY(E().DecryptPasswordEdit()->text().isEmpty());
        QCOMPARE(M().StatusText(1, 2).toStdString(), "Decrypt [" + Path("x.dqf") + "]...");
        QVERIFY(E().close());
    }

    void pictureOpenSaveAndReopen() {
        TfrmPic* pic = NewPicture();
        QVERIFY(pic);
        QCOMPARE(pic->Caption(), std::string("Untitled"));
        QCOMPARE(Panel4(), QStringLiteral("[No Image Loaded]"));
        // The main window finds its own commands by name, picture windows open or not.
        for (const char* name : {"Open1", "SaveAs1", "ToolButton1"})
            QVERIFY2(M().findChildren<QObject*>(QString::fromLatin1(name)).size() <= 1, name);
        pic->SaveAsImage();
        pic->ShowColourCount();
        QCOMPARE(script_.errors, std::vector<std::string>(2, "ERROR: No Image is Opened!"));
        QVERIFY(script_.DialogCaptions().empty());
        script_.errors.clear();

        // A 3 x 2 true-colour DPF.
        const std::string pixels =
            Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 255, 255, 255, 0, 0, 0});
        const std::string dpf =
            Write("p.dpf", "DPF_001" + Bytes({0, 3, 0, 2, 0, 0, 0, 0, 0}) + pixels);
        script_.files = {dpf};
        pic->ChooseDPFToOpen();
        QCOMPARE(pic->Caption(), dpf);
        QCOMPARE(Panel4(), QStringLiteral("Size: 3x2"));
        QCOMPARE(pic->Image()->size(), QSize(3, 2));
        pic->ShowColourCount();
        QCOMPARE(script_.infos, std::vector<std::string>{"Image has 6 colors"});
        const TPicture original = pic->Picture();

        script_.files = {Path("p.bmp"), Path("p.jpg")};
        pic->SaveAsImage();
        pic->SaveAsJPEG();
        QVERIFY(script_.errors.empty());
        QCOMPARE(script_.DialogCaptions(),
                 (std::vector<std::string>{"Open DPF...", "Save Image As...", "Save JPEG As..."}));
        QCOMPARE(Read("p.bmp").substr(0, 2), std::string("BM"));
        QCOMPARE(Read("p.jpg").substr(0, 2), std::string("\xFF\xD8"));

        // Reopened in new windows: the bitmap exactly, the JPEG at its size.
        TfrmPic* bmp = NewPicture();
        script_.files = {Path("p.bmp")};
        bmp->ChooseImageToOpen();
        QCOMPARE(bmp->Caption(), Path("p.bmp"));
        QCOMPARE(bmp->Picture().pixels, original.pixels);
        TfrmPic* jpg = NewPicture();
        script_.files = {Path("p.jpg")};
        jpg->ChooseJPEGToOpen();
        QCOMPARE(Panel4(), QStringLiteral("Size: 3x2"));
        // Saved again as DPF in each mode, it reads back.
        for (int mode : {dpfTrueColour, dpfPalette, dpfGrey}) {
            QVERIFY(bmp->SaveDPF(Path("again.dpf"), mode));
            QVERIFY(LoadDPF(Path("again.dpf")).picture);
        }
        QVERIFY(script_.errors.empty());

        // A file shown in another window is not opened twice.
        QVERIFY(!jpg->OpenDPF(dpf));
        QCOMPARE(script_.errors,
                 std::vector<std::string>{"ERROR: File is already opened [" + dpf + "]!"});
    }

    void pictureRefusalsChangeNothing() {
        TfrmPic* pic = NewPicture();
        const std::string good =
            Write("g.dpf", "DPF_001" + Bytes({2, 2, 0, 1, 0, 0, 0, 0, 0, 7, 9}));
        QVERIFY(pic->OpenDPF(good));
        // 20 bytes announcing 65535 x 65535 pixels, a bad DKI, a metafile, a broken bitmap.
        const std::string huge =
            Write("huge.dpf", "DPF_001" + Bytes({2, 255, 255, 255, 255, 0, 0, 0, 0, 1, 2, 3, 4}));
        QVERIFY(!pic->OpenDPF(huge));
        QVERIFY(!pic->OpenDKI(Write("bad.dki", "DKI_001")));
        QVERIFY(!pic->OpenImage(Write("m.emf", "x")));
        QVERIFY(!pic->OpenImage(Write("b.bmp", "BM broken")));
        QVERIFY(!pic->OpenJPEG(Write("j.jpg", "\xFF\xD8 broken")));
        QCOMPARE(script_.errors.size(), std::size_t{5});
        QCOMPARE(script_.errors[0], "ERROR: File is not a valid DPF [" + huge + "]!");
        QCOMPARE(script_.errors[1], "ERROR: File is not a valid DKI [" + Path("bad.dki") + "]!");
        QCOMPARE(script_.errors[2],
                 "ERROR: Metafiles (EMF, WMF) cannot be read on Linux [" + Path("m.emf") + "]!");
        QCOMPARE(pic->Caption(), good);
        QCOMPARE(pic->Picture().pixels,
                 (std::vector<TPixel>{MakePixel(7, 7, 7), MakePixel(9, 9, 9)}));
        script_.errors.clear();

        // A file beyond what any picture could need is not read at all.
        std::filesystem::resize_file(Write("huge.bmp", "BM"), (std::uintmax_t{1} << 30) + 1);
        QVERIFY(!pic->OpenImage(Path("huge.bmp")));
        QCOMPARE(script_.errors,
                 std::vector<std::string>{"ERROR: File is too large [" + Path("huge.bmp") + "]!"});
        script_.errors.clear();

        // Save As writes the format its name says; 257 colours do not fit a palette.
        QVERIFY(pic->SaveImage(Path("n.png")));
        QCOMPARE(Read("n.png").substr(1, 3), std::string("PNG"));
        QSignalSpy listRead(&M().Job(), &BuildJob::fileListChanged);
        QVERIFY(pic->SaveImage(Path("n.jpeg")));
        QCOMPARE(listRead.count(), 1); // the file browser shows the new file
        QCOMPARE(Read("n.jpeg").substr(0, 2), std::string("\xFF\xD8"));
        QVERIFY(pic->SaveImage(Path("n.dpf")));
        QCOMPARE(Read("n.dpf").substr(0, 8), "DPF_001" + Bytes({0}));
        QVERIFY(pic->SaveImage(Path("n.ico")));
        QCOMPARE(Read("n.ico").substr(0, 4), Bytes({0, 0, 1, 0}));
        TfrmPic* icon = NewPicture();
        QVERIFY(icon->OpenImage(Path("n.ico")));
        QCOMPARE(icon->Picture().pixels, pic->Picture().pixels);
        QVERIFY(!pic->SaveImage(Path("n.txt")));
        QCOMPARE(script_.errors, std::vector<std::string>{"ERROR: Unknown picture format [" +
                                                          Path("n.txt") + "]!"});
        QVERIFY(!std::filesystem::exists(Path("n.txt")));
        script_.errors.clear();

        // 257 x 1 pixels, each of its own colour.
        std::string many = "DPF_001" + Bytes({0, 1, 1, 1, 0, 0, 0, 0, 0});
        for (int i = 0; i < 257; ++i) many += Bytes({i & 0xFF, i >> 8, 0});
        QVERIFY(pic->OpenDPF(Write("many.dpf", many)));
        Write("out.dpf", "previous");
        QVERIFY(!pic->SaveDPF(Path("out.dpf"), dpfPalette));
        QCOMPARE(script_.errors, std::vector<std::string>{
                                     "ERROR: Too many colors [max 256 allowed for this format]!"});
        QCOMPARE(Read("out.dpf"), std::string("previous"));
        pic->ShowColourCount();
        QCOMPARE(script_.infos, std::vector<std::string>{"Image has more than 256 colors"});
    }

    void picturesFromTheFileList() {
        const std::string dki = Write("i.dki", "DKI_001" + Bytes({2, 0, 0, 0, 0, 0, 0, 0, 0}) +
                                                   std::string(4 * 256, '\0'));
        M().RunFile(dki);
        TfrmPic* pic = ActivePicture();
        QVERIFY(pic);
        QCOMPARE(pic->Caption(), dki);
        QCOMPARE(Panel4(), QStringLiteral("Size: 16x16"));
        // The converter is an external program of the tools folder.
        M().Cfg().DirCfg.tooldir = Path("tools");
        Action(cmd::DPFConverter)->trigger();
        QCOMPARE(script_.errors, std::vector<std::string>{"ERROR: File not found [" +
                                                          Path("tools/DPFConv.exe") + "]!"});

        // The file type names the reader, whatever the file holds: a DPF picture named .dki is
        // no DKI file, and the other way round.
        const struct {
            const char* name;
            std::string content;
            const char* format;
        } foreign[] = {
            {"dpf.dki", "DPF_001" + Bytes({2, 1, 0, 1, 0, 0, 0, 0, 0, 7}), "DKI"},
            {"dki.dpf", "DKI_001" + Bytes({2, 0, 0, 0, 0, 0, 0, 0, 0}) + std::string(4 * 256, '\0'),
             "DPF"},
            {"short.dki", "DKI_001", "DKI"},
        };
        for (const auto& c : foreign) {
            script_.errors.clear();
            const std::string path = Write(c.name, c.content);
            M().RunFile(path);
            QCOMPARE(script_.errors,
                     std::vector<std::string>{"ERROR: File is not a valid " +
                                              std::string(c.format) + " [" + path + "]!"});
        }
    }

    // Pictures of the windows in use for scripts/screenshot.sh, which runs this alone on a
    // virtual display with a window manager and ZELTO_SHOTS naming the folder for them.
    void shots() {
        const QString folder = qEnvironmentVariable("ZELTO_SHOTS");
        if (folder.isEmpty()) QSKIP("pictures only for scripts/screenshot.sh");
        // Real message boxes and file dialogs, as a user sees them.
        main_.reset();
        main_ = std::make_unique<TfrmMain>(TfrmMainOptions{Path("config"), nullptr});
        main_->show();
        QTRY_VERIFY(main_->IDEStarted());
        main_->About()->close();
        QTest::qWait(300);
        int shot = 0;
        const auto grab = [&](const char* name, int wait = 400) {
            QTest::qWait(wait);
            const QString file =
                folder + QStringLiteral("/%1-%2.png").arg(++shot, 2, 10, QChar('0')).arg(name);
            QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(file));
        };
        // Grabs the box a command opens, then answers it with key.
        const auto grabBox = [&](const char* name, int key, const std::function<void()>& command) {
            QTimer::singleShot(0, this, [&] {
                QTRY_VERIFY(QApplication::activeModalWidget());
                grab(name, 200);
                QTest::keyClick(QApplication::activeModalWidget(), Qt::Key(key));
            });
            command();
        };

        // A large file, mostly a hole, so that the run is long enough to watch.
        std::filesystem::resize_file(Write("notes.txt", Content(4096)), std::uintmax_t{512} << 20);
        M().Cfg().DirCfg.curdir = dir_->path().toStdString();
        Action(cmd::FileEncryptor)->trigger();
        E().SourceEdit()->setText(QString::fromStdString(Path("notes.txt")));
        E().ShowSourceLength();
        E().TargetEdit()->setText(QString::fromStdString(Path("notes.dqf")));
        E().PasswordEdit()->setText(QStringLiteral("secret"));
        E().VerifyEdit()->setText(QStringLiteral("secreT"));
        grab("encryptor");
        grabBox("encryptor-refusal", Qt::Key_Escape, [&] { E().EncryptButton()->click(); });
        E().VerifyEdit()->setText(QStringLiteral("secret"));
        E().EncryptButton()->click();
        grab("encryptor-running", 150);
        grabBox("encryptor-stop", Qt::Key_Return, [&] { E().EncryptStopButton()->click(); });
        QTRY_VERIFY_WITH_TIMEOUT(!E().Running(), 20000);
        E().Pages()->setCurrentIndex(1);
        E().DqfEdit()->setText(QString::fromStdString(Path("notes.dqf")));
        grab("encryptor-decrypt");
        E().close();

        // A picture larger than its window, and an icon beside it.
        TPicture picture(640, 400);
        for (std::uint32_t y = 0; y < picture.height; ++y)
            for (std::uint32_t x = 0; x < picture.width; ++x)
                picture.At(x, y) =
                    MakePixel(std::uint8_t(x * 255 / 639), std::uint8_t(y * 255 / 399),
                              std::uint8_t(((x / 40 + y / 40) % 2) * 200));
        QCOMPARE(ide::SaveDPF(picture, Path("sky.dpf"), dpfTrueColour), std::string());
        std::string icon = "DKI_001" + Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0});
        for (int i = 0; i < 32 * 32; ++i) {
            const int x = i % 32, y = i / 32;
            const bool inside = (x - 16) * (x - 16) + (y - 16) * (y - 16) < 196;
            icon += Bytes({inside ? 0 : 1, 220, 40 + 6 * y, 40});
        }
        Write("ball.dki", icon);
        M().RunFile(Path("sky.dpf"));
        M().RunFile(Path("ball.dki"));
        M().MdiArea()->tileSubWindows();
        M().MdiArea()->setActiveSubWindow(M().MdiArea()->subWindowList().front());
        M().StatusTick();
        grab("pictures");
        TfrmPic* pic = ActivePicture();
        grabBox("picture-colors", Qt::Key_Return, [&] { pic->ShowColourCount(); });
        pic->showMaximized();
        M().StatusTick();
        grab("picture-maximized");
        grabBox("picture-emf", Qt::Key_Return, [&] { pic->OpenImage(Write("old.emf", "x")); });
    }
};

QTEST_MAIN(FileToolsTest)
#include "filetools_test.moc"
