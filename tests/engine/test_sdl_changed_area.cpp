/*
 * Checks repainting just the part of the window that changed. A frame runs the director's main
 * loop, asks needsRedraw(), reads the changed area, draws the scene once for each rectangle over
 * the pixels kept in the canvas, and ends with didPresent(), in that order. Some tests ask which
 * points the area covers; others compare the kept canvas, pixel by pixel, with a second one drawn
 * whole. The canvases share one director, so the one in use has to be set as its renderer before
 * drawing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/event/EventDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "test_sdl_canvas.h"

namespace qe {
namespace {

constexpr int kSide = 8;

// Stripes of texels, so that a copy sampled one texel off shows.
Texture2D* stripes(uint8_t r, uint8_t g, uint8_t b) {
    // Blue steps through three values by column and alpha alternates between 160 and 255 by row.
    // With 8 texels a side neither pattern reads the same backwards, so a missed flip shows too.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            rgba.insert(rgba.end(), {r, g, uint8_t(b + 20 * (x % 3)), uint8_t(y % 2 ? 255 : 160)});
    return Texture2D::createWithPixels(kSide, kSide, std::move(rgba));
}

// Overlapping, magnified, tinted, half-transparent, rotated and clipped sprites over flat
// layers, and a label, as a busy game screen has. A second canvas draws whole frames to
// compare with.
class ChangedAreaTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 120, kHeight = 200;

    void SetUp() override {
        FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_ASSETS);
        director = Director::getInstance();
        director->setClearColor(Color4B(30, 40, 50, 255));
        // As large as the canvases, so one scene point is one pixel.
        director->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::FIXED_WIDTH);
        scene = Scene::create();
        for (int i = 0; i < 4; ++i) {
            LayerColor* band = LayerColor::create(Color4B(90, uint8_t(60 + 30 * i), 70, 200), kWidth, 25);
            // Bands 25 high every 50 points leave the clear colour showing between them.
            band->setPosition(0, 50 * float(i));
            scene->addChild(band, -1);
        }
        for (int i = 0; i < 6; ++i) {
            Sprite* s = Sprite::createWithTexture(stripes(uint8_t(40 * i), 120, 150));
            // Scaled to 28 points and set 15 and 22 apart, neighbouring sprites overlap, and the z
            // orders 0, 1, 2 repeat so that a later sprite is not always on top.
            s->setPosition(20 + 15 * float(i), 30 + 22 * float(i));
            s->setScale(3.5f);
            s->setOpacity(uint8_t(150 + 20 * i));
            scene->addChild(s, i % 3);
            sprites.push_back(s);
        }
        sprites[2]->setRotation(20);
        scroll = ScrollView::create(Size(60, 50));
        scroll->setPosition(40, 130);
        clipped = Sprite::createWithTexture(stripes(250, 90, 10));
        clipped->setScale(5);
        clipped->setPosition(30, 25);
        scroll->getContainer()->addChild(clipped);
        scene->addChild(scroll, 5);
        label = Label::createWithTTF("12", "fonts/TitilliumWeb-Bold.ttf", 20);
        label->setPosition(90, 180);
        scene->addChild(label, 6);
        director->runWithScene(scene);
    }
    void TearDown() override {
        Director::reset();
        FileUtils::getInstance().setAssetRoot("");
    }

    ChangedArea changed(SoftwareCanvas&) const { return director->changedArea(); }
    // One frame as the software window draws it: only the changed area, on kept pixels.
    void partialFrame(SoftwareCanvas& canvas) {
        director->mainLoop(1.0f / 60);
        if (director->needsRedraw()) repaint(canvas);
    }
    // Draws the pending frame after needsRedraw().
    void repaint(SoftwareCanvas& canvas) {
        const ChangedArea area = changed(canvas);
        // Set for each repaint, because the canvas a comparison makes takes over the director's
        // renderer and clears it when destroyed.
        director->setRenderer(&canvas.renderer());
        if (area.whole) {
            canvas.renderer().beginFrame();
            director->drawScene();
        }
        // One pass over the scene per rectangle, each begun with its own area. When the area is
        // neither whole nor has rectangles, nothing is drawn and the kept pixels are presented
        // again.
        for (const Rect& r : area.areas) {
            canvas.renderer().beginFrame(r);
            director->drawScene();
        }
        SDL_RenderPresent(canvas.sdl());
        director->didPresent();
    }
    int pixelsDifferingFromAWholeRedraw(SoftwareCanvas& kept) {
        // A new canvas has no kept pixels, so this picture owes nothing to earlier frames. It also
        // sets the director's frame size, which is why it must be as large as the kept one.
        SoftwareCanvas whole(kWidth, kHeight);
        whole.drawScene();
        director->setRenderer(&kept.renderer());
        // Counted without tolerance: cutting the drawing into areas must not change the rounding
        // either.
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) differing += !(kept.at(x, y) == whole.at(x, y));
        return differing;
    }

    Director* director = nullptr;
    Scene* scene = nullptr;
    std::vector<Sprite*> sprites;
    ScrollView* scroll = nullptr;
    Sprite* clipped = nullptr;
    Label* label = nullptr;
};

TEST_F(ChangedAreaTest, TheAreaCoversWhatMovedAndWhatItTouchesButNotTheRest) {
    SoftwareCanvas canvas(kWidth, kHeight);
    // Draws the first frame, so that the changes below are measured against a picture already
    // shown.
    partialFrame(canvas);
    sprites[0]->setPosition(22, 31);
    director->mainLoop(1.0f / 60);
    ASSERT_TRUE(director->needsRedraw());
    const ChangedArea moved = changed(canvas);
    ASSERT_FALSE(moved.whole);
    EXPECT_TRUE(moved.covers(Vec2(20, 30))) << "where it was";
    EXPECT_TRUE(moved.covers(Vec2(22, 31))) << "where it is";
    // Sprite 0 changes x 6 to 36 and y 16 to 45. Sprite 1 spans x 21 to 49 and y 38 to 66, so it
    // is partly inside, yet its far side stays out.
    EXPECT_FALSE(moved.covers(Vec2(49, 60))) << "nor the rest of a sprite it overlaps";
    EXPECT_FALSE(moved.covers(Vec2(115, 5))) << "far from it";
    director->didPresent();

    director->getEventDispatcher()->touchBegan(Vec2(5, 5));
    director->getEventDispatcher()->touchEnded(Vec2(5, 5));
    director->mainLoop(1.0f / 60);
    ASSERT_TRUE(director->needsRedraw());
    // A redraw can be due with nothing to paint: needsRedraw() and the area are separate answers.
    EXPECT_TRUE(changed(canvas).empty()) << "input alone changes no pixel";
    director->didPresent();

    // Two overlapping sprites trading places in the drawing order: no bounded change.
    scene->reorderChild(sprites[1], 7);
    director->mainLoop(1.0f / 60);
    ASSERT_TRUE(director->needsRedraw());
    EXPECT_TRUE(changed(canvas).whole);
    director->didPresent();

    director->requestRedraw();
    director->mainLoop(1.0f / 60);
    ASSERT_TRUE(director->needsRedraw());
    EXPECT_TRUE(changed(canvas).whole);
}

// Changes far apart are repainted apart, not as one rectangle around both.
TEST_F(ChangedAreaTest, ChangesFarApartMakeAreasOfTheirOwn) {
    SoftwareCanvas canvas(kWidth, kHeight);
    LayerColor* low = LayerColor::create(Color4B(200, 10, 10, 255), 18, 10);
    low->setPosition(100, 2);
    LayerColor* high = LayerColor::create(Color4B(10, 200, 10, 255), 18, 12);
    high->setPosition(2, 186);
    scene->addChild(low, 8);
    scene->addChild(high, 8);
    partialFrame(canvas);
    // Nothing moves, so each area is the layer's own place, 18 points wide, in opposite corners of
    // the window.
    low->setColor(Color3B(250, 250, 0));
    high->setColor(Color3B(0, 250, 250));
    director->mainLoop(1.0f / 60);
    ASSERT_TRUE(director->needsRedraw());
    const ChangedArea area = changed(canvas);
    ASSERT_FALSE(area.whole);
    EXPECT_EQ(area.areas.size(), 2u);
    EXPECT_TRUE(area.covers(Vec2(109, 7)));
    EXPECT_TRUE(area.covers(Vec2(11, 192)));
    EXPECT_FALSE(area.covers(Vec2(60, 100))) << "between them";
    repaint(canvas);
    EXPECT_EQ(pixelsDifferingFromAWholeRedraw(canvas), 0);
}

// Something sliding in from beyond the window's edge changes an area the window does not
// show: its repaint paints nothing, not the scene unclipped over the kept pixels.
TEST_F(ChangedAreaTest, AChangeBeyondTheWindowPaintsNothing) {
    SoftwareCanvas canvas(kWidth, kHeight);
    LayerColor* outside = LayerColor::create(Color4B(250, 250, 0, 255), 20, 10);
    outside->setPosition(kWidth + 30, 55);
    scene->addChild(outside, 8);
    partialFrame(canvas);
    // It spans x 150 to 170 before and 122 to 142 after, both beyond the edge at 120, yet the area
    // is neither whole nor empty.
    outside->setPositionX(kWidth + 2);
    director->mainLoop(1.0f / 60);
    ASSERT_TRUE(director->needsRedraw());
    const ChangedArea area = changed(canvas);
    ASSERT_FALSE(area.whole);
    ASSERT_FALSE(area.empty());
    repaint(canvas);
    EXPECT_EQ(pixelsDifferingFromAWholeRedraw(canvas), 0);
}

// Whatever changes, repainting only the changed area over the kept pixels gives exactly the
// picture a whole redraw gives.
TEST_F(ChangedAreaTest, RepaintingTheChangedAreaGivesTheWholePicture) {
    SoftwareCanvas kept(kWidth, kHeight);
    partialFrame(kept);
    // Applied in order to the same scene and canvas, each starting from what the one before left.
    // The label goes from two digits to three and then to one, where old pixels have to disappear.
    const std::function<void()> changes[] = {
        [&] { sprites[3]->setPosition(70, 60); },
        [&] { sprites[2]->setRotation(35); },
        [&] { sprites[4]->setColor(Color3B(255, 0, 0)); },
        [&] { sprites[5]->setVisible(false); },
        [&] { label->setString("345"); },
        [&] { scroll->setContentOffset(Vec2(-12, 8)); },
        [&] { clipped->setPosition(50, 10); },
        [&] { scene->reorderChild(sprites[0], 9); },
        [&] { sprites[1]->runAction(MoveBy::create(0.1f, Vec2(40, 50))); },
        [&] {
            sprites[0]->setPosition(25, 20);
            label->setString("6");
        },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        changes[i]();
        // The 0.1 s move takes 6 frames at 60 a second, so 8 see it end and add still ones.
        for (int f = 0; f < 8; ++f) partialFrame(kept);
        EXPECT_EQ(pixelsDifferingFromAWholeRedraw(kept), 0);
    }
}

// A repaint cuts textured copies at its edge: what it paints of a magnified, flipped or
// turned picture must be what the whole copy paints there, texel for texel.
TEST_F(ChangedAreaTest, ACopyCutByTheRepaintPaintsWhatTheWholeCopyPaints) {
    // Uneven scales put texel edges at fractions of a pixel: 8 texels at 13.7 are 109.6 points
    // wide. A cut that started the copy from a rounded texel would shift the stripes.
    const std::function<void(Sprite*)> shapes[] = {
        [](Sprite* s) { s->setScale(13.7f, 21.3f); },
        [](Sprite* s) {
            s->setScale(12.9f, 23.1f);
            s->setFlippedX(true);
            s->setFlippedY(true);
        },
        [](Sprite* s) {
            s->setScale(22.6f, 14.1f);
            s->setRotation(90);
        },
    };
    for (size_t i = 0; i < std::size(shapes); ++i) {
        SCOPED_TRACE(i);
        Sprite* backdrop = Sprite::createWithTexture(stripes(200, 30, 90));
        backdrop->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        shapes[i](backdrop);
        scene->addChild(backdrop, -2);
        LayerColor* marker = LayerColor::create(Color4B(250, 250, 250, 255), 7, 5);
        marker->setPosition(31, 97);
        scene->addChild(marker, -2);
        SoftwareCanvas kept(kWidth, kHeight);
        for (int step = 1; step <= 4; ++step) {
            // Settles what the last comparison's canvas asked to draw again.
            for (int f = 0; f < 3; ++f) partialFrame(kept);
            // Fractional steps put the cut at another place within a texel each time: x is 40.3,
            // 49.6, 58.9 and 68.2.
            marker->setPosition(31 + 9.3f * float(step), 97 + 3.1f * float(step));
            // The steps of partialFrame() taken apart, so that the area can be checked before it
            // is painted.
            director->mainLoop(1.0f / 60);
            ASSERT_TRUE(director->needsRedraw());
            const ChangedArea area = changed(kept);
            ASSERT_FALSE(area.whole);
            EXPECT_FALSE(area.covers(Vec2(8, 100))) << "the backdrop far from the marker";
            repaint(kept);
            EXPECT_EQ(pixelsDifferingFromAWholeRedraw(kept), 0) << "step " << step;
        }
        backdrop->removeFromParent();
        marker->removeFromParent();
        // The next shape starts with a new canvas, which needs a whole first frame rather than a
        // changed area.
        director->requestRedraw();
    }
}

}  // namespace
}  // namespace qe
