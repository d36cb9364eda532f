// Error, warning, fatal and setup reporters with their counters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Status.h"

namespace engine {

struct Engine;
class EngineHost;
struct MessageModule;

struct ErrorCounters {
    std::int64_t ErrorCount = 0;
    std::int64_t WarningCount = 0;
    // An error was reported for the current statement; later errors of it stay silent.
    bool StatementErrorFlag = false;
    bool SetupErrorFlag = false;
};

// Where a report goes: the build window, the message list and the counter label; and the
// source and line it is about (empty for a report on no line).
struct ReportTarget {
    EngineHost& Host;
    MessageModule& Messages;
    std::string_view SourceName;
    std::int64_t Line = 0;
};

using zfs::Failure;
using zfs::Status;

void ResetErrorState(ErrorCounters& c, EngineHost& host);
Failure ReportAsmError(ErrorCounters& c, const ReportTarget& to, std::string_view text);
void ReportAsmWarning(ErrorCounters& c, const ReportTarget& to, std::string_view text);
void ReportAsmFatal(ErrorCounters& c, const ReportTarget& to, std::string_view text);
void ReportSetupError(ErrorCounters& c, const ReportTarget& to, std::string_view text);
std::string CounterLabelText(const ErrorCounters& c);

// The same against the current line of e's current source: the reporters every statement
// uses (bound at the top, Engine.cpp).
Failure ReportAsmError(Engine& e, std::string_view text);
void ReportAsmWarning(Engine& e, std::string_view text);
void ReportAsmFatal(Engine& e, std::string_view text);
void ReportSetupError(Engine& e, std::string_view text);
// True when e's current statement has failed.
bool StatementFailed(const Engine& e);
// Whether e's current statement goes on, as a Status.
Status StatementStatus(const Engine& e);

// A message text quotes words, names and paths from the source as they stand; a text over
// kMaxMessageText characters keeps its first kMessageHead and its last kMessageTail characters
// (the closing "]!" among them) around "...", so that a huge word cannot make a huge line.
inline constexpr std::size_t kMaxMessageText = 1024;
inline constexpr std::size_t kMessageHead = 1000;
inline constexpr std::size_t kMessageTail = 20;
std::string BoundedMessageText(std::string_view text);

// True when the current statement has failed.
inline bool StatementFailed(const ErrorCounters& c) {
    return c.StatementErrorFlag;
}
// Whether the current statement goes on, as a Status.
inline Status StatementStatus(const ErrorCounters& c) {
    return c.StatementErrorFlag ? Status::Failed() : Status::Ok();
}

// Makes a block one statement of its own, as each source line is: its first error is reported
// although the work before it failed, and its failure does not silence the work after it.
// The build steps that run after the source lines (segment data, header) take one an item.
class StatementScope {
  public:
    explicit StatementScope(ErrorCounters& c) noexcept : c_(c) { c_.StatementErrorFlag = false; }
    // On e's counters (at the top, Engine.cpp).
    explicit StatementScope(Engine& e) noexcept;
    ~StatementScope() { c_.StatementErrorFlag = false; }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

  private:
    ErrorCounters& c_;
};

} // namespace engine
