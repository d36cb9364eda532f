// ZeltoCon's conditional assembly state: the IF blocks open in one source frame.
#pragma once

#include <cstdint>

namespace con {

// Only blocks opened while lines are assembled count: within a skipped block every IF, ELSE
// and ENDIF just nests, so an ENDIF always returns to assembled lines.
class IfStack {
  public:
    // The frame's lines are assembled.
    bool Active() const { return active_; }
    // Some IF has no ENDIF yet.
    bool Open() const { return depth_ > 0; }
    // Opens a block whose lines are assembled when state holds; false when too many are open.
    bool Push(bool state) {
        if (!active_) {
            ++skipped_;
            return true;
        }
        if (depth_ >= kMaxDepth) return false;
        ++depth_;
        active_ = state;
        return true;
    }
    // False when no IF is open.
    bool Else() {
        if (skipped_ > 0) return true;
        if (depth_ == 0) return false;
        active_ = !active_;
        return true;
    }
    // False when no IF is open.
    bool EndIf() {
        if (skipped_ > 0) {
            --skipped_;
            return true;
        }
        if (depth_ == 0) return false;
        --depth_;
        active_ = true;
        return true;
    }
    void Reset() { *this = IfStack{}; }

  private:
    static constexpr std::uint32_t kMaxDepth = 64;
    bool active_ = true;
    std::uint32_t depth_ = 0;
    std::uint32_t skipped_ = 0; // blocks opened within a skipped one
};

} // namespace con
