/*
 * Changes a node or calls back in a single moment. The create methods store their arguments in an
 * autoreleased object, and execute, reached through ActionInstant::update, does the work. The node
 * methods use _target unchecked, so the action has to be started first.
 */
#include "engine/action/InstantActions.h"

#include "engine/scene/Node.h"

namespace qe {
namespace {
template <class T>
T* make() {
    T* a = new T();
    a->autorelease();
    return a;
}
}  // namespace

Show* Show::create() { return make<Show>(); }
void Show::execute() { _target->setVisible(true); }

Hide* Hide::create() { return make<Hide>(); }
void Hide::execute() { _target->setVisible(false); }

Place* Place::create(const Vec2& position) {
    Place* a = make<Place>();
    a->_position = position;
    return a;
}
void Place::execute() { _target->setPosition(_position); }

RemoveSelf* RemoveSelf::create(bool cleanup) {
    RemoveSelf* a = make<RemoveSelf>();
    a->_cleanup = cleanup;
    return a;
}
// The call may lead to this action being stopped, so nothing reads _target after it.
void RemoveSelf::execute() { _target->removeFromParentAndCleanup(_cleanup); }

CallFunc* CallFunc::create(std::function<void()> callback) {
    CallFunc* a = make<CallFunc>();
    a->_callback = std::move(callback);
    return a;
}
void CallFunc::execute() {
    // Calling an empty std::function would throw.
    if (_callback) _callback();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> callback) {
    CallFuncN* a = make<CallFuncN>();
    a->_callback = std::move(callback);
    return a;
}
void CallFuncN::execute() {
    if (_callback) _callback(_target);
}

}  // namespace qe
