// Helpers for the console assembler tests: a scratch folder, an in-process run with captured
// console text, a line-level fixture and a runner for the zeltocon program.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "conAssembler.h"

namespace contest {

namespace fs = std::filesystem;

class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return dir_; }
    std::string operator/(const std::string& name) const { return (dir_ / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;

  private:
    fs::path dir_;
};

// Makes a folder the working directory for its lifetime (includes are relative to it).
class WorkingDir {
  public:
    explicit WorkingDir(const fs::path& dir) : saved_(fs::current_path()) { fs::current_path(dir); }
    ~WorkingDir() {
        std::error_code ec;
        fs::current_path(saved_, ec);
    }
    WorkingDir(const WorkingDir&) = delete;
    WorkingDir& operator=(const WorkingDir&) = delete;

  private:
    fs::path saved_;
};

// The result of one run of the assembler.
struct RunResult {
    int status = 0;
    std::string text;   // console text
    std::string output; // bytes of the output file ("" when none was written)
    bool written = false;
    std::uint32_t errors = 0;
    std::uint32_t warnings = 0;
};

// Assembles "prog.asm" (with a small database "db.zif") in-process, in a scratch folder as
// working directory; the output is "prog.bin".
// The output read back is "output" (directives may change its extension).
RunResult Assemble(const std::string& source, const std::string& database = "",
                   const std::vector<std::string>& extraArgs = {},
                   const std::string& output = "prog.bin");

// A 31-character instruction data string: "-" everywhere and level "0" at position 3, then
// the "position=text" parts, blank-separated ("12=89 16=1").
std::string InstrData(const std::string& parts);

// Runs zeltocon as a process in a folder, with the given standard input.
RunResult RunProgram(const fs::path& dir, const std::vector<std::string>& args,
                     const std::string& input = "");

// An assembler whose current line can be set directly, for scanner and expression tests.
class LineFixture {
  public:
    LineFixture() : assembler(terminal) {}
    // Starts a line as the source loop does (what the last line left is cleared) and clears
    // the console text.
    con::Assembler& Line(const std::string& text);
    // The console text written since the last Line().
    const std::string& Text() const { return terminal.text; }

    con::TextTerminal terminal;
    con::Assembler assembler;
};

} // namespace contest
