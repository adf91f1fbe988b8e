/*
 * Moves a container node behind a clipped window in response to a finger, a glide, a timed
 * animation or the mouse wheel. Touch handlers collect movement, update turns it into a speed once
 * a frame, and finishDrag uses that speed to choose between gliding on and returning to the
 * bounds. Three flags, for dragging, decelerating and animating, decide whether the per-frame
 * update is scheduled, so code that changes them has to see that updateWhileMoving runs
 * afterwards. Views on stage also sit in a shared list that the wheel handling searches.
 */
#include "engine/scene/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Renderer.h"

namespace qe {
namespace {

// Scroll views on stage, for the mouse wheel.
std::vector<ScrollView*>& runningViews() {
    static std::vector<ScrollView*> views;
    return views;
}

// Counts ancestors, so a scroll view nested in another gets the higher number and scrollAt prefers
// it.
int depthOf(const Node* node) {
    int depth = 0;
    for (const Node* p = node->getParent(); p; p = p->getParent()) ++depth;
    return depth;
}

// Share of a drag that still moves content pulled past its bounds.
constexpr float kOverscrollResistance = 0.5f;
// A glide keeps this share of its speed every 1/60 s, and stops below kStopSpeed.
constexpr float kGlideFriction = 0.95f;
// A glide released at 150 points a second falls below this after about 40 steps of 1/60 s, roughly
// 0.7 s.
constexpr float kStopSpeed = 20;
// Weight of the newest frame in the drag speed.
constexpr float kVelocitySmoothing = 0.5f;

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createWith(&ScrollView::initWithViewSize, viewSize, container);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    _container = container ? container : Node::create();
    if (!_container) return false;
    // The view's own reference, given back in the destructor, keeps _container valid whatever
    // happens to the child link.
    _container->retain();
    // The offset arithmetic needs the position to be the container's lower-left corner; a Layer
    // passed in would otherwise ignore its anchor.
    _container->setIgnoreAnchorPointForPosition(false);
    _container->setAnchorPoint(Vec2(0, 0));
    _container->setPosition(Vec2(0, 0));
    addChild(_container);
    setViewSize(viewSize);

    _listener = EventListenerTouchOneByOne::createForwardingTo(this, false);
    _listener->retain();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
    return true;
}

ScrollView::~ScrollView() {
    auto& views = runningViews();
    // Erased here as well as in onExit, so the list can't keep a pointer to a destroyed view.
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    safeRelease(_listener);
    safeRelease(_container);
}

void ScrollView::setViewSize(const Size& size) {
    _viewSize = size;
    // Names the Node version because this class's override would resize the container instead.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    if (!_container) {
        Node::setContentSize(size);  // Layer::init, before the container exists
        return;
    }
    _container->setContentSize(size);
}

Size ScrollView::getContainerSize() const { return _container ? _container->getContentSize() : Size(); }

Vec2 ScrollView::getContentOffset() const { return _container ? _container->getPosition() : Vec2(); }

Vec2 ScrollView::maxContainerOffset() const { return Vec2(0, 0); }

// With a view 200 high, content 500 high gives a minimum y of -300. Content 120 high gives +80,
// which is above the maximum of 0.
Vec2 ScrollView::minContainerOffset() const {
    if (!_container) return Vec2();
    const Size content = _container->getContentSize();
    return Vec2(_viewSize.width - content.width * _container->getScaleX(),
                _viewSize.height - content.height * _container->getScaleY());
}

Vec2 ScrollView::clamped(const Vec2& offset) const {
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // The lower bound is applied last so that it wins when the two cross: content 120 high in a
    // view 200 high ends at y 80 for any offset.
    return Vec2(std::max(std::min(offset.x, hi.x), lo.x), std::max(std::min(offset.y, hi.y), lo.y));
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedOffsetSeconds);
        return;
    }
    _animating = false;
    _decelerating = false;
    // With bouncing on, an offset outside the bounds is taken as given, and nothing here brings it
    // back.
    moveContainer(_bounceable ? offset : clamped(offset));
    updateWhileMoving();
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    if (!_container) return;
    // A zero duration would end up as a divisor in update, so the move is made at once.
    if (seconds <= 0) {
        setContentOffset(offset, false);
        return;
    }
    _animating = true;
    _decelerating = false;
    _animFrom = getContentOffset();
    _animTo = offset;
    _animElapsed = 0;
    _animDuration = seconds;
    updateWhileMoving();
}

void ScrollView::moveContainer(const Vec2& offset) {
    // An unchanged offset stops here, so the delegate hears only of real moves.
    if (!_container || offset == _container->getPosition()) return;
    _container->setPosition(offset);
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

void ScrollView::relocateContainer(bool animated) {
    const Vec2 target = clamped(getContentOffset());
    if (target == getContentOffset()) return;
    if (animated) setContentOffsetInDuration(target, kBounceSeconds);
    else setContentOffset(target, false);
}

void ScrollView::update(float dt) {
    if (_dragging && dt > 0) {
        // Averages the newest frame with the earlier speed: 10 points in 1/60 s is 600 points a
        // second, which from rest gives 300, then 450 if repeated. A finger held still halves the
        // speed each frame, so a pause before release ends the flick.
        _velocity = _velocity * (1 - kVelocitySmoothing) + (_dragSinceFrame / dt) * kVelocitySmoothing;
        _dragSinceFrame = Vec2();
    }
    // Runs before the animation step, so a bounce started by the end of a glide moves in this same
    // frame.
    if (_decelerating) decelerate(dt);
    if (_animating) {
        _animElapsed += dt;
        const float t = std::min(1.f, _animElapsed / _animDuration);
        // Fast at first, slow at the end: at half the time, 0.75 of the way is done.
        const float eased = 1 - (1 - t) * (1 - t);
        moveContainer(_animFrom + (_animTo - _animFrom) * eased);
        if (t >= 1) {
            _animating = false;
            moveContainer(_animTo);
        }
    }
    updateWhileMoving();
}

void ScrollView::updateWhileMoving() {
    const bool moving = _dragging || _decelerating || _animating;
    // Off stage nothing is scheduled; onEnter calls this again to pick up a movement that is still
    // pending.
    if (moving && !_updateScheduled && isRunning()) {
        scheduleUpdate();
        _updateScheduled = true;
    } else if (!moving && _updateScheduled) {
        unscheduleUpdate();
        _updateScheduled = false;
    }
}

void ScrollView::decelerate(float dt) {
    const Vec2 before = getContentOffset();
    Vec2 next = before + _velocity * dt;
    if (!_bounceable) next = clamped(next);
    moveContainer(next);
    // Scaling the exponent by dt makes the slowdown independent of frame rate: one step of 1/30 s
    // keeps 0.9025, the same as two of 1/60 s.
    _velocity = _velocity * std::pow(kGlideFriction, dt * 60);
    const bool outside = clamped(next) != next;
    // Without bouncing, next is already clamped and can't be outside, so a glide pressed against
    // an edge ends because the step changed nothing.
    if (_velocity.length() < kStopSpeed || outside || next == before) {
        _decelerating = false;
        relocateContainer(true);
    }
}

bool ScrollView::isShownOnScreen() const {
    const Node* root = this;
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        root = n;
    }
    // A view whose topmost ancestor isn't the running scene doesn't count as shown, even if every
    // node on the way is visible.
    return root == Director::getInstance()->getRunningScene();
}

bool ScrollView::containsWorldPoint(const Vec2& world) const {
    const Vec2 local = convertToNodeSpace(world);
    return Rect(0, 0, _viewSize.width, _viewSize.height).containsPoint(local);
}

bool ScrollView::isDrag(const Touch* touch) const {
    if (_touchMoved) return true;
    if (!touch) return false;
    // Measured in the view's own space, so in a view shown at half size 10 world points count as
    // 20 and pass the threshold.
    const Vec2 moved = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getStartLocation());
    switch (_direction) {
        case Direction::HORIZONTAL: return std::abs(moved.x) > kDragThreshold;
        case Direction::VERTICAL: return std::abs(moved.y) > kDragThreshold;
        default: return moved.length() > kDragThreshold;
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    // Refusing while _dragging keeps a second finger from taking over the drag.
    if (!_touchEnabled || !isShownOnScreen() || _dragging) return false;
    if (!containsWorldPoint(touch->getLocation())) return false;
    _dragging = true;
    _touchMoved = false;
    _animating = false;
    _decelerating = false;
    _velocity = Vec2();
    _dragSinceFrame = Vec2();
    updateWhileMoving();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!_dragging) return;
    if (!_touchMoved && !isDrag(touch)) return;
    _touchMoved = true;
    // Uses only the step since the last event, so the content doesn't jump by the threshold
    // distance when the drag begins.
    Vec2 delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    if (_direction == Direction::HORIZONTAL || _direction == Direction::NONE) delta.y = 0;
    if (_direction == Direction::VERTICAL || _direction == Direction::NONE) delta.x = 0;
    const Vec2 current = getContentOffset();
    if (!_bounceable) {
        moveContainer(clamped(current + delta));
    } else {
        // Tests the offset before the step: the step that crosses the edge counts in full, later
        // ones are halved, 10 points moving the content 5.
        if (clamped(current) != current) delta = delta * kOverscrollResistance;
        moveContainer(current + delta);
    }
    // Records what the content really moved, so clamping and resistance also lower the release
    // speed.
    _dragSinceFrame += getContentOffset() - current;
}

void ScrollView::onTouchEnded(Touch*, Event*) { finishDrag(true); }

// Not through onTouchEnded: a subclass takes that for a release and would act on it as a tap.
void ScrollView::onTouchCancelled(Touch*, Event*) { finishDrag(false); }

void ScrollView::finishDrag(bool mayGlide) {
    if (!_dragging) return;
    _dragging = false;
    const Vec2 offset = getContentOffset();
    // Content released out of bounds skips the glide, whatever its speed, and goes straight to the
    // bounce.
    if (mayGlide && _touchMoved && clamped(offset) == offset && _velocity.length() >= kMinFlickSpeed) {
        // The update scheduled for the drag carries on for the glide, so no rescheduling is
        // needed.
        _decelerating = true;
        return;
    }
    relocateContainer(true);
    updateWhileMoving();
}

void ScrollView::onEnter() {
    Layer::onEnter();
    auto& views = runningViews();
    if (std::find(views.begin(), views.end(), this) == views.end()) views.push_back(this);
    updateWhileMoving();
}

void ScrollView::onExit() {
    auto& views = runningViews();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    unscheduleUpdate();
    _updateScheduled = false;
    // _animating stays set, so an offset animation cut off here resumes after onEnter.
    _dragging = false;
    _decelerating = false;
    Layer::onExit();
}

bool ScrollView::scrollAt(const Vec2& worldPoint, float delta) {
    ScrollView* best = nullptr;
    int bestDepth = -1;
    for (ScrollView* view : runningViews()) {
        if (!view->_touchEnabled || view->_direction == Direction::NONE || !view->isShownOnScreen()) continue;
        if (!view->containsWorldPoint(worldPoint)) continue;
        const int depth = depthOf(view);
        // On equal depth the later entry in the list wins, which is the view that came on stage
        // last.
        if (depth >= bestDepth) {
            best = view;
            bestDepth = depth;
        }
    }
    if (!best) return false;
    Vec2 offset = best->getContentOffset();
    // A positive delta moves x up towards 0, the left edge, and y down towards the minimum, where
    // the top shows: y -100 with delta 30 becomes -130. Direction BOTH scrolls vertically.
    if (best->_direction == Direction::HORIZONTAL) offset.x += delta;
    else offset.y -= delta;
    best->_animating = false;
    best->_decelerating = false;
    best->moveContainer(best->clamped(offset));
    best->updateWhileMoving();
    return true;
}

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (!_visible) return;
    if (!renderer) {
        Layer::visit(renderer, parentToWorld);
        return;
    }
    const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    // The clip needs the view's own transform included, while Layer::visit is still given the
    // parent's. Push and pop must stay paired around it.
    renderer->pushClip(toWorld.apply(Rect(0, 0, _viewSize.width, _viewSize.height)));
    Layer::visit(renderer, parentToWorld);
    renderer->popClip();
}

}  // namespace qe
