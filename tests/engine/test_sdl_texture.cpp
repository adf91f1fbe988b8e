#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backend/sdl/PngEncoder.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "test_sdl_canvas.h"

namespace qe {
namespace {

constexpr Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255),
    kWhite(255, 255, 255, 255), kGrey(40, 40, 40, 255);

// 4 × 4 pixels in four 2 × 2 quadrants, rows from the top: red green / blue white. (SDL's
// software triangle filler mis-samples textures of 2 × 2 and smaller.)
constexpr int kSide = 4;
std::vector<uint8_t> quadrants() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const bool right = x >= kSide / 2, bottom = y >= kSide / 2;
            const Color4B c = bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    return rgba;
}

std::vector<uint8_t> filled(const Color4B& c) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < kSide * kSide; ++i) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    return rgba;
}

class SdlTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        Director* director = Director::getInstance();
        director->setClearColor(kGrey);
        director->setDesignResolutionSize(100, 100, ResolutionPolicy::FIXED_WIDTH);
        texture = Texture2D::createWithPixels(kSide, kSide, quadrants());
        texture->retain();
        scene = Scene::create();
        // The picture stretched over world 20..80 in both axes.
        sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(50, 50);
        sprite->setScale(60.0f / kSide);
        scene->addChild(sprite);
        director->runWithScene(scene);
    }
    void TearDown() override {
        safeRelease(texture);
        Director::reset();
    }

    Texture2D* texture = nullptr;
    Scene* scene = nullptr;
    Sprite* sprite = nullptr;
};

// The picture's top row is drawn at the top of the screen, its left column on the left.
TEST_F(SdlTextureTest, SpriteShowsItsTextureUpright) {
    SoftwareCanvas canvas(100, 100);
    canvas.drawScene();
    EXPECT_TRUE(sameColor(canvas.at(35, 35), kRed)) << "top left";
    EXPECT_TRUE(sameColor(canvas.at(65, 35), kGreen)) << "top right";
    EXPECT_TRUE(sameColor(canvas.at(35, 65), kBlue)) << "bottom left";
    EXPECT_TRUE(sameColor(canvas.at(65, 65), kWhite)) << "bottom right";
    EXPECT_TRUE(sameColor(canvas.at(10, 10), kGrey)) << "clear colour around";
}

// At 45 degrees clockwise each corner of the picture points along an axis; a tilted quad
// goes through SDL's triangle filler rather than a rectangle copy.
TEST_F(SdlTextureTest, TiltedSpriteIsDrawnThroughTriangles) {
    sprite->setRotation(45);
    SoftwareCanvas canvas(100, 100);
    canvas.drawScene();
    EXPECT_TRUE(sameColor(canvas.at(50, 15), kRed)) << "top-left corner now at the top";
    EXPECT_TRUE(sameColor(canvas.at(85, 50), kGreen)) << "top-right corner now on the right";
    EXPECT_TRUE(sameColor(canvas.at(50, 85), kWhite)) << "bottom-right corner now at the bottom";
    EXPECT_TRUE(sameColor(canvas.at(15, 50), kBlue)) << "bottom-left corner now on the left";
    EXPECT_TRUE(sameColor(canvas.at(24, 24), kGrey)) << "outside the diamond";
}

// Vertex colours tint texels and carry opacity over what is below.
TEST_F(SdlTextureTest, VertexColourTintsAndFades) {
    sprite->setColor(Color3B(255, 0, 0));
    sprite->setOpacity(128);
    SoftwareCanvas canvas(100, 100);
    canvas.drawScene();
    // White texel tinted red at half opacity over grey.
    EXPECT_TRUE(sameColor(canvas.at(65, 65), Color4B(148, 20, 20, 255), 6));
    // Green texel tinted red is black, at half opacity over grey.
    EXPECT_TRUE(sameColor(canvas.at(65, 35), Color4B(20, 20, 20, 255), 6));
}

// Uploads happen once per version; a texture only the cache still holds is let go.
TEST_F(SdlTextureTest, UploadsOncePerVersionAndDropsUnusedTextures) {
    SoftwareCanvas canvas(100, 100);
    canvas.drawScene();
    canvas.drawScene();
    EXPECT_EQ(canvas.renderer().uploadCount(), 1u);
    EXPECT_EQ(canvas.renderer().cachedTextureCount(), 1u);

    texture->updatePixels(kSide, kSide, filled(kBlue));
    canvas.drawScene();
    EXPECT_EQ(canvas.renderer().uploadCount(), 2u);
    EXPECT_TRUE(sameColor(canvas.at(35, 35), kBlue)) << "new pixels are shown";

    sprite->removeFromParent();
    safeRelease(texture);
    AutoreleasePool::getInstance().drain();
    canvas.drawScene();
    EXPECT_EQ(canvas.renderer().cachedTextureCount(), 0u);
}

// A sheet decoded ahead on a worker straight into the software texture looks the same as one
// decoded when first drawn; either way the decoded copy is let go once the renderer has it.
TEST_F(SdlTextureTest, FileTexturesDecodedAheadLookTheSameAndFreeTheirPixels) {
    FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_DATA);
    const std::string path = FileUtils::getInstance().fullPathForFilename("atlas.png");
    std::vector<Color4B> seen[2];
    for (int ahead = 0; ahead < 2; ++ahead) {
        Texture2D* file = Texture2D::createWithFile(path);
        ASSERT_NE(file, nullptr);
        sprite->setTexture(file);
        sprite->setTextureRect(Rect(0, 0, 64, 32));
        SoftwareCanvas canvas(100, 100);
        if (ahead) canvas.renderer().prepareTextures(scene);
        canvas.drawScene();
        EXPECT_FALSE(file->hasPixels());
        EXPECT_EQ(canvas.renderer().uploadCount(), 1u);
        for (int y = 0; y < 100; y += 3)
            for (int x = 0; x < 100; x += 3) seen[ahead].push_back(canvas.at(x, y));
    }
    EXPECT_EQ(seen[0], seen[1]);
    FileUtils::getInstance().setAssetRoot("");
}

// A picture whose every row and column differs, written as a PNG file.
std::string writeStripedPicture(int side) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) rgba.insert(rgba.end(), {uint8_t(y * 4), uint8_t(255 - y * 3), uint8_t(x * 4), 255});
    std::vector<uint8_t> png;
    EXPECT_TRUE(encodePng(rgba.data(), side, side, side * 4, png));
    const std::string file = ::testing::TempDir() + "quirnel-striped.png";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return file;
}

// Decoded ahead in software, a file texture holds only the rows its first frame samples (and
// a couple more that filtering may read), yet draws exactly the pixels the whole picture
// gives, straight and tilted; a later frame that samples other rows gets the whole picture.
TEST_F(SdlTextureTest, AFileTextureFirstHoldsOnlyTheRowsDrawnAndGrowsWhenOthersAre) {
    constexpr int kPicture = 64, kCanvas = 100;
    Texture2D* file = Texture2D::createWithFile(writeStripedPicture(kPicture));
    ASSERT_NE(file, nullptr);
    sprite->setTexture(file);
    sprite->setScale(2);
    auto everyPixel = [&](SoftwareCanvas& canvas) {
        std::vector<Color4B> pixels;
        for (int y = 0; y < kCanvas; ++y)
            for (int x = 0; x < kCanvas; ++x) pixels.push_back(canvas.at(x, y));
        return pixels;
    };
    auto wholePicture = [&] {
        SoftwareCanvas canvas(kCanvas, kCanvas);
        canvas.drawScene();
        EXPECT_EQ(canvas.renderer().heldRows(file), (Texture2D::Rows{0, kPicture}));
        return everyPixel(canvas);
    };

    const Rect firstRows(4, 30, 40, 12), otherRows(0, 2, 40, 10);
    for (float rotation : {0.f, 30.f}) {
        sprite->setRotation(rotation);
        sprite->setTextureRect(otherRows);
        const std::vector<Color4B> grown = wholePicture();
        sprite->setTextureRect(firstRows);
        const std::vector<Color4B> wanted = wholePicture();

        SoftwareCanvas canvas(kCanvas, kCanvas);
        canvas.renderer().prepareTextures(scene);
        canvas.drawScene();
        EXPECT_EQ(canvas.renderer().heldRows(file), (Texture2D::Rows{28, 16})) << rotation;
        EXPECT_EQ(everyPixel(canvas), wanted) << rotation;

        sprite->setTextureRect(otherRows);
        canvas.renderer().prepareTextures(scene);
        canvas.drawScene();
        EXPECT_EQ(canvas.renderer().heldRows(file), (Texture2D::Rows{0, kPicture})) << rotation;
        EXPECT_EQ(everyPixel(canvas), grown) << rotation;
    }
}

// Decoding ahead skips what the renderer already holds (its copy was freed once uploaded),
// and decodes a picture not drawn yet whole, on a worker, for the renderer: the first frame
// to draw it then holds every row, not only those it samples.
TEST_F(SdlTextureTest, DecodingAheadTakesOnlyTexturesNotHeld) {
    FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_DATA);
    const std::string path = FileUtils::getInstance().fullPathForFilename("atlas.png");
    Texture2D* drawn = Texture2D::createWithFile(path);
    Texture2D* later = Texture2D::createWithFile(path);
    ASSERT_TRUE(drawn && later);
    sprite->setTexture(drawn);
    SoftwareCanvas canvas(100, 100);
    canvas.drawScene();
    ASSERT_FALSE(drawn->hasPixels());
    canvas.renderer().startDecodingAhead({drawn, later});
    EXPECT_FALSE(drawn->hasPixels());
    const unsigned long uploads = canvas.renderer().uploadCount();

    sprite->setTexture(later);
    sprite->setTextureRect(Rect(0, 0, 4, 4));
    canvas.renderer().prepareTextures(scene);
    canvas.drawScene();
    EXPECT_EQ(canvas.renderer().heldRows(later), (Texture2D::Rows{0, later->getPixelsHigh()}));
    EXPECT_EQ(canvas.renderer().uploadCount(), uploads + 1) << "the rows decoded ahead, and nothing more";
    FileUtils::getInstance().setAssetRoot("");
}

}  // namespace
}  // namespace qe
