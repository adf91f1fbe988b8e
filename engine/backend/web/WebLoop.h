#pragma once

#include <functional>

namespace qe {

class SdlBackend;

namespace web {

// Runs an externally paced SdlBackend on the browser's animation frames. Frames run only
// while something changes: when the scene is still, the loop stops until input, a resize, a
// page shown again or the next timer wakes it, so an idle tab costs about nothing. A hidden
// page is the background: it runs no frames until it is shown again. Every frame that wrote
// to the settings store waits for the profile to reach IndexedDB before the next one runs.
class WebLoop {
public:
    explicit WebLoop(SdlBackend& backend);
    ~WebLoop();
    WebLoop(const WebLoop&) = delete;
    WebLoop& operator=(const WebLoop&) = delete;

    // Hands the loop to the browser; returns at once.
    void start();
    // Input arrived or something else wants a frame soon.
    void wake();
    // The page was hidden (true) or shown again (false).
    void setHidden(bool hidden);
    // The browser's back button: the game's back key.
    void back();
    // Frames that ran so far (tests read it to see a hidden page stays still).
    unsigned long framesRun() const { return _framesRun; }
    // Called once when a write could not reach IndexedDB.
    void setOnSaveFailed(std::function<void()> onFailed) { _onSaveFailed = std::move(onFailed); }

    // Runs one frame now, outside the browser's schedule (the driver's frames).
    bool runFrame();
    // Waits for the store's pending writes to reach IndexedDB, with the loop paused.
    void syncProfile();

    static WebLoop* current();

private:
    static void tick(void* self);
    void tickNow();
    void pause();
    void resume();
    void scheduleWake(double seconds);

    SdlBackend& _backend;
    bool _paused = false;
    bool _hidden = false;
    bool _started = false;
    bool _saveFailed = false;
    double _pausedAt = 0;
    unsigned long _framesRun = 0;
    int _wakeGeneration = 0;
    std::function<void()> _onSaveFailed;
};

}  // namespace web
}  // namespace qe
