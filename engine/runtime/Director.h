#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/scene/FrameFingerprint.h"

namespace qe {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;

enum class ResolutionPolicy {
    // The whole design width is visible; the visible height follows the window's shape.
    FIXED_WIDTH,
    // The whole design height is visible; the visible width follows the window's shape.
    FIXED_HEIGHT,
    // The design size is shown whole and centred; the rest of the window is letterbox.
    SHOW_ALL,
};

// Owns the running scene and the per-frame machinery. mainLoop(dt) is the whole frame's
// logic: pending scene switch, scheduler (actions first), then the autorelease pool. Drawing
// is the backend's call: after mainLoop it asks needsRedraw() and, only when the picture
// changed, draws with drawScene() and reports didPresent(). Nothing here reads the real
// time: backends and tests hand in dt.
class Director {
public:
    static Director* getInstance();
    // Drops scenes, timers, actions and listeners; used between tests and at exit.
    static void reset();

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _view.get(); }

    // Design resolution: visible size and origin follow from the play area's size.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    void setFrameSize(float widthPixels, float heightPixels);
    Size getFrameSize() const { return _frameSize; }
    // The play area is the part of the frame the design resolution fits into: the largest
    // centred rectangle, in whole pixels, whose width ÷ height lies within these limits (the
    // rest of the frame shows the clear colour). By default it is the whole frame.
    void setPlayAreaAspectRange(float narrowest, float widest);
    Rect getPlayAreaInPixels() const { return _playArea; }
    // Frame pixels, y up from the lower left, like the viewport.
    static Rect fitPlayArea(const Size& framePixels, float narrowest, float widest);
    Size getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    Size getWinSize() const { return _winSize; }
    Size getVisibleSize() const { return _visibleSize; }
    Vec2 getVisibleOrigin() const { return _visibleOrigin; }
    // Window pixels per design point, and where the design area starts in the window.
    float getContentScaleX() const { return _scaleX; }
    float getContentScaleY() const { return _scaleY; }
    Rect getViewportInPixels() const { return _viewport; }
    Vec2 convertWindowToWorld(const Vec2& pixelsTopLeft) const;

    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    void setDisplayStats(bool show) { _displayStats = show; }
    bool isDisplayStats() const { return _displayStats; }
    void setClearColor(const Color4B& color) { _clearColor = color; }
    Color4B getClearColor() const { return _clearColor; }

    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }

    void mainLoop(float dt);
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    // Asks the backend to close the program after this frame.
    void end() { _ended = true; }
    bool isEnded() const { return _ended; }
    // Virtual seconds run through mainLoop so far, and frames run.
    double getTotalTime() const { return _totalTime; }
    unsigned long getTotalFrames() const { return _totalFrames; }

    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* getRenderer() const { return _renderer; }
    void drawScene();

    // Whether the screen is stale: the running scene would paint something other than what
    // was last presented (it moved, changed text or colour, another scene runs), or input,
    // a resize or requestRedraw() asked for a frame since. Visits the tree without drawing.
    bool needsRedraw();
    void requestRedraw() { _redrawRequested = true; }
    // After needsRedraw(): where the pending picture differs from the presented one (whole
    // after a request, a resize, another scene or clear colour), so a window that keeps its
    // pixels between frames can repaint just that.
    ChangedArea changedArea() const;
    // The picture drawScene() just drew is on screen now.
    void didPresent();
    // Game seconds until something could change the scene by itself: 0 while actions on
    // shown nodes or per-frame updates run or a scene switch waits, else until the next timer
    // is due; infinity when only input can. An idle window sleeps this long (actions under a
    // hidden node catch up on the frames that run anyway).
    double secondsUntilNextWork() const;

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }

    ~Director();

private:
    Director();
    void updateVisibleArea();
    void setNextScene();

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    std::unique_ptr<GLView> _view;

    Size _frameSize{960, 1706};
    Size _designSize{960, 1706};
    ResolutionPolicy _policy = ResolutionPolicy::SHOW_ALL;
    Size _winSize{960, 1706}, _visibleSize{960, 1706};
    Vec2 _visibleOrigin;
    float _scaleX = 1, _scaleY = 1;
    Rect _viewport{0, 0, 960, 1706};
    float _narrowestPlayArea = 0, _widestPlayArea = 0;
    Rect _playArea{0, 0, 960, 1706};

    double _animationInterval = 1.0 / 60;
    bool _displayStats = false;
    Color4B _clearColor{0, 0, 0, 255};
    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    bool _animating = true;
    bool _ended = false;
    double _totalTime = 0;
    unsigned long _totalFrames = 0;
    Renderer* _renderer = nullptr;
    bool _redrawRequested = true;
    bool _presentedAny = false;
    uint64_t _presentedFingerprint = 0, _pendingFingerprint = 0;
    uint64_t _presentedOutside = 0, _pendingOutside = 0;
    std::vector<FrameFingerprint::Call> _presentedCalls, _pendingCalls;
    unsigned long _presentedInputCount = 0;
};

}  // namespace qe
