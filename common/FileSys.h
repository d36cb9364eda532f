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

    std::string target_;
    std::string tmp_;
    int fd_ = -1;
    bool ok_ = false;
    bool setMode_ = false;
    unsigned mode_ = 0;
};

// Renames without ever replacing an existing entry (file, folder or link), also against a
// concurrent creation where the file system allows. False, with errno set, on failure; EEXIST
// when the target is taken.
bool RenameNoReplace(const std::string& from, const std::string& to);

// An open file descriptor, closed when it goes unless it was closed and checked by hand.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd();
    int get() const { return fd_; }
    // True when the close succeeded.
    bool Close();

  private:
    int fd_;
};

// ASCII upper-casing, never locale-dependent.
std::string UpperAscii(std::string_view s);

} // namespace zfs
