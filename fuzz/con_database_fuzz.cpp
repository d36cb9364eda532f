// ZeltoCon's instruction database: any bytes, then a program that uses it.
#include "ConFuzz.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    zfuzz::Setup(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string source = zfuzz::ReadSourceFile("examples/zeltocon/hello.asm");
    zfuzz::RunConsole(source, {reinterpret_cast<const char*>(data), size});
    return 0;
}
