/*
 * Tests how the play area is fitted into a window, then how GameApp launches, pauses, resumes and
 * is replaced. The fit tests set a frame size on the Director, apply the design resolution and
 * read back the area, the policy and the visible size. The app tests first put a temporary
 * profile, the test assets, a TestHost and a recording audio engine into the process-wide
 * singletons, because a launch reads them at once. Most then launch through a HeadlessBackend and
 * inspect those singletons, so state left by an earlier launch has to be reset wherever a test
 * launches more than once.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "menu/GorvanTitle.h"
#include "engine/scene/MenuItemSprite.h"
#include "app/NativeEntry.h"
#include "app/ScreenFit.h"
#include "app/RunTeardown.h"
#include "app/VLInterface.h"
#include "data/CollectionDB.h"
#include "engine/backend/null/HeadlessBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/runtime/AudioEngine.h"
#include "engine/runtime/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/runtime/RecordingAudio.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "host/TestHost.h"

namespace fs = std::filesystem;

namespace {

TEST(ScreenFitTest, LongOverShortUpToOnePointFourKeepsTheHeight) {
    using qe::ResolutionPolicy;
    // The ratio is the long side over the short one, so 1000 x 1400 and 1400 x 1000 both give 1.4
    // and keep the height. The limit itself is included: 1401 / 1000 = 1.401 is the first case
    // beyond it.
    const struct {
        float width, height;
        ResolutionPolicy policy;
    } cases[] = {
        {1536, 2048, ResolutionPolicy::FIXED_HEIGHT},  // 1.33
        {1000, 1400, ResolutionPolicy::FIXED_HEIGHT},  // exactly 1.4
        {1400, 1000, ResolutionPolicy::FIXED_HEIGHT},  // 1.4 held sideways
        {1000, 1401, ResolutionPolicy::FIXED_WIDTH},
        {1080, 1920, ResolutionPolicy::FIXED_WIDTH},   // 1.78
        {1920, 1080, ResolutionPolicy::FIXED_WIDTH},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitPolicyFor(qe::Size(c.width, c.height)), c.policy) << c.width << " x " << c.height;
}

// The window holds a portrait play area from 3 : 4 to 9 : 19.5, centred; the fit rule
// applies to that area.
TEST(ScreenFitTest, AnyWindowShapeHoldsACentredPortraitPlayArea) {
    using qe::ResolutionPolicy;
    // A window wider than 3 : 4 keeps its full height: 1280 x 720 gives a width of 720 * 3 / 4 =
    // 540 and a left bar of (1280 - 540) / 2 = 370. One taller than 9 : 19.5 keeps its full width:
    // 400 x 1000 gives a height of 400 * 19.5 / 9 = 866.7, taken as 867, and a lower bar of 66.
    const struct {
        float width, height;
        qe::Rect area;
        ResolutionPolicy policy;
    } cases[] = {
        {972, 1728, {0, 0, 972, 1728}, ResolutionPolicy::FIXED_WIDTH},      // the default 9 : 16
        {400, 700, {0, 0, 400, 700}, ResolutionPolicy::FIXED_WIDTH},
        {1536, 2048, {0, 0, 1536, 2048}, ResolutionPolicy::FIXED_HEIGHT},   // exactly 3 : 4
        {1280, 720, {370, 0, 540, 720}, ResolutionPolicy::FIXED_HEIGHT},
        {1100, 720, {280, 0, 540, 720}, ResolutionPolicy::FIXED_HEIGHT},
        {1000, 1000, {125, 0, 750, 1000}, ResolutionPolicy::FIXED_HEIGHT},
        {2560, 1440, {740, 0, 1080, 1440}, ResolutionPolicy::FIXED_HEIGHT},
        {400, 1000, {0, 66, 400, 867}, ResolutionPolicy::FIXED_WIDTH},     // taller than 9 : 19.5
    };
    qe::Director* director = qe::Director::getInstance();
    for (const auto& c : cases) {
        // The frame size has to be set first, since the design resolution is worked out from it.
        director->setFrameSize(c.width, c.height);
        applyDesignResolution();
        const qe::Rect area = director->getPlayAreaInPixels();
        EXPECT_EQ(area, c.area) << c.width << " x " << c.height << ": " << area.origin.x << ", " << area.origin.y
                                << " " << area.size.width << " x " << area.size.height;
        EXPECT_EQ(director->getResolutionPolicy(), c.policy) << c.width << " x " << c.height;
        const qe::Size visible = director->getVisibleSize();
        // The game's layouts need the whole design width; landscape windows used to crop it.
        EXPECT_GE(visible.width, kDesignWidth - 0.5f) << c.width << " x " << c.height;
        // A touch at the area's centre lands on the centre of what is visible.
        const qe::Vec2 centre = director->convertWindowToWorld(
            {area.getMidX(), c.height - area.getMidY()});
        // The area counts y from the bottom and the touch counts it from the top, hence the
        // subtraction above. For 400 x 1000 the area's middle is at 66 + 433.5 = 499.5, which is
        // 500.5 from the top.
        EXPECT_NEAR(centre.x, visible.width / 2, 0.5f) << c.width << " x " << c.height;
        EXPECT_NEAR(centre.y, visible.height / 2, 0.5f) << c.width << " x " << c.height;
    }
    // The Director outlives the test, and without the reset the last frame size would carry over
    // into the next one.
    qe::Director::reset();
}

// The scenes were laid out for the launch shape: a resize scales the play area and moves
// the bars, never changes what is visible.
TEST(ScreenFitTest, AResizeKeepsThePlayAreaShapeAndTheVisibleSize) {
    const qe::Size starts[] = {{972, 1728}, {400, 700}, {1280, 720}, {1000, 1000}, {2560, 1440}};
    const qe::Size resizes[] = {{400, 700}, {1280, 720}, {1000, 1000}, {2560, 1440}, {972, 1728}};
    qe::Director* director = qe::Director::getInstance();
    for (const qe::Size& start : starts) {
        director->setFrameSize(start.width, start.height);
        // Applied once per start. The resizes below go through setFrameSize alone, so the Director
        // itself has to hold on to the shape and the policy.
        applyDesignResolution();
        const qe::Size visible = director->getVisibleSize();
        const qe::ResolutionPolicy policy = director->getResolutionPolicy();
        // The resizes follow one another without a reset, so an error that builds up from one size
        // to the next would show as well.
        for (const qe::Size& size : resizes) {
            director->setFrameSize(size.width, size.height);
            const qe::Rect area = director->getPlayAreaInPixels();
            const std::string what = std::to_string(int(start.width)) + "x" + std::to_string(int(start.height)) +
                                     " -> " + std::to_string(int(size.width)) + "x" + std::to_string(int(size.height));
            EXPECT_EQ(director->getResolutionPolicy(), policy) << what;
            // The tolerance leaves room for an area in whole pixels. A 9 : 16 area in a 1000 x
            // 1000 window would be 562.5 wide; at 563 the visible height becomes 960 * 1000 / 563
            // = 1705.2 instead of 1706.7.
            EXPECT_NEAR(director->getVisibleSize().width, visible.width, 2) << what;
            EXPECT_NEAR(director->getVisibleSize().height, visible.height, 2) << what;
            // As large as fits: it touches two opposite sides, centred between the other two.
            const bool fullWidth = area.size.width == size.width, fullHeight = area.size.height == size.height;
            EXPECT_TRUE(fullWidth || fullHeight) << what;
            EXPECT_NEAR(area.getMidX(), size.width / 2, 0.5f) << what;
            EXPECT_NEAR(area.getMidY(), size.height / 2, 0.5f) << what;
        }
    }
    qe::Director::reset();
}

class GameAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile = fs::temp_directory_path() /
                  ("quirnel-app-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::remove_all(profile);
        // The directory was just removed, so each test starts without stored settings.
        qe::UserDefault::getInstance().open(profile.string());
        qe::FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_ASSETS);
        // The fixture shares ownership of the host and the audio with the singletons, so tests can
        // script answers and read the recorded calls.
        host = std::make_shared<TestHost>();
        VLInterface::setHostChannel(host);
        audio = std::make_shared<qe::RecordingAudio>();
        qe::AudioEngine::setInstance(audio);
    }
    void TearDown() override {
        // This closes the profile and lets go of the host and the audio, so it has to come before
        // the directory is deleted.
        endGameProcess();
        fs::remove_all(profile);
    }
    // Only the operation names, in call order, which is all that the order checks below compare.
    std::vector<std::string> audioOps() const {
        std::vector<std::string> ops;
        for (const qe::AudioCall& call : audio->calls()) ops.push_back(call.op);
        return ops;
    }
    fs::path profile;
    std::shared_ptr<TestHost> host;
    std::shared_ptr<qe::RecordingAudio> audio;
};

TEST_F(GameAppTest, LaunchSetsUpTheViewAndShowsAFirstScene) {
    qe::Director* director = qe::Director::getInstance();
    director->setFrameSize(1536, 2048);
    // Switched on beforehand so that the check for false further down proves that the launch
    // switches it off.
    director->setDisplayStats(true);
    GameApp app;
    app.initGLContextAttrs();
    ASSERT_TRUE(app.applicationDidFinishLaunching());

    ASSERT_NE(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getOpenGLView()->getViewName(), "QVGorvan1.0");
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(director->getDesignResolutionSize(), qe::Size(960, 1706));
    // 2048 / 1536 = 1.33 lies below the limit of 1.4, so the height is kept.
    EXPECT_EQ(director->getResolutionPolicy(), qe::ResolutionPolicy::FIXED_HEIGHT);
    ASSERT_NE(director->getRunningScene(), nullptr);
    ASSERT_FALSE(host->calls().empty());
    EXPECT_EQ(host->calls()[0].method, "getIsFirstOpen");

    // The record store preloaded the sound effects.
    bool preloaded = false;
    // The whole record is searched, so the test does not depend on where in the launch the preload
    // happens.
    for (const qe::AudioCall& call : audio->calls()) preloaded |= call.op == "preloadEffect" && call.file == "buttonPress.mp3";
    EXPECT_TRUE(preloaded);

    // Both sheets are loaded, and the first scene draws cells from them.
    EXPECT_NE(qe::SpriteFrameCache::getInstance()->getSpriteFrameByName("ortho1.png"), nullptr);
    EXPECT_NE(qe::SpriteFrameCache::getInstance()->getSpriteFrameByName("driftyArrow.png"), nullptr);
    // Not a first start: the title comes first, its cards drawn from the sheets.
    qe::Node* layer = director->getRunningScene()->getChildren().at(0);
    ASSERT_EQ(layer, GorvanTitle::getInstance());
    auto* card = static_cast<qe::Node*>(GorvanTitle::getInstance()->getMainItem(GorvanTitle::kHexagons)->getNormalImage());
    bool preview = false;
    // The cast yields null for children that are not sprites, and those are passed over.
    for (qe::Node* child : card->getChildren())
        if (auto* sprite = dynamic_cast<qe::Sprite*>(child)) preview |= sprite->getSpriteFrameName() == "titlePreview2.png";
    EXPECT_TRUE(preview);

    const qe::GLContextAttrs attrs = qe::GLView::getGLContextAttrs();
    // Only the sum is checked, so any split of the 32 bits over the four channels would pass.
    EXPECT_EQ(attrs.redBits + attrs.greenBits + attrs.blueBits + attrs.alphaBits, 32);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_EQ(attrs.multisamplingCount, 0);
}

TEST_F(GameAppTest, ContentVersionBecomesTwo) {
    qe::UserDefault& settings = qe::UserDefault::getInstance();
    // -1 stands for no stored value and has to come first, as each round leaves a 2 in the profile
    // that all rounds share.
    for (int stored : {-1, 0, 1, 2}) {
        SCOPED_TRACE(stored);
        qe::Director::reset();
        if (stored >= 0) settings.setIntegerForKey(GameApp::kVersionKey, stored);
        GameApp app;
        qe::HeadlessBackend backend;
        ASSERT_TRUE(backend.launch(app));
        // The default of -5 makes a missing key fail rather than look like a stored version.
        EXPECT_EQ(settings.getIntegerForKey(GameApp::kVersionKey, -5), 2);
    }
}

TEST_F(GameAppTest, SeedReplacesTheClockForRand) {
    // Launch itself draws from rand (the first screens are built); the same seed draws the same.
    auto nextAfterLaunch = [](unsigned seed) {
        qe::Director::reset();
        // The title is a singleton. One kept from the previous launch would not be built again, so
        // the two launches could take different numbers of draws from rand.
        GorvanTitle::purgeInstance();
        // Each launch starts from the same rand state. If the seed were ignored, 77 and 78 would
        // give the same next number and the last check would fail.
        std::srand(1);
        GameApp app(GameApp::Options{seed, nullptr});
        qe::HeadlessBackend backend;
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and cannot stand
        // in a lambda that returns one.
        EXPECT_TRUE(backend.launch(app));
        return std::rand();
    };
    const int first = nextAfterLaunch(77);
    EXPECT_EQ(nextAfterLaunch(77), first);
    EXPECT_NE(nextAfterLaunch(78), first);
}

// Without a seed each launch takes the time, so the shared engine's draws differ between
// launches; a seed makes them repeat.
TEST_F(GameAppTest, TheSharedRandomEngineFollowsTheSeedOrTheClock) {
    auto firstDraw = [](std::optional<unsigned> seed, double clockStart) {
        qe::Director::reset();
        qe::Clock::getInstance().setVirtual(clockStart);
        // Puts the engine into one known state before each launch. If a launch left it alone, the
        // two unseeded draws would be equal and the first check would fail.
        qe::seedSharedRandomEngine(5489u);
        GameApp app(GameApp::Options{seed, nullptr});
        qe::HeadlessBackend backend;
        EXPECT_TRUE(backend.launch(app));
        // The draw is taken right after the launch, before the reset can touch anything.
        const auto draw = qe::sharedRandomEngine()();
        qe::Director::reset();
        return draw;
    };
    // Without a seed, one second between the launches is enough to change the draw; with seed 77,
    // clocks far apart give the same one.
    EXPECT_NE(firstDraw(std::nullopt, 1.8e9), firstDraw(std::nullopt, 1.8e9 + 1));
    EXPECT_EQ(firstDraw(77, 1.8e9), firstDraw(77, 1.9e9));
    qe::Clock::getInstance().setReal();
}

TEST_F(GameAppTest, FirstSceneOptionGetsTheFirstStartAnswer) {
    // The launch itself asks this question, so the answer has to be set before it.
    host->answerBoolean("getIsFirstOpen", true);
    std::vector<bool> asked;
    qe::Scene* shown = nullptr;
    GameApp app(GameApp::Options{std::nullopt, [&](bool firstOpen) {
                                     // Each call adds an entry, so comparing with a single true
                                     // also proves that the function ran exactly once.
                                     asked.push_back(firstOpen);
                                     return shown = qe::Scene::create();
                                 }});
    qe::HeadlessBackend backend;
    ASSERT_TRUE(backend.launch(app));
    EXPECT_EQ(asked, std::vector<bool>{true});
    EXPECT_EQ(qe::Director::getInstance()->getRunningScene(), shown);
}

TEST_F(GameAppTest, ForegroundDeliversReenterBeforeSoundResumes) {
    GameApp app;
    qe::HeadlessBackend backend;
    ASSERT_TRUE(backend.launch(app));
    qe::Director* director = qe::Director::getInstance();

    std::vector<std::string> opsAtReenter;
    bool animatingAtReenter = false;
    // The listener copies the audio record at the moment of the event. Had the sound resumed
    // first, the copy would hold four operations instead of the two pauses.
    auto* listener = qe::EventListenerCustom::create(GameApp::kReenterEvent, [&](qe::EventCustom*) {
        opsAtReenter = audioOps();
        animatingAtReenter = director->isAnimating();
    });
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    // Drops what the launch recorded, so the lists below start with the pause.
    audio->clear();
    backend.enterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(audioOps(), (std::vector<std::string>{"pauseBackgroundMusic", "pauseAllEffects"}));
    const double before = director->getTotalTime();
    backend.advance(1);
    EXPECT_EQ(director->getTotalTime(), before) << "no frames run in the background";

    backend.enterForeground();
    EXPECT_TRUE(animatingAtReenter);
    EXPECT_EQ(opsAtReenter, (std::vector<std::string>{"pauseBackgroundMusic", "pauseAllEffects"}));
    EXPECT_EQ(audioOps(), (std::vector<std::string>{"pauseBackgroundMusic", "pauseAllEffects",
                                                    "resumeBackgroundMusic", "resumeAllEffects"}));
}

TEST_F(GameAppTest, NewEntryReplacesTheHeldAppAndEndsItsAudio) {
    GameApp& first = quirnelNativeEntry();
    EXPECT_EQ(quirnelApp(), &first);
    EXPECT_EQ(qe::Application::getInstance(), &first);
    // Leaves only what the replacement records.
    audio->clear();
    // From here on `first` refers to a destroyed app, so only `second` may be used.
    GameApp& second = quirnelNativeEntry();
    EXPECT_EQ(quirnelApp(), &second);
    // The new app has to be the registered one although the old one was destroyed during the same
    // call.
    EXPECT_EQ(qe::Application::getInstance(), &second);
    EXPECT_EQ(audioOps(), std::vector<std::string>{"end"}) << "the first app was destroyed";
    quirnelNativeExit();
    EXPECT_EQ(quirnelApp(), nullptr);
    // Each destroyed app adds one "end", the second one through the exit call.
    EXPECT_EQ(audioOps(), (std::vector<std::string>{"end", "end"}));
}

}  // namespace
