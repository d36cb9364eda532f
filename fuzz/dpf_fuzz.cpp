// The DPF picture: any bytes load or are refused, nothing allocated from an unchecked size.
// What loads saves in each mode and reads back as written.
#include <cstdlib>

#include "FuzzSupport.h"
#include "picFormats.h"

namespace {

ide::TPicture Grey(const ide::TPicture& picture) {
    ide::TPicture grey = picture;
    for (ide::TPixel& p : grey.pixels) {
        auto g = static_cast<std::uint8_t>(
            (ide::PixelRed(p) + ide::PixelGreen(p) + ide::PixelBlue(p)) / 3);
        p = ide::MakePixel(g, g, g);
    }
    return grey;
}

bool Same(const ide::TPicture& a, const ide::TPicture& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    zfuzz::Setup(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path =
        zfuzz::WriteScratch("in.dpf", {reinterpret_cast<const char*>(data), size});
    const ide::TPictureLoad load = ide::LoadDPF(path);
    if (!load.picture) {
        if (load.message.empty()) std::abort();
        return 0;
    }
    const ide::TPicture& picture = *load.picture;
    if (picture.pixels.size() != std::size_t{picture.width} * picture.height) std::abort();
    const std::string saved = zfuzz::Scratch() + "saved.dpf";
    const bool fewColours = ide::GetNumColors(picture).size() <= ide::kMaxPaletteColours;
    for (int mode : {ide::dpfTrueColour, ide::dpfPalette, ide::dpfGrey}) {
        const std::string failure = ide::SaveDPF(picture, saved, mode);
        if (mode == ide::dpfPalette && !fewColours) {
            if (failure.empty()) std::abort();
            continue;
        }
        if (!failure.empty()) std::abort();
        const ide::TPictureLoad again = ide::LoadDPF(saved);
        if (!again.picture || !Same(*again.picture, mode == ide::dpfGrey ? Grey(picture) : picture))
            std::abort();
    }
    return 0;
}
