// Console output, messages, counters and the error log.
#include <cstdio>

#include "FileSys.h"
#include "conAssembler.h"

namespace con {

void Assembler::WriteText(std::string_view text) {
    term_.Write(text.substr(0, kMaxShort));
}

void Assembler::WriteTextLine(std::string_view text) {
    term_.Write(text.substr(0, kMaxShort));
    term_.Write("\n");
}

void Assembler::WriteRuleLine() {
    term_.WriteRule(79);
    term_.Write("\n");
}

void Assembler::WriteSummaryLine(std::string_view label, std::string_view value,
                                 std::uint8_t colour) {
    SetTextColour(kLightGrey);
    if (label.size() > statusColumn_) {
        WriteTextLine(label);
    } else {
        WriteText(label);
    }
    term_.MoveToColumn(statusColumn_);
    WriteText("[");
    SetTextColour(colour);
    WriteText(value);
    SetTextColour(kLightGrey);
    WriteTextLine("]");
}

void Assembler::WriteSummaryPair(std::string_view label, std::string_view value1,
                                 std::string_view value2, std::uint8_t colour1,
                                 std::uint8_t colour2) {
    SetTextColour(kLightGrey);
    if (label.size() > statusColumn_) {
        WriteTextLine(label);
    } else {
        WriteText(label);
    }
    term_.MoveToColumn(statusColumn_);
    WriteText("[");
    SetTextColour(colour1);
    WriteText(value1);
    SetTextColour(kLightGrey);
    WriteText(" : ");
    SetTextColour(colour2);
    WriteText(value2);
    SetTextColour(kLightGrey);
    WriteTextLine("]");
}

void Assembler::ReportLine(std::string_view prefix, std::string_view message, bool withPosition) {
    std::string line(prefix);
    if (withPosition) {
        const TSourceFrame& f = Frame();
        line += f.name;
        line += ": ";
        line += message;
        line += " LINE: [";
        line += std::to_string(f.lineNumber);
        line += "]";
    } else {
        line += message;
    }
    CutShort(line);
    WriteTextLine(line);
    AppendErrorLog(line);
}

void Assembler::ReportCommandError(std::string_view message) {
    if (lineError_) return;
    SetTextColour(kLightRed);
    std::string line(kProgramName);
    line += ": ";
    line += message;
    CutShort(line);
    WriteTextLine(line);
    lineError_ = true;
}

// An error shows and counts only as the line's first; a warning always does.
void Assembler::ReportCounted(std::string_view prefix, std::string_view message, bool withPosition,
                              bool error) {
    if (error && lineError_) return;
    SetTextColour(error ? kLightRed : kRed);
    ReportLine(prefix, message, withPosition);
    if (error) {
        lineError_ = true;
        ++errorCount_;
    } else {
        ++warningCount_;
    }
}

void Assembler::ReportError(std::string_view message) {
    ReportCounted("ERROR: ", message, true, true);
}

void Assembler::ReportWarning(std::string_view message) {
    ReportCounted("WARNING: ", message, true, false);
}

void Assembler::ReportFatalError(std::string_view message) {
    ReportCounted("FATAL ERROR: ", message, false, true);
}

void Assembler::ReportFatalWarning(std::string_view message) {
    ReportCounted("FATAL WARNING: ", message, false, false);
}

void Assembler::RefuseErrorLog() {
    errorLogOn_ = false;
    ReportFatalWarning("File " + Quoted(errorLogName_) + " is an input file!");
}

void Assembler::AppendErrorLog(std::string_view line) {
    if (!errorLogOn_) return;
    errorLogText_.append(line).push_back('\n');
    errorLogPending_ = false;
}

void Assembler::WriteErrorLog() {
    // Written once the run knows every file it read, so that the log cannot empty one.
    if (!errorLogOn_ || errorLogPending_) return;
    const std::string path = zfs::ResolvePath(errorLogName_);
    std::FILE* log = std::fopen(path.c_str(), "wb");
    if (log == nullptr) throw IoFailure{errorLogName_};
    const bool written =
        std::fwrite(errorLogText_.data(), 1, errorLogText_.size(), log) == errorLogText_.size();
    if (std::fclose(log) != 0 || !written) throw IoFailure{errorLogName_};
}

void Assembler::ResetDiagnostics() {
    errorCount_ = 0;
    warningCount_ = 0;
    lineError_ = false;
    errorLogOn_ = false;
    errorLogName_.clear();
    errorLogPending_ = true;
    errorLogText_.clear();
}

} // namespace con
