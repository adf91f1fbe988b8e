/*
 * Checks particle systems loaded from a plist: the values read, a burst that ends, a rescaled
 * burst and an endless one. Time moves only through whole frames of the main loop, so the counts
 * follow from frames, emission rate and life. The fixture seeds the looks engine and starts an
 * empty scene before any system is created. Positions are checked by drawing into a recorder
 * instead of a window.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FileUtils.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace {

using qe::Vec2;

class VertexRecorder : public qe::Renderer {
public:
    // The vertices are copied because the pointer is the caller's; a second draw call would
    // replace the first.
    void drawTriangles(qe::Texture2D* t, const qe::Vertex* v, int count, const int*, int) override {
        texture = t;
        vertices.assign(v, v + count);
    }
    void pushClip(const qe::Rect&) override {}
    void popClip() override {}
    qe::Texture2D* texture = nullptr;
    std::vector<qe::Vertex> vertices;
};

// burst.plist: 10 particles living 0.5 s, emitted for 0.1 s, rising at 100 points a second
// from a spread of (20, 5).
class ParticlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        qe::FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_DATA);
        // A fixed seed keeps the random spread, and so the bounds checked on it, the same from run
        // to run.
        qe::seedLooksRandomEngine(7);
        scene = qe::Scene::create();
        qe::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        qe::Director::reset();
        qe::TextureCache::getInstance()->removeAllTextures();
        qe::FileUtils::getInstance().setAssetRoot("");
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) qe::Director::getInstance()->mainLoop(1.f / 60);
    }
    qe::Scene* scene = nullptr;
};

TEST_F(ParticlesTest, ReadsTheDescription) {
    qe::ParticleSystemQuad* system = qe::ParticleSystemQuad::create("burst.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTotalParticles(), 10);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 20);  // total / life
    EXPECT_FLOAT_EQ(system->getDuration(), 0.1f);
    EXPECT_EQ(system->getPosVar(), Vec2(20, 5));
    EXPECT_EQ(system->getTexture(), qe::TextureCache::getInstance()->getTextureForKey("spark.png"));

    EXPECT_EQ(qe::ParticleSystemQuad::create("missing.plist"), nullptr);
    EXPECT_EQ(qe::ParticleSystemQuad::create("atlas.plist"), nullptr);  // a plist, but no particles
}

TEST_F(ParticlesTest, BurstRunsDownToZeroAndRemovesItself) {
    qe::ParticleSystemQuad* system = qe::ParticleSystemQuad::create("burst.plist");
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system);
    // Six frames are 0.1 s, the whole emission time; at 20 a second about two particles are out.
    frames(6);
    EXPECT_GT(system->getParticleCount(), 0);
    frames(6);
    EXPECT_FALSE(system->isActive());
    frames(40);  // past the last particle's life
    // The scene has dropped the system by now, so the pointer must not be used from here on.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticlesTest, RescaledSystemEmitsMoreWithinItsSpread) {
    qe::ParticleSystemQuad* plain = qe::ParticleSystemQuad::create("burst.plist");
    qe::ParticleSystemQuad* wide = qe::ParticleSystemQuad::create("burst.plist");
    wide->setEmissionRate(wide->getEmissionRate() * 4);
    wide->setTotalParticles(wide->getTotalParticles() * 4);
    wide->setPosVar(Vec2(200, 5));
    scene->addChild(plain);
    scene->addChild(wide);
    // Seven frames are about 0.117 s: emission is over but no particle has lived its 0.5 s. The
    // wide system, at 80 a second, has sent out about 8 against 2, well over the double asked for.
    frames(7);
    EXPECT_GT(wide->getParticleCount(), 2 * plain->getParticleCount());

    VertexRecorder renderer;
    wide->draw(&renderer, qe::AffineTransform::identity());
    ASSERT_EQ(renderer.vertices.size(), size_t(4 * wide->getParticleCount()));
    EXPECT_EQ(renderer.texture, wide->getTexture());
    float minX = 1e9f, maxX = -1e9f;
    for (size_t i = 0; i < renderer.vertices.size(); i += 4) {
        // Each particle is four vertices in a row; the first and third are taken as opposite
        // corners, whose midpoint is the centre whatever the particle's size or turn.
        const Vec2 centre = (renderer.vertices[i].position + renderer.vertices[i + 2].position) / 2;
        minX = std::min(minX, centre.x);
        maxX = std::max(maxX, centre.x);
        EXPECT_LE(std::abs(centre.x), 200.f);
        EXPECT_GT(centre.y, -5.f);  // rising
        // The highest start is 5, and seven frames at 100 points a second add about 11.67; the
        // last term allows for rounding.
        EXPECT_LE(centre.y, 5.f + 100.f * 7 / 60 + 0.01f);
    }
    // The plain system spreads 20 to either side, so its centres span at most 40.
    EXPECT_GT(maxX - minX, 40.f);  // spread wider than the plain system could
}

TEST_F(ParticlesTest, EndlessSystemKeepsEmittingUpToItsTotal) {
    qe::ParticleSystemQuad* system = qe::ParticleSystemQuad::create("burst.plist");
    system->setDuration(qe::ParticleSystem::kDurationInfinity);
    scene->addChild(system);
    // Two seconds are four lifetimes, so particles die and are replaced; 20 a second living 0.5 s
    // settle near the total of 10.
    frames(120);
    EXPECT_TRUE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 5);
    EXPECT_LE(system->getParticleCount(), 10);
}

}  // namespace
