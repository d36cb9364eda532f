#include "WebHistory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using ide::AddURLHistory;
using ide::kURLHistoryCap;
using ide::ProgressText;

TEST(ProgressText, PercentOrFullForEveryInput) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const struct {
        std::int64_t progress, maximum;
        const char* text;
    } cases[] = {
        {50, 200, "25%"},
        {1, 3, "33%"},
        {200, 200, "100%"},
        {0, 200, "100%"},
        {300, 200, "100%"},
        {-1, 100, "100%"},
        {-1, 200, "0%"}, // -0.5 rounds toward zero: not
                         // negative
        {5, 0, "100%"},
        {5, -3, "100%"},
        {kMax, kMax, "100%"},
        {kMax / 2, kMax, "49%"},
        {kMax, 1, "100%"},
        {kMin, kMax, "100%"},
        {kMin, 1, "100%"},
        {1, kMax, "0%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressText(c.progress, c.maximum), c.text) << c.progress << " of " << c.maximum;
}

TEST(URLHistory, AddsEachExactAddressOnce) {
    std::vector<std::string> history{"about:blank"};
    EXPECT_TRUE(AddURLHistory(history, "file:///help/index.html").added);
    EXPECT_FALSE(AddURLHistory(history, "file:///help/index.html").added);
    EXPECT_FALSE(AddURLHistory(history, "about:blank").added);
    EXPECT_FALSE(AddURLHistory(history, "").added);
    // Letter case counts.
    EXPECT_TRUE(AddURLHistory(history, "FILE:///help/index.html").added);
    EXPECT_EQ(history, (std::vector<std::string>{"about:blank", "file:///help/index.html",
                                                 "FILE:///help/index.html"}));
}

TEST(NormalURL, LocalFileURLsBecomeTheirPaths) {
    const struct {
        const char* url;
        const char* normal;
    } cases[] = {
        {"file:///help/page.html", "/help/page.html"},
        {"file://localhost/help/page.html", "/help/page.html"},
        {"file:/help/page.html", "/help/page.html"},
        {"file:///my%20help/%C3%9Cber.html", "/my help/\xC3\x9C"
                                             "ber.html"},
        {"file:///a/100%25.html", "/a/100%.html"},
        {"file:///a/%zz%4", "/a/%zz%4"}, // not an escape: kept
        {"/help/page.html", "/help/page.html"},
        // Not a path of this machine, or more than a path: kept as written.
        {"file://server/share/page.html", "file://server/share/page.html"},
        {"file:///help/page.html#part", "file:///help/page.html#part"},
        {"file:///help/page.html?q=1", "file:///help/page.html?q=1"},
        {"file:///a/%00b", "file:///a/%00b"},
        {"file:page.html", "file:page.html"},
        {"file://", "file://"},
        {"FILE:///help/page.html", "FILE:///help/page.html"},
        {"https://zelto.example.org/a%20b", "https://zelto.example.org/a%20b"},
        {"about:blank", "about:blank"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ide::NormalURL(c.url), c.normal) << c.url;
}

TEST(URLHistory, ALocalPageOnceWhetherURLOrPath) {
    std::vector<std::string> history{"file:///help/index.html"};
    EXPECT_FALSE(AddURLHistory(history, "/help/index.html").added);
    EXPECT_TRUE(AddURLHistory(history, "/help/two.html").added);
    EXPECT_FALSE(AddURLHistory(history, "file://localhost/help/two.html").added);
    EXPECT_EQ(history, (std::vector<std::string>{"file:///help/index.html", "/help/two.html"}));
}

TEST(URLHistory, TheOldestEntryMakesRoomAtTheCap) {
    std::vector<std::string> history;
    for (std::size_t i = 0; i < kURLHistoryCap; ++i) history.push_back("u" + std::to_string(i));
    auto add = AddURLHistory(history, "new");
    EXPECT_TRUE(add.added);
    EXPECT_EQ(add.dropped, 1u);
    ASSERT_EQ(history.size(), kURLHistoryCap);
    EXPECT_EQ(history.front(), "u1");
    EXPECT_EQ(history.back(), "new");
    // An address already there changes nothing, even at the cap.
    add = AddURLHistory(history, "u5");
    EXPECT_FALSE(add.added);
    EXPECT_EQ(add.dropped, 0u);

    // A longer list (built in memory) comes down to the cap.
    history.insert(history.begin(), {"a", "b", "c"});
    add = AddURLHistory(history, "newer");
    EXPECT_EQ(add.dropped, 4u);
    EXPECT_EQ(history.size(), kURLHistoryCap);
    EXPECT_EQ(history.front(), "u2");
}

} // namespace

namespace {

TEST(Favorites, FirstFreeSlotAndNoDuplicate) {
    std::array<ide::TFav, ide::kFavoriteCount> favs{};
    favs[0] = {"A", "https://a.example/"};
    EXPECT_EQ(ide::AddFavorite(favs, "B", "https://b.example/"), "");
    EXPECT_EQ(favs[1].title, "B");
    EXPECT_EQ(ide::AddFavorite(favs, "A again", "https://a.example/"),
              "URL is already added [https://a.example/]!");
    EXPECT_EQ(ide::AddFavorite(favs, "Case", "https://A.example/"), ""); // case counts
    EXPECT_EQ(ide::AddFavorite(favs, "None", ""), "");
    EXPECT_EQ(favs[3].url, "");
    for (auto& f : favs)
        if (f.url.empty()) f = {"x", "https://x.example/" + f.title};
    favs[14].url = "https://last.example/";
    EXPECT_EQ(ide::AddFavorite(favs, "Full", "https://full.example/"), "Favorite List is full!");

    // A stored "file:" URL and the path the window reports are one page.
    favs = {};
    favs[0] = {"Page", "file:///help/my%20page.html"};
    EXPECT_EQ(ide::AddFavorite(favs, "Page", "/help/my page.html"),
              "URL is already added [/help/my page.html]!");
}

} // namespace
