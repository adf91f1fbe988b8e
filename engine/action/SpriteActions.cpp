/*
 * Builds and runs the sprite flips and the timed percentage changes. Every create returns an
 * autoreleased object, so a caller that keeps it must retain it. The target's type is tested at
 * run time, at each use.
 */
#include "engine/action/SpriteActions.h"

#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

namespace qe {

FlipX* FlipX::create(bool flipped) {
    auto* a = new FlipX();
    a->_flipped = flipped;
    a->autorelease();
    return a;
}

void FlipX::execute() {
    if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setFlippedX(_flipped);
}

FlipY* FlipY::create(bool flipped) {
    auto* a = new FlipY();
    a->_flipped = flipped;
    a->autorelease();
    return a;
}

void FlipY::execute() {
    if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setFlippedY(_flipped);
}

ProgressTo* ProgressTo::create(float duration, float to) {
    auto* a = new ProgressTo();
    a->initWithDuration(duration);
    a->_to = to;
    a->autorelease();
    return a;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) {
        _from = timer->getPercentage();
        if (_from >= 100) _from = 0;
    }
}

void ProgressTo::update(float t) {
    // With _from 20 and _to 80, t = 0.5 gives 20 + 60 * 0.5 = 50.
    if (auto* timer = dynamic_cast<ProgressTimer*>(_target)) timer->setPercentage(_from + (_to - _from) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    auto* a = new ProgressFromTo();
    a->initWithDuration(duration);
    a->_start = from;
    a->_to = to;
    a->autorelease();
    return a;
}

void ProgressFromTo::startWithTarget(Node* target) {
    // Calls the ActionInterval version directly, which skips ProgressTo's reading of the timer and
    // its reset at 100; a run from 100 down to 0 therefore begins at 100.
    ActionInterval::startWithTarget(target);
    _from = _start;
}

}  // namespace qe
