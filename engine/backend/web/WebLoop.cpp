#include "engine/backend/web/WebLoop.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/web/WebStorage.h"
#include "engine/runtime/Director.h"

namespace qe::web {
namespace {

WebLoop* g_current = nullptr;
// A still scene is looked at again at least this often, whatever its timers say.
constexpr double kLongestRestSeconds = 1.0;

struct Wake {
    WebLoop* loop;
    int generation;
};

}  // namespace

WebLoop::WebLoop(SdlBackend& backend) : _backend(backend) { g_current = this; }

WebLoop::~WebLoop() {
    if (g_current == this) g_current = nullptr;
    if (_started) emscripten_cancel_main_loop();
}

WebLoop* WebLoop::current() { return g_current; }

void WebLoop::start() {
    _started = true;
    // 0: on the browser's animation frames; false: main() returns, the page keeps running.
    emscripten_set_main_loop_arg(&WebLoop::tick, this, 0, false);
}

void WebLoop::tick(void* self) { static_cast<WebLoop*>(self)->tickNow(); }

bool WebLoop::runFrame() {
    ++_framesRun;
    const bool going = _backend.frame();
    if (WebStorage::hasUnsyncedWrites() && !WebStorage::syncing()) syncProfile();
    return going;
}

void WebLoop::tickNow() {
    if (_hidden || WebStorage::syncing()) {
        pause();
        return;
    }
    if (!runFrame()) {
        emscripten_cancel_main_loop();
        _started = false;
        return;
    }
    if (WebStorage::syncing()) return;
    Director* director = Director::getInstance();
    if (!director->isAnimating() || director->needsRedraw()) return;
    const double wait = director->secondsUntilNextWork();
    // Less than a frame away: the next animation frame is soon enough.
    if (wait <= director->getAnimationInterval()) return;
    pause();
    scheduleWake(std::min(wait, kLongestRestSeconds));
}

void WebLoop::pause() {
    if (_paused || !_started) return;
    _paused = true;
    _pausedAt = emscripten_get_now() / 1000.0;
    emscripten_pause_main_loop();
}

void WebLoop::resume() {
    if (!_paused || _hidden || WebStorage::syncing()) return;
    _paused = false;
    // The rest was game time: timers that were waited for are due when the loop wakes.
    _backend.addRestedSeconds(emscripten_get_now() / 1000.0 - _pausedAt);
    emscripten_resume_main_loop();
}

void WebLoop::scheduleWake(double seconds) {
    const int generation = ++_wakeGeneration;
    emscripten_async_call(
        [](void* arg) {
            Wake* wake = static_cast<Wake*>(arg);
            if (g_current == wake->loop && wake->loop->_wakeGeneration == wake->generation) wake->loop->resume();
            delete wake;
        },
        new Wake{this, generation}, int(seconds * 1000));
}

void WebLoop::wake() {
    ++_wakeGeneration;
    resume();
}

void WebLoop::setHidden(bool hidden) {
    if (hidden == _hidden) return;
    // Through the window's own events, so the backend's background and foreground run as
    // for a minimised window: touches cancelled, the app told, the time away not game time.
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = _backend.getWindow() ? SDL_GetWindowID(_backend.getWindow()) : 0;
    event.window.event = hidden ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&event);
    if (hidden) {
        // The background's own frame runs now (it saves and pauses), then nothing until shown.
        runFrame();
        _hidden = true;
        pause();
        if (WebStorage::hasUnsyncedWrites()) syncProfile();
    } else {
        _hidden = false;
        // Time away is no game time: the foreground frame restarts the clock itself.
        _pausedAt = emscripten_get_now() / 1000.0;
        resume();
    }
}

void WebLoop::back() {
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_AC_BACK;
        event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        SDL_PushEvent(&event);
    }
    wake();
}

void WebLoop::syncProfile() {
    pause();
    WebStorage::sync([this](bool ok) {
        if (!ok && !_saveFailed && WebStorage::available()) {
            _saveFailed = true;
            if (_onSaveFailed) _onSaveFailed();
        }
        // Writes made while it ran go in the next one.
        if (WebStorage::hasUnsyncedWrites() && !_hidden) {
            syncProfile();
            return;
        }
        resume();
    });
}

}  // namespace qe::web
