#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/event/EventDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"

using namespace qe;

namespace {

constexpr float kFrame = 1.0f / 60;

// A still screen like the title's: a backdrop, a sprite, a label, and the two timers that
// fire without changing anything on screen most of the time.
class RedrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_ASSETS);
        director = Director::getInstance();
        scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(40, 60, 90, 255)));
        sprite = Sprite::createWithTexture(Texture2D::createWithPixels(4, 4, std::vector<uint8_t>(64, 200)));
        sprite->setPosition(100, 100);
        scene->addChild(sprite);
        label = Label::createWithTTF("1:00", "fonts/TitilliumWeb-Bold.ttf", 40);
        ASSERT_NE(label, nullptr);
        scene->addChild(label);
        scene->schedule([this](float) { label->setString(clockText); }, 1.0f, "TI_BANU");
        scene->schedule([](float) {}, 60.0f, "MINUTE_COUNTER");
        director->runWithScene(scene);
        settle();
    }
    void TearDown() override {
        Director::reset();
        FileUtils::getInstance().setAssetRoot("");
    }
    // Runs a frame and, as the window does, presents it when it is stale.
    bool frameRedraws() {
        director->mainLoop(kFrame);
        const bool stale = director->needsRedraw();
        if (stale) director->didPresent();
        return stale;
    }
    void settle() {
        for (int i = 0; i < 3; ++i) frameRedraws();
    }
    int redrawsIn(int frames) {
        int count = 0;
        for (int i = 0; i < frames; ++i) count += frameRedraws();
        return count;
    }

    Director* director = nullptr;
    Scene* scene = nullptr;
    Sprite* sprite = nullptr;
    Label* label = nullptr;
    std::string clockText = "1:00";
};

TEST_F(RedrawTest, AStillSceneAsksForNoRedrawAndRestsUntilItsNextTimer) {
    EXPECT_EQ(redrawsIn(150), 0) << "timers fired but changed nothing";
    const double rest = director->secondsUntilNextWork();
    EXPECT_GT(rest, 0.0);
    EXPECT_LE(rest, 1.0);
    scene->unscheduleAllCallbacks();
    EXPECT_TRUE(std::isinf(director->secondsUntilNextWork())) << "only input can change it now";
}

// Each change is made to a settled screen; the frame after it must be drawn, and once that
// frame is shown the screen is still again (when nothing keeps running).
TEST_F(RedrawTest, ChangesOnScreenInputAndResizeEachAskForARedraw) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a running action", [&] { sprite->runAction(MoveBy::create(0.2f, Vec2(30, 0))); }},
        {"a timer moves a node", [&] { scene->scheduleOnce([&](float) { sprite->setPositionY(300); }, 0.1f, "move"); }},
        {"a timer changes a label's text", [&] { clockText = "0:59"; }},
        {"a colour", [&] { sprite->setColor(Color3B(255, 0, 0)); }},
        {"hiding a node", [&] { sprite->setVisible(false); }},
        {"a tap nobody hears",
         [&] {
             director->getEventDispatcher()->touchBegan(Vec2(5, 5));
             director->getEventDispatcher()->touchEnded(Vec2(5, 5));
         }},
        {"the back key", [&] { director->getEventDispatcher()->dispatchKey(KeyCode::Back, true); }},
        {"a resize", [&] { director->setFrameSize(720, 1280); }},
        {"the window asks", [&] { director->requestRedraw(); }},
        {"another scene", [&] { director->replaceScene(Scene::create()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settle();
        ASSERT_EQ(redrawsIn(5), 0);
        c.change();
        // A timer's change shows within its second; other changes in the next frame.
        EXPECT_GT(redrawsIn(61), 0);
        EXPECT_EQ(redrawsIn(30), 0) << "still again once the change is shown";
    }
}

TEST_F(RedrawTest, RunningActionsAndPerFrameUpdatesNeedFramesUntilTheyStop) {
    sprite->runAction(Sequence::create({DelayTime::create(0.1f), FadeOut::create(0.1f)}));
    EXPECT_EQ(director->secondsUntilNextWork(), 0.0);
    EXPECT_GE(redrawsIn(20), 6) << "every frame of the fade is drawn";
    EXPECT_GT(director->secondsUntilNextWork(), 0.0);

    sprite->scheduleUpdate();
    EXPECT_EQ(director->secondsUntilNextWork(), 0.0);
    sprite->pause();
    EXPECT_GT(director->secondsUntilNextWork(), 0.0) << "a paused node does not keep the window awake";
}

// The title keeps screens built but hidden, and a scroll view: neither may keep a still
// window awake, yet both still move once frames run.
TEST_F(RedrawTest, HiddenAnimationsAndAStillScrollViewLeaveTheWindowAsleep) {
    Node* hidden = Node::create();
    hidden->setVisible(false);
    scene->addChild(hidden);
    Sprite* hand = Sprite::createWithTexture(Texture2D::createWithPixels(4, 4, std::vector<uint8_t>(64, 90)));
    hidden->addChild(hand);
    hand->runAction(RepeatForever::create(MoveBy::create(1.0f, Vec2(10, 0))));
    ScrollView* view = ScrollView::create(Size(200, 200));
    view->setContentSize(Size(200, 800));
    scene->addChild(view);
    settle();
    EXPECT_GT(director->secondsUntilNextWork(), 0.0);
    redrawsIn(30);
    EXPECT_GT(hand->getPositionX(), 0.0f) << "hidden actions still step in the frames that run";

    // A drag, then a flick's glide and its bounce back, run frame by frame until they end.
    EventDispatcher* input = director->getEventDispatcher();
    input->touchBegan(Vec2(100, 100));
    EXPECT_EQ(director->secondsUntilNextWork(), 0.0) << "a drag";
    for (int i = 1; i <= 5; ++i) {
        input->touchMoved(Vec2(100, 100 + 40.0f * float(i)));
        director->mainLoop(kFrame);
    }
    input->touchEnded(Vec2(100, 300));
    EXPECT_EQ(director->secondsUntilNextWork(), 0.0) << "the glide";
    redrawsIn(120);
    EXPECT_GT(director->secondsUntilNextWork(), 0.0) << "still again";

    hidden->setVisible(true);
    EXPECT_EQ(director->secondsUntilNextWork(), 0.0) << "the same action, shown";
}

}  // namespace
