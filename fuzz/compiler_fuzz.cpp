// The compiler definition file: any bytes parse or are refused; what parses writes back (its
// data sources put on disk under their embedded names) to a file that parses the same.
#include <cstdlib>

#include "EmbeddedFuzz.h"
#include "FuzzSupport.h"
#include "asmComp.h"

using zfuzz::PutOnDisk;
using zfuzz::Same;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    zfuzz::Setup(argc, argv);
    zfuzz::MakeScratchFolder("ids");
    zfuzz::MakeScratchFolder("eds");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ide::TCompilerFile parsed;
    if (ide::ParseCompilerFile(std::string(reinterpret_cast<const char*>(data), size), parsed) !=
        ide::CompilerParse::Ok)
        return 0;
    ide::TCompiler boxes;
    boxes.name = parsed.name;
    boxes.filters = parsed.filters;
    boxes.exefilters = parsed.exefilters;
    boxes.stdext = parsed.stdext;
    // Two folders: the two sources may have one name.
    boxes.ids = PutOnDisk(parsed.initSource, "ids");
    boxes.eds = PutOnDisk(parsed.endSource, "eds");
    ide::TCompilerFile again;
    if (ide::ParseCompilerFile(ide::CompilerFileBytes(boxes, parsed.exportFilters), again) !=
        ide::CompilerParse::Ok)
        std::abort();
    if (again.name != parsed.name || again.filters != parsed.filters ||
        again.exefilters != parsed.exefilters || again.stdext != parsed.stdext ||
        again.exportFilters != parsed.exportFilters || !Same(again.initSource, parsed.initSource) ||
        !Same(again.endSource, parsed.endSource))
        std::abort();
    return 0;
}
