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
    if (label.size() > StatusColumn) {
        WriteTextLine(label);
    } else {
        WriteText(label);
    }
    term_.MoveToColumn(StatusColumn);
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
    if (label.size() > StatusColumn) {
        WriteTextLine(label);
    } else {
        WriteText(label);
    }
    term_.MoveToColumn(StatusColumn);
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
    if (LineErrorFlag) return;
    SetTextColour(kLightRed);
    std::string line(kProgramName);
    line += ": ";
    line += message;
    CutShort(line);
    WriteTextLine(line);
    LineErrorFlag = true;
}

void Assembler::ReportError(std::string_view message) {
    if (LineErrorFlag) return;
    SetTextColour(kLightRed);
    ReportLine("ERROR: ", message, true);
    LineErrorFlag = true;
    ++ErrorCount;
}

void Assembler::ReportWarning(std::string_view message) {
    SetTextColour(kRed);
    ReportLine("WARNING: ", message, true);
    ++WarningCount;
}

void Assembler::ReportFatalError(std::string_view message) {
    if (LineErrorFlag) return;
    SetTextColour(kLightRed);
    ReportLine("FATAL ERROR: ", message, false);
    LineErrorFlag = true;
    ++ErrorCount;
}

void Assembler::ReportFatalWarning(std::string_view message) {
    SetTextColour(kRed);
    ReportLine("FATAL WARNING: ", message, false);
    ++WarningCount;
}

void Assembler::RefuseErrorLog() {
    ErrorLogEnabled = false;
    ReportFatalWarning("File " + Quoted(ErrorLogName) + " is an input file!");
}

void Assembler::AppendErrorLog(std::string_view line) {
    if (!ErrorLogEnabled) return;
    ErrorLogText.append(line).push_back('\n');
    ErrorLogPending = false;
}

void Assembler::WriteErrorLog() {
    // Written once the run knows every file it read, so that the log cannot empty one.
    if (!ErrorLogEnabled || ErrorLogPending) return;
    const std::string path = zfs::ResolvePath(ErrorLogName);
    std::FILE* log = std::fopen(path.c_str(), "wb");
    if (log == nullptr) throw IoFailure{ErrorLogName};
    const bool written =
        std::fwrite(ErrorLogText.data(), 1, ErrorLogText.size(), log) == ErrorLogText.size();
    if (std::fclose(log) != 0 || !written) throw IoFailure{ErrorLogName};
}

void Assembler::ResetDiagnostics() {
    ErrorCount = 0;
    WarningCount = 0;
    LineErrorFlag = false;
    ErrorLogEnabled = false;
    ErrorLogName.clear();
    ErrorLogPending = true;
    ErrorLogText.clear();
}

} // namespace con
