/*
 * Sends touches through the Director's EventDispatcher to a CollectionScrollMenu and checks what
 * it presses, reports and measures. SetUp installs a test host and a running scene. Each test then
 * adds a menu and items, begins a touch, runs ticks and ends, moves or cancels the touch. A menu
 * made with pressable 1 holds cards and hands their tags to a callback that fills the clicks list
 * on a later tick, while one made with 0 activates an ordinary item during the touch end itself.
 * The Director and the host channel are shared state, so TearDown clears both between tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/VLInterface.h"
#include "engine/event/EventDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "host/TestHost.h"
#include "menu/CollectionPressableItem.h"
#include "menu/CollectionScrollMenu.h"

namespace {

using qe::Vec2;

// A pressable card: a 200 x 100 face over a shadow of the same size.
CollectionPressableItem* card(int tag, const Vec2& position) {
    auto* face = qe::LayerColor::create(qe::Color4B(255, 255, 255, 255), 200, 100);
    auto* shadow = qe::LayerColor::create(qe::Color4B(0, 0, 0, 255), 200, 100);
    CollectionPressableItem* item = CollectionPressableItem::create(face, shadow);
    item->setTag(tag);
    item->setPosition(position);
    return item;
}

// A full-width menu at (0, 300) over the design screen, with no banner unless a test sets one.
class ScrollMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_shared<TestHost>();
        // The channel goes in before any menu is made, so what a menu asks of the host is answered
        // by this test's own object.
        VLInterface::setHostChannel(host);
        VLInterface::setCanShowAds(true);
        scene = qe::Scene::create();
        qe::Director::getInstance()->runWithScene(scene);
        frames(1);
    }
    void TearDown() override {
        // A failed ASSERT can leave a test with its touch still down. The touch is cancelled while
        // the scene that received it still exists, before the Director is reset.
        if (dispatcher()->isTouchActive()) dispatcher()->touchCancelled();
        qe::Director::reset();
        VLInterface::setHostChannel(nullptr);
    }
    // The pressable argument picks the mode: 1 for cards, 0 for ordinary menu items. The y of 300
    // and the 18 given here come back as terms of the container height in the layout test. The
    // callback holds the fixture's this pointer, so the menu must not report after the fixture is
    // gone.
    CollectionScrollMenu* make(int pressable) {
        CollectionScrollMenu* menu =
            CollectionScrollMenu::createSubmenu(Vec2(0, 300), 18, 0, pressable, qe::Size(960, 800));
        menu->setItemClickedCallback([this](int tag) { clicks.push_back(tag); });
        scene->addChild(menu);
        return menu;
    }
    static qe::EventDispatcher* dispatcher() { return qe::Director::getInstance()->getEventDispatcher(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) qe::Director::getInstance()->mainLoop(1.f / 60);
    }
    // No tick runs after the touch ends, so a caller must run at least one frame before it looks
    // for a card's tag in clicks.
    void tap(const Vec2& at) {
        dispatcher()->touchBegan(at);
        frames(1);
        dispatcher()->touchEnded(at);
    }

    std::shared_ptr<TestHost> host;
    qe::Scene* scene = nullptr;
    // Tags in the order they were reported. A test that taps in several rounds has to clear the
    // list between them.
    std::vector<int> clicks;
};

TEST_F(ScrollMenuTest, TapReportsTheTagOneTickLater) {
    CollectionScrollMenu* menu = make(1);
    CollectionPressableItem* item = card(7, Vec2(100, 50));
    menu->addMenuItem(item, true);

    dispatcher()->touchBegan(Vec2(150, 400));
    EXPECT_TRUE(item->isPressed());
    // The pressed look: the face sinks by kPressedDrop within the card and the shadow is hidden
    // until release.
    EXPECT_EQ(item->getFace()->getPosition(), Vec2(0, -CollectionPressableItem::kPressedDrop));
    EXPECT_FALSE(item->getShadow()->isVisible());
    frames(1);
    dispatcher()->touchEnded(Vec2(150, 400));
    EXPECT_FALSE(item->isPressed());
    EXPECT_TRUE(item->getShadow()->isVisible());
    EXPECT_TRUE(clicks.empty()) << "never from inside the touch handler";
    frames(1);
    EXPECT_EQ(clicks, std::vector<int>{7});
    // A report that ran on every tick would have filled clicks with four entries by now.
    frames(3);
    EXPECT_EQ(clicks.size(), 1u) << "the report unschedules itself";
}

TEST_F(ScrollMenuTest, DragCancelsThePressAndReportsNothing) {
    CollectionScrollMenu* menu = make(1);
    CollectionPressableItem* item = card(3, Vec2(100, 50));
    menu->addMenuItem(item, true);

    dispatcher()->touchBegan(Vec2(150, 400));
    frames(1);
    // Goes 20 units past the threshold, so the move counts as a drag and not as a shaky tap.
    dispatcher()->touchMoved(Vec2(150, 400 + qe::ScrollView::kDragThreshold + 20));
    EXPECT_FALSE(item->isPressed()) << "the face is back as soon as the drag is seen";
    EXPECT_EQ(item->getFace()->getPosition(), Vec2(0, 0));
    // The finger comes back to its starting point, over the card, so a menu that judged only by
    // the end position would take this for a tap.
    dispatcher()->touchEnded(Vec2(150, 400));
    frames(2);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ScrollMenuTest, TapOutsideEveryItemReportsNothingAndLeavesNothingPressed) {
    CollectionScrollMenu* menu = make(1);
    CollectionPressableItem* item = card(3, Vec2(100, 50));
    menu->addMenuItem(item, true);
    // The card spans x from 100 to 300, so 600 is well to its right.
    tap(Vec2(600, 400));
    frames(2);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(menu->getPressedItem(), nullptr);
    EXPECT_FALSE(item->isPressed());
}

TEST_F(ScrollMenuTest, OverlappingItemsGiveTheFirstInContainerOrder) {
    CollectionScrollMenu* menu = make(1);
    CollectionPressableItem* first = card(1, Vec2(100, 50));
    CollectionPressableItem* second = card(2, Vec2(150, 60));
    // The flag is false here and true for the last item, as in every test of this file: the call
    // with true comes before any touch or measurement.
    menu->addMenuItem(first, false);
    menu->addMenuItem(second, true);
    // x 260 lies in both cards, which span 100 to 300 and 150 to 350, so only the order of adding
    // decides which is pressed.
    dispatcher()->touchBegan(Vec2(260, 400));
    EXPECT_TRUE(first->isPressed());
    EXPECT_FALSE(second->isPressed());
    frames(1);
    dispatcher()->touchEnded(Vec2(260, 400));
    frames(1);
    EXPECT_EQ(clicks, std::vector<int>{1});
}

TEST_F(ScrollMenuTest, NoCallbackAndDisabledMenuAreSilent) {
    CollectionScrollMenu* menu = make(1);
    // Replaces the recorder that make() installed. Clicks could not grow without it, so what
    // counts is that the tap and the ticks after it pass without calling an empty function.
    menu->setItemClickedCallback(nullptr);
    menu->addMenuItem(card(4, Vec2(100, 50)), true);
    tap(Vec2(150, 400));
    frames(2);
    EXPECT_TRUE(clicks.empty());

    // A working callback is put back first, so the silence that follows can only come from the
    // disabled menu.
    menu->setItemClickedCallback([this](int tag) { clicks.push_back(tag); });
    menu->setEnabled(false);
    tap(Vec2(150, 400));
    frames(2);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ScrollMenuTest, OrdinaryItemsAreSelectedThenActivated) {
    CollectionScrollMenu* menu = make(0);
    // The item's lambda refers to this local, so no touch may reach the item after the test body
    // returns.
    int activations = 0;
    qe::MenuItem* item = qe::MenuItem::create([&](qe::Ref*) { ++activations; });
    item->setContentSize(qe::Size(200, 100));
    item->setPosition(Vec2(200, 100));
    menu->addMenuItem(item, true);

    dispatcher()->touchBegan(Vec2(200, 400));
    EXPECT_TRUE(item->isSelected());
    frames(1);
    dispatcher()->touchEnded(Vec2(200, 400));
    EXPECT_FALSE(item->isSelected());
    // Read without running a frame: an ordinary item fires inside touchEnded, unlike a card's tag,
    // which waits for a tick.
    EXPECT_EQ(activations, 1);

    dispatcher()->touchBegan(Vec2(200, 400));
    dispatcher()->touchMoved(Vec2(200, 400 + qe::ScrollView::kDragThreshold + 20));
    EXPECT_FALSE(item->isSelected());
    dispatcher()->touchEnded(Vec2(200, 400 + qe::ScrollView::kDragThreshold + 20));
    EXPECT_EQ(activations, 1) << "a drag activates nothing";
}

// A cancelled touch (Escape, a right click, focus lost) is no tap in either mode, and leaves
// nothing pressed or selected.
TEST_F(ScrollMenuTest, ACancelledTouchActivatesNothing) {
    // Both modes run in one test on the same scene, so each round must undo its own menu and
    // clicks.
    for (int pressable : {1, 0}) {
        SCOPED_TRACE(pressable);
        CollectionScrollMenu* menu = make(pressable);
        int activations = 0;
        qe::Node* node = nullptr;
        if (pressable) {
            node = card(5, Vec2(100, 50));
        } else {
            qe::MenuItem* item = qe::MenuItem::create([&](qe::Ref*) { ++activations; });
            item->setContentSize(qe::Size(200, 100));
            item->setPosition(Vec2(200, 100));
            node = item;
        }
        menu->addMenuItem(node, true);
        // Reads the held state of either kind. The static_cast holds because a node that is not a
        // card was made as a MenuItem above.
        auto held = [&] {
            if (auto* item = dynamic_cast<CollectionPressableItem*>(node)) return item->isPressed();
            return static_cast<qe::MenuItem*>(node)->isSelected();
        };

        dispatcher()->touchBegan(Vec2(200, 400));
        frames(1);
        // Must stop the test on failure: if the touch never took hold, the checks after the cancel
        // would pass without proving anything.
        ASSERT_TRUE(held());
        dispatcher()->touchCancelled();
        frames(2);
        EXPECT_FALSE(held());
        EXPECT_EQ(menu->getPressedItem(), nullptr);
        EXPECT_EQ(menu->getSelectedItem(), nullptr);
        EXPECT_TRUE(clicks.empty());
        EXPECT_EQ(activations, 0);

        // The let-go view settles its content; tap the item where it now stands.
        frames(30);
        const qe::Size size = node->getContentSize();
        tap(node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
        frames(1);
        // Just one of the two counters moves in each mode: 1 + 0 for the card, 0 + 1 for the
        // ordinary item.
        EXPECT_EQ(clicks.size() + size_t(activations), 1u) << "the next tap still counts";
        clicks.clear();
        // Otherwise the first menu would still lie in the scene and could take the second round's
        // touches.
        menu->removeFromParent();
    }
}

TEST_F(ScrollMenuTest, ViewFollowsItemsPositionAndBanner) {
    CollectionScrollMenu* menu = make(1);
    menu->addMenuItem(card(1, Vec2(100, 50)), false);
    // The static card reaches 550 and the other 150. The larger reach sets the height and they are
    // not summed, which gives 868.
    menu->addStaticItem(card(2, Vec2(0, 500)), true);
    const qe::Size visible = qe::Director::getInstance()->getVisibleSize();
    // Items reach 150; the static card counts half its height: 500 + 50; plus y 300 and 18.
    EXPECT_FLOAT_EQ(menu->getContainerSize().height, 550 + 300 + 18);
    EXPECT_FLOAT_EQ(menu->getContainerSize().width, visible.width);
    EXPECT_FLOAT_EQ(menu->getViewSize().height, visible.height - 300);

    // The ratio is taken against the screen width, so this answer stands for a banner 150 units
    // high, the amount the view is expected to grow by.
    host->answerFloat("getBannerRatio", 150.f / visible.width);
    // Moves the menu off its place on purpose, so the update has something to put back.
    menu->setPositionY(900);
    menu->updateViewAndPosition();
    EXPECT_FLOAT_EQ(menu->getPositionY(), 300) << "the menu keeps the y it was made with";
    EXPECT_NEAR(menu->getViewSize().height, visible.height - 300 + 150, 1);
}

}  // namespace
