/*
 * Checks single tiles, apart from any board: the picture chosen from kind, colour, number and
 * orientation, the cell size, and how a new tile appears. A scene runs in the director so that the
 * delayed appearance can be stepped frame by frame. The size of square tiles is shared by the
 * whole class, so it is put back after each test.
 */
#include <gtest/gtest.h>

#include "BoardTestFrames.h"
#include "blocks/GorvanTile.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

class GorvanTileTest : public testing::Test {
protected:
    void SetUp() override {
        registerBoardTestFrames();
        scene = qe::Scene::create();
        qe::Director::getInstance()->runWithScene(scene);
        qe::Director::getInstance()->mainLoop(0);
    }
    // The square size is static and outlives a test, so without this reset later tests would see
    // 128 by 120 tiles.
    void TearDown() override {
        GorvanTile::setTileWidth(102);
        GorvanTile::setTileHeight(102);
        removeBoardTestFrames();
        qe::Director::reset();
    }
    qe::Scene* scene = nullptr;
};

}  // namespace

// Picture numbers are the colour plus one, colour 6 giving ortho7, which leaves 0 for the
// colourless -1. A number above zero takes over completely: colours 5 and 0 with number 3 share
// one picture. Triangles add a when pointing up and b when pointing down.
TEST_F(GorvanTileTest, PicturesByKindColourNumberAndOrientation) {
    struct Case {
        GorvanTile* tile;
        const char* frame;
    };
    const Case cases[] = {
        {GorvanTile::create(0, -1, 0), "ortho1.png"},
        {GorvanTile::create(6, -1, 0), "ortho7.png"},
        {GorvanTile::create(-1, -1, 0), "ortho0.png"},
        {GorvanTile::create(5, -1, 3), "makeTenBlock3.png"},
        {GorvanTile::create(0, -1, 3), "makeTenBlock3.png"},
        {GorvanTile::createHexa(2, -1), "hexa3.png"},
        {GorvanTile::createHexa(-1, -1), "hexa0.png"},
        {GorvanTile::createTri(4, -1, true), "tri5a.png"},
        {GorvanTile::createTri(4, -1, false), "tri5b.png"},
        {GorvanTile::createTri(-1, -1, false), "tri0b.png"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.tile, nullptr);
        EXPECT_EQ(c.tile->getSprite()->getSpriteFrameName(), c.frame);
        EXPECT_EQ(c.tile->getSprite()->getAnchorPoint(), qe::Vec2(0, 0));
        EXPECT_EQ(c.tile->getSprite()->getPosition(), qe::Vec2(0, 0));
        EXPECT_EQ(c.tile->getAnchorPoint(), qe::Vec2(0, 0));
        EXPECT_FALSE(c.tile->isMarked());
        EXPECT_FALSE(c.tile->isSpecial());
    }
    EXPECT_EQ(GorvanTile::greyFrameName('o', false, 0, true), "orthoGrey.png");
    EXPECT_EQ(GorvanTile::greyFrameName('o', true, 4, true), "makeTenBlock4Grey.png");
    // Number 0 falls back to the grey picture of 1.
    EXPECT_EQ(GorvanTile::greyFrameName('o', true, 0, true), "makeTenBlock1Grey.png");
    EXPECT_EQ(GorvanTile::greyFrameName('h', false, 0, true), "hexaGrey.png");
    EXPECT_EQ(GorvanTile::greyFrameName('t', false, 0, false), "triGreyB.png");
}

TEST_F(GorvanTileTest, CellSizesFollowTheKindAndTheSharedSquareSize) {
    EXPECT_EQ(GorvanTile::create(1, -1, 0)->getContentSize(), qe::Size(102, 102));
    GorvanTile::setTileWidth(128);
    GorvanTile::setTileHeight(120);
    EXPECT_EQ(GorvanTile::getTileWidth(), 128);
    EXPECT_EQ(GorvanTile::create(1, -1, 0)->getContentSize(), qe::Size(128, 120));
    // Hexagons and triangles keep their own fixed sizes, even though the shared square size was
    // changed just before.
    EXPECT_EQ(GorvanTile::createHexa(1, -1)->getContentSize(), qe::Size(93.53074f, 108));
    EXPECT_EQ(GorvanTile::createTri(1, -1, true)->getContentSize(), qe::Size(112, 96));
}

TEST_F(GorvanTileTest, AppearanceShowsAtOnceFaintOrAfterItsSlotsDelay) {
    // The second argument selects the appearance: -1 shows the tile at once, -2 leaves it faint at
    // opacity 30, and a slot from 0 up hides it until its delay is over.
    GorvanTile* now = GorvanTile::create(1, -1, 0);
    GorvanTile* faint = GorvanTile::createHexa(1, -2);
    GorvanTile* third = GorvanTile::createTri(1, 2, true);
    for (GorvanTile* t : {now, faint, third}) scene->addChild(t);
    EXPECT_EQ(now->getSprite()->getOpacity(), 255);
    EXPECT_EQ(faint->getSprite()->getOpacity(), 30);
    EXPECT_EQ(third->getSprite()->getOpacity(), 0);
    for (int i = 0; i < 23; ++i) qe::Director::getInstance()->mainLoop(1.0f / 60);  // 0.383 s
    EXPECT_EQ(third->getSprite()->getOpacity(), 0);
    // That makes 43 frames, about 0.72 s, by which slot 2 has finished its delay and is fully
    // visible.
    for (int i = 0; i < 20; ++i) qe::Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(third->getSprite()->getOpacity(), 255);
}

TEST_F(GorvanTileTest, AMissingPictureStillMakesATile) {
    // With no frames registered the tile still gets a sprite, and its size comes from the kind
    // instead of the picture, so layout does not depend on loaded art.
    qe::SpriteFrameCache::getInstance()->removeSpriteFrames();
    GorvanTile* tile = GorvanTile::create(3, -1, 0);
    ASSERT_NE(tile, nullptr);
    EXPECT_NE(tile->getSprite(), nullptr);
    EXPECT_EQ(tile->getContentSize(), qe::Size(102, 102));
}
