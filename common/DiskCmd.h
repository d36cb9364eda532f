// Binary record I/O with which every binary file of the IDE is written and read, a few path
// and text helpers, and the secure file deletion of the file browser.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace zfs {

// A failed transfer: end of file, a file that cannot be opened or written, a transfer on a
// file not open in that direction. Callers catch it around a whole load or save and abandon
// it; nothing has been written then.
class DiskIOError : public std::runtime_error {
  public:
    explicit DiskIOError(const std::string& what) : std::runtime_error(what) {}
};

// A short string over 255 characters: the save is refused rather than the text cut.
// what() is the message for the error box: "Text is longer than 255 characters [" text "]!".
class TextTooLongError : public DiskIOError {
  public:
    explicit TextTooLongError(std::string text);
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

// The one open binary file of a load or save (1-byte records, little-endian).
//
// Reading loads the whole file; every reader checks the bytes that remain and throws
// DiskIOError when they do not suffice, so a truncated file fails cleanly. Check counts
// against Remaining() before allocating for them.
//
// Writing collects the bytes in memory; Commit() replaces the file atomically. A writer
// destroyed without Commit() leaves the disk untouched.
class DiskFile {
  public:
    // Throws DiskIOError when the file cannot be read.
    static DiskFile OpenRead(std::string_view path);
    // Reads bytes already in memory as if they were the file at path.
    static DiskFile FromBytes(std::string_view path, std::string bytes);
    // Nothing reaches the disk before Commit().
    static DiskFile Create(std::string_view path);

    DiskFile(DiskFile&&) noexcept = default;
    DiskFile& operator=(DiskFile&&) noexcept = default;
    DiskFile(const DiskFile&) = delete;
    DiskFile& operator=(const DiskFile&) = delete;
    ~DiskFile() = default;

    void WriteByte(std::uint8_t b);
    void WriteWord(std::uint64_t v);  // low 16 bits
    void WriteDWord(std::uint64_t v); // low 32 bits
    void WriteQWord(std::int64_t v);  // bytes 0-7 of SplitInt64
    // Length byte, then the characters; throws TextTooLongError over 255 characters.
    void WriteShortStr(std::string_view s);
    // The characters without a length byte (signatures); throws TextTooLongError over 255.
    void WriteChars(std::string_view s);
    // Raw data of any length (embedded file contents).
    void WriteBlock(std::string_view bytes);

    std::uint8_t ReadByte();
    std::uint16_t ReadWord();
    std::uint32_t ReadDWord();
    // JoinInt64 of the first seven of eight bytes: always 0 to 2^56-1.
    std::int64_t ReadQWord();
    std::string ReadShortStr();
    std::string ReadChars(std::uint64_t n);

    std::uint64_t Size() const { return bytes_.size(); }
    std::uint64_t Position() const { return pos_; }
    // Bytes left to read.
    std::uint64_t Remaining() const { return bytes_.size() - pos_; }
    const std::string& Path() const { return path_; }
    // The bytes loaded or collected so far.
    const std::string& Bytes() const { return bytes_; }

    // Writes the collected bytes through a temporary file and a rename; the file is closed
    // afterwards. Throws DiskIOError on failure (the previous file then stays).
    void Commit();

  private:
    enum class Mode { Read, Write, Closed };
    DiskFile(std::string path, Mode mode) : path_(std::move(path)), mode_(mode) {}

    [[noreturn]] void Fail(std::string_view why) const;
    void NeedWrite() const;
    const char* Take(std::uint64_t n);

    std::string path_;
    Mode mode_;
    std::string bytes_;
    std::uint64_t pos_ = 0;
};

// The text unchanged when caseSensitive, else with "a"-"z" turned into "A"-"Z".
std::string FoldCase(std::string_view text, bool caseSensitive);

// The path without the extension of its file name (zfs::ExtensionOf); a path whose only "."
// is its first character is kept whole.
std::string RemoveFileExt(std::string_view path);

// Every blank replaced by c.
std::string ReplaceSpaces(std::string_view text, char c);

// What SecureDeleteFile reports as it goes; any member may be empty. The calls come from the
// deleting thread: a window posts them to its own thread.
struct SecureDeleteProgress {
    std::function<void(const std::string&)> status; // status text
    std::function<void(int)> percent;               // 0 to 100
    std::function<void()> finished;                 // always last: hide the bar, empty the status
};

// Overwrites the file in place passes times with pseudo-random bytes 0-254, flushing to disk
// after each pass, then deletes it; 0 passes deletes without overwriting. True only when
// every pass and the deletion succeeded. A symbolic link is refused (its target is not
// overwritten).
bool SecureDeleteFile(std::string_view path, int passes, const SecureDeleteProgress& progress = {});

} // namespace zfs
