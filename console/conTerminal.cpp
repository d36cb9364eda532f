#include "conTerminal.h"

#include "Ascii.h"

#include <cerrno>
#include <cstdlib>
#include <termios.h>
#include <unistd.h>

namespace con {

namespace {

// Console colour -> SGR code.
constexpr int kSgr[16] = {30, 34, 32, 36, 31, 35, 33, 0, 90, 94, 92, 96, 91, 95, 93, 97};

void AdvanceColumn(std::string_view text, std::uint32_t& column) {
    for (char c : text) {
        if (c == '\n') {
            column = 1;
        } else {
            ++column;
        }
    }
}

// Blanks up to the column; a row already past it stays as it is.
std::string PaddingTo(std::uint32_t from, std::uint32_t to) {
    return to > from ? std::string(to - from, ' ') : std::string();
}

} // namespace

bool LocaleIsUtf8() {
    const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        std::string v;
        for (const char* p = value; *p != '\0'; ++p) {
            const char c = zfs::UpperChar(*p);
            if (c != '-') v.push_back(c);
        }
        return v.find("UTF8") != std::string::npos;
    }
    return false;
}

ConsoleTerminal::ConsoleTerminal(std::FILE* out, int inFd)
    : out_(out), inFd_(inFd), ansi_(isatty(fileno(out)) != 0), utf8Rule_(ansi_ && LocaleIsUtf8()) {}

ConsoleTerminal::~ConsoleTerminal() {
    Finish();
}

void ConsoleTerminal::Finish() {
    if (ansi_ && !finished_) std::fputs("\x1b[0m", out_);
    finished_ = true;
    std::fflush(out_);
}

void ConsoleTerminal::SetTextColour(std::uint8_t colour) {
    if (!ansi_) return;
    std::fprintf(out_, "\x1b[%dm", kSgr[colour & 15]);
}

void ConsoleTerminal::Write(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), out_);
    AdvanceColumn(text, column_);
}

void ConsoleTerminal::WriteRule(std::uint32_t count) {
    const char* piece = utf8Rule_ ? "\xE2\x94\x80" : "-";
    for (std::uint32_t i = 0; i < count; ++i) std::fputs(piece, out_);
    column_ += count;
}

void ConsoleTerminal::MoveToColumn(std::uint32_t column) {
    if (ansi_ && column < column_) {
        std::fprintf(out_, "\x1b[%uG", static_cast<unsigned>(column));
        column_ = column;
        return;
    }
    Write(PaddingTo(column_, column));
}

void ConsoleTerminal::ClearScreen() {
    if (!ansi_) return;
    std::fputs("\x1b[2J\x1b[H", out_);
    column_ = 1;
}

void ConsoleTerminal::WaitKey() {
    std::fflush(out_);
    unsigned char c = 0;
    termios saved{};
    const bool tty = isatty(inFd_) != 0 && tcgetattr(inFd_, &saved) == 0;
    if (tty) {
        termios raw = saved;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(inFd_, TCSANOW, &raw);
    }
    // One byte, or the end of the input.
    while (read(inFd_, &c, 1) < 0 && errno == EINTR) {
    }
    if (tty) tcsetattr(inFd_, TCSANOW, &saved);
}

void ConsoleTerminal::Flush() {
    std::fflush(out_);
}

void TextTerminal::Write(std::string_view t) {
    text.append(t);
    AdvanceColumn(t, column_);
}

void TextTerminal::WriteRule(std::uint32_t count) {
    text.append(count, '-');
    column_ += count;
}

void TextTerminal::MoveToColumn(std::uint32_t column) {
    Write(PaddingTo(column_, column));
}

} // namespace con
