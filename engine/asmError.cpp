#include "asmError.h"

#include "Engine.h"
#include "asmDisp.h"

namespace engine {
namespace {

std::string Positioned(const Engine& e, std::string_view prefix, std::string_view text) {
    const std::string bounded = BoundedMessageText(text);
    text = bounded;
    const TSource& src = CurrentSource(e.Src);
    std::string line;
    line.reserve(prefix.size() + src.name.size() + text.size() + 32);
    line += prefix;
    line += src.name;
    line += ": ";
    line += text;
    line += " Line: [";
    line += std::to_string(src.currentLine);
    line += ']';
    return line;
}

void UpdateCounterLabel(Engine& e) {
    e.Host.SetCounterLabel(CounterLabelText(e));
}

} // namespace

std::string BoundedMessageText(std::string_view text) {
    if (text.size() <= kMaxMessageText) return std::string(text);
    std::string out(text.substr(0, kMessageHead));
    out += "...";
    out += text.substr(text.size() - kMessageTail);
    return out;
}

void ResetErrorState(Engine& e) {
    e.Errors = ErrorCounters{};
    e.Host.SetCounterLabel("0 / 0");
}

std::string CounterLabelText(const Engine& e) {
    return std::to_string(e.Errors.ErrorCount) + " / " + std::to_string(e.Errors.WarningCount);
}

void ReportAsmError(Engine& e, std::string_view text) {
    if (e.Errors.StatementErrorFlag) return;
    DisplayMessage(e, Positioned(e, "ERROR: ", text));
    e.Errors.StatementErrorFlag = true;
    ++e.Errors.ErrorCount;
    UpdateCounterLabel(e);
}

void ReportAsmWarning(Engine& e, std::string_view text) {
    DisplayMessage(e, Positioned(e, "WARNING: ", text));
    ++e.Errors.WarningCount;
    UpdateCounterLabel(e);
}

void ReportAsmFatal(Engine& e, std::string_view text) {
    DisplayMessage(e, std::string("FATAL ERROR: ").append(BoundedMessageText(text)));
    e.Errors.StatementErrorFlag = true;
    ++e.Errors.ErrorCount;
    UpdateCounterLabel(e);
}

void ReportSetupError(Engine& e, std::string_view text) {
    if (!e.Errors.StatementErrorFlag) {
        DisplayMessage(e, std::string("ZELTO (ERROR): ").append(BoundedMessageText(text)));
        e.Errors.StatementErrorFlag = true;
    }
    e.Errors.SetupErrorFlag = true;
}

} // namespace engine
