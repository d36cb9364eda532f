// The configuration store and the four list files: any bytes load; what loads saves and
// reloads to the same values. The first byte picks the file kind.
#include <cstdlib>

#include "FileSys.h"
#include "FuzzSupport.h"
#include "asmCfg.h"

namespace {

using Loader = bool (ide::Config::*)(std::string_view);
using Texter = std::string (ide::Config::*)() const;

struct ListKind {
    Loader load;
    Texter text;
};

constexpr ListKind kLists[] = {
    {&ide::Config::LoadURLFile, &ide::Config::URLFileText},
    {&ide::Config::LoadCompFile, &ide::Config::CompFileText},
    {&ide::Config::LoadExtFile, &ide::Config::ExtFileText},
    {&ide::Config::LoadLibFile, &ide::Config::LibFileText},
};

// Loads the store at from into a configuration (list files it names load too) and saves the
// values to the store at to; returns the bytes saved.
std::string ReadAndSave(const std::string& from, const std::string& to) {
    ide::RegStore store(from);
    store.Load();
    ide::Config cfg;
    cfg.LoadConfig(store);
    ide::RegStore saved(to);
    cfg.WriteValues(saved);
    if (!saved.Save()) std::abort();
    std::string bytes;
    if (!zfs::ReadWholeFile(to, bytes)) std::abort();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    zfuzz::Setup(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t kind = data[0] % 5;
    if (kind == 4) {
        const std::string& dir = zfuzz::Scratch();
        zfuzz::WriteScratch("config", bytes);
        const std::string once = ReadAndSave(dir + "config", dir + "config2");
        if (ReadAndSave(dir + "config2", dir + "config3") != once) std::abort();
        return 0;
    }
    const ListKind& list = kLists[kind];
    ide::Config cfg;
    (cfg.*list.load)(zfuzz::WriteScratch("list", bytes));
    const std::string text = (cfg.*list.text)();
    ide::Config again;
    (again.*list.load)(zfuzz::WriteScratch("list2", text));
    if ((again.*list.text)() != text) std::abort();
    return 0;
}
