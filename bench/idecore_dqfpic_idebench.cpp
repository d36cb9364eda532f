// File encryption and decryption of a 256 MiB file (MB/s), and a 4000 x 4000 picture saved
// (256 colours) and loaded as DPF in each mode.
#include <chrono>
#include <cstdio>
#include <string>

#include "BenchHost.h"
#include "ecCommon.h"
#include "picFormats.h"

namespace {

template <typename F> double Seconds(F f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main() {
    bench::ScratchDir dir;
    const std::size_t size = std::size_t{256} << 20;
    std::string plain(size, '\0');
    for (std::size_t i = 0; i < size; ++i) plain[i] = static_cast<char>(i * 2654435761u >> 24);
    const std::string source = dir.Write("plain.bin", plain);
    plain.clear();
    const std::string dqf = dir.path + "/plain.dqf";
    ide::TKeyGenerator generator;
    const ide::TKeyRowNumbers keys = ide::NewKeyRowNumbers(generator);
    const double mb = static_cast<double>(size) / 1e6;

    ide::TCipherResult r;
    double enc = Seconds([&] { r = ide::EncryptFile(source, dqf, "pw", keys); });
    if (r.end != ide::TCipherEnd::Done) return std::printf("encrypt: %s\n", r.message.c_str()), 1;
    std::printf("encrypt 256 MiB: %.3f s, %.0f MB/s\n", enc, mb / enc);
    ide::TDqfFile f = ide::TDqfFile::Open(dqf, "pw");
    double dec = Seconds([&] { r = ide::DecryptFile(f, dir.path + "/back.bin"); });
    if (r.end != ide::TCipherEnd::Done) return std::printf("decrypt: %s\n", r.message.c_str()), 1;
    std::printf("decrypt 256 MiB: %.3f s, %.0f MB/s\n", dec, mb / dec);

    ide::TPicture pic(4000, 4000);
    for (std::uint32_t y = 0; y < 4000; ++y)
        for (std::uint32_t x = 0; x < 4000; ++x)
            pic.At(x, y) = ide::MakePixel(static_cast<std::uint8_t>(x / 250 * 16),
                                          static_cast<std::uint8_t>(y / 250 * 16), 0x40);
    for (int mode = 0; mode <= 2; ++mode) {
        const std::string path = dir.path + "/p" + std::to_string(mode) + ".dpf";
        std::string failure;
        double save = Seconds([&] { failure = ide::SaveDPF(pic, path, mode); });
        if (mode == 1 && !failure.empty()) {
            std::printf("DPF mode 1 refused (%s): %.3f s\n", failure.c_str(), save);
            continue;
        }
        ide::TPictureLoad load;
        double read = Seconds([&] { load = ide::LoadDPF(path); });
        std::printf("DPF mode %d 4000x4000: save %.3f s, load %.3f s%s\n", mode, save, read,
                    load.picture ? "" : " (failed)");
    }
    return 0;
}
