// The encrypted file: any bytes open or are refused. The first input byte n and the n bytes
// after it are the password tried, the rest is the file. What opens decrypts into a folder of
// its own under its stored name only, and encrypting that file again with the same keys and
// password gives back the same keys, name and body.
#include <cstdlib>
#include <filesystem>

#include "FileSys.h"
#include "FuzzSupport.h"
#include "ecCommon.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    zfuzz::Setup(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t n = input.empty() ? 0 : static_cast<std::uint8_t>(input[0]);
    if (input.size() < 1 + n) return 0;
    const std::string password(input.substr(1, n));
    const std::string_view file = input.substr(1 + n);
    const std::string path = zfuzz::WriteScratch("in.dqf", file);
    const std::string folder = zfuzz::Scratch() + "out";
    std::filesystem::remove_all(folder);
    zfuzz::MakeScratchFolder("out");

    ide::TDqfFile dqf = ide::TDqfFile::Open(path, password);
    if (!dqf.Ok()) return 0;
    const std::string target = dqf.TargetIn(folder);
    // The stored name may lead nowhere but into the folder.
    if (std::filesystem::path(target).parent_path() != std::filesystem::path(folder)) std::abort();
    ide::TCipherResult result = ide::DecryptFile(dqf, target);
    if (result.end != ide::TCipherEnd::Done) std::abort();

    const std::string again = zfuzz::Scratch() + "again.dqf";
    result = ide::EncryptFile(target, again, password, dqf.Keys());
    if (result.end != ide::TCipherEnd::Done) std::abort();
    std::string bytes;
    if (!zfs::ReadWholeFile(again, bytes) || bytes.size() != file.size() ||
        bytes.compare(0, 64, file.substr(0, 64)) != 0 ||
        bytes.compare(576, std::string::npos, file.substr(576)) != 0)
        std::abort();
    ide::TDqfFile reopened = ide::TDqfFile::Open(again, password);
    if (!reopened.Ok() || reopened.Name() != dqf.Name()) std::abort();
    return 0;
}
