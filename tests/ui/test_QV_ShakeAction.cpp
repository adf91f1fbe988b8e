/*
 * Checks an action that shifts a node along x by pseudo-random noise, fades out over its second
 * half and leaves the node where it began. expectedOffset recomputes the offset from a copy of the
 * shared random engine, so a test must take that copy before the update it checks. The fixture
 * supplies a seeded engine and a started action, which its tests drive by calling update with a
 * progress up to 1; the last test runs the action through the director's main loop instead. Tests
 * that create nodes finish by resetting the director.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "ui/QV_ShakeAction.h"
#include "engine/core/Random.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kDuration = 0.6f, kSpeed = 2, kStrength = 4;
const qe::Vec2 kStart(100, 250);

// The offset the shake must show at progress t, given the engine state before the update.
float expectedOffset(std::mt19937 engine, float t) {
    const uint32_t u = uint32_t(engine());
    // Maps the 32-bit draw onto [-1000, 1000): 0 gives -1000, 2147483648 gives 0.
    const double jitter = double(u) / 4294967296.0 * 2000.0 - 1000.0;
    const float elapsed = t * kDuration;
    // The speed term grows from 0 to 2 with t, and the cast drops the fraction: at t = 0.75 a
    // jitter of 10.2 gives 11.7, so seed 11.
    const int seed = int(kSpeed * elapsed / kDuration + jitter);
    const float half = t * 2 - 1;
    // Full strength up to t = 0.5, then a straight fade: 0.5 at t = 0.75, 0.2 at 0.9 and 0 at 1.
    const float damping = half < 0 ? 1.0f : 1.0f - half;
    return (2 * QV_ShakeAction::noise(seed, 0) - 1) * damping * kStrength;
}

class QV_ShakeActionTest : public testing::Test {
protected:
    void SetUp() override {
        qe::seedSharedRandomEngine(1234);
        node = qe::Node::create();
        node->retain();
        node->setPosition(kStart);
        shake = QV_ShakeAction::create(kDuration, kSpeed, kStrength);
        shake->retain();
        shake->startWithTarget(node);
    }
    void TearDown() override {
        shake->release();
        node->release();
        qe::Director::reset();
    }
    qe::Node* node = nullptr;
    QV_ShakeAction* shake = nullptr;
};

}  // namespace

TEST(QV_ShakeActionNoise, FollowsTheLatticeFormulaWithinItsRange) {
    EXPECT_FLOAT_EQ(QV_ShakeAction::noise(0, 0), float(1.0 - 1376312589.0 / 1073741824.0));
    // noise(x, y) only depends on x + 57 y.
    EXPECT_EQ(QV_ShakeAction::noise(57, 0), QV_ShakeAction::noise(0, 1));
    // The sweep spans the jitter's range; the offset bounds tested further down rest on noise
    // staying above -1 and at most 1.
    for (int x = -1000; x <= 1000; ++x) {
        const float n = QV_ShakeAction::noise(x, 0);
        EXPECT_GT(n, -1.0f);
        EXPECT_LE(n, 1.0f);
    }
}

TEST_F(QV_ShakeActionTest, UndampedFirstHalfAndHalfDampedAtThreeQuarters) {
    for (float t : {0.1f, 0.3f, 0.49f, 0.75f, 0.9f}) {
        const std::mt19937 before = qe::sharedRandomEngine();
        shake->update(t);
        EXPECT_FLOAT_EQ(node->getPositionX(), kStart.x + expectedOffset(before, t)) << t;
        EXPECT_EQ(node->getPositionY(), kStart.y) << t;
    }
}

// At t = 0.25 there is no damping, so noise in (-1, 1] becomes 2n - 1 in (-3, 1], or -12 to 4 at
// strength 4.
TEST_F(QV_ShakeActionTest, OffsetsStayInsideTheLopsidedRange) {
    for (int i = 0; i < 500; ++i) {
        shake->update(0.25f);
        const float offset = node->getPositionX() - kStart.x;
        EXPECT_GT(offset, -3 * kStrength);
        EXPECT_LE(offset, kStrength);
    }
}

TEST_F(QV_ShakeActionTest, FinalUpdateReturnsExactlyAndStillDraws) {
    shake->update(0.4f);
    // Without a real displacement here, the return to the start would prove nothing.
    ASSERT_NE(node->getPosition(), kStart);
    std::mt19937 before = qe::sharedRandomEngine();
    shake->update(1.0f);
    EXPECT_EQ(node->getPosition(), kStart);
    // Advancing the copy by one draw must bring it level with the shared engine, so the last
    // update uses exactly one number although its offset is zero.
    before();
    EXPECT_EQ(before, qe::sharedRandomEngine());
}

TEST_F(QV_ShakeActionTest, StoppingEarlyPutsTheNodeBack) {
    shake->update(0.2f);
    shake->stop();
    EXPECT_EQ(node->getPosition(), kStart);
}

TEST(QV_ShakeActionZero, ZeroOrNegativeDurationChangesNothing) {
    for (float duration : {0.0f, -1.0f}) {
        qe::Node* node = qe::Node::create();
        node->retain();
        node->setPosition(kStart);
        QV_ShakeAction* shake = QV_ShakeAction::create(duration, kSpeed, kStrength);
        ASSERT_NE(shake, nullptr);
        shake->startWithTarget(node);
        const std::mt19937 before = qe::sharedRandomEngine();
        shake->update(0.5f);
        shake->update(1.0f);
        EXPECT_EQ(node->getPosition(), kStart);
        EXPECT_EQ(before, qe::sharedRandomEngine());
        node->release();
    }
    qe::Director::reset();
}

TEST(QV_ShakeActionRun, RunsOnTheEngineClockAndEndsWhereItStarted) {
    qe::Scene* scene = qe::Scene::create();
    qe::Director::getInstance()->runWithScene(scene);
    qe::Node* block = qe::Node::create();
    scene->addChild(block);
    block->setPosition(kStart);
    QV_ShakeAction* shake = QV_ShakeAction::create(kDuration, kSpeed, kStrength);
    QV_ShakeAction* copy = shake->clone();
    EXPECT_EQ(copy->getDuration(), kDuration);
    EXPECT_EQ(shake->reverse()->getStrength(), kStrength);
    block->runAction(shake);
    bool moved = false;
    // 40 frames of 1/60 s last about 0.67 s, a few frames longer than the 0.6 s shake, so it has
    // ended when the loop does.
    for (int frame = 0; frame < 40; ++frame) {
        qe::Director::getInstance()->mainLoop(1.0f / 60);
        moved = moved || block->getPositionX() != kStart.x;
        EXPECT_EQ(block->getPositionY(), kStart.y);
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(block->getPosition(), kStart);
    EXPECT_EQ(block->getNumberOfRunningActions(), 0u);
    qe::Director::reset();
}
