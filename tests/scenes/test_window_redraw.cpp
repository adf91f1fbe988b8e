/*
 * Runs the game in a window without a display and compares partial repainting with full
 * repainting. SetUp starts the backend and the game on a temporary profile and finds the running
 * GorvanScene; the test then moves a piece with touch events and steps the game through frames().
 * A per-frame callback waits for a frame that repainted only part of the window, and
 * differingPixels() then captures the window, draws the frame again and counts the pixels that
 * changed. The environment variable and the singletons are shared by the whole process, so
 * TearDown ends the game, deletes the profile and unsets the variable.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "app/RunTeardown.h"
#include "app/VLInterface.h"
#include "blocks/GorvanScene.h"
#include "blocks/GorvanTileSeq.h"
#include "data/CollectionDB.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/event/EventDispatcher.h"
#include "engine/runtime/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FileUtils.h"
#include "engine/runtime/RecordingAudio.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "host/TestHost.h"

namespace {

namespace fs = std::filesystem;

// A Blocks game in a real window on SDL's software renderer (the dummy video driver keeps the
// window's pixels in memory), which repaints only what changed between frames. While a piece
// is dragged over the board and dropped, the window must show exactly what a whole redraw
// of the same frame shows.
class WindowRedrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL chooses its video driver when video starts, so the variable has to be set before the
        // backend opens.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // mkdtemp replaces the X's in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/quirnel_window_XXXXXX";
        profile = mkdtemp(pattern);
        qe::UserDefault::getInstance().open(profile.string());
        qe::FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_ASSETS);
        VLInterface::setHostChannel(std::make_shared<TestHost>());
        qe::AudioEngine::setInstance(std::make_shared<qe::RecordingAudio>());
        CollectionDB::purgeSharedDB();
        qe::SdlBackend::Options options;
        options.windowWidth = 360;
        options.windowHeight = 640;
        options.hidden = true;
        options.sound = false;
        options.vsync = false;
        backend = std::make_unique<qe::SdlBackend>(options);
        // Skipping returns from SetUp and the test body does not run, but TearDown still does,
        // with app and scene null.
        if (!backend->open()) GTEST_SKIP() << "no video driver: " << SDL_GetError();
        GameApp::Options game;
        game.seed = 1234;
        game.firstScene = [](bool) { return GorvanScene::createSceneForMode('o', 1); };
        app = std::make_unique<GameApp>(game);
        ASSERT_TRUE(backend->launch(*app));
        frames(80);
        for (qe::Node* child : qe::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* layer = dynamic_cast<GorvanScene*>(child)) scene = layer;
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override {
        qe::Director* director = qe::Director::getInstance();
        // A touch still active at this point is cancelled while the backend and the game exist.
        if (director->getEventDispatcher()->isTouchActive()) director->getEventDispatcher()->touchCancelled();
        // The backend was launched on *app by reference, so it goes before the object it was
        // given.
        backend.reset();
        app.reset();
        endGameProcess();
        fs::remove_all(profile);
        unsetenv("SDL_VIDEODRIVER");
    }
    void frames(int n) {
        // A failed ASSERT leaves only this helper: the remaining frames are skipped and the caller
        // carries on.
        for (int i = 0; i < n; ++i) ASSERT_TRUE(backend->frame());
    }
    // What the window shows now against a whole redraw of the same frame in the same window,
    // in pixels that differ.
    int differingPixels() {
        const fs::path shown = profile / "shown.png", whole = profile / "whole.png";
        // The shown picture has to be saved first, because the redraw below paints over the same
        // window.
        if (!backend->saveWindowScreenshot(shown.string())) return -1;
        backend->getRenderer()->beginFrame();
        qe::Director::getInstance()->drawScene();
        if (!backend->saveWindowScreenshot(whole.string())) return -1;
        SDL_Surface* a = load(shown), *b = load(whole);
        int differing = -1;
        if (a && b && a->w == b->w && a->h == b->h) {
            differing = 0;
            for (int y = 0; y < a->h; ++y) {
                // Rows start pitch bytes apart, which can be more than 4 * w. RGBA32 keeps red,
                // green, blue and alpha in that byte order on every machine, so bytes 0 to 2 are
                // the colour and alpha is left out.
                const auto* ra = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
                const auto* rb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
                for (int x = 0; x < a->w; ++x)
                    differing += ra[4 * x] != rb[4 * x] || ra[4 * x + 1] != rb[4 * x + 1] || ra[4 * x + 2] != rb[4 * x + 2];
            }
        }
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
        return differing;
    }
    // Converts whatever format the picture loads in to 4 bytes a pixel, which the indexing in
    // differingPixels() relies on. The caller frees the result; it is null if loading or
    // converting fails.
    static SDL_Surface* load(const fs::path& file) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (!loaded) return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        return rgba;
    }

    fs::path profile;
    std::unique_ptr<qe::SdlBackend> backend;
    std::unique_ptr<GameApp> app;
    GorvanScene* scene = nullptr;
};

TEST_F(WindowRedrawTest, DraggingAndDroppingAPieceShowsWhatAWholeRedrawShows) {
    int checked = 0, worst = 0;
    bool check = false;
    qe::Director* director = qe::Director::getInstance();
    // The callback holds references to this test's local variables, so no frame may run after the
    // test body returns.
    backend->setOnFrame([&] {
        // Only frames that repainted part of the window tell anything.
        if (!check || director->changedArea().whole) return;
        check = false;
        ++checked;
        worst = std::max(worst, differingPixels());
    });
    GorvanTileSeq* piece = scene->getSlotPiece(1);
    ASSERT_NE(piece, nullptr);
    const qe::Rect r = piece->getTouchRect();
    const qe::Vec2 from(r.getMidX(), r.getMidY());
    qe::EventDispatcher* input = director->getEventDispatcher();
    input->touchBegan(from);
    frames(45);
    const qe::Vec2 to = scene->dropPointFor(piece, 4, 4);
    constexpr int kSteps = 12;
    // Steps 4, 8 and 12 ask for a comparison. The || keeps a request open when its frame was a
    // whole repaint, so the next partial frame answers it.
    for (int i = 1; i <= kSteps; ++i) {
        input->touchMoved(from + (to - from) * (float(i) / kSteps));
        check = check || i % 4 == 0;
        frames(1);
    }
    // The drop moves tiles between layers (a whole repaint); what follows it may be partial.
    input->touchEnded(to);
    check = true;
    frames(20);
    // Requests come at three steps and after the drop, so at most four comparisons can run.
    // Without this lower bound, worst would also be 0 if nothing had been compared.
    EXPECT_GE(checked, 3);
    EXPECT_EQ(worst, 0);
}

}  // namespace
