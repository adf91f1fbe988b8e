/*
 * Checks the progress timer as a bar, as a radial sweep and as the target of actions. The shape is
 * read in two ways: as a rectangle in fractions of the sprite, and as the vertices it hands to a
 * recording renderer. The fixture builds the timer over a 100 x 40 sprite, so expected points can
 * be worked out by hand. Only the action test needs a scene and frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/action/SpriteActions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using qe::Rect;
using qe::Vec2;

class VertexRecorder : public qe::Renderer {
public:
    // Both arrays are copied out of the caller's memory, and only the latest draw call is held.
    void drawTriangles(qe::Texture2D*, const qe::Vertex* v, int count, const int* idx, int indexCount) override {
        vertices.assign(v, v + count);
        indices.assign(idx, idx + indexCount);
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    std::vector<qe::Vertex> vertices;
    std::vector<int> indices;
};

// A timer over a flat 100 x 40 sprite.
class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        qe::Sprite* sprite = qe::Sprite::create();
        sprite->setTextureRect(Rect(0, 0, 100, 40));
        timer = qe::ProgressTimer::create(sprite);
        // A fatal failure here keeps the test body from running with a null timer.
        ASSERT_NE(timer, nullptr);
    }
    void TearDown() override { qe::Director::reset(); }
    qe::ProgressTimer* timer = nullptr;
};

TEST_F(ProgressTest, BarsGrowFromTheirMidpointAlongTheChangingAxis) {
    EXPECT_EQ(timer->getContentSize(), qe::Size(100, 40));
    timer->setType(qe::ProgressTimer::Type::BAR);
    struct Case {
        const char* what;
        Vec2 midpoint, rate;
        float percentage;
        Rect shown;
    };
    // The shown part is in fractions from 0 to 1. It grows around the midpoint along the axis
    // whose rate is 1, while the other axis stays full: 50 percent about a midpoint of 0.5 runs
    // from 0.25 to 0.75.
    const std::vector<Case> cases = {
        {"left to right", {0, 0.5f}, {1, 0}, 25, Rect(0, 0, 0.25f, 1)},
        {"bottom to top", {0.5f, 0}, {0, 1}, 60, Rect(0, 0, 1, 0.6f)},
        {"from the centre out", {0.5f, 0.5f}, {1, 0}, 50, Rect(0.25f, 0, 0.5f, 1)},
        {"clamped above 100", {0, 0.5f}, {1, 0}, 150, Rect(0, 0, 1, 1)},
    };
    for (const Case& c : cases) {
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percentage);
        const Rect r = timer->getBarRect();
        EXPECT_NEAR(r.origin.x, c.shown.origin.x, 1e-5) << c.what;
        EXPECT_NEAR(r.origin.y, c.shown.origin.y, 1e-5) << c.what;
        EXPECT_NEAR(r.size.width, c.shown.size.width, 1e-5) << c.what;
        EXPECT_NEAR(r.size.height, c.shown.size.height, 1e-5) << c.what;
    }

    // The change rate is still (1, 0) from the last case, so 25 percent gives a bar 25 wide and
    // the full 40 high, with its far corner at (25, 40).
    timer->setMidpoint({0, 0.5f});
    timer->setPercentage(25);
    VertexRecorder renderer;
    timer->draw(&renderer, qe::AffineTransform::identity());
    ASSERT_EQ(renderer.vertices.size(), 4u);
    EXPECT_EQ(renderer.vertices[2].position, Vec2(25, 40));
}

TEST_F(ProgressTest, RadialSweepsClockwiseFromTwelve) {
    // The type is left at its default, which is the radial one. A quarter of the turn ends at
    // three o'clock.
    timer->setPercentage(25);
    VertexRecorder renderer;
    timer->draw(&renderer, qe::AffineTransform::identity());
    // Centre, top middle, top-right corner, right middle.
    std::vector<Vec2> fan;
    for (const auto& v : renderer.vertices) fan.push_back(v.position);
    ASSERT_EQ(fan.size(), 4u);
    EXPECT_EQ(fan[0], Vec2(50, 20));
    EXPECT_EQ(fan[1], Vec2(50, 40));
    EXPECT_EQ(fan[2], Vec2(100, 40));
    EXPECT_NEAR(fan[3].x, 100, 1e-4);
    EXPECT_NEAR(fan[3].y, 20, 1e-4);
    // Two triangles share the centre, one on each side of the corner.
    EXPECT_EQ(renderer.indices.size(), 6u);

    timer->setPercentage(0);
    // Emptied first, because a timer that draws nothing may not call the recorder, and the old fan
    // would still be there.
    renderer.vertices.clear();
    timer->draw(&renderer, qe::AffineTransform::identity());
    EXPECT_TRUE(renderer.vertices.empty());
}

TEST_F(ProgressTest, ProgressActionsDriveThePercentage) {
    qe::Scene* scene = qe::Scene::create();
    qe::Director::getInstance()->runWithScene(scene);
    scene->addChild(timer);
    timer->setPercentage(20);
    timer->runAction(qe::ProgressTo::create(1, 80));
    auto* director = qe::Director::getInstance();
    for (int i = 0; i < 30; ++i) director->mainLoop(1.f / 60);
    // Half a second into 20 to 80 is 50. One frame moves the value by 1, so a tolerance of 0.5
    // catches an action that is a frame out.
    EXPECT_NEAR(timer->getPercentage(), 50, 0.5);
    for (int i = 0; i < 40; ++i) director->mainLoop(1.f / 60);
    // 70 frames run past the full second, and the value must stop exactly on its target.
    EXPECT_FLOAT_EQ(timer->getPercentage(), 80);

    // This action brings its own start, so it begins at 100 and not at the 80 reached above.
    timer->runAction(qe::ProgressFromTo::create(0.5f, 100, 0));
    for (int i = 0; i < 40; ++i) director->mainLoop(1.f / 60);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0);
}

}  // namespace
