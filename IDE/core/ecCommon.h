// The byte cipher of the file encryptor and the DQF file it writes and reads.
//
// DQF scrambles a file; it is not secure encryption: the key numbers stand in the file and
// the password is only compared.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>

namespace zfs {
class Fd;
}

namespace ide {

inline constexpr int kKeyRowCount = 65;  // rows 0-64; row 64 is never selected
inline constexpr int kKeyRowLength = 64; // characters per row
inline constexpr int kKeySlotCount = 28; // slots 1-28
inline constexpr int kKeyRowMax = 63;    // the highest row a key number may select
inline constexpr std::size_t kCipherBlockSize = 1024;
inline constexpr std::size_t kDqfTextBlockSize = 256;
inline constexpr std::string_view kDqfSignature = "DQF_0001";
inline constexpr std::uint64_t kDqfHeaderSize = 576;
inline constexpr std::string_view kDqfExtension = ".dqf";

// The fixed key rows: 64 characters each from A-Z, a-z and 0-9.
const std::array<std::string_view, kKeyRowCount>& KeyRows();

// One byte through the cipher: the character at position (0-63) of row selects an addition
// or subtraction. DecipherByte undoes EncipherByte.
std::uint8_t EncipherByte(std::uint8_t b, int position, int row);
std::uint8_t DecipherByte(std::uint8_t b, int position, int row);

// Every byte of block through the cipher with row; the position is the byte's index modulo 64,
// so a block always starts at the beginning of its row.
void EncipherBuffer(std::span<std::uint8_t> block, int row);
void DecipherBuffer(std::span<std::uint8_t> block, int row);

// The rows named by slots 1-28 (index 0 is slot 1); each 0-63.
using TKeyRowNumbers = std::array<std::uint16_t, kKeySlotCount>;

// The slot of body block k: 3 to 28, then 3 again.
constexpr int SlotOfBlock(std::uint64_t k) {
    return 3 + static_cast<int>(k % 26);
}

// The generator of the key numbers. It is never seeded, as the stored format expects; the key
// numbers stand in the file anyway. Its owner keeps one for the program's run.
using TKeyGenerator = std::mt19937;

// 28 key numbers from 0 to 63 drawn from generator.
TKeyRowNumbers NewKeyRowNumbers(TKeyGenerator& generator);

// The size of a regular file, or -1 when there is none.
std::int64_t GetFileLength(std::string_view path);

// The encrypted name a source suggests: its path without extension, then ".dqf".
std::string DefaultEncryptedName(std::string_view source);

// How a run reports and is stopped. Both are called from the running thread; a window posts
// progress to its own thread. Either may be empty.
struct TCipherCallbacks {
    std::function<void(int)> progress;   // 0-100, only when it changes
    std::function<bool()> stopRequested; // asked before each block
};

enum class TCipherEnd {
    Done,    // the whole file was written
    Stopped, // the blocks done before the stop were written as a shorter, complete file
    Failed,  // nothing written; a previous file stays; message says why
};

struct TCipherResult {
    TCipherEnd end = TCipherEnd::Done;
    std::string message;
};

// The checks of the Encrypt command, in its order; empty when the run may start.
// Source and target match when equal ignoring case or when they are one file. A source whose
// name a reader would refuse (a control byte) is refused here already.
std::string CheckEncrypt(std::string_view source, std::string_view target,
                         std::string_view password, std::string_view verify);

// Writes source as DQF file target with keys and password, through a temporary file that
// replaces target only at the end (also after a stop). Repeats the file checks of
// CheckEncrypt, so it never writes over its source.
TCipherResult EncryptFile(std::string_view source, std::string_view target,
                          std::string_view password, const TKeyRowNumbers& keys,
                          const TCipherCallbacks& callbacks = {});

// An open DQF file whose header was read and whose password matched; the body is read by
// DecryptFile. Move-only: the file stays open until it is destroyed.
class TDqfFile {
  public:
    // The checks of the Decrypt command: "File not found [" path "]!" or "No File to decrypt!",
    // "This is not a valid Encrypted file [" path "]!" (short file, wrong signature, a key
    // number above 63, a stored name that is not plain), "Invalid Password!".
    static TDqfFile Open(std::string_view path, std::string_view password);

    TDqfFile(TDqfFile&& other) noexcept;
    TDqfFile& operator=(TDqfFile&& other) noexcept;
    TDqfFile(const TDqfFile&) = delete;
    TDqfFile& operator=(const TDqfFile&) = delete;
    ~TDqfFile();

    bool Ok() const { return file_ != nullptr; }
    // The refusal of Open, for the error box.
    const std::string& Message() const { return message_; }

    const std::string& Path() const { return path_; }
    // The stored file name: plain, never empty.
    const std::string& Name() const { return name_; }
    std::uint64_t Size() const { return size_; }
    const TKeyRowNumbers& Keys() const { return keys_; }

    // folder joined with the stored name by "/".
    std::string TargetIn(std::string_view folder) const;

    // Empty, or "Source File and Encryption File match!" when target is this file.
    std::string CheckTarget(std::string_view target) const;

  private:
    TDqfFile();
    friend TCipherResult DecryptFile(TDqfFile& dqf, std::string_view target,
                                     const TCipherCallbacks& callbacks);

    std::unique_ptr<zfs::Fd> file_; // null when refused
    std::string message_;
    std::string path_;
    std::string name_;
    std::uint64_t size_ = 0;
    TKeyRowNumbers keys_{};
};

// Whether the decryption target is taken, for the overwrite question: an entry of its name in
// its folder, a link too (also one that leads nowhere).
bool DecryptTargetExists(std::string_view target);

// Writes the body of dqf, deciphered, as target, through a temporary file that replaces
// target only at the end (also after a stop). Refuses a target that is dqf's own file. A link
// of the target's name is replaced itself, never written through.
TCipherResult DecryptFile(TDqfFile& dqf, std::string_view target,
                          const TCipherCallbacks& callbacks = {});

} // namespace ide
