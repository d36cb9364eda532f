// Pictures in memory and the picture formats the IDE reads and writes itself: DPF, DKI and
// JPEG (through libjpeg). Bitmaps and icons are the window's, through Qt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ide {

// A pixel is 0xAARRGGBB (the layout of Qt's QRgb and QImage::Format_ARGB32, so a window wraps
// the pixels without copying). Colours compare by red, green and blue only.
using TPixel = std::uint32_t;

constexpr TPixel MakePixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return 0xFF000000u | (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
}
constexpr std::uint8_t PixelRed(TPixel p) {
    return static_cast<std::uint8_t>(p >> 16);
}
constexpr std::uint8_t PixelGreen(TPixel p) {
    return static_cast<std::uint8_t>(p >> 8);
}
constexpr std::uint8_t PixelBlue(TPixel p) {
    return static_cast<std::uint8_t>(p);
}
constexpr std::uint32_t PixelColour(TPixel p) {
    return p & 0x00FFFFFFu;
}

// Rows from the top, each from the left; pixels.size() == width * height.
struct TPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<TPixel> pixels;

    TPicture() = default;
    TPicture(std::uint32_t w, std::uint32_t h, TPixel fill = MakePixel(0, 0, 0))
        : width(w), height(h), pixels(std::size_t{w} * h, fill) {}
    TPixel At(std::uint32_t x, std::uint32_t y) const { return pixels[std::size_t{y} * width + x]; }
    TPixel& At(std::uint32_t x, std::uint32_t y) { return pixels[std::size_t{y} * width + x]; }
};

// A load: the picture, or the message for the error box and nothing else.
struct TPictureLoad {
    std::optional<TPicture> picture;
    std::string message;
};

inline constexpr std::string_view kDpfSignature = "DPF_001";
inline constexpr std::string_view kDkiSignature = "DKI_001";
inline constexpr std::uint32_t kDpfMaxSide = 65535;
inline constexpr int kMaxPaletteColours = 256;

enum TDpfMode : int {
    dpfTrueColour = 0,
    dpfPalette = 1,
    dpfGrey = 2,
};

// The distinct colours of picture in order of first appearance (rows from the top, pixels
// from the left); counting stops at the 257th, so at most 257 are returned and 257 means
// "more than 256".
std::vector<TPixel> GetNumColors(const TPicture& picture);

// The file's picture, or "File is not a valid DPF [" path "]!" (wrong signature, unknown
// mode, a palette above 256, data shorter than announced) or the read failure. The whole
// file is checked before a picture is made. A palette index at or beyond the palette's count
// is black.
TPictureLoad LoadDPF(std::string_view path);

// Writes picture as DPF in mode 0, 1 or 2 through a temporary file; empty on success, else
// the message: "Image is too large for this format [max 65535]!", "Too many colors [max 256
// allowed for this format]!", "Could not write [" path "]!". Nothing is written then.
std::string SaveDPF(const TPicture& picture, std::string_view path, int mode);

// The file's picture, or "File is not a valid DKI [" path "]!" or the read failure. A pixel
// whose flag is set gets transparent, the colour standing for the background.
TPictureLoad LoadDKI(std::string_view path, TPixel transparent);

// Width and height of DKI kind: 16, 32, 48 or 64 pixels square.
std::uint32_t DkiSide(std::uint8_t kind);
// Whether kind stores each pixel as flag, red, green, blue (else flag and palette index).
bool DkiDirect(std::uint8_t kind);

// The most pixels a JPEG may announce: the picture and the library's buffers stay in memory.
inline constexpr std::uint64_t kJpegMaxPixels = std::uint64_t{1} << 27;

// The JPEG file's picture, or the library's message, "Could not read [" path "]!" or, for
// more than maxPixels, "Image is too large!". A truncated stream is refused rather than padded
// with grey.
TPictureLoad LoadJPEG(std::string_view path);
TPictureLoad DecodeJPEG(std::string_view bytes, std::uint64_t maxPixels = kJpegMaxPixels);

// Compresses picture as JPEG with the library's default settings and writes it through a
// temporary file; empty on success, else the library's message or "Could not write [" path
// "]!".
std::string SaveJPEG(const TPicture& picture, std::string_view path);

} // namespace ide
