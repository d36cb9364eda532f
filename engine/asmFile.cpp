#include "asmFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "FileSys.h"
#include "asmCode.h"
#include "asmConv.h"
#include "asmEqu.h"
#include "asmError.h"
#include "asmGen.h"
#include "asmMain.h"
#include "asmParse.h"
#include "asmSrc.h"

namespace engine {

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FileHandle::~FileHandle() {
    Close();
}

std::int64_t FileHandle::Close() {
    if (fd_ < 0) return 0;
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0 ? 0 : errno;
}

namespace {

constexpr std::int64_t kNoError = 0;

std::string Bracketed(std::string_view text) {
    return "[" + std::string(text) + "]!";
}

// The object by name; reports an unknown one.
TFile* LookUp(Engine& e, FileModule& m, std::string_view name) {
    const std::int64_t i = FindFileObject(m, name);
    if (i < 0) {
        ReportAsmError(e, "File Object not found " + Bracketed(name));
        return nullptr;
    }
    return &m.FileTable[static_cast<std::size_t>(i)];
}

// The object when it is open; reports an unknown or closed one.
TFile* LookUpOpen(Engine& e, FileModule& m, std::string_view name) {
    TFile* f = LookUp(e, m, name);
    if (f != nullptr && f->mode == FILE_CLOSED) {
        ReportAsmError(e, "File is not opened " + Bracketed(f->name));
        return nullptr;
    }
    return f;
}

TFile* LookUpFor(Engine& e, FileModule& m, std::string_view name, FileMode mode) {
    TFile* f = LookUpOpen(e, m, name);
    if (f == nullptr) return nullptr;
    if (f->mode != mode) {
        ReportAsmError(e, std::string("File is not opened for ") +
                              (mode == FILE_WRITE ? "Writing " : "Reading ") + Bracketed(f->name));
        return nullptr;
    }
    return f;
}

// Writes bytes at the position; the position and size follow the bytes written.
void PutBytes(TFile& f, const std::uint8_t* bytes, std::int64_t n) {
    std::int64_t done = 0;
    f.lastError = kNoError;
    while (done < n) {
        const ssize_t w = ::pwrite(f.file.fd(), bytes + done, static_cast<std::size_t>(n - done),
                                   static_cast<off_t>(f.position + done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            f.lastError = w < 0 ? errno : ENOSPC;
            break;
        }
        done += w;
    }
    f.position += done;
    if (f.position > f.size) f.size = f.position;
}

// Reads up to n bytes at the position; the number read. A read that stops short stores an
// error, so the source sees it.
std::int64_t GetBytes(TFile& f, std::uint8_t* bytes, std::int64_t n) {
    std::int64_t done = 0;
    f.lastError = kNoError;
    while (done < n) {
        const ssize_t r = ::pread(f.file.fd(), bytes + done, static_cast<std::size_t>(n - done),
                                  static_cast<off_t>(f.position + done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            f.lastError = r < 0 ? errno : FileReadPastEnd;
            break;
        }
        done += r;
    }
    f.position += done;
    return done;
}

// Bytes least significant first, zero above them; only eight bytes count.
std::int64_t JoinBytes(const std::uint8_t* bytes, std::int64_t n) {
    std::uint64_t v = 0;
    const std::int64_t used = n < 8 ? n : 8;
    for (std::int64_t i = used - 1; i >= 0; --i) v = (v << 8) | bytes[i];
    return static_cast<std::int64_t>(v);
}

void PutValue(TFile& f, std::int32_t sizeCode, std::int64_t value) {
    const zfs::ConvBuffer b = zfs::SplitInt64(value);
    PutBytes(f, b.data(), SizeCodeBytes(sizeCode));
}

std::int64_t GetValue(TFile& f, std::int32_t sizeCode) {
    zfs::ConvBuffer b{};
    const std::int64_t got = GetBytes(f, b.data(), SizeCodeBytes(sizeCode));
    return JoinBytes(b.data(), got);
}

// The dynamic array of a BLOCK transfer.
struct BlockArray {
    std::int64_t index = -1;
    std::int64_t length = 0;
    bool values = false;
};

bool FindBlockArray(Engine& e, const GenModule& gen, std::string_view name, BlockArray& out) {
    out.index = FindDynArray(gen, name);
    if (out.index < 0) {
        ReportAsmError(e, "Dynamic Array not found " + Bracketed(name));
        return false;
    }
    const TDynArray& a = DynArrayAt(gen, out.index);
    out.length = a.length;
    out.values = a.type == DYN_VALUE;
    return true;
}

std::int64_t BlockItem(const GenModule& gen, const BlockArray& a, std::int64_t item) {
    return DynArrayAt(gen, a.index).ItemAt(item).value;
}

void SetBlockItem(GenModule& gen, const BlockArray& a, std::int64_t item, std::int64_t value) {
    DynArrayAt(gen, a.index).ItemForWrite(item).value = value;
}

// Checks the array and the range of a BLOCK transfer.
bool BlockRange(Engine& e, const GenModule& gen, std::string_view array, std::int64_t start,
                std::int64_t count, bool write, BlockArray& a) {
    if (!FindBlockArray(e, gen, array, a)) return false;
    // start and count are DWORD-range values, so the sum cannot wrap.
    if (start < 0 || start + count - 1 > a.length) {
        ReportAsmError(e, "Array out of range " + Bracketed(array));
        return false;
    }
    if (!a.values) {
        ReportAsmError(e, std::string(write ? "Can not Write" : "Can not Read") +
                              " String Blocks " + Bracketed(array));
        return false;
    }
    return true;
}

} // namespace

void ResetFileObjects(FileModule& m) {
    m.FileTable.Clear();
}

std::int64_t FindFileObject(const FileModule& m, std::string_view name) {
    return m.FileTable.Find(name);
}

bool NewFileObject(Engine& e, FileModule& m, std::string_view name, std::string_view fileName) {
    if (FindFileObject(m, name) >= 0) {
        ReportAsmError(e, "File Object already exists " + Bracketed(name));
        return false;
    }
    TFile f;
    f.name = std::string(name);
    f.fileName = std::string(fileName);
    m.FileTable.Add(std::move(f));
    return true;
}

void OpenFileObject(Engine& e, FileModule& m, std::string_view name, std::string_view fileName,
                    bool write) {
    TFile* f = LookUp(e, m, name);
    if (f == nullptr) return;
    if (f->mode != FILE_CLOSED) {
        ReportAsmError(e, "File is already opened [" + f->name + ": " + f->fileName + "]!");
        return;
    }
    f->position = 0;
    f->fileName = std::string(fileName);
    // Writing would empty a source the run is reading, or one it has read.
    if (write && !fileName.empty() && IsRunInput(e, fileName)) {
        ReportAsmError(e, "File is an input file [" + f->fileName + "]!");
        f->lastError = EACCES;
        f->mode = FILE_CLOSED;
        f->size = 0;
        return;
    }
    const std::string path = zfs::ResolvePath(RunPath(e, fileName));
    // Non-blocking, so that a pipe or device name cannot stall the run; only regular files
    // are kept open.
    const int flags = (write ? (O_WRONLY | O_CREAT | O_TRUNC) : O_RDONLY) | O_NONBLOCK;
    const int fd = fileName.empty() ? -1 : ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) {
        f->lastError = fileName.empty() ? ENOENT : errno;
        f->mode = FILE_CLOSED;
        f->size = 0;
        return;
    }
    f->file = FileHandle(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        f->lastError = errno;
        f->file.Close();
        f->mode = FILE_CLOSED;
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        f->lastError = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        f->file.Close();
        f->mode = FILE_CLOSED;
        return;
    }
    f->size = static_cast<std::int64_t>(st.st_size);
    f->mode = write ? FILE_WRITE : FILE_READ;
    f->lastError = kNoError;
}

void CloseFileObject(Engine& e, FileModule& m, std::string_view name) {
    TFile* f = LookUpOpen(e, m, name);
    if (f == nullptr) return;
    f->position = 0;
    f->lastError = f->file.Close();
    f->mode = FILE_CLOSED;
}

void CloseAllFileObjects(FileModule& m) {
    for (TFile& f : m.FileTable) {
        if (f.mode == FILE_CLOSED) continue;
        f.mode = FILE_CLOSED;
        f.lastError = f.file.Close();
    }
}

void SeekFileObject(Engine& e, FileModule& m, std::string_view name, std::int64_t position) {
    TFile* f = LookUpOpen(e, m, name);
    if (f == nullptr) return;
    // A position before the start names no byte: the position stays.
    if (position < 0) {
        f->lastError = EINVAL;
        return;
    }
    f->position = position;
    f->lastError = kNoError;
}

std::int64_t FileObjectPos(Engine& e, FileModule& m, std::string_view name) {
    const TFile* f = LookUpOpen(e, m, name);
    return f == nullptr ? 0 : f->position;
}

std::int64_t FileObjectLen(Engine& e, FileModule& m, std::string_view name) {
    const TFile* f = LookUpOpen(e, m, name);
    return f == nullptr ? 0 : f->size;
}

std::int64_t FileObjectMode(Engine& e, FileModule& m, std::string_view name) {
    const TFile* f = LookUpOpen(e, m, name);
    return f == nullptr ? 0 : f->mode;
}

std::int64_t FileObjectError(Engine& e, FileModule& m, std::string_view name) {
    const TFile* f = LookUpOpen(e, m, name);
    return f == nullptr ? 0 : f->lastError;
}

std::int64_t FileObjectEof(Engine& e, FileModule& m, std::string_view name) {
    const TFile* f = LookUpOpen(e, m, name);
    if (f == nullptr) return 1;
    return f->position >= f->size ? 1 : 0;
}

void WriteFileValue(Engine& e, FileModule& m, std::string_view name, std::int32_t sizeCode,
                    std::int64_t value) {
    TFile* f = LookUpFor(e, m, name, FILE_WRITE);
    if (f != nullptr) PutValue(*f, sizeCode, value);
}

void WriteFileString(Engine& e, FileModule& m, std::string_view name, std::string_view text,
                     bool lineEnd) {
    TFile* f = LookUpFor(e, m, name, FILE_WRITE);
    if (f == nullptr) return;
    f->lastError = kNoError;
    if (text.empty()) return;
    PutBytes(*f, reinterpret_cast<const std::uint8_t*>(text.data()),
             static_cast<std::int64_t>(text.size()));
    if (lineEnd && f->lastError == kNoError) {
        static constexpr std::uint8_t crlf[2] = {13, 10};
        PutBytes(*f, crlf, 2);
    }
}

void WriteFileBlock(Engine& e, FileModule& m, GenModule& gen, std::string_view name,
                    std::int32_t sizeCode, std::string_view array, std::int64_t start,
                    std::int64_t count) {
    TFile* f = LookUpFor(e, m, name, FILE_WRITE);
    if (f == nullptr) return;
    BlockArray a;
    if (!BlockRange(e, gen, array, start, count, true, a)) return;
    f->lastError = kNoError;
    for (std::int64_t i = 0; i < count && f->lastError == kNoError; ++i)
        PutValue(*f, sizeCode, BlockItem(gen, a, start + i));
}

bool ReadFileValue(Engine& e, FileModule& m, std::string_view name, std::int32_t sizeCode,
                   std::int64_t& value) {
    TFile* f = LookUpFor(e, m, name, FILE_READ);
    if (f == nullptr) return false;
    value = GetValue(*f, sizeCode);
    return true;
}

bool ReadFileString(Engine& e, FileModule& m, std::string_view name, std::string& line) {
    TFile* f = LookUpFor(e, m, name, FILE_READ);
    if (f == nullptr) return false;
    line.clear();
    f->lastError = kNoError;
    while (f->position < f->size) {
        std::uint8_t c = 0;
        if (GetBytes(*f, &c, 1) != 1) break; // a failed read ends the line
        if (c != 13 && c != 10) {
            line += static_cast<char>(c);
            continue;
        }
        if (f->position >= f->size) break;
        std::uint8_t next = 0;
        if (GetBytes(*f, &next, 1) != 1) break;
        if (next == (c == 13 ? 10 : 13)) break; // CR LF or LF CR ends the line
        f->position -= 1;                       // a lone line-end character is dropped
    }
    return true;
}

void ReadFileBlock(Engine& e, FileModule& m, GenModule& gen, std::string_view name,
                   std::int32_t sizeCode, std::string_view array, std::int64_t start,
                   std::int64_t count) {
    TFile* f = LookUpFor(e, m, name, FILE_READ);
    if (f == nullptr) return;
    BlockArray a;
    if (!BlockRange(e, gen, array, start, count, false, a)) return;
    f->lastError = kNoError;
    for (std::int64_t i = 0; i < count && f->lastError == kNoError; ++i) {
        const std::int64_t v = GetValue(*f, sizeCode);
        if (f->lastError != kNoError) break;
        SetBlockItem(gen, a, start + i, v);
    }
}

namespace {

// type array start count of a BLOCK transfer; false after an error.
struct BlockArgs {
    std::int32_t sizeCode = SIZE_NONE;
    std::string array;
    std::int64_t start = 0;
    std::int64_t count = 0;
};

bool ReadBlockArgs(Engine& e, BlockArgs& b) {
    if (!ReadDirectiveType(e, ".FILE", b.sizeCode)) return false;
    if (!LineGetName(e, b.array)) return false;
    if (b.array.empty()) {
        ReportAsmError(e, "Dynamic Array Name expected [.FILE]!");
        return false;
    }
    if (!EvalSized(e, SIZE_DWORD, b.start)) return false;
    return static_cast<bool>(EvalSized(e, SIZE_DWORD, b.count));
}

// A target name; reports an empty one with the given message.
bool ReadTarget(Engine& e, std::string& target, const char* message) {
    if (!LineGetName(e, target)) return false;
    if (target.empty()) {
        ReportAsmError(e, message);
        return false;
    }
    return true;
}

void FileWrite(Engine& e, FileModule& m, GenModule& gen, const std::string& object) {
    std::string method;
    if (!LineGetName(e, method)) return;
    if (method.empty()) {
        ReportAsmError(e, "[VALUE / STRING / STRINGLN / BLOCK] expected [.FILE]!");
        return;
    }
    if (method == "VALUE") {
        std::int32_t code = 0;
        if (!ReadDirectiveType(e, ".FILE", code)) return;
        std::int64_t value = 0;
        if (EvalSized(e, code, value)) WriteFileValue(e, m, object, code, value);
    } else if (method == "STRING" || method == "STRINGLN") {
        std::string text;
        if (EvalString(e, text)) WriteFileString(e, m, object, text, method == "STRINGLN");
    } else if (method == "BLOCK") {
        BlockArgs b;
        if (ReadBlockArgs(e, b))
            WriteFileBlock(e, m, gen, object, b.sizeCode, b.array, b.start, b.count);
    } else {
        ReportAsmError(e, "Invalid Write method [" + method + "] [.FILE]!");
    }
}

void FileRead(Engine& e, FileModule& m, GenModule& gen, const std::string& object) {
    std::string method;
    if (!LineGetName(e, method)) return;
    if (method.empty()) {
        ReportAsmError(e, "[VALUE / STRING / BLOCK] expected [.FILE]!");
        return;
    }
    std::string target;
    if (method == "VALUE") {
        std::int32_t code = 0;
        if (!ReadDirectiveType(e, ".FILE", code) ||
            !ReadTarget(e, target, "Target Equate expected [.FILE]!"))
            return;
        std::int64_t value = 0;
        if (ReadFileValue(e, m, object, code, value)) SetIntegerEquate(e, target, value);
    } else if (method == "STRING") {
        if (!ReadTarget(e, target, "Target Equate expected [.FILE]!")) return;
        std::string line;
        if (ReadFileString(e, m, object, line)) SetStringEquateText(e, target, line);
    } else if (method == "BLOCK") {
        BlockArgs b;
        if (ReadBlockArgs(e, b))
            ReadFileBlock(e, m, gen, object, b.sizeCode, b.array, b.start, b.count);
    } else {
        ReportAsmError(e, "Invalid Read method [" + method + "] [.FILE]!");
    }
}

using Getter = std::int64_t (*)(Engine&, FileModule&, std::string_view);

Getter FindGetter(std::string_view item) {
    if (item == "GETPOS") return FileObjectPos;
    if (item == "GETLEN") return FileObjectLen;
    if (item == "GETMODE") return FileObjectMode;
    if (item == "GETERROR") return FileObjectError;
    if (item == "ISEOF") return FileObjectEof;
    return nullptr;
}

} // namespace

void HandleFile(Engine& e, FileModule& m, GenModule& gen) {
    std::string item;
    if (!ReadDirectiveItem(e, ".FILE", item) || item.empty()) return;
    const Getter getter = FindGetter(item);
    if (getter == nullptr && item != "NEW" && item != "OPEN" && item != "CLOSE" && item != "SEEK" &&
        item != "WRITE" && item != "READ") {
        ReportInvalidItem(e, item, ".FILE");
        return;
    }
    std::string object;
    if (!LineGetName(e, object)) return;
    if (object.empty()) {
        ReportAsmError(e, "File Object Name expected [.FILE]!");
        return;
    }
    if (getter != nullptr) {
        std::string target;
        if (!ReadTarget(e, target, "Target Equate Expected [.FILE]!")) return;
        const std::int64_t value = getter(e, m, object);
        if (!StatementFailed(e)) SetIntegerEquate(e, target, value);
    } else if (item == "NEW") {
        std::string fileName;
        if (EvalString(e, fileName)) NewFileObject(e, m, object, fileName);
    } else if (item == "OPEN") {
        std::string fileName;
        if (!EvalString(e, fileName)) return;
        std::string mode;
        if (!LineGetName(e, mode)) return;
        if (mode.empty()) {
            ReportAsmError(e, "[WRITE or READ] expected [.FILE]!");
        } else if (mode != "READ" && mode != "WRITE") {
            ReportAsmError(e, "Invalid File mode [" + mode + "]!");
        } else {
            OpenFileObject(e, m, object, fileName, mode == "WRITE");
        }
    } else if (item == "CLOSE") {
        CloseFileObject(e, m, object);
    } else if (item == "SEEK") {
        std::int64_t position = 0;
        if (EvalSized(e, SIZE_DWORD, position)) SeekFileObject(e, m, object, position);
    } else if (item == "WRITE") {
        FileWrite(e, m, gen, object);
    } else {
        FileRead(e, m, gen, object);
    }
}

} // namespace engine
