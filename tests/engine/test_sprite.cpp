/*
 * Tests the way from a sprite sheet to drawn vertices. A plist fills the shared SpriteFrameCache
 * with frames that point into one atlas texture, sprites take their frames from there by name, and
 * getQuad or a recording renderer shows the positions and texture coordinates that result. Batch
 * nodes and nine-slice boxes are checked on the same small atlas. The frame cache, texture cache
 * and director are shared by the whole process, so the fixture loads the sheet before a test and
 * empties them after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/SpriteActions.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FileUtils.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace {

using qe::Rect;
using qe::Size;
using qe::Vec2;

// Keeps every vertex drawn, in world points.
class RecordingRenderer : public qe::Renderer {
public:
    // The texture is noted once per call and the vertices are copied, while the indices are
    // dropped, so a quad counts as 4 vertices and not 6. Texture pointers are not retained, so
    // they are good only while something else keeps the textures alive.
    void drawTriangles(qe::Texture2D* texture, const qe::Vertex* vertices, int count, const int*, int) override {
        textures.push_back(texture);
        for (int i = 0; i < count; ++i) this->vertices.push_back(vertices[i]);
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    std::vector<qe::Texture2D*> textures;
    std::vector<qe::Vertex> vertices;
};

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        qe::FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_DATA);
        ASSERT_TRUE(qe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist"));
    }
    void TearDown() override {
        // Frames hold references to their textures, so both caches have to be emptied before the
        // atlas can go; otherwise the next test would start with this one's frames and counts.
        qe::SpriteFrameCache::getInstance()->removeSpriteFrames();
        qe::TextureCache::getInstance()->removeAllTextures();
        qe::Director::reset();
        qe::FileUtils::getInstance().setAssetRoot("");
    }
    static void expectNear(const Vec2& actual, const Vec2& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    }
};

TEST_F(SpriteTest, AtlasFramesKeepRectRotationOffsetAndSourceSize) {
    auto* cache = qe::SpriteFrameCache::getInstance();
    EXPECT_EQ(cache->getSpriteFrameNames(), (std::vector<std::string>{"plain.png", "rot.png", "trim.png"}));

    qe::SpriteFrame* rot = cache->getSpriteFrameByName("rot.png");
    ASSERT_NE(rot, nullptr);
    EXPECT_TRUE(rot->isRotated());
    // The rect of a rotated frame gives its upright size, 8 x 24, although the atlas stores it as
    // 24 x 8 from the same corner.
    EXPECT_EQ(rot->getRect(), Rect(16, 0, 8, 24));
    qe::SpriteFrame* trim = cache->getSpriteFrameByName("trim.png");
    ASSERT_NE(trim, nullptr);
    EXPECT_EQ(trim->getOffset(), Vec2(2, -1));
    EXPECT_EQ(trim->getOriginalSize(), Size(20, 20));
    EXPECT_EQ(trim->getTexture(), qe::TextureCache::getInstance()->getTextureForKey("atlas.png"));

    // Format 3 key names, and aliases; a name already known keeps its first frame.
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas3.plist"));
    EXPECT_EQ(cache->getSpriteFrameByName("plain.png")->getRect(), Rect(0, 0, 16, 16));
    qe::SpriteFrame* three = cache->getSpriteFrameByName("three.png");
    ASSERT_NE(three, nullptr);
    // An alias is a second name for the same frame object, not a copy.
    EXPECT_EQ(three, cache->getSpriteFrameByName("threeAlias.png"));
    EXPECT_TRUE(three->isRotated());
    EXPECT_EQ(three->getRect(), Rect(50, 16, 12, 6));
    EXPECT_EQ(three->getOffset(), Vec2(-1, 3));
    EXPECT_EQ(three->getOriginalSize(), Size(14, 12));
}

TEST_F(SpriteTest, MissingNamesAndFilesGiveNothingInsteadOfACrash) {
    EXPECT_EQ(qe::Sprite::createWithSpriteFrameName("nope.png"), nullptr);
    EXPECT_EQ(qe::Sprite::create("nope.png"), nullptr);
    EXPECT_EQ(qe::Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_FALSE(qe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("nope.plist"));
    EXPECT_FALSE(qe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist.png"));
    // Adding atlas.plist again while its frames are loaded succeeds, as
    // ReloadingSheetsKeepsNoDuplicateFrames shows, so the frames are dropped first to make the
    // missing texture name the thing under test.
    qe::SpriteFrameCache::getInstance()->removeSpriteFrames();
    EXPECT_FALSE(qe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist", "nope.png"));
    ASSERT_TRUE(qe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist"));

    qe::Sprite* sprite = qe::Sprite::createWithSpriteFrameName("plain.png");
    ASSERT_NE(sprite, nullptr);
    // An unknown name leaves the sprite on the frame it has.
    sprite->setSpriteFrame("nope.png");
    EXPECT_EQ(sprite->getSpriteFrameName(), "plain.png");
    sprite->setSpriteFrame("trim.png");
    EXPECT_EQ(sprite->getSpriteFrameName(), "trim.png");
    // The content size follows the untrimmed source size, 20 x 20, and not the 10 x 12 left in the
    // atlas.
    EXPECT_EQ(sprite->getContentSize(), Size(20, 20));
    EXPECT_STREQ(sprite->getTypeName(), "Sprite");
}

// Loading sheets again (by the same or another path, or a sheet repeating names) keeps no
// extra frame: every frame and its texture end with the references they had, and clearing
// the cache lets go of all of them.
TEST_F(SpriteTest, ReloadingSheetsKeepsNoDuplicateFrames) {
    auto* cache = qe::SpriteFrameCache::getInstance();
    auto& pool = qe::AutoreleasePool::getInstance();
    // References still waiting in the autorelease pool would inflate the counts, so the pool is
    // drained before the first count and again after each change.
    pool.drain();
    qe::SpriteFrame* plain = cache->getSpriteFrameByName("plain.png");
    ASSERT_NE(plain, nullptr);
    qe::Texture2D* texture = plain->getTexture();
    // The test's own reference keeps the texture alive until the last count. The starting count is
    // 5: one for the texture cache, one for this test and one for each of the 3 frames.
    texture->retain();
    const unsigned textureRefs = texture->getReferenceCount();
    const auto names = cache->getSpriteFrameNames();

    for (const std::string& again : {std::string("atlas.plist"), std::string(QUIRNEL_TEST_DATA) + "/atlas.plist"})
        ASSERT_TRUE(cache->addSpriteFramesWithFile(again)) << again;
    pool.drain();
    EXPECT_EQ(cache->getSpriteFrameNames(), names);
    EXPECT_EQ(cache->getSpriteFrameByName("plain.png"), plain);
    for (const std::string& name : names) EXPECT_EQ(cache->getSpriteFrameByName(name)->getReferenceCount(), 1u) << name;
    EXPECT_EQ(texture->getReferenceCount(), textureRefs);

    // Same texture, one name already known and one new frame under two names.
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas3.plist"));
    pool.drain();
    EXPECT_EQ(cache->getSpriteFrameByName("plain.png"), plain);
    EXPECT_EQ(plain->getReferenceCount(), 1u);
    EXPECT_EQ(cache->getSpriteFrameByName("three.png")->getReferenceCount(), 2u) << "one per name";
    // The new frame has two names but is one object, so it adds a single texture reference: 5
    // becomes 6.
    EXPECT_EQ(texture->getReferenceCount(), textureRefs + 1);

    cache->removeSpriteFrames();
    pool.drain();
    // Clearing ends the 3 frames of the first sheet and the one from atlas3.plist, so 6 - 4 = 2
    // remain, which is the same as 5 - 3.
    EXPECT_EQ(texture->getReferenceCount(), textureRefs - names.size()) << "only the texture cache and this test";
    texture->release();
}

TEST_F(SpriteTest, QuadPlacesTrimmedFramesAndMapsRotatedOnesInTheAtlas) {
    qe::Sprite* trim = qe::Sprite::createWithSpriteFrameName("trim.png");
    qe::Vertex q[4];
    trim->getQuad(q);
    // 10 x 12 inside 20 x 20, centred, then moved by the offset (2, -1).
    expectNear(q[0].position, Vec2(7, 3));
    expectNear(q[2].position, Vec2(17, 15));
    // Across, (20 - 10) / 2 + 2 = 7; up, (20 - 12) / 2 - 1 = 3. Positions grow upward but v grows
    // downward from the top of the atlas, so the lower-left corner has the larger v, 12 / 32, and
    // the upper-right one has 0.
    expectNear(q[0].uv, Vec2(40.f / 64, 12.f / 32));
    expectNear(q[2].uv, Vec2(50.f / 64, 0));

    qe::Sprite* rot = qe::Sprite::createWithSpriteFrameName("rot.png");
    EXPECT_EQ(rot->getContentSize(), Size(8, 24));
    // Going up the sprite moves along u, from 16 to 16 + 24 = 40, and going right moves along v,
    // from 0 to 8; the axes swap because the frame lies on its side.
    rot->getQuad(q);
    // Stored as 24 x 8 at (16, 0), turned a quarter clockwise.
    expectNear(q[0].uv, Vec2(16.f / 64, 0));          // lower-left: region's top-left
    expectNear(q[1].uv, Vec2(16.f / 64, 8.f / 32));   // lower-right: region's bottom-left
    expectNear(q[2].uv, Vec2(40.f / 64, 8.f / 32));   // upper-right: region's bottom-right
    expectNear(q[3].uv, Vec2(40.f / 64, 0));          // upper-left: region's top-right
}

TEST_F(SpriteTest, FlippingMirrorsAndContentSizeStretches) {
    qe::Scene* scene = qe::Scene::create();
    qe::Director::getInstance()->runWithScene(scene);
    qe::Sprite* trim = qe::Sprite::createWithSpriteFrameName("trim.png");
    scene->addChild(trim);
    trim->runAction(qe::FlipX::create(true));
    // The flip comes from an action, so the scene has to be running and stepped by the director
    // before the quad is read.
    qe::Director::getInstance()->mainLoop(1.f / 60);
    qe::Director::getInstance()->mainLoop(1.f / 60);
    ASSERT_TRUE(trim->isFlippedX());
    qe::Vertex q[4];
    trim->getQuad(q);
    expectNear(q[0].position, Vec2(13, 3));  // left edge 7 mirrored in 20
    // The right edge 17 becomes 20 - 17 = 3, so q[0] now lies to the right of q[1]; y is
    // untouched.
    expectNear(q[1].position, Vec2(3, 3));

    qe::Sprite* plain = qe::Sprite::createWithSpriteFrameName("plain.png");
    plain->setContentSize(Size(64, 8));
    plain->getQuad(q);
    expectNear(q[2].position, Vec2(64, 8));
    // Without stretching the quad falls back to the frame's own 16 x 16, whatever content size was
    // set before.
    plain->setStretchEnabled(false);
    plain->getQuad(q);
    expectNear(q[2].position, Vec2(16, 16));
}

TEST_F(SpriteTest, DrawsWithTheWholeNodeToWorldTransform) {
    qe::Scene* scene = qe::Scene::create();
    qe::Node* parent = qe::Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    scene->addChild(parent);
    qe::Sprite* sprite = qe::Sprite::createWithSpriteFrameName("plain.png");
    sprite->setPosition(10, 10);  // anchor at the centre
    sprite->setOpacity(128);
    parent->addChild(sprite);

    RecordingRenderer renderer;
    scene->visit(&renderer, qe::AffineTransform::identity());
    ASSERT_EQ(renderer.vertices.size(), 4u);
    EXPECT_EQ(renderer.textures[0], sprite->getTexture());
    // The 16 x 16 sprite is centred on (10, 10), so it spans 2 to 18 in its parent. Scaled by 2
    // and moved by (100, 50), that gives (104, 54) to (136, 86).
    expectNear(renderer.vertices[0].position, Vec2(100 + 2 * 2, 50 + 2 * 2));
    expectNear(renderer.vertices[2].position, Vec2(100 + 2 * 18, 50 + 2 * 18));
    EXPECT_EQ(renderer.vertices[0].color.a, 128);
}

TEST_F(SpriteTest, BatchNodeTakesOnlySpritesOfItsTexture) {
    qe::SpriteBatchNode* batch = qe::SpriteBatchNode::create("atlas.png");
    ASSERT_NE(batch, nullptr);
    qe::Sprite* same = qe::Sprite::createWithSpriteFrameName("plain.png");
    qe::Sprite* other = qe::Sprite::create("other.png");
    ASSERT_NE(other, nullptr);
    batch->addChild(same);
    // The longer overload has to refuse a foreign texture too, and the plain node is refused
    // because it is no sprite. A refused child keeps a null parent.
    batch->addChild(other, 0, 7);
    batch->addChild(qe::Node::create());
    EXPECT_EQ(batch->getChildrenCount(), 1u);
    EXPECT_EQ(other->getParent(), nullptr);

    // A sprite in the batch refuses a frame from another texture.
    qe::SpriteFrameCache::getInstance()->addSpriteFrame(
        qe::SpriteFrame::create(other->getTexture(), Rect(0, 0, 8, 8)), "foreign.png");
    // The frame is registered under this name first, so the refusal comes from its texture and not
    // from an unknown name.
    same->setSpriteFrame("foreign.png");
    EXPECT_EQ(same->getSpriteFrameName(), "plain.png");
    EXPECT_EQ(qe::SpriteBatchNode::create("nope.png"), nullptr);
}

TEST_F(SpriteTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    EXPECT_EQ(qe::Scale9Sprite::createWithSpriteFrameName("nope.png", Rect(4, 4, 8, 8)), nullptr);
    qe::Scale9Sprite* box = qe::Scale9Sprite::createWithSpriteFrameName("plain.png", Rect(4, 4, 8, 8));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContentSize(), Size(16, 16));
    box->setContentSize(Size(100, 50));
    RecordingRenderer renderer;
    // Calling draw directly with the identity transform records positions in the box's own space.
    // The 16 vertices are a 4 x 4 grid whose points are shared by neighbouring slices.
    box->draw(&renderer, qe::AffineTransform::identity());
    ASSERT_EQ(renderer.vertices.size(), 16u);
    // Bottom row of the grid: cuts at 0, 4, 96, 100; texture cuts at 0, 4, 12, 16 pixels.
    const float xs[4] = {0, 4, 96, 100}, us[4] = {0, 4, 12, 16};
    for (int i = 0; i < 4; ++i) {
        expectNear(renderer.vertices[size_t(i)].position, Vec2(xs[i], 0));
        expectNear(renderer.vertices[size_t(i)].uv, Vec2(us[i] / 64, 16.f / 32));
    }
    // The grid runs row by row from the bottom, so the last vertex is the upper-right corner, at
    // the top of the atlas region.
    expectNear(renderer.vertices[15].position, Vec2(100, 50));
    expectNear(renderer.vertices[15].uv, Vec2(16.f / 64, 0));
}

}  // namespace
