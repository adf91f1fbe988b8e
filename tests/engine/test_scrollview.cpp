/*
 * Drives a scroll view with touches sent through the director's event dispatcher and reads back
 * its content offset, its state flags and the taps its menu item receives. The y axis points up,
 * so content showing its top has the most negative offset, 300 - 900 = -600, and dragging up
 * raises it towards 0. A drag moves the content at once, while glides, bounces and animated
 * offsets need frames() to pass time. One test draws the scene into a recording renderer instead
 * and looks at the clip.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"

namespace {

using qe::Vec2;

class CountingDelegate : public qe::ScrollViewDelegate {
public:
    void scrollViewDidScroll(qe::ScrollView*) override { ++scrolls; }
    int scrolls = 0;
};

// Records clip pushes and pops and draws in order.
class ClipRecorder : public qe::Renderer {
public:
    void drawTriangles(qe::Texture2D*, const qe::Vertex*, int, const int*, int) override { log.push_back("draw"); }
    void pushClip(const qe::Rect& r) override {
        log.push_back("push");
        clip = r;
    }
    void popClip() override { log.push_back("pop"); }
    std::vector<std::string> log;
    // Each push overwrites it, so it holds the last rectangle pushed.
    qe::Rect clip;
};

// A 200 x 300 vertical view at (100, 100) over 200 x 900 of content, showing its top;
// an item of the content sits at (100, 750) in the container, 100 x 50.
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = qe::Scene::create();
        qe::Director::getInstance()->runWithScene(scene);
        view = qe::ScrollView::create(qe::Size(200, 300));
        view->setDirection(qe::ScrollView::Direction::VERTICAL);
        view->setPosition(Vec2(100, 100));
        // Sizes the container, not the view: getContentSize() still gives the view's 200 x 300
        // afterwards.
        view->setContentSize(qe::Size(200, 900));
        view->setDelegate(&delegate);
        scene->addChild(view);
        item = qe::MenuItem::create([this](qe::Ref*) { ++taps; });
        item->setContentSize(qe::Size(100, 50));
        item->setPosition(Vec2(100, 750));
        qe::Menu* menu = qe::Menu::create(item);
        // At the container's origin, so that the item's position counts in container points.
        menu->setPosition(Vec2(0, 0));
        view->getContainer()->addChild(menu);
        // Comes last because the lowest offset depends on both the view size and the content size.
        view->setContentOffset(view->minContainerOffset());
    }
    void TearDown() override { qe::Director::reset(); }

    static qe::EventDispatcher* dispatcher() { return qe::Director::getInstance()->getEventDispatcher(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) qe::Director::getInstance()->mainLoop(1.f / 60);
    }
    // World point of the item's centre while the content shows its top.
    static constexpr Vec2 kItem{100 + 100, 100 + 750 - 600};

    qe::Scene* scene = nullptr;
    qe::ScrollView* view = nullptr;
    qe::MenuItem* item = nullptr;
    // The view is given its address; TearDown resets the director while this member still exists.
    CountingDelegate delegate;
    int taps = 0;
};

TEST_F(ScrollViewTest, OffsetsRunFromTheTopOfTheContentToZero) {
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -600));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));
    EXPECT_EQ(view->getContainerSize(), qe::Size(200, 900));
    EXPECT_EQ(view->getContentSize(), qe::Size(200, 300));

    // Content shorter than the view keeps its top at the view's top.
    view->setContentSize(qe::Size(200, 100));
    // 300 - 100 = 200 lifts the short content to the view's top; with the view cut to 150 the same
    // sum gives 50.
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, 200));
    view->setViewSize(qe::Size(200, 150));
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, 50));
}

TEST_F(ScrollViewTest, TapActivatesTheItemButADragScrollsInstead) {
    dispatcher()->touchBegan(kItem);
    dispatcher()->touchMoved(kItem + Vec2(0, 10));  // below the threshold
    EXPECT_FALSE(view->isTouchMoved());
    dispatcher()->touchEnded(kItem + Vec2(0, 10));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));

    dispatcher()->touchBegan(kItem);
    // The 10 points above stayed a tap; 20 make it a drag, which deselects the item. The content
    // follows the whole 60 points, -600 + 60 = -540, so the distance spent reaching the threshold
    // is not lost.
    dispatcher()->touchMoved(kItem + Vec2(0, 20));
    dispatcher()->touchMoved(kItem + Vec2(0, 60));
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_FALSE(item->isSelected());
    dispatcher()->touchEnded(kItem + Vec2(0, 60));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -540));  // both moves after the first past the threshold
    EXPECT_GT(delegate.scrolls, 0);

    // A finger that jumps to a far release point without moves is a drag too.
    dispatcher()->touchBegan(kItem + Vec2(0, 60));
    // The content has moved up by 60, so this touch began on the item; it is the 100 points to the
    // release that rule out a tap.
    dispatcher()->touchEnded(kItem + Vec2(0, 160));
    EXPECT_EQ(taps, 1);
}

TEST_F(ScrollViewTest, ItemsClippedOutOfTheViewTakeNoTaps) {
    view->setContentOffset(Vec2(0, 0));  // item now at world y 850, above the view
    // The view ends at y 400, but the item itself does lie under this point, so it is the clipping
    // that refuses the tap.
    dispatcher()->touchBegan(Vec2(200, 850));
    dispatcher()->touchEnded(Vec2(200, 850));
    EXPECT_EQ(taps, 0);
}

TEST_F(ScrollViewTest, ReleasedOutOfBoundsTheContentBouncesBack) {
    view->setContentOffset(Vec2(0, -10));
    dispatcher()->touchBegan(Vec2(200, 200));
    // Five moves of 20 against 10 points of room take the content past 0. The check looks at the
    // sign alone, not at how far the content follows.
    for (float y = 220; y <= 300; y += 20) dispatcher()->touchMoved(Vec2(200, y));
    EXPECT_GT(view->getContentOffset().y, 0);  // pulled past the bottom edge
    dispatcher()->touchEnded(Vec2(200, 300));
    frames(30);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));

    view->setBounceable(false);
    dispatcher()->touchBegan(Vec2(200, 200));
    for (float y = 220; y <= 300; y += 20) dispatcher()->touchMoved(Vec2(200, y));
    // Without bounce the limit holds during the drag itself, not just after the release.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    dispatcher()->touchEnded(Vec2(200, 300));
}

TEST_F(ScrollViewTest, FlickGlidesOnAndStopsInsideTheBounds) {
    Vec2 finger(200, 150);
    dispatcher()->touchBegan(finger);
    for (int i = 0; i < 6; ++i) {
        finger += Vec2(0, 30);  // 1800 points a second
        dispatcher()->touchMoved(finger);
        // A frame between moves lets time pass, so that the moves have a speed for the glide to
        // start from.
        frames(1);
    }
    dispatcher()->touchEnded(finger);
    const float released = view->getContentOffset().y;
    EXPECT_EQ(released, -600 + 180);
    frames(3);
    EXPECT_TRUE(view->isDecelerating());
    EXPECT_GT(view->getContentOffset().y, released);
    frames(240);
    EXPECT_FALSE(view->isDecelerating());
    EXPECT_FALSE(view->isAnimatingOffset());
    const float settled = view->getContentOffset().y;
    EXPECT_GE(settled, -600);
    EXPECT_LE(settled, 0);

    // A slow release just stops.
    dispatcher()->touchBegan(Vec2(200, 150));
    dispatcher()->touchMoved(Vec2(200, 170));
    // Half a second at rest before the release leaves no speed to glide on.
    frames(30);
    dispatcher()->touchEnded(Vec2(200, 170));
    frames(1);
    EXPECT_FALSE(view->isDecelerating());

    // A cancelled flick is no release: the content stays where the touch was cancelled.
    view->setContentOffset(view->minContainerOffset());
    finger = Vec2(200, 150);
    dispatcher()->touchBegan(finger);
    for (int i = 0; i < 6; ++i) {
        finger += Vec2(0, 30);
        dispatcher()->touchMoved(finger);
        frames(1);
    }
    // Same moves as the flick above, so the way the touch ends makes the whole difference.
    dispatcher()->touchCancelled();
    frames(3);
    EXPECT_FALSE(view->isDecelerating());
    EXPECT_EQ(view->getContentOffset().y, -600 + 180);
}

TEST_F(ScrollViewTest, AnimatedOffsetsAndTheWheelStayWithinBounds) {
    view->setContentOffset(Vec2(0, -300), true);
    EXPECT_TRUE(view->isAnimatingOffset());
    frames(20);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));

    // Negative wheel amounts raise the offset: -300 + 100 = -200, and the 1000 after it stops at
    // 0.
    EXPECT_TRUE(qe::ScrollView::scrollAt(Vec2(200, 200), -100));  // wheel down
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));
    EXPECT_TRUE(qe::ScrollView::scrollAt(Vec2(200, 200), -1000));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_FALSE(qe::ScrollView::scrollAt(Vec2(50, 50), 100));  // outside the view
    view->setVisible(false);
    EXPECT_FALSE(qe::ScrollView::scrollAt(Vec2(200, 200), 100));
}

TEST_F(ScrollViewTest, ClipsItsChildrenToTheViewInWorldPoints) {
    scene->setScale(2);
    scene->setPosition(Vec2(0, 0));
    ClipRecorder renderer;
    scene->visit(&renderer, qe::AffineTransform::identity());
    ASSERT_FALSE(renderer.log.empty());
    EXPECT_EQ(renderer.log.front(), "push");
    EXPECT_EQ(renderer.log.back(), "pop");
    // The scene's own transform supplies the expected rectangle, so the check needs no assumption
    // about the point the scene is scaled around.
    EXPECT_EQ(renderer.clip, scene->getNodeToParentTransform().apply(qe::Rect(100, 100, 200, 300)));
}

}  // namespace
