// Whether a statement or a line goes on after a step that may report an error on it. The
// engine and ZeltoCon return it from every reader; the caller tests it or returns it, so that
// no step reads on in a statement that has failed, and the compiler finds a forgotten test.
#pragma once

namespace zfs {

class [[nodiscard]] Status {
  public:
    static constexpr Status Ok() noexcept { return Status(true); }
    static constexpr Status Failed() noexcept { return Status(false); }
    constexpr explicit operator bool() const noexcept { return ok_; }

  private:
    constexpr explicit Status(bool ok) noexcept : ok_(ok) {}
    bool ok_;
};

// What an error report gives: a failed Status, for `return Report...(...);`.
struct Failure {
    constexpr operator Status() const noexcept { return Status::Failed(); }
};

} // namespace zfs
