/*
 * Two game screens, GorvanScene and DragDragScene, are checked for leaving by the back key through
 * the navigator passed to create. Each test launches a plain scene with the screen as its child,
 * loads a game, lets time pass and presses back once. The navigator's count must then be one and
 * the fixture's leave count still zero.
 */
#include <gtest/gtest.h>

#include "BlocksSceneFixture.h"
#include "SlideSceneFixture.h"
#include "engine/scene/Scene.h"
#include "ui/GameNavigator.h"

// A game screen leaves through the navigator it was handed, wherever it stands in the tree;
// the leave handler is only for a screen that has none.
namespace {

struct CountingNavigator : GameNavigator {
    int returns = 0;
    void returnToTitle() override { ++returns; }
};

template <class Screen>
qe::Scene* sceneHolding(GameNavigator& navigator) {
    qe::Scene* scene = qe::Scene::create();
    scene->addChild(Screen::create(&navigator));
    return scene;
}

}  // namespace

class BlocksNavigator : public BlocksSceneFixture {};
class SlideNavigator : public SlideSceneFixture {};

TEST_F(BlocksNavigator, LeavingGoesToTheNavigatorAndNotTheHandler) {
    // The screen gets this object's address, so it is declared ahead of the launch and lives until
    // the test body ends.
    CountingNavigator navigator;
    ASSERT_NO_FATAL_FAILURE(launch([&navigator] { return sceneHolding<GorvanScene>(navigator); }));
    backend.frames(1);
    GorvanScene* screen = runningLayer<GorvanScene>();
    ASSERT_NE(screen, nullptr);
    screen->loadMapMode('o', 1);
    backend.advance(1.2);
    screen->deviceBackPressed();
    EXPECT_EQ(navigator.returns, 1);
    EXPECT_EQ(leaves, 0);
}

TEST_F(SlideNavigator, LeavingGoesToTheNavigatorAndNotTheHandler) {
    // Stored before the launch, so the value is already there when the screen is created and loads
    // its map.
    qe::UserDefault::getInstance().setIntegerForKey(kTutorialKey, 3);
    CountingNavigator navigator;
    ASSERT_NO_FATAL_FAILURE(launch([&navigator] { return sceneHolding<DragDragScene>(navigator); }, kSeed));
    backend.frames(1);
    DragDragScene* screen = runningLayer<DragDragScene>();
    ASSERT_NE(screen, nullptr);
    seconds(2);
    screen->loadMap(false);
    seconds(1);
    screen->deviceBackPressed();
    EXPECT_EQ(navigator.returns, 1);
    EXPECT_EQ(leaves, 0);
}
