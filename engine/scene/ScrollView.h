#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Scene.h"

namespace qe {

class Event;
class EventListenerTouchOneByOne;
class ScrollView;
class Touch;

// Told whenever a scroll view's content moves.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll([[maybe_unused]] ScrollView* view) {}
};

// A clipped viewport of viewSize (its lower-left corner at its position) over a container
// node that is dragged with one finger. The content offset is the container's position:
// it runs from minContainerOffset() (container's top/right edge at the view's top/right)
// to maxContainerOffset() (0, 0); when the container is smaller than the view, the minimum
// wins, so the top of short content stays at the top. setContentSize sizes the container;
// the view's own content size is the view size.
//
// Taps and drags: the view listens without swallowing, so menus and items inside it still
// get their touches. A touch becomes a drag once the finger has moved kDragThreshold points
// from where it went down; from then on isTouchMoved() is true (until the next touch starts)
// and the content follows the finger. Menus inside a scroll view do not swallow either, and
// do not activate an item when the touch was a drag (see Menu). A flick keeps the content
// gliding, slowing down, after the finger lifts; released or glided out of bounds, the
// content bounces back, animated.
class ScrollView : public Layer {
public:
    enum class Direction { NONE, HORIZONTAL, VERTICAL, BOTH };
    static constexpr float kDragThreshold = 16;
    static constexpr float kBounceSeconds = 0.2f;
    static constexpr float kAnimatedOffsetSeconds = 0.15f;
    // Release speeds below this (points a second) just stop.
    static constexpr float kMinFlickSpeed = 150;

    // container null: a plain node is made.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;
    const char* getTypeName() const override { return "ScrollView"; }

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return _viewSize; }
    Node* getContainer() const { return _container; }
    void setContentSize(const Size& size) override;
    Size getContainerSize() const;
    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    bool isBounceable() const { return _bounceable; }
    void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    bool isTouchEnabled() const { return _touchEnabled; }
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return _delegate; }

    // Animated offsets are reached in kAnimatedOffsetSeconds, easing out.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    bool isAnimatingOffset() const { return _animating; }
    bool isDecelerating() const { return _decelerating; }

    // Inside the view's rectangle (what is not clipped away).
    bool containsWorldPoint(const Vec2& world) const;
    // True while a finger is down on the view.
    bool isDragging() const { return _dragging; }
    // Has the finger moved past the threshold during the current (or last) touch.
    bool isTouchMoved() const { return _touchMoved; }
    // The same, also counting a finger that jumped straight to its release point.
    bool isDrag(const Touch* touch) const;

    // Mouse wheel: scrolls the top-most visible, touch-enabled scroll view under the world
    // point; delta > 0 brings the top (or left) of the content into view. False when no view
    // is there.
    static bool scrollAt(const Vec2& worldPoint, float delta);

    // Touch handling; subclasses that add their own tap handling call these.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

protected:
    // Visible itself and through all its ancestors.
    bool isShownOnScreen() const;
    Vec2 clamped(const Vec2& offset) const;
    void moveContainer(const Vec2& offset);
    void relocateContainer(bool animated);
    void decelerate(float dt);
    // Lets go of the content; only a release may fling it on.
    void finishDrag(bool mayGlide);
    // The per-frame update runs only while a finger drags, the content glides or an offset
    // animates: a still view leaves the window asleep.
    void updateWhileMoving();

    Node* _container = nullptr;
    Size _viewSize;
    Direction _direction = Direction::BOTH;
    bool _bounceable = true;
    bool _touchEnabled = true;
    ScrollViewDelegate* _delegate = nullptr;
    EventListenerTouchOneByOne* _listener = nullptr;

    bool _dragging = false;
    bool _touchMoved = false;
    Vec2 _dragSinceFrame;  // content moved by the finger since the last frame
    Vec2 _velocity;        // points a second, smoothed over the last frames of a drag
    bool _decelerating = false;

    bool _animating = false;
    Vec2 _animFrom, _animTo;
    float _animElapsed = 0, _animDuration = 0;
    bool _updateScheduled = false;
};

}  // namespace qe
