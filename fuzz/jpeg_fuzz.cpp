// The JPEG reader: any bytes decode or are refused with a message, never padded out to the
// size a header announces. What decodes compresses again into a picture of the same size.
#include <cstdlib>

#include "FuzzSupport.h"
#include "picFormats.h"

namespace {
// Small enough to keep each run fast; the limit itself is the same code at any value.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 22;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    zfuzz::Setup(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ide::TPictureLoad load =
        ide::DecodeJPEG({reinterpret_cast<const char*>(data), size}, kMaxPixels);
    if (!load.picture) {
        if (load.message.empty()) std::abort();
        return 0;
    }
    const ide::TPicture& picture = *load.picture;
    if (picture.width == 0 || picture.height == 0 ||
        std::uint64_t{picture.width} * picture.height > kMaxPixels ||
        picture.pixels.size() != std::size_t{picture.width} * picture.height)
        std::abort();
    const std::string saved = zfuzz::Scratch() + "saved.jpg";
    if (!ide::SaveJPEG(picture, saved).empty()) std::abort();
    const ide::TPictureLoad again = ide::LoadJPEG(saved);
    if (!again.picture || again.picture->width != picture.width ||
        again.picture->height != picture.height)
        std::abort();
    return 0;
}
