#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/event/Event.h"

namespace qe {

class Node;
class Touch;

// Something that hears events. A listener attached to a node (scene-graph priority) hears
// only while that node and its ancestors are on stage, unpaused and visible; one with a
// fixed priority always hears.
class EventListener : public Ref {
public:
    enum class Kind { TouchOneByOne, Keyboard, Custom };
    Kind getKind() const { return _kind; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    Node* getNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }

protected:
    explicit EventListener(Kind kind) : _kind(kind) {}

private:
    friend class EventDispatcher;
    Kind _kind;
    bool _enabled = true;
    bool _registered = false;
    bool _removed = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    unsigned _order = 0;
};

// Single-finger touches. The listener that returns true from onTouchBegan owns the touch:
// it alone hears moved, ended and cancelled. Swallowing stops the touch reaching listeners
// further down at began.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    // A listener that hands every phase to the handler's onTouchBegan / Moved / Ended /
    // Cancelled members; the handler must outlive the listener's registration.
    template <class Handler>
    static EventListenerTouchOneByOne* createForwardingTo(Handler* handler, bool swallow) {
        EventListenerTouchOneByOne* l = create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [handler](Touch* t, Event* e) { return handler->onTouchBegan(t, e); };
        l->onTouchMoved = [handler](Touch* t, Event* e) { handler->onTouchMoved(t, e); };
        l->onTouchEnded = [handler](Touch* t, Event* e) { handler->onTouchEnded(t, e); };
        l->onTouchCancelled = [handler](Touch* t, Event* e) { handler->onTouchCancelled(t, e); };
        return l;
    }
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}
    bool _swallow = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    // Calls `onBack` when the back key is released, as screens answer it.
    static EventListenerKeyboard* createForBackKey(std::function<void()> onBack);
    // Asks `handler` (key, pressed, shift) about every press and release; when it answers
    // true the key goes no further.
    static EventListenerKeyboard* createClaiming(std::function<bool(KeyCode, bool, bool)> handler);
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName,
                                       std::function<void(EventCustom*)> callback);
    const std::string& getEventName() const { return _eventName; }

private:
    friend class EventDispatcher;
    EventListenerCustom() : EventListener(Kind::Custom) {}
    std::string _eventName;
    std::function<void(EventCustom*)> _callback;
};

}  // namespace qe
