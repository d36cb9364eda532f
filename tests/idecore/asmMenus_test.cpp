#include "asmMenus.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Captions(const auto& entries) {
    std::vector<std::string> out;
    for (const ide::TMenuEntry& e : entries) out.push_back(e.visible ? e.caption : "-");
    return out;
}

TEST(MenuLists, WindowListShowsNineWithTheActiveOneChecked) {
    std::vector<std::string> windows;
    for (int i = 0; i < 10; ++i) windows.push_back("w" + std::to_string(i));
    const auto items = ide::WindowMenuEntries(windows);
    EXPECT_EQ(items[0].caption, "1. w0");
    EXPECT_TRUE(items[0].checked);
    EXPECT_EQ(items[8].caption, "9. w8");
    EXPECT_FALSE(items[8].checked);
    for (const auto& e : items) EXPECT_TRUE(e.visible);

    EXPECT_EQ(
        Captions(ide::WindowMenuEntries({"Untitled", "/a.asm"})),
        (std::vector<std::string>{"1. Untitled", "2. /a.asm", "-", "-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(ide::SelectWindowMessage("/a.asm"), "Select /a.asm...");
}

TEST(MenuLists, ConfigurationListsAndTheirHandlers) {
    ide::Config cfg;
    cfg.RecentFiles[0] = "/a.asm";
    cfg.RecentFiles[2] = "/c.asm"; // a gap stays a gap
    cfg.RecentProjects[1] = "/p.zpr";
    cfg.Favorites[0] = {"Home", "http://h/"};
    cfg.Favorites[1] = {"", "http://u/"};
    cfg.Favorites[2] = {"no url", ""};
    cfg.Tools[0] = {"Calc", "/bin/calc", 7};
    cfg.Tools[4] = {"", "/bin/ed", 35};
    cfg.Tools[5] = {"no path", "", 3};

    EXPECT_EQ(
        Captions(ide::RecentFileEntries(cfg)),
        (std::vector<std::string>{"1. /a.asm", "-", "3. /c.asm", "-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(Captions(ide::RecentProjectEntries(cfg)),
              (std::vector<std::string>{"-", "B. /p.zpr", "-", "-"}));
    const auto favs = Captions(ide::FavoriteEntries(cfg));
    EXPECT_EQ(std::vector<std::string>(favs.begin(), favs.begin() + 4),
              (std::vector<std::string>{"Home", "http://u/", "-", "-"}));
    const auto tools = ide::ToolEntries(cfg);
    EXPECT_EQ(tools[0].caption, "Calc");
    EXPECT_EQ(tools[0].image, 7);
    EXPECT_EQ(tools[4].caption, "/bin/ed");
    EXPECT_FALSE(tools[5].visible);

    EXPECT_EQ(ide::RecentFileTarget(cfg, 3), "/c.asm");
    EXPECT_EQ(ide::RecentProjectTarget(cfg, 2), "/p.zpr");
    EXPECT_EQ(ide::FavoriteTarget(cfg, 2), "http://u/");
    EXPECT_EQ(ide::ToolTarget(cfg, 5), "/bin/ed");
    for (int k : {0, 2, 10, -1}) EXPECT_FALSE(ide::RecentFileTarget(cfg, k)) << k;
    for (int k : {0, 1, 5}) EXPECT_FALSE(ide::RecentProjectTarget(cfg, k)) << k;
    EXPECT_FALSE(ide::FavoriteTarget(cfg, 3));
    EXPECT_FALSE(ide::FavoriteTarget(cfg, 16));
    EXPECT_FALSE(ide::ToolTarget(cfg, 6));
    EXPECT_FALSE(ide::ToolTarget(cfg, 16));
}

TEST(MenuLists, AddToFavorites) {
    using R = ide::TAddFavoriteResult;
    ide::Config cfg;
    cfg.Favorites[0] = {"A", "http://a/"};
    cfg.Favorites[2] = {"C", "http://c/"};

    EXPECT_EQ(ide::AddToFavorites(cfg, false, "T", "http://new/").result, R::NotWeb);
    EXPECT_EQ(ide::AddToFavorites(cfg, true, "T", "").result, R::NoAddress);
    const auto dup = ide::AddToFavorites(cfg, true, "T", "http://c/");
    EXPECT_EQ(dup.result, R::Duplicate);
    EXPECT_EQ(dup.error, "URL is already added [http://c/]!");
    for (const ide::TFav& f : cfg.Favorites) EXPECT_NE(f.title, "T");

    // The emptied middle slot is filled first; an address differing only in case is new.
    EXPECT_EQ(ide::AddToFavorites(cfg, true, "T", "HTTP://A/").result, R::Added);
    EXPECT_EQ(cfg.Favorites[1].title, "T");
    EXPECT_EQ(cfg.Favorites[1].url, "HTTP://A/");

    // A local page stored as a "file:" URL is the path the web window reports.
    cfg.Favorites[3] = {"Help", "file:///opt/help/page%201.html"};
    const auto local = ide::AddToFavorites(cfg, true, "Help", "/opt/help/page 1.html");
    EXPECT_EQ(local.result, R::Duplicate);
    EXPECT_EQ(local.error, "URL is already added [/opt/help/page 1.html]!");
    EXPECT_EQ(ide::AddToFavorites(cfg, true, "T", "file:///opt/help/page%201.html").result,
              R::Duplicate);

    for (ide::TFav& f : cfg.Favorites)
        if (f.url.empty()) f = {"x", "http://x/"};
    const auto full = ide::AddToFavorites(cfg, true, "T", "http://a/"); // also a duplicate
    EXPECT_EQ(full.result, R::ListFull);
    EXPECT_EQ(full.error, "Favorite List is full!");
}

} // namespace
