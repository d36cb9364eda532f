#include "asmError.h"

#include "asmDisp.h"
#include "zelto/engine.h"

namespace engine {
namespace {

std::string Positioned(const ReportTarget& to, std::string_view prefix, std::string_view text) {
    const std::string bounded = BoundedMessageText(text);
    text = bounded;
    std::string line;
    line.reserve(prefix.size() + to.SourceName.size() + text.size() + 32);
    line += prefix;
    line += to.SourceName;
    line += ": ";
    line += text;
    line += " Line: [";
    line += std::to_string(to.Line);
    line += ']';
    return line;
}

void UpdateCounterLabel(const ErrorCounters& c, const ReportTarget& to) {
    to.Host.SetCounterLabel(CounterLabelText(c));
}

} // namespace

std::string BoundedMessageText(std::string_view text) {
    if (text.size() <= kMaxMessageText) return std::string(text);
    std::string out(text.substr(0, kMessageHead));
    out += "...";
    out += text.substr(text.size() - kMessageTail);
    return out;
}

void ResetErrorState(ErrorCounters& c, EngineHost& host) {
    c = ErrorCounters{};
    host.SetCounterLabel("0 / 0");
}

std::string CounterLabelText(const ErrorCounters& c) {
    return std::to_string(c.ErrorCount) + " / " + std::to_string(c.WarningCount);
}

Failure ReportAsmError(ErrorCounters& c, const ReportTarget& to, std::string_view text) {
    if (c.StatementErrorFlag) return {};
    DisplayMessage(to.Host, to.Messages, Positioned(to, "ERROR: ", text));
    c.StatementErrorFlag = true;
    ++c.ErrorCount;
    UpdateCounterLabel(c, to);
    return {};
}

void ReportAsmWarning(ErrorCounters& c, const ReportTarget& to, std::string_view text) {
    DisplayMessage(to.Host, to.Messages, Positioned(to, "WARNING: ", text));
    ++c.WarningCount;
    UpdateCounterLabel(c, to);
}

void ReportAsmFatal(ErrorCounters& c, const ReportTarget& to, std::string_view text) {
    DisplayMessage(to.Host, to.Messages,
                   std::string("FATAL ERROR: ").append(BoundedMessageText(text)));
    c.StatementErrorFlag = true;
    ++c.ErrorCount;
    UpdateCounterLabel(c, to);
}

void ReportSetupError(ErrorCounters& c, const ReportTarget& to, std::string_view text) {
    if (!c.StatementErrorFlag) {
        DisplayMessage(to.Host, to.Messages,
                       std::string("ZELTO (ERROR): ").append(BoundedMessageText(text)));
        c.StatementErrorFlag = true;
    }
    c.SetupErrorFlag = true;
}

} // namespace engine
