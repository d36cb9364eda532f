#include "conFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileSys.h"

namespace con {

namespace {
bool IsPathSeparator(char c) {
    return c == '\\' || c == '/' || c == ':';
}
} // namespace

bool FileExists(std::string_view name) {
    return !name.empty() && zfs::FileExists(name);
}

std::string StripExtension(std::string_view name) {
    for (std::size_t i = name.size(); i > 0; --i) {
        const char c = name[i - 1];
        if (IsPathSeparator(c)) break;
        if (c == '.') return std::string(name.substr(0, i - 1));
    }
    return std::string(name);
}

std::string DirectoryPart(std::string_view name) {
    for (std::size_t i = name.size(); i > 0; --i) {
        if (IsPathSeparator(name[i - 1])) return std::string(name.substr(0, i - 1));
    }
    return {};
}

std::string FoldNameCase(std::string_view name) {
    return zfs::UpperAscii(name);
}

bool NextLine(std::string_view text, std::size_t& pos, std::string_view& line) {
    if (pos >= text.size()) return false;
    const char* begin = text.data() + pos;
    const char* stop = text.data() + text.size();
    const char* end = begin;
    while (end != stop) {
        const auto c = static_cast<unsigned char>(*end);
        if (c <= '\r' && (c == '\n' || c == '\r')) break;
        ++end;
    }
    line = std::string_view(begin, static_cast<std::size_t>(end - begin));
    pos = static_cast<std::size_t>(end - text.data());
    if (end != stop) {
        if (*end == '\r' && end + 1 != stop && end[1] == '\n') ++pos;
        ++pos;
    }
    return true;
}

std::uint32_t CountLines(std::string_view text) {
    std::uint32_t count = 0;
    if (std::memchr(text.data(), '\r', text.size()) == nullptr) {
        // Only LF ends lines: count them, and a last line without one.
        const char* p = text.data();
        const char* stop = p + text.size();
        while (p != stop) {
            const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(stop - p));
            ++count;
            if (nl == nullptr) break;
            p = static_cast<const char*>(nl) + 1;
        }
        return count;
    }
    std::size_t pos = 0;
    std::string_view line;
    while (NextLine(text, pos, line)) ++count;
    return count;
}

namespace {
class FileHandle {
  public:
    explicit FileHandle(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};
} // namespace

bool ReadSourceFile(std::string_view name, std::string& out) {
    const FileHandle file(zfs::ResolvePath(name));
    if (file.fd() < 0) return false;
    struct stat st {};
    if (::fstat(file.fd(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // One spare byte: a file that grew since is read on to its end.
    std::string text(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t size = 0;
    for (;;) {
        if (size == text.size()) text.resize(text.size() * 2);
        const ssize_t n = ::read(file.fd(), text.data() + size, text.size() - size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    text.resize(size);
    out = std::move(text);
    return true;
}

std::uint32_t CountFileLines(std::string_view name) {
    if (!FileExists(name)) return 0;
    std::string text;
    if (!ReadSourceFile(name, text)) throw IoFailure{std::string(name)};
    return CountLines(text);
}

std::uint32_t HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<std::uint32_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<std::uint32_t>(c - 'a' + 10);
    return 0;
}

namespace {
template <typename DigitFn>
std::uint32_t DigitsToNumber(std::string_view digits, std::uint32_t base, DigitFn digit) {
    std::uint32_t value = 0;
    std::uint32_t weight = 1;
    for (std::size_t i = digits.size(); i > 0; --i) {
        value += digit(digits[i - 1]) * weight;
        weight *= base;
    }
    return value;
}
std::uint32_t CodeMinus48(char c) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(c)) - 48u;
}
} // namespace

std::uint32_t HexToNumber(std::string_view digits) {
    return DigitsToNumber(digits, 16, HexDigitValue);
}
std::uint32_t BinToNumber(std::string_view digits) {
    return DigitsToNumber(digits, 2, CodeMinus48);
}
std::uint32_t OctToNumber(std::string_view digits) {
    return DigitsToNumber(digits, 8, CodeMinus48);
}

std::array<std::uint8_t, 4> SplitLongBytes(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

std::uint32_t MakeLong(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    return static_cast<std::uint32_t>(b0) | (static_cast<std::uint32_t>(b1) << 8) |
           (static_cast<std::uint32_t>(b2) << 16) | (static_cast<std::uint32_t>(b3) << 24);
}

std::string PadRight(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

} // namespace con
