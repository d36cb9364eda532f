// The library file: any bytes parse or are refused; what parses writes back to the same bytes
// and reads back the same. Its members also go through the library build text.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "asmLibFile.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    zfuzz::Setup(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ide::TLibContent lib;
    if (!ide::ParseLibraryFile(std::string(reinterpret_cast<const char*>(data), size), lib))
        return 0;
    // Every string came from a short string, so writing cannot refuse it.
    const std::string bytes = ide::LibraryFileBytes(lib);
    ide::TLibContent again;
    if (!ide::ParseLibraryFile(bytes, again) || ide::LibraryFileBytes(again) != bytes) std::abort();

    // The descriptions stand in for the members' contents: any bytes, any line ends.
    std::vector<std::optional<std::string>> contents;
    for (const ide::TLibFile& m : lib.members)
        contents.emplace_back(m.folder.empty() ? std::nullopt
                                               : std::optional<std::string>(m.description));
    for (bool initial : {true, false}) {
        const std::string text = ide::LibraryBuildText(lib.settings.filters, lib.settings,
                                                       lib.members, contents, initial, "date");
        if (text.size() < 7 || text.compare(text.size() - 7, 7, "; EOF\r\n") != 0) std::abort();
    }
    return 0;
}
