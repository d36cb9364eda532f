// The numbered lists of the Window, Reopen, Favorites and Tools menus, built from the
// configuration lists, and what choosing an entry does.
#pragma once

#include "asmCfg.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ide {

inline constexpr int kWindowMenuCount = 9;

struct TMenuEntry {
    bool visible = false;
    std::string caption;
    bool checked = false;
    std::int32_t image = -1; // tools only; -1 keeps the item's design image
};

// Win1..Win9 from the document windows' captions in child order, the active one first.
std::array<TMenuEntry, kWindowMenuCount>
WindowMenuEntries(const std::vector<std::string>& captionsActiveFirst);
std::array<TMenuEntry, kRecentFileCount> RecentFileEntries(const Config& cfg);       // rec11..
std::array<TMenuEntry, kRecentProjectCount> RecentProjectEntries(const Config& cfg); // recp11..
std::array<TMenuEntry, kFavoriteCount> FavoriteEntries(const Config& cfg);           // Fav1..
std::array<TMenuEntry, kToolCount> ToolEntries(const Config& cfg);                   // ool1..

// Handlers, entry k counted from 1. Each gives what to act on, or nothing for an entry that
// is empty or out of range.
// Win k: NewMessage with this text, then bring window k (child order, active first) to front.
std::string SelectWindowMessage(std::string_view caption);
std::optional<std::string> RecentFileTarget(const Config& cfg, int k);    // RunFile
std::optional<std::string> RecentProjectTarget(const Config& cfg, int k); // OpenProject
std::optional<std::string> FavoriteTarget(const Config& cfg, int k);      // GoURL
std::optional<std::string> ToolTarget(const Config& cfg, int k);          // RunFile

// "Add To Favorites" after its message. The window passes whether a web window is active
// and, when it is, that page's title and address.
enum class TAddFavoriteResult { NotWeb, ListFull, NoAddress, Duplicate, Added };
struct TAddFavorite {
    TAddFavoriteResult result = TAddFavoriteResult::NotWeb;
    std::string error; // error box text for ListFull and Duplicate
};
TAddFavorite AddToFavorites(Config& cfg, bool webActive, std::string_view title,
                            std::string_view url);

} // namespace ide
