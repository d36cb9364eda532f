// The project package: any bytes parse or are refused, with every count and name checked
// before anything is built from it.
#include "FuzzSupport.h"
#include "asmPack.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    zfuzz::Setup(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ide::TPackage package;
    ide::ParsePackage(std::string(reinterpret_cast<const char*>(data), size), package);
    return 0;
}
