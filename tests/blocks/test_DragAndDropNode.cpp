/*
 * Sends touches through the director's event dispatcher to a draggable node and checks its
 * position, draw order, scale and the callbacks it makes. The fixture puts the node under a
 * shifted holder, so mixing up world and parent coordinates shows up as a wrong position. Each
 * callback adds a word to a shared list, and the order in that list is what most tests compare.
 * TearDown resets the director, which would otherwise carry its scene into the next test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/DragAndDropNode.h"
#include "engine/event/EventDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

namespace {

class DragAndDropNodeTest : public testing::Test {
protected:
    void SetUp() override {
        scene = qe::Scene::create();
        director()->runWithScene(scene);
        holder = qe::Node::create();
        holder->setPosition(50, 30);  // parent space differs from world space
        scene->addChild(holder);
        node = makeNode(1.5f);
        holder->addChild(node, 20);
        frame(0);
    }
    void TearDown() override { qe::Director::reset(); }

    static qe::Director* director() { return qe::Director::getInstance(); }
    static qe::EventDispatcher* touches() { return director()->getEventDispatcher(); }
    static void frame(float dt) { director()->mainLoop(dt); }

    DragAndDropNode* makeNode(float dragScale) {
        auto* n = new DragAndDropNode();
        // Makes one callback per word. It compares with the node member when it is called, not
        // when it is made, because that member is set only after makeNode returns. A callback that
        // passes some other node leaves a question mark behind the word.
        auto record = [this](const char* what) {
            return [this, what](DragAndDropNode* who) {
                calls.push_back(std::string(what) + (who == node ? "" : "?"));
            };
        };
        n->initWithCallback(record("pick"), record("drop"), record("move"), dragScale);
        n->autorelease();
        n->setContentSize({200, 100});
        n->setPosition(100, 100);  // lower-left at world (150, 130)
        return n;
    }

    qe::Scene* scene = nullptr;
    qe::Node* holder = nullptr;
    DragAndDropNode* node = nullptr;
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(DragAndDropNodeTest, PickUpMoveAndDropFollowTheFingerAndReportInOrder) {
    node->setLiftOffset({0, 204});
    touches()->touchBegan({160, 140});
    EXPECT_EQ(calls, (std::vector<std::string>{"pick"}));
    EXPECT_EQ(node->getLocalZOrder(), 21);
    // The finger at (160, 140) plus the lift (0, 204) is (160, 344) in the world; taking off the
    // holder's (50, 30) gives (110, 314).
    EXPECT_EQ(node->getPosition(), qe::Vec2(110, 314));  // finger + lift, in the holder's space
    // The scale grows over time, so 45 frames, or 0.75 seconds, pass before it is compared.
    for (int i = 0; i < 45; ++i) frame(1.0f / 60);
    EXPECT_NEAR(node->getScale(), 1.5f, 1e-4);
    touches()->touchMoved({300, 400});
    EXPECT_EQ(node->getPosition(), qe::Vec2(250, 574));
    touches()->touchEnded({300, 400});
    EXPECT_EQ(calls, (std::vector<std::string>{"pick", "move", "drop"}));
    EXPECT_EQ(node->getPosition(), qe::Vec2(250, 574));  // the owner decides where it goes
}

TEST_F(DragAndDropNodeTest, ACancelledTouchIsADrop) {
    touches()->touchBegan({160, 140});
    touches()->touchCancelled();
    EXPECT_EQ(calls, (std::vector<std::string>{"pick", "drop"}));
}

TEST_F(DragAndDropNodeTest, ATouchIsTakenOnlyInsideTheBoxOrTheTouchRectangle) {
    struct Case {
        bool useRect;
        qe::Vec2 at;
        bool taken;
    };
    const Case cases[] = {
        {false, {150, 130}, true},                               // lower-left corner is inside
        {false, {349, 229}, true},  {false, {350, 140}, false},  // the right edge is outside
        {false, {160, 230}, false}, {false, {140, 140}, false},
        {true, {20, 20}, true},     // inside the rectangle only
        {true, {160, 140}, false},  // inside the box only
    };
    for (const Case& c : cases) {
        calls.clear();
        // Once set, the rectangle stays, so the cases that use it come last. It is in world
        // coordinates: (20, 20) would be (-30, -10) in the holder's space, outside the rectangle.
        if (c.useRect) node->setTouchRect({0, 0, 100, 100});
        touches()->touchBegan(c.at);
        touches()->touchEnded(c.at);
        EXPECT_EQ(!calls.empty(), c.taken) << c.at.x << "," << c.at.y;
    }
}

TEST_F(DragAndDropNodeTest, UndraggableNodesIgnoreTouches) {
    node->setDraggable(false);
    touches()->touchBegan({160, 140});
    touches()->touchEnded({160, 140});
    node->setDraggable(true);
    // Dragging was switched on again just before, so it is the removal of the listener that turns
    // it off here.
    node->removeListener();
    EXPECT_FALSE(node->isDraggable());
    touches()->touchBegan({160, 140});
    touches()->touchEnded({160, 140});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(node->getLocalZOrder(), 20);
}

TEST_F(DragAndDropNodeTest, LeavingTheStageStopsDragging) {
    // Leaving the parent could otherwise free the node, and the checks below still use it. The
    // release at the end balances this.
    node->retain();
    node->removeFromParent();
    EXPECT_FALSE(node->isDraggable());
    touches()->touchBegan({160, 140});
    touches()->touchEnded({160, 140});
    EXPECT_TRUE(calls.empty());
    node->release();
}

TEST_F(DragAndDropNodeTest, TheDropMayRemoveTheNode) {
    auto* dropped = new DragAndDropNode();
    bool removed = false;
    dropped->initWithCallback(
        nullptr, [&](DragAndDropNode* n) { n->removeFromParent(), removed = true; }, nullptr, 1.0f);
    dropped->autorelease();
    dropped->setContentSize({10, 10});
    scene->addChild(dropped, 30);
    frame(0);
    touches()->touchBegan({5, 5});
    touches()->touchEnded({5, 5});
    EXPECT_TRUE(removed);
    frame(1.0f / 60);
    // The fixture's node must still get its touches after another node went away in the middle of
    // one.
    touches()->touchBegan({160, 140});
    touches()->touchEnded({160, 140});
    EXPECT_EQ(calls, (std::vector<std::string>{"pick", "drop"}));
}

TEST(DragAndDropNodePlain, InitGivesADraggableNodeOfScaleOne) {
    DragAndDropNode* n = DragAndDropNode::create();
    EXPECT_TRUE(n->isDraggable());
    EXPECT_EQ(n->getDragScale(), 1.0f);
    EXPECT_FALSE(n->usesTouchRect());
    // This test has no fixture, so it resets the director itself.
    qe::Director::reset();
}
