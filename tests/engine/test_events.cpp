/*
 * Plays scripted touches, key events and custom events straight into the dispatcher of a running
 * scene and checks who hears them and in what order. In the touch-order tests listening() hangs a
 * node on a parent and gives it a listener that appends "name:phase" to the fixture's log, so one
 * string vector shows both the listeners reached and their sequence. The other tests write their
 * own small listeners. Order matters throughout: the scene is run first, nodes and listeners are
 * added next, and the events come last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace qe;

namespace {

// Each test gets its own fixture object, so log starts empty, but the Director is shared by the
// whole process.
class EventTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    // Drops the scene and its dispatcher's listeners before the fixture dies; the listeners from
    // listening() hold its this pointer and write to its log.
    void TearDown() override { Director::reset(); }
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // A node whose listener logs every phase under `name` and claims touches when asked.
    Node* listening(Node* parent, int z, const std::string& name, bool claim, bool swallow) {
        Node* n = Node::create();
        parent->addChild(n, z);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // name and claim are captured by value because listening() has returned by the time a
        // touch arrives. The returned claim decides whether this listener gets the later phases.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        return n;
    }
    void touch() {
        dispatcher()->touchBegan(Vec2(10, 10));
        dispatcher()->touchMoved(Vec2(12, 10));
        dispatcher()->touchEnded(Vec2(12, 10));
    }

    Scene* scene = nullptr;
    std::vector<std::string> log;
};

TEST_F(EventTest, TopmostHearsFirstAndSwallowingStopsTheRest) {
    listening(scene, 0, "bottom", true, true);
    Node* mid = listening(scene, 1, "mid", false, true);
    // Nothing but "top" logs even a began: it has the highest z, claims the touch and swallows it,
    // so the three nodes below are not asked.
    listening(mid, -1, "belowMid", true, true);  // drawn before mid itself
    listening(scene, 2, "top", true, true);
    touch();
    const std::vector<std::string> want = {"top:began", "top:moved", "top:ended"};
    EXPECT_EQ(log, want);
}

// Listeners are asked in reverse draw order. The scene draws bottom, belowMid (z -1, so before its
// parent), then mid, hence mid is asked first and bottom last. mid and belowMid are set to
// swallow, yet a declined touch is not swallowed, and neither hears moved or ended.
TEST_F(EventTest, DeclinedTouchFallsThroughInDrawOrder) {
    listening(scene, 0, "bottom", true, true);
    Node* mid = listening(scene, 1, "mid", false, true);
    listening(mid, -1, "belowMid", false, true);
    touch();
    const std::vector<std::string> want = {"mid:began", "belowMid:began", "bottom:began",
                                           "bottom:moved", "bottom:ended"};
    EXPECT_EQ(log, want);
}

TEST_F(EventTest, NonSwallowingClaimantsShareTheTouch) {
    listening(scene, 0, "bottom", true, true);
    listening(scene, 1, "top", true, false);
    touch();
    // Both claimants hear each phase before the next one starts, the upper node first.
    const std::vector<std::string> want = {"top:began", "bottom:began", "top:moved", "bottom:moved",
                                           "top:ended", "bottom:ended"};
    EXPECT_EQ(log, want);
}

TEST_F(EventTest, HiddenOffStageAndSecondFingersAreIgnored) {
    Node* hiddenParent = Node::create();
    scene->addChild(hiddenParent, 5);
    // This node is visible itself; only its parent is hidden. With the parent at z 5 it would come
    // before "visible" if hiding did not count for the whole branch.
    listening(hiddenParent, 0, "hidden", true, true);
    hiddenParent->setVisible(false);
    Node* off = Node::create();
    // No parent owns this node, so the test holds a reference until the release at the end.
    off->retain();
    listening(off, 0, "offstage", true, true);
    listening(scene, 0, "visible", true, true);
    dispatcher()->touchBegan(Vec2(1, 1));
    // The first touch is still down, so this one adds no second "visible:began", and the end that
    // follows belongs to the first.
    dispatcher()->touchBegan(Vec2(2, 2));  // second finger
    dispatcher()->touchEnded(Vec2(1, 1));
    const std::vector<std::string> want = {"visible:began", "visible:ended"};
    EXPECT_EQ(log, want);
    off->release();
}

TEST_F(EventTest, ListenerRemovedMidTouchHearsNoMore) {
    Node* n = listening(scene, 0, "n", true, true);
    dispatcher()->touchBegan(Vec2(1, 1));
    n->removeFromParent();
    dispatcher()->touchMoved(Vec2(2, 2));
    dispatcher()->touchEnded(Vec2(2, 2));
    const std::vector<std::string> want = {"n:began"};
    EXPECT_EQ(log, want);
    // The touch must finish although its only claimant has gone; otherwise the next touch would
    // count as a second finger.
    EXPECT_FALSE(dispatcher()->isTouchActive());
}

TEST_F(EventTest, ATouchHeldAsTheRunEndsLetsGoOfItsListener) {
    Node* n = Node::create();
    scene->addChild(n);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    // This reference keeps the listener alive past the reset so that its count can be read. A
    // count above 1 would mean that the held touch or the dispatcher still keeps it.
    listener->retain();
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, n);
    dispatcher()->touchBegan(Vec2(1, 1));
    Director::reset();
    EXPECT_EQ(listener->getReferenceCount(), 1u) << "only this test holds it now";
    listener->release();
}

TEST_F(EventTest, CustomEventsReachEveryListenerOfThatName) {
    std::vector<std::string> heard;
    Node* a = Node::create();
    scene->addChild(a);
    dispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("game_qv_reenter", [&](EventCustom*) { heard.push_back("a"); }), a);
    // The scene graph listener is heard before the one with fixed priority 1, though both have the
    // same event name.
    dispatcher()->addEventListenerWithFixedPriority(
        EventListenerCustom::create("game_qv_reenter", [&](EventCustom*) { heard.push_back("fixed"); }), 1);
    dispatcher()->addEventListenerWithFixedPriority(
        EventListenerCustom::create("other", [&](EventCustom*) { heard.push_back("other"); }), 1);
    dispatcher()->dispatchCustomEvent("game_qv_reenter");
    const std::vector<std::string> want = {"a", "fixed"};
    EXPECT_EQ(heard, want);
}

TEST_F(EventTest, BackKeyReachesKeyboardListenersOnStage) {
    int backs = 0;
    Node* n = Node::create();
    scene->addChild(n);
    auto* keys = EventListenerKeyboard::create();
    // Only the release is handled, so the press sent first (true) leaves backs at 0 and the
    // release (false) makes it 1. Once the node has left the stage a further release changes
    // nothing.
    keys->onKeyReleased = [&](KeyCode key, Event*) {
        if (key == KeyCode::Back) ++backs;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, n);
    dispatcher()->dispatchKey(KeyCode::Back, true);
    dispatcher()->dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(backs, 1);
    n->removeFromParent();
    dispatcher()->dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(backs, 1);
}

}  // namespace
