// The console of ZeltoCon: colours, cursor column, clear screen and one key. On a terminal
// it speaks ANSI and termios; otherwise it writes plain text and never waits.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace con {

class Terminal {
  public:
    virtual ~Terminal() = default;
    // Console colours 0-15; the background is never changed.
    virtual void SetTextColour(std::uint8_t colour) = 0;
    // Bytes as they are; "\n" ends a row.
    virtual void Write(std::string_view text) = 0;
    // The horizontal rule: count rule characters.
    virtual void WriteRule(std::uint32_t count) = 0;
    // Moves to a 1-based column of the current row.
    virtual void MoveToColumn(std::uint32_t column) = 0;
    virtual void ClearScreen() = 0;
    // Waits for one key; its character is not used.
    virtual void WaitKey() = 0;
    virtual void Flush() {}
};

// The process's standard output and input.
class ConsoleTerminal : public Terminal {
  public:
    ConsoleTerminal(std::FILE* out, int inFd);
    ~ConsoleTerminal() override;
    ConsoleTerminal(const ConsoleTerminal&) = delete;
    ConsoleTerminal& operator=(const ConsoleTerminal&) = delete;

    void SetTextColour(std::uint8_t colour) override;
    void Write(std::string_view text) override;
    void WriteRule(std::uint32_t count) override;
    void MoveToColumn(std::uint32_t column) override;
    void ClearScreen() override;
    void WaitKey() override;
    void Flush() override;
    // What the destructor does: the default colour again, everything written out. For a
    // program that ends without running destructors.
    void Finish();

  private:
    std::FILE* out_;
    int inFd_;
    bool ansi_;
    bool utf8Rule_;
    std::uint32_t column_ = 1;
    bool finished_ = false;
};

// Plain text into a string: colours dropped, "-" as rule character, no waiting.
class TextTerminal : public Terminal {
  public:
    void SetTextColour(std::uint8_t) override {}
    void Write(std::string_view text) override;
    void WriteRule(std::uint32_t count) override;
    void MoveToColumn(std::uint32_t column) override;
    void ClearScreen() override {}
    void WaitKey() override { ++keyWaits; }

    std::string text;
    int keyWaits = 0;

  private:
    std::uint32_t column_ = 1;
};

// True when the locale names UTF-8 (LC_ALL, then LC_CTYPE, then LANG).
bool LocaleIsUtf8();

} // namespace con
