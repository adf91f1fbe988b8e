#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/event/Event.h"
#include "engine/event/Touch.h"

namespace qe {

class EventListener;
class EventListenerTouchOneByOne;
class Node;
class Scene;

// Hands input to listeners. Touch and key listeners are asked in this order: fixed priority
// below zero (lower first), then node listeners from the node drawn on top to the one drawn
// at the bottom, then fixed priority above zero. Custom events reach every listener of that
// name in the same order. Only one finger is tracked at a time.
class EventDispatcher {
public:
    // One touch or key as it was handed in, before any listener hears it.
    struct Input {
        enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, Key };
        Kind kind;
        Vec2 location;
        KeyCode key = KeyCode::Other;
        bool pressed = false;
        bool shift = false;
    };
    using InputObserver = std::function<void(const Input&)>;

    ~EventDispatcher();
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (reserved for node listeners).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();

    // Touch entry points for backends and tests, in world design points.
    void touchBegan(const Vec2& location, PointerKind kind = PointerKind::Finger);
    void touchMoved(const Vec2& location);
    void touchEnded(const Vec2& location);
    void touchCancelled();
    bool isTouchActive() const { return _touch != nullptr; }

    void dispatchKey(KeyCode key, bool pressed, bool shift = false);
    // Touches handed in while a synthesis runs were made by the game from a key (a key plays
    // a piece the way a finger would): listeners hear them as touches, the input observer
    // does not, since it already saw the key. Nests.
    void beginSynthesis() { ++_synthesizing; }
    void endSynthesis() { --_synthesizing; }
    bool isSynthesizing() const { return _synthesizing > 0; }
    // The player is using the keys: a key was pressed since the last touch that was not made
    // from one. Focus marks show only then.
    bool areKeysInUse() const { return _keysInUse; }
    // A focus ring shows over a button, so Return is the button's. A screen whose own keys
    // take the player back to its board clears it, and the ring goes at once: a change is
    // told to the listeners of kFocusRingEvent.
    static constexpr const char* kFocusRingEvent = "focus_ring_shown";
    void setFocusRingShown(bool shown);
    bool isFocusRingShown() const { return _focusRingShown; }
    // The touch down now was made from a key. A finger or the mouse coming down cancels it
    // first (what the key held goes back, as the back key would put it) and then touches as
    // ever: the player has taken the pointer up.
    bool isTouchFromKeys() const { return _touch && _touchFromKeys; }
    // Touch and key events handed in so far; the director redraws after any of them.
    unsigned long inputCount() const { return _inputCount; }
    // Sees every touch and key handed in (a session recorder); one at a time, null for none.
    void setInputObserver(InputObserver observer) { _observer = std::move(observer); }
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);

    // The scene whose node listeners hear (the director's running scene).
    void setScene(Scene* scene) { _scene = scene; }
    size_t listenerCount() const;

private:
    std::vector<EventListener*> orderedListeners();
    // Draw rank of a node shown in the last ordering; -1 when it was not drawn.
    int drawRank(const Node* node) const;
    bool hears(const EventListener* listener) const;
    void finishTouch(EventTouch::Phase phase);
    void compact();

    std::vector<EventListener*> _listeners;
    unsigned _nextOrder = 0;
    unsigned long _inputCount = 0;
    InputObserver _observer;
    int _dispatching = 0;
    int _synthesizing = 0;
    bool _keysInUse = false;
    bool _focusRingShown = false;
    bool _touchFromKeys = false;
    Scene* _scene = nullptr;
    Touch* _touch = nullptr;
    // Listeners that took the current touch at began (retained until it ends).
    std::vector<EventListenerTouchOneByOne*> _touchClaimants;
    // Every shown node with its draw rank, sorted by node for lookups; kept between touches so
    // that ranking a scene allocates nothing once it has been ranked before.
    std::vector<std::pair<const Node*, int>> _ranks;
};

// Marks the touches handed in during its lifetime as made from a key.
class SynthesizedInput {
public:
    explicit SynthesizedInput(EventDispatcher* dispatcher) : _dispatcher(dispatcher) { _dispatcher->beginSynthesis(); }
    ~SynthesizedInput() { _dispatcher->endSynthesis(); }
    SynthesizedInput(const SynthesizedInput&) = delete;
    SynthesizedInput& operator=(const SynthesizedInput&) = delete;

private:
    EventDispatcher* _dispatcher;
};

}  // namespace qe
