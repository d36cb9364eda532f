#include "HexView.h"

#include "FileSys.h"
#include "InfoTables.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <span>

namespace ide {
namespace {

constexpr std::size_t kBytesPerLine = 16;
constexpr std::size_t kLineLength = 75 + 2;
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Control bytes that would break the text's lines or columns become blanks; every other byte
// (0x0C, 0x1A and 0x80-0xFF among them) is written as itself.
constexpr bool Blanked(unsigned char b) {
    return b == 0 || b == 7 || b == 8 || b == 9 || b == 10 || b == 11 || b == 13;
}

} // namespace

std::string HexDumpHead(std::string_view fileName) {
    std::string out;
    out.reserve(fileName.size() + 120);
    out += '[';
    out += fileName;
    out += "] CONVERTED WITH ZELTO HEX VIEWER\r\n\r\n";
    out += "OFFSET    0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F   ASCII\r\n";
    return out;
}

void AppendHexDumpLine(std::string& out, std::uint64_t offset, std::string_view bytes) {
    static constexpr auto kText = [] {
        std::array<char, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[b] = Blanked(static_cast<unsigned char>(b)) ? ' ' : static_cast<char>(b);
        return t;
    }();
    const std::size_t n = std::min(bytes.size(), kBytesPerLine);
    const std::size_t start = out.size();
    out.resize(start + kLineLength, ' ');
    char* p = out.data() + start;
    for (int d = 7; d >= 0; --d, offset >>= 4) p[d] = kHexDigits[offset & 15];
    char* hex = p + 10;
    char* text = p + 10 + 3 * kBytesPerLine + 1;
    for (std::size_t k = 0; k < n; ++k) {
        const auto b = static_cast<unsigned char>(bytes[k]);
        hex[3 * k] = kHexDigits[b >> 4];
        hex[3 * k + 1] = kHexDigits[b & 15];
        text[k] = kText[b];
    }
    p[kLineLength - 2] = '\r';
    p[kLineLength - 1] = '\n';
}

std::string HexDumpText(std::string_view fileName, std::string_view data) {
    std::string out = HexDumpHead(fileName);
    out.reserve(out.size() + (data.size() + kBytesPerLine - 1) / kBytesPerLine * kLineLength);
    for (std::size_t at = 0; at < data.size(); at += kBytesPerLine)
        AppendHexDumpLine(out, at, data.substr(at, kBytesPerLine));
    return out;
}

std::string THexDoc::OpenHEX(std::string_view path) {
    const std::string resolved = zfs::ResolvePath(path);
    const std::string tooLarge = "File is too large [" + std::string(path) + "]!";
    struct stat st {};
    if (::stat(resolved.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::uint64_t>(st.st_size) > kHexMaxFileSize)
        return tooLarge;
    std::string bytes;
    if (!zfs::ReadWholeFile(resolved, bytes)) return "Could not read [" + std::string(path) + "]!";
    if (bytes.size() > kHexMaxFileSize) return tooLarge; // it grew while read
    data_ = std::move(bytes);
    fileName_ = std::string(path);
    return {};
}

std::int64_t THexDoc::RowCount() const {
    return std::max<std::int64_t>(
        1, static_cast<std::int64_t>((data_.size() + kBytesPerLine - 1) / kBytesPerLine));
}

std::vector<std::string> THexDoc::Row(std::int64_t row) const {
    const std::uint64_t rows = (data_.size() + kBytesPerLine - 1) / kBytesPerLine;
    if (row < 0 || static_cast<std::uint64_t>(row) >= rows) return HexRowCells(0, {});
    const std::size_t first = static_cast<std::size_t>(row) * kBytesPerLine;
    return HexRowCells(static_cast<std::int64_t>(first),
                       std::span(reinterpret_cast<const std::uint8_t*>(data_.data()) + first,
                                 std::min(kBytesPerLine, data_.size() - first)));
}

std::string THexDoc::SaveAsText(std::string_view textPath) const {
    // Pieces of about 1 MB of text keep memory flat for any file size.
    constexpr std::size_t kLinesPerPiece = 1 << 14;
    zfs::AtomicWriter out(textPath);
    std::string piece = HexDumpHead(fileName_);
    piece.reserve(kLinesPerPiece * kLineLength + piece.size());
    std::string_view data = data_;
    for (std::size_t at = 0; at < data.size(); at += kBytesPerLine) {
        AppendHexDumpLine(piece, at, data.substr(at, kBytesPerLine));
        if (piece.size() >= kLinesPerPiece * kLineLength) {
            if (!out.Write(piece)) break;
            piece.clear();
        }
    }
    if (out.Write(piece) && out.Commit()) return {};
    return "Could not write [" + std::string(textPath) + "]!";
}

} // namespace ide
