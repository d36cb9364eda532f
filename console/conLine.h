// ZeltoCon's line processor: what a statement leaves for the lines after it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace con {

// The MACRO definition being read, the PROC that is open and the counters that a "#" in a
// name reads.
class StatementState {
  public:
    void Reset() {
        macroName_.clear();
        macroStart_ = 0;
        macroLines_ = 0;
        procName_.clear();
        ResetCounters();
    }

    // ---- MACRO ... ENDM: the body's lines are stored from its start on
    bool InMacroDefinition() const { return !macroName_.empty(); }
    const std::string& MacroName() const { return macroName_; }
    std::uint32_t MacroStart() const { return macroStart_; }
    std::uint32_t MacroLines() const { return macroLines_; }
    void OpenMacro(const std::string& name, std::uint32_t start) {
        macroName_ = name;
        macroStart_ = start;
        macroLines_ = 0;
    }
    void CountMacroLine() { ++macroLines_; }
    // The next definition's lines follow this one's.
    void CloseMacro() {
        macroStart_ += macroLines_;
        macroLines_ = 0;
        macroName_.clear();
    }

    // ---- PROC ... ENDP
    bool InProc() const { return !procName_.empty(); }
    const std::string& ProcName() const { return procName_; }
    void OpenProc(const std::string& name) { procName_ = name; }
    void CloseProc() { procName_.clear(); }

    // ---- COUNTER
    std::uint32_t CounterIndex() const { return counterIndex_; }
    std::uint32_t CounterValue(std::uint8_t index) const { return counters_[index]; }
    // The selected counter is the index's low byte.
    std::uint32_t& Counter() { return counters_[counterIndex_ & 0xFF]; }
    std::uint32_t Counter() const { return counters_[counterIndex_ & 0xFF]; }
    void SelectCounter(std::uint32_t index) { counterIndex_ = index; }
    void SetCounter(std::uint8_t index, std::uint32_t value) {
        counterIndex_ = index;
        counters_[index] = value;
    }
    void ResetCounters() {
        counters_.fill(0);
        counterIndex_ = 0;
    }

  private:
    std::string macroName_; // empty = no definition open
    std::uint32_t macroStart_ = 0;
    std::uint32_t macroLines_ = 0;
    std::array<std::uint32_t, 256> counters_{};
    std::uint32_t counterIndex_ = 0;
    std::string procName_; // empty = no PROC open
};

} // namespace con
