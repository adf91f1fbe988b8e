/*
 * Delivers touches, keys and custom events to listeners in one order: negative fixed priorities,
 * then scene nodes from front to back, then positive priorities. Each dispatch walks a sorted
 * snapshot with _dispatching raised; a listener removed meanwhile is only marked, and compact()
 * lets go of it when the outermost dispatch ends. A touch is offered around once, when it begins,
 * and its moves and its end go just to the listeners that claimed it.
 */
#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <functional>

#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Scene.h"

namespace qe {
namespace {

// Draw order of every visible node: negative-z children, the node, then the rest.
void rankNodes(Node* node, std::vector<std::pair<const Node*, int>>& ranks) {
    // A hidden node drops out with its whole subtree and gets no rank. For a parent with children
    // at z -1 and z 0 the ranks are 0 for the first child, 1 for the parent and 2 for the second.
    // The split relies on children being sorted by z.
    if (!node->isVisible()) return;
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) rankNodes(children[i], ranks);
    ranks.emplace_back(node, int(ranks.size()));
    for (; i < children.size(); ++i) rankNodes(children[i], ranks);
}

bool onStage(const Node* node) {
    return node->isRunning() && !Director::getInstance()->getScheduler()->isTargetPaused(node);
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    for (EventListener* l : _listeners) l->release();
    // A touch still held as the run ends: its claimants hear nothing more, but let go.
    for (EventListenerTouchOneByOne* l : _touchClaimants) l->release();
    safeRelease(_touch);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener can be registered once at a time. One removed during a dispatch still counts as
    // registered until compact() has run.
    if (!listener || !node || listener->_registered) return;
    listener->retain();
    listener->_registered = true;
    listener->_node = node;
    listener->_fixedPriority = 0;
    listener->_order = _nextOrder++;
    _listeners.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    // Priority 0 is refused because orderedListeners() reads 0 as the mark of a listener tied to a
    // scene node.
    if (!listener || priority == 0 || listener->_registered) return;
    listener->retain();
    listener->_registered = true;
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    listener->_order = _nextOrder++;
    _listeners.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || listener->_removed || !listener->_registered) return;
    listener->_removed = true;
    // Inside a dispatch the entry stays in the list, since snapshots further up the stack hold
    // bare pointers to it and rely on the list's reference.
    if (_dispatching == 0) compact();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    for (EventListener* l : _listeners)
        if (l->_node == node) {
            l->_removed = true;
        }
    if (_dispatching == 0) compact();
}

void EventDispatcher::removeAllEventListeners() {
    for (EventListener* l : _listeners) l->_removed = true;
    if (_dispatching == 0) compact();
}

size_t EventDispatcher::listenerCount() const {
    return size_t(std::count_if(_listeners.begin(), _listeners.end(),
                                [](const EventListener* l) { return !l->_removed; }));
}

// Takes the marked listeners out of the list before releasing the first of them, so code run by a
// listener's destruction meets a list without them. The flags are reset so that a listener
// somebody still holds can be registered again.
void EventDispatcher::compact() {
    auto it = std::stable_partition(_listeners.begin(), _listeners.end(),
                                    [](const EventListener* l) { return !l->_removed; });
    std::vector<EventListener*> gone(it, _listeners.end());
    _listeners.erase(it, _listeners.end());
    for (EventListener* l : gone) {
        l->_registered = false;
        l->_removed = false;
        l->_node = nullptr;
        l->release();
    }
}

std::vector<EventListener*> EventDispatcher::orderedListeners() {
    _ranks.clear();
    if (_scene) rankNodes(_scene, _ranks);
    // Re-sorted by address for the binary search in drawRank(). std::less orders unrelated
    // pointers reliably, which the plain operator does not promise.
    std::sort(_ranks.begin(), _ranks.end(), [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
    std::vector<EventListener*> result;
    result.reserve(_listeners.size());
    for (EventListener* l : _listeners) {
        if (l->_removed || !l->isEnabled()) continue;
        if (l->_node && (!onStage(l->_node))) continue;
        result.push_back(l);
    }
    // Keys compare by group first, then by value. Ranks are negated so the node drawn last comes
    // first: ranks 0, 1, 2 become 0, -1, -2, and 1 puts unranked nodes behind them.
    auto key = [&](const EventListener* l) -> std::pair<int, int> {
        if (l->_fixedPriority < 0) return {0, l->_fixedPriority};
        if (l->_fixedPriority > 0) return {2, l->_fixedPriority};
        const int rank = drawRank(l->_node);
        // Nodes hidden from the draw pass sort last; touch dispatch skips them.
        return {1, rank < 0 ? 1 : -rank};
    };
    // Stable, so listeners with equal keys, such as two on the same node, keep the order in which
    // they were added.
    std::stable_sort(result.begin(), result.end(), [&](const EventListener* a, const EventListener* b) {
        return key(a) < key(b);
    });
    return result;
}

int EventDispatcher::drawRank(const Node* node) const {
    auto it = std::lower_bound(_ranks.begin(), _ranks.end(), node,
                               [](const std::pair<const Node*, int>& entry, const Node* n) { return std::less<>()(entry.first, n); });
    return it != _ranks.end() && it->first == node ? it->second : -1;
}

// Asked again right before a callback, because an earlier callback may have removed or disabled
// the listener or taken its node off the stage since the snapshot. A claimant can also outlive its
// registration, hence the check of _registered.
bool EventDispatcher::hears(const EventListener* listener) const {
    return listener->_registered && !listener->_removed && listener->isEnabled() && (!listener->_node || onStage(listener->_node));
}

void EventDispatcher::touchBegan(const Vec2& location, PointerKind kind) {
    ++_inputCount;
    if (!_synthesizing) _keysInUse = false;
    // The observer gets real touches only; those made while _synthesizing is set are left out.
    if (_observer && !_synthesizing) _observer({Input::Kind::TouchBegan, location});
    // A real finger takes over from a touch held by keys, whose claimants are told it was
    // cancelled. During a dispatch this is skipped and the new touch is dropped by the next check.
    if (_touch && _touchFromKeys && !_synthesizing && _dispatching == 0) finishTouch(EventTouch::Phase::Cancelled);
    if (_touch) return;  // one finger at a time
    _touch = new Touch(0, location, kind);
    _touchFromKeys = _synthesizing > 0;
    _touchClaimants.clear();
    ++_dispatching;
    // Listeners added by a callback are not in this snapshot and are first asked at the next
    // event.
    auto listeners = orderedListeners();
    for (EventListener* l : listeners) {
        if (l->getKind() != EventListener::Kind::TouchOneByOne || !hears(l)) continue;
        if (l->_node && drawRank(l->_node) < 0) continue;  // hidden
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(l);
        if (!touchListener->onTouchBegan) continue;
        EventTouch event(EventTouch::Phase::Began, _touch);
        // Returning true claims the touch. A claim that does not swallow lets the listeners behind
        // claim it as well: if A claims without swallowing and B behind it claims and swallows,
        // both follow the touch and C is never asked.
        if (touchListener->onTouchBegan(_touch, &event)) {
            // Keeps the claimant alive until finishTouch(), even if it is removed from the
            // dispatcher while the finger is down.
            touchListener->retain();
            _touchClaimants.push_back(touchListener);
            if (touchListener->isSwallowTouches()) break;
        }
        if (event.isStopped()) break;
    }
    --_dispatching;
    if (_dispatching == 0) compact();
}

void EventDispatcher::touchMoved(const Vec2& location) {
    ++_inputCount;
    if (_observer && !_synthesizing) _observer({Input::Kind::TouchMoved, location});
    if (!_touch) return;
    _touch->moveTo(location);
    ++_dispatching;
    auto claimants = _touchClaimants;
    for (EventListenerTouchOneByOne* l : claimants) {
        if (!hears(l) || !l->onTouchMoved) continue;
        EventTouch event(EventTouch::Phase::Moved, _touch);
        l->onTouchMoved(_touch, &event);
    }
    --_dispatching;
    if (_dispatching == 0) compact();
}

void EventDispatcher::touchEnded(const Vec2& location) {
    ++_inputCount;
    if (_observer && !_synthesizing) _observer({Input::Kind::TouchEnded, location});
    if (!_touch) return;
    // The last step updates the touch without an onTouchMoved call, so claimants that track the
    // position must also read it when the touch ends.
    if (location != _touch->getLocation()) _touch->moveTo(location);
    finishTouch(EventTouch::Phase::Ended);
}

void EventDispatcher::touchCancelled() {
    ++_inputCount;
    if (_observer && !_synthesizing) _observer({Input::Kind::TouchCancelled, {}});
    if (!_touch) return;
    finishTouch(EventTouch::Phase::Cancelled);
}

// Ends the current touch for both outcomes: Ended calls onTouchEnded, and the other phase passed
// here, Cancelled, calls onTouchCancelled.
void EventDispatcher::finishTouch(EventTouch::Phase phase) {
    Touch* touch = _touch;
    auto claimants = std::move(_touchClaimants);
    _touchClaimants.clear();
    ++_dispatching;
    for (EventListenerTouchOneByOne* l : claimants) {
        auto& callback = phase == EventTouch::Phase::Ended ? l->onTouchEnded : l->onTouchCancelled;
        // A claimant whose node left the stage mid-touch hears nothing more.
        if (hears(l) && callback) {
            EventTouch event(phase, touch);
            callback(touch, &event);
        }
        // Balances the retain made at the claim, and so runs for claimants that were skipped above
        // as well.
        l->release();
    }
    --_dispatching;
    // Cleared after the callbacks, so a new touch cannot begin from inside one.
    _touch = nullptr;
    touch->release();
    if (_dispatching == 0) compact();
}

void EventDispatcher::setFocusRingShown(bool shown) {
    if (shown == _focusRingShown) return;
    // Set before the event goes out, so listeners that ask for the state see the new one.
    _focusRingShown = shown;
    dispatchCustomEvent(kFocusRingEvent);
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed, bool shift) {
    ++_inputCount;
    // Only a press of a known key switches to key use; releases and Other leave the flag alone,
    // and the next real touch clears it.
    if (pressed && key != KeyCode::Other) _keysInUse = true;
    if (_observer) _observer({Input::Kind::Key, {}, key, pressed, shift});
    ++_dispatching;
    auto listeners = orderedListeners();
    EventKeyboard event(key, pressed, shift);
    // Unlike touches, keys go on to further listeners until one stops the event, and a listener on
    // a hidden but running node still hears them.
    for (EventListener* l : listeners) {
        if (l->getKind() != EventListener::Kind::Keyboard || !hears(l)) continue;
        auto* keyListener = static_cast<EventListenerKeyboard*>(l);
        auto& callback = pressed ? keyListener->onKeyPressed : keyListener->onKeyReleased;
        if (callback) callback(key, &event);
        if (event.isStopped()) break;
    }
    --_dispatching;
    if (_dispatching == 0) compact();
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    ++_dispatching;
    auto listeners = orderedListeners();
    EventCustom event(name, userData);
    for (EventListener* l : listeners) {
        if (l->getKind() != EventListener::Kind::Custom || !hears(l)) continue;
        auto* custom = static_cast<EventListenerCustom*>(l);
        // The snapshot holds listeners of every kind and name, so the name is compared here,
        // exactly and with case.
        if (custom->_eventName != name || !custom->_callback) continue;
        custom->_callback(&event);
        if (event.isStopped()) break;
    }
    --_dispatching;
    // Events may be sent from inside callbacks; a nested call finds the counter above zero and
    // leaves the clean-up to the outermost one.
    if (_dispatching == 0) compact();
}

}  // namespace qe
