#include "picFormats.h"

#include "TempDir_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using ide::MakePixel;
using ide::TPicture;
using ide::TPixel;
using idetest::TempDirTest;

constexpr TPixel kRed = MakePixel(255, 0, 0);
constexpr TPixel kGreen = MakePixel(0, 255, 0);
constexpr TPixel kBlue = MakePixel(0, 0, 255);
constexpr TPixel kBlack = MakePixel(0, 0, 0);

TPicture Pic(std::uint32_t w, std::uint32_t h, std::vector<TPixel> pixels) {
    TPicture p(w, h);
    p.pixels = std::move(pixels);
    return p;
}

std::string W(std::uint16_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

std::string DpfHeader(int mode, std::uint16_t w, std::uint16_t h) {
    return "DPF_001" + B({mode}) + W(w) + W(h) + B({0, 0, 0, 0});
}

// n distinct colours, one per pixel, in a row.
TPicture Colours(std::uint32_t n) {
    TPicture p(n, 1);
    for (std::uint32_t i = 0; i < n; ++i)
        p.pixels[i] = MakePixel(static_cast<std::uint8_t>(i), 7, static_cast<std::uint8_t>(i >> 8));
    return p;
}

class PictureTest : public TempDirTest {};

TEST_F(PictureTest, DpfBytesOfEachMode) {
    const TPicture redBlue = Pic(2, 1, {kRed, kBlue});
    struct Case {
        TPicture picture;
        int mode;
        std::string bytes;
    } cases[] = {
        {redBlue, 0, DpfHeader(0, 2, 1) + B({255, 0, 0, 0, 0, 255})},
        {redBlue, 1, DpfHeader(1, 2, 1) + W(2) + B({255, 0, 0, 0, 0, 255}) + B({0, 1})},
        {Pic(1, 1, {MakePixel(10, 20, 31)}), 2, DpfHeader(2, 1, 1) + B({20})},
        // The palette in order of first appearance, each pixel the index of its colour.
        {Pic(2, 2, {kBlue, kRed, kBlue, kGreen}), 1,
         DpfHeader(1, 2, 2) + W(3) + B({0, 0, 255, 255, 0, 0, 0, 255, 0}) + B({0, 1, 0, 2})},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(ide::SaveDPF(c.picture, Path("p.dpf"), c.mode), "") << c.mode;
        EXPECT_EQ(Read("p.dpf"), c.bytes) << c.mode;
        auto back = ide::LoadDPF(Path("p.dpf"));
        ASSERT_TRUE(back.picture) << back.message;
        EXPECT_EQ(back.picture->width, c.picture.width);
        EXPECT_EQ(back.picture->height, c.picture.height);
        const std::vector<TPixel> grey{MakePixel(20, 20, 20)};
        EXPECT_EQ(back.picture->pixels, c.mode == 2 ? grey : c.picture.pixels);
    }
}

TEST_F(PictureTest, ColourCountAndPaletteLimit) {
    EXPECT_EQ(ide::GetNumColors(Pic(3, 1, {kRed, kRed | 0x00FFFFFF, kRed})).size(), 2u);
    EXPECT_EQ(ide::GetNumColors(Colours(256)).size(), 256u);
    EXPECT_EQ(ide::GetNumColors(Colours(300)).size(), 257u); // stopped at the 257th

    ASSERT_EQ(ide::SaveDPF(Colours(256), Path("256.dpf"), 1), "");
    EXPECT_EQ(Read("256.dpf").size(), 16u + 2 + 3 * 256 + 256);
    EXPECT_EQ(Read("256.dpf").substr(16, 2), W(256));
    EXPECT_EQ(ide::LoadDPF(Path("256.dpf")).picture->pixels, Colours(256).pixels);

    Write("257.dpf", "previous");
    EXPECT_EQ(ide::SaveDPF(Colours(257), Path("257.dpf"), 1),
              "Too many colors [max 256 allowed for this format]!");
    EXPECT_EQ(Read("257.dpf"), "previous");
    EXPECT_EQ(ide::SaveDPF(Colours(257), Path("257.dpf"), 0), "");
}

TEST_F(PictureTest, TooLargeForDpf) {
    for (auto [w, h] : {std::pair{65536u, 1u}, std::pair{1u, 65536u}}) {
        EXPECT_EQ(ide::SaveDPF(TPicture(w, h), Path("big.dpf"), 0),
                  "Image is too large for this format [max 65535]!");
    }
    EXPECT_FALSE(std::filesystem::exists(Path("big.dpf")));
    EXPECT_EQ(ide::SaveDPF(TPicture(65535, 1), Path("big.dpf"), 2), "");
}

// A mode the format lacks is refused before the file is touched.
TEST_F(PictureTest, UnknownDpfModeWritesNothing) {
    Write("odd.dpf", "previous");
    for (const int mode : {-1, 3, 255}) {
        EXPECT_EQ(ide::SaveDPF(Colours(2), Path("odd.dpf"), mode),
                  "Could not write [" + Path("odd.dpf") + "]!")
            << mode;
        EXPECT_EQ(Read("odd.dpf"), "previous") << mode;
    }
}

TEST_F(PictureTest, DpfPaletteEdges) {
    // N = 0: index 0 is black; an index beyond the palette is black too.
    Write("n0.dpf", DpfHeader(1, 2, 1) + W(0) + B({0, 0}));
    Write("beyond.dpf", DpfHeader(1, 3, 1) + W(1) + B({1, 2, 3}) + B({0, 1, 255}));
    EXPECT_EQ(ide::LoadDPF(Path("n0.dpf")).picture->pixels, (std::vector<TPixel>{kBlack, kBlack}));
    EXPECT_EQ(ide::LoadDPF(Path("beyond.dpf")).picture->pixels,
              (std::vector<TPixel>{MakePixel(1, 2, 3), kBlack, kBlack}));
    // Empty pictures and bytes after the pixels are fine.
    Write("empty.dpf", DpfHeader(0, 0, 9) + "tail");
    auto empty = ide::LoadDPF(Path("empty.dpf"));
    ASSERT_TRUE(empty.picture);
    EXPECT_EQ(empty.picture->height, 9u);
    EXPECT_TRUE(empty.picture->pixels.empty());
}

TEST_F(PictureTest, DpfRefusals) {
    const std::string invalid = "File is not a valid DPF [" + Path("bad.dpf") + "]!";
    const std::string cases[] = {
        "",
        DpfHeader(0, 1, 1).substr(0, 15),
        "DPF_002" + DpfHeader(0, 1, 1).substr(7) + B({1, 2, 3}),
        DpfHeader(0, 2, 1) + B({1, 2, 3, 4, 5}),
        DpfHeader(2, 65535, 65535) + B({1, 2, 3, 4}), // 20 bytes announcing 4 G pixels
        DpfHeader(0, 65535, 65535),
        DpfHeader(3, 1, 1) + B({1, 2, 3}),
        DpfHeader(1, 1, 1),
        DpfHeader(1, 1, 1) + W(257) + std::string(3 * 257 + 1, '\0'),
        DpfHeader(1, 1, 1) + W(2) + B({1, 2, 3, 4, 5}),
        DpfHeader(1, 2, 2) + W(1) + B({1, 2, 3}) + B({0, 0, 0}),
    };
    for (const std::string& bytes : cases) {
        Write("bad.dpf", bytes);
        auto r = ide::LoadDPF(Path("bad.dpf"));
        EXPECT_FALSE(r.picture) << bytes.size();
        EXPECT_EQ(r.message, invalid) << bytes.size();
    }
    auto missing = ide::LoadDPF(Path("none.dpf"));
    EXPECT_FALSE(missing.picture);
    EXPECT_EQ(missing.message, "Could not read [" + Path("none.dpf") + "]!");
}

std::string DkiHeader(int kind, std::uint16_t n) {
    return "DKI_001" + B({kind}) + W(n) + std::string(6, 'z');
}

TEST_F(PictureTest, DkiKinds) {
    struct Case {
        int kind;
        std::uint32_t side;
        bool direct;
    } cases[] = {{0, 16, false},  {1, 16, false}, {2, 16, true},   {3, 32, false},  {4, 32, false},
                 {5, 32, true},   {6, 48, false}, {7, 48, false},  {8, 48, true},   {9, 64, false},
                 {10, 64, false}, {11, 64, true}, {12, 16, false}, {255, 16, false}};
    const TPixel transparent = MakePixel(0xD4, 0xD0, 0xC8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(ide::DkiSide(static_cast<std::uint8_t>(c.kind)), c.side);
        EXPECT_EQ(ide::DkiDirect(static_cast<std::uint8_t>(c.kind)), c.direct);
        const std::size_t count = std::size_t{c.side} * c.side;
        // Pixel 0 transparent, pixel 1 a colour, the rest index or colour 0.
        std::string bytes = DkiHeader(c.kind, 2);
        if (c.direct) {
            bytes += B({1, 9, 9, 9}) + B({0, 10, 20, 30}) + std::string(4 * (count - 2), '\0');
        } else {
            bytes += B({5, 6, 7, 10, 20, 30});
            bytes += B({1, 1}) + B({0, 1}) + std::string(2 * (count - 2), '\0');
        }
        Write("i.dki", bytes);
        auto r = ide::LoadDKI(Path("i.dki"), transparent);
        ASSERT_TRUE(r.picture) << r.message;
        EXPECT_EQ(r.picture->width, c.side);
        EXPECT_EQ(r.picture->height, c.side);
        EXPECT_EQ(r.picture->pixels[0], transparent);
        EXPECT_EQ(r.picture->pixels[1], MakePixel(10, 20, 30));
        EXPECT_EQ(r.picture->pixels[2], c.direct ? kBlack : MakePixel(5, 6, 7));

        Write("short.dki", bytes.substr(0, bytes.size() - 1));
        auto s = ide::LoadDKI(Path("short.dki"), transparent);
        EXPECT_FALSE(s.picture);
        EXPECT_EQ(s.message, "File is not a valid DKI [" + Path("short.dki") + "]!");
    }
}

TEST_F(PictureTest, DkiRefusals) {
    const std::string invalid = "File is not a valid DKI [" + Path("bad.dki") + "]!";
    const std::string cases[] = {
        "",
        DkiHeader(2, 0).substr(0, 15),
        "DKI_002" + DkiHeader(2, 0).substr(7) + std::string(4 * 256, '\0'),
        DkiHeader(0, 257) + std::string(3 * 257 + 2 * 256, '\0'),
        DkiHeader(0, 3) + std::string(8, '\0'),
    };
    for (const std::string& bytes : cases) {
        Write("bad.dki", bytes);
        auto r = ide::LoadDKI(Path("bad.dki"), 0);
        EXPECT_FALSE(r.picture) << bytes.size();
        EXPECT_EQ(r.message, invalid) << bytes.size();
    }
    // A direct kind ignores the palette count.
    Write("ok.dki", DkiHeader(2, 999) + std::string(4 * 256, '\0'));
    EXPECT_TRUE(ide::LoadDKI(Path("ok.dki"), 0).picture);
}

// A picture with four flat quarters, which JPEG keeps close.
TPicture Quarters(std::uint32_t w, std::uint32_t h) {
    const TPixel colours[4] = {kRed, kGreen, kBlue, MakePixel(200, 200, 40)};
    TPicture p(w, h);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) p.At(x, y) = colours[(y * 2 / h) * 2 + x * 2 / w];
    return p;
}

bool Near(TPixel a, TPixel b) {
    auto d = [](int u, int v) { return std::abs(u - v) <= 12; };
    return d(ide::PixelRed(a), ide::PixelRed(b)) && d(ide::PixelGreen(a), ide::PixelGreen(b)) &&
           d(ide::PixelBlue(a), ide::PixelBlue(b));
}

TEST_F(PictureTest, JpegSaveAndLoad) {
    const TPicture pic = Quarters(64, 48);
    ASSERT_EQ(ide::SaveJPEG(pic, Path("q.jpg")), "");
    const std::string bytes = Read("q.jpg");
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");
    auto r = ide::LoadJPEG(Path("q.jpg"));
    ASSERT_TRUE(r.picture) << r.message;
    EXPECT_EQ(r.picture->width, 64u);
    EXPECT_EQ(r.picture->height, 48u);
    for (auto [x, y] :
         {std::pair{8u, 8u}, std::pair{56u, 8u}, std::pair{8u, 40u}, std::pair{56u, 40u}})
        EXPECT_TRUE(Near(r.picture->At(x, y), pic.At(x, y)))
            << x << "," << y << " " << std::hex << r.picture->At(x, y);

    // Refusals carry the library's message and make no picture.
    const std::string bad[] = {"", "not a jpeg", bytes.substr(0, bytes.size() / 2)};
    for (const std::string& b : bad) {
        auto d = ide::DecodeJPEG(b);
        EXPECT_FALSE(d.picture) << b.size();
        EXPECT_FALSE(d.message.empty()) << b.size();
    }
    EXPECT_EQ(ide::DecodeJPEG(bytes, 64 * 48 - 1).message, "Image is too large!");
    EXPECT_TRUE(ide::DecodeJPEG(bytes, 64 * 48).picture);

    Write("e.jpg", "previous");
    EXPECT_NE(ide::SaveJPEG(TPicture(), Path("e.jpg")), "");
    EXPECT_EQ(Read("e.jpg"), "previous");
    EXPECT_EQ(ide::LoadJPEG(Path("none.jpg")).message,
              "Could not read [" + Path("none.jpg") + "]!");
}

} // namespace
