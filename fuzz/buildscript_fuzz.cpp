// Zelto's build script: any bytes parse, and reading the file gives what parsing the text does.
#include <cstdlib>

#include "BuildScript.h"
#include "FuzzSupport.h"

namespace {

bool Same(const buildrunner::TBuildScript& a, const buildrunner::TBuildScript& b) {
    return a.ScriptAutoStart == b.ScriptAutoStart && a.ScriptShowInfo == b.ScriptShowInfo &&
           a.ScriptAutoClose == b.ScriptAutoClose && a.AutoCloseNamed == b.AutoCloseNamed &&
           a.MainSource == b.MainSource && a.InitSource == b.InitSource &&
           a.EndSource == b.EndSource && a.OutputFile == b.OutputFile;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    zfuzz::Setup(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const buildrunner::TBuildScript parsed = buildrunner::ParseBuildScript(text);
    const auto read = buildrunner::ReadBuildScript(zfuzz::WriteScratch("asmcfg.ini", text));
    if (read && !Same(*read, parsed)) std::abort();
    return 0;
}
