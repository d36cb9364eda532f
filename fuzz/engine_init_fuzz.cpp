// The engine's initial data source: any bytes, before a small program that uses what a data
// source declares (processor, segments, header, output, instructions).
#include "EngineFuzz.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    zfuzz::Setup(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string main = zfuzz::ReadSourceFile("examples/engine/hello_com.asm");
    zfuzz::RunEngine(main, {reinterpret_cast<const char*>(data), size}, {});
    return 0;
}
