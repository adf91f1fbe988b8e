#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/backend/sdl/DisplayLoss.h"
#include "engine/backend/sdl/Screenshot.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/WindowIcon.h"
#include "engine/backend/sdl/WindowPlacement.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/DecodedImageCache.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace qe {
namespace {

constexpr float kDisplayFraction = 0.9f;
// Longest step handed to the game, so a stall (debugger, dragged window) is not a jump.
constexpr double kMaxFrameSeconds = 0.1;
// Fallback when no display can be asked (a 9 : 16 window that fits most screens).
constexpr int kFallbackWidth = 540, kFallbackHeight = 960;
// While in the background, how long to wait for an event before looking again.
constexpr int kBackgroundWaitMs = 100;
// An idle window wakes at least this often, whatever the timers say.
constexpr double kLongestRestSeconds = 1.0;
// How long a resize may take to reach the window.
constexpr Uint64 kResizeWaitMs = 1000;
// Where the window icon is, relative to the executable's folder: installed beside the
// launcher entry, or in a build tree, where "assets" links to the source tree's assets and
// ".." after it climbs out of the link into the source tree.
constexpr const char* kIconPlaces[] = {"../share/icons/hicolor/256x256/apps/quirnel.png",
                                       "assets/../packaging/quirnel.png"};

}  // namespace

SdlBackend::SdlBackend() : SdlBackend(Options()) {}

SdlBackend::SdlBackend(Options options) : _options(std::move(options)), _input(std::make_unique<SdlInput>()) {}

SdlBackend::~SdlBackend() {
    Director* director = Director::getInstance();
    if (director->getRenderer() == _renderer.get()) director->setRenderer(nullptr);
    if (_watchesDisplay) DisplayLoss::forget();
    _renderer.reset();
    if (_sdlRenderer) SDL_DestroyRenderer(_sdlRenderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_ownsVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // The last subsystem gone: SDL_Quit also closes what video opened on the side (D-Bus).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

void SdlBackend::defaultWindowSize(int usableWidth, int usableHeight, float fraction, int& width, int& height) {
    height = int(std::lround(usableHeight * fraction));
    width = int(std::lround(height * 9.0 / 16.0));
    if (width > usableWidth) {
        width = std::max(1, usableWidth);
        height = int(std::lround(width * 16.0 / 9.0));
    }
    width = std::max(1, width);
    height = std::max(1, height);
}

bool SdlBackend::open() {
    if (_window) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    _ownsVideo = true;
    if (_options.needsDisplay && isInvisibleVideoDriver(SDL_GetCurrentVideoDriver())) return false;
    // X11 window managers match the window to the launcher entry by this class name.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", "quirnel", 0);
    // Touch screens arrive as finger events; the copies SDL makes as mouse events are dropped.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The software renderer shows its picture through the window system's own framebuffer;
    // routing it through an OpenGL texture instead costs a third of its frame rate.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    int w = _options.windowWidth, h = _options.windowHeight;
    if (w <= 0 || h <= 0) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            defaultWindowSize(usable.w, usable.h, kDisplayFraction, w, h);
        } else {
            w = kFallbackWidth;
            h = kFallbackHeight;
        }
    }
    WindowState state;
    if (_options.keepWindowState) restoreWindowState(state);
    const bool sizeGiven = _options.windowWidth > 0 && _options.windowHeight > 0;
    if (state.known() && !sizeGiven) {
        w = state.width;
        h = state.height;
    }
    const int x = state.known() ? state.x : int(SDL_WINDOWPOS_CENTERED);
    const int y = state.known() ? state.y : int(SDL_WINDOWPOS_CENTERED);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= _options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    _window = SDL_CreateWindow(_options.title.c_str(), x, y, w, h, flags);
    if (!_window) return false;
    // The player cannot shrink the window past the least usable size; a smaller size asked
    // for on purpose stays what it is.
    SDL_SetWindowMinimumSize(_window, std::min(w, WindowState::kMinWidth), std::min(h, WindowState::kMinHeight));
    _watchesDisplay = DisplayLoss::watch([this] {
        saveWindowState();
        if (_onDisplayLost) _onDisplayLost();
    });
    noteWindowedRect();
    // A size asked for is a window of that size, not the screen.
    if (state.fullscreen && !sizeGiven) setFullscreen(true);
    setWindowIcon();
    return true;
}

bool SdlBackend::createRenderer() {
    if (_sdlRenderer) return true;
    _sdlRenderer = createWindowRenderer(_window, requestedKind(), _options.vsync, _rendererChoice);
    if (!_sdlRenderer) return false;
    SDL_RendererInfo info;
    _vsyncActive = SDL_GetRendererInfo(_sdlRenderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    _renderer = std::make_unique<SdlRenderer>(_sdlRenderer);
    return true;
}

RendererKind SdlBackend::requestedKind() const {
    return requestedRenderer(_options.renderer, SDL_getenv("QUIRNEL_RENDERER"));
}

bool SdlBackend::isInvisibleVideoDriver(const char* name) {
    if (!name) return true;
    const std::string driver = name;
    return driver == "offscreen" || driver == "dummy";
}

void SdlBackend::restoreWindowState(WindowState& state) {
    UserDefault& store = UserDefault::getInstance();
    if (!store.isOpen()) return;
    state = WindowState::load(store);
    std::vector<Rect> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
            displays.emplace_back(float(r.x), float(r.y), float(r.w), float(r.h));
    }
    state.keepOnScreen(displays);
}

void SdlBackend::noteWindowedRect() {
    if (!_window || isFullscreen()) return;
    // A minimised or maximised window's rectangle is not one to come back to.
    if (SDL_GetWindowFlags(_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    SDL_GetWindowPosition(_window, &_windowed.x, &_windowed.y);
    SDL_GetWindowSize(_window, &_windowed.width, &_windowed.height);
}

bool SdlBackend::isFullscreen() const {
    return _window && (_bare.active() || (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0);
}

void SdlBackend::setFullscreen(bool on) {
    if (!_window || on == isFullscreen()) return;
    if (_bare.active())
        _bare.leave(_window, _windowed);
    else if (!on)
        SDL_SetWindowFullscreen(_window, 0);
    else if (BareFullscreen::windowManagerRuns(_window))
        SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    else
        _bare.enter(_window);
}

void SdlBackend::toggleFullscreen() {
    if (!_window) return;
    noteWindowedRect();
    setFullscreen(!isFullscreen());
    applyResize();
}

WindowState SdlBackend::getWindowState() const {
    WindowState state = _windowed;
    state.fullscreen = isFullscreen();
    return state;
}

void SdlBackend::saveWindowState() {
    if (!_options.keepWindowState || !_window) return;
    noteWindowedRect();
    UserDefault& store = UserDefault::getInstance();
    if (store.isOpen()) getWindowState().save(store);
}

bool SdlBackend::handleWindowKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    const Uint16 mod = event.key.keysym.mod;
    if (key == SDLK_q && (mod & KMOD_CTRL)) {
        _input->cancelTouch();
        _running = false;
        return true;
    }
    if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT))) {
        toggleFullscreen();
        return true;
    }
    return false;
}

void SdlBackend::setWindowIcon() {
    std::string file = _options.iconFile;
    if (file.empty()) {
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) return;
        for (const char* candidate : kIconPlaces) {
            file = (exe.parent_path() / candidate).string();
            if (std::filesystem::is_regular_file(file, ec)) break;
            file.clear();
        }
        if (file.empty()) return;
    }
    if (SDL_Surface* icon = loadWindowIcon(file)) {
        SDL_SetWindowIcon(_window, icon);
        SDL_FreeSurface(icon);
    }
}

Size SdlBackend::getDrawableSize() const {
    int w = 0, h = 0;
    if (_sdlRenderer)
        SDL_GetRendererOutputSize(_sdlRenderer, &w, &h);
    else if (_window)
        SDL_GetWindowSizeInPixels(_window, &w, &h);
    return Size(float(w), float(h));
}

Size SdlBackend::getWindowSize() const {
    int w = 0, h = 0;
    if (_window) SDL_GetWindowSize(_window, &w, &h);
    return Size(float(w), float(h));
}

bool SdlBackend::launch(Application& app) {
    if (!open()) return false;
    _app = &app;
    if (_options.sound) {
        // The device opens after the first frame is shown: the sound server is not waited for.
        SdlAudio::Options audio;
        audio.openNow = false;
        AudioEngine::setInstance(std::make_shared<SdlAudio>(audio));
    }
    app.initGLContextAttrs();
    Director* director = Director::getInstance();
    const Size drawable = getDrawableSize();
    if (director->getOpenGLView()) {
        director->setFrameSize(drawable.width, drawable.height);
    } else {
        director->setOpenGLView(new GLView(_options.title, drawable));
    }
    DecodedImageCache::deferMisses(true);
    const bool launched = app.applicationDidFinishLaunching();
    // With OpenGL the sprite sheets the first screen draws decode on worker threads while the
    // renderer, the slowest part of opening such a window, is made. Finding them lays out the
    // screen's text too: at the scale the window will draw it (a window's renderer draws at its
    // drawable size), or the first frame would render it all again. A software renderer is
    // made at once, and its first frame decodes what it samples straight into its textures.
    Label::setRenderScale(std::max(director->getContentScaleX(), director->getContentScaleY()));
    if (!drawsInSoftware(requestedKind()))
        SdlRenderer::startDecoding(director->getRunningScene());
    if (!createRenderer()) return false;
    director->setRenderer(_renderer.get());
    applyResize();
    _lastCounter = SDL_GetPerformanceCounter();
    return launched;
}

void SdlBackend::setOnResize(std::function<void(int, int)> onResize) { _onResize = std::move(onResize); }
void SdlBackend::setOnFrame(std::function<void()> onFrame) { _onFrame = std::move(onFrame); }
void SdlBackend::setOnLifecycle(std::function<void(bool)> onLifecycle) { _onLifecycle = std::move(onLifecycle); }

void SdlBackend::applyResize() {
    const Size drawable = getDrawableSize();
    const Size window = getWindowSize();
    if (drawable.width <= 0 || drawable.height <= 0) return;
    if (window.width > 0 && window.height > 0)
        _input->setPixelRatio(drawable.width / window.width, drawable.height / window.height);
    Director* director = Director::getInstance();
    director->setFrameSize(drawable.width, drawable.height);
    if (_onResize) _onResize(int(drawable.width), int(drawable.height));
}

void SdlBackend::cancelTouch() { _input->cancelTouch(); }

void SdlBackend::enterBackground() {
    if (_inBackground) return;
    _inBackground = true;
    _input->cancelTouch();
    if (_onLifecycle) _onLifecycle(true);
    if (_app) _app->applicationDidEnterBackground();
}

void SdlBackend::enterForeground() {
    if (!_inBackground) return;
    _inBackground = false;
    // The time spent away is not game time.
    _lastCounter = SDL_GetPerformanceCounter();
    // What the window showed may not have been kept while it was away.
    Director::getInstance()->requestRedraw();
    if (_onLifecycle) _onLifecycle(false);
    if (_app) _app->applicationWillEnterForeground();
}

void SdlBackend::handleEvent(const SDL_Event& event) {
    if (handleWindowKey(event) || _input->handle(event)) return;
    switch (event.type) {
        case SDL_QUIT:
            _input->cancelTouch();
            _running = false;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MOVED:
                    noteWindowedRect();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    noteWindowedRect();
                    applyResize();
                    break;
                // Moving to a screen of another pixel density changes the drawable size.
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    applyResize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _hadFocus = true;
                    enterForeground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    enterForeground();
                    break;
                // Without a window manager (Xvfb) focus may never arrive; only a loss after a
                // gain means the player went elsewhere.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (_hadFocus) enterBackground();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    enterBackground();
                    break;
                // The window system lost what was shown (uncovered, shown again).
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                    Director::getInstance()->requestRedraw();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    _input->cancelTouch();
                    _running = false;
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            Director::getInstance()->requestRedraw();
            break;
        default:
            break;
    }
}

double SdlBackend::realFrameSeconds() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double seconds = double(now - _lastCounter) / double(SDL_GetPerformanceFrequency());
    _lastCounter = now;
    // A rest was chosen to last until the next timer: that time is game time too.
    const double longest = kMaxFrameSeconds + _restedSeconds;
    _restedSeconds = 0;
    return std::clamp(seconds, 0.0, longest);
}

bool SdlBackend::frame() {
    if (!_window || !_renderer) return false;
    SDL_Event event;
    if (_inBackground && !_options.externallyPaced && SDL_WaitEventTimeout(&event, kBackgroundWaitMs))
        handleEvent(event);
    while (SDL_PollEvent(&event)) handleEvent(event);
    if (_stopCheck && _stopCheck()) {
        _input->cancelTouch();
        _running = false;
    }

    Director* director = Director::getInstance();
    if (!_running || director->isEnded()) return false;
    // The frame after the first shown, so that nothing waits on the sound server before it.
    if (_audioDue) {
        _audioDue = false;
        if (auto* audio = dynamic_cast<SdlAudio*>(&AudioEngine::getInstance())) _lacksSoundDevice = !audio->open();
    }

    const double step = realFrameSeconds();
    director->mainLoop(float(_options.fixedStep ? director->getAnimationInterval() : step));
    const bool visible = director->isAnimating() && !_inBackground;
    const bool drawn = visible && director->needsRedraw();
    if (drawn) {
        _renderer->prepareTextures(director->getRunningScene());
        // The software renderer's window keeps its pixels: repaint only the areas that changed
        // (none when only input asked, which shows the same picture again), one pass each.
        const ChangedArea changed = _renderer->isSoftware() ? director->changedArea() : ChangedArea{true, {}};
        if (changed.whole) {
            _renderer->beginFrame();
            director->drawScene();
        } else {
            for (const Rect& area : changed.areas) {
                _renderer->beginFrame(area);
                director->drawScene();
            }
        }
        if (_onFrame) _onFrame();
        SDL_RenderPresent(_sdlRenderer);
        director->didPresent();
        // The first screen decoded only what it draws, so it shows sooner; the pictures
        // loaded for later screens decode now, not when one of them is first opened.
        if (++_presentedFrames == 1) {
            // Sheets first decoded for this frame are kept for the next launch now, off its path.
            Texture2D::cacheDeferredDecodes();
            // Every sheet the game draws is loaded by now; entries of older pictures can go.
            std::vector<std::string> sheets;
            for (Texture2D* texture : TextureCache::getInstance()->textures())
                if (texture->isRedecodable()) sheets.push_back(texture->getSourceFile());
            DecodedImageCache::keepOnlyEntriesOf(sheets);
            _renderer->startDecodingAhead(TextureCache::getInstance()->textures());
            // The window manager has framed the window by now: the frame counts as well.
            if (_options.keepWindowState && keepFramedWindowOnScreen(_window)) applyResize();
            _audioDue = _options.sound;
        }
    }
    if (!_running || director->isEnded()) return false;
    // A frame that changed nothing, with nothing due at once, keeps no place on the grid in
    // the run loop: the rest that follows sleeps until the next timer or input anyway.
    const bool restsNext = _resting && !drawn && director->secondsUntilNextWork() > 0;
    if (visible && !_options.externallyPaced && !restsNext) paceFrame();
    return true;
}

// Frames are due on a fixed grid of the animation interval, so sleeps that end late (or
// vsync) never add up into a slower rate; after a stall the grid restarts from now.
void SdlBackend::paceFrame() {
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(Director::getInstance()->getAnimationInterval()));
    const Clock::time_point now = Clock::now();
    _nextFrameDue += interval;
    if (_nextFrameDue < now - interval || _nextFrameDue > now + interval) _nextFrameDue = now;
    std::this_thread::sleep_until(_nextFrameDue);
}

void SdlBackend::rest() {
    Director* director = Director::getInstance();
    if (_inBackground || !director->isAnimating() || director->isEnded()) return;
    const double wait = director->secondsUntilNextWork();
    if (wait <= 0 || director->needsRedraw()) return;
    const int ms = wait >= kLongestRestSeconds ? int(kLongestRestSeconds * 1000) : int(std::ceil(wait * 1000));
    const Uint64 before = SDL_GetPerformanceCounter();
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, ms)) handleEvent(event);
    _restedSeconds = double(SDL_GetPerformanceCounter() - before) / double(SDL_GetPerformanceFrequency());
    // The pacing grid starts again with the first frame after the rest.
    _nextFrameDue = std::chrono::steady_clock::now();
}

int SdlBackend::run() {
    _running = true;
    _resting = !_options.fixedStep;
    do {
        if (!_options.fixedStep) rest();
    } while (frame());
    return 0;
}

bool SdlBackend::resizeWindow(int width, int height) {
    if (!_window) return false;
    SDL_SetWindowSize(_window, width, height);
    const Uint64 giveUp = SDL_GetTicks64() + kResizeWaitMs;
    while (getWindowSize() != Size(float(width), float(height))) {
        if (SDL_GetTicks64() > giveUp || !frame()) return false;
    }
    // The size may have arrived without its event: fit to it now, and once more next frame.
    applyResize();
    return frame();
}

bool SdlBackend::saveWindowScreenshot(const std::string& file) {
    if (!_sdlRenderer) return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_sdlRenderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    bool ok = SDL_RenderReadPixels(_sdlRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
    ok = ok && writePngFile(surface, file);
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace qe
