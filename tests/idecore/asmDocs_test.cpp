#include "asmDocs.h"

#include "FileSizeLimit_support.h"
#include "TempDir_support.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <deque>
#include <memory>

namespace {

using ide::DocType;
using ide::TAnswer;

class FakeHost;

class FakeDoc : public ide::IDocument {
  public:
    FakeDoc(FakeHost& host, std::string caption, std::string bytes, DocType type)
        : host_(host), caption_(std::move(caption)), bytes_(std::move(bytes)), type_(type) {}

    DocType Type() const override { return type_; }
    std::string Caption() const override { return caption_; }
    void SetCaption(const std::string& caption) override { caption_ = caption; }
    bool Modified() const override { return modified; }
    void SetUnmodified() override { modified = false; }
    std::string FileBytes() const override { return bytes_; }
    bool RequestClose() override;

    bool modified = true;
    bool closed = false;

  private:
    FakeHost& host_;
    std::string caption_;
    std::string bytes_;
    DocType type_;
};

// Records every message, question and error in one log and answers from scripted queues.
class FakeHost : public ide::IDocHost {
  public:
    explicit FakeHost(ide::Config& cfg) : session(cfg, *this) {}

    FakeDoc& Open(std::string caption, std::string bytes = "text", DocType type = DocType::Source) {
        docs.push_back(
            std::make_unique<FakeDoc>(*this, std::move(caption), std::move(bytes), type));
        return *docs.back();
    }

    void NewMessage(std::string_view text) override { log.push_back("msg " + std::string(text)); }
    void ErrorBox(std::string_view text) override { log.push_back("error " + std::string(text)); }
    TAnswer Confirm(std::string_view text) override {
        log.push_back("ask " + std::string(text));
        const TAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<std::string> SaveDialog(ide::TSaveDialog kind, std::string_view name) override {
        log.push_back(std::string(kind == ide::TSaveDialog::SaveAs ? "dialog " : "template ") +
                      std::string(name));
        std::optional<std::string> path = paths.front();
        paths.pop_front();
        return path;
    }
    std::optional<std::string> OpenDialog(std::string_view name) override {
        log.push_back("open " + std::string(name));
        std::optional<std::string> path = paths.front();
        paths.pop_front();
        return path;
    }
    void RunFile(const std::string& path) override { log.push_back("run " + path); }
    void SetBusy(bool busy) override { busyNow = busy; }
    void FilesWritten() override { log.push_back("files"); }
    void RequestRefresh() override { ++refreshes; }
    std::vector<ide::IDocument*> Documents() override {
        std::vector<ide::IDocument*> open;
        for (auto& d : docs)
            if (!d->closed) open.push_back(d.get());
        return open;
    }

    ide::DocSession session;
    std::vector<std::unique_ptr<FakeDoc>> docs; // child order, active first
    std::deque<TAnswer> answers;
    std::deque<std::optional<std::string>> paths;
    std::vector<std::string> log;
    int refreshes = 0;
    bool busyNow = false;
};

bool FakeDoc::RequestClose() {
    if (type_ == DocType::TextPad || type_ == DocType::Source)
        closed = host_.session.CloseQuery(*this);
    else
        closed = true;
    return closed;
}

using idetest::FileSizeLimit;

class DocSessionTest : public idetest::TempDirTest {
  protected:
    ide::Config cfg;
    FakeHost host{cfg};
};

TEST_F(DocSessionTest, SaveWritesTheWindowGivenAndRecordsIt) {
    const std::string bytes = "db 80h\r\n\x80\xFF\x01junk\r\n";
    FakeDoc& other = host.Open(Path("other.asm"), "other");
    FakeDoc& doc = host.Open(Path("a.asm"), bytes);
    host.session.Save(doc); // not the active window
    EXPECT_EQ(Read("a.asm"), bytes);
    EXPECT_FALSE(std::filesystem::exists(Path("other.asm")));
    EXPECT_TRUE(other.modified);
    EXPECT_FALSE(doc.modified);
    EXPECT_TRUE(host.session.SaveDone);
    EXPECT_EQ(cfg.RecentFiles[0], Path("a.asm"));
    EXPECT_EQ(host.log, (std::vector<std::string>{"msg Save", "files"}));
    EXPECT_FALSE(host.busyNow);
    EXPECT_EQ(Tree().size(), 1u); // no temporary left behind
}

TEST_F(DocSessionTest, FailedWriteKeepsTheOldFileAndTheWindowModified) {
    Write("a.asm", "old");
    FakeDoc& doc = host.Open(Path("a.asm"), std::string(4096, 'n'));
    {
        FileSizeLimit limit(16);
        host.session.Save(doc);
    }
    EXPECT_EQ(Read("a.asm"), "old");
    EXPECT_TRUE(doc.modified);
    EXPECT_FALSE(host.session.SaveDone);
    EXPECT_EQ(cfg.RecentFiles[0], "");
    EXPECT_EQ(host.log.back(), "error Could not write [" + Path("a.asm") + "]!");
    EXPECT_FALSE(host.busyNow);
    EXPECT_EQ(Tree().size(), 1u);

    // A folder that is gone: the same, through Save As; the window keeps its old name.
    FakeDoc& pad = host.Open("Untitled", "x", DocType::TextPad);
    host.paths = {Path("gone/b.txt")};
    host.session.Save(pad);
    EXPECT_EQ(pad.Caption(), "Untitled");
    EXPECT_TRUE(pad.modified);
    EXPECT_FALSE(host.session.SaveDone);
}

TEST_F(DocSessionTest, UntitledSaveRunsSaveAsAndACancelWritesNothing) {
    FakeDoc& doc = host.Open("Untitled", "x", DocType::TextPad);
    host.paths = {std::nullopt, Path("n.txt")};
    host.session.Save(doc);
    EXPECT_TRUE(doc.modified);
    EXPECT_FALSE(host.session.SaveDone);
    EXPECT_EQ(Tree().size(), 0u);
    host.session.Save(doc);
    EXPECT_EQ(doc.Caption(), Path("n.txt"));
    EXPECT_EQ(Read("n.txt"), "x");
    // Save on an untitled window is Save As, message included.
    EXPECT_EQ(host.log,
              (std::vector<std::string>{"msg Save", "msg Save As...", "dialog Untitled", "msg Save",
                                        "msg Save As...", "dialog Untitled", "msg Save", "files"}));
}

TEST_F(DocSessionTest, SaveAsRefusesAPathShownInAnotherWindow) {
    host.Open(Path("A.asm"), "first");
    FakeDoc& doc = host.Open(Path("b.asm"), "second");
    host.paths = {Path("a.ASM"), Path("B.asm")};
    host.session.SaveAs(doc);
    EXPECT_EQ(doc.Caption(), Path("b.asm"));
    EXPECT_EQ(host.log.back(), "error File is already opened [" + Path("a.ASM") + "]");
    EXPECT_EQ(Tree().size(), 0u);
    // Its own path, whatever the case, is no refusal.
    host.session.SaveAs(doc);
    EXPECT_EQ(Read("B.asm"), "second");
    EXPECT_EQ(doc.Caption(), Path("B.asm"));

    // Save As Template refuses the same way.
    host.log.clear();
    host.paths = {Path("A.ASM")};
    FakeDoc& tpl = host.Open(Path("c.asm"), "tpl");
    host.session.SaveAsTemplate(tpl);
    EXPECT_EQ(host.log,
              (std::vector<std::string>{"msg Save As Template...", "template " + Path("c.asm"),
                                        "error File is already opened [" + Path("A.ASM") + "]"}));
    EXPECT_EQ(tpl.Caption(), Path("c.asm"));
}

TEST_F(DocSessionTest, SaveIgnoresOtherWindowTypes) {
    FakeDoc& hex = host.Open(Path("h.bin"), "h", DocType::Hex);
    host.session.Save(hex);
    host.session.SaveAs(hex);
    EXPECT_FALSE(host.session.SaveDone);
    EXPECT_EQ(host.log, (std::vector<std::string>{"msg Save", "msg Save As..."}));
}

TEST_F(DocSessionTest, CloseAllAsksFromTheLastWindowAndStopsOnCancel) {
    FakeDoc& first = host.Open(Path("1.asm"));
    FakeDoc& second = host.Open(Path("2.asm"));
    FakeDoc& third = host.Open(Path("3.asm"));
    host.answers = {TAnswer::No, TAnswer::Cancel};
    host.session.CloseAll();
    EXPECT_TRUE(third.closed);
    EXPECT_FALSE(second.closed);
    EXPECT_FALSE(first.closed);
    EXPECT_TRUE(host.session.CloseAborted);
    EXPECT_EQ(host.log, (std::vector<std::string>{
                            "msg Close All",
                            "ask [" + Path("3.asm") + "] is modified! Do you want to save it?",
                            "ask [" + Path("2.asm") + "] is modified! Do you want to save it?"}));
    EXPECT_EQ(Tree().size(), 0u);

    // Yes saves the window asked about (not the active one) and lets it close; an unmodified
    // window closes without a question.
    host.log.clear();
    first.modified = false;
    host.answers = {TAnswer::Yes};
    host.session.CloseAll();
    EXPECT_TRUE(second.closed && first.closed);
    EXPECT_EQ(Read("2.asm"), "text");
    EXPECT_EQ(Tree().size(), 1u);
    EXPECT_FALSE(host.session.CloseAborted);
}

TEST_F(DocSessionTest, YesWithAFailedOrCancelledSaveKeepsTheWindow) {
    FakeDoc& other = host.Open(Path("o.asm"));
    FakeDoc& untitled = host.Open("Untitled", "u", DocType::TextPad);
    host.answers = {TAnswer::Yes};
    host.paths = {std::nullopt}; // Save As cancelled
    host.session.CloseAll();
    EXPECT_FALSE(untitled.closed);
    EXPECT_FALSE(other.closed); // not asked: Close All stopped
    EXPECT_TRUE(host.session.CloseAborted);

    host.answers = {TAnswer::Yes};
    host.paths = {Path("gone/u.txt")};
    EXPECT_FALSE(host.session.CloseForExit()); // a failed write stops the exit
    EXPECT_FALSE(untitled.closed || other.closed);
    EXPECT_TRUE(untitled.modified);
    EXPECT_TRUE(host.answers.empty() && host.paths.empty());
    EXPECT_EQ(Tree().size(), 0u);
}

TEST_F(DocSessionTest, ExitRunsEveryCloseQuery) {
    FakeDoc& web = host.Open("http://x/", "", DocType::Web);
    FakeDoc& doc = host.Open(Path("a.asm"));
    FakeDoc& pad = host.Open(Path("p.txt"), "p", DocType::TextPad);
    host.answers = {TAnswer::No, TAnswer::Cancel};
    EXPECT_FALSE(host.session.CloseForExit());
    EXPECT_TRUE(pad.closed);
    EXPECT_FALSE(doc.closed || web.closed);

    host.answers = {TAnswer::Yes};
    EXPECT_TRUE(host.session.CloseForExit());
    EXPECT_TRUE(doc.closed && web.closed);
    EXPECT_EQ(Read("a.asm"), "text");
}

TEST_F(DocSessionTest, OpenOffersTheLastChosenFileAndCloseTakesTheActiveWindow) {
    host.paths = {"/x/a.asm", std::nullopt};
    host.session.Open();
    host.session.Open(); // cancelled: nothing run, the last choice kept
    EXPECT_EQ(host.session.LastOpenFile, "/x/a.asm");
    EXPECT_EQ(host.log, (std::vector<std::string>{"msg Open...", "open ", "run /x/a.asm",
                                                  "msg Open...", "open /x/a.asm"}));

    host.log.clear();
    FakeDoc& active = host.Open(Path("1.asm"));
    FakeDoc& other = host.Open(Path("2.asm"));
    host.answers = {TAnswer::No};
    host.session.Close();
    EXPECT_TRUE(active.closed);
    EXPECT_FALSE(other.closed);
    other.closed = true;
    host.session.Close(); // nothing open: only the message
    EXPECT_EQ(host.log,
              (std::vector<std::string>{
                  "msg Close", "ask [" + Path("1.asm") + "] is modified! Do you want to save it?",
                  "msg Close"}));
}

TEST_F(DocSessionTest, TemplateFolderFallsBackToTheCurrentFolder) {
    cfg.DirCfg.curdir = "/cur";
    cfg.DirCfg.templatedir = Path("tpl");
    EXPECT_EQ(ide::TemplateDialogFolder(cfg), "/cur");
    std::filesystem::create_directory(Path("tpl"));
    EXPECT_EQ(ide::TemplateDialogFolder(cfg), Path("tpl"));
}

} // namespace
