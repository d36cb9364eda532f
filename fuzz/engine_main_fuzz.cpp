// The engine's main source: any bytes, with the repository's data sources around them.
#include "EngineFuzz.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    zfuzz::Setup(argc, argv);
    zfuzz::SmallInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string end = zfuzz::ReadSourceFile("data/end.zds");
    zfuzz::RunEngine({reinterpret_cast<const char*>(data), size}, zfuzz::SmallInit(), end);
    return 0;
}
