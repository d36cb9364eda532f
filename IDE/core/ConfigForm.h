// The configuration dialog without its window: every control's value, copied from the
// configuration when the dialog opens and back on "&OK", with the controls' limits; the tools
// and favourites grids with their edit boxes; the file-filter dialog's commit.
#pragma once

#include "asmCfg.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ide {

struct TProject;

// Typing limit of the folder fields and of the file-filter dialog's fields.
inline constexpr int kFieldLength = 255;
// "Force Updating": 0-60000 ms in steps of 100.
inline constexpr std::int32_t kUpdIntervalMax = 60000;
inline constexpr std::int32_t kUpdIntervalStep = 100;
// Passes of the secure delete.
inline constexpr std::int32_t kRealDelMin = 1;
inline constexpr std::int32_t kRealDelMax = 10;
// Items of the thread and build-speed lists; a value outside shows (and stores) "Normal".
inline constexpr int kLevelCount = 6;
inline constexpr int kNormalLevel = 2;

// "Lowest", "Lower than Normal", "Normal", "Faster than Normal", "Fast", "Real-Time".
std::string_view LevelName(int level);

// The typing limit a field gets for text: limit, or the length of a longer text, so that
// opening the dialog and pressing "&OK" never cuts a value stored before.
int FieldLimit(std::string_view text, int limit = kFieldLength);

// One row of the tools grid: the image cell holds the image number as decimal text.
struct TToolRow {
    std::string name;
    std::string path;
    std::string image;
};

struct TFavRow {
    std::string title;
    std::string url;
};

// The controls of TfrmConfig, page by page.
struct TConfigForm {
    // "Folders"
    std::string rootdir, idsdir, edsdir, templatedir, tempdir, helpdir, tooldir, projdir;
    // "IDE"
    std::int32_t mainx = 0, mainy = 0, mainw = 0, mainh = 0;
    bool mainmax = false;
    std::int32_t prew = 0, preh = 0;
    std::string hpage;
    std::int32_t updinterval = 0;
    int threadlv = kNormalLevel;
    std::int32_t realdelcnt = kRealDelMin;
    // "Build"
    bool pmode = false;
    std::string ids, eds;
    bool autostart = false;
    int asmspeed = kNormalLevel;
    bool displine = false;
    bool usecmd = false;
    std::string asmpath, asmparams;
    bool asmdatafiles = false;
    std::string asmspacechr; // one character
    std::string oswitch;
    // "Printer": source pads, then text pads
    std::int32_t cprintl = 0, cprintt = 0, cprintr = 0, cprintb = 0;
    std::int32_t printl = 0, printt = 0, printr = 0, printb = 0;
    // "Tools", "Favorites": grid rows 1-15
    std::array<TToolRow, kToolCount> tools;
    std::array<TFavRow, kFavoriteCount> favorites;
};

// SetConfig: every field into its control. Values outside a control's range show as the
// control can hold them: the interval and the passes clamped, a level outside the list as
// "Normal"; the space character is its first character.
TConfigForm ConfigToForm(const Config& cfg);
// "&OK": every control back into its field, within the same limits; an empty space character
// stores " " and an image cell that is not a number stores the image of an empty tool.
void FormToConfig(const TConfigForm& form, Config& cfg);
// The printer page's eight values from the configuration ("Set Default").
void PrintMarginsToForm(const TEditorCfg& editor, TConfigForm& form);

// The image number of a tools-grid cell.
std::int32_t ToolImage(std::string_view cell);

// "Store Tool" / "&Remove" and the image list's change on grid row (0-14); a row outside does
// nothing. Removing empties name and path and sets the image of an empty tool.
void StoreTool(TConfigForm& form, int row, std::string_view name, std::string_view path,
               std::int32_t image);
void RemoveTool(TConfigForm& form, int row);
void SetToolImage(TConfigForm& form, int row, std::int32_t image);
void StoreFavorite(TConfigForm& form, int row, std::string_view title, std::string_view url);
void RemoveFavorite(TConfigForm& form, int row);

// The file-filter dialog's "&OK": each field that differs from the project's value (exact
// comparison) replaces it. True when anything changed, so the project is modified.
bool ApplyFileFilters(TProject& project, std::string_view fileFilters, std::string_view exeFilters,
                      std::string_view defext);

} // namespace ide
