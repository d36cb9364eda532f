#include "FileBrowser.h"
#include "asmCfg.h"

#include "TempDir_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ide::TBrowserBusy;
using ide::TEditorCfg;
using ide::TFileBrowser;
using ide::WorkerProgress;
using ide::WorkerResult;

// The browser's folder is dir; the process works in a decoy folder holding files of the same
// names, so a command that resolved against the working folder would touch the decoys.
class FileBrowserTest : public idetest::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        decoy = dir.string() + "-cwd";
        fs::remove_all(decoy);
        fs::create_directories(decoy / "sub");
        for (const char* name : {"a.txt", "b.txt", "x.txt"}) WriteAt(decoy / name, "decoy");
        oldCwd = fs::current_path();
        fs::current_path(decoy);
        folder = dir.string();
    }
    void TearDown() override {
        fs::current_path(oldCwd);
        EXPECT_EQ(DecoyState(), "a.txt=decoy b.txt=decoy sub/ x.txt=decoy ");
        fs::remove_all(decoy);
        TempDirTest::TearDown();
    }
    static void WriteAt(const fs::path& p, std::string_view bytes) {
        std::ofstream(p, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string ReadAt(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string DecoyState() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(decoy))
            names.push_back(e.path().filename().string() +
                            (e.is_directory() ? "/" : "=" + ReadAt(e.path())));
        std::sort(names.begin(), names.end());
        std::string out;
        for (const auto& n : names) out += n + " ";
        return out;
    }
    bool Exists(std::string_view name) const {
        struct stat st {};
        return ::lstat(Path(name).c_str(), &st) == 0;
    }

    fs::path decoy;
    fs::path oldCwd;
    std::string folder;
};

TEST_F(FileBrowserTest, PasteNamesSkipEveryTakenEntry) {
    for (const char* name : {"x.txt", "Copy of x (1).txt", "name", "a.b.c", ".bashrc", "Z.TXT"})
        Write(name, "");
    fs::create_directory(dir / "y.txt");
    fs::create_symlink(dir / "gone", dir / "d.txt");
    struct Case {
        const char* source;
        const char* expected;
    };
    const Case cases[] = {
        {"/src/new.txt", "new.txt"},
        {"/src/x.txt", "Copy of x (2).txt"},
        {"/src/name", "Copy of name (1)"},
        {"/src/a.b.c", "Copy of a.b (1).c"},
        {"/src/.bashrc", "Copy of .bashrc (1)"},
        {"/src/y.txt", "Copy of y (1).txt"}, // a folder takes the name
        {"/src/d.txt", "Copy of d (1).txt"}, // so does a link whose target is gone
        {"/src/z.txt", "Copy of z (1).txt"}, // and a name differing only in case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(ide::PasteTargetName(folder, c.source), Path(c.expected));
        EXPECT_EQ(ide::PasteTargetName(folder + "/", c.source), Path(c.expected));
    }
}

TEST(FileBrowserPaths, ParentsAndTheDriveRoot) {
    struct Case {
        const char* folder;
        const char* parent;
        bool root;
    };
    const Case cases[] = {
        {"/home/user/src", "/home/user", false},
        {"/home/user/src/", "/home/user", false},
        {"/home", "/", false},
        {"/ab", "/", false}, // short, but no root
        {"\\opt\\zelto", "\\opt", false},
        {"/", "/", true},
        {"//", "/", true},
        {"/tmp/..", "/tmp", true},
        {"\\", "/", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(ide::ParentFolder(c.folder), c.parent);
        EXPECT_EQ(ide::IsDriveRoot(c.folder), c.root);
    }
    EXPECT_EQ(ide::DriveList(), std::vector<std::string>{"/"});
}

TEST_F(FileBrowserTest, FolderCommandsWorkInTheBrowsersFolder) {
    EXPECT_EQ(ide::MakeFolder(folder, "New"), "");
    EXPECT_TRUE(fs::is_directory(dir / "New"));
    EXPECT_EQ(ide::MakeFolder(folder, "new"), "Could not Make Folder!"); // taken, by folding
    EXPECT_EQ(ide::MakeFolder(folder, "sub"), "");                       // decoy has one: no matter
    EXPECT_EQ(ide::MakeFolder(folder, "missing/deeper"), "Could not Make Folder!");
    EXPECT_EQ(ide::MakeFolder(folder, Path("Abs")), "");
    EXPECT_TRUE(fs::is_directory(dir / "Abs"));

    Write("New/keep.txt", "k");
    const std::string full = Path("New");
    auto kept = ide::DeleteFolder(full);
    EXPECT_EQ(kept.error, "Could not Delete Folder [" + full + "]!");
    EXPECT_EQ(kept.folder, full);
    EXPECT_TRUE(Exists("New/keep.txt"));

    auto removed = ide::DeleteFolder(Path("sub"));
    EXPECT_EQ(removed.error, "");
    EXPECT_EQ(removed.folder, folder);
    EXPECT_FALSE(Exists("sub"));

    auto root = ide::DeleteFolder("/");
    EXPECT_EQ(root.error, "Can not Delete drive [/]!");
    EXPECT_EQ(root.folder, "/");
}

TEST_F(FileBrowserTest, RenameNeverReplacesAndStaysInTheFolder) {
    Write("a.txt", "A");
    Write("b.txt", "B");
    fs::create_directory(dir / "sub");
    fs::create_directory(dir / "taken");
    struct Case {
        const char* name;
        const char* newName;
        bool ok;
    };
    const Case cases[] = {
        {"a.txt", "a.txt", true},     // the same name: nothing happens
        {"a.txt", "b.txt", false},    // an existing file
        {"a.txt", "B.TXT", false},    // the same, by folding
        {"a.txt", "taken", false},    // an existing folder
        {"a.txt", "", false},         // no name
        {"gone.txt", "c.txt", false}, // no source
        {"a.txt", "c.txt", true},     {"c.txt", "sub/d.txt", true}, // a folder part moves it there
        {"b.txt", "B.txt", true}, // a new spelling of its own name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " -> " + c.newName);
        EXPECT_EQ(ide::RenameFile(folder, c.name, c.newName),
                  c.ok ? "" : "Could not rename file [" + std::string(c.name) + "]!");
    }
    EXPECT_EQ(Read("sub/d.txt"), "A");
    EXPECT_EQ(Read("B.txt"), "B");
    EXPECT_FALSE(Exists("a.txt"));
    EXPECT_FALSE(Exists("b.txt"));
    EXPECT_FALSE(Exists("c.txt"));
    EXPECT_TRUE(fs::is_directory(dir / "taken"));
}

TEST(FileBrowserStates, EnableRules) {
    struct Case {
        int clipmode;
        TBrowserBusy busy;
        const char* selected;
        bool fileCommands, paste, held;
        const char* hint;
        const char* label;
        const char* labelHint;
    };
    const char* none = "[No File is selected] (Cut/Copy)";
    const TBrowserBusy idle, deleting{true, false, false}, wiping{false, true, false},
        pasting{false, false, true};
    // clang-format off
    const Case cases[] = {
        {0, idle,     "/w/a.asm", true,  false, false, none,              "a.asm", "a.asm"},
        {0, idle,     "",         false, false, false, none,              "",      ""},
        {1, idle,     "/w/a.asm", true,  true,  true,  "/c/x.txt (Cut)",  "a.asm", "a.asm"},
        {2, idle,     "",         false, true,  true,  "/c/x.txt (Copy)", "",      ""},
        {2, deleting, "/w/a.asm", false, false, true,  "/c/x.txt (Copy)", "a.asm", "a.asm"},
        {2, pasting,  "/w/a.asm", false, false, true,  "/c/x.txt (Copy)", "a.asm", "a.asm"},
        {0, wiping,   "/w/a.asm", false, false, false, none,              "\"Real\"-Deleting...", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(&c - cases));
        TEditorCfg editor;
        editor.clipmode = c.clipmode;
        editor.clippath = c.clipmode != 0 ? "/c/x.txt" : "";
        const auto s = ide::FileCommandStates(editor, c.busy, c.selected);
        EXPECT_EQ(s.fileCommands, c.fileCommands);
        EXPECT_EQ(s.paste, c.paste);
        EXPECT_EQ(s.clipboardHeld, c.held);
        EXPECT_EQ(s.clipboardHint, c.hint);
        EXPECT_EQ(s.fileLabel, c.label);
        EXPECT_EQ(s.fileLabelHint, c.labelHint);
    }
}

TEST_F(FileBrowserTest, CopyPastesKeepTheClipboardAndNeverReplace) {
    Write("a.asm", "source");
    fs::permissions(Path("a.asm"), fs::perms(0750));
    TEditorCfg editor;
    TFileBrowser browser;
    TFileBrowser::CopyFile(editor, Path("a.asm"));
    for (const char* expected : {"Copy of a (1).asm", "Copy of a (2).asm"}) {
        auto start = browser.StartPaste(editor, folder);
        ASSERT_TRUE(start.job);
        EXPECT_EQ(start.error, "");
        EXPECT_EQ(browser.PasteTarget, Path(expected));
        EXPECT_TRUE(browser.busy.PasteBusy);
        EXPECT_FALSE(browser.StartPaste(editor, folder).job); // one paste at a time
        EXPECT_EQ(browser.PasteDone(editor, start.job({})), "");
        EXPECT_FALSE(browser.busy.PasteBusy);
        EXPECT_EQ(Read(expected), "source");
        EXPECT_EQ(fs::status(Path(expected)).permissions() & fs::perms::all, fs::perms(0750));
    }
    EXPECT_EQ(editor.clipmode, 2);

    // A name taken between the start and the run: refused, the entry untouched, the
    // clipboard kept.
    auto start = browser.StartPaste(editor, folder);
    ASSERT_TRUE(start.job);
    Write("Copy of a (3).asm", "other");
    EXPECT_EQ(browser.PasteDone(editor, start.job({})), "Could not paste [" + Path("a.asm") + "]!");
    EXPECT_EQ(Read("Copy of a (3).asm"), "other");
    EXPECT_EQ(editor.clipmode, 2);
    EXPECT_EQ(editor.clippath, Path("a.asm"));
}

TEST_F(FileBrowserTest, CutPastesMoveAndEmptyTheClipboard) {
    Write("x.txt", "X");
    fs::create_directory(dir / "to");
    TEditorCfg editor;
    TFileBrowser browser;

    TFileBrowser::CutFile(editor, Path("x.txt"));
    auto start = browser.StartPaste(editor, folder);
    ASSERT_TRUE(start.job);
    EXPECT_EQ(browser.PasteDone(editor, start.job({})), "");
    EXPECT_EQ(Read("Copy of x (1).txt"), "X");
    EXPECT_FALSE(Exists("x.txt"));
    EXPECT_EQ(editor.clipmode, 0);
    EXPECT_EQ(editor.clippath, "");
    EXPECT_FALSE(browser.StartPaste(editor, folder).job); // nothing held

    // A move whose target is taken meanwhile fails, reports and keeps the clipboard.
    TFileBrowser::CutFile(editor, Path("Copy of x (1).txt"));
    start = browser.StartPaste(editor, Path("to"));
    ASSERT_TRUE(start.job);
    Write("to/Copy of x (1).txt", "there");
    EXPECT_EQ(browser.PasteDone(editor, start.job({})),
              "Could not paste [" + Path("Copy of x (1).txt") + "]!");
    EXPECT_EQ(Read("to/Copy of x (1).txt"), "there");
    EXPECT_EQ(Read("Copy of x (1).txt"), "X");
    EXPECT_EQ(editor.clipmode, 1);

    // A source that has gone: reported at once, no job, the clipboard emptied.
    TFileBrowser::CutFile(editor, Path("vanished.txt"));
    start = browser.StartPaste(editor, folder);
    EXPECT_FALSE(start.job);
    EXPECT_EQ(start.error, "File not found [" + Path("vanished.txt") + "]!");
    EXPECT_EQ(editor.clipmode, 0);
    EXPECT_EQ(editor.clippath, "");
    EXPECT_FALSE(browser.busy.PasteBusy);
}

TEST_F(FileBrowserTest, CutPasteAcrossFileSystemsCopiesThenDeletes) {
    const fs::path other = fs::path("/dev/shm") / ("zelto-move-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::create_directory(other, ec);
    struct stat a {
    }, b{};
    if (ec || ::stat(dir.c_str(), &a) != 0 || ::stat(other.c_str(), &b) != 0 ||
        a.st_dev == b.st_dev) {
        fs::remove_all(other, ec);
        GTEST_SKIP() << "no second file system at /dev/shm";
    }
    WriteAt(other / "far.bin", std::string("far\0away", 8));
    TEditorCfg editor;
    TFileBrowser browser;
    TFileBrowser::CutFile(editor, (other / "far.bin").string());
    auto start = browser.StartPaste(editor, folder);
    ASSERT_TRUE(start.job);
    EXPECT_EQ(browser.PasteDone(editor, start.job({})), "");
    EXPECT_EQ(Read("far.bin"), std::string("far\0away", 8));
    EXPECT_FALSE(fs::exists(other / "far.bin"));
    fs::remove_all(other, ec);
}

TEST_F(FileBrowserTest, DeleteWorkerReportsFailure) {
    Write("del.txt", "d");
    TFileBrowser browser;
    EXPECT_FALSE(browser.StartFileDel("")); // nothing selected
    auto job = browser.StartFileDel(Path("del.txt"));
    ASSERT_TRUE(job);
    EXPECT_TRUE(browser.busy.FileDelBusy);
    EXPECT_FALSE(browser.StartFileDel(Path("del.txt"))); // one delete at a time
    EXPECT_EQ(browser.FileDelDone(job({})), "");
    EXPECT_FALSE(browser.busy.FileDelBusy);
    EXPECT_FALSE(Exists("del.txt"));

    job = browser.StartFileDel(Path("del.txt"));
    ASSERT_TRUE(job);
    EXPECT_EQ(browser.FileDelDone(job({})), "Could not Delete [" + Path("del.txt") + "]!");
}

TEST_F(FileBrowserTest, WipeWorkerReportsProgressThenDeletes) {
    Write("secret.bin", std::string(200000, 'S'));
    TFileBrowser browser;
    std::vector<std::string> events;
    WorkerProgress progress;
    progress.status = [&](const std::string& s) { events.push_back(s); };
    progress.percent = [&](int p) {
        if (p == 0 || p == 100) events.push_back(std::to_string(p) + "%");
    };
    progress.finished = [&] { events.push_back("finished"); };

    auto job = browser.StartRealDel(Path("secret.bin"), 2);
    ASSERT_TRUE(job);
    EXPECT_TRUE(browser.busy.RealDelBusy);
    EXPECT_FALSE(browser.StartRealDel(Path("secret.bin"), 2)); // one wipe at a time
    EXPECT_EQ(browser.RealDelDone(job(progress)), "");
    EXPECT_FALSE(browser.busy.RealDelBusy);
    EXPECT_FALSE(Exists("secret.bin"));
    const std::vector<std::string> expected = {
        "Deleting...", "0%",      "Deleting [1 of 2]...", "100%", "Deleting [2 of 2]...",
        "100%",        "finished"};
    EXPECT_EQ(events, expected);

    // No pass configured still overwrites once; a missing file is reported, and the
    // progress display is still closed.
    Write("again.bin", "x");
    events.clear();
    job = browser.StartRealDel(Path("again.bin"), 0);
    EXPECT_EQ(browser.RealDelDone(job(progress)), "");
    EXPECT_NE(std::find(events.begin(), events.end(), "Deleting [1 of 1]..."), events.end());
    events.clear();
    job = browser.StartRealDel(Path("again.bin"), 1);
    EXPECT_EQ(browser.RealDelDone(job(progress)),
              "Could not \"Real\"-Delete [" + Path("again.bin") + "]!");
    EXPECT_EQ(events, std::vector<std::string>{"finished"});
}

TEST_F(FileBrowserTest, WipeOverwritesEveryBytePerPassInPlace) {
    // A second name for the file's data shows each pass as it left the disk.
    const std::string original(300000, '\xFF');
    Write("wipe.bin", original);
    fs::create_hard_link(dir / "wipe.bin", dir / "witness.bin");
    std::vector<std::string> afterPass;
    WorkerProgress progress;
    progress.status = [&](const std::string& s) {
        if (s.rfind("Deleting [", 0) == 0 && s != "Deleting [1 of 3]...")
            afterPass.push_back(ReadAt(dir / "witness.bin"));
    };
    progress.finished = [&] { afterPass.push_back(ReadAt(dir / "witness.bin")); };
    TFileBrowser browser;
    auto job = browser.StartRealDel(Path("wipe.bin"), 3);
    ASSERT_TRUE(job);
    EXPECT_EQ(browser.RealDelDone(job(progress)), "");
    EXPECT_FALSE(Exists("wipe.bin"));
    ASSERT_EQ(afterPass.size(), 3u);
    std::string before = original;
    for (const std::string& pass : afterPass) {
        SCOPED_TRACE(&pass - afterPass.data());
        ASSERT_EQ(pass.size(), original.size()); // in place: never shortened or grown
        EXPECT_EQ(pass.find('\xFF'), std::string::npos);
        // Every byte written again: an unchanged byte is a 1-in-255 chance each.
        std::size_t same = 0;
        for (std::size_t i = 0; i < pass.size(); ++i) same += pass[i] == before[i];
        EXPECT_LT(same, pass.size() / 100);
        before = pass;
    }
}

TEST_F(FileBrowserTest, FileListFiltersWithoutCase) {
    for (const char* name : {"b.ASM", "a.asm", ".hidden.asm", "Makefile", "C.inc"}) Write(name, "");
    fs::create_directory(dir / "dir.asm");
    fs::create_directory_symlink(dir / "dir.asm", dir / "link.asm");
    EXPECT_EQ(ide::ListFiles(folder, "*.*"),
              (std::vector<std::string>{".hidden.asm", "a.asm", "b.ASM", "C.inc", "Makefile"}));
    EXPECT_EQ(ide::ListFiles(folder, "*.Asm"),
              (std::vector<std::string>{".hidden.asm", "a.asm", "b.ASM"}));
    EXPECT_TRUE(ide::ListFiles(Path("none"), "*.*").empty());
    // The folder list takes what the file list leaves: folders and links to them.
    fs::create_directory(dir / "Zeta");
    EXPECT_EQ(ide::ListFolders(folder), (std::vector<std::string>{"dir.asm", "link.asm", "Zeta"}));
    EXPECT_TRUE(ide::ListFolders(Path("a.asm")).empty());

    struct Case {
        const char* name;
        const char* mask;
        bool match;
    };
    const Case cases[] = {
        {"x.asm", "*.ASM", true},  {"x.asm.bak", "*.asm", false}, {"Makefile", "*.*", true},
        {"Makefile", "", true},    {"x.asm", "?.asm", true},      {"xy.asm", "?.asm", false},
        {"a*b", "a*b", true},      {"ab", "a*b*", true},          {"aXbYb", "a*b", true},
        {"abc", "a*b", false},     {"x.inc", "*", true},          {"", "*", true},
        {"x.inc", "*.asm", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ide::FileMaskMatches(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}

} // namespace
