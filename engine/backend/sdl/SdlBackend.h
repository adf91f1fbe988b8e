#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/sdl/BareFullscreen.h"
#include "engine/backend/sdl/RendererChoice.h"
#include "engine/backend/sdl/WindowState.h"
#include "engine/core/Geometry.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace qe {

class Application;
class SdlInput;
class SdlRenderer;

// Runs the game in a real SDL2 window on real time: the window twin of HeadlessBackend.
// Checklist — has: portrait resizable HiDPI window, letterboxing, mouse and touch as the one
// finger, Escape/Backspace/AC_BACK as the back key, Ctrl+Q and the close button quitting at
// once, F11/Alt+Enter fullscreen, the window's size, place and fullscreen kept in the
// settings store (and a least size), the window icon, wheel scrolling, background on focus
// loss or minimise, frames paced to the animation interval, a present only for a changed
// picture and sleep while the scene is still, SDL2_mixer sound (silent without a device), a
// stop check for the caller's signals, a lost X display ending the process cleanly.
// Lacks: multi-touch (a second finger is ignored while one is down).
// Sizes: the director's frame size is the drawable size in pixels, which is larger than the
// window size on HiDPI screens; input arrives in window units and is scaled up.
class SdlBackend {
public:
    struct Options {
        std::string title = "Quirnel";
        // 0 × 0 picks a 9 : 16 window of 90% of the usable display height.
        int windowWidth = 0, windowHeight = 0;
        bool vsync = true;
        // Installs SDL2_mixer sound as the process-wide AudioEngine; its device opens at the
        // frame after the first shown.
        bool sound = true;
        // Keeps the window hidden (tests).
        bool hidden = false;
        // Refuses a video driver that shows no window to anyone (offscreen, dummy): a player
        // who asked for a window would otherwise get a game nobody sees.
        bool needsDisplay = false;
        // Window icon; "" looks for the installed one, <exe>/../share/icons/.../quirnel.png,
        // then the source tree's beside a build's assets link.
        std::string iconFile;
        // Opens the window where the settings store says it was last, and as large, and
        // fullscreen if it was (a size given above wins over both); saveWindowState()
        // records it there.
        bool keepWindowState = false;
        // Every frame moves the game by exactly one animation interval, however long it took,
        // and frames never rest: a recorded session then replays headless frame for frame.
        bool fixedStep = false;
        // Something else paces the frames (a browser's animation frames): frame() neither
        // sleeps to the interval nor waits for events in the background.
        bool externallyPaced = false;
        // Which renderer draws; Automatic also reads QUIRNEL_RENDERER (auto, gl, software).
        RendererKind renderer = RendererKind::Automatic;
    };

    SdlBackend();
    explicit SdlBackend(Options options);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Creates the window; false when there is no display.
    bool open();
    // Whether the video driver shows nothing (SDL falls back to such drivers on its own).
    static bool isInvisibleVideoDriver(const char* name);
    // Installs the view, launches the application, then makes the renderer (opening the
    // window if open() was not called); false when either fails.
    bool launch(Application& app);
    // From the second frame: sound was asked for and no audio device opened (the game plays
    // silently).
    bool lacksSoundDevice() const { return _lacksSoundDevice; }

    // Called after every resize with the new drawable size in pixels, once the director's
    // frame size is set; the application re-applies its fit rule here.
    void setOnResize(std::function<void(int widthPixels, int heightPixels)> onResize);
    // Called after every frame has been drawn and before it is shown (the driver's hook).
    void setOnFrame(std::function<void()> onFrame);
    // Called as the window's own events send the game to the background (true) or bring it back.
    void setOnLifecycle(std::function<void(bool background)> onLifecycle);
    // Asked at every frame, after the window's events: true ends the run as quitting does.
    void setStopCheck(std::function<bool()> stopCheck) { _stopCheck = std::move(stopCheck); }
    // Called when the X server went away, after the window state was saved; the process then
    // ends with DisplayLoss::kExitCode (see DisplayLoss.h for why it cannot go on).
    void setOnDisplayLost(std::function<void()> onDisplayLost) { _onDisplayLost = std::move(onDisplayLost); }

    // Runs frames until the window is closed, Director::end() is called or stop(), resting
    // between them while the scene is still. Returns the process exit code (0).
    int run();
    // One frame: events, mainLoop(real dt), and a present only when the picture changed;
    // paced to the animation interval. False once the game should stop.
    bool frame();
    // Waits for input, a window event or the next timer when nothing runs and the screen is
    // current; returns at once otherwise. run() calls it before every frame.
    void rest();
    // Frames actually drawn and shown so far.
    unsigned long presentedFrames() const { return _presentedFrames; }
    void stop() { _running = false; }
    // For an externally paced loop: the driver's frames move the game by one interval each.
    void setFixedStep(bool fixed) { _options.fixedStep = fixed; }
    // For an externally paced loop that rested between frames: that time is game time too.
    void addRestedSeconds(double seconds) { _restedSeconds += seconds; }
    bool inBackground() const { return _inBackground; }
    // A touch the platform called off (a browser's touchcancel): the drag is undone, and the
    // finger's release that may follow is no drop.
    void cancelTouch();

    // Asks for a new window size in window units and runs frames until the window has it
    // (at most a second); false when it never came.
    bool resizeWindow(int width, int height);

    // F11 and Alt+Enter: fills the screen, or gives the window back its size and place.
    void toggleFullscreen();
    bool isFullscreen() const;
    // The windowed size and place (kept while fullscreen) and the fullscreen state.
    WindowState getWindowState() const;
    // Writes getWindowState() to the settings store (keepWindowState only); at quit.
    void saveWindowState();

    // Writes what the window shows now as a PNG; call it from the frame hook.
    bool saveWindowScreenshot(const std::string& file);

    Size getDrawableSize() const;
    Size getWindowSize() const;
    SDL_Window* getWindow() const { return _window; }
    SdlRenderer* getRenderer() const { return _renderer.get(); }
    // The renderer chosen and why (for the log), once launched.
    const std::string& rendererChoice() const { return _rendererChoice; }

    // A portrait 9 : 16 size filling `fraction` of the usable height (clamped to its width).
    static void defaultWindowSize(int usableWidth, int usableHeight, float fraction, int& width, int& height);

private:
    bool createRenderer();
    void handleEvent(const SDL_Event& event);
    // The keys the window itself answers (quit, fullscreen); true when it was one.
    bool handleWindowKey(const SDL_Event& event);
    void restoreWindowState(WindowState& state);
    // Fullscreen through the window manager, or by the window itself when none runs.
    void setFullscreen(bool on);
    void noteWindowedRect();
    void setWindowIcon();
    void applyResize();
    void enterBackground();
    void enterForeground();
    double realFrameSeconds();
    void paceFrame();
    // The renderer the options and QUIRNEL_RENDERER ask for.
    RendererKind requestedKind() const;

    Options _options;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    std::unique_ptr<SdlInput> _input;
    Application* _app = nullptr;
    std::function<void(int, int)> _onResize;
    std::function<void()> _onFrame;
    std::function<void(bool)> _onLifecycle;
    std::function<bool()> _stopCheck;
    std::function<void()> _onDisplayLost;
    bool _watchesDisplay = false;
    bool _running = true;
    bool _inBackground = false;
    bool _hadFocus = false;
    bool _vsyncActive = false;
    unsigned long long _lastCounter = 0;
    double _restedSeconds = 0;
    std::chrono::steady_clock::time_point _nextFrameDue;
    unsigned long _presentedFrames = 0;
    bool _ownsVideo = false;
    bool _lacksSoundDevice = false;
    bool _audioDue = false;
    // The run loop rests between frames (a driver's frames do not).
    bool _resting = false;
    std::string _rendererChoice;
    // The last size and place the window had while not fullscreen.
    WindowState _windowed;
    BareFullscreen _bare;
};

}  // namespace qe
