// The project file: any bytes load or are refused; what loads saves and reloads unchanged.
#include <cstdlib>

#include "FuzzSupport.h"
#include "asmCfg.h"
#include "asmProj.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    zfuzz::Setup(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path =
        zfuzz::WriteScratch("p.zpj", {reinterpret_cast<const char*>(data), size});
    ide::Config cfg;
    ide::TProject project;
    if (!ide::LoadProject(path, cfg, project)) return 0;
    const std::string saved = zfuzz::Scratch() + "saved.zpj";
    if (!ide::SaveProjectFile(saved, project, cfg)) return 0; // a text over 255 characters
    ide::TProject again;
    if (!ide::LoadProject(saved, cfg, again)) std::abort();
    if (ide::ProjectFileBytes(again) != ide::ProjectFileBytes(project)) std::abort();
    return 0;
}
