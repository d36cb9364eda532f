#include "FileSys.h"

#include "Ascii.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <vector>

namespace zfs {
namespace {

namespace fs = std::filesystem;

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

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

// The first directory entry, in byte order, that equals name under ASCII folding. Read with
// readdir: a path object for every entry of a large folder cost more than the listing itself.
std::string FindFolded(const std::string& dir, const std::string& name) {
    std::unique_ptr<DIR, DirCloser> d(::opendir(dir.empty() ? "." : dir.c_str()));
    if (!d) return {};
    std::string hit;
    while (const dirent* e = ::readdir(d.get())) {
        const std::string_view entry(e->d_name);
        if (entry == "." || entry == "..") continue;
        if (EqualFolded(entry, name) && (hit.empty() || entry < hit)) hit = entry;
    }
    return hit;
}

// The parts of a folder below another, "\" and "/" separating; empty and "." parts go.
std::vector<std::string> SubParts(std::string_view sub) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= sub.size(); ++i) {
        if (i < sub.size() && sub[i] != '\\' && sub[i] != '/') continue;
        std::string_view part = sub.substr(start, i - start);
        if (!part.empty() && part != ".") parts.emplace_back(part);
        start = i + 1;
    }
    return parts;
}

// Fails with err, whatever closing the folders held meanwhile does to errno.
Fd FailWith(Fd& held, int err) {
    held.Close();
    errno = err;
    return Fd(-1);
}

enum class Walk { Open, Create, Check };

// OpenFolderBeneath; Check makes nothing and stops, successfully, at the first missing part.
Fd WalkBeneath(std::string_view base, std::string_view sub, Walk walk) {
    const std::string b = ResolvePath(base);
    Fd dir(::open(b.empty() ? "." : b.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return dir;
    const std::vector<std::string> parts = SubParts(sub);
    if (std::find(parts.begin(), parts.end(), "..") != parts.end()) return FailWith(dir, EINVAL);
    for (const std::string& part : parts) {
        bool exists = false;
        const std::string name = EntryIn(dir.get(), part, exists);
        if (!exists) {
            if (walk == Walk::Check) return dir;
            if (walk == Walk::Open) return FailWith(dir, ENOENT);
            if (::mkdirat(dir.get(), name.c_str(), 0777) != 0 && errno != EEXIST)
                return FailWith(dir, errno);
        }
        struct stat st {};
        if (::fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return FailWith(dir, errno);
        if (S_ISLNK(st.st_mode)) return FailWith(dir, ELOOP);
        if (!S_ISDIR(st.st_mode)) return FailWith(dir, ENOTDIR);
        // No-follow here as well: a link put in place after the test is never entered.
        Fd next(::openat(dir.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.get() < 0) return FailWith(dir, errno);
        dir = std::move(next);
    }
    return dir;
}

bool RenameNoReplaceAt(int dir, const std::string& from, const std::string& to) {
    if (::renameat2(dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a hard link fails on a taken name.
    struct stat st {};
    if (::fstatat(dir, from.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        if (::linkat(dir, from.c_str(), dir, to.c_str(), 0) == 0) {
            if (::unlinkat(dir, from.c_str(), 0) == 0) return true;
            const int err = errno;
            ::unlinkat(dir, to.c_str(), 0);
            errno = err;
            return false;
        }
        if (errno == EEXIST) return false;
    }
    // No hard links either (folders, some file systems): test, then rename.
    if (::fstatat(dir, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(dir, from.c_str(), dir, to.c_str()) == 0;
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

void PrefaultForWriting(void* buffer, std::size_t size, std::size_t atLeast) {
    char* data = static_cast<char*>(buffer);
    if (size < atLeast) return;
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const auto at = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (at + page - 1) / page * page;
    const std::uintptr_t last = (at + size) / page * page;
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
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
        const std::size_t size = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 4096;
        bytes.reserve(size);
        PrefaultForWriting(bytes.data(), size);
        bytes.resize(size);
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

FileReader::FileReader(std::string_view path) {
    const std::string p = ResolvePath(path);
    struct stat st {};
    // As ReadWholeFile: a FIFO is refused before it is opened, which would wait for a writer.
    if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    Fd in(::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    size_ = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    fd_ = std::move(in);
}

std::int64_t FileReader::Read(char* to, std::size_t n) {
    if (fd_.get() < 0) return -1;
    for (;;) {
        const ssize_t got = ::read(fd_.get(), to, n);
        if (got < 0 && errno == EINTR) continue;
        return got < 0 ? -1 : static_cast<std::int64_t>(got);
    }
}

Fd::~Fd() {
    if (fd_ >= 0) ::close(fd_);
}

Fd& Fd::operator=(Fd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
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

AtomicWriter::AtomicWriter(std::string_view path) : dir_(AT_FDCWD), target_(ResolvePath(path)) {
    fs::path dir = fs::path(target_).parent_path();
    std::string prefix = (dir.empty() ? std::string(".") : dir.string()) + "/.zelto-tmp-";
    struct stat old {};
    const bool exists = ::stat(target_.c_str(), &old) == 0;
    ok_ = Start(exists, old.st_mode, prefix);
}

AtomicWriter::AtomicWriter(int dirfd, std::string_view name) : dir_(-1), target_(name) {
    if (target_.empty() || target_ == "." || target_ == ".." ||
        target_.find('/') != std::string::npos) {
        errno = EINVAL;
        return;
    }
    dir_ = ::fcntl(dirfd, F_DUPFD_CLOEXEC, 0);
    if (dir_ < 0) return;
    // A link of that name is not looked through: the rename puts the file in its place.
    struct stat old {};
    const bool exists =
        ::fstatat(dir_, target_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(old.st_mode);
    ok_ = Start(exists, old.st_mode, ".zelto-tmp-");
}

bool AtomicWriter::Start(bool exists, unsigned oldMode, const std::string& prefix) {
    // A replaced file keeps its permissions; a new one gets what the umask allows. Anything
    // else that exists there (a folder, FIFO, socket or device, /dev/null and terminals too)
    // is refused: a rename would put a regular file in its place.
    if (exists && !S_ISREG(oldMode)) {
        errno = S_ISDIR(oldMode) ? EISDIR : EEXIST;
        return false; // no temporary, nothing renamed
    }
    setMode_ = exists;
    mode_ = oldMode & 07777;

    // Our own unique name and O_EXCL instead of mkstemp: the file is created with 0666 so the
    // process umask applies without reading it (changing it would race other threads).
    // getrandom costs one call where a random_device opens a device; should it fail, the pid
    // and the attempt still differ between tries, and O_EXCL keeps any clash harmless.
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        std::uint64_t bits = 0;
        if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
            bits = (static_cast<std::uint64_t>(::getpid()) << 32) ^
                   static_cast<std::uint64_t>(::clock()) ^ static_cast<std::uint64_t>(attempt);
        }
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(bits));
        tmp_ = prefix + suffix;
        fd_ = ::openat(dir_, tmp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    return fd_ >= 0;
}

AtomicWriter::~AtomicWriter() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlinkat(dir_, tmp_.c_str(), 0);
    }
    if (dir_ >= 0) ::close(dir_);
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
        ok = replace ? ::renameat(dir_, tmp_.c_str(), dir_, target_.c_str()) == 0
                     : RenameNoReplaceAt(dir_, tmp_, target_);
    if (!ok) {
        const int err = errno;
        ::unlinkat(dir_, tmp_.c_str(), 0);
        errno = err;
    }
    return ok;
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
    return RenameNoReplaceAt(AT_FDCWD, from, to);
}

bool AtomicWriteFileAt(int dirfd, std::string_view name, std::string_view bytes) {
    AtomicWriter out(dirfd, name);
    return out.Write(bytes) && out.Commit();
}

Fd OpenFolderBeneath(std::string_view base, std::string_view sub, bool create) {
    return WalkBeneath(base, sub, create ? Walk::Create : Walk::Open);
}

bool FolderBeneathUsable(std::string_view base, std::string_view sub) {
    // Only the base can be missing here: a missing part below it ends the walk early.
    return WalkBeneath(base, sub, Walk::Check).get() >= 0 || errno == ENOENT;
}

std::string EntryIn(int dirfd, std::string_view name, bool& exists) {
    std::string n(name);
    struct stat st {};
    exists = ::fstatat(dirfd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists || n.empty() || n == "." || n == "..") return n;
    // A description of our own: a shared one would move the caller's position in the folder.
    const int fd = ::openat(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return n;
    std::unique_ptr<DIR, DirCloser> d(::fdopendir(fd));
    if (!d) {
        ::close(fd);
        return n;
    }
    std::string hit;
    while (const dirent* e = ::readdir(d.get())) {
        std::string_view entry(e->d_name);
        if (EqualFolded(entry, n) && (!exists || entry < hit)) {
            hit = entry;
            exists = true;
        }
    }
    return exists ? hit : n;
}

} // namespace zfs
