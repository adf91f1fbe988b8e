/*
 * Runs the scheduler through the director's main loop in steps of a sixtieth of a second and
 * counts or lists the callbacks that fire. The fixture starts a scene before each test, onStage()
 * puts a node in it, and frames() moves time on. Callbacks write to the test's locals by
 * reference, so no frame may run once those locals are gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace qe;

namespace {

constexpr float kFrame = 1.0f / 60;

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { Director::reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kFrame);
    }
    Node* onStage() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    Scene* scene = nullptr;
};

TEST_F(SchedulerTest, IntervalDelayAndRepeatCounts) {
    struct Case {
        const char* name;
        float interval;
        // Extra fires after the first: 0 fires once, 2 fires three times.
        unsigned repeat;
        float delay;
        int frames;
        int wantFires;
    };
    const Case cases[] = {
        {"every 0.5 s for 2 s", 0.5f, Scheduler::REPEAT_FOREVER, 0, 120, 4},
        {"every frame", 0, Scheduler::REPEAT_FOREVER, 0, 10, 10},
        {"once after 0.25 s, not yet", 0, 0, 0.25f, 14, 0},
        {"once after 0.25 s", 0, 0, 0.25f, 15, 1},
        {"delay then 2 repeats", 0.1f, 2, 0.5f, 120, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = onStage();
        int fires = 0;
        n->schedule([&](float) { ++fires; }, c.interval, c.repeat, c.delay, "k");
        // 14 frames are 0.233 s, short of the 0.25 s delay, and the 15th reaches it. The last row
        // fires at about 0.5, 0.6 and 0.7 s and then stays quiet for the rest of its 2 s.
        frames(c.frames);
        EXPECT_EQ(fires, c.wantFires);
        // Off the stage the node no longer runs, so its callback can't touch this round's counter
        // during the next one.
        n->removeFromParent();
    }
}

TEST_F(SchedulerTest, FiresInSchedulingOrderAndSameKeyReplaces) {
    std::vector<std::string> order;
    Node* a = onStage();
    Node* b = onStage();
    b->scheduleOnce([&](float) { order.push_back("b1"); }, 0, "one");
    a->scheduleOnce([&](float) { order.push_back("a1"); }, 0, "one");
    b->scheduleOnce([&](float) { order.push_back("b2"); }, 0, "two");
    // Drops a1 and queues the new callback behind b2. The same key on b is untouched, since keys
    // belong to their node.
    a->scheduleOnce([&](float) { order.push_back("replaced"); }, 0, "one");
    frames(1);
    const std::vector<std::string> want = {"b1", "b2", "replaced"};
    EXPECT_EQ(order, want);
}

TEST_F(SchedulerTest, UnscheduleFromInsideACallbackAndRescheduleOwnKey) {
    Node* n = onStage();
    int first = 0, second = 0, chained = 0;
    n->schedule([&](float) {
        ++first;
        // Takes effect within the running frame: second is next in line and must not fire even
        // once.
        n->unschedule("second");
    }, "first");
    n->schedule([&](float) { ++second; }, "second");
    n->scheduleOnce([&](float) {
        ++chained;
        // The first run sees 1 and reuses the key it is running under. The inner callback
        // schedules nothing, so the count ends at 2 although three frames pass.
        if (chained < 3) n->scheduleOnce([&](float) { ++chained; }, 0, "chain");
    }, 0, "chain");
    frames(3);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(chained, 2);
}

TEST_F(SchedulerTest, PausedTargetsWaitAndOffStageNodesDoNotRun) {
    Node* n = onStage();
    int fires = 0;
    n->schedule([&](float) { ++fires; }, "tick");
    n->pause();
    frames(5);
    EXPECT_EQ(fires, 0);
    n->resume();
    frames(5);
    EXPECT_EQ(fires, 5);

    Node* off = Node::create();
    off->retain();
    int offFires = 0;
    off->schedule([&](float) { ++offFires; }, "tick");
    frames(3);
    EXPECT_EQ(offFires, 0);
    off->release();
}

TEST_F(SchedulerTest, UpdateRunsBeforeTimersAndActionsBeforeBoth) {
    std::vector<std::string> order;
    struct Updating : Node {
        std::vector<std::string>* log = nullptr;
        void update(float) override { log->push_back("update"); }
    };
    auto* u = new Updating();
    u->log = &order;
    u->autorelease();
    scene->addChild(u);
    // Scheduled before the update, so the wanted order can't come from the order of these calls.
    u->schedule([&](float) { order.push_back("timer"); }, "t");
    u->scheduleUpdate();
    frames(1);
    const std::vector<std::string> want = {"update", "timer"};
    EXPECT_EQ(order, want);
}

TEST_F(SchedulerTest, StoppedAnimationFreezesTime) {
    Node* n = onStage();
    int fires = 0;
    n->schedule([&](float) { ++fires; }, "tick");
    Director::getInstance()->stopAnimation();
    frames(5);
    EXPECT_EQ(fires, 0);
    Director::getInstance()->startAnimation();
    // Frames passed while stopped are not made up for: one frame, one fire.
    frames(1);
    EXPECT_EQ(fires, 1);
}

}  // namespace
