// File-name helpers, the buffered line reader and the number conversions of ZeltoCon.
#pragma once

#include "Block16.h"
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace con {

// Strings of the console assembler are short strings.
constexpr std::size_t kMaxShort = 255;

// Every count from a source and every segment is bounded by this many bytes.
constexpr std::uint32_t kSizeLimit = 16777216;

// A file that the run cannot read (after its checks passed) or an error log that cannot be
// written ends the program.
struct IoFailure {
    std::string path;
};

inline void CutShort(std::string& s) {
    if (s.size() > kMaxShort) s.resize(kMaxShort);
}

// File names.
bool FileExists(std::string_view name);
// RemoveFileExt under ZeltoCon's name.
std::string StripExtension(std::string_view name);
// Everything before the last "\", "/" or ":"; empty when there is none or it comes first.
std::string DirectoryPart(std::string_view name);
std::string FoldNameCase(std::string_view name);
std::uint32_t CountFileLines(std::string_view name); // throws IoFailure on a read error

// Reads a source file line by line through a buffer, with the line ends of zfs::NextLine, so that
// a large source is never held whole. A read error throws IoFailure.
class LineReader {
  public:
    LineReader() = default;
    ~LineReader() { Close(); }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    // False when the name is no readable regular file.
    bool Open(std::string_view name);
    // The same, and counts the file's lines: a file of at most kWholeFile bytes is read
    // whole at once, so that its lines are read only once. That is the size of the buffer
    // a larger file is read through in pieces: read whole, it would take fresh pages for all
    // of its bytes (the database too), where the pieces reuse the buffer's.
    bool Open(std::string_view name, std::uint32_t& count);
    static constexpr std::size_t kWholeFile = std::size_t{1} << 16;
    // The same, but a larger file is left uncounted (pending true): a reader that meets its
    // end knows the count, and a pass of its own would read it twice.
    bool Open(std::string_view name, std::uint32_t& count, bool& pending);
    // The lines still to come; the reader is at the end afterwards.
    std::uint32_t CountRest();
    // An estimate of the lines of the file opened, for reserving room.
    std::uint32_t LinesGuess() const;
    // Its size when it was opened.
    std::size_t FileSize() const { return fileSize_; }
    void Close();
    // The next line without its end, valid until the next call; false at the end.
    bool Next(std::string_view& line) {
        // The usual line: ended by a line feed, with no carriage return in the buffer.
        if (!crSeen_ && !afterCr_) {
            const std::size_t p = FindLineFeed(buffer_.get(), begin_, end_);
            if (p < end_) {
                line = std::string_view(buffer_.get() + begin_, p - begin_);
                begin_ = p + 1;
                return true;
            }
        }
        return NextAnyEnd(line);
    }
    // The unread bytes of the buffer when the next line begins with them (else none), for a
    // reader that cuts a line itself and then skips it.
    std::string_view Unread() const {
        if (afterCr_ || begin_ == end_) return {};
        return {buffer_.get() + begin_, end_ - begin_};
    }
    void Skip(std::size_t n) { begin_ += n; }
    // The next bytes as read, for a reader that takes no lines; false at the end.
    bool NextChunk(std::string_view& chunk);
    // The device and inode of the open file.
    std::pair<std::uint64_t, std::uint64_t> Identity() const { return identity_; }

  private:
    // The first line feed in [from, to), or to.
    static std::size_t FindLineFeed(const char* data, std::size_t from, std::size_t to) {
        return zfs::FindByte(data, from, to, '\n');
    }
    // Next for any line end, and at the buffer's end.
    bool NextAnyEnd(std::string_view& line);
    bool Fill();
    // Makes the buffer n bytes long, keeping its first end_ bytes; new bytes are not cleared
    // (a read fills them).
    void Resize(std::size_t n);

    int fd_ = -1;
    std::string path_;
    std::unique_ptr<char[]> buffer_;
    std::size_t bufferSize_ = 0;
    std::size_t begin_ = 0; // unread bytes are buffer_[begin_, end_)
    std::size_t end_ = 0;
    bool atEnd_ = false;
    std::size_t fileSize_ = 0; // when it was opened
    std::pair<std::uint64_t, std::uint64_t> identity_;
    bool afterCr_ = false;     // the last line ended in CR at the buffer's end: skip one LF
    bool crSeen_ = false;      // the buffer holds a CR: lines look for one before their LF
};

// The lines of a file as LineReader reads them; false when it cannot be opened.
bool CountSourceLines(std::string_view name, std::uint32_t& count);

// Conversions; digit strings wrap modulo 2^32.
std::uint32_t HexDigitValue(char c);
std::uint32_t HexToNumber(std::string_view digits);
std::uint32_t BinToNumber(std::string_view digits);
std::uint32_t OctToNumber(std::string_view digits);
std::array<std::uint8_t, 4> SplitLongBytes(std::uint32_t value);
std::uint32_t MakeLong(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);
std::string PadRight(std::string_view text, std::size_t width);

} // namespace con
