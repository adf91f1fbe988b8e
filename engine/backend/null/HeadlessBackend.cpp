/*
 * Drives the game through the Director singleton, with the caller in the place of an event loop.
 * launch comes first, since it sets the view and remembers the application; before it, the
 * background and foreground calls do nothing. advance and tap both step the game through frames.
 */
#include "engine/backend/null/HeadlessBackend.h"

#include <cmath>

#include "engine/event/EventDispatcher.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"

namespace qe {

HeadlessBackend::HeadlessBackend(const Size& framePixels) : _framePixels(framePixels) {}

bool HeadlessBackend::launch(Application& app) {
    _app = &app;
    app.initGLContextAttrs();
    Director* director = Director::getInstance();
    // A view that is already set stays, and _framePixels then has no effect.
    if (!director->getOpenGLView()) director->setOpenGLView(new GLView("headless", _framePixels));
    return app.applicationDidFinishLaunching();
}

void HeadlessBackend::frames(int count) {
    Director* director = Director::getInstance();
    for (int i = 0; i < count; ++i) director->mainLoop(float(kFrameSeconds));
}

// For example, 0.02 s is 1.2 frames and runs 1, while 0.008 s is 0.48 and runs none.
void HeadlessBackend::advance(double seconds) { frames(int(std::lround(seconds / kFrameSeconds))); }

void HeadlessBackend::enterBackground() {
    if (_app) _app->applicationDidEnterBackground();
}

void HeadlessBackend::enterForeground() {
    if (_app) _app->applicationWillEnterForeground();
}

void HeadlessBackend::touchBegan(const Vec2& world) { Director::getInstance()->getEventDispatcher()->touchBegan(world); }
void HeadlessBackend::touchMoved(const Vec2& world) { Director::getInstance()->getEventDispatcher()->touchMoved(world); }
void HeadlessBackend::touchEnded(const Vec2& world) { Director::getInstance()->getEventDispatcher()->touchEnded(world); }

void HeadlessBackend::tap(const Vec2& world) {
    touchBegan(world);
    frames(1);
    // No frame follows the release, so anything that waits for one needs another frames call.
    touchEnded(world);
}

}  // namespace qe
