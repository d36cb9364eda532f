// ZeltoCon as its users see it: a console to write to, and an assembler that runs command
// lines. Everything else of ZeltoCon is private to console/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

class Assembler;

// What a run leaves besides its files and its console text.
struct RunResult {
    // The program's exit status: 0 only when the output was written without errors.
    int status = 0;
    std::uint32_t errors = 0;
    std::uint32_t warnings = 0;
    // Items of the code store and entries of the instruction table at the end of the run.
    std::size_t codeItems = 0;
    std::uint32_t instructions = 0;
};

// One ZeltoCon writing to a terminal; its runs follow one another, each from a clean state.
class Console {
  public:
    explicit Console(Terminal& terminal);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Folders searched, in order, for the default database when no -i: option names one and
    // the working folder has none.
    void SetDatabaseFolders(std::vector<std::string> folders);
    // One run of a command line (the arguments without the program's name).
    RunResult Run(const std::vector<std::string>& args);

  private:
    std::unique_ptr<Assembler> assembler_;
};

} // namespace con
