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

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    auto* l = new EventListenerCustom();
    l->_eventName = eventName;
    l->_callback = std::move(callback);
    l->autorelease();
    return l;
}

}  // namespace qe
