/*
 * Turns one touch into a pick-up, a run of moves and a drop, each reported through a callback. The
 * listener is made in onEnter() and lives until unregister(), and its lambdas share the flags
 * _draggable, _held and _cancelled with the methods. Those flags change before a callback runs, so
 * the owner can ask isHeld() and wasCancelled() inside it.
 */
#include "blocks/DragAndDropNode.h"

#include "engine/action/Ease.h"
#include "engine/action/IntervalActions.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/runtime/Director.h"

namespace {
constexpr float kGrowSeconds = 0.65f;
constexpr float kGrowPeriod = 0.3f;
}  // namespace

DragAndDropNode* DragAndDropNode::create() {
    auto* node = new DragAndDropNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool DragAndDropNode::init() {
    if (!Node::init()) return false;
    _draggable = true;
    _dragScale = 1.0f;
    return true;
}

bool DragAndDropNode::initWithCallback(Callback onPickUp, Callback onDrop, Callback onMove, float dragScale) {
    if (!Node::init()) return false;
    _onPickUp = std::move(onPickUp);
    _onDrop = std::move(onDrop);
    _onMove = std::move(onMove);
    _draggable = true;
    _dragScale = dragScale;
    return true;
}

DragAndDropNode::~DragAndDropNode() { unregister(); }

void DragAndDropNode::setTouchRect(const qe::Rect& worldRect) {
    _touchRect = worldRect;
    _useTouchRect = true;
}

void DragAndDropNode::removeListener() {
    _draggable = false;
    unregister();
}

// Reached from removeListener(), onExit() and the destructor, so it can run more than once: a null
// _listener ends the repeat early. The release pairs with the retain in onEnter().
void DragAndDropNode::unregister() {
    _held = false;
    if (!_listener) return;
    qe::Director::getInstance()->getEventDispatcher()->removeEventListener(_listener);
    _listener->release();
    _listener = nullptr;
}

void DragAndDropNode::onEnter() {
    Node::onEnter();
    if (_listener) return;
    _listener = qe::EventListenerTouchOneByOne::create();
    _listener->retain();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](qe::Touch* touch, qe::Event*) { return onTouchBegan(touch); };
    _listener->onTouchMoved = [this](qe::Touch* touch, qe::Event*) {
        if (!_draggable) return;
        followFinger(touch);
        notify(_onMove);
    };
    _listener->onTouchEnded = [this](qe::Touch*, qe::Event*) {
        _held = false;
        if (_draggable) notify(_onDrop);
    };
    _listener->onTouchCancelled = [this](qe::Touch*, qe::Event*) {
        _held = false;
        _cancelled = true;
        if (_draggable) notify(_onDrop);
    };
    qe::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener,
                                                                                              this);
}

// Leaving the stage also turns dragging off: a node that enters again gets a new listener but
// refuses touches until setDraggable(true).
void DragAndDropNode::onExit() {
    _draggable = false;
    unregister();
    Node::onExit();
}

bool DragAndDropNode::onTouchBegan(qe::Touch* touch) {
    if (!_draggable) return false;
    const qe::Vec2 at = touch->getLocation();
    if (_useTouchRect) {
        if (!_touchRect.containsPoint(at)) return false;
    } else {
        const qe::Vec2 local = convertToNodeSpace(at);
        if (local.x < 0 || local.y < 0 || local.x >= _contentSize.width || local.y >= _contentSize.height)
            return false;
    }
    _cancelled = false;
    _held = true;
    // A scale or move still running would fight the growth and the finger's position.
    stopAllActions();
    if (_parent) setLocalZOrder(_localZOrder + 1);
    runAction(qe::EaseElasticOut::create(qe::ScaleTo::create(kGrowSeconds, _dragScale), kGrowPeriod));
    followFinger(touch);
    notify(_onPickUp);
    return true;
}

// With a lift of (0, 80), a finger at (200, 300) puts the node at world (200, 380), a mouse at
// (200, 300). setPosition() takes parent space, hence the conversion.
void DragAndDropNode::followFinger(const qe::Touch* touch) {
    const bool lifted = touch->getPointerKind() == qe::PointerKind::Finger;
    const qe::Vec2 target = touch->getLocation() + (lifted ? _liftOffset : qe::Vec2());
    setPosition(_parent ? _parent->convertToNodeSpace(target) : target);
}

void DragAndDropNode::notify(const Callback& callback) {
    if (!callback) return;
    // The callback may free the node and with it the member being called, so a copy runs while the
    // node is retained. After release() the node may be gone: callers must touch no member after
    // notify().
    const Callback keep = callback;
    retain();
    keep(this);
    release();
}
