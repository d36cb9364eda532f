// File objects: named files a source reads and writes while it is assembled (.FILE).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "NamedTable.h"
#include "asmReg.h"

namespace engine {

struct Engine;
struct GenModule;

// An open descriptor, closed when the handle goes away.
class FileHandle {
  public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(FileHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();

    int fd() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Closes the descriptor; the error number of a failed close, else 0.
    std::int64_t Close();

  private:
    int fd_ = -1;
};

enum FileMode : std::uint8_t { FILE_CLOSED = 0, FILE_READ = 1, FILE_WRITE = 2 };

// The error stored for a read that finds no more bytes in the file.
inline constexpr std::int64_t FileReadPastEnd = 61; // ENODATA

struct TFile {
    std::string name; // upper case, unique
    FileHandle file;
    std::string fileName;
    std::int64_t position = 0;
    std::int64_t size = 0;
    std::uint8_t mode = FILE_CLOSED;
    std::int64_t lastError = 0;
};

struct FileModule {
    zfs::NamedTable<TFile> FileTable;

    std::int64_t FileObjectCount() const { return static_cast<std::int64_t>(FileTable.size()); }
};

// Empties the table, closing every file.
void ResetFileObjects(FileModule& m);

// Operations behind the items; each reports its own messages. A BLOCK transfer moves the
// items of one of gen's dynamic arrays.
bool NewFileObject(Engine& e, FileModule& m, std::string_view name, std::string_view fileName);
std::int64_t FindFileObject(const FileModule& m, std::string_view name);
void OpenFileObject(Engine& e, FileModule& m, std::string_view name, std::string_view fileName,
                    bool write);
void CloseFileObject(Engine& e, FileModule& m, std::string_view name);
void CloseAllFileObjects(FileModule& m);
void SeekFileObject(Engine& e, FileModule& m, std::string_view name, std::int64_t position);
// The getters report an unknown or closed object and then yield 0 (FileObjectEof 1).
std::int64_t FileObjectPos(Engine& e, FileModule& m, std::string_view name);
std::int64_t FileObjectLen(Engine& e, FileModule& m, std::string_view name);
std::int64_t FileObjectMode(Engine& e, FileModule& m, std::string_view name);
std::int64_t FileObjectError(Engine& e, FileModule& m, std::string_view name);
std::int64_t FileObjectEof(Engine& e, FileModule& m, std::string_view name);
// sizeCode: SIZE_BYTE .. SIZE_TENBYTE.
void WriteFileValue(Engine& e, FileModule& m, std::string_view name, std::int32_t sizeCode,
                    std::int64_t value);
void WriteFileString(Engine& e, FileModule& m, std::string_view name, std::string_view text,
                     bool lineEnd);
void WriteFileBlock(Engine& e, FileModule& m, GenModule& gen, std::string_view name,
                    std::int32_t sizeCode, std::string_view array, std::int64_t start,
                    std::int64_t count);
// False when the object could not be read (unknown, closed or not for reading).
bool ReadFileValue(Engine& e, FileModule& m, std::string_view name, std::int32_t sizeCode,
                   std::int64_t& value);
bool ReadFileString(Engine& e, FileModule& m, std::string_view name, std::string& line);
void ReadFileBlock(Engine& e, FileModule& m, GenModule& gen, std::string_view name,
                   std::int32_t sizeCode, std::string_view array, std::int64_t start,
                   std::int64_t count);

void HandleFile(Engine& e, FileModule& m, GenModule& gen); // .FILE item object ...
// The directive table's entry: the above on e's file objects and dynamic arrays.
void HandleFile(Engine& e);

} // namespace engine
