#include "ecCommon.h"

#include "DiskCmd.h"
#include "FileSys.h"
#include "PathName.h"
#include "asmCfg.h"
#include "asmPack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace ide {
namespace {

constexpr std::array<std::string_view, kKeyRowCount> kKeyRows = {
    "uIy0yxLKzYs6FBsryYulWeu0B01HZXB0xDxFdgExo2hxPIBOtKdwV15vHB6BYWlE", // 0
    "Q8yXLFYRpgyo2B2nyzuiZYEaLlF1n7sHES9aUPS9BQ1nR5dbpVN2N14yDKKuD1bP", // 1
    "229EzaM8zeXlOMQ6FYcVuQiPHg9XQRXjwjZAJS5X0if1c0BICPAOxSRFQm5xI0r8", // 2
    "PNHOgZHvqmUxoeCwYqGsi3WCWxkxO2paItX5hBSaqtknVbQOrFNblXmRO1v64RLV", // 3
    "S2xHxebqTg68FQrpn3yu19vsTklI6CfzdG5VULA6fHSwshW9YSxhQdYF9SNKWNZ8", // 4
    "Mqchctlbtl10m5LsO1DiEsuoLY2L3Z4KEnDxpqnGzbDficPZUuEhfr6LWbTsRlFH", // 5
    "2GhPoyHNj4IdvnlNDnstpoo0wccKBtBCSXx0X7TbsQvKOyvbjSGyGHOA2WsTXmQ9", // 6
    "vETOEFMZSpvxERjhzzv17E7ys0AO2mHbMB8DDHKSYwmI7pyQKlONcT0DGsNABJVH", // 7
    "H6ALwWlzF81VxC2oUHQf3YsGtnnE5k855zpdMGePTOSY68YDyqaX9qF8W3zPG3NO", // 8
    "9vG5VofUo5VswNbFVzRCxvEqh2HzqMllq1vULyvhgLMf9b86COBfzKOlp2g64agY", // 9
    "9aWbgq3SOa4ErGVZFmSni8aXYouqCzf08s5ljoIyyK0wsaXojBkJIzmq3wlFTsyN", // 10
    "e8FjLZ08EP0YY78XmkR35xRc8Ik57Cjvj9uGYh9ptsFZulUxr1p0DbnIcznPLcYN", // 11
    "wYVtdGvgywXRdZc5409tK1iOV0LhUtX1kZYGljFuDu60TCOZboceDbwYggfbgQPu", // 12
    "BWS8937KeRrOJo2jJQcpMERsBz507R7kWSnMLbEq4elThykxiuEk6t8Xip3RKhAk", // 13
    "y39Tk1yPUWhFtaTlqXEHTKcgyunqlRmujEhCcv5ruPoCl5dJRLEtQcjtZn86a9HJ", // 14
    "AdvRdH3gclPAJh2pcuLDGimsh06ip6bQGKP2WU3pcQEw9rQvRexMhT4owetiBy5U", // 15
    "jxFIjwqh3GgWRrNNIoUCW7CjLv1aRYSUm409Z5bmFYfpRekeORIwAqZnPmJb9mqy", // 16
    "C64L6kal3IghGOvwqEyPlT0hWb5tw0e0BSlUOpkBnuND5QWXSE0XDbNniZFMivmr", // 17
    "P1nXoKvEVJLzFzhYSd7btpguCDY8VHuflp4eDyk5FgajqT4FLBje8xIDx5OOGaWR", // 18
    "gINOR03z3kSz9cfFIqtAlE973FfJ9ycmP5Oo4EMagiK4dQdQLDvE7dhRtOR8TRO0", // 19
    "MTpOL5S7hh8SHwGhEq3oQZpJyGb2gqM33sFHPBUL7NmRVLEiq4Ap3GuCDru36dS6", // 20
    "wwIQqhv7Hc1Tn4fqzYDj4Tr4EnfhgfNhmD0TFjwuZVzD0cL7oP56Oo1LOEJZmfub", // 21
    "KvbiomRfAPQAPvx6ilttuXPp4xIZqUpRnzvGWsIDXUNax1tWtuC0dS3BlGneEjjT", // 22
    "5nFwoNvLVFImpR6HMi2ucfgaLRv0aYzv5XRboEbZDSCmmVgmJaQACGPFD8Qx33Hd", // 23
    "e07MS6fOKKxrKGghZYgboGtWI3hiGKsKiYO8hs9ZYl4SkHnuJkmPjn1Pcx54jFKo", // 24
    "jz6rTUp30cFTCt4TnQSozurJ3PgiU07mjyCp7HM4jFNGYpQdgc5QsgKzeXFlTqBX", // 25
    "uH59k6HLzTCZfvLgUpGaFRtzaACPnpE9Wwyi8AGuCFnyEp2cPIsRPJqk6jdv7XHr", // 26
    "FKUNgAFJZOGmq4QzUVjK7BhtcPpN1IOTXaqkpSV0pCQU4gFPVAQMQd5BJKR3YwKk", // 27
    "6Yw1i4G5RPBzTsQoYGWKOVLnXgKeFXXxswxhZynhXtm9WkLfJqkY0jx3vhEjfXpJ", // 28
    "M628dbkUAGz7iifSw3phtBfzxUGcjUG9Xyo591y0e1WX0AXSTpujURhzGTquqFoT", // 29
    "QqEUHXHckF8ivJlCDWGtKmsUtKvvrytVmWAv9BSR1Z9JUuM7NE0JbpGsrOFSRyny", // 30
    "5rV9uUiE2OH0GAnfxZFFwT3Orx560pKsAIaqoVnw5CC9WyRQ77zswmNWHBjFrfJq", // 31
    "sUl4ARFPVHiBPzynnBb5xPWIHZvSE7J5Z9etG8iJ7q5805xHdssTA9XDxaLE9AkL", // 32
    "sV1GbwJS9s5rkLTY7XrFsCGMWqFyBzv94KcRhrCSlE3YaDGRq7iaabhCXYlESYsa", // 33
    "KLBzv9JSy4Fam46EDb0IKK4Vvv6aT2BUniExfhwQ7bXkAu9TMCPpHFxJLSB5LzS4", // 34
    "8gTbYxeC3mi7uwsoAfY9HFJ8PU6uJGtgjhIF0IwURm0i1CiN5d8q7sj40pzpb6rR", // 35
    "DLuUb70IQM16bNTogoAmn11qLqBfgcKsRmKWk1hHSvcTBr8xkccNGrcUMMGvcoTf", // 36
    "W9E0Tlu35KVdQGJloWlsmJ1em4sxQOpqnU7uLPiRnv3tHZDmqV5XDKgaAuCWoTt1", // 37
    "dzOnHRDbJhYX7pgwdwnlPDRYPnTPPkVehNS9opN6FyqcIqMVTWJbQZxpE0LvIHxu", // 38
    "pRFjZlw3sL3yzmQQvjGpRn2Xe7qpnuPyXFl7c8LRoWGGCdfNxffrIHViouE64zDL", // 39
    "QieC18yid8xgUxAevN0fMGAckNWZuCCpQ5kObDb49nOpUKgcSBCDPuYrAT2wC0qe", // 40
    "PKxaKCT1OSzvRieBvs1BdfcvGnxox0UMS3tVf0W12ASKAiGKqnccsFSS5nwC55mG", // 41
    "TgVjAUw9aBh6U2Rvdgkyu5w5t89geplrxaqUt2EkU61ogVU3Tisfzg2Sf6Oidp4Y", // 42
    "2UW43u8Mnc6wZs4eJZsOowUeyjaSbOJpMJL2UvjlFtkIl4FEE64NvlAand4fg47Q", // 43
    "3tPRetuNo7Xb4nhrK8hh9jmE2Qm1ZsBEEPJbuzYqoheBgUo8Dp6GMGT6TITYAwUR", // 44
    "IFilASnsgmOQV6QxvjVNwj3eHNIgM9VZ0h8mDZRcQAvcjwwtwrj8mfLfOs7MAlOc", // 45
    "PmDn8XK4RdPzos0umNTDFQIiqdQGlFsPqoJVXTg1p5gIRgXNvFT5M77EuE2r818O", // 46
    "bG3ChfK5DcJzad7xZ9ytdlG16UJSbCAB7o6l7gvw3AiJS00pQhfQYQCbAGzNrLfC", // 47
    "rYZQOpCKRAvwX6WDauliYZsf1T0mOLaZahOaqCX7xEyk7PfK9jmx1FLF8DlwVzzF", // 48
    "KKtp9f05oUloWyZB6JiT3ypzORoPkPow7TeoGbvaxyKAPfa94fDmCuZkoPbdqK5W", // 49
    "r7BcpKoFHOCgGHuBTP3rQFOu6HaBKSglt1SRbGNBx4J3ovL8Zdh8Cnq31e1v9Ms3", // 50
    "mIgUsNJsApVFKeggvuJCgnDFy34C1kgznoWnDYsSBZ80IXIpZgrwcrbJAiM2kv2o", // 51
    "iwgbFcjj65cr8UbpsUL3JK1OR2TUAdQ60kYIwPbtiYLztprj1eTKCjcTVMoJbzno", // 52
    "sD7DSiHpjfgoV2BXQCZ7o2UufS3QX4EPFdv3Y210MJXJNs7RPQCA6TOnPNm3baSL", // 53
    "xZQEENNilG8qqLREpk3MZLto9ymbeN5FAAWsc5T08YOU0OmwgSCJKucC2jIEGIi5", // 54
    "ayImCq6g9ZNN3cyjAp2E7iMshv6AmVZV68fA10xR3vsJUe8nCyBgm0wLEBbG1zG3", // 55
    "HK01aZprKfzNjayl7azjdg6CrsklNCQB22kHGyv0ukmfFrXnIky7wxavBR3AMMpS", // 56
    "oDbU524UrTfo09hpeLU4ydqHvNTF0fQrIwC4tjiB3bDA3ZRfIsmw3r6mmEIEeoET", // 57
    "Lh6TKV33WKzrTboAOv70vQkd0OJt3mnUQWKkOa14yN7TQIeldRwKSvUSkbmV4QMZ", // 58
    "LgeH9rhkc75ikIVnQKYcGNAXXSiJoh2NZADeDTFTWdOXB62X5a9c2RrXkK5vErwR", // 59
    "VyXvlSWWdISkWTEXAaoX7f9TBY0xl4NlA4ny5DHdH3HyHJyPp5lETzzUT7Z3Wt4W", // 60
    "xJqWDT7NZWFBItgUaLb9I6tcz33oiQUcJ470vkDDqDzcKNdzzSikvGv7oQxKDmaO", // 61
    "grwps1suw58keLkiIGjR91k76dJAy6Nui2O6LnNJQog86jStQXlZxWRfxCmGR5pZ", // 62
    "uK1IhQbfmowQiOKGbnp1GhqaaiIOvMG878a5cXxmAPTt1ZqfpQPfaT19mUZAvTwK", // 63
    "slOP1qiO7AekwJCGzSibSbYPdKdJhcuKRbH95M6FkHgi7HchQWh3IbX1PxzA4pni", // 64
};

// The operation of each key character: a positive amount adds, a negative one subtracts.
struct TKeyOp {
    char key;
    int amount;
};
constexpr TKeyOp kKeyOps[] = {
    {'A', 2},    {'B', -5},  {'C', -44}, {'D', -107}, {'E', 1},    {'F', 107}, {'G', 80},
    {'H', 100},  {'I', 60},  {'J', -70}, {'K', -26},  {'L', 102},  {'M', 81},  {'N', -50},
    {'O', -54},  {'P', -1},  {'Q', 1},   {'R', -50},  {'S', 88},   {'T', 36},  {'U', 59},
    {'V', 24},   {'W', 28},  {'X', -82}, {'Y', 57},   {'Z', -74},  {'a', -80}, {'b', 32},
    {'c', 39},   {'d', 74},  {'e', -7},  {'f', 86},   {'g', -43},  {'h', 46},  {'i', 54},
    {'j', 36},   {'k', 111}, {'l', 87},  {'m', -18},  {'n', 75},   {'o', -36}, {'p', 26},
    {'q', -74},  {'r', 44},  {'s', -71}, {'t', 98},   {'u', 87},   {'v', 91},  {'w', -64},
    {'x', 82},   {'y', -1},  {'z', 25},  {'0', -110}, {'1', -24},  {'2', 47},  {'3', -29},
    {'4', -103}, {'5', -74}, {'6', -77}, {'7', 2},    {'8', -100}, {'9', 111},
};

constexpr int AmountOf(char c) {
    for (const TKeyOp& op : kKeyOps)
        if (op.key == c) return op.amount;
    return 0;
}

// What each row adds at each position, modulo 256; deciphering subtracts it.
using TRowDeltas = std::array<std::array<std::uint8_t, kKeyRowLength>, kKeyRowCount>;
constexpr TRowDeltas MakeRowDeltas() {
    TRowDeltas d{};
    for (int r = 0; r < kKeyRowCount; ++r)
        for (int p = 0; p < kKeyRowLength; ++p)
            d[r][p] = static_cast<std::uint8_t>(AmountOf(kKeyRows[r][p]) & 0xFF);
    return d;
}
constexpr TRowDeltas kRowDeltas = MakeRowDeltas();

constexpr bool CheckTables() {
    int adds = 0, subs = 0;
    for (const TKeyOp& op : kKeyOps) {
        if (op.amount >= 1 && op.amount <= 111)
            ++adds;
        else if (op.amount <= -1 && op.amount >= -111)
            ++subs;
        else
            return false;
    }
    for (std::string_view row : kKeyRows) {
        if (row.size() != kKeyRowLength) return false;
        for (char c : row)
            if (AmountOf(c) == 0) return false;
    }
    return adds == 35 && subs == 27;
}
static_assert(std::size(kKeyOps) == 62 && CheckTables());

} // namespace

const std::array<std::string_view, kKeyRowCount>& KeyRows() {
    return kKeyRows;
}

namespace {

bool ValidRow(int row) {
    return row >= 0 && row < kKeyRowCount;
}

// The amount a row adds at a position; 0 for a row that does not exist.
std::uint8_t Delta(int position, int row) {
    return ValidRow(row)
               ? kRowDeltas[static_cast<std::size_t>(row)][static_cast<std::size_t>(position) & 63]
               : 0;
}

template <bool Encipher> void CipherBuffer(std::span<std::uint8_t> block, int row) {
    if (!ValidRow(row)) return;
    const std::uint8_t* delta = kRowDeltas[static_cast<std::size_t>(row)].data();
    std::uint8_t* b = block.data();
    const std::size_t n = block.size();
    auto step = [&](std::size_t at, std::size_t p) {
        b[at] = static_cast<std::uint8_t>(Encipher ? b[at] + delta[p] : b[at] - delta[p]);
    };
    std::size_t i = 0;
    // Whole rows first: a fixed-length inner loop the compiler turns into vector code.
    for (; i + kKeyRowLength <= n; i += kKeyRowLength)
        for (std::size_t p = 0; p < kKeyRowLength; ++p) step(i + p, p);
    for (std::size_t p = 0; i + p < n; ++p) step(i + p, p);
}

std::string NotFoundMessage(std::string_view path, std::string_view nothing) {
    if (path.empty()) return std::string(nothing);
    return "File not found [" + std::string(path) + "]!";
}

std::string CouldNotRead(std::string_view path) {
    return "Could not read [" + std::string(path) + "]!";
}

std::string CouldNotWrite(std::string_view path) {
    return "Could not write [" + std::string(path) + "]!";
}

constexpr std::string_view kFilesMatch = "Source File and Encryption File match!";

bool FilesMatch(std::string_view a, std::string_view b) {
    return EqualsIgnoreCase(a, b) || zfs::SameFile(a, b);
}

// The plain text of a name or password block: length byte, text, then filler.
void PutText(std::span<std::uint8_t, kDqfTextBlockSize> block, std::string_view text) {
    block[0] = static_cast<std::uint8_t>(text.size());
    std::copy(text.begin(), text.end(), block.begin() + 1);
}

std::string GetText(std::span<const std::uint8_t, kDqfTextBlockSize> block) {
    return std::string(block.begin() + 1, block.begin() + 1 + block[0]);
}

// Reads exactly n bytes at offset; false on an error or a file that ends early.
bool ReadAt(int fd, std::uint8_t* data, std::size_t n, std::uint64_t offset) {
    while (n > 0) {
        ssize_t got = ::pread(fd, data, n, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        data += got;
        n -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

// False when a read at offset fails with an error: the size a file reports is no proof that it
// can be read (a failing disk, or /proc/self/mem, whose size is 0).
bool ReadableAt(int fd, std::uint64_t offset) {
    std::uint8_t probe = 0;
    ssize_t got = 0;
    do {
        got = ::pread(fd, &probe, 1, static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    return got >= 0;
}

int OpenForReading(std::string_view path) {
    return ::open(zfs::ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
}

std::int64_t SizeOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

// Reports a percentage only when it changes.
class TProgress {
  public:
    TProgress(const TCipherCallbacks& callbacks, std::uint64_t total)
        : cb_(callbacks), total_(total) {}
    void At(std::uint64_t done) {
        // done * 100 cannot wrap: file sizes stay far below 2^57.
        int percent =
            total_ == 0 ? 100 : static_cast<int>(std::min<std::uint64_t>(done * 100 / total_, 100));
        if (percent != last_ && cb_.progress) cb_.progress(percent);
        last_ = percent;
    }
    bool Stop() const { return cb_.stopRequested && cb_.stopRequested(); }

  private:
    const TCipherCallbacks& cb_;
    std::uint64_t total_;
    int last_ = -1;
};

// Blocks read and written per system call; each 1024-byte block keeps its own slot.
constexpr std::size_t kBlocksPerChunk = 64;

// The body loop of both directions: size bytes from in (from offset) in 1024-byte blocks,
// block k through the row of slot 3 + k mod 26, appended to out. progressBase places the
// body within the file for the percentage.
template <bool Encipher>
TCipherResult RunBody(int in, std::uint64_t offset, std::uint64_t size, std::string_view inPath,
                      zfs::AtomicWriter& out, std::string_view outPath, const TKeyRowNumbers& keys,
                      TProgress& progress, std::uint64_t progressBase) {
    std::vector<std::uint8_t> chunk(kCipherBlockSize * kBlocksPerChunk);
    std::uint64_t position = 0;
    std::uint64_t k = 0;
    bool stopped = false;
    while (position < size && !stopped) {
        std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size - position));
        if (!ReadAt(in, chunk.data(), want, offset + position))
            return {TCipherEnd::Failed, CouldNotRead(inPath)};
        std::size_t done = 0;
        while (done < want) {
            if (progress.Stop()) {
                stopped = true;
                break;
            }
            std::size_t n = std::min(kCipherBlockSize, want - done);
            int row = keys[static_cast<std::size_t>(SlotOfBlock(k) - 1)];
            std::span<std::uint8_t> block(chunk.data() + done, n);
            if constexpr (Encipher)
                EncipherBuffer(block, row);
            else
                DecipherBuffer(block, row);
            done += n;
            ++k;
            progress.At(progressBase + position + done);
        }
        if (!out.Write(std::string_view(reinterpret_cast<const char*>(chunk.data()), done)))
            return {TCipherEnd::Failed, CouldNotWrite(outPath)};
        position += done;
    }
    if (!stopped && !ReadableAt(in, offset + size))
        return {TCipherEnd::Failed, CouldNotRead(inPath)};
    if (!stopped) progress.At(progressBase + size);
    if (!out.Commit()) return {TCipherEnd::Failed, CouldNotWrite(outPath)};
    return {stopped ? TCipherEnd::Stopped : TCipherEnd::Done, {}};
}

// The name as it stands on disk, after the last separator.
std::string StoredName(std::string_view source) {
    return std::string(zfs::FileNamePart(zfs::ResolvePath(source)));
}

std::string CheckSourceAndTarget(std::string_view source, std::string_view target) {
    if (!zfs::FileExists(source)) return NotFoundMessage(source, "No File to encrypt!");
    if (target.empty()) return "No Encryption File selected!";
    if (FilesMatch(source, target)) return std::string(kFilesMatch);
    // A reader refuses a stored name that could lead out of its folder, so such a file
    // could never be decrypted again.
    const std::string name = StoredName(source);
    if (!zfs::IsPlainFileName(name))
        return "File name cannot be stored in an Encrypted file [" + name + "]!";
    if (name.size() >= kDqfTextBlockSize) return zfs::TextTooLongError(name).what();
    return {};
}

// The folder of a decryption target, opened as chosen, and the entry of the target's name
// there, looked at without following a link.
struct TargetEntry {
    zfs::Fd folder{-1};
    std::string name;
    bool exists = false;
};

TargetEntry OpenTarget(std::string_view target) {
    TargetEntry at;
    at.name = std::string(zfs::EntryNamePart(target));
    std::string_view folder = target.substr(0, target.size() - at.name.size());
    // Without its last separator; a separator alone is the root.
    if (folder.size() == 1)
        folder = "/";
    else if (!folder.empty())
        folder.remove_suffix(1);
    at.folder = zfs::OpenFolderBeneath(folder, "", false);
    if (at.folder.get() >= 0) at.name = zfs::EntryIn(at.folder.get(), at.name, at.exists);
    return at;
}

} // namespace

std::uint8_t EncipherByte(std::uint8_t b, int position, int row) {
    return static_cast<std::uint8_t>(b + Delta(position, row));
}

std::uint8_t DecipherByte(std::uint8_t b, int position, int row) {
    return static_cast<std::uint8_t>(b - Delta(position, row));
}

void EncipherBuffer(std::span<std::uint8_t> block, int row) {
    CipherBuffer<true>(block, row);
}

void DecipherBuffer(std::span<std::uint8_t> block, int row) {
    CipherBuffer<false>(block, row);
}

TKeyRowNumbers NewKeyRowNumbers(TKeyGenerator& generator) {
    std::uniform_int_distribution<int> pick(0, kKeyRowMax);
    TKeyRowNumbers keys{};
    for (auto& k : keys) k = static_cast<std::uint16_t>(pick(generator));
    return keys;
}

std::int64_t GetFileLength(std::string_view path) {
    if (!zfs::FileExists(path)) return -1;
    struct stat st {};
    if (::stat(zfs::ResolvePath(path).c_str(), &st) != 0) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

std::string DefaultEncryptedName(std::string_view source) {
    return zfs::RemoveFileExt(source) + std::string(kDqfExtension);
}

std::string CheckEncrypt(std::string_view source, std::string_view target,
                         std::string_view password, std::string_view verify) {
    std::string refusal = CheckSourceAndTarget(source, target);
    if (refusal.empty() && password != verify) refusal = "Passwords does not match!";
    return refusal;
}

TCipherResult EncryptFile(std::string_view source, std::string_view target,
                          std::string_view password, const TKeyRowNumbers& keys,
                          const TCipherCallbacks& callbacks) {
    if (std::string refusal = CheckSourceAndTarget(source, target); !refusal.empty())
        return {TCipherEnd::Failed, refusal};
    const std::string name = StoredName(source);
    if (password.size() >= kDqfTextBlockSize)
        return {TCipherEnd::Failed, zfs::TextTooLongError(std::string(password)).what()};
    for (std::uint16_t k : keys)
        if (k > kKeyRowMax) return {TCipherEnd::Failed, CouldNotWrite(target)};

    zfs::Fd in(OpenForReading(source));
    std::int64_t size = in.get() < 0 ? -1 : SizeOf(in.get());
    if (size < 0) return {TCipherEnd::Failed, CouldNotRead(source)};

    std::array<std::uint8_t, kDqfHeaderSize> header{};
    std::copy(kDqfSignature.begin(), kDqfSignature.end(), header.begin());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        header[8 + 2 * i] = static_cast<std::uint8_t>(keys[i] & 0xFF);
        header[9 + 2 * i] = static_cast<std::uint8_t>(keys[i] >> 8);
    }
    std::span<std::uint8_t, kDqfTextBlockSize> nameBlock(header.data() + 64, kDqfTextBlockSize);
    std::span<std::uint8_t, kDqfTextBlockSize> passBlock(header.data() + 320, kDqfTextBlockSize);
    PutText(nameBlock, name);
    EncipherBuffer(nameBlock, keys[0]);
    // Filler from the system's random source: readers ignore it, and it must not echo the name.
    std::random_device random;
    for (std::size_t i = 0; i < passBlock.size(); i += 4) {
        auto r = static_cast<std::uint32_t>(random());
        for (std::size_t j = 0; j < 4; ++j)
            passBlock[i + j] = static_cast<std::uint8_t>(r >> (8 * j));
    }
    PutText(passBlock, password);
    EncipherBuffer(passBlock, keys[1]);

    zfs::AtomicWriter out(target);
    if (!out.Write(std::string_view(reinterpret_cast<const char*>(header.data()), header.size())))
        return {TCipherEnd::Failed, CouldNotWrite(target)};
    TProgress progress(callbacks, static_cast<std::uint64_t>(size));
    return RunBody<true>(in.get(), 0, static_cast<std::uint64_t>(size), source, out, target, keys,
                         progress, 0);
}

TDqfFile::TDqfFile() = default;
TDqfFile::TDqfFile(TDqfFile&&) noexcept = default;
TDqfFile& TDqfFile::operator=(TDqfFile&&) noexcept = default;
TDqfFile::~TDqfFile() = default;

TDqfFile TDqfFile::Open(std::string_view path, std::string_view password) {
    TDqfFile f;
    f.path_ = std::string(path);
    if (!zfs::FileExists(path)) {
        f.message_ = NotFoundMessage(path, "No File to decrypt!");
        return f;
    }
    const std::string invalid = "This is not a valid Encrypted file [" + std::string(path) + "]!";
    auto fd = std::make_unique<zfs::Fd>(OpenForReading(path));
    std::int64_t size = fd->get() < 0 ? -1 : SizeOf(fd->get());
    if (size < 0) {
        f.message_ = CouldNotRead(path);
        return f;
    }
    std::array<std::uint8_t, kDqfHeaderSize> header{};
    if (static_cast<std::uint64_t>(size) < kDqfHeaderSize) {
        f.message_ = ReadableAt(fd->get(), 0) ? invalid : CouldNotRead(path);
        return f;
    }
    if (!ReadAt(fd->get(), header.data(), header.size(), 0)) {
        f.message_ = CouldNotRead(path);
        return f;
    }
    if (!std::equal(kDqfSignature.begin(), kDqfSignature.end(), header.begin())) {
        f.message_ = invalid;
        return f;
    }
    TKeyRowNumbers keys{};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i] = static_cast<std::uint16_t>(header[8 + 2 * i] | (header[9 + 2 * i] << 8));
        if (keys[i] > kKeyRowMax) {
            f.message_ = invalid;
            return f;
        }
    }
    std::span<std::uint8_t, kDqfTextBlockSize> nameBlock(header.data() + 64, kDqfTextBlockSize);
    std::span<std::uint8_t, kDqfTextBlockSize> passBlock(header.data() + 320, kDqfTextBlockSize);
    DecipherBuffer(nameBlock, keys[0]);
    DecipherBuffer(passBlock, keys[1]);
    std::string name = GetText(nameBlock);
    // The name is joined to the chosen folder: it must not lead out of it.
    if (!zfs::IsPlainFileName(name)) {
        f.message_ = invalid;
        return f;
    }
    if (GetText(passBlock) != password) {
        f.message_ = "Invalid Password!";
        return f;
    }
    f.name_ = std::move(name);
    f.size_ = static_cast<std::uint64_t>(size);
    f.keys_ = keys;
    f.file_ = std::move(fd);
    return f;
}

std::string TDqfFile::TargetIn(std::string_view folder) const {
    return FolderWithSeparator(folder) + name_;
}

std::string TDqfFile::CheckTarget(std::string_view target) const {
    return FilesMatch(path_, target) ? std::string(kFilesMatch) : std::string();
}

bool DecryptTargetExists(std::string_view target) {
    return OpenTarget(target).exists;
}

TCipherResult DecryptFile(TDqfFile& dqf, std::string_view target,
                          const TCipherCallbacks& callbacks) {
    if (!dqf.Ok()) return {TCipherEnd::Failed, dqf.Message()};
    if (std::string refusal = dqf.CheckTarget(target); !refusal.empty())
        return {TCipherEnd::Failed, refusal};
    const TargetEntry at = OpenTarget(target);
    zfs::AtomicWriter out(at.folder.get(), at.name);
    TProgress progress(callbacks, dqf.size_);
    return RunBody<false>(dqf.file_->get(), kDqfHeaderSize, dqf.size_ - kDqfHeaderSize, dqf.path_,
                          out, target, dqf.keys_, progress, kDqfHeaderSize);
}

} // namespace ide
