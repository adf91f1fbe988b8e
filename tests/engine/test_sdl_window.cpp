/*
 * Exercises a real SDL window and its frame loop without a display, by queueing synthetic events
 * and checking what the game receives and what gets presented. The fixture opens a hidden 90 × 160
 * window, equal to the game's design size, so one design unit is one pixel until a test resizes
 * it. Tests queue events first and then call frame(), which handles them; results appear in the
 * app's counters, listener callbacks, hooks or the presented-frame count. The Director is shared
 * by the whole process, so the fixture resets it around each test. The window size test at the end
 * needs no window.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "test_sdl_canvas.h"

namespace qe {
namespace {

namespace fs = std::filesystem;

// Opaque, so the colour read back from the window does not depend on what was cleared beneath it.
constexpr Color4B kGreen(0, 200, 0, 255);

// A one-screen game: a green layer over the whole design area; counts lifecycle calls.
class GreenApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        director->setDesignResolutionSize(90, 160, ResolutionPolicy::FIXED_WIDTH);
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(kGreen, 90, 160));
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }
    int backgrounds = 0, foregrounds = 0;
};

// The dummy video driver gives real windows (memory framebuffers) and the software renderer
// without a display, and loads no GL libraries.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its video driver when video starts, so this has to be set before open().
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Director::reset();
        SdlBackend::Options options;
        options.windowWidth = 90;
        options.windowHeight = 160;
        options.hidden = true;
        options.sound = false;
        options.vsync = false;
        backend = std::make_unique<SdlBackend>(options);
        // Skipping or failing here keeps the test body from running, but TearDown still runs, so
        // it has to work with a backend that was never opened or launched.
        if (!backend->open()) GTEST_SKIP() << "no video driver: " << SDL_GetError();
        ASSERT_TRUE(backend->launch(app));
    }
    void TearDown() override {
        // The backend goes first, while the app and the Director it worked with still exist. The
        // driver variable is cleared last, so later tests in the process do not inherit it.
        backend.reset();
        Director::reset();
        unsetenv("SDL_VIDEODRIVER");
    }
    void push(Uint8 windowEvent) {
        // SDL copies the event into its queue, so a local is enough. The rest stays zero: a size
        // change pushed this way carries no dimensions.
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        e.window.windowID = SDL_GetWindowID(backend->getWindow());
        SDL_PushEvent(&e);
    }

    GreenApp app;
    std::unique_ptr<SdlBackend> backend;
};

TEST_F(SdlWindowTest, DrawsTheRunningSceneAndSavesWhatTheWindowShows) {
    const fs::path file = fs::temp_directory_path() / ("qe_window_" + std::to_string(::getpid()) + ".png");
    bool saved = false;
    // The hook runs within frame(), so if it is never called, saved stays false and the check
    // below fails.
    backend->setOnFrame([&] { saved = backend->saveWindowScreenshot(file.string()); });
    ASSERT_TRUE(backend->frame());
    ASSERT_TRUE(saved) << SDL_GetError();
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr);
    // RGBA32 means bytes in the order R, G, B, A on either endianness, which lets the pixel be
    // read by index.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(image->w, 90);
    EXPECT_EQ(image->h, 160);
    // The centre pixel: row 80 of 160, column 45 of 90. Rows are stepped by pitch because they may
    // be padded beyond 90 × 4 = 360 bytes.
    const auto* p = static_cast<const Uint8*>(image->pixels) + 80 * image->pitch + 45 * 4;
    EXPECT_TRUE(sameColor(Color4B(p[0], p[1], p[2], p[3]), kGreen));
    SDL_FreeSurface(image);
    fs::remove(file);
    EXPECT_GT(Director::getInstance()->getTotalTime(), 0.0);
}

TEST_F(SdlWindowTest, ResizeSetsTheFrameSizeAndCallsTheFitHook) {
    int hookW = 0, hookH = 0;
    backend->setOnResize([&](int w, int h) {
        hookW = w;
        hookH = h;
    });
    SDL_SetWindowSize(backend->getWindow(), 180, 320);
    push(SDL_WINDOWEVENT_SIZE_CHANGED);
    ASSERT_TRUE(backend->frame());
    EXPECT_EQ(hookW, 180);
    EXPECT_EQ(hookH, 320);
    EXPECT_EQ(Director::getInstance()->getFrameSize(), Size(180, 320));
    // 180 pixels across 90 design units gives a scale of 2.
    EXPECT_FLOAT_EQ(Director::getInstance()->getContentScaleX(), 2.0f);
}

// A focus loss counts only after the window had focus (Xvfb never gives it); minimising is
// always going away; each change is reported once.
TEST_F(SdlWindowTest, FocusAndMinimiseDriveBackgroundAndForeground) {
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    backend->frame();
    EXPECT_EQ(app.backgrounds, 0);
    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    // Losing focus and being minimised within one frame must count as a single move to the
    // background.
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    push(SDL_WINDOWEVENT_MINIMIZED);
    backend->frame();
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 0);
    // Likewise, restoring and regaining focus together must bring the app forward once.
    push(SDL_WINDOWEVENT_RESTORED);
    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    backend->frame();
    EXPECT_EQ(app.foregrounds, 1);
}

TEST_F(SdlWindowTest, ClosingTheWindowOrEndingTheDirectorStopsTheLoop) {
    // Shows that the loop was willing to continue, so the false below is due to the quit event.
    EXPECT_TRUE(backend->frame());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(backend->frame());
    Director::getInstance()->end();
    EXPECT_EQ(backend->run(), 0) << "an ended director stops a fresh run at once";
}

// Mouse and keys pushed into SDL's queue reach the game's listeners on the next frame.
TEST_F(SdlWindowTest, InputReachesTheGameThroughTheLoop) {
    std::vector<std::string> heard;
    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&](Touch* t, Event*) {
        heard.push_back("began " + std::to_string(int(t->getLocation().x)) + "," + std::to_string(int(t->getLocation().y)));
        return true;
    };
    touch->onTouchEnded = [&](Touch*, Event*) { heard.push_back("ended"); };
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode k, Event*) { heard.push_back(k == KeyCode::Back ? "back" : "other"); };
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(touch, 1);
    dispatcher->addEventListenerWithFixedPriority(keys, 1);

    const Uint32 window = SDL_GetWindowID(backend->getWindow());
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.windowID = window;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 45;
    down.button.y = 150;  // 10 above the bottom of the 160-high window
    // The release copies the press, so it happens at the same point and in the same window.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.windowID = window;
    escape.key.keysym.sym = SDLK_ESCAPE;
    for (SDL_Event* e : {&down, &up, &escape}) SDL_PushEvent(e);
    ASSERT_TRUE(backend->frame());
    // SDL counts y from the top and the game from the bottom: 160 - 150 = 10. The exact list also
    // fixes the order and rules out extra callbacks.
    EXPECT_EQ(heard, (std::vector<std::string>{"began 45,10", "ended", "back"}));
}

// A still window presents its first frame and then nothing, and rests instead of spinning;
// an exposed window, input or a resize is presented again.
TEST_F(SdlWindowTest, AStillWindowPresentsOnlyWhatChanged) {
    // frame() still returns true when it has nothing to present; false is kept for stopping.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(backend->frame());
    EXPECT_EQ(backend->presentedFrames(), 1u);
    push(SDL_WINDOWEVENT_EXPOSED);
    backend->rest();  // the pushed event ends the rest at once
    ASSERT_TRUE(backend->frame());
    EXPECT_EQ(backend->presentedFrames(), 2u);

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.windowID = SDL_GetWindowID(backend->getWindow());
    down.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&down);
    ASSERT_TRUE(backend->frame());
    EXPECT_EQ(backend->presentedFrames(), 3u);

    SDL_SetWindowSize(backend->getWindow(), 180, 320);
    push(SDL_WINDOWEVENT_SIZE_CHANGED);
    ASSERT_TRUE(backend->frame());
    // The second frame after the resize must add nothing, so the count rises by one, from 3 to 4.
    ASSERT_TRUE(backend->frame());
    EXPECT_EQ(backend->presentedFrames(), 4u);
}

TEST(SdlWindowSize, DefaultIsPortraitNineBySixteenWithinTheDisplay) {
    struct Case {
        int usableW, usableH, wantW, wantH;
    };
    // Height starts at 0.9 of the usable height and width follows at 9:16: 1040 gives 936, then
    // 526.5, rounded to 527. In the last case 1800 high would need 1012 across, so width is held
    // to the full 400 and height becomes 400 × 16 / 9, about 711.
    for (const Case& c : {Case{1920, 1040, 527, 936}, Case{1080, 1920, 972, 1728}, Case{400, 2000, 400, 711}}) {
        int w = 0, h = 0;
        SdlBackend::defaultWindowSize(c.usableW, c.usableH, 0.9f, w, h);
        EXPECT_EQ(w, c.wantW) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(h, c.wantH) << c.usableW << "x" << c.usableH;
        EXPECT_LE(w, c.usableW);
        EXPECT_LE(h, c.usableH);
    }
}

}  // namespace
}  // namespace qe
