// The DKI icon: any bytes load or are refused; what loads has the size its kind gives.
#include <cstdlib>

#include "FuzzSupport.h"
#include "picFormats.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    zfuzz::Setup(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path =
        zfuzz::WriteScratch("in.dki", {reinterpret_cast<const char*>(data), size});
    const ide::TPictureLoad load = ide::LoadDKI(path, ide::MakePixel(1, 2, 3));
    if (!load.picture) {
        if (load.message.empty()) std::abort();
        return 0;
    }
    const std::uint32_t side = ide::DkiSide(data[7]);
    if (load.picture->width != side || load.picture->height != side ||
        load.picture->pixels.size() != std::size_t{side} * side)
        std::abort();
    return 0;
}
