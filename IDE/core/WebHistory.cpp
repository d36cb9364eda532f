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

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string NormalURL(std::string_view url) {
    constexpr std::string_view kScheme = "file:";
    if (url.substr(0, kScheme.size()) != kScheme) return std::string(url);
    std::string_view rest = url.substr(kScheme.size());
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos) return std::string(url);
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && host != "localhost") return std::string(url);
        rest.remove_prefix(slash);
    }
    if (rest.empty() || rest.front() != '/' || rest.find_first_of("?#") != std::string_view::npos)
        return std::string(url);
    std::string path;
    path.reserve(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 &&
            HexValue(rest[i + 2]) >= 0) {
            path += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
            i += 2;
        } else {
            path += rest[i];
        }
    }
    // A path cannot hold a zero byte; such an address stays as it was written.
    if (path.find('\0') != std::string::npos) return std::string(url);
    return path;
}

URLHistoryAdd AddURLHistory(std::vector<std::string>& history, std::string_view url) {
    URLHistoryAdd result;
    if (url.empty()) return result;
    const std::string normal = NormalURL(url);
    if (std::any_of(history.begin(), history.end(),
                    [&normal](const std::string& entry) { return NormalURL(entry) == normal; }))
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
    const std::string normal = NormalURL(url);
    for (const TFav& f : favorites)
        if (NormalURL(f.url) == normal) return "URL is already added [" + std::string(url) + "]!";
    *free = TFav{std::string(title), std::string(url)};
    return {};
}

} // namespace ide
