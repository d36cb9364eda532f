#include "WebHistory.h"

#include <algorithm>

namespace ide {

std::string ProgressText(std::int64_t progress, std::int64_t maximum) {
    if (progress == 0 || maximum <= 0) return "100%";
    // 128 bits hold progress x 100 for every 64-bit progress.
    __extension__ using Wide = __int128;
    const Wide quotient = Wide{progress} * 100 / Wide{maximum};
    if (quotient < 0 || quotient > 100) return "100%";
    return std::to_string(static_cast<int>(quotient)) + "%";
}

URLHistoryAdd AddURLHistory(std::vector<std::string>& history, std::string_view url) {
    URLHistoryAdd result;
    if (url.empty() || std::find(history.begin(), history.end(), url) != history.end())
        return result;
    if (history.size() >= kURLHistoryCap) {
        result.dropped = history.size() - kURLHistoryCap + 1;
        history.erase(history.begin(),
                      history.begin() + static_cast<std::ptrdiff_t>(result.dropped));
    }
    history.emplace_back(url);
    result.added = true;
    return result;
}

std::string AddFavorite(std::array<TFav, kFavoriteCount>& favorites, std::string_view title,
                        std::string_view url) {
    auto free = std::find_if(favorites.begin(), favorites.end(),
                             [](const TFav& f) { return f.url.empty(); });
    if (free == favorites.end()) return "Favorite List is full!";
    if (url.empty()) return {};
    for (const TFav& f : favorites)
        if (f.url == url) return "URL is already added [" + std::string(url) + "]!";
    *free = TFav{std::string(title), std::string(url)};
    return {};
}

} // namespace ide
