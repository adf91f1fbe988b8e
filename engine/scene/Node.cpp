/*
 * Keeps a tree of retained children sorted by z-order, and passes transforms, opacity, colour and
 * stage state down it. insertChild and detachChild link and unlink a single child: they set the
 * parent pointer, take or drop the reference, and call onEnter or onExit when the stage state
 * calls for it. Actions and timers are not stored here; those calls go to the Director's
 * ActionManager and Scheduler with the node as target, and start paused while the node is off
 * stage. visit walks the tree to draw it, multiplying each node's transform onto its parent's.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"

namespace qe {
namespace {
// One counter serves all nodes, and the first number handed out is 1, above the field's initial 0.
unsigned nextOrderOfArrival() {
    static unsigned order = 0;
    return ++order;
}
Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actionManager() { return Director::getInstance()->getActionManager(); }
}  // namespace

Node::Node() = default;

// init runs after construction so that it can report failure. The returned node is autoreleased: a
// caller that wants to keep it must retain it or add it to a parent.
Node* Node::create() {
    Node* node = new Node();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool Node::init() { return true; }

Node::~Node() {
    for (Node* child : _children) {
        // A child outlives this node when something else retains it, so its back pointer is
        // cleared before the reference is dropped.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    Director* director = Director::getInstance();
    // The managers know this node by its address, so whatever is still registered under it has to
    // go before the memory does. This matters for a node that was removed without cleanup.
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
}

// ---- tree ----

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

// Ignores null, the node itself, and a child that still has a parent; to move a child, remove it
// from its old parent first.
void Node::addChild(Node* child, int localZOrder) {
    if (!child || child->_parent || child == this) return;
    insertChild(child, localZOrder);
}

// The tagged and named forms end in the virtual two-argument addChild, so a subclass that
// overrides that one also sees these calls.
void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    child->_tag = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->_name = name;
    addChild(child, localZOrder);
}

// Links a child that the caller has already checked. The reference taken here is the one that
// detachChild, removeAllChildrenWithCleanup or the destructor gives back.
void Node::insertChild(Node* child, int z) {
    child->retain();
    child->_localZOrder = z;
    child->_orderOfArrival = nextOrderOfArrival();
    child->_parent = this;
    // After every sibling with the same or lower z: stable for equal z.
    auto pos = std::upper_bound(_children.begin(), _children.end(), z,
                                [](int zz, const Node* n) { return zz < n->_localZOrder; });
    // With siblings at z 0, 1, 1, 3, a new child at z 1 goes in at index 3, just before the last.
    _children.insert(pos, child);
    // The displayed values depend on the parent, so they are worked out anew here. 255 and white
    // are the neutral factors that leave the child's own values as they are.
    child->updateDisplayedOpacity(_cascadeOpacity ? _displayedOpacity : 255);
    child->updateDisplayedColor(_cascadeColor ? _displayedColor : Color3B::WHITE());
    // Comes last so that the child's onEnter finds it fully linked, sorted and coloured.
    if (_running) child->onEnter();
}

// Looks at direct children only. When several share the tag, the first in z-order wins.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

// Does nothing for a node that is not a child of this one. onExit and then cleanup run while the
// parent pointer is still set, so overrides can reach the parent. The release comes last because
// it may destroy the child.
void Node::detachChild(Node* child, bool cleanup) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    if (child->_running) child->onExit();
    if (cleanup) child->cleanup();
    // Find again: onExit may have changed the list.
    it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) _children.erase(it);
    child->_parent = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child) detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children;
    // Taking the whole list first means the callbacks below see a parent without children, and a
    // child they add is not swept away by this loop.
    children.swap(_children);
    for (Node* child : children) {
        if (child->_running) child->onExit();
        if (cleanup) child->cleanup();
        child->_parent = nullptr;
        child->release();
    }
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

// The parent may hold the last reference, so a caller without its own must not use this node
// afterwards.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

// Moves a child within the list without onExit or onEnter. It goes behind its equals even when z
// is unchanged: with A, B, C all at 0, reordering A to 0 gives B, C, A, so A is now drawn last.
void Node::reorderChild(Node* child, int localZOrder) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    _children.erase(it);
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = nextOrderOfArrival();
    auto pos = std::upper_bound(_children.begin(), _children.end(), localZOrder,
                                [](int zz, const Node* n) { return zz < n->_localZOrder; });
    _children.insert(pos, child);
}

// With a parent, the change must go through it to keep the list sorted. Without one, the value
// waits for the addChild form that takes no z.
void Node::setLocalZOrder(int z) {
    if (_parent) _parent->reorderChild(this, z);
    else _localZOrder = z;
}

// ---- geometry ----

void Node::setPosition(const Vec2& position) { _position = position; }
void Node::setAnchorPoint(const Vec2& anchor) { _anchorPoint = anchor; }
// An anchor of (0.5, 0.5) on a 100 by 40 node gives (50, 20).
Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) { _ignoreAnchorPointForPosition = ignore; }
void Node::setContentSize(const Size& size) { _contentSize = size; }
void Node::setScale(float scale) { setScale(scale, scale); }
void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}
void Node::setScaleX(float sx) { _scaleX = sx; }
void Node::setScaleY(float sy) { _scaleY = sy; }
void Node::setRotation(float degrees) { _rotation = degrees; }

AffineTransform Node::getNodeToParentTransform() const {
    // parent point = position (+ anchor when ignored) + R * S * (p - anchor)
    const Vec2 anchor = getAnchorPointInPoints();
    // The matrix below turns counterclockwise for positive angles, hence the minus. A rotation of
    // 90 gives cos 0 and sin -1, which sends the x axis (1, 0) to (0, -1), a clockwise turn.
    const double radians = -double(_rotation) * std::numbers::pi / 180.0;  // clockwise
    const double cosR = std::cos(radians), sinR = std::sin(radians);
    AffineTransform t;
    t.a = float(cosR * _scaleX);
    t.b = float(sinR * _scaleX);
    t.c = float(-sinR * _scaleY);
    t.d = float(cosR * _scaleY);
    Vec2 origin = _position;
    if (_ignoreAnchorPointForPosition) origin += anchor;
    // The offset is chosen so that the anchor lands exactly on origin. With position (100, 50),
    // size 20 by 10, a centred anchor, scale 2 and no rotation, tx is 100 - 2 * 10 = 80 and ty is
    // 50 - 2 * 5 = 40.
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, so the nearest parent's transform applies first.
    // Nothing is cached; the cost grows with the depth of the node.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, _contentSize.width, _contentSize.height));
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().apply(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// ---- looks ----

void Node::setVisible(bool visible) { _visible = visible; }

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->_visible) return false;
    return true;
}

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    // The parent's opacity counts only when the parent cascades it.
    const uint8_t parent = (_parent && _parent->_cascadeOpacity) ? _parent->_displayedOpacity : 255;
    updateDisplayedOpacity(parent);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Scales in int, so the product cannot overflow, and rounds down: 128 under a parent shown at
    // 128 gives 16384 / 255 = 64.
    _displayedOpacity = uint8_t(_realOpacity * parentOpacity / 255);
    if (_cascadeOpacity)
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    const Color3B parent = (_parent && _parent->_cascadeColor) ? _parent->_displayedColor : Color3B::WHITE();
    updateDisplayedColor(parent);
}

void Node::updateDisplayedColor(const Color3B& parent) {
    // The same scaling as for opacity, done for each channel, so a white parent changes nothing.
    _displayedColor = Color3B(uint8_t(_realColor.r * parent.r / 255), uint8_t(_realColor.g * parent.g / 255),
                              uint8_t(_realColor.b * parent.b / 255));
    if (_cascadeColor)
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    _cascadeOpacity = enabled;
    // Needed for both settings: switching off puts the children back to their own opacity by
    // passing 255.
    for (Node* child : _children) child->updateDisplayedOpacity(enabled ? _displayedOpacity : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
    _cascadeColor = enabled;
    for (Node* child : _children) child->updateDisplayedColor(enabled ? _displayedColor : Color3B::WHITE());
}

// ---- stage ----

void Node::onEnter() {
    // Set before anything else so that a child added during the loop below is entered by
    // insertChild.
    _running = true;
    resume();
    // Copy: a child's onEnter may add or remove siblings.
    std::vector<Node*> children = _children;
    // Retained so that a sibling removed by an earlier child's onEnter can still be examined.
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        // Skips a child that has left this node meanwhile, and one that is already running.
        if (child->_parent == this && !child->_running) child->onEnter();
        child->release();
    }
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so a child added from one of their onExit calls is not
    // entered.
    _running = false;
    std::vector<Node*> children = _children;
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->_running) child->onExit();
        child->release();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* child : _children) child->cleanup();
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // Added paused while the node is off stage; the resume in onEnter sets it going.
    actionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { actionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { actionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { actionManager()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actionManager()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---- scheduling ----

void Node::schedule(const TimerCallback& callback, const std::string& key) {
    schedule(callback, 0, Scheduler::REPEAT_FOREVER, 0, key);
}

void Node::schedule(const TimerCallback& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0, key);
}

void Node::schedule(const TimerCallback& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler()->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const TimerCallback& callback, float delay, const std::string& key) {
    // A repeat count of 0 means no firing after the first one.
    schedule(callback, 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, this); }
void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

void Node::scheduleUpdate() {
    // The lambda holds a bare pointer to this node, so the timer must not outlive it; the
    // destructor unschedules it. update is virtual, so a subclass's override is what runs.
    scheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, 0, !_running);
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::pause() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

void Node::resume() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
}

// ---- drawing ----

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    // Returning here hides the whole subtree, because children are reached only through their
    // parent's visit.
    if (!_visible) return;
    const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    size_t i = 0;
    // Relies on the list being sorted. Children at z -2, -1, 0, 3 are drawn as -2, -1, this node,
    // 0, 3, so negative z means behind the parent.
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i)
        _children[i]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, toWorld);
}

}  // namespace qe
