// The library package: any bytes parse or are refused, with every count, name and folder
// checked before anything is written. What parses installs below a folder of the scratch
// folder and nowhere else; its packed members, put on disk, pack again into a package that
// parses the same.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "EmbeddedFuzz.h"
#include "FileSys.h"
#include "FuzzSupport.h"
#include "asmCfg.h"
#include "asmLib.h"
#include "asmLibFile.h"

namespace {

namespace fs = std::filesystem;

bool SameMember(const ide::TLibPackMember& a, const ide::TLibPackMember& b) {
    return a.folder == b.folder && a.initial == b.initial && a.build == b.build &&
           a.description == b.description && zfuzz::Same(a.file, b.file);
}

// Everything the installation made lies below base: no entry of base's parent but base itself
// and the package.
void CheckConfined(const fs::path& parent) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(parent, ec)) {
        const std::string name = e.path().filename().string();
        if (name != "base" && name != "in.zlp" && name != "members") std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    zfuzz::Setup(argc, argv);
    zfuzz::MakeScratchFolder("install");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ide::TLibPackage pkg;
    const bool valid = ide::ParseLibPackage(bytes, pkg);

    // Install it afresh each time; a package that does not parse makes nothing.
    const fs::path parent = zfuzz::Scratch() + "install";
    std::error_code ec;
    fs::remove_all(parent, ec);
    fs::create_directories(parent / "base", ec);
    const std::string path = zfuzz::WriteScratch("install/in.zlp", bytes);
    ide::Config cfg;
    const ide::LibInstallResult r = ide::InstallLibPackage(path, (parent / "base").string(), cfg,
                                                           [](const std::string&) { return true; });
    // A valid package may still fail to install (a path too long for the library file), an
    // invalid one never installs.
    if (r.ok && !valid) std::abort();
    CheckConfined(parent);
    if (!valid) {
        if (fs::exists(parent / "base", ec) && !fs::is_empty(parent / "base", ec)) std::abort();
        return 0;
    }
    if (r.ok) {
        if (cfg.Libs.size() != 1 || cfg.Libs[0].path != r.libraryFile) std::abort();
        // The library file names its members where they were put: below base.
        std::string written;
        ide::TLibContent installed;
        if (!zfs::ReadWholeFile(r.libraryFile, written) ||
            !ide::ParseLibraryFile(written, installed))
            std::abort();
        const std::string base = (parent / "base").string() + "/";
        for (const ide::TLibFile& m : installed.members)
            if (!m.file.empty() && (m.file.compare(0, base.size(), base) != 0 ||
                                    m.file.find("/../") != std::string::npos))
                std::abort();
    }

    // Pack the members again from files of their own.
    fs::create_directories(parent / "members", ec);
    ide::TLibrary lib;
    lib.path = "/elsewhere/" + pkg.libraryName;
    lib.settings = pkg.settings;
    lib.widths = pkg.widths;
    for (std::size_t i = 0; i < pkg.members.size(); ++i) {
        const ide::TLibPackMember& m = pkg.members[i];
        const std::string folder = "install/members/" + std::to_string(i);
        zfuzz::MakeScratchFolder(folder);
        lib.members.push_back(ide::TLibFile{zfuzz::PutOnDisk(m.file, folder), m.folder, m.initial,
                                            m.inPackage, m.build, m.description});
    }
    std::string packed;
    try {
        packed = ide::LibPackageBytes(lib);
    } catch (const std::runtime_error&) {
        std::abort(); // every name and text came from the package
    }
    ide::TLibPackage again;
    if (!ide::ParseLibPackage(packed, again) || again.libraryName != pkg.libraryName ||
        ide::LibraryFileBytes(ide::TLibContent{again.settings, again.widths, {}}) !=
            ide::LibraryFileBytes(ide::TLibContent{pkg.settings, pkg.widths, {}}))
        std::abort();
    std::size_t k = 0;
    for (const ide::TLibPackMember& m : pkg.members) {
        if (!m.inPackage) continue;
        if (k >= again.members.size() || !SameMember(again.members[k], m)) std::abort();
        ++k;
    }
    if (k != again.members.size()) std::abort();
    return 0;
}
