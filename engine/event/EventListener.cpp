/*
 * Factories that hand out autoreleased listeners, so a caller that keeps one must see that it is
 * retained. The two keyboard helpers build on the plain create() and fill its callbacks: one
 * answers only the back key's release, the other turns a handler's true into a stopped event.
 */
#include "engine/event/EventListener.h"

namespace qe {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::createForBackKey(std::function<void()> onBack) {
    EventListenerKeyboard* l = create();
    l->onKeyReleased = [onBack = std::move(onBack)](KeyCode key, Event*) {
        if (key == KeyCode::Back && onBack) onBack();
    };
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::createClaiming(std::function<bool(KeyCode, bool, bool)> handler) {
    EventListenerKeyboard* l = create();
    // Called once per direction, so press and release each hold their own copy of the handler;
    // state it captures by value is not shared between them.
    auto hear = [handler = std::move(handler)](bool pressed) {
        return [handler, pressed](KeyCode key, Event* event) {
            auto* keyEvent = static_cast<EventKeyboard*>(event);
            if (handler && handler(key, pressed, keyEvent->isShift())) event->stopPropagation();
        };
    };
    l->onKeyPressed = hear(true);
    l->onKeyReleased = hear(false);
    return l;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    auto* l = new EventListenerCustom();
    l->_eventName = eventName;
    l->_callback = std::move(callback);
    l->autorelease();
    return l;
}

}  // namespace qe
