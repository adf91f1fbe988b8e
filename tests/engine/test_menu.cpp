/*
 * Works menus the way a finger does, by sending touches to the dispatcher, and checks which items
 * fire and which touches fall through. The fixture puts a counting listener on a node under the
 * menu, so each touch either activates an item, is swallowed without effect, or shows up in
 * backgroundTouches. Later tests call sprite and label items directly to check how they show their
 * state, and the last one checks the alignment sums.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"

namespace {

using qe::Vec2;

// A scene with a menu at the origin holding item A at (100, 100) and item B at (300, 100),
// both 100 x 50 and centred on their positions, over a background that counts the
// touches it gets.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = qe::Scene::create();
        qe::Director::getInstance()->runWithScene(scene);
        background = qe::Node::create();
        // At z -1 the background is asked after the menu, so it counts only the touches that the
        // menu did not take.
        scene->addChild(background, -1);
        auto* listener = qe::EventListenerTouchOneByOne::create();
        // The comma expression counts the touch and then returns true, claiming it.
        listener->onTouchBegan = [this](qe::Touch*, qe::Event*) { return ++backgroundTouches, true; };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, background);

        a = item("A", Vec2(100, 100));
        b = item("B", Vec2(300, 100));
        menu = qe::Menu::create(a, b);
        menu->setPosition(Vec2(0, 0));
        scene->addChild(menu);
    }
    void TearDown() override { qe::Director::reset(); }

    // The name is copied into the callback, which runs long after this returns. With the size and
    // centring used here, A covers x 50 to 150 and y 75 to 125, and B covers x 250 to 350.
    qe::MenuItem* item(const std::string& name, const Vec2& at) {
        qe::MenuItem* i = qe::MenuItem::create([this, name](qe::Ref*) { activated.push_back(name); });
        i->setContentSize(qe::Size(100, 50));
        i->setPosition(at);
        return i;
    }
    static qe::EventDispatcher* dispatcher() { return qe::Director::getInstance()->getEventDispatcher(); }
    // Down at the first point, through the middle ones, up at the last.
    void stroke(const std::vector<Vec2>& points) {
        dispatcher()->touchBegan(points.front());
        // Skips the first and last points, so a stroke of two points sends no move at all. The
        // list must not be empty, since front() and back() need an element.
        for (size_t i = 1; i + 1 < points.size(); ++i) dispatcher()->touchMoved(points[i]);
        dispatcher()->touchEnded(points.back());
    }

    qe::Scene* scene = nullptr;
    qe::Node* background = nullptr;
    qe::Menu* menu = nullptr;
    qe::MenuItem *a = nullptr, *b = nullptr;
    std::vector<std::string> activated;
    int backgroundTouches = 0;
};

TEST_F(MenuTest, ActivatesOnlyWhenReleasedOverTheItemPressed) {
    struct Case {
        const char* what;
        std::vector<Vec2> points;
        std::vector<std::string> activated;
    };
    // What counts is the item under the finger at the end, not the one first pressed: sliding from
    // A to B fires B. The last case sends no move, so the release point itself has to be checked
    // and not just the last selection.
    const std::vector<Case> cases = {
        {"tap", {{100, 100}, {100, 100}}, {"A"}},
        {"small wobble inside", {{100, 100}, {120, 110}, {130, 105}}, {"A"}},
        {"finger leaves the item", {{100, 100}, {100, 200}, {100, 200}}, {}},
        {"leaves and comes back", {{100, 100}, {100, 200}, {100, 100}, {100, 100}}, {"A"}},
        {"slides onto the other item", {{100, 100}, {300, 100}, {300, 100}}, {"B"}},
        {"released elsewhere without moving", {{100, 100}, {500, 500}}, {}},
    };
    for (const Case& c : cases) {
        // The cases share one menu and one log, so the log is cleared here, and each stroke must
        // leave both items unselected for the next.
        activated.clear();
        stroke(c.points);
        EXPECT_EQ(activated, c.activated) << c.what;
        EXPECT_FALSE(a->isSelected()) << c.what;
        EXPECT_FALSE(b->isSelected()) << c.what;
    }
    EXPECT_EQ(backgroundTouches, 0);  // the menu swallowed every one
}

TEST_F(MenuTest, DisabledHiddenOrMissedItemsLetTheTouchThrough) {
    a->setEnabled(false);
    stroke({{100, 100}, {100, 100}});
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(backgroundTouches, 1);

    // A is enabled again before the menu is disabled, so that each stroke is refused for one
    // reason only.
    a->setEnabled(true);
    menu->setEnabled(false);
    stroke({{100, 100}, {100, 100}});
    menu->setEnabled(true);
    qe::Node* holder = qe::Node::create();
    scene->addChild(holder);
    // Keeps the menu alive while it has no parent; the release comes once holder owns it.
    menu->retain();
    menu->removeFromParent();
    holder->addChild(menu);
    menu->release();
    holder->setVisible(false);
    stroke({{300, 100}, {300, 100}});
    holder->setVisible(true);
    stroke({{500, 500}, {500, 500}});  // no item there
    EXPECT_TRUE(activated.empty());
    // One each for the disabled item, the disabled menu, the hidden parent and the miss.
    EXPECT_EQ(backgroundTouches, 4);

    // The menu still gets touches after being taken off the stage and put back under another
    // parent.
    stroke({{300, 100}, {300, 100}});
    EXPECT_EQ(activated, (std::vector<std::string>{"B"}));
}

TEST_F(MenuTest, PressHoldsTheSelectionUntilRelease) {
    dispatcher()->touchBegan(Vec2(100, 100));
    // The item is selected from the press itself, before a move; leaving it clears the selection
    // while the finger is still down.
    EXPECT_TRUE(a->isSelected());
    dispatcher()->touchMoved(Vec2(100, 300));
    EXPECT_FALSE(a->isSelected());
    dispatcher()->touchEnded(Vec2(100, 300));
    EXPECT_TRUE(activated.empty());
}

TEST_F(MenuTest, SpriteItemShowsTheImageOfItsState) {
    qe::Node* normal = qe::Node::create();
    qe::Node* pressed = qe::Node::create();
    qe::Node* disabled = qe::Node::create();
    normal->setContentSize(qe::Size(80, 40));
    qe::MenuItemSprite* item = qe::MenuItemSprite::create(normal, pressed, disabled);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), qe::Size(80, 40));
    // Reads the three images in the order normal, pressed, disabled; exactly one is visible in
    // each state.
    auto shown = [&] {
        return std::vector<bool>{normal->isVisible(), pressed->isVisible(), disabled->isVisible()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    item->selected();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));

    int calls = 0;
    item->setCallback([&](qe::Ref*) { ++calls; });
    item->activate();
    EXPECT_EQ(calls, 0);  // disabled
    item->setEnabled(true);
    item->activate();
    EXPECT_EQ(calls, 1);
    // The normal image is the one that cannot be left out: it gives the item its size.
    EXPECT_EQ(qe::MenuItemSprite::create(nullptr, pressed), nullptr);
}

TEST_F(MenuTest, LabelItemGrowsWhilePressedAndGreysWhenDisabled) {
    qe::Node* text = qe::Node::create();
    text->setContentSize(qe::Size(60, 20));
    text->setColor(qe::Color3B(10, 200, 30));
    qe::MenuItemLabel* item = qe::MenuItemLabel::create(text);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), qe::Size(60, 20));
    // A scale other than 1 shows that pressing multiplies the item's own scale and that releasing
    // brings back 2, not 1.
    item->setScale(2);
    item->selected();
    EXPECT_FLOAT_EQ(item->getScale(), 2 * qe::MenuItemLabel::kSelectedScale);
    item->unselected();
    EXPECT_FLOAT_EQ(item->getScale(), 2);
    item->setEnabled(false);
    EXPECT_EQ(text->getColor(), qe::MenuItemLabel::kDisabledColor);
    item->selected();
    EXPECT_FLOAT_EQ(item->getScale(), 2);  // a disabled item does not react
    item->setEnabled(true);
    // The grey replaces the text's own colour, so the item has to remember that colour to restore
    // it here.
    EXPECT_EQ(text->getColor(), qe::Color3B(10, 200, 30));
}

// The row is centred on the menu's origin. Vertically 50 + 10 + 50 = 110, so the top is at 55 and
// A's centre at 55 - 25 = 30. Horizontally 100 + 20 + 100 = 220, so the left edge is at -110 and
// A's centre at -60. The first item goes to the top or the left, and the positions from SetUp are
// overwritten.
TEST_F(MenuTest, AlignsItemsAroundTheOrigin) {
    menu->alignItemsVerticallyWithPadding(10);
    EXPECT_EQ(a->getPosition(), Vec2(0, 30));
    EXPECT_EQ(b->getPosition(), Vec2(0, -30));
    menu->alignItemsHorizontallyWithPadding(20);
    EXPECT_EQ(a->getPosition(), Vec2(-60, 0));
    EXPECT_EQ(b->getPosition(), Vec2(60, 0));
}

}  // namespace
