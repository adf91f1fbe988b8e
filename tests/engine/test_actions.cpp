/*
 * Checks easing curves against fixed sample values, then drives timed actions on nodes through the
 * director's main loop. The fixture puts one node in a running scene before each test. Tests start
 * actions on it, step whole frames of 1/60 s and read back position, opacity, rotation, scale or
 * the count of running actions. The director is a shared singleton, so it is reset after each test
 * and the next one starts from a fresh scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace qe;

namespace {

constexpr float kFrame = 1.0f / 60;

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    void TearDown() override { Director::reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kFrame);
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST(Easing, ValuesAtSamplePoints) {
    struct Case {
        const char* name;
        float (*f)(float);
        float t, want;
    };
    // The wanted values follow from the usual formulas: expo in at 0.5 is 2^(10 * (0.5 - 1)) =
    // 2^-5 = 0.03125, and expo out mirrors it as 1 - 0.03125. Bounce in mirrors bounce out the
    // same way: 1 - 0.765625 = 0.234375.
    const Case cases[] = {
        {"expo in 0", easing::exponentialIn, 0, 0},
        {"expo in 0.5", easing::exponentialIn, 0.5f, 0.03125f},
        {"expo in 1", easing::exponentialIn, 1, 1},
        {"expo out 0.5", easing::exponentialOut, 0.5f, 0.96875f},
        {"expo out 1", easing::exponentialOut, 1, 1},
        {"expo in-out 0.25", easing::exponentialInOut, 0.25f, 0.015625f},
        {"expo in-out 0.5", easing::exponentialInOut, 0.5f, 0.5f},
        {"bounce out 0.2", easing::bounceOut, 0.2f, 0.3025f},
        {"bounce out 0.5", easing::bounceOut, 0.5f, 0.765625f},
        {"bounce out 1", easing::bounceOut, 1, 1},
        {"bounce in 0.5", easing::bounceIn, 0.5f, 0.234375f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.f(c.t), c.want, 1e-4) << c.name;
    // Elastic out overshoots and settles: period 0.3 peaks above 1 early.
    EXPECT_NEAR(easing::elasticOut(0.1f, 0.3f), 1.25f, 1e-3);
    // The end points are compared exactly, because an eased action must start and finish on its
    // true values.
    EXPECT_EQ(easing::elasticOut(0, 0.3f), 0);
    EXPECT_EQ(easing::elasticOut(1, 0.3f), 1);
    EXPECT_NEAR(easing::rateIn(0.5f, 2), 0.25f, 1e-6);
    EXPECT_NEAR(easing::rateOut(0.25f, 2), 0.5f, 1e-6);
}

TEST_F(ActionTest, MoveToReachesTargetExactlyAfterItsDuration) {
    node->runAction(MoveTo::create(0.5f, Vec2(60, 0)));
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    frames(15);
    // Exact equality is meant here: thirty float frames need not sum to precisely 0.5 s, yet the
    // move must land on its target and leave the running list.
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceHandsLeftoverTimeToTheNextPart) {
    // 0.025 s ends inside the second frame; the rest of that frame belongs to the move.
    int calls = 0;
    node->runAction(Sequence::create({DelayTime::create(0.025f), CallFunc::create([&] { ++calls; }),
                                      MoveBy::create(0.1f, Vec2(100, 0))}));
    frames(1);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    // Two frames are 0.0333 s, so 0.0083 s is left after the delay and the move has covered about
    // 8.3 of its 100 units.
    EXPECT_NEAR(node->getPositionX(), 100 * (2 * kFrame - 0.025f) / 0.1f, 1e-2);
    frames(10);
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, SequenceOfInstantsAndRemoveSelfStopsSafely) {
    int before = 0, after = 0;
    node->runAction(Sequence::create({CallFunc::create([&] { ++before; }), RemoveSelf::create(),
                                      CallFunc::create([&] { ++after; })}));
    frames(2);
    EXPECT_EQ(before, 1);
    // The node leaves the scene in the middle of the sequence, so the callback behind the removal
    // must not run, even though it takes no time.
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(ActionTest, SpawnRepeatAndRepeatForever) {
    node->runAction(Spawn::create({MoveBy::create(0.5f, Vec2(10, 0)), FadeTo::create(1.0f, 0)}));
    frames(30);
    EXPECT_EQ(node->getPositionX(), 10);
    // Half of the fade from 255 to 0 is 127.5, hence the tolerance of one step.
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    frames(30);
    EXPECT_EQ(node->getOpacity(), 0);

    Node* other = Node::create();
    scene->addChild(other);
    int ticks = 0;
    other->runAction(Repeat::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++ticks; })}), 3));
    // Three rounds need only 0.3 s of this second, so a repeat that failed to stop would show up
    // as extra ticks.
    frames(60);
    EXPECT_EQ(ticks, 3);

    Node* spinner = Node::create();
    scene->addChild(spinner);
    spinner->runAction(RepeatForever::create(RotateBy::create(0.5f, 90)));
    frames(75);  // 2.5 rounds
    EXPECT_NEAR(spinner->getRotation(), 225, 1e-2);
}

TEST_F(ActionTest, TagsStopAndCount) {
    Action* a = node->runAction(MoveBy::create(1, Vec2(1, 1)));
    a->setTag(7);
    node->runAction(ScaleTo::create(1, 2));
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(7), a);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, EasedScaleFollowsTheCurveAndActionsWaitOffStage) {
    node->runAction(EaseExponentialOut::create(ScaleTo::create(1, 2)));
    frames(30);
    // The scale runs from 1 to 2, so the eased fraction is added to 1: 1 + 0.96875.
    EXPECT_NEAR(node->getScale(), 1 + easing::exponentialOut(0.5f), 1e-3);

    Node* offStage = Node::create();
    // No parent owns this node while the frames run, so the test holds its own reference until the
    // release at the end.
    offStage->retain();
    offStage->runAction(MoveBy::create(0.1f, Vec2(5, 0)));
    frames(10);
    // Ten frames outlast the 0.1 s move, so a position of 0 shows that the action waited instead
    // of running unseen.
    EXPECT_EQ(offStage->getPositionX(), 0);
    scene->addChild(offStage);
    frames(10);
    EXPECT_EQ(offStage->getPositionX(), 5);
    offStage->release();
}

}  // namespace
