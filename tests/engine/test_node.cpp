/*
 * Checks the scene graph: child order and lookup, transforms, bounding boxes, cascading opacity
 * and colour, running state, and reference counts. The tests build small trees from nodes that are
 * handed over autoreleased, so the bare pointers stay usable until a main loop frame drains the
 * pool. Expected positions are worked out by hand in a y-up space and compared through a small
 * tolerance helper. The Director is shared by the whole process, so the fixture resets it after
 * each test.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace qe;

namespace {

class NodeTest : public ::testing::Test {
protected:
    void TearDown() override { Director::reset(); }
};

void expectNear(const Vec2& got, const Vec2& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-3) << "y";
}

TEST_F(NodeTest, ChildrenSortByZAndKeepArrivalOrderForEqualZ) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    parent->addChild(d, 0);
    const std::vector<Node*> want = {b, d, a, c};
    EXPECT_EQ(parent->getChildren(), want);
    parent->reorderChild(a, 1);  // reordering to the same z moves it behind its equals
    const std::vector<Node*> after = {b, d, c, a};
    EXPECT_EQ(parent->getChildren(), after);
}

TEST_F(NodeTest, LookupByTagAndNameAndRemovalWithCleanup) {
    Node* parent = Node::create();
    Node* tagged = Node::create();
    Node* named = Node::create();
    parent->addChild(tagged, 0, 44739);
    parent->addChild(named, 0, std::string("box"));
    EXPECT_EQ(parent->getChildByTag(44739), tagged);
    EXPECT_EQ(parent->getChildByName("box"), named);
    EXPECT_EQ(parent->getChildByTag(1), nullptr);
    int fired = 0;
    // The test takes its own reference because it still reads the node after the parent has let go
    // of it.
    tagged->retain();
    tagged->schedule([&](float) { ++fired; }, "k");
    parent->removeChildByTag(44739);
    EXPECT_EQ(tagged->getParent(), nullptr);
    // Removal also cleans up: the callback scheduled under "k" is gone, not just paused.
    EXPECT_FALSE(tagged->isScheduled("k"));
    tagged->release();
}

// Each case: a parent with position/anchor/rotation/scale, a child inside it, and where the
// child's local point lands in the world.
struct TransformCase {
    const char* name;
    Vec2 parentPos;
    Vec2 parentAnchor;
    float parentRotation, parentScaleX, parentScaleY;
    Vec2 childPos;
    Vec2 childLocal;
    Vec2 world;
};

TEST_F(NodeTest, WorldTransformsThroughAnchoredRotatedScaledParents) {
    // A local point is scaled, turned clockwise and then moved so that the anchor sits at the
    // position. For "rotated about centre" the anchor of the 100 x 200 parent is (50, 100), so the
    // child's origin lies at (-50, -100) from it; 180 degrees makes that (50, 100), and adding the
    // position gives (150, 200).
    const TransformCase cases[] = {
        {"plain", {100, 50}, {0, 0}, 0, 1, 1, {10, 20}, {0, 0}, {110, 70}},
        {"anchor centre", {100, 100}, {0.5f, 0.5f}, 0, 1, 1, {0, 0}, {0, 0}, {50, 0}},
        {"scaled", {0, 0}, {0, 0}, 0, 2, 3, {10, 10}, {1, 1}, {22, 33}},
        // 90 degrees clockwise: +x of the parent points down the screen.
        {"rotated cw", {100, 100}, {0, 0}, 90, 1, 1, {10, 0}, {0, 0}, {100, 90}},
        {"rotated about centre", {100, 100}, {0.5f, 0.5f}, 180, 1, 1, {0, 0}, {0, 0}, {150, 200}},
        {"rotated and scaled", {0, 0}, {0, 0}, 90, 2, 1, {5, 0}, {0, 0}, {0, -10}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Node* parent = Node::create();
        // The anchor is a fraction of the content size, so without a size the anchored cases would
        // not shift at all.
        parent->setContentSize(Size(100, 200));
        parent->setAnchorPoint(tc.parentAnchor);
        parent->setPosition(tc.parentPos);
        parent->setRotation(tc.parentRotation);
        parent->setScale(tc.parentScaleX, tc.parentScaleY);
        Node* child = Node::create();
        child->setPosition(tc.childPos);
        parent->addChild(child);
        expectNear(child->convertToWorldSpace(tc.childLocal), tc.world);
        // And back again exactly.
        expectNear(child->convertToNodeSpace(tc.world), tc.childLocal);
    }
}

TEST_F(NodeTest, IgnoredAnchorKeepsLowerLeftAtPositionButRotatesAboutAnchor) {
    Node* n = Node::create();
    n->setContentSize(Size(100, 100));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setIgnoreAnchorPointForPosition(true);
    n->setPosition(Vec2(10, 10));
    expectNear(n->convertToWorldSpace(Vec2(0, 0)), Vec2(10, 10));
    n->setRotation(180);
    // The anchor sits at (10, 10) + (50, 50) = (60, 60), and half a turn about it carries the
    // corner from (10, 10) to (110, 110).
    expectNear(n->convertToWorldSpace(Vec2(0, 0)), Vec2(110, 110));
}

TEST_F(NodeTest, BoundingBoxIsInParentSpace) {
    Node* n = Node::create();
    n->setContentSize(Size(40, 20));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(Vec2(100, 100));
    n->setScale(2);
    const Rect box = n->getBoundingBox();
    // Scaled by 2 the node is 80 x 40, centred on (100, 100), so it starts at (60, 80).
    EXPECT_NEAR(box.getMinX(), 60, 1e-3);
    EXPECT_NEAR(box.getMinY(), 80, 1e-3);
    EXPECT_NEAR(box.size.width, 80, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    // The two opacities multiply: 128 * 128 / 255 is 64 in whole numbers.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtree) {
    Scene* scene = Scene::create();
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    scene->addChild(a);
    EXPECT_FALSE(b->isRunning());
    Director::getInstance()->runWithScene(scene);
    EXPECT_TRUE(b->isRunning());
    Node* late = Node::create();
    b->addChild(late);
    // A child added to a node that is already running enters at once, without waiting for a frame.
    EXPECT_TRUE(late->isRunning());
    a->removeFromParent();
    EXPECT_FALSE(b->isRunning());
}

TEST_F(NodeTest, AutoreleasedNodesDieAtDrainUnlessRetained) {
    Node* kept = Node::create();
    kept->retain();
    // Nobody keeps this node, so the drain frees it; its pointer is not stored because it would
    // dangle after the frame.
    Node::create();
    Director::getInstance()->mainLoop(1.0f / 60);
    // Creation and retain make two references, and the drain inside the frame drops the first.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
}

}  // namespace
