// The project package: any bytes parse or are refused, with every count and name checked
// before anything is built from it. What parses, its files put on disk, packs again into a
// package that parses the same.
#include <cstdlib>
#include <stdexcept>

#include "EmbeddedFuzz.h"
#include "FuzzSupport.h"
#include "asmPack.h"

namespace {

using zfuzz::PutOnDisk;
using zfuzz::Same;

bool Same(const ide::TPackage& a, const ide::TPackage& b) {
    if (a.fileFolder != b.fileFolder || a.fileFilters != b.fileFilters ||
        a.exeFilters != b.exeFilters || a.defext != b.defext || !Same(a.mainSource, b.mainSource) ||
        !Same(a.initSource, b.initSource) || !Same(a.endSource, b.endSource) ||
        !Same(a.extraFile, b.extraFile) || a.files.size() != b.files.size() ||
        a.todo.size() != b.todo.size())
        return false;
    for (std::size_t i = 0; i < a.files.size(); ++i)
        if (!Same(a.files[i], b.files[i])) return false;
    for (std::size_t i = 0; i < a.todo.size(); ++i)
        if (a.todo[i].status != b.todo[i].status || a.todo[i].action != b.todo[i].action ||
            a.todo[i].fileName != b.todo[i].fileName)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    zfuzz::Setup(argc, argv);
    for (const char* sub : {"main", "init", "end", "extra", "files"}) zfuzz::MakeScratchFolder(sub);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ide::TPackage package;
    if (!ide::ParsePackage(std::string(reinterpret_cast<const char*>(data), size), package))
        return 0;
    ide::TProject project;
    project.fileFolder = package.fileFolder;
    project.fileFilters = package.fileFilters;
    project.exeFilters = package.exeFilters;
    project.defext = package.defext;
    project.mainSource = PutOnDisk(package.mainSource, "main");
    project.initSource = PutOnDisk(package.initSource, "init");
    project.endSource = PutOnDisk(package.endSource, "end");
    project.extraFile = PutOnDisk(package.extraFile, "extra");
    for (const ide::TEmbeddedFile& file : package.files)
        project.files.push_back({PutOnDisk(file, "files")});
    project.todo = package.todo;
    std::string bytes;
    try {
        bytes = ide::PackageBytes(project);
    } catch (const std::runtime_error&) {
        return 0; // a name used twice, or an empty one among the files
    }
    ide::TPackage again;
    if (!ide::ParsePackage(bytes, again) || !Same(again, package)) std::abort();
    return 0;
}
