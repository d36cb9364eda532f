// What the web windows keep without a browser: the progress panel's text and the URL history
// behind the main window's address box.
#pragma once

#include "asmCfg.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ide {

// Most addresses the history holds: as many as the URL file's reader takes back, so that a
// saved history always loads again.
inline constexpr std::size_t kURLHistoryCap = 65536;

// The progress panel: progress x 100 / maximum (toward zero) + "%" while a download reports
// progress below its maximum; "100%" for progress 0, a maximum of 0 or less, and a quotient
// below 0 or above 100. No input overflows.
std::string ProgressText(std::int64_t progress, std::int64_t maximum);

// The one form in which addresses are shown and compared: a "file:" URL of this machine (no
// host, or "localhost") without query or fragment becomes its path, percent escapes decoded, as
// the web window reports local pages; any other text is kept as it is. The scheme is taken as
// the browser writes it, in small letters: letter case counts elsewhere.
std::string NormalURL(std::string_view url);

struct URLHistoryAdd {
    bool added = false;      // the address is the history's new last entry
    std::size_t dropped = 0; // oldest entries that made room for it
};

// A completed document's address: appended when it is not empty and no entry equals it in
// the normal form (letter case counts). At the cap the oldest entry makes room.
URLHistoryAdd AddURLHistory(std::vector<std::string>& history, std::string_view url);

// "Add To Favorites" with the page's title and address: stored in the first favourite without
// a URL, unless one holds the same address in the normal form. Returns the error box's text
// ("Favorite List is full!", "URL is already added [" address "]!"), or empty when stored or when
// the address is empty.
std::string AddFavorite(std::array<TFav, kFavoriteCount>& favorites, std::string_view title,
                        std::string_view url);

} // namespace ide
