/*
 * Runs the game's frames: replaceScene() queues a scene, mainLoop() swaps it in first and then
 * advances the clock and the scheduler. Geometry flows from frame size to play area to scale and
 * viewport, recomputed together in updateVisibleArea(). Redraws are decided by hashing what would
 * be painted: needsRedraw() fills the pending values, changedArea() compares them with the
 * presented ones and didPresent() promotes them, so they must be called in that order.
 */
#include "engine/runtime/Director.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/action/ActionManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Ref.h"
#include "engine/event/EventDispatcher.h"
#include "engine/runtime/GLView.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/FrameFingerprint.h"
#include "engine/scene/Scene.h"

namespace qe {
namespace {
std::unique_ptr<Director>& instance() {
    static std::unique_ptr<Director> director;
    return director;
}
}  // namespace

Director* Director::getInstance() {
    auto& d = instance();
    if (!d) d.reset(new Director());
    return d.get();
}

void Director::reset() {
    auto& d = instance();
    if (!d) {
        AutoreleasePool::getInstance().drain();
        return;
    }
    Director* old = d.get();
    // The scene leaves while its director is still the one getInstance() returns, and the
    // dispatcher drops its pointer before the pool drains, since draining can delete the scene.
    if (old->_runningScene) {
        old->_runningScene->onExit();
        old->_runningScene->cleanup();
        safeRelease(old->_runningScene);
    }
    safeRelease(old->_nextScene);
    old->_eventDispatcher->setScene(nullptr);
    AutoreleasePool::getInstance().drain();
    // Destroy the old one while a fresh director answers getInstance(), so node destructors
    // that unregister themselves find something to talk to.
    std::unique_ptr<Director> dying = std::move(d);
    d.reset(new Director());
    dying.reset();
    AutoreleasePool::getInstance().drain();
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()) {
    // Actions run as a scheduled update whose target is the manager itself; secondsUntilNextWork()
    // passes that same pointer to the scheduler after judging actions on their own.
    ActionManager* actions = _actionManager.get();
    _scheduler->scheduleUpdate([actions](float dt) { actions->update(dt); }, actions,
                               Scheduler::PRIORITY_SYSTEM, false);
}

Director::~Director() {
    if (_runningScene) {
        _runningScene->onExit();
        _runningScene->cleanup();
        safeRelease(_runningScene);
    }
    safeRelease(_nextScene);
}

void Director::setOpenGLView(GLView* view) {
    _view.reset(view);
    if (view) setFrameSize(view->getFrameSize().width, view->getFrameSize().height);
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    _designSize = Size(width, height);
    _policy = policy;
    updateVisibleArea();
}

void Director::setFrameSize(float widthPixels, float heightPixels) {
    _frameSize = Size(widthPixels, heightPixels);
    _redrawRequested = true;
    if (_view) _view->setFrameSize(_frameSize);
    updateVisibleArea();
}

void Director::setPlayAreaAspectRange(float narrowest, float widest) {
    _narrowestPlayArea = narrowest;
    _widestPlayArea = widest;
    _redrawRequested = true;
    updateVisibleArea();
}

// A limit of 0 or less is off. With limits 0.5 and 0.75, a 1001 x 1000 frame is too wide, so the
// width becomes 750 and x is floor(125.5) = 125, leaving the odd pixel on the right; a 1000 x 3000
// frame keeps its width and gets height 2000 at y = 500.
Rect Director::fitPlayArea(const Size& framePixels, float narrowest, float widest) {
    const float fw = std::max(1.0f, framePixels.width), fh = std::max(1.0f, framePixels.height);
    float w = fw, h = fh;
    if (widest > 0 && fw > fh * widest) w = std::max(1.0f, std::round(fh * widest));
    if (narrowest > 0 && fw < fh * narrowest) h = std::max(1.0f, std::round(fw / narrowest));
    return Rect(std::floor((fw - w) / 2), std::floor((fh - h) / 2), w, h);
}

void Director::updateVisibleArea() {
    _playArea = fitPlayArea(_frameSize, _narrowestPlayArea, _widestPlayArea);
    const float x = _playArea.origin.x, y = _playArea.origin.y;
    const float fw = _playArea.size.width, fh = _playArea.size.height;
    const float dw = std::max(1.0f, _designSize.width), dh = std::max(1.0f, _designSize.height);
    switch (_policy) {
        case ResolutionPolicy::FIXED_WIDTH:
            _scaleX = _scaleY = fw / dw;
            _winSize = Size(dw, fh / _scaleY);
            _viewport = _playArea;
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            _scaleX = _scaleY = fh / dh;
            _winSize = Size(fw / _scaleX, dh);
            _viewport = _playArea;
            break;
        case ResolutionPolicy::SHOW_ALL:
            // The smaller ratio keeps both sides inside: a 960 x 1706 design in a 1920 x 1706 play
            // area gets min(2, 1) = 1 and a viewport starting 480 pixels in.
            _scaleX = _scaleY = std::min(fw / dw, fh / dh);
            _winSize = _designSize;
            _viewport = Rect(x + (fw - dw * _scaleX) / 2, y + (fh - dh * _scaleY) / 2, dw * _scaleX, dh * _scaleY);
            break;
    }
    _visibleSize = _winSize;
    _visibleOrigin = Vec2(0, 0);
}

Vec2 Director::convertWindowToWorld(const Vec2& pixelsTopLeft) const {
    // The flip uses the whole frame's height, because the viewport's origin is itself measured
    // from the frame's lower left.
    const float yUp = _frameSize.height - pixelsTopLeft.y;
    return Vec2((pixelsTopLeft.x - _viewport.origin.x) / _scaleX, (yUp - _viewport.origin.y) / _scaleY);
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (_runningScene) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    _runningScene = scene;
    _eventDispatcher->setScene(scene);
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!_runningScene) {
        runWithScene(scene);
        return;
    }
    // Retained before the waiting scene is released, so queuing the same scene twice cannot free
    // it in between. A later call replaces the earlier one.
    scene->retain();
    safeRelease(_nextScene);
    _nextScene = scene;
}

void Director::setNextScene() {
    Scene* next = _nextScene;
    // Cleared before the scene hooks run, so a replaceScene() made from onExit() or onEnter()
    // stays queued for the next frame. The reference taken in replaceScene() passes to
    // _runningScene.
    _nextScene = nullptr;
    if (_runningScene) {
        _runningScene->onExit();
        _runningScene->cleanup();
        _runningScene->release();
    }
    _runningScene = next;
    _eventDispatcher->setScene(next);
    next->onEnter();
}

void Director::mainLoop(float dt) {
    if (_animating) {
        if (_nextScene) setNextScene();
        Clock::getInstance().advance(dt);
        _totalTime += dt;
        ++_totalFrames;
        _scheduler->update(dt);
    }
    // Drained even while animation is stopped; a waiting scene switch, by contrast, holds until it
    // starts again.
    AutoreleasePool::getInstance().drain();
}

void Director::drawScene() {
    if (_renderer && _runningScene) _runningScene->visit(_renderer, AffineTransform::identity());
}

bool Director::needsRedraw() {
    // What lies outside the tree but shows: the letterbox, the clear colour.
    FrameFingerprint outside;
    const float viewport[4] = {_viewport.origin.x, _viewport.origin.y, _viewport.size.width, _viewport.size.height};
    outside.add(viewport, sizeof viewport);
    const uint8_t clear[4] = {_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a};
    outside.add(clear, sizeof clear);
    const Scene* scene = _runningScene;
    outside.add(&scene, sizeof scene);
    // Kept apart from the tree's fingerprint so changedArea() can tell that the surroundings
    // changed and ask for a full repaint.
    _pendingOutside = outside.value();

    FrameFingerprint fingerprint;
    fingerprint.add(&_pendingOutside, sizeof _pendingOutside);
    if (_runningScene) _runningScene->visit(&fingerprint, AffineTransform::identity());
    _pendingFingerprint = fingerprint.value();
    _pendingCalls = fingerprint.takeCalls();
    return _redrawRequested || !_presentedAny || _pendingFingerprint != _presentedFingerprint ||
           _eventDispatcher->inputCount() != _presentedInputCount;
}

ChangedArea Director::changedArea() const {
    if (_redrawRequested || !_presentedAny || _pendingOutside != _presentedOutside) {
        ChangedArea whole;
        whole.whole = true;
        return whole;
    }
    return ChangedArea::between(_presentedCalls, _pendingCalls);
}

void Director::didPresent() {
    _presentedAny = true;
    _presentedFingerprint = _pendingFingerprint;
    _presentedOutside = _pendingOutside;
    // Swapping leaves the older calls in the pending list until the next needsRedraw() overwrites
    // them, so a second didPresent() without one would bring them back.
    _presentedCalls.swap(_pendingCalls);
    _presentedInputCount = _eventDispatcher->inputCount();
    _redrawRequested = false;
}

double Director::secondsUntilNextWork() const {
    // While stopped, mainLoop() neither switches scenes nor runs timers, so even a waiting scene
    // gives infinity.
    if (!_animating) return std::numeric_limits<double>::infinity();
    if (_nextScene || _actionManager->hasRunningActionsOnShownNodes()) return 0;
    return _scheduler->secondsUntilDue(_actionManager.get());
}

}  // namespace qe
