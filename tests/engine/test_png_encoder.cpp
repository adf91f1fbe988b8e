#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <vector>

#include "engine/backend/sdl/PngEncoder.h"

namespace qe {
namespace {

// Rows `pitch` bytes apart; the bytes past each row are junk the encoder must not take in.
std::vector<uint8_t> picture(int width, int height, int pitch) {
    std::vector<uint8_t> rgba(size_t(pitch) * height, 0xEE);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[size_t(y) * pitch + size_t(x) * 4];
            // Flat runs (long matches back into the band above) and noise (literals).
            const bool flat = (y / 40 + x / 50) % 2 == 0;
            p[0] = flat ? 30 : uint8_t(x * 7 + y * 13);
            p[1] = flat ? 60 : uint8_t(x * y);
            p[2] = uint8_t(y);
            p[3] = flat ? 255 : uint8_t(x);
        }
    return rgba;
}

// libpng's own reader checks every chunk CRC and the zlib stream's Adler-32.
std::vector<uint8_t> decodeStrictly(const std::vector<uint8_t>& png, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
    image.format = PNG_FORMAT_RGBA;
    width = int(image.width);
    height = int(image.height);
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return {};
    return rgba;
}

// Pictures tall enough for many bands, and too short for more than one, come back exactly.
TEST(PngEncoderTest, BandsJoinIntoOneStreamThatDecodesToTheSamePixels) {
    struct Case {
        int width, height, pitch;
    };
    for (const Case& c : {Case{301, 1027, 301 * 4 + 12}, Case{64, 64, 256}, Case{1, 1, 4}}) {
        const std::vector<uint8_t> rgba = picture(c.width, c.height, c.pitch);
        std::vector<uint8_t> png;
        ASSERT_TRUE(encodePng(rgba.data(), c.width, c.height, c.pitch, png)) << c.width << "x" << c.height;
        int width = 0, height = 0;
        const std::vector<uint8_t> back = decodeStrictly(png, width, height);
        ASSERT_EQ(width, c.width);
        ASSERT_EQ(height, c.height);
        ASSERT_EQ(back.size(), size_t(c.width) * c.height * 4) << "a stream libpng refused";
        for (int y = 0; y < c.height; ++y)
            ASSERT_TRUE(std::equal(back.begin() + ptrdiff_t(y) * c.width * 4, back.begin() + ptrdiff_t(y + 1) * c.width * 4,
                                   rgba.begin() + ptrdiff_t(y) * c.pitch))
                << c.width << "x" << c.height << " row " << y;
    }
    std::vector<uint8_t> png;
    const uint8_t pixel[4] = {};
    EXPECT_FALSE(encodePng(pixel, 0, 1, 4, png));
    EXPECT_FALSE(encodePng(pixel, 2, 1, 4, png)) << "rows shorter than their pixels";
    EXPECT_TRUE(png.empty());
}

}  // namespace
}  // namespace qe
