// Console output, messages, counters and the error log.
#include "conDiag.h"

#include "FileSys.h"
#include "conAssembler.h"
#include "conFiles.h"

namespace con {

void Diagnostics::WriteText(std::string_view text) {
    term_.Write(text.substr(0, kMaxShort));
}

void Diagnostics::WriteTextLine(std::string_view text) {
    term_.Write(text.substr(0, kMaxShort));
    term_.Write("\n");
}

void Diagnostics::WriteRuleLine() {
    term_.WriteRule(79);
    term_.Write("\n");
}

void Diagnostics::WriteSummaryLine(std::string_view label, std::string_view value,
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

void Diagnostics::WriteSummaryPair(std::string_view label, std::string_view value1,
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

void Diagnostics::ReportLine(std::string_view prefix, std::string_view message,
                             const MessagePlace& place) {
    std::string line(prefix);
    if (place.shown) {
        line += place.source;
        line += ": ";
        line += message;
        line += " LINE: [";
        line += std::to_string(place.line);
        line += "]";
    } else {
        line += message;
    }
    CutShort(line);
    WriteTextLine(line);
    AppendErrorLog(line);
}

void Diagnostics::ReportCommandError(std::string_view message) {
    if (lineError_) return;
    SetTextColour(kLightRed);
    std::string line(kProgramName);
    line += ": ";
    line += message;
    CutShort(line);
    WriteTextLine(line);
    lineError_ = true;
}

void Diagnostics::ReportCounted(std::string_view prefix, std::string_view message,
                                const MessagePlace& place, bool error) {
    if (error && lineError_) return;
    SetTextColour(error ? kLightRed : kRed);
    ReportLine(prefix, message, place);
    if (error) {
        lineError_ = true;
        ++errorCount_;
    } else {
        ++warningCount_;
    }
}

void Diagnostics::RefuseErrorLog() {
    errorLogOn_ = false;
    ReportFatalWarning("File \"" + errorLogName_ + "\" is an input file!");
}

void Diagnostics::AppendErrorLog(std::string_view line) {
    if (!errorLogOn_) return;
    errorLogText_.append(line).push_back('\n');
}

void Diagnostics::WriteErrorLog() {
    // Written once the run knows every file it read, so that the log cannot empty one; again
    // only when lines came after the last write. Through a temporary file: a log that cannot be
    // written in full leaves the old one.
    if (!errorLogOn_ || errorLogText_.size() == errorLogWritten_) return;
    if (!zfs::AtomicWriteFile(errorLogName_, errorLogText_)) throw IoFailure{errorLogName_};
    errorLogWritten_ = errorLogText_.size();
}

void Diagnostics::Reset() {
    errorCount_ = 0;
    warningCount_ = 0;
    lineError_ = false;
    errorLogOn_ = false;
    errorLogName_.clear();
    errorLogText_.clear();
    errorLogWritten_ = 0;
}

// Out of line: the callers are on the paths of every instruction.
Failure Assembler::ReportError(std::string_view message) {
    const TSourceFrame& f = Frame();
    diag_.ReportCounted("ERROR: ", message, {f.name, f.lineNumber, true}, true);
    return {};
}

Failure Assembler::ReportQuotedError(std::string_view before, std::string_view name,
                                     std::string_view after) {
    return ReportError(std::string(before) + Quoted(name) + std::string(after));
}

void Assembler::ReportWarning(std::string_view message) {
    const TSourceFrame& f = Frame();
    diag_.ReportCounted("WARNING: ", message, {f.name, f.lineNumber, true}, false);
}

} // namespace con
