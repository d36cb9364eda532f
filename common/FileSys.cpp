#include "FileSys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <random>
#include <system_error>
#include <vector>

namespace zfs {
namespace {

namespace fs = std::filesystem;

char UpperChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperChar(a[i]) != UpperChar(b[i])) return false;
    return true;
}

bool Exists(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

// The first directory entry, in byte order, that equals name under ASCII folding.
std::string FindFolded(const std::string& dir, const std::string& name) {
    std::error_code ec;
    std::vector<std::string> hits;
    for (fs::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (EqualFolded(entry, name)) hits.push_back(std::move(entry));
    }
    if (hits.empty()) return {};
    return *std::min_element(hits.begin(), hits.end());
}

} // namespace

std::string UpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = UpperChar(c);
    return out;
}

std::string ResolvePath(std::string_view path) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.empty() || Exists(p)) return p;

    std::string out;
    std::size_t pos = 0;
    if (p[0] == '/') {
        out = "/";
        pos = 1;
    }
    bool resolving = true; // once a component is missing, the rest is kept as written
    while (pos <= p.size()) {
        std::size_t next = p.find('/', pos);
        if (next == std::string::npos) next = p.size();
        std::string comp = p.substr(pos, next - pos);
        bool last = next == p.size();
        if (!comp.empty()) {
            std::string candidate = out + comp;
            if (resolving && !Exists(candidate) && comp != "." && comp != "..") {
                std::string hit = FindFolded(out, comp);
                if (!hit.empty())
                    candidate = out + hit;
                else
                    resolving = false;
            }
            out = candidate;
            if (!last) out += '/';
        } else if (!last && !out.empty() && out.back() != '/') {
            out += '/';
        }
        pos = next + 1;
    }
    return out;
}

bool FileExists(std::string_view path) {
    std::string p = ResolvePath(path);
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return ::access(p.c_str(), R_OK) == 0;
}

bool SameFile(std::string_view a, std::string_view b) {
    std::string pa = ResolvePath(a), pb = ResolvePath(b);
    struct stat sa {
    }, sb{};
    if (::stat(pa.c_str(), &sa) == 0 && ::stat(pb.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::error_code ec;
    std::string ca = fs::weakly_canonical(fs::absolute(pa, ec), ec).string();
    std::string cb = fs::weakly_canonical(fs::absolute(pb, ec), ec).string();
    return EqualFolded(ca, cb);
}

bool ReadWholeFile(std::string_view path, std::string& out) {
    std::string p = ResolvePath(path);
    struct stat st {};
    // Refused before opening: opening a FIFO for reading would wait for a writer.
    if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    Fd in(::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // A plain read loop: a failing read (a bad disk, a dropped mount) is a false return, never
    // an exception. The known size is a hint only; a file that grows meanwhile is read to its end.
    std::string bytes;
    std::size_t used = 0;
    try {
        bytes.resize(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 4096);
    } catch (const std::bad_alloc&) {
        return false; // too large to hold is as unreadable as a failing disk
    }
    for (;;) {
        if (used == bytes.size()) {
            try {
                bytes.resize(bytes.size() * 2);
            } catch (const std::bad_alloc&) {
                return false;
            }
        }
        const ssize_t n = ::read(in.get(), bytes.data() + used, bytes.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    bytes.resize(used);
    out = std::move(bytes);
    return true;
}

Fd::~Fd() {
    if (fd_ >= 0) ::close(fd_);
}

bool Fd::Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd >= 0 && ::close(fd) == 0;
}

bool AtomicWriteFile(std::string_view path, std::string_view bytes) {
    AtomicWriter out(path);
    return out.Write(bytes) && out.Commit();
}

AtomicWriter::AtomicWriter(std::string_view path) : target_(ResolvePath(path)) {
    fs::path dir = fs::path(target_).parent_path();
    std::string prefix = (dir.empty() ? std::string(".") : dir.string()) + "/.zelto-tmp-";

    // A replaced file keeps its permissions; a new one gets what the umask allows. Anything
    // else that exists there (a folder, FIFO, socket or device, /dev/null and terminals too)
    // is refused: a rename would put a regular file in its place.
    struct stat old {};
    const bool exists = ::stat(target_.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        errno = S_ISDIR(old.st_mode) ? EISDIR : EEXIST;
        return; // ok_ stays false: no temporary, nothing renamed
    }
    setMode_ = exists;
    mode_ = old.st_mode & 07777;

    // Our own unique name and O_EXCL instead of mkstemp: the file is created with 0666 so the
    // process umask applies without reading it (changing it would race other threads).
    std::random_device rd;
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%08x%08x", rd(), rd());
        tmp_ = prefix + suffix;
        fd_ = ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    ok_ = fd_ >= 0;
}

AtomicWriter::~AtomicWriter() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(tmp_.c_str());
    }
}

bool AtomicWriter::Write(std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (ok_ && left > 0) {
        ssize_t n = ::write(fd_, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok_ = false;
        } else {
            data += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    return ok_;
}

void AtomicWriter::SetMode(unsigned mode) {
    setMode_ = true;
    mode_ = mode & 07777;
}

bool AtomicWriter::Commit() {
    return Finish(true);
}

bool AtomicWriter::CommitNew() {
    return Finish(false);
}

bool AtomicWriter::Finish(bool replace) {
    if (!ok_) return false;
    ok_ = false; // one commit only
    bool ok = !setMode_ || ::fchmod(fd_, mode_) == 0;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) ok = false;
    if (ok)
        ok =
            replace ? ::rename(tmp_.c_str(), target_.c_str()) == 0 : RenameNoReplace(tmp_, target_);
    if (!ok) {
        const int err = errno;
        ::unlink(tmp_.c_str());
        errno = err;
    }
    return ok;
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a hard link fails on a taken name.
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        if (::link(from.c_str(), to.c_str()) == 0) {
            if (::unlink(from.c_str()) == 0) return true;
            const int err = errno;
            ::unlink(to.c_str());
            errno = err;
            return false;
        }
        if (errno == EEXIST) return false;
    }
    // No hard links either (folders, some file systems): test, then rename.
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace zfs
