#include "asmStatus.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ide::DocType;
using ide::StatusTicker;

TEST(StatusTicker, MessageHoldsTwentyTicksAndRestartsOnANewMessage) {
    StatusTicker t;
    t.NewMessage();
    for (int i = 1; i < ide::MessageHold; ++i) EXPECT_FALSE(t.Tick(0).showReady) << i;
    EXPECT_TRUE(t.Tick(0).showReady);
    EXPECT_FALSE(t.Tick(0).showReady); // "Ready" is written once

    t.NewMessage();
    for (int i = 0; i < 10; ++i) t.Tick(0);
    t.NewMessage(); // a second message within the hold restarts the count
    for (int i = 1; i < ide::MessageHold; ++i) EXPECT_FALSE(t.Tick(0).showReady) << i;
    EXPECT_TRUE(t.Tick(0).showReady);
}

TEST(StatusTicker, UpdateIntervalForcesRefreshes) {
    struct Case {
        int interval;
        std::vector<bool> refreshes; // per tick, RefreshDone after each refresh
    };
    const Case cases[] = {
        {0, {false, false, false, false, false, false}},
        {250, {false, false, true, false, false, true}},
        {100, {true, true, true}},
        {-5, {true, true}}, // a nonsense stored value refreshes every tick
    };
    for (const Case& c : cases) {
        StatusTicker t;
        for (std::size_t i = 0; i < c.refreshes.size(); ++i) {
            EXPECT_EQ(t.Tick(c.interval).refresh, c.refreshes[i]) << c.interval << " tick " << i;
            t.RefreshDone();
        }
    }
    StatusTicker t; // a handler's request runs on the next tick and stays until done
    t.RequestRefresh();
    EXPECT_TRUE(t.Tick(0).refresh);
    EXPECT_TRUE(t.Tick(0).refresh);
    t.RefreshDone();
    EXPECT_FALSE(t.Tick(0).refresh);
}

TEST(StatusTexts, PanelTexts) {
    EXPECT_EQ(ide::LineColumnText(7, 12), "Line:   7   Column:  12");
    EXPECT_EQ(ide::LineColumnText(12345, 1), "Line: 12345   Column:   1");
    EXPECT_EQ(ide::HexPositionText(3, 5), "Column: +04   Offset: 00000024");
    EXPECT_EQ(ide::HexPositionText(1, 17), "Column: ---   Offset: 00000010");
    EXPECT_EQ(ide::HexPositionText(1, 0), "Column: ---   Offset: FFFFFFFF");
    EXPECT_EQ(ide::HexPositionText(268435457, 1), "Column: +00   Offset: 00000000"); // 32 bits
    EXPECT_EQ(ide::HexColumnLabel(16), "+0F");
    EXPECT_EQ(ide::HexColumnLabel(99), "---");
    EXPECT_EQ(ide::PictureSizeText(640, 480, "/tmp/a.bmp"), "Size: 640x480");
    EXPECT_EQ(ide::PictureSizeText(0, 0, "Untitled"), "[No Image Loaded]");

    EXPECT_EQ(ide::LockKeyTexts(true, false, false, false, false),
              (std::array<std::string, 4>{"CAPS", "", "", "Insert"}));
    EXPECT_EQ(ide::LockKeyTexts(false, true, true, false, true),
              (std::array<std::string, 4>{"", "NUM", "SCROLL", "Overwrite"}));
    EXPECT_EQ(ide::LockKeyTexts(false, false, false, true, false)[3], "Overwrite");

    std::tm tm{};
    tm.tm_hour = 9;
    tm.tm_min = 5;
    tm.tm_sec = 7;
    tm.tm_mday = 3;
    tm.tm_mon = 1;
    tm.tm_year = 126;
    EXPECT_EQ(ide::ClockText(tm), "09:05"); // the C locale's long time format is HH:MM:SS
    EXPECT_EQ(ide::DateText(tm), "02/03/26");
}

TEST(StatusTexts, PanelsByWindowType) {
    struct Case {
        ide::TDocState doc;
        std::string modified, position;
    };
    auto doc = [](DocType type) {
        ide::TDocState d;
        d.type = type;
        d.modified = true;
        d.saved = false;
        d.line = 2;
        d.column = 3;
        d.hexRow = 3;
        d.hexColumn = 5;
        d.pictureWidth = 4;
        d.pictureHeight = 5;
        d.caption = "/p.bmp";
        return d;
    };
    const Case cases[] = {
        {doc(DocType::None), "", ""},
        {doc(DocType::TextPad), "Modified", "Line:   2   Column:   3"},
        {doc(DocType::Source), "Modified", "Line:   2   Column:   3"},
        {doc(DocType::Web), "", ""},
        {doc(DocType::Hex), "", "Column: +04   Offset: 00000024"},
        {doc(DocType::Picture), "", "Size: 4x5"},
        {doc(DocType::Library), "Modified", ""},
    };
    for (const Case& c : cases) {
        const ide::TStatusPanels p = ide::StatusPanelTexts(c.doc);
        EXPECT_EQ(p.modified, c.modified) << int(c.doc.type);
        EXPECT_EQ(p.position, c.position) << int(c.doc.type);
    }
    ide::TDocState saved = doc(DocType::Library);
    saved.saved = true;
    EXPECT_EQ(ide::StatusPanelTexts(saved).modified, "");
    ide::TDocState clean = doc(DocType::Source);
    clean.modified = false;
    EXPECT_EQ(ide::StatusPanelTexts(clean).modified, "");
}

TEST(CommandStates, TableByWindowType) {
    // Every flag of the document on: the table alone decides what is enabled.
    auto all = [](DocType type) {
        ide::TDocState d;
        d.type = type;
        d.selection = d.canUndo = d.canRedo = d.canPaste = d.canBack = d.canForward = true;
        return ide::CommandStates(d);
    };
    ide::TCommandStates off;
    EXPECT_EQ(all(DocType::None), off);

    ide::TCommandStates closable = off;
    closable.close = closable.closeAll = true;
    EXPECT_EQ(all(DocType::Hex), closable);
    EXPECT_EQ(all(DocType::Picture), closable);
    EXPECT_EQ(all(DocType::Library), off);

    ide::TCommandStates text = closable;
    text.save = text.saveAs = text.saveAsTemplate = text.print = true;
    text.undo = text.redo = text.cut = text.copy = text.del = text.paste = true;
    text.selectAll = text.find = true;
    text.btnSave = text.btnPrint = text.btnFind = true;
    text.btnUndo = text.btnRedo = text.btnCut = text.btnCopy = text.btnPaste = text.btnDelete =
        true;
    EXPECT_EQ(all(DocType::TextPad), text);
    text.replace = true;
    EXPECT_EQ(all(DocType::Source), text);

    ide::TCommandStates web = closable;
    web.goBack = web.goForward = web.stop = web.refresh = web.goHome = web.searchWeb =
        web.addToFavorites = true;
    web.btnBack = web.btnForward = web.btnStop = web.btnRefresh = web.btnHome = web.btnSearchWeb =
        true;
    EXPECT_EQ(all(DocType::Web), web);
}

TEST(CommandStates, EditingItemsFollowTheDocument) {
    for (DocType type : {DocType::TextPad, DocType::Source}) {
        ide::TDocState d;
        d.type = type;
        d.canRedo = true; // only redo and paste available, nothing selected
        d.canPaste = true;
        const ide::TCommandStates s = ide::CommandStates(d);
        EXPECT_FALSE(s.undo || s.btnUndo || s.cut || s.btnCut || s.copy || s.del || s.btnDelete);
        EXPECT_TRUE(s.redo && s.btnRedo && s.paste && s.btnPaste && s.save && s.find);
    }
    ide::TDocState w;
    w.type = DocType::Web;
    w.canForward = true;
    const ide::TCommandStates s = ide::CommandStates(w);
    EXPECT_FALSE(s.goBack || s.btnBack);
    EXPECT_TRUE(s.goForward && s.btnForward);
}

} // namespace
