#include "asmMenus.h"

#include "WebHistory.h"

namespace ide {

namespace {

// "1. " .. "9. "
std::string Numbered(int k, std::string_view text) {
    return std::to_string(k) + ". " + std::string(text);
}

template <std::size_t N>
std::optional<std::string> Entry(const std::array<std::string, N>& list, int k) {
    if (k < 1 || k > int(N) || list[std::size_t(k - 1)].empty()) return std::nullopt;
    return list[std::size_t(k - 1)];
}

} // namespace

std::array<TMenuEntry, kWindowMenuCount>
WindowMenuEntries(const std::vector<std::string>& captionsActiveFirst) {
    std::array<TMenuEntry, kWindowMenuCount> items;
    for (int k = 1; k <= kWindowMenuCount && k <= int(captionsActiveFirst.size()); ++k) {
        TMenuEntry& e = items[std::size_t(k - 1)];
        e.visible = true;
        e.caption = Numbered(k, captionsActiveFirst[std::size_t(k - 1)]);
        e.checked = k == 1;
    }
    return items;
}

std::array<TMenuEntry, kRecentFileCount> RecentFileEntries(const Config& cfg) {
    std::array<TMenuEntry, kRecentFileCount> items;
    for (int k = 1; k <= kRecentFileCount; ++k) {
        const std::string& path = cfg.RecentFiles[std::size_t(k - 1)];
        if (!path.empty()) items[std::size_t(k - 1)] = {true, Numbered(k, path)};
    }
    return items;
}

std::array<TMenuEntry, kRecentProjectCount> RecentProjectEntries(const Config& cfg) {
    std::array<TMenuEntry, kRecentProjectCount> items;
    for (int k = 1; k <= kRecentProjectCount; ++k) {
        const std::string& path = cfg.RecentProjects[std::size_t(k - 1)];
        const char letter = char('A' + k - 1);
        if (!path.empty()) items[std::size_t(k - 1)] = {true, std::string(1, letter) + ". " + path};
    }
    return items;
}

std::array<TMenuEntry, kFavoriteCount> FavoriteEntries(const Config& cfg) {
    std::array<TMenuEntry, kFavoriteCount> items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TFav& fav = cfg.Favorites[i];
        if (!fav.url.empty()) items[i] = {true, fav.title.empty() ? fav.url : fav.title};
    }
    return items;
}

std::array<TMenuEntry, kToolCount> ToolEntries(const Config& cfg) {
    std::array<TMenuEntry, kToolCount> items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TTool& tool = cfg.Tools[i];
        if (!tool.path.empty())
            items[i] = {true, tool.name.empty() ? tool.path : tool.name, false, tool.image};
    }
    return items;
}

std::string SelectWindowMessage(std::string_view caption) {
    return "Select " + std::string(caption) + "...";
}

std::optional<std::string> RecentFileTarget(const Config& cfg, int k) {
    return Entry(cfg.RecentFiles, k);
}

std::optional<std::string> RecentProjectTarget(const Config& cfg, int k) {
    return Entry(cfg.RecentProjects, k);
}

std::optional<std::string> FavoriteTarget(const Config& cfg, int k) {
    if (k < 1 || k > kFavoriteCount) return std::nullopt;
    const std::string& url = cfg.Favorites[std::size_t(k - 1)].url;
    if (url.empty()) return std::nullopt;
    return url;
}

std::optional<std::string> ToolTarget(const Config& cfg, int k) {
    if (k < 1 || k > kToolCount) return std::nullopt;
    const std::string& path = cfg.Tools[std::size_t(k - 1)].path;
    if (path.empty()) return std::nullopt;
    return path;
}

TAddFavorite AddToFavorites(Config& cfg, bool webActive, std::string_view title,
                            std::string_view url) {
    if (!webActive) return {};
    TFav* slot = nullptr;
    for (TFav& fav : cfg.Favorites) {
        if (fav.url.empty()) {
            slot = &fav;
            break;
        }
    }
    if (!slot) return {TAddFavoriteResult::ListFull, "Favorite List is full!"};
    if (url.empty()) return {TAddFavoriteResult::NoAddress, {}};
    // A page stored as a "file:" URL is the same page as its path.
    const std::string normal = NormalURL(url);
    for (const TFav& fav : cfg.Favorites) {
        if (NormalURL(fav.url) == normal)
            return {TAddFavoriteResult::Duplicate,
                    "URL is already added [" + std::string(url) + "]!"};
    }
    slot->title = std::string(title);
    slot->url = std::string(url);
    return {TAddFavoriteResult::Added, {}};
}

} // namespace ide
