// Error, warning, fatal and setup reporters with their counters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct Engine;

struct ErrorCounters {
    std::int64_t ErrorCount = 0;
    std::int64_t WarningCount = 0;
    // An error was reported for the current statement; later errors of it stay silent.
    bool StatementErrorFlag = false;
    bool SetupErrorFlag = false;
};

void ResetErrorState(Engine& e);
void ReportAsmError(Engine& e, std::string_view text);
void ReportAsmWarning(Engine& e, std::string_view text);
void ReportAsmFatal(Engine& e, std::string_view text);
void ReportSetupError(Engine& e, std::string_view text);
std::string CounterLabelText(const Engine& e);

// True when the current statement has failed.
inline bool StatementFailed(const ErrorCounters& c) {
    return c.StatementErrorFlag;
}

} // namespace engine
