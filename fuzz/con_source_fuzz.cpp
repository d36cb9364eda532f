// ZeltoCon's source: any bytes, with a small instruction database.
#include "ConFuzz.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    zfuzz::Setup(argc, argv);
    zfuzz::SmallDatabase();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zfuzz::RunConsole({reinterpret_cast<const char*>(data), size}, zfuzz::SmallDatabase());
    return 0;
}
