#pragma once

#include <functional>

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

namespace qe {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace qe

// A node that a finger can pick up, drag and let go. While on stage it holds one swallowing
// touch listener; a touch is taken inside the touch rectangle (world space) when one is set,
// else inside the content box. Picked up, it grows to its drag scale and floats at the finger
// plus the lift offset, so the finger does not hide it; a mouse pointer hides nothing, so
// there the node's anchor stays under the pointer. Letting go only reports the drop, the owner
// decides where it goes; a cancelled touch (wasCancelled()) must put the node back.
class DragAndDropNode : public qe::Node {
public:
    using Callback = std::function<void(DragAndDropNode*)>;

    static DragAndDropNode* create();
    bool init() override;
    bool initWithCallback(Callback onPickUp, Callback onDrop, Callback onMove, float dragScale);
    ~DragAndDropNode() override;

    // Stops hearing touches for good (placed pieces, game over).
    void removeListener();
    void setDraggable(bool draggable) { _draggable = draggable; }
    bool isDraggable() const { return _draggable; }

    void setLiftOffset(const qe::Vec2& offset) { _liftOffset = offset; }
    const qe::Vec2& getLiftOffset() const { return _liftOffset; }
    void setTouchRect(const qe::Rect& worldRect);
    const qe::Rect& getTouchRect() const { return _touchRect; }
    bool usesTouchRect() const { return _useTouchRect; }
    float getDragScale() const { return _dragScale; }
    // The last touch on this node was cancelled rather than let go (right click, Escape, focus
    // lost): the drop it reports is no placement.
    bool wasCancelled() const { return _cancelled; }
    // A touch picked it up and has not let go yet.
    bool isHeld() const { return _held; }

    void onEnter() override;
    void onExit() override;
    const char* getTypeName() const override { return "DragAndDropNode"; }

private:
    bool onTouchBegan(qe::Touch* touch);
    void followFinger(const qe::Touch* touch);
    // Calls a callback so that it may remove and even free this node.
    void notify(const Callback& callback);
    void unregister();

    Callback _onDrop;
    Callback _onMove;
    Callback _onPickUp;
    qe::EventListenerTouchOneByOne* _listener = nullptr;
    qe::Vec2 _liftOffset;
    qe::Rect _touchRect;
    bool _useTouchRect = false;
    bool _draggable = false;
    bool _cancelled = false;
    bool _held = false;
    float _dragScale = 1.0f;
};
