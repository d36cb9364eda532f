#include "asmStatus.h"

#include "asmProj.h"

#include <cinttypes>
#include <cstdio>

namespace ide {

StatusTicker::TickResult StatusTicker::Tick(std::int32_t updinterval) {
    TickResult result;
    if (messageTicks_ > 0) {
        --messageTicks_;
        result.showReady = messageTicks_ == 0;
    }
    if (updinterval != 0) {
        accumulator_ += kTimerInterval;
        if (accumulator_ >= updinterval) {
            accumulator_ = 0;
            refreshRequested_ = true;
        }
    }
    result.refresh = refreshRequested_;
    return result;
}

namespace {

std::string FormatTime(const char* format, const std::tm& now) {
    char buf[128];
    std::size_t n = std::strftime(buf, sizeof buf, format, &now);
    return std::string(buf, n);
}

} // namespace

std::string ClockText(const std::tm& now) {
    return FormatTime("%X", now).substr(0, 5);
}

std::string DateText(const std::tm& now) {
    return FormatTime("%x", now);
}

std::array<std::string, 4> LockKeyTexts(bool caps, bool num, bool scroll, bool insertToggled,
                                        bool insertHeld) {
    return {caps ? "CAPS" : "", num ? "NUM" : "", scroll ? "SCROLL" : "",
            insertToggled || insertHeld ? "Overwrite" : "Insert"};
}

std::string LineColumnText(std::int64_t line, std::int64_t column) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "Line: %3" PRId64 "   Column: %3" PRId64, line, column);
    return buf;
}

std::string_view HexColumnLabel(int column) {
    static constexpr std::array<std::string_view, 18> kLabels = {
        "---", "+00", "+01", "+02", "+03", "+04", "+05", "+06", "+07",
        "+08", "+09", "+0A", "+0B", "+0C", "+0D", "+0E", "+0F", "---"};
    if (column < 0 || column >= int(kLabels.size())) return kLabels[0];
    return kLabels[std::size_t(column)];
}

std::string HexPositionText(std::int64_t row, std::int64_t column) {
    // Unsigned arithmetic wraps like the 32-bit original without undefined behaviour.
    const std::uint32_t offset = (std::uint32_t(row) - 1u) * 16u + (std::uint32_t(column) - 1u);
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08" PRIX32, offset);
    const int label = column >= 0 && column <= 17 ? int(column) : -1;
    return "Column: " + std::string(HexColumnLabel(label)) + "   Offset: " + hex;
}

std::string PictureSizeText(std::int64_t width, std::int64_t height, std::string_view caption) {
    if (caption == kUntitledProject) return "[No Image Loaded]";
    return "Size: " + std::to_string(width) + "x" + std::to_string(height);
}

TStatusPanels StatusPanelTexts(const TDocState& doc) {
    TStatusPanels p;
    switch (doc.type) {
    case DocType::TextPad:
    case DocType::Source:
        p.modified = doc.modified ? "Modified" : "";
        p.position = LineColumnText(doc.line, doc.column);
        break;
    case DocType::Hex:
        p.position = HexPositionText(doc.hexRow, doc.hexColumn);
        break;
    case DocType::Picture:
        p.position = PictureSizeText(doc.pictureWidth, doc.pictureHeight, doc.caption);
        break;
    case DocType::Library:
        p.modified = doc.saved ? "" : "Modified";
        break;
    case DocType::None:
    case DocType::Web:
        break;
    }
    return p;
}

TCommandStates CommandStates(const TDocState& doc) {
    TCommandStates s;
    const bool text = doc.type == DocType::TextPad || doc.type == DocType::Source;
    const bool web = doc.type == DocType::Web;
    s.close = s.closeAll = doc.type != DocType::None && doc.type != DocType::Library;
    s.save = s.saveAs = s.saveAsTemplate = s.print = text;
    s.undo = text && doc.canUndo;
    s.redo = text && doc.canRedo;
    s.cut = s.copy = s.del = text && doc.selection;
    s.paste = text && doc.canPaste;
    s.selectAll = s.find = text;
    s.replace = doc.type == DocType::Source;
    s.goBack = web && doc.canBack;
    s.goForward = web && doc.canForward;
    s.stop = s.refresh = s.goHome = s.searchWeb = s.addToFavorites = web;

    s.btnSave = s.btnPrint = s.btnFind = text;
    s.btnUndo = s.undo;
    s.btnRedo = s.redo;
    s.btnCut = s.cut;
    s.btnCopy = s.copy;
    s.btnPaste = s.paste;
    s.btnDelete = s.del;
    s.btnBack = s.goBack;
    s.btnForward = s.goForward;
    s.btnStop = s.btnRefresh = s.btnHome = s.btnSearchWeb = web;
    return s;
}

} // namespace ide
