/*
 * Draws small scenes and raw triangles into a software canvas and checks single pixels, so
 * placement, blending, clipping and screenshots are tested by their visible result. The director
 * supplies the design size, the resolution policy and the running scene; the renderer turns world
 * points with y up into pixels with y down. The design size must be set before the square scene is
 * built, because its background takes that size. Solid primary colours make it plain which layer a
 * probed pixel came from.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/backend/sdl/Screenshot.h"

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "test_sdl_canvas.h"

namespace qe {
namespace {

constexpr Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kBlack(0, 0, 0, 255);

class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    void TearDown() override { Director::reset(); }

    // A red design-sized background with a green 20 × 20 square at world (10, 10).
    void runSquareScene() {
        // The square is added after the background and so lies on top of it. It covers world 10 to
        // 30 on both axes.
        Scene* scene = Scene::create();
        const Size design = Director::getInstance()->getDesignResolutionSize();
        scene->addChild(LayerColor::create(kRed, design.width, design.height));
        LayerColor* square = LayerColor::create(kGreen, 20, 20);
        square->setPosition(10, 10);
        scene->addChild(square);
        Director::getInstance()->runWithScene(scene);
    }
};

// A pixel counted from the top left of the canvas, and the colour it should have.
struct Probe {
    int x, y;
    Color4B expected;
};

// One window size and policy, with probes chosen close to the edges that a wrong scale or offset
// would move.
struct PlacementCase {
    const char* name;
    ResolutionPolicy policy;
    int frameW, frameH;
    std::vector<Probe> probes;
};

// Design 100 × 200 on several windows: world → pixels through the director's scale and
// viewport with y flipped; the clear colour (blue) where the design does not reach; black
// letterbox bars where the policy leaves the window empty.
TEST_F(SdlRendererTest, PlacesWorldPointsThroughTheViewport) {
    // In all three cases the scale is 0.5, so the square is 10 pixels wide. At fixed width it
    // covers x 5 to 15 and y 85 to 95, which puts (4, 90) and (10, 84) just outside. With show all
    // the design is 50 pixels wide and centred from x 25, so the square moves to x 30 to 40.
    const std::vector<PlacementCase> cases = {
        {"fixed width, half scale", ResolutionPolicy::FIXED_WIDTH, 50, 100,
         {{10, 90, kGreen}, {30, 50, kRed}, {4, 90, kRed}, {10, 84, kRed}}},
        {"fixed height, wide window", ResolutionPolicy::FIXED_HEIGHT, 100, 100,
         {{10, 90, kGreen}, {30, 50, kRed}, {75, 50, kBlue}}},
        {"show all, letterboxed", ResolutionPolicy::SHOW_ALL, 100, 100,
         {{35, 90, kGreen}, {50, 50, kRed}, {5, 50, kBlack}, {95, 50, kBlack}}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop reuses one fixture, so each case resets the director itself. The clear colour
        // and the sizes have to be set after that, or the reset would drop them.
        Director::reset();
        Director* director = Director::getInstance();
        director->setClearColor(kBlue);
        director->setFrameSize(float(c.frameW), float(c.frameH));
        director->setDesignResolutionSize(100, 200, c.policy);
        runSquareScene();
        SoftwareCanvas canvas(c.frameW, c.frameH);
        canvas.drawScene();
        for (const Probe& p : c.probes)
            EXPECT_TRUE(sameColor(canvas.at(p.x, p.y), p.expected)) << "at " << p.x << "," << p.y;
    }
}

TEST_F(SdlRendererTest, BlendsStraightAlphaOverWhatIsBelow) {
    Director* director = Director::getInstance();
    director->setDesignResolutionSize(10, 10, ResolutionPolicy::FIXED_WIDTH);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(kBlack, 10, 10));
    scene->addChild(LayerColor::create(Color4B(255, 255, 255, 128), 10, 10));
    director->runWithScene(scene);
    SoftwareCanvas canvas(10, 10);
    canvas.drawScene();
    // White at alpha 128 over black gives 255 * 128 / 255 = 128 per colour channel, and the result
    // stays opaque because the layer below is.
    EXPECT_TRUE(sameColor(canvas.at(5, 5), Color4B(128, 128, 128, 255)));
}

// Nested clips keep only the intersection; popping restores the outer clip.
TEST_F(SdlRendererTest, NestedClipsIntersect) {
    Director::getInstance()->setDesignResolutionSize(100, 100, ResolutionPolicy::FIXED_WIDTH);
    SoftwareCanvas canvas(100, 100);
    SdlRenderer& r = canvas.renderer();
    // Covers the whole 100 × 100 design with two triangles that share a diagonal. There is no
    // texture, so the vertex colour alone decides the pixels, and the clip alone decides which of
    // them change.
    auto fill = [&r](const Color4B& color) {
        const Vertex v[4] = {{{0, 0}, {0, 0}, color}, {{100, 0}, {0, 0}, color},
                             {{100, 100}, {0, 0}, color}, {{0, 100}, {0, 0}, color}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        r.drawTriangles(nullptr, v, 4, indices, 6);
    };
    r.beginFrame();
    r.pushClip(Rect(0, 0, 60, 60));
    fill(kRed);
    r.pushClip(Rect(40, 40, 60, 60));
    fill(kGreen);
    // The clips so far leave the square from 40 to 60, which this one does not touch. The next one
    // lies inside the first clip, yet the result must stay empty, because an empty intersection is
    // not the same as having no clip.
    r.pushClip(Rect(90, 90, 10, 10));
    r.pushClip(Rect(0, 0, 10, 10));
    fill(kBlue);  // disjoint clips: nothing at all
    r.popClip();
    r.popClip();
    r.popClip();
    r.popClip();
    // The renderer is driven by hand here instead of through drawScene, so the test presents the
    // frame itself.
    SDL_RenderPresent(canvas.sdl());

    // World y up: world (x, y) is pixel (x, 100 - y).
    EXPECT_TRUE(sameColor(canvas.at(50, 50), kGreen));
    EXPECT_TRUE(sameColor(canvas.at(10, 90), kRed));
    EXPECT_TRUE(sameColor(canvas.at(70, 30), kBlack)) << "inside the inner clip only";
    // This pixel is world (95, 95), inside the third clip's own rectangle, so blue here would mean
    // that the outer clips were forgotten.
    EXPECT_TRUE(sameColor(canvas.at(95, 5), kBlack));
}

TEST_F(SdlRendererTest, MapsWorldToPixelsWithYFlipped) {
    Director* director = Director::getInstance();
    director->setDesignResolutionSize(960, 1706, ResolutionPolicy::FIXED_WIDTH);
    SoftwareCanvas canvas(480, 853);
    canvas.renderer().beginFrame();
    // The scale is 480 / 960 = 0.5, so the design's lower right corner lands on the canvas's lower
    // right corner. The director's conversion must then lead back to the same world point.
    const Vec2 p = canvas.renderer().worldToPixels(Vec2(960, 0));
    EXPECT_FLOAT_EQ(p.x, 480);
    EXPECT_FLOAT_EQ(p.y, 853);
    const Vec2 back = director->convertWindowToWorld(p);
    EXPECT_NEAR(back.x, 960, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
}

// The picture is drawn at the size asked for; the director's own frame comes back after.
TEST_F(SdlRendererTest, ScreenshotDrawsOffscreenAtTheAskedSizeAndRestoresTheFrame) {
    // The process id in the name keeps test runs that go on at the same time from overwriting each
    // other's picture.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("qe_screenshot_" + std::to_string(::getpid()) + ".png")).string();
    Director* director = Director::getInstance();
    EXPECT_FALSE(saveScreenshot(file, Size(50, 100))) << "no running scene";
    director->setFrameSize(100, 200);
    director->setDesignResolutionSize(100, 200, ResolutionPolicy::FIXED_WIDTH);
    runSquareScene();
    ASSERT_TRUE(saveScreenshot(file, Size(50, 100)));
    EXPECT_EQ(director->getFrameSize(), Size(100, 200));
    EXPECT_FLOAT_EQ(director->getContentScaleX(), 1.0f);

    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr);
    // RGBA32 means the bytes R, G, B, A in memory on either byte order, which is what the pixel
    // reader below relies on.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(image->w, 50);
    EXPECT_EQ(image->h, 100);
    auto at = [image](int x, int y) {
        // Rows are stepped by the pitch, since a surface may pad its rows beyond width * 4 bytes.
        const auto* p = static_cast<const Uint8*>(image->pixels) + y * image->pitch + x * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    // At half scale the square covers x 5 to 15 and y 85 to 95 of the picture, so the first probe
    // is inside it and the second on the background.
    EXPECT_TRUE(sameColor(at(10, 90), kGreen));
    EXPECT_TRUE(sameColor(at(30, 50), kRed));
    SDL_FreeSurface(image);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace qe
