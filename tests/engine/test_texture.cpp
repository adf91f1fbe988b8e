/*
 * Tests how image files become textures and when their pixels exist. TextureCache hands out one
 * shared Texture2D per file, while textures made directly from a file or from raw bytes show
 * decoding, release and replacement of pixels on their own. Expected sizes and colours come from a
 * 64 x 32 atlas in the test data folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/runtime/FileUtils.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace {

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override { qe::FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_DATA); }
    void TearDown() override {
        qe::TextureCache::getInstance()->removeAllTextures();
        // The tests never release the textures they create, so references left in the autorelease
        // pool are ended here, between tests.
        qe::AutoreleasePool::getInstance().drain();
        qe::FileUtils::getInstance().setAssetRoot("");
    }
};

TEST_F(TextureTest, CacheSharesOneTexturePerFileAndRefusesMissingOnes) {
    auto* cache = qe::TextureCache::getInstance();
    qe::Texture2D* atlas = cache->addImage("atlas.png");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getPixelsWide(), 64);
    EXPECT_EQ(atlas->getPixelsHigh(), 32);
    EXPECT_EQ(cache->addImage("atlas.png"), atlas);
    EXPECT_EQ(cache->getTextureForKey("atlas.png"), atlas);
    // The texture is found by its source path as well as by the short name it was loaded with.
    EXPECT_EQ(cache->getTextureForKey(atlas->getSourceFile()), atlas);

    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    EXPECT_EQ(cache->addImage("atlas.plist"), nullptr);  // not an image
    EXPECT_EQ(cache->addImage("../data/atlas.png"), nullptr);
    // Looking up a key loads nothing: a file that was never added gives null.
    EXPECT_EQ(cache->getTextureForKey("other.png"), nullptr);
}

TEST_F(TextureTest, PixelsDecodeOnFirstAskAsStraightRgbaRowsFromTheTop) {
    qe::Texture2D* atlas = qe::TextureCache::getInstance()->addImage("atlas.png");
    ASSERT_NE(atlas, nullptr);
    const auto& pixels = atlas->pixelsRGBA();
    ASSERT_EQ(pixels.size(), size_t(64 * 32 * 4));
    // Four bytes per pixel and no padding: (5, 20) starts at (20 * 64 + 5) * 4 = 5140. The size
    // assertion above keeps these reads inside the buffer.
    auto at = [&](int x, int y) {
        const uint8_t* p = &pixels[size_t(y * 64 + x) * 4];
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(0, 0), (std::array<int, 4>{0, 255, 0, 255}));  // marker in the top-left corner
    EXPECT_EQ(at(5, 20), (std::array<int, 4>{255, 0, 0, 255}));
    // Blue stays 255 at alpha 128; premultiplied pixels would have about 128 here.
    EXPECT_EQ(at(40, 31), (std::array<int, 4>{0, 0, 255, 128}));
}

TEST_F(TextureTest, UpdatingPixelsChangesSizeAndVersion) {
    qe::Texture2D* texture = qe::Texture2D::createWithPixels(2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    const uint64_t first = texture->version();
    texture->updatePixels(1, 1, {9, 9, 9, 9});
    EXPECT_NE(texture->version(), first);
    EXPECT_EQ(texture->getPixelsWide(), 1);
    EXPECT_EQ(texture->pixelsRGBA(), (std::vector<uint8_t>{9, 9, 9, 9}));
}


// However a file texture is decoded (at once, on a worker, into wider rows, or again after
// its pixels were freed) the pixels are the same and the version, which names the picture,
// does not change. Only file textures let their pixels go.
TEST_F(TextureTest, FilePixelsAreTheSameWhicheverWayTheyAreDecoded) {
    const std::string path = qe::FileUtils::getInstance().fullPathForFilename("atlas.png");
    qe::Texture2D* first = qe::Texture2D::createWithFile(path);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->isRedecodable());
    const std::vector<uint8_t> wanted = first->pixelsRGBA();

    qe::Texture2D* worker = qe::Texture2D::createWithFile(path);
    worker->startDecoding();
    EXPECT_TRUE(worker->hasPixels());
    EXPECT_EQ(worker->pixelsRGBA(), wanted);
    const uint64_t version = worker->version();
    // Asking again after a release decodes the file anew, yet the version must stay, since the
    // picture is the same.
    worker->releasePixels();
    EXPECT_FALSE(worker->hasPixels());
    EXPECT_EQ(worker->pixelsRGBA(), wanted);
    EXPECT_EQ(worker->version(), version);

    // Each row takes 64 * 4 + 12 = 268 bytes. The buffer is filled with 7 so that a write into the
    // 12 spare bytes shows; index 256 is the first of them.
    constexpr int kWidth = 64, kHeight = 32, kPitch = kWidth * 4 + 12;
    std::vector<uint8_t> wide(size_t(kPitch) * kHeight, 7);
    ASSERT_TRUE(first->decodeInto(wide.data(), kPitch));
    for (int y = 0; y < kHeight; ++y)
        ASSERT_TRUE(std::equal(wanted.begin() + y * kWidth * 4, wanted.begin() + (y + 1) * kWidth * 4,
                               wide.begin() + y * kPitch))
            << "row " << y;
    EXPECT_EQ(wide[kWidth * 4], 7) << "the bytes past a row stay untouched";

    qe::Texture2D* drawn = qe::Texture2D::createWithPixels(1, 1, {1, 2, 3, 4});
    // There is no file to decode these pixels from again, so releasing them must leave them in
    // place.
    drawn->releasePixels();
    EXPECT_EQ(drawn->pixelsRGBA(), (std::vector<uint8_t>{1, 2, 3, 4}));
}

}  // namespace
