/*
 * Tests how a window's place, size and fullscreen flag are remembered and corrected. The first
 * test is plain arithmetic: it hands saved rectangles and made-up screens to keepOnScreen. The
 * others open hidden SdlBackend windows on SDL's dummy driver, with UserDefault as the store that
 * carries the record from one backend to the next. They close one window before opening another,
 * and what the later window shows tells what was stored and what was overridden.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/WindowState.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/UserDefault.h"

namespace qe {
namespace {

namespace fs = std::filesystem;

TEST(WindowStateTest, KeepsTheWindowOnAScreenThatExists) {
    // The second screen spans x 1920 to 3200 and is 50 shorter, so the limits depend on the
    // screen: a 540 wide window at 3000 would end at 3540 and moves to 3200 - 540 = 2660. A lost
    // window is centred on the first screen, at (1920 - 540) / 2 = 690 and (1050 - 960) / 2 = 45.
    // That includes the one at y -500, although its lower part would still show.
    const std::vector<Rect> displays = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1000}};
    const struct {
        const char* what;
        WindowState saved, expected;
    } cases[] = {
        {"on the first screen", {100, 50, 540, 960, false}, {100, 50, 540, 960, false}},
        {"on the second screen", {2000, 20, 540, 960, true}, {2000, 20, 540, 960, true}},
        {"across both screens", {1800, 10, 540, 960, false}, {1800, 10, 540, 960, false}},
        {"hanging off the right of the last screen", {3000, 10, 540, 960, false}, {2660, 10, 540, 960, false}},
        {"hanging off the bottom", {100, 400, 540, 960, false}, {100, 90, 540, 960, false}},
        {"below the second screen's shorter bottom", {2000, 100, 540, 960, false}, {2000, 40, 540, 960, false}},
        {"the full height, a title bar lower", {0, 46, 1280, 1050, false}, {0, 0, 1280, 1050, false}},
        {"on a screen unplugged since", {4000, 100, 540, 960, false}, {690, 45, 540, 960, false}},
        {"title bar above every screen", {100, -500, 540, 960, false}, {690, 45, 540, 960, false}},
        {"taller than its screen", {100, 0, 540, 2000, false}, {100, 0, 540, 1050, false}},
    };
    for (const auto& c : cases) {
        WindowState state = c.saved;
        state.keepOnScreen(displays);
        EXPECT_EQ(state.x, c.expected.x) << c.what;
        EXPECT_EQ(state.y, c.expected.y) << c.what;
        EXPECT_EQ(state.width, c.expected.width) << c.what;
        EXPECT_EQ(state.height, c.expected.height) << c.what;
        EXPECT_EQ(state.fullscreen, c.expected.fullscreen) << c.what;
    }
}

// Real windows of the dummy video driver, and a real settings store in a fresh profile.
class SdlWindowStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The process id keeps test processes that run at once out of each other's profile, and
        // the removal clears what an earlier process with the same id may have left.
        profile = fs::temp_directory_path() / ("qe_window_state_" + std::to_string(::getpid()));
        fs::remove_all(profile);
        ASSERT_TRUE(UserDefault::getInstance().open(profile.string()));
    }
    void TearDown() override {
        Director::reset();
        // The store is closed before its folder is deleted, so no open database is left on removed
        // files.
        UserDefault::getInstance().close();
        fs::remove_all(profile);
        unsetenv("SDL_VIDEODRIVER");
    }
    // Zero for both means that no size is asked for, so the stored one applies. Null means the
    // backend did not open: the first call in a test then skips, later calls assert.
    std::unique_ptr<SdlBackend> openWindow(int width = 0, int height = 0) {
        SdlBackend::Options options;
        options.windowWidth = width;
        options.windowHeight = height;
        options.hidden = true;
        options.sound = false;
        options.vsync = false;
        options.keepWindowState = true;
        auto backend = std::make_unique<SdlBackend>(options);
        if (!backend->open()) return nullptr;
        return backend;
    }
    fs::path profile;
};

TEST_F(SdlWindowStateTest, TheNextStartOpensTheWindowAsItWasLeft) {
    auto first = openWindow();
    if (!first) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    EXPECT_FALSE(WindowState::load(UserDefault::getInstance()).known()) << "a fresh profile has no window yet";
    // Place and size are set while still windowed, so the record has to hold them next to the
    // fullscreen flag.
    SDL_SetWindowPosition(first->getWindow(), 50, 60);
    SDL_SetWindowSize(first->getWindow(), 300, 500);
    first->toggleFullscreen();
    EXPECT_TRUE(first->isFullscreen());
    first->saveWindowState();
    first.reset();

    // A size asked for opens a window of that size even after a fullscreen game.
    auto sized = openWindow(200, 400);
    ASSERT_TRUE(sized);
    EXPECT_FALSE(sized->isFullscreen());
    sized.reset();

    // The sized window in between must not have replaced the record: this one still comes up
    // fullscreen, with 300 x 500 behind it.
    auto second = openWindow();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isFullscreen());
    const WindowState windowed = second->getWindowState();
    EXPECT_EQ(windowed.x, 50);
    EXPECT_EQ(windowed.y, 60);
    EXPECT_EQ(windowed.width, 300) << "the windowed size outlives fullscreen";
    EXPECT_EQ(windowed.height, 500);
    second->toggleFullscreen();
    EXPECT_FALSE(second->isFullscreen());
    second->saveWindowState();
    second.reset();

    // A size asked for on the command line wins over the stored one; the place still holds.
    auto third = openWindow(200, 400);
    ASSERT_TRUE(third);
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(third->getWindow(), &x, &y);
    SDL_GetWindowSize(third->getWindow(), &w, &h);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 400);
    EXPECT_FALSE(third->isFullscreen());
}

TEST_F(SdlWindowStateTest, ATinyStoredSizeOpensTheLeastUsableWindow) {
    // Written straight to the store, with no window that could limit the size first.
    WindowState{40, 30, 1, 1, false}.save(UserDefault::getInstance());
    auto backend = openWindow();
    if (!backend) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    int w = 0, h = 0;
    SDL_GetWindowSize(backend->getWindow(), &w, &h);
    EXPECT_EQ(w, WindowState::kMinWidth);
    EXPECT_EQ(h, WindowState::kMinHeight);
    SDL_GetWindowMinimumSize(backend->getWindow(), &w, &h);
    EXPECT_EQ(w, WindowState::kMinWidth) << "nor can the player shrink it further";
    EXPECT_EQ(h, WindowState::kMinHeight);
    backend.reset();

    // A small size asked for on purpose is still that size.
    auto asked = openWindow(100, 150);
    ASSERT_TRUE(asked);
    SDL_GetWindowSize(asked->getWindow(), &w, &h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 150);
}

}  // namespace
}  // namespace qe
