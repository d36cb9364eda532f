#include "picFormats.h"

#include "DiskCmd.h"
#include "FileSys.h"

#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <optional>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace ide {
namespace {

// The index of each colour seen so far, in a small open-addressing table: counting stops at
// 257 colours, so it never fills.
class TColourIndex {
  public:
    // The colour's index, or -1.
    int Find(std::uint32_t colour) const {
        for (std::size_t i = Hash(colour);; i = (i + 1) & kMask) {
            if (slots_[i].index < 0 || slots_[i].colour == colour) return slots_[i].index;
        }
    }
    void Add(std::uint32_t colour, int index) {
        std::size_t i = Hash(colour);
        while (slots_[i].index >= 0) i = (i + 1) & kMask;
        slots_[i] = {colour, index};
    }

  private:
    static constexpr std::size_t kSlots = 1024;
    static constexpr std::size_t kMask = kSlots - 1;
    static std::size_t Hash(std::uint32_t colour) { return (colour * 2654435761u) >> 22; }
    struct Slot {
        std::uint32_t colour = 0;
        int index = -1;
    };
    std::array<Slot, kSlots> slots_{};
};

std::uint8_t Byte(const std::string& bytes, std::size_t i) {
    return static_cast<std::uint8_t>(bytes[i]);
}

// A palette of up to 256 entries read as red, green, blue; the entries beyond its count stay
// black, so every byte index finds a colour.
std::array<TPixel, 256> ReadPalette(zfs::DiskFile& file, std::size_t count) {
    std::array<TPixel, 256> palette;
    palette.fill(MakePixel(0, 0, 0));
    std::string raw = file.ReadChars(3 * count);
    for (std::size_t i = 0; i < count; ++i)
        palette[i] = MakePixel(Byte(raw, 3 * i), Byte(raw, 3 * i + 1), Byte(raw, 3 * i + 2));
    return palette;
}

// Opens a DPF or DKI file for one of the readers below, which see only the checked file and
// return nothing when it does not hold what its header announces.
template <typename Parse>
TPictureLoad LoadChecked(std::string_view path, std::string_view format, Parse parse) {
    TPictureLoad result;
    try {
        zfs::DiskFile file = zfs::DiskFile::OpenRead(path);
        result.picture = parse(file);
    } catch (const zfs::DiskIOError& e) {
        result.message = e.what();
        return result;
    }
    if (!result.picture)
        result.message =
            "File is not a valid " + std::string(format) + " [" + std::string(path) + "]!";
    return result;
}

std::optional<TPicture> ParseDPF(zfs::DiskFile& file) {
    if (file.Remaining() < 16 || file.ReadChars(kDpfSignature.size()) != kDpfSignature) return {};
    std::uint8_t mode = file.ReadByte();
    std::uint32_t width = file.ReadWord();
    std::uint32_t height = file.ReadWord();
    file.ReadDWord();
    const std::uint64_t count = std::uint64_t{width} * height;

    std::array<TPixel, 256> palette{};
    std::uint64_t bytesPerPixel = 1;
    switch (mode) {
    case dpfTrueColour:
        bytesPerPixel = 3;
        break;
    case dpfPalette: {
        if (file.Remaining() < 2) return {};
        std::uint16_t n = file.ReadWord();
        if (n > kMaxPaletteColours || file.Remaining() < 3u * n) return {};
        palette = ReadPalette(file, n);
        break;
    }
    case dpfGrey:
        break;
    default:
        return {}; // no pixel data to check the size against
    }
    if (file.Remaining() / bytesPerPixel < count) return {};

    std::string raw = file.ReadChars(count * bytesPerPixel);
    TPicture picture(width, height);
    for (std::size_t i = 0; i < count; ++i) {
        switch (mode) {
        case dpfTrueColour:
            picture.pixels[i] =
                MakePixel(Byte(raw, 3 * i), Byte(raw, 3 * i + 1), Byte(raw, 3 * i + 2));
            break;
        case dpfPalette:
            picture.pixels[i] = palette[Byte(raw, i)];
            break;
        default:
            picture.pixels[i] = MakePixel(Byte(raw, i), Byte(raw, i), Byte(raw, i));
            break;
        }
    }
    return picture;
}

std::optional<TPicture> ParseDKI(zfs::DiskFile& file, TPixel transparent) {
    if (file.Remaining() < 16 || file.ReadChars(kDkiSignature.size()) != kDkiSignature) return {};
    std::uint8_t kind = file.ReadByte();
    std::uint16_t n = file.ReadWord();
    file.ReadChars(6);
    const std::uint32_t side = DkiSide(kind);
    const std::uint64_t count = std::uint64_t{side} * side;

    std::array<TPixel, 256> palette{};
    if (!DkiDirect(kind)) {
        if (n > kMaxPaletteColours || file.Remaining() < 3u * n) return {};
        palette = ReadPalette(file, n);
    }
    const std::uint64_t bytesPerPixel = DkiDirect(kind) ? 4 : 2;
    if (file.Remaining() / bytesPerPixel < count) return {};

    std::string raw = file.ReadChars(count * bytesPerPixel);
    TPicture picture(side, side);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = i * bytesPerPixel;
        if (Byte(raw, at) != 0)
            picture.pixels[i] = transparent;
        else if (DkiDirect(kind))
            picture.pixels[i] = MakePixel(Byte(raw, at + 1), Byte(raw, at + 2), Byte(raw, at + 3));
        else
            picture.pixels[i] = palette[Byte(raw, at + 1)];
    }
    return picture;
}

// ---- libjpeg ----
//
// The library reports a fatal error through a callback that must not return: it jumps back
// to the setjmp of the call that started the work. Only the library's own frames lie between,
// so no C++ object is skipped. Everything the work changes lives in a state object outside the
// frame that calls setjmp, so nothing read after the jump is an automatic object changed since.

struct TJpegError {
    jpeg_error_mgr mgr; // first: the library hands back a pointer to it
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegFail(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings are tolerated, except the end of the data: the library would pad the rest of the
// picture with grey, so a few bytes could announce a picture of any size.
void JpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) JpegFail(cinfo);
}

void JpegOutput(j_common_ptr) {}

void InitJpegError(TJpegError& err) {
    jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    err.mgr.emit_message = JpegMessage;
    err.mgr.output_message = JpegOutput;
    err.message[0] = '\0';
}

// What the library may hold besides the picture (a progressive image keeps all its
// coefficients).
constexpr long kJpegMaxLibraryMemory = 768L << 20;

struct TJpegEncode {
    TJpegError err{};
    jpeg_compress_struct cinfo{};
    unsigned char* data = nullptr; // the library's output buffer, freed by the caller
    unsigned long size = 0;
    std::vector<JSAMPLE> row;
};

// False when the library failed; its message is then in state.err.
bool RunEncode(TJpegEncode& state, const TPicture& picture) {
    jpeg_compress_struct& cinfo = state.cinfo;
    cinfo.err = &state.err.mgr;
    InitJpegError(state.err);
    state.row.resize(std::size_t{picture.width} * 3);
    if (setjmp(state.err.jump)) {
        jpeg_destroy_compress(&state.cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &state.data, &state.size);
    cinfo.image_width = picture.width;
    cinfo.image_height = picture.height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const TPixel* src =
            picture.pixels.data() + std::size_t{cinfo.next_scanline} * picture.width;
        for (std::size_t x = 0; x < picture.width; ++x) {
            state.row[3 * x] = PixelRed(src[x]);
            state.row[3 * x + 1] = PixelGreen(src[x]);
            state.row[3 * x + 2] = PixelBlue(src[x]);
        }
        JSAMPROW rows[1] = {state.row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

std::string EncodeJPEG(const TPicture& picture, std::string& bytes) {
    TJpegEncode state;
    const bool ok = RunEncode(state, picture);
    if (ok) bytes.assign(reinterpret_cast<const char*>(state.data), state.size);
    std::free(state.data);
    return ok ? std::string() : std::string(state.err.message);
}

struct TJpegDecode {
    TJpegError err{};
    jpeg_decompress_struct cinfo{};
    TPicture picture;
    std::vector<JSAMPLE> row;
    bool tooLarge = false;
    bool complete = false;
};

// False when the library failed; its message is then in state.err.
bool RunDecode(TJpegDecode& state, std::string_view bytes, std::uint64_t maxPixels) {
    jpeg_decompress_struct& cinfo = state.cinfo;
    cinfo.err = &state.err.mgr;
    InitJpegError(state.err);
    if (setjmp(state.err.jump)) {
        jpeg_destroy_decompress(&state.cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kJpegMaxLibraryMemory;
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (std::uint64_t{cinfo.image_width} * cinfo.image_height > maxPixels) {
        jpeg_destroy_decompress(&cinfo);
        state.tooLarge = true;
        return true;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const std::size_t components = static_cast<std::size_t>(cinfo.output_components);
    state.picture = TPicture(cinfo.output_width, cinfo.output_height);
    state.row.resize(std::size_t{cinfo.output_width} * components);
    while (cinfo.output_scanline < cinfo.output_height) {
        TPixel* dst =
            state.picture.pixels.data() + std::size_t{cinfo.output_scanline} * state.picture.width;
        JSAMPROW rows[1] = {state.row.data()};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) break; // only a suspending source stops
        for (std::size_t x = 0; x < state.picture.width; ++x) {
            const JSAMPLE* s = state.row.data() + x * components;
            if (cmyk) {
                // Stored inverted, as written by the common tools: black is 0 in every channel.
                auto k = static_cast<unsigned>(s[3]);
                dst[x] = MakePixel(static_cast<std::uint8_t>(s[0] * k / 255),
                                   static_cast<std::uint8_t>(s[1] * k / 255),
                                   static_cast<std::uint8_t>(s[2] * k / 255));
            } else {
                dst[x] = MakePixel(s[0], s[1], s[2]);
            }
        }
    }
    state.complete = cinfo.output_scanline == cinfo.output_height;
    // Every row is in; a missing end marker does not matter then.
    jpeg_abort_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// The pixels as a DPF of that mode stores them: RGB triples, palette indexes or grey levels;
// none for a mode the format lacks.
std::optional<std::string> DpfPixels(const TPicture& picture, int mode,
                                     const std::vector<TPixel>& palette) {
    const std::size_t count = picture.pixels.size();
    std::string data;
    switch (mode) {
    case dpfTrueColour:
        data.resize(3 * count);
        for (std::size_t i = 0; i < count; ++i) {
            data[3 * i] = static_cast<char>(PixelRed(picture.pixels[i]));
            data[3 * i + 1] = static_cast<char>(PixelGreen(picture.pixels[i]));
            data[3 * i + 2] = static_cast<char>(PixelBlue(picture.pixels[i]));
        }
        break;
    case dpfPalette: {
        TColourIndex index;
        for (std::size_t i = 0; i < palette.size(); ++i)
            index.Add(PixelColour(palette[i]), static_cast<int>(i));
        data.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            data[i] = static_cast<char>(index.Find(PixelColour(picture.pixels[i])));
        break;
    }
    case dpfGrey:
        data.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            TPixel p = picture.pixels[i];
            data[i] = static_cast<char>((PixelRed(p) + PixelGreen(p) + PixelBlue(p)) / 3);
        }
        break;
    default:
        return std::nullopt;
    }
    return data;
}

} // namespace

std::vector<TPixel> GetNumColors(const TPicture& picture) {
    std::vector<TPixel> colours;
    TColourIndex seen;
    std::uint32_t last = 0xFFFFFFFFu; // no colour: colours have 24 bits
    for (TPixel p : picture.pixels) {
        const std::uint32_t c = PixelColour(p);
        if (c == last) continue;
        last = c;
        if (seen.Find(c) >= 0) continue;
        seen.Add(c, static_cast<int>(colours.size()));
        colours.push_back(MakePixel(PixelRed(p), PixelGreen(p), PixelBlue(p)));
        if (colours.size() > kMaxPaletteColours) break;
    }
    return colours;
}

TPictureLoad LoadDPF(std::string_view path) {
    return LoadChecked(path, "DPF", ParseDPF);
}

std::string SaveDPF(const TPicture& picture, std::string_view path, int mode) {
    if (picture.width > kDpfMaxSide || picture.height > kDpfMaxSide)
        return "Image is too large for this format [max 65535]!";
    std::vector<TPixel> palette;
    if (mode == dpfPalette) {
        palette = GetNumColors(picture);
        if (palette.size() > kMaxPaletteColours)
            return "Too many colors [max 256 allowed for this format]!";
    }
    const std::optional<std::string> data = DpfPixels(picture, mode, palette);
    if (!data) return "Could not write [" + std::string(path) + "]!";
    try {
        zfs::DiskFile file = zfs::DiskFile::Create(path);
        file.WriteChars(kDpfSignature);
        file.WriteByte(static_cast<std::uint8_t>(mode));
        file.WriteWord(picture.width);
        file.WriteWord(picture.height);
        file.WriteDWord(0);
        if (mode == dpfPalette) {
            file.WriteWord(palette.size());
            for (TPixel p : palette) {
                file.WriteByte(PixelRed(p));
                file.WriteByte(PixelGreen(p));
                file.WriteByte(PixelBlue(p));
            }
        }
        file.WriteBlock(*data);
        file.Commit();
    } catch (const zfs::DiskIOError& e) {
        return e.what();
    }
    return {};
}

std::uint32_t DkiSide(std::uint8_t kind) {
    if (kind >= 3 && kind <= 5) return 32;
    if (kind >= 6 && kind <= 8) return 48;
    if (kind >= 9 && kind <= 11) return 64;
    return 16;
}

bool DkiDirect(std::uint8_t kind) {
    return kind == 2 || kind == 5 || kind == 8 || kind == 11;
}

TPictureLoad LoadDKI(std::string_view path, TPixel transparent) {
    return LoadChecked(path, "DKI",
                       [transparent](zfs::DiskFile& f) { return ParseDKI(f, transparent); });
}

TPictureLoad LoadJPEG(std::string_view path) {
    std::string bytes;
    if (!zfs::ReadWholeFile(path, bytes))
        return {{}, "Could not read [" + std::string(path) + "]!"};
    return DecodeJPEG(bytes);
}

TPictureLoad DecodeJPEG(std::string_view bytes, std::uint64_t maxPixels) {
    TPictureLoad result;
    TJpegDecode state;
    if (!RunDecode(state, bytes, maxPixels))
        result.message = state.err.message;
    else if (state.tooLarge)
        result.message = "Image is too large!";
    else if (!state.complete)
        result.message = "Premature end of JPEG file";
    else
        result.picture = std::move(state.picture);
    return result;
}

std::string SaveJPEG(const TPicture& picture, std::string_view path) {
    std::string bytes;
    if (std::string failure = EncodeJPEG(picture, bytes); !failure.empty()) return failure;
    if (!zfs::AtomicWriteFile(path, bytes)) return "Could not write [" + std::string(path) + "]!";
    return {};
}

} // namespace ide
