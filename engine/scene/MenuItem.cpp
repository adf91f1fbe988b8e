/*
 * Holds the enabled and selected flags, the callback that activate() runs, and the hit test in the
 * item's own space that Menu uses to find what was touched.
 */
#include "engine/scene/MenuItem.h"

namespace qe {

MenuItem* MenuItem::create() { return create(Callback()); }
MenuItem* MenuItem::create(const Callback& callback) { return createWith(&MenuItem::initWithCallback, callback); }

bool MenuItem::initWithCallback(const Callback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _callback = callback;
    return true;
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    // The callback may remove the item; keep it alive until it returns.
    retain();
    // Calling a copy lets the callback replace itself through setCallback without destroying the
    // function that is still running.
    Callback callback = _callback;
    callback(this);
    release();
}

void MenuItem::selected() { _selected = true; }
void MenuItem::unselected() { _selected = false; }
void MenuItem::setEnabled(bool enabled) { _enabled = enabled; }

bool MenuItem::containsWorldPoint(const Vec2& world) const {
    const Vec2 local = convertToNodeSpace(world);
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(local);
}

}  // namespace qe
