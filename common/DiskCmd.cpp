// Binary record I/O, path and text helpers, secure file deletion.
#include "DiskCmd.h"

#include "Ascii.h"
#include "FileSys.h"
#include "PathName.h"
#include "asmConv.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace zfs {
namespace {

constexpr std::size_t kShortStrMax = 255;

bool WriteAllAt(int fd, const char* data, std::size_t n, std::uint64_t offset) {
    while (n > 0) {
        ssize_t w = ::pwrite(fd, data, n, static_cast<off_t>(offset));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        data += w;
        n -= static_cast<std::size_t>(w);
        offset += static_cast<std::uint64_t>(w);
    }
    return true;
}

// written * 100 / size without overflow; 100 for an empty file.
int Percent(std::uint64_t written, std::uint64_t size) {
    if (size == 0 || written >= size) return 100;
    if (size <= std::numeric_limits<std::uint64_t>::max() / 100)
        return static_cast<int>(written * 100 / size);
    return static_cast<int>(written / (size / 100));
}

bool SecureDeleteSteps(std::string_view path, int passes, const SecureDeleteProgress& progress) {
    if (!zfs::FileExists(path)) return false;
    std::string target = zfs::ResolvePath(path);
    // In place, never through a link: overwriting a link's target would destroy a file
    // that stays behind.
    zfs::Fd fd(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return false;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return false;
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);

    auto status = [&](const std::string& text) {
        if (progress.status) progress.status(text);
    };
    int shown = -1;
    auto percent = [&](int p) {
        if (p != shown && progress.percent) progress.percent(p);
        shown = p;
    };
    status("Deleting...");
    percent(0);

    std::random_device seed;
    std::mt19937_64 rng((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
    std::uniform_int_distribution<int> byte(0, 254);
    std::vector<char> block(64 * 1024);
    for (int pass = 1; pass <= passes; ++pass) {
        for (char& c : block) c = static_cast<char>(byte(rng));
        status("Deleting [" + std::to_string(pass) + " of " + std::to_string(passes) + "]...");
        shown = -1;
        std::uint64_t written = 0;
        while (written < size) {
            std::size_t n =
                static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), size - written));
            if (!WriteAllAt(fd.get(), block.data(), n, written)) return false;
            written += n;
            percent(Percent(written, size));
        }
        if (size == 0) percent(100);
        if (::fsync(fd.get()) != 0) return false;
    }
    if (!fd.Close()) return false;
    return ::unlink(target.c_str()) == 0;
}

} // namespace

TextTooLongError::TextTooLongError(std::string text)
    : DiskIOError("Text is longer than 255 characters [" + text + "]!"), text_(std::move(text)) {}

DiskFile DiskFile::OpenRead(std::string_view path) {
    DiskFile f(std::string(path), Mode::Read);
    if (!zfs::ReadWholeFile(path, f.bytes_)) f.Fail("Could not read");
    return f;
}

DiskFile DiskFile::FromBytes(std::string_view path, std::string bytes) {
    DiskFile f(std::string(path), Mode::Read);
    f.bytes_ = std::move(bytes);
    return f;
}

DiskFile DiskFile::Create(std::string_view path) {
    return DiskFile(std::string(path), Mode::Write);
}

void DiskFile::Fail(std::string_view why) const {
    throw DiskIOError(std::string(why) + " [" + path_ + "]!");
}

void DiskFile::NeedWrite() const {
    if (mode_ != Mode::Write) Fail("File not open for writing");
}

const char* DiskFile::Take(std::uint64_t n) {
    if (mode_ != Mode::Read) Fail("File not open for reading");
    if (n > Remaining()) Fail("Unexpected end of file");
    const char* p = bytes_.data() + pos_;
    pos_ += n;
    return p;
}

void DiskFile::WriteByte(std::uint8_t b) {
    NeedWrite();
    bytes_ += static_cast<char>(b);
}

void DiskFile::WriteWord(std::uint64_t v) {
    NeedWrite();
    for (int i = 0; i < 2; ++i) bytes_ += static_cast<char>(v >> (8 * i));
}

void DiskFile::WriteDWord(std::uint64_t v) {
    NeedWrite();
    for (int i = 0; i < 4; ++i) bytes_ += static_cast<char>(v >> (8 * i));
}

void DiskFile::WriteQWord(std::int64_t v) {
    NeedWrite();
    ConvBuffer buf = SplitInt64(v);
    bytes_.append(reinterpret_cast<const char*>(buf.data()), 8);
}

void DiskFile::WriteShortStr(std::string_view s) {
    NeedWrite();
    if (s.size() > kShortStrMax) throw TextTooLongError(std::string(s));
    bytes_ += static_cast<char>(s.size());
    bytes_ += s;
}

void DiskFile::WriteChars(std::string_view s) {
    NeedWrite();
    if (s.size() > kShortStrMax) throw TextTooLongError(std::string(s));
    bytes_ += s;
}

void DiskFile::WriteBlock(std::string_view bytes) {
    NeedWrite();
    bytes_ += bytes;
}

std::uint8_t DiskFile::ReadByte() {
    return static_cast<std::uint8_t>(*Take(1));
}

std::uint16_t DiskFile::ReadWord() {
    const char* p = Take(2);
    return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) |
                                      static_cast<unsigned char>(p[1]) << 8);
}

std::uint32_t DiskFile::ReadDWord() {
    const char* p = Take(4);
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

std::int64_t DiskFile::ReadQWord() {
    const char* p = Take(8);
    std::uint8_t low[7];
    for (int i = 0; i < 7; ++i) low[i] = static_cast<std::uint8_t>(p[i]);
    return JoinInt64(low);
}

std::string DiskFile::ReadShortStr() {
    std::uint8_t n = ReadByte();
    return std::string(Take(n), n);
}

std::string DiskFile::ReadChars(std::uint64_t n) {
    const char* p = Take(n);
    return std::string(p, static_cast<std::size_t>(n));
}

void DiskFile::Commit() {
    NeedWrite();
    mode_ = Mode::Closed;
    if (!zfs::AtomicWriteFile(path_, bytes_)) Fail("Could not write");
}

std::string FoldCase(std::string_view text, bool caseSensitive) {
    std::string out(text);
    if (!caseSensitive)
        for (char& c : out) c = zfs::UpperChar(c);
    return out;
}

std::string RemoveFileExt(std::string_view path) {
    const std::size_t extension = zfs::ExtensionOf(path).size();
    // A path that is all extension keeps it: its only "." is its first character.
    if (extension == path.size()) return std::string(path);
    return std::string(path.substr(0, path.size() - extension));
}

std::string ReplaceSpaces(std::string_view text, char c) {
    std::string out(text);
    for (char& ch : out)
        if (ch == ' ') ch = c;
    return out;
}

bool SecureDeleteFile(std::string_view path, int passes, const SecureDeleteProgress& progress) {
    bool ok = SecureDeleteSteps(path, passes, progress);
    if (progress.finished) progress.finished();
    return ok;
}

} // namespace zfs
