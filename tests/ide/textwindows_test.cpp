// The TextPad and the source window in the main window (offscreen): bytes through open, edit
// and save, the close queries, Save As refusals, failed saves, find and replace, the command
// states, the status loop and the lexer's colours.
#include "../idecore/FileSizeLimit_support.h"
#include "DocCommands.h"
#include "InstrMakerTab.h"
#include "MainWindowFixture.h"
#include "TfrmEdit.h"
#include "TfrmSource.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace ide;

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every byte but NUL, with all three kinds of line end.
std::string AllBytes() {
    std::string bytes = "mov ax, 1\r\nlf line\nlone cr\rend\r\n";
    for (int c = 1; c < 256; ++c)
        if (c != '\r' && c != '\n') bytes.push_back(char(c));
    return bytes;
}

using idetest::FileSizeLimit;

} // namespace

class TextWindowsTest : public QObject, MainWindowFixture {
    Q_OBJECT

    void Refresh() {
        M().RequestRefresh();
        M().UpdateControls();
    }
    // A command as the user reaches it: after the status loop's refresh has set its state.
    void Trigger(CommandId id) {
        Refresh();
        QAction* action = Action(id);
        QVERIFY2(action->isEnabled(), id.name);
        action->trigger();
    }
    template <class W> W* Open(const std::string& path) {
        TDocWindow* doc =
            std::is_same_v<W, TfrmSource> ? M().NewSource(path, false) : M().NewPad(path, false);
        auto* w = qobject_cast<W*>(doc);
        if (w) M().MdiArea()->setActiveSubWindow(w);
        return w;
    }
    std::vector<std::string> Captions() {
        std::vector<std::string> out;
        for (auto* w : M().MdiArea()->subWindowList())
            if (auto* d = qobject_cast<TDocWindow*>(w); d && !d->isHidden())
                out.push_back(d->Caption());
        return out;
    }
    static void Type(TfrmSource* w, const char* text) { QTest::keyClicks(w->Editor(), text); }
    // Puts text at the start of the window, as typing there would.
    static void Edit(TTextWindow* w, const std::string& text) {
        w->Select(0, 0);
        w->InsertAtCaret(text);
        QVERIFY(w->Modified());
    }

  private slots:
    void init() {
        NewFolder();
        OpenMain(Answer::Cancel);
        M().Cfg().DirCfg.curdir = Dir();
    }
    void cleanup() {
        script_.answers.assign(32, Answer::No);
        StopMain();
    }

    // Every byte survives open, edit and Save As; the TextPad writes its line ends as CR LF.
    void bytesSurviveEditAndSaveAs() {
        const std::string original = Path("high.asm");
        WriteBytes(original, AllBytes());
        auto* source = Open<TfrmSource>(original);
        QVERIFY(source);
        QCOMPARE(source->Caption(), original);
        QVERIFY(!source->Modified());
        source->Editor()->setFocus();
        source->Select(0, 0);
        Type(source, "; top");
        QVERIFY(source->Modified());
        const std::string copy = Path("copy.asm");
        script_.files = {copy};
        Trigger(cmd::SaveAs);
        QVERIFY(script_.errors.empty());
        QCOMPARE(script_.dialogs.back().caption, QStringLiteral("Save As..."));
        QCOMPARE(source->Caption(), copy);
        QVERIFY(!source->Modified());
        QCOMPARE(ReadBytes(copy), "; top" + AllBytes());
        QCOMPARE(ReadBytes(original), AllBytes());
        QCOMPARE(M().Cfg().RecentFiles[0], copy);
        // Reopened, it reads the same bytes.
        source->close();
        auto* again = Open<TfrmSource>(copy);
        QCOMPARE(again->FileBytes(), "; top" + AllBytes());
        // A line typed in the source ends with CR LF.
        again->Select(0, 0);
        QTest::keyClick(again->Editor(), Qt::Key_Return);
        QCOMPARE(again->FileBytes().substr(0, 2), std::string("\r\n"));

        auto* pad = Open<TfrmEdit>(original);
        QVERIFY(pad);
        pad->RichEdit()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        QTest::keyClicks(pad->RichEdit(), "!");
        script_.files = {Path("pad.txt")};
        Trigger(cmd::SaveAs);
        std::string expected = AllBytes();
        expected.replace(expected.find("line\n"), 5, "line\r\n");
        expected.replace(expected.find("cr\r"), 3, "cr\r\n");
        QCOMPARE(ReadBytes(Path("pad.txt")), expected + "!");
        QVERIFY(script_.errors.empty());
    }

    // Close All goes from the last window to the first and stops at Cancel; Yes saves the
    // window that asks, not the active one.
    void closeAllAsksLastToFirst() {
        std::vector<TfrmSource*> windows;
        for (const char* name : {"a.asm", "b.asm", "c.asm"}) {
            WriteBytes(Path(name), "old");
            windows.push_back(Open<TfrmSource>(Path(name)));
            Edit(windows.back(), "x");
        }
        // Child order: c (active), b, a. Close All asks a first, then b. Pending focus events
        // could still change the activation order: they are handled first.
        QCoreApplication::processEvents();
        M().MdiArea()->setActiveSubWindow(windows[0]);
        M().MdiArea()->setActiveSubWindow(windows[1]);
        M().MdiArea()->setActiveSubWindow(windows[2]);
        script_.answers = {Answer::Yes, Answer::Cancel};
        Trigger(cmd::CloseAll);
        QCOMPARE(script_.questions, (std::vector<std::string>{"[" + Path("a.asm") +
                                                                  "] is modified! Do you want "
                                                                  "to save it?",
                                                              "[" + Path("b.asm") +
                                                                  "] is modified! Do you want "
                                                                  "to save it?"}));
        QCOMPARE(ReadBytes(Path("a.asm")), std::string("xold"));
        QCOMPARE(ReadBytes(Path("c.asm")), std::string("old"));
        QTRY_COMPARE(Captions(), (std::vector<std::string>{Path("b.asm"), Path("c.asm")}));
        QVERIFY(M().Docs().Session().CloseAborted);

        // No closes without saving; an untitled window answered Yes whose Save As is cancelled
        // stays, and Close All stops there.
        script_ = {};
        auto* untitled = qobject_cast<TfrmSource*>(M().NewSource({}, false));
        Edit(untitled, "y");
        QCoreApplication::processEvents();
        M().MdiArea()->setActiveSubWindow(windows[1]);
        M().MdiArea()->setActiveSubWindow(windows[2]);
        M().MdiArea()->setActiveSubWindow(untitled);
        script_.answers = {Answer::No, Answer::No, Answer::Yes};
        Trigger(cmd::CloseAll);
        QCOMPARE(script_.questions.size(), std::size_t(3));
        QCOMPARE(script_.dialogs.size(), std::size_t(1));
        QVERIFY(!untitled->isHidden());
        QTRY_COMPARE(Captions(), std::vector<std::string>{"Untitled"});
        QCOMPARE(ReadBytes(Path("b.asm")), std::string("old"));
    }

    // The main window closes only when every document agrees; Cancel stops the exit.
    void exitRunsTheCloseQueries() {
        WriteBytes(Path("e.asm"), "e");
        Edit(Open<TfrmSource>(Path("e.asm")), "z");
        script_.answers = {Answer::Cancel};
        QVERIFY(!M().close());
        QCOMPARE(script_.questions.size(), std::size_t(1));
        QCOMPARE(Captions().size(), std::size_t(1));
        script_.answers = {Answer::No, Answer::No};
        QVERIFY(M().close());
        QCOMPARE(ReadBytes(Path("e.asm")), std::string("e"));
    }

    void saveAsRefusesAPathShownElsewhere() {
        WriteBytes(Path("one.asm"), "1");
        WriteBytes(Path("two.asm"), "2");
        auto* one = Open<TfrmSource>(Path("one.asm"));
        auto* two = Open<TfrmSource>(Path("two.asm"));
        Edit(two, "x");
        const std::string upper = dir_->path().toStdString() + "/ONE.asm";
        script_.files = {upper};
        Trigger(cmd::SaveAs);
        QCOMPARE(script_.errors,
                 std::vector<std::string>{"ERROR: File is already opened [" + upper + "]"});
        QCOMPARE(two->Caption(), Path("two.asm"));
        QVERIFY(two->Modified());
        QCOMPARE(ReadBytes(Path("one.asm")), std::string("1"));
        // Its own path is no refusal.
        script_.files = {Path("two.asm")};
        Trigger(cmd::SaveAs);
        QCOMPARE(ReadBytes(Path("two.asm")), std::string("x2"));
        QCOMPARE(script_.errors.size(), std::size_t(1));
        // Save acts on the window given, whichever is active.
        Edit(one, "y");
        M().MdiArea()->setActiveSubWindow(two);
        M().Docs().Save(*one);
        QCOMPARE(ReadBytes(Path("one.asm")), std::string("y1"));
        // Saving an untitled window opens Save As; a cancelled dialog writes nothing.
        auto* fresh = qobject_cast<TfrmSource*>(M().NewSource({}, false));
        M().MdiArea()->setActiveSubWindow(fresh);
        Edit(fresh, "n");
        Trigger(cmd::Save);
        QCOMPARE(script_.dialogs.back().caption, QStringLiteral("Save As..."));
        QVERIFY(fresh->Modified());
        QVERIFY(!M().Docs().Session().SaveDone);
    }

    // A write that fails keeps the old file, the modified mark and the recent list.
    void failedSaveKeepsTheOldFile() {
        const std::string path = Path("full.asm");
        WriteBytes(path, "old contents");
        auto* source = Open<TfrmSource>(path);
        source->Select(0, 0);
        source->InsertAtCaret(std::string(8192, 'x'));
        const auto recent = M().Cfg().RecentFiles;
        M().Cfg().RecentFiles[0].clear();
        {
            FileSizeLimit limit(1024);
            Trigger(cmd::Save);
        }
        QCOMPARE(script_.errors,
                 std::vector<std::string>{"ERROR: Could not write [" + path + "]!"});
        QCOMPARE(ReadBytes(path), std::string("old contents"));
        QVERIFY(source->Modified());
        QVERIFY(M().Cfg().RecentFiles[0].empty());
        QVERIFY(!M().Docs().Session().SaveDone);
        for (const auto& entry : std::filesystem::directory_iterator(dir_->path().toStdString()))
            QVERIFY2(entry.path().filename().string().rfind(".zelto-tmp", 0) != 0,
                     "a temporary file was left behind");
        // The close query's Yes with a failed save keeps the window open.
        {
            FileSizeLimit limit(1024);
            script_.answers = {Answer::Yes};
            QVERIFY(!source->close());
        }
        QVERIFY(!source->isHidden());
    }

    void textPadSearchesDown() {
        const std::string path = Path("words.txt");
        WriteBytes(path, "alpha Beta\r\nbeta betamax beta");
        auto* pad = Open<TfrmEdit>(path);
        const struct {
            bool matchCase, wholeWord;
            std::vector<std::size_t> hits; // in order, then "not found"
        } cases[] = {
            {false, false, {6, 11, 16, 24}},
            {true, false, {11, 16, 24}},
            {false, true, {6, 11, 24}},
            {true, true, {11, 24}},
        };
        for (const auto& c : cases) {
            pad->Select(0, 0);
            TSearchOptions options;
            options.matchCase = c.matchCase;
            options.wholeWord = c.wholeWord;
            M().Docs().TextPadFindDialog().SetOptions(options);
            M().Docs().TextPadFindDialog().SetFindText("beta");
            script_.infos.clear();
            for (std::size_t hit : c.hits) {
                M().Docs().FindInTextPad();
                QCOMPARE(pad->SelStart(), hit);
                QCOMPARE(pad->SelLength(), std::size_t(4));
            }
            QVERIFY(script_.infos.empty());
            M().Docs().FindInTextPad();
            QCOMPARE(script_.infos, std::vector<std::string>{"Text \"beta\" not found!"});
            QCOMPARE(M().StatusText(1, 2), QStringLiteral("Finding [beta]..."));
        }
        // Find takes the selection as its text and opens the dialog.
        pad->Select(0, 5);
        Trigger(cmd::Find);
        QCOMPARE(M().Docs().TextPadFindDialog().FindText(), std::string("alpha"));
        QVERIFY(M().Docs().TextPadFindDialog().isVisible());
        M().Docs().TextPadFindDialog().close();
    }

    // A character no file byte can hold becomes "?" as it is typed or pasted, so the search
    // selects what it found and the save writes what is shown.
    void textPadTakesOnlyBytes() {
        auto* pad = Open<TfrmEdit>({});
        QGuiApplication::clipboard()->setText(QString::fromUtf16(u"\u20ac\U0001F600x \u00e9"));
        Trigger(cmd::Paste);
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf16(u"\u0101"));
        QApplication::sendEvent(pad->RichEdit(), &key);
        QTest::keyClicks(pad->RichEdit(), "beta");
        QCOMPARE(pad->RichEdit()->text(), QString::fromUtf16(u"??x \u00e9?beta"));
        QCOMPARE(pad->FileBytes(), std::string("??x \xe9?beta"));
        pad->Select(0, 0);
        M().Docs().TextPadFindDialog().SetOptions({});
        M().Docs().TextPadFindDialog().SetFindText("beta");
        M().Docs().FindInTextPad();
        QCOMPARE(pad->SelectedText(), std::string("beta"));
        QCOMPARE(pad->RichEdit()->selectedText(), QStringLiteral("beta"));
    }

    // The TextPad's selection stays shown, in the highlight colour, while another control has
    // the focus.
    void textPadSelectionStaysShown() {
        M().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&M()));
        auto* pad = Open<TfrmEdit>({});
        pad->InsertAtCaret(std::string(40, 'M') + "\n" + std::string(40, 'M'));
        pad->Select(0, 40);
        M().Docs().TextPadFindDialog().setFocus();
        pad->RichEdit()->clearFocus();
        QVERIFY(!pad->RichEdit()->hasFocus());
        const QImage shot = pad->RichEdit()->viewport()->grab().toImage();
        const QColor highlight = QApplication::palette().color(QPalette::Highlight);
        int shown = 0;
        for (int x = 0; x < shot.width(); ++x)
            for (int y = 0; y < shot.height() / 2; ++y)
                if (shot.pixelColor(x, y) == highlight) ++shown;
        QVERIFY2(shown > 100, qPrintable(QString::number(shown)));
    }

    // The editing keys in either window run the Edit commands, which report themselves.
    void editingKeysRunTheEditCommands() {
        M().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&M()));
        auto* pad = Open<TfrmEdit>({});
        auto* source = Open<TfrmSource>({});
        const std::pair<TTextWindow*, QWidget*> windows[] = {{pad, pad->RichEdit()},
                                                             {source, source->Editor()}};
        for (const auto& [window, editor] : windows) {
            M().MdiArea()->setActiveSubWindow(window);
            editor->setFocus();
            QTest::keyClicks(editor, "one two");
            const struct {
                int key;
                Qt::KeyboardModifiers modifiers;
                std::size_t selStart, selLength; // selected before the key
                const char* message;             // null: none
                const char* text;                // after the key
            } cases[] = {
                {Qt::Key_C, Qt::ControlModifier, 0, 3, "Copy", "one two"},
                {Qt::Key_X, Qt::ControlModifier, 4, 3, "Cut", "one "},
                {Qt::Key_V, Qt::ControlModifier, 0, 3, "Paste", "two "},
                {Qt::Key_Z, Qt::ControlModifier, 0, 0, "Undo", "one "},
                {Qt::Key_Y, Qt::ControlModifier, 0, 0, "Redo", "two "},
                {Qt::Key_Delete, Qt::NoModifier, 0, 2, "Delete", "o "},
                {Qt::Key_Delete, Qt::NoModifier, 0, 0, nullptr, " "}, // the editor's own
            };
            for (const auto& c : cases) {
                window->Select(c.selStart, c.selLength);
                Refresh();
                M().NewMessage("-");
                // The editor leaves the command keys to the main window's shortcuts.
                QKeyEvent override(QEvent::ShortcutOverride, c.key, c.modifiers);
                override.ignore();
                QApplication::sendEvent(editor, &override);
                QCOMPARE(override.isAccepted(), c.message == nullptr);
                QTest::keyClick(editor, Qt::Key(c.key), c.modifiers);
                QCOMPARE(window->FileBytes(), std::string(c.text));
                QCOMPARE(M().StatusText(1, 2), QString::fromLatin1(c.message ? c.message : "-"));
            }
        }
    }

    void sourceReplaces() {
        const std::string path = Path("rep.asm");
        WriteBytes(path, "mov AX, ax\r\nmov axe, ax\r\n");
        auto* source = Open<TfrmSource>(path);
        TFindDialog& dialog = M().Docs().SourceFindDialog();
        source->Select(4, 2);
        Trigger(cmd::Replace);
        QCOMPARE(dialog.FindText(), std::string("AX"));
        QVERIFY(dialog.isVisible());
        dialog.SetReplaceText("bx");
        TSearchOptions wholeWord;
        wholeWord.wholeWord = true;
        dialog.SetOptions(wholeWord);
        M().Docs().SourceReplaceAll();
        QCOMPARE(source->FileBytes(), std::string("mov bx, bx\r\nmov axe, bx\r\n"));
        source->Undo();
        QCOMPARE(source->FileBytes(), std::string("mov AX, ax\r\nmov axe, ax\r\n"));

        TSearchOptions caseOnly;
        caseOnly.matchCase = true;
        dialog.SetOptions(caseOnly);
        dialog.SetFindText("ax");
        source->Select(0, 0);
        M().Docs().SourceFindNext();
        QCOMPARE(source->SelStart(), std::size_t(8));
        M().Docs().SourceReplace(); // replaces the match, selects the next
        QCOMPARE(source->FileBytes(), std::string("mov AX, bx\r\nmov axe, ax\r\n"));
        QCOMPARE(source->SelStart(), std::size_t(16));
        // From the end of the text the search goes round to the first match.
        source->Select(source->FileBytes().size(), 0);
        script_.infos.clear();
        M().Docs().SourceFindNext();
        QCOMPARE(source->SelStart(), std::size_t(16));
        QVERIFY(script_.infos.empty());
        dialog.close();
    }

    // The instruction maker puts its line at the caret of a source window.
    void instructionMakerInsertsIntoASource() {
        const std::string path = Path("im.asm");
        WriteBytes(path, "first\r\nlast\r\n");
        auto* source = Open<TfrmSource>(path);
        source->Select(7, 4); // the selection is replaced
        M().InstrMaker().findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        QVERIFY(script_.errors.empty());
        const std::string line =
            "instr NONAME        0    0    --0000000------0----000000000000\r\n";
        QCOMPARE(source->FileBytes(), "first\r\n" + line + "\r\n");
        QCOMPARE(source->SelStart(), 7 + line.size());
        QCOMPARE(source->SelLength(), std::size_t(0));
        QVERIFY(source->Modified());
    }

    void commandStatesFollowTheActiveWindow() {
        Refresh();
        QVERIFY(!Action(cmd::Close)->isEnabled());
        QVERIFY(!Action(cmd::Save)->isEnabled());
        QCOMPARE(M().StatusText(1, 4), QString());

        WriteBytes(Path("s.asm"), "abc\r\n\tdef\r\n");
        auto* source = Open<TfrmSource>(Path("s.asm"));
        source->Select(6, 0);
        Refresh();
        for (const CommandId on :
             {cmd::Close, cmd::CloseAll, cmd::Save, cmd::SaveAs, cmd::SaveAsTemplate, cmd::Print,
              cmd::SelectAll, cmd::Find, cmd::Replace})
            QVERIFY2(Action(on)->isEnabled(), on.name);
        for (const CommandId off :
             {cmd::Undo, cmd::Redo, cmd::Cut, cmd::Copy, cmd::Delete, cmd::GoBack, cmd::Stop})
            QVERIFY2(!Action(off)->isEnabled(), off.name);
        // The column counts as the editor does: the tab reaches column 9.
        QCOMPARE(M().StatusText(1, 4), QStringLiteral("Line:   2   Column:   9"));
        QCOMPARE(M().StatusText(1, 3), QString());
        source->Select(0, 2);
        source->Cut();
        Refresh();
        QCOMPARE(M().StatusText(1, 3), QStringLiteral("Modified"));
        QVERIFY(Action(cmd::Undo)->isEnabled());
        QVERIFY(Action(cmd::Paste)->isEnabled());
        source->Select(0, 1);
        Refresh();
        for (const CommandId on : {cmd::Cut, cmd::Copy, cmd::Delete})
            QVERIFY2(Action(on)->isEnabled(), on.name);
        Trigger(cmd::Undo);
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Undo"));
        QVERIFY(Action(cmd::Redo)->isEnabled());

        auto* pad = Open<TfrmEdit>({});
        pad->InsertAtCaret("one\r\ntwo");
        Refresh();
        QVERIFY(!Action(cmd::Replace)->isEnabled());
        QVERIFY(Action(cmd::Find)->isEnabled());
        QCOMPARE(M().StatusText(1, 4), QStringLiteral("Line:   2   Column:   4"));
        QCOMPARE(M().StatusText(1, 3), QStringLiteral("Modified"));

        auto* other = new TDocWindow(kLibraryWindow);
        M().MdiArea()->addSubWindow(other);
        other->show();
        M().MdiArea()->setActiveSubWindow(other);
        Refresh();
        for (const CommandId off : {cmd::Close, cmd::CloseAll, cmd::Save, cmd::Find, cmd::Undo})
            QVERIFY2(!Action(off)->isEnabled(), off.name);
        // Editing commands with another window active only show their message.
        M().Docs().SelectAll();
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Select All"));
    }

    // The windows of other types as the table has them (the editing commands are off).
    void commandStatesOfOtherWindows() {
        const struct {
            int tag;
            bool close, stop;
            const char* position;
        } rows[] = {
            {kWebWindow, true, true, ""},
            {kHexViewer, true, false, nullptr}, // its grid gives the position
            {kPictureWindow, true, false, "[No Image Loaded]"},
            {kLibraryWindow, false, false, ""},
        };
        for (const auto& row : rows) {
            auto* window = new TDocWindow(row.tag);
            window->SetCaption("Untitled");
            M().MdiArea()->addSubWindow(window);
            window->show();
            M().MdiArea()->setActiveSubWindow(window);
            Refresh();
            const QString tag = QString::number(row.tag);
            QVERIFY2(Action(cmd::Close)->isEnabled() == row.close, qPrintable(tag));
            QVERIFY2(Action(cmd::CloseAll)->isEnabled() == row.close, qPrintable(tag));
            for (const CommandId name :
                 {cmd::Stop, cmd::Refresh, cmd::GoHome, cmd::SearchWeb, cmd::AddToFavorites})
                QVERIFY2(Action(name)->isEnabled() == row.stop, name.name);
            for (const CommandId name : {cmd::Save, cmd::Print, cmd::Undo, cmd::Paste, cmd::Find,
                                         cmd::Replace, cmd::GoBack, cmd::GoForward})
                QVERIFY2(!Action(name)->isEnabled(), name.name);
            QCOMPARE(M().StatusText(1, 3), QString());
            if (row.position)
                QCOMPARE(M().StatusText(1, 4).simplified(), QString::fromLatin1(row.position));
            delete window;
        }
    }

    void statusLoopTiming() {
        M().Cfg().EditorCfg.updinterval = 250;
        Refresh();
        QVERIFY(!M().RefreshRequested());
        // The forced refresh runs on the third tick (300 ms); no change asks for none before.
        WriteBytes(Path("t.asm"), "x");
        auto* source = Open<TfrmSource>(Path("t.asm"));
        Refresh();
        source->Editor()->SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
        source->blockSignals(true);
        source->Select(0, 0);
        source->InsertAtCaret("y");
        source->blockSignals(false);
        M().StatusTick();
        M().StatusTick();
        QCOMPARE(M().StatusText(1, 3), QString());
        M().StatusTick();
        QCOMPARE(M().StatusText(1, 3), QStringLiteral("Modified"));
        // With no interval, only a request refreshes.
        M().Cfg().EditorCfg.updinterval = 0;
        source->MarkUnmodified();
        for (int i = 0; i < 10; ++i) M().StatusTick();
        QCOMPARE(M().StatusText(1, 3), QStringLiteral("Modified"));
        M().RequestRefresh();
        M().StatusTick();
        QCOMPARE(M().StatusText(1, 3), QString());

        M().NewMessage("Hold");
        for (int i = 0; i < 19; ++i) M().StatusTick();
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Hold"));
        M().StatusTick();
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Ready"));
    }

    // Ten windows give nine Window entries, the active one first with the check mark.
    void windowListFromTheChildren() {
        for (int i = 0; i < 10; ++i) Open<TfrmEdit>({});
        WriteBytes(Path("last.asm"), "");
        Open<TfrmSource>(Path("last.asm"));
        Refresh();
        QCOMPARE(Action("Win1")->text(), QString::fromStdString("1. " + Path("last.asm")));
        QVERIFY(Action("Win1")->isChecked());
        QCOMPARE(Action("Win9")->text(), QStringLiteral("9. Untitled"));
        QVERIFY(Action("Win9")->isVisible());
        Trigger(CommandId{"Win2"});
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Select Untitled..."));
        QCOMPARE(M().GetWindowID(), int(kTextPad));
        Refresh();
        QCOMPARE(Action("Win2")->text(), QString::fromStdString("2. " + Path("last.asm")));
    }

    // Open offers the last file chosen; a template opens as an untitled source; Save As
    // Template asks in the template dialog.
    void openAndTemplates() {
        WriteBytes(Path("pick.asm"), "pick");
        script_.files = {Path("pick.asm")};
        Trigger(cmd::Open);
        QCOMPARE(script_.dialogs.back().caption, QStringLiteral("Open..."));
        QCOMPARE(script_.dialogs.back().folder, dir_->path().toStdString());
        QCOMPARE(Captions(), std::vector<std::string>{Path("pick.asm")});
        QCOMPARE(M().Docs().Session().LastOpenFile, Path("pick.asm"));
        // A double click on the free work area is "Open..." too; this one is cancelled.
        M().MdiArea()->subWindowList().front()->showMinimized();
        QTest::mouseDClick(M().MdiArea()->viewport(), Qt::LeftButton, {}, QPoint(300, 20));
        QCOMPARE(script_.dialogs.size(), std::size_t(2));
        QCOMPARE(script_.dialogs.back().fileName, Path("pick.asm"));

        WriteBytes(Path("frame.ztm"), "; frame\r\n");
        script_.files = {Path("frame.ztm")};
        Trigger(cmd::NewFromTemplate);
        QCOMPARE(script_.dialogs.back().caption, QStringLiteral("New From Template..."));
        auto* fromTemplate = qobject_cast<TfrmSource*>(M().MdiArea()->activeSubWindow());
        QVERIFY(fromTemplate);
        QCOMPARE(fromTemplate->Caption(), std::string("Untitled"));
        QCOMPARE(fromTemplate->FileBytes(), std::string("; frame\r\n"));
        QVERIFY(!fromTemplate->Modified());
        script_.files = {Path("kept.ztm")};
        Trigger(cmd::SaveAsTemplate);
        QCOMPARE(script_.dialogs.back().caption, QStringLiteral("Save Template As..."));
        QCOMPARE(script_.dialogs.back().defaultSuffix, QStringLiteral("ztm"));
        QCOMPARE(ReadBytes(Path("kept.ztm")), std::string("; frame\r\n"));
        QCOMPARE(fromTemplate->Caption(), Path("kept.ztm"));
        QVERIFY(script_.errors.empty());
    }

    // Both windows print their text; a cancelled print dialog prints nothing.
    void printing() {
        bool answer = false;
        int setups = 0;
        M().Docs().SetPrintDialogs(
            [&](QPrinter& printer, QWidget*) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(QString::fromStdString(Path("out.pdf")));
                return answer;
            },
            [&](QPrinter&, QWidget*) { return ++setups > 0; });
        Trigger(cmd::PrinterSetup);
        QCOMPARE(setups, 1);
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Printer Setup..."));
        WriteBytes(Path("p.asm"), "mov ax, 1\r\n");
        Open<TfrmSource>(Path("p.asm"));
        Trigger(cmd::Print);
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Print..."));
        QVERIFY(!std::filesystem::exists(Path("out.pdf")));
        answer = true;
        Trigger(cmd::Print);
        QVERIFY(std::filesystem::file_size(Path("out.pdf")) > 0);
        std::filesystem::remove(Path("out.pdf"));
        Open<TfrmEdit>(Path("p.asm"));
        Trigger(cmd::Print);
        QVERIFY(std::filesystem::file_size(Path("out.pdf")) > 0);
    }

    void addToFavorites() {
        struct Web : TDocWindow {
            Web() : TDocWindow(kWebWindow) {}
            std::string PageTitle() const override { return title; }
            std::string PageAddress() const override { return address; }
            std::string title, address;
        };
        auto* web = new Web;
        M().MdiArea()->addSubWindow(web);
        web->show();
        WriteBytes(Path("f.asm"), "");
        Open<TfrmSource>(Path("f.asm"));
        M().AddPageToFavorites(); // a source window: only the message
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Add To Favorites"));
        QVERIFY(script_.errors.empty());
        M().MdiArea()->setActiveSubWindow(web);
        Refresh();
        QVERIFY(Action(cmd::AddToFavorites)->isEnabled());

        M().Cfg().Favorites[0] = {"Old", "https://example.org/"};
        web->title = "Example";
        web->address = "https://example.org/";
        M().AddPageToFavorites();
        QCOMPARE(script_.errors,
                 std::vector<std::string>{"ERROR: URL is already added [https://example.org/]!"});
        web->address = "https://EXAMPLE.org/"; // differs in case: a new favourite
        M().AddPageToFavorites();
        QCOMPARE(M().Cfg().Favorites[1].title, std::string("Example"));
        Refresh();
        QCOMPARE(Action("Fav2")->text(), QStringLiteral("Example"));
        for (auto& fav : M().Cfg().Favorites)
            if (fav.url.empty()) fav = {"", "https://x/"};
        web->address = "https://example.org/";
        M().AddPageToFavorites();
        QCOMPARE(script_.errors.back(), std::string("ERROR: Favorite List is full!"));
    }

    // A line coloured as the language says.
    void lexerColours() {
        const std::string line =
            "start: MOV ax, 12h ; note\r\n.model small db \"x\"\r\nfadd cr0\r\n";
        WriteBytes(Path("lex.asm"), line);
        auto* source = Open<TfrmSource>(Path("lex.asm"));
        const struct {
            const char* word;
            int style;
        } cases[] = {{"MOV", 7},    {"ax", 9}, {"12h", 2},   {"; note", 1}, {".model", 6},
                     {"small", 10}, {"db", 6}, {"\"x\"", 3}, {"fadd", 8},   {"start", 5}};
        for (const auto& c : cases) {
            const std::size_t at = line.find(c.word);
            for (std::size_t i = 0; i < std::strlen(c.word); ++i)
                QVERIFY2(source->StyleAt(at + i) == c.style, c.word);
        }
        TZeltoLexer lexer;
        QCOMPARE(QString::fromLatin1(lexer.lexer()), QStringLiteral("asm"));
        QCOMPARE(QString::fromLatin1(lexer.language()), QStringLiteral("ZELTO"));
        QCOMPARE(lexer.defaultColor(7), QColor(128, 128, 128));
        QVERIFY(lexer.defaultFont(7).bold());
        QVERIFY(!lexer.defaultFont(8).bold());
        QCOMPARE(lexer.defaultColor(9), QColor(128, 0, 128));
        QCOMPARE(lexer.defaultColor(13), QColor(128, 0, 0));
        QCOMPARE(lexer.description(10), QStringLiteral("Sub Directive"));
        QVERIFY(QString::fromLatin1(lexer.keywords(1)).startsWith("@echo @error @warning "));
        QVERIFY(QString::fromLatin1(lexer.keywords(5)).endsWith(" @gseg on off"));
        QCOMPARE(QString::fromLatin1(lexer.keywords(4)).split(' ').size(), 45);
    }
};

QTEST_MAIN(TextWindowsTest)
#include "textwindows_test.moc"
