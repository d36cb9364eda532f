#include "FileTypeEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ide::Config;
using ide::TFileTypeFields;
using ide::TFileTypeGrid;

constexpr int kImageItems = 97; // "[none]" and 96 pictures

Config WithTypes(int count) {
    Config cfg;
    cfg.SetDefaultConfig("/r");
    cfg.FileTypes.resize(std::size_t(count));
    return cfg;
}

std::vector<std::string> Indexes(const TFileTypeGrid& g) {
    std::vector<std::string> out;
    for (const auto& row : g.rows) out.push_back(row.index + ":" + row.ext);
    return out;
}

TEST(FileTypeGrid, RefreshListShowsTheTableAndAnEmptyRow) {
    Config cfg;
    cfg.SetDefaultConfig("/r");
    cfg.EditorCfg.rununreg = false;
    cfg.FileTypes[1].action = 255; // no action: shown by its number
    TFileTypeGrid g;
    g.RefreshList(cfg);
    ASSERT_EQ(g.rows.size(), cfg.FileTypes.size() + 1);
    const auto& first = g.rows[0];
    EXPECT_EQ(first.index, "0");
    EXPECT_EQ(first.ext, ".ZPJ");
    EXPECT_EQ(first.type, "Project");
    EXPECT_EQ(first.image, "3");
    EXPECT_EQ(first.description, "Project File");
    EXPECT_EQ(g.rows[1].type, "255");
    EXPECT_EQ(g.rows[11].type, "DQF");
    EXPECT_TRUE(g.rows.back().index.empty());
    EXPECT_TRUE(g.rows.back().ext.empty());
    EXPECT_FALSE(g.rununreg);
}

TEST(FileTypeGrid, RowClickFillsTheFields) {
    Config cfg = WithTypes(0);
    cfg.AddFileType(".DQF", "Enc", "Encrypted", 75, "", ide::faDQF);
    cfg.AddFileType(".X", "X", "none", -1, "/bin/x", ide::faExecute);
    cfg.AddFileType(".Y", "Y", "far", 500, "", 200);
    TFileTypeGrid g;
    g.RefreshList(cfg);
    TFileTypeFields f = g.RowFields(0, kImageItems);
    EXPECT_EQ(f.typeItem, 8);
    EXPECT_EQ(f.imageItem, 76);
    EXPECT_EQ(f.description, "Encrypted");
    f = g.RowFields(1, kImageItems);
    EXPECT_EQ(f.imageItem, 0); // -1: "[none]"
    EXPECT_EQ(f.program, "/bin/x");
    f = g.RowFields(2, kImageItems);
    EXPECT_EQ(f.typeItem, 0);        // no name: the first item
    EXPECT_EQ(f.imageItem, 0);       // beyond the list
    f = g.RowFields(3, kImageItems); // the empty row
    EXPECT_EQ(f.ext, "");
    EXPECT_EQ(f.typeItem, 0);
    EXPECT_EQ(f.imageItem, 0);
}

TEST(FileTypeGrid, StoringOnTheEmptyRowAddsAType) {
    Config cfg;
    cfg.SetDefaultConfig("/r");
    const std::size_t count = cfg.FileTypes.size();
    TFileTypeGrid g;
    g.RefreshList(cfg);
    const int last = int(g.rows.size()) - 1;

    TFileTypeFields f;
    f.name = "Nameless";
    EXPECT_EQ(g.Store(last, f), "File Extension is missing!");
    EXPECT_EQ(g.rows.size(), count + 1);
    EXPECT_TRUE(g.rows.back().ext.empty());

    f = TFileTypeFields{".LST", "Listing", "List File", "", 1, 0}; // image "[none]"
    EXPECT_EQ(g.Store(last, f), "");
    ASSERT_EQ(g.rows.size(), count + 2);
    EXPECT_EQ(g.rows[std::size_t(last)].index, std::to_string(count));
    EXPECT_EQ(g.rows[std::size_t(last)].type, "Text File");
    EXPECT_EQ(g.rows[std::size_t(last)].image, "-1");
    EXPECT_TRUE(g.rows.back().index.empty());

    // Storing over a row replaces it in place.
    f = TFileTypeFields{".ZPK", "Pack", "Packed", "", 5, 71};
    EXPECT_EQ(g.Store(1, f), "");
    EXPECT_EQ(g.rows.size(), count + 2);

    g.Commit(cfg);
    ASSERT_EQ(cfg.FileTypes.size(), count + 1);
    const ide::TFileType& added = cfg.FileTypes.back();
    EXPECT_EQ(added.ext, ".LST");
    EXPECT_EQ(added.action, ide::faTextFile);
    EXPECT_EQ(added.image, -1);
    EXPECT_EQ(cfg.FileTypes[1].name, "Pack");
    EXPECT_EQ(cfg.FileTypes[1].image, 70);
}

TEST(FileTypeGrid, DeleteMovesTheRowsBelowUp) {
    Config cfg = WithTypes(0);
    for (const char* ext : {".A", ".B", ".C", ".D", ".E"}) cfg.AddFileType(ext, "", "", 0, "", 1);
    TFileTypeGrid g;
    g.RefreshList(cfg);
    EXPECT_TRUE(g.Delete(1));
    EXPECT_EQ(Indexes(g), (std::vector<std::string>{"0:.A", "1:.C", "2:.D", "3:.E", ":"}));
    EXPECT_FALSE(g.Delete(4)); // the row for adding stays
    EXPECT_FALSE(g.Delete(9));
    EXPECT_EQ(g.rows.size(), 5u);

    while (g.Delete(0)) {
    }
    EXPECT_EQ(Indexes(g), (std::vector<std::string>{":"}));
    g.Commit(cfg);
    EXPECT_TRUE(cfg.FileTypes.empty());
    EXPECT_EQ(ide::FileFilterList(cfg.FileTypes), (std::vector<std::string>{"*.*"}));
}

TEST(FileTypeGrid, CommitReadsTheTypeAndImageCells) {
    Config cfg = WithTypes(0);
    cfg.AddFileType(".Q", "q", "", 75, "", ide::faDQF);
    cfg.AddFileType(".N", "n", "", 4, "", 255); // a code without a name survives "&OK"
    cfg.AddFileType(".M", "m", "", 4, "", 12);
    cfg.EditorCfg.rununreg = true;
    TFileTypeGrid g;
    g.RefreshList(cfg);
    g.rows[0].image.clear();
    g.rows[2].type = "no such type";
    g.rununreg = false;
    g.Commit(cfg);
    ASSERT_EQ(cfg.FileTypes.size(), 3u);
    EXPECT_EQ(cfg.FileTypes[0].action, ide::faDQF);
    EXPECT_EQ(cfg.FileTypes[0].image, 0);
    EXPECT_EQ(cfg.FileTypes[1].action, 255);
    EXPECT_EQ(cfg.FileTypes[2].action, ide::faExecute);
    EXPECT_FALSE(cfg.EditorCfg.rununreg);
    EXPECT_EQ(ide::TypeCellAction("12"), 12);
    EXPECT_EQ(ide::TypeCellAction("3"), 0); // codes with a name are known by it
    EXPECT_EQ(ide::TypeCellAction("256"), 0);
    EXPECT_EQ(ide::TypeCellAction("-20"), 0);
}

TEST(FileFilterList, StarDotStarThenEveryExtension) {
    Config cfg = WithTypes(0);
    cfg.AddFileType(".ASM", "", "", 0, "", 3);
    cfg.AddFileType(".txt", "", "", 0, "", 1);
    EXPECT_EQ(ide::FileFilterList(cfg.FileTypes),
              (std::vector<std::string>{"*.*", "*.ASM", "*.txt"}));
}

} // namespace
