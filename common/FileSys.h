// File-system helpers shared by the engine, the IDE and the console assembler.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zfs {

// Paths may use "\" or "/" as separators. A component that does not exist as written is
// matched case-insensitively (ASCII folding, first entry in byte order); an unmatched last
// component keeps its spelling. Returns the path to use for opening or creating.
std::string ResolvePath(std::string_view path);

// A readable regular file (never a directory), after resolution.
bool FileExists(std::string_view path);

// True when both name the same file: by device and inode when both exist, else by resolved
// path under ASCII case folding.
bool SameFile(std::string_view a, std::string_view b);

// Reads a whole file; false, with out untouched, when it cannot be opened or read (a read error
// included). Never throws.
bool ReadWholeFile(std::string_view path, std::string& out);
// Maps the whole pages of a fresh buffer of atLeast bytes or more in one call, before they are
// written: each page would otherwise take a fault of its own. Only a hint; nothing is lost when
// the system refuses it. Below 256 KiB the call costs about what it saves, unless the buffer is
// known to be filled.
void PrefaultForWriting(void* data, std::size_t size, std::size_t atLeast = std::size_t{1} << 18);

// Writes a whole file through a temporary file in the target folder and a rename; on failure
// the temporary is removed and any previous file stays. A target that exists and is not a
// regular file (folder, FIFO, socket, device including /dev/null and terminals) is refused
// and left alone. Returns false on failure.
bool AtomicWriteFile(std::string_view path, std::string_view bytes);

// The same in pieces, for files too large to build in memory first: Write appends to a
// temporary file in the target folder, Commit renames it over the target. Destroyed without a
// successful Commit, it removes the temporary and the previous file stays.
class AtomicWriter {
  public:
    explicit AtomicWriter(std::string_view path);
    // The file name in the open folder dirfd (kept open here; the caller may close its own).
    // An entry of that name that is a link is replaced itself, never followed; anything else
    // but a regular file is refused as above, and so is a name that is not a single part.
    AtomicWriter(int dirfd, std::string_view name);
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;
    ~AtomicWriter();

    // False once anything failed (also the creation of the temporary); later calls do nothing.
    bool Write(std::string_view bytes);
    // The permission bits the file gets; by default those of the file it replaces, else what
    // the umask allows.
    void SetMode(unsigned mode);
    bool Commit();
    // Commits only when no entry of the target's name exists; never replaces one.
    bool CommitNew();

  private:
    bool Finish(bool replace);

    bool Start(bool exists, unsigned oldMode, const std::string& prefix);

    int dir_; // the folder target_ and tmp_ are relative to: AT_FDCWD, or our own descriptor
    std::string target_;
    std::string tmp_;
    int fd_ = -1;
    bool ok_ = false;
    bool setMode_ = false;
    unsigned mode_ = 0;
};

// AtomicWriteFile for the file name in the open folder dirfd, as AtomicWriter(dirfd, name).
bool AtomicWriteFileAt(int dirfd, std::string_view name, std::string_view bytes);

// Renames without ever replacing an existing entry (file, folder or link), also against a
// concurrent creation where the file system allows. False, with errno set, on failure; EEXIST
// when the target is taken.
bool RenameNoReplace(const std::string& from, const std::string& to);

// An open file descriptor, closed when it goes unless it was closed and checked by hand.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd();
    int get() const { return fd_; }
    // True when the close succeeded.
    bool Close();

  private:
    int fd_;
};

// A regular file read from its start in pieces, opened with ReadWholeFile's checks: for a
// reader that keeps the bytes in another form, without holding them all first.
class FileReader {
  public:
    explicit FileReader(std::string_view path);
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    // False when the file could not be opened (missing, not a regular file, no permission).
    bool Opened() const { return fd_.get() >= 0; }
    // The size when opened: a hint only, the file may change meanwhile.
    std::uint64_t SizeHint() const { return size_; }
    // Reads up to n bytes into to: how many, 0 at the end, -1 on a read error.
    std::int64_t Read(char* to, std::size_t n);

  private:
    Fd fd_{-1};
    std::uint64_t size_ = 0;
};

// The folders and files a writer unpacks from a file go beneath the folder the user chose and
// never through a link that lies there already: OpenFolderBeneath opens the folder sub
// beneath base. base is opened as any path, links and all (the user chose it). Each part of
// sub ("\" and "/" separate; empty and "." parts are skipped, ".." is refused with EINVAL) is
// opened relative to the folder before it without following a link, matched ignoring ASCII
// case when it does not exist as written, and with create made when missing. On failure the
// Fd holds -1 and errno tells why: ELOOP for a link on the way, ENOTDIR for a part that is no
// folder, ENOENT for a missing part (or base) without create.
Fd OpenFolderBeneath(std::string_view base, std::string_view sub, bool create);

// Whether OpenFolderBeneath(base, sub, true) would pass everything that exists already; false,
// errno set as there, for a ".." part or a part that is a link or no folder. A missing base is
// fine. Changes nothing, so that a writer can refuse before it writes anything.
bool FolderBeneathUsable(std::string_view base, std::string_view sub);

// The entry of the open folder dirfd that name stands for: name itself when an entry of that
// name exists or none matches ignoring ASCII case, else the first such entry in byte order.
// exists tells whether there is one; a link counts, also one that leads nowhere.
std::string EntryIn(int dirfd, std::string_view name, bool& exists);

// ASCII upper-casing, never locale-dependent.
std::string UpperAscii(std::string_view s);

} // namespace zfs
