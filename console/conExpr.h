// ZeltoCon's expressions: what a run keeps between them.
#pragma once

#include <cstdint>

namespace con {

// The operator of the last operator tail read (0 none, 1 *, 2 DIV, 3 MOD, 4 SHL, 5 SHR, 6 +,
// 7 -, 8 ^), which the caller stores with the operand that follows it.
class ExprState {
  public:
    std::uint8_t LastOperator() const { return lastOperator_; }
    void SetLastOperator(std::uint8_t op) { lastOperator_ = op; }

  private:
    std::uint8_t lastOperator_ = 0;
};

} // namespace con
