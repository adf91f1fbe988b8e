#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FileUtils.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "test_sdl_canvas.h"

namespace qe {
namespace {

constexpr Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255),
    kWhite(255, 255, 255, 255), kGrey(40, 40, 40, 255), kMagenta(255, 0, 255, 255);

// Quadrant colours of the test pictures, rows from the top.
Color4B quadrant(bool right, bool bottom) { return bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed); }

// A magenta texture of side × side with a picture of w × h quadrants at (x, y); a rotated
// picture is stored a quarter turn clockwise, covering h × w.
Texture2D* atlasWithPicture(int side, int x, int y, int w, int h, bool rotated) {
    std::vector<uint8_t> rgba(size_t(side) * side * 4);
    auto put = [&](int px, int py, const Color4B& c) {
        uint8_t* p = &rgba[(size_t(py) * side + px) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    };
    for (int py = 0; py < side; ++py)
        for (int px = 0; px < side; ++px) put(px, py, kMagenta);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            const Color4B c = quadrant(px >= w / 2, py >= h / 2);
            if (rotated)
                put(x + (h - 1 - py), y + px, c);
            else
                put(x + px, y + py, c);
        }
    return Texture2D::createWithPixels(side, side, std::move(rgba));
}

// Target pixel of a point in the sprite's picture, measured from the picture's top-left.
Vec2 pixelOf(SoftwareCanvas& canvas, const Sprite* sprite, float pictureX, float pictureY) {
    const Size size = sprite->getContentSize();
    return canvas.renderer().worldToPixels(sprite->convertToWorldSpace(Vec2(pictureX, size.height - pictureY)));
}

Color4B at(SoftwareCanvas& canvas, const Vec2& pixel) { return canvas.at(int(pixel.x), int(pixel.y)); }

class SdlSoftwareGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        Director::getInstance()->setClearColor(kGrey);
    }
    void TearDown() override { Director::reset(); }

    Sprite* show(Texture2D* texture, const Rect& rect, bool rotated) {
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::createWithTexture(texture, rect, rotated);
        scene->addChild(sprite);
        Director::getInstance()->runWithScene(scene);
        return sprite;
    }
};

// A picture far into a 2048 atlas, stretched to most of a phone screen: the software
// triangle blitter's fixed point overflowed here and drew one half from the wrong texels.
// Upright it goes as one copy, tilted through split triangles; both must sample the picture.
TEST_F(SdlSoftwareGeometryTest, LargeQuadsDeepInABigAtlasSampleTheirOwnPicture) {
    constexpr int kSide = 2048, kPicture = 640;
    const Rect rect(1, 643, kPicture, kPicture);
    for (float rotation : {0.0f, 30.0f}) {
        SCOPED_TRACE(rotation);
        Director::reset();
        Director::getInstance()->setClearColor(kGrey);
        Director::getInstance()->setFrameSize(1080, 1920);
        Director::getInstance()->setDesignResolutionSize(1080, 1920, ResolutionPolicy::FIXED_WIDTH);
        Texture2D* texture = atlasWithPicture(kSide, int(rect.origin.x), int(rect.origin.y), kPicture, kPicture, false);
        Sprite* sprite = show(texture, rect, false);
        sprite->setPosition(540, 900);
        sprite->setScale(rotation == 0 ? 1.64f : 1.2f, rotation == 0 ? 1.47f : 1.2f);
        sprite->setRotation(rotation);
        SoftwareCanvas canvas(1080, 1920);
        canvas.drawScene();

        // A grid over the picture, kept clear of the quadrant borders; it crosses the diagonal.
        int wrong = 0;
        for (int gy = 0; gy < 10; ++gy)
            for (int gx = 0; gx < 10; ++gx) {
                const float px = 32 + 64.0f * gx, py = 32 + 64.0f * gy;
                const Color4B want = quadrant(px >= kPicture / 2, py >= kPicture / 2);
                const Color4B got = at(canvas, pixelOf(canvas, sprite, px, py));
                if (!sameColor(got, want, 8)) {
                    ++wrong;
                    ADD_FAILURE() << "picture (" << px << ", " << py << "): " << sameColor(got, want, 8).message();
                }
                if (wrong > 5) return;
            }
    }
}

struct OrientationCase {
    bool rotated, flipX, flipY;
};

// An 8 × 4 picture in all eight ways it can reach the screen: stored turned in its atlas or
// not, flipped in x, y or both. Quadrants must land mirrored only as flipped, never
// transposed, and the drawn box keeps the picture's width and height.
TEST_F(SdlSoftwareGeometryTest, FlippedAndAtlasRotatedFramesKeepTheirPicture) {
    constexpr int kW = 8, kH = 4, kScale = 10;
    const std::vector<OrientationCase> cases = {
        {false, false, false}, {false, true, false}, {false, false, true}, {false, true, true},
        {true, false, false},  {true, true, false},  {true, false, true},  {true, true, true},
    };
    for (const OrientationCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rotated " << c.rotated << ", flipX " << c.flipX << ", flipY " << c.flipY);
        Director::reset();
        Director::getInstance()->setClearColor(kGrey);
        Director::getInstance()->setDesignResolutionSize(100, 100, ResolutionPolicy::FIXED_WIDTH);
        Texture2D* texture = atlasWithPicture(16, 3, 5, kW, kH, c.rotated);
        Sprite* sprite = show(texture, Rect(3, 5, kW, kH), c.rotated);
        sprite->setPosition(50, 50);
        sprite->setScale(kScale);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        SoftwareCanvas canvas(100, 100);
        canvas.drawScene();

        for (bool right : {false, true})
            for (bool bottom : {false, true}) {
                const float px = right ? 6 : 2, py = bottom ? 3 : 1;
                const Color4B want = quadrant(right != c.flipX, bottom != c.flipY);
                EXPECT_TRUE(sameColor(at(canvas, pixelOf(canvas, sprite, px, py)), want))
                    << "screen quadrant right " << right << ", bottom " << bottom;
            }
        // Just outside the long and the short sides.
        for (const Vec2& outside : {Vec2(4, -0.5f), Vec2(4, kH + 0.5f), Vec2(-0.5f, 2), Vec2(kW + 0.5f, 2)})
            EXPECT_TRUE(sameColor(at(canvas, pixelOf(canvas, sprite, outside.x, outside.y)), kGrey))
                << "outside the picture at " << outside.x << ", " << outside.y;
    }
}

// The hexagonal board's two stretched backgrounds from the shipped atlas, placed as on a
// 1080 × 1920 phone: drawing them crashed inside SDL's software geometry. Each probe must
// show the top board's own texel there.
TEST_F(SdlSoftwareGeometryTest, HexagonalBoardBackgroundDrawsFromTheShippedAtlas) {
    FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_ASSETS);
    auto* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("sheet_a.plist", "sheet_a.png"));
    Director* director = Director::getInstance();
    director->setFrameSize(1080, 1920);
    director->setDesignResolutionSize(960, 1706.67f, ResolutionPolicy::FIXED_WIDTH);
    Scene* scene = Scene::create();
    Sprite* top = nullptr;
    for (const char* name : {"boardHexaBottom.png", "boardHexa.png"}) {
        Sprite* board = Sprite::createWithSpriteFrameName(name);
        ASSERT_NE(board, nullptr) << name;
        board->setAnchorPoint(Vec2(0, 0));
        board->setPosition(16.5f, 486.19f);
        board->setScale(975.4f / board->getContentSize().width, 838.23f / board->getContentSize().height);
        scene->addChild(board);
        top = board;
    }
    director->runWithScene(scene);
    SoftwareCanvas canvas(1080, 1920);
    canvas.drawScene();

    SpriteFrame* frame = frames->getSpriteFrameByName("boardHexa.png");
    Texture2D* atlas = frame->getTexture();
    const std::vector<uint8_t>& texels = atlas->pixelsRGBA();
    const int pitch = atlas->getPixelsWide();
    auto texel = [&](int x, int y) {
        const uint8_t* p = &texels[(size_t(y) * pitch + x) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    const Rect r = frame->getRect();
    int checked = 0;
    for (int gy = 1; gy < 16; ++gy)
        for (int gx = 1; gx < 16; ++gx) {
            const int fx = int(r.size.width) * gx / 16, fy = int(r.size.height) * gy / 16;
            const Color4B want = texel(int(r.origin.x) + fx, int(r.origin.y) + fy);
            // Only where the board is opaque and flat around, so filtering cannot move the colour.
            bool flat = want.a == 255;
            for (int dy = -3; flat && dy <= 3; ++dy)
                for (int dx = -3; flat && dx <= 3; ++dx)
                    flat = sameColor(texel(int(r.origin.x) + fx + dx, int(r.origin.y) + fy + dy), want, 3);
            if (!flat) continue;
            const Vec2 pixel = pixelOf(canvas, top, float(fx), float(fy));
            if (pixel.x < 0 || pixel.x >= 1080 || pixel.y < 0 || pixel.y >= 1920) continue;
            ++checked;
            EXPECT_TRUE(sameColor(at(canvas, pixel), want, 6)) << "frame texel " << fx << ", " << fy;
        }
    EXPECT_GT(checked, 100);
    frames->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    FileUtils::getInstance().setAssetRoot("");
}

// A half-transparent nine-part box at fractional place and size: its nine quads meet on
// whole pixels, with no gap (clear colour showing) and no seam blended twice.
TEST_F(SdlSoftwareGeometryTest, NeighbouringQuadsMeetWithoutGapsOrSeams) {
    Director::getInstance()->setClearColor(Color4B(0, 0, 0, 255));
    Director::getInstance()->setDesignResolutionSize(100, 100, ResolutionPolicy::FIXED_WIDTH);
    std::vector<uint8_t> white(8 * 8 * 4, 255);
    Texture2D* texture = Texture2D::createWithPixels(8, 8, std::move(white));
    Scene* scene = Scene::create();
    Scale9Sprite* box = Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 8, 8)), Rect(2, 2, 4, 4));
    ASSERT_NE(box, nullptr);
    box->setAnchorPoint(Vec2(0, 0));
    box->setPosition(20.4f, 30.6f);
    box->setContentSize(Size(61.3f, 47.7f));
    box->setOpacity(128);
    scene->addChild(box);
    Director::getInstance()->runWithScene(scene);
    SoftwareCanvas canvas(100, 100);
    canvas.drawScene();
    // Pixel rows 22..69 and columns 21..81 are inside; keep one pixel off the outer edge.
    int wrong = 0;
    for (int y = 23; y < 69 && wrong < 5; ++y)
        for (int x = 22; x < 81 && wrong < 5; ++x)
            if (!sameColor(canvas.at(x, y), Color4B(128, 128, 128, 255), 3)) {
                ++wrong;
                ADD_FAILURE() << "at " << x << ", " << y << ": " << sameColor(canvas.at(x, y), Color4B(128, 128, 128, 255), 3).message();
            }
}

// Copies keep to the clip rectangle like triangles do.
TEST_F(SdlSoftwareGeometryTest, TextureCopiesKeepToTheClip) {
    Director::getInstance()->setDesignResolutionSize(100, 100, ResolutionPolicy::FIXED_WIDTH);
    Texture2D* texture = atlasWithPicture(4, 0, 0, 4, 4, false);
    texture->retain();
    SoftwareCanvas canvas(100, 100);
    canvas.renderer().beginFrame();
    canvas.renderer().pushClip(Rect(0, 0, 50, 100));
    const Vertex v[4] = {{{0, 0}, {0, 1}, kWhite}, {{100, 0}, {1, 1}, kWhite}, {{100, 100}, {1, 0}, kWhite},
                         {{0, 100}, {0, 0}, kWhite}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    canvas.renderer().drawTriangles(texture, v, 4, indices, 6);
    canvas.renderer().popClip();
    SDL_RenderPresent(canvas.sdl());
    EXPECT_TRUE(sameColor(canvas.at(25, 25), kRed));
    EXPECT_TRUE(sameColor(canvas.at(25, 75), kBlue));
    EXPECT_TRUE(sameColor(canvas.at(75, 25), kGrey)) << "right of the clip";
    EXPECT_TRUE(sameColor(canvas.at(75, 75), kGrey)) << "right of the clip";
    safeRelease(texture);
}

// Triangles naming a vertex that is not there are not drawn (SDL would read past the array).
TEST_F(SdlSoftwareGeometryTest, IndicesOutsideTheVerticesDrawNothing) {
    Director::getInstance()->setDesignResolutionSize(10, 10, ResolutionPolicy::FIXED_WIDTH);
    Texture2D* texture = atlasWithPicture(4, 0, 0, 4, 4, false);
    texture->retain();
    SoftwareCanvas canvas(10, 10);
    canvas.renderer().beginFrame();
    const Vertex v[4] = {{{0, 0}, {0, 1}, kWhite}, {{10, 0}, {1, 1}, kWhite}, {{10, 10}, {1, 0}, kWhite},
                         {{0, 10}, {0, 0}, kWhite}};
    for (const std::vector<int>& indices : {std::vector<int>{0, 1, 2, 0, 2, 4}, std::vector<int>{0, 1, 2, -1, 2, 3}}) {
        canvas.renderer().drawTriangles(texture, v, 4, indices.data(), int(indices.size()));
        canvas.renderer().drawTriangles(nullptr, v, 4, indices.data(), int(indices.size()));
    }
    SDL_RenderPresent(canvas.sdl());
    EXPECT_TRUE(sameColor(canvas.at(2, 8), kGrey));
    EXPECT_TRUE(sameColor(canvas.at(8, 2), kGrey));
    safeRelease(texture);
}

}  // namespace
}  // namespace qe
