// ZeltoCon's console output and messages: the summary lines, the run's error and warning
// counts, the first-error-of-a-line rule and the error log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Status.h"
#include "zelto/console.h"

namespace con {

// Console colours used by the assembler.
enum Colour : std::uint8_t {
    kGreen = 2,
    kRed = 4,
    kLightGrey = 7,
    kLightGreen = 10,
    kLightCyan = 11,
    kLightRed = 12,
    kYellow = 14,
    kWhite = 15,
};

inline constexpr std::string_view kProgramName = "ZELTO";
inline constexpr std::string_view kProgramVersion = "0.14";

// Where a message points: the source's name and line (no name: the message has no position).
struct MessagePlace {
    std::string_view source;
    std::uint32_t line = 0;
    bool shown = false;
};

using zfs::Failure;
using zfs::Status;

class Diagnostics {
  public:
    explicit Diagnostics(Terminal& terminal) : term_(terminal) {}
    Diagnostics(const Diagnostics&) = delete;
    Diagnostics& operator=(const Diagnostics&) = delete;

    // ---- console output
    void SetTextColour(std::uint8_t colour) { term_.SetTextColour(colour); }
    void WriteText(std::string_view text);
    void WriteTextLine(std::string_view text);
    void WriteRuleLine();
    // The column where the values of the summary lines begin.
    void SetStatusColumn(std::uint32_t column) { statusColumn_ = column; }
    void WriteSummaryLine(std::string_view label, std::string_view value, std::uint8_t colour);
    void WriteSummaryPair(std::string_view label, std::string_view value1, std::string_view value2,
                          std::uint8_t colour1, std::uint8_t colour2);
    void Flush() { term_.Flush(); }
    void WaitKey() { term_.WaitKey(); }

    // ---- messages
    // A command line error: shown (the line's first only), never counted.
    void ReportCommandError(std::string_view message);
    // An error shows and counts only as the line's first; a warning always does.
    void ReportCounted(std::string_view prefix, std::string_view message, const MessagePlace& place,
                       bool error);
    void ReportFatalError(std::string_view message) {
        ReportCounted("FATAL ERROR: ", message, {}, true);
    }
    void ReportFatalWarning(std::string_view message) {
        ReportCounted("FATAL WARNING: ", message, {}, false);
    }
    // The current line has reported an error (only its first one is shown).
    bool LineFailed() const { return lineError_; }
    void StartLine() { lineError_ = false; }
    std::uint32_t ErrorCount() const { return errorCount_; }
    std::uint32_t WarningCount() const { return warningCount_; }
    void Reset();

    // ---- the error log
    // Keeps the run's messages; the log file's name is given by SetErrorLogName.
    void EnableErrorLog() { errorLogOn_ = true; }
    // The same, naming the file.
    void EnableErrorLog(std::string name) {
        errorLogOn_ = true;
        errorLogName_ = std::move(name);
    }
    void SetErrorLogName(std::string name) { errorLogName_ = std::move(name); }
    const std::string& ErrorLogName() const { return errorLogName_; }
    bool ErrorLogOn() const { return errorLogOn_; }
    bool ErrorLogEmpty() const { return errorLogText_.empty(); }
    // Turns the error log off with a fatal warning: it names a file the run reads.
    void RefuseErrorLog();
    // Writes the lines kept (nothing when there are none, or none since the last write).
    void WriteErrorLog();

  private:
    void ReportLine(std::string_view prefix, std::string_view message, const MessagePlace& place);
    void AppendErrorLog(std::string_view line);

    Terminal& term_;
    bool lineError_ = false;
    std::uint32_t errorCount_ = 0;
    std::uint32_t warningCount_ = 0;
    std::uint32_t statusColumn_ = 60;
    bool errorLogOn_ = false;
    std::string errorLogName_;
    std::string errorLogText_; // each line kept ends in a line feed
    std::size_t errorLogWritten_ = 0; // of errorLogText_, by the last WriteErrorLog
};

} // namespace con
