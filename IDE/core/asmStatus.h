// The main window's status loop and control refresh without the window: the 100 ms tick's
// counters, the texts of the status panels and which commands the active document allows.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace ide {

inline constexpr int MessageHold = 20; // ticks a status message stays
inline constexpr std::string_view ReadyText = "Ready";
inline constexpr std::int32_t kTimerInterval = 100; // milliseconds per tick

// Type codes of the active document window.
enum class DocType : int {
    None = 0,
    TextPad = 1,
    Web = 2,
    Hex = 3,
    Picture = 4,
    Source = 5,
    Library = 6,
};

// Counters of the status tick. The window calls NewMessage whenever it writes a message, Tick on
// every timer event, and RefreshDone at the end of UpdateControls.
class StatusTicker {
  public:
    struct TickResult {
        bool showReady = false; // write ReadyText into the message panel
        bool refresh = false;   // run UpdateControls now
    };

    void NewMessage() { messageTicks_ = MessageHold; }
    void RequestRefresh() { refreshRequested_ = true; }
    void RefreshDone() { refreshRequested_ = false; }
    bool RefreshRequested() const { return refreshRequested_; }
    std::int32_t MessageTicks() const { return messageTicks_; }

    // One timer tick: counts down the shown message (the Ready text follows when it runs
    // out) and, every updinterval milliseconds (0: never), asks for a refresh of the controls.
    TickResult Tick(std::int32_t updinterval);

  private:
    std::int32_t messageTicks_ = 0;
    std::int64_t accumulator_ = 0; // wide enough for any interval
    bool refreshRequested_ = false;
};

// Panel 0: the locale's long time format, first five characters.
std::string ClockText(const std::tm& now);
// Panel 1: the locale's short date format.
std::string DateText(const std::tm& now);

// The key-state bar's panels 0-3. Insert shows "Overwrite" while toggled or held down.
std::array<std::string, 4> LockKeyTexts(bool caps, bool num, bool scroll, bool insertToggled,
                                        bool insertHeld);

// "Line: %3d   Column: %3d", both counted from 1.
std::string LineColumnText(std::int64_t line, std::int64_t column);
// Hex viewer column labels: 0 and 17 "---", 1-16 "+00".."+0F"; any other column "---".
std::string_view HexColumnLabel(int column);
// "Column: " + label + "   Offset: " + 8 upper-case hex digits of (row-1)*16+(column-1),
// computed on 32 bits.
std::string HexPositionText(std::int64_t row, std::int64_t column);
// "Size: WxH", or "[No Image Loaded]" for an untitled picture window.
std::string PictureSizeText(std::int64_t width, std::int64_t height, std::string_view caption);

// What UpdateControls needs to know of the active document window. Fields not used by its
// type are ignored.
struct TDocState {
    DocType type = DocType::None;
    bool modified = false;  // TextPad, source
    bool saved = true;      // library
    bool selection = false; // selection not empty
    bool canUndo = false;
    bool canRedo = false;
    bool canPaste = false; // clipboard holds text / the editor can paste
    bool canBack = false;  // web
    bool canForward = false;
    std::int64_t line = 1; // caret, from 1 (TextPad, source)
    std::int64_t column = 1;
    std::int64_t hexRow = 0; // current grid cell (hex viewer)
    std::int64_t hexColumn = 0;
    std::int64_t pictureWidth = 0;
    std::int64_t pictureHeight = 0;
    std::string caption;
};

// The message bar's panels 3 and 4 for the active document.
struct TStatusPanels {
    std::string modified; // panel 3
    std::string position; // panel 4
};
TStatusPanels StatusPanelTexts(const TDocState& doc);

// Enabled states of the main menu, the tool buttons and the document's popup menu.
struct TCommandStates {
    // File
    bool close = false, closeAll = false;
    bool save = false, saveAs = false, saveAsTemplate = false, print = false;
    // Edit (the TextPad's and source window's popup items take the same values)
    bool undo = false, redo = false, cut = false, copy = false, del = false, paste = false;
    bool selectAll = false, find = false, replace = false;
    // Web
    bool goBack = false, goForward = false, stop = false, refresh = false, goHome = false;
    bool searchWeb = false, addToFavorites = false;
    // Tool buttons by their hints
    bool btnSave = false, btnPrint = false, btnFind = false;
    bool btnUndo = false, btnRedo = false, btnCut = false, btnCopy = false, btnPaste = false,
         btnDelete = false;
    bool btnBack = false, btnForward = false, btnStop = false, btnRefresh = false, btnHome = false,
         btnSearchWeb = false;

    bool operator==(const TCommandStates&) const = default;
};
TCommandStates CommandStates(const TDocState& doc);

} // namespace ide
