#include "conFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Block16.h"
#include "DiskCmd.h"
#include "FileSys.h"
#include "PathName.h"

namespace con {

bool FileExists(std::string_view name) {
    return !name.empty() && zfs::FileExists(name);
}

std::string StripExtension(std::string_view name) {
    return std::string(name.substr(0, name.size() - zfs::ExtensionOf(name).size()));
}

std::string DirectoryPart(std::string_view name) {
    const std::size_t file = zfs::FileNamePart(name).size();
    return file == name.size() ? std::string()
                               : std::string(name.substr(0, name.size() - file - 1));
}

std::string FoldNameCase(std::string_view name) {
    return zfs::UpperAscii(name);
}

std::uint32_t CountFileLines(std::string_view name) {
    if (!FileExists(name)) return 0;
    std::uint32_t count = 0;
    if (!CountSourceLines(name, count)) throw IoFailure{std::string(name)};
    return count;
}

bool LineReader::Open(std::string_view name) {
    Close();
    path_ = zfs::ResolvePath(name);
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        return false;
    }
    fileSize_ = static_cast<std::size_t>(st.st_size);
    identity_ = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    Resize(kWholeFile);
    return true;
}

namespace {

std::uint32_t CountLineFeeds(std::string_view text) {
    return static_cast<std::uint32_t>(zfs::CountByte(text.data(), text.size(), '\n'));
}

// The lines of text as LineReader splits them.
std::uint32_t CountLines(std::string_view text, bool crSeen) {
    std::uint32_t count = 0;
    const char* p = text.data();
    const char* stop = p + text.size();
    if (!crSeen) {
        count = CountLineFeeds(text);
        return count + (p != stop && stop[-1] != '\n' ? 1 : 0);
    }
    while (p != stop) {
        const char c = *p++;
        if (c == '\r') {
            if (p != stop && *p == '\n') ++p;
            ++count;
        } else if (c == '\n') {
            ++count;
        } else if (p == stop) {
            ++count;
        }
    }
    return count;
}

} // namespace

bool LineReader::Open(std::string_view name, std::uint32_t& count) {
    bool pending = false;
    if (!Open(name, count, pending)) return false;
    return !pending || CountSourceLines(name, count);
}

bool LineReader::Open(std::string_view name, std::uint32_t& count, bool& pending) {
    count = 0;
    pending = false;
    if (!Open(name)) return false;
    if (fileSize_ > kWholeFile) {
        pending = true;
        return true;
    }
    // One byte more than the file, so that the read that finds its end needs no more room.
    Resize(fileSize_ + 1);
    zfs::PrefaultForWriting(buffer_.get(), bufferSize_);
    for (;;) {
        if (end_ == bufferSize_) Resize(bufferSize_ * 2);
        const ssize_t n = ::read(fd_, buffer_.get() + end_, bufferSize_ - end_);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw IoFailure{path_};
        }
        if (n == 0) break;
        end_ += static_cast<std::size_t>(n);
    }
    atEnd_ = true;
    const std::string_view text(buffer_.get(), end_);
    crSeen_ = text.find('\r') != std::string_view::npos;
    count = CountLines(text, crSeen_);
    return true;
}

std::uint32_t LineReader::CountRest() {
    std::uint32_t count = 0;
    std::string_view line;
    while (Next(line)) ++count;
    return count;
}

std::uint32_t LineReader::LinesGuess() const {
    // Source lines seldom run shorter than this on average.
    constexpr std::size_t kBytesPerLine = 16;
    return static_cast<std::uint32_t>(std::min<std::size_t>(fileSize_ / kBytesPerLine, kSizeLimit));
}

void LineReader::Resize(std::size_t n) {
    // Never empty, so a read always has room (a read of no bytes would look like the end).
    n = std::max({n, end_, std::size_t{64}});
    auto bigger = std::make_unique_for_overwrite<char[]>(n);
    if (end_ > 0) std::memcpy(bigger.get(), buffer_.get(), end_);
    buffer_ = std::move(bigger);
    bufferSize_ = n;
}

void LineReader::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    buffer_.reset();
    bufferSize_ = 0;
    begin_ = end_ = 0;
    fileSize_ = 0;
    atEnd_ = false;
    afterCr_ = false;
    crSeen_ = false;
}

bool LineReader::Fill() {
    if (atEnd_ || fd_ < 0) return false;
    // Keep the unread bytes at the front; a line longer than the buffer doubles it.
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == bufferSize_) Resize(bufferSize_ * 2);
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.get() + end_, bufferSize_ - end_);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw IoFailure{path_};
        }
        if (n == 0) {
            atEnd_ = true;
            return false;
        }
        end_ += static_cast<std::size_t>(n);
        crSeen_ = std::memchr(buffer_.get(), '\r', end_) != nullptr;
        return true;
    }
}

bool LineReader::NextChunk(std::string_view& chunk) {
    begin_ = end_ = 0;
    if (!Fill()) return false;
    chunk = std::string_view(buffer_.get(), end_);
    begin_ = end_;
    return true;
}

bool LineReader::NextAnyEnd(std::string_view& line) {
    if (afterCr_) {
        if (begin_ == end_) Fill();
        if (begin_ < end_ && buffer_[begin_] == '\n') ++begin_;
        afterCr_ = false;
    }
    std::size_t scanned = begin_;
    for (;;) {
        const char* data = buffer_.get();
        // The first LF, then a CR before it.
        const char* from = data + scanned;
        const char* stop = data + end_;
        const void* lf = std::memchr(from, '\n', static_cast<std::size_t>(stop - from));
        const char* limit = lf != nullptr ? static_cast<const char*>(lf) : stop;
        const void* cr =
            crSeen_ ? std::memchr(from, '\r', static_cast<std::size_t>(limit - from)) : nullptr;
        const char* hit = cr != nullptr ? static_cast<const char*>(cr) : limit;
        std::size_t p = static_cast<std::size_t>(hit - data);
        if (p < end_) {
            line = std::string_view(data + begin_, p - begin_);
            if (data[p] == '\r') {
                if (p + 1 < end_) {
                    if (data[p + 1] == '\n') ++p;
                } else {
                    afterCr_ = true;
                }
            }
            begin_ = p + 1;
            return true;
        }
        const std::size_t done = p - begin_;
        if (!Fill()) {
            if (begin_ == end_) return false;
            line = std::string_view(buffer_.get() + begin_, end_ - begin_);
            begin_ = end_;
            return true;
        }
        scanned = begin_ + done;
    }
}

bool CountSourceLines(std::string_view name, std::uint32_t& count) {
    LineReader reader;
    if (!reader.Open(name)) return false;
    // With LF line ends only, the lines are the LFs and an unterminated last line.
    count = 0;
    char last = '\n';
    bool crSeen = false;
    std::string_view chunk;
    while (!crSeen && reader.NextChunk(chunk)) {
        crSeen = std::memchr(chunk.data(), '\r', chunk.size()) != nullptr;
        count += CountLineFeeds(chunk);
        last = chunk.back();
    }
    if (!crSeen) {
        if (last != '\n') ++count;
        return true;
    }
    if (!reader.Open(name)) return false;
    count = 0;
    std::string_view line;
    while (reader.Next(line)) ++count;
    return true;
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
