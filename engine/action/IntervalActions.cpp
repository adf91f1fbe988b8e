/*
 * Moves, scales, turns, fades and tints a node over time. startWithTarget reads the node's current
 * value as the start, and update sets that start plus a share of the change, so rounding errors do
 * not add up over the frames. Because update writes an absolute value, the last one updated wins
 * when two actions change the same property of a node. Deltas that depend on the node are worked
 * out at the start, not at creation, so an action can be started again from another state.
 */
#include "engine/action/IntervalActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace qe {
namespace {
template <class T>
T* make(float duration) {
    T* a = new T();
    // A negative duration becomes 0 here, and the action then completes on its first step.
    a->initWithDuration(duration);
    a->autorelease();
    return a;
}
// Byte arguments arrive as floats, so b - a can be negative: 255 to 0 at t = 0.25 gives 191.25.
float lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    MoveBy* a = make<MoveBy>(duration);
    a->_delta = delta;
    return a;
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}
void MoveBy::update(float t) {
    if (_target) _target->setPosition(_start + _delta * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    MoveTo* a = make<MoveTo>(duration);
    a->_end = position;
    return a;
}
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs the _start that MoveBy has just read. A second round in a Repeat starts at _end and
    // has no distance left, unless something moved the node in between.
    _delta = _end - _start;
}
// Sets _end itself at the finish, since _start + _delta can miss it by float rounding.
void MoveTo::update(float t) {
    if (t < 1)
        MoveBy::update(t);
    else if (_target)
        _target->setPosition(_end);
}

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    ScaleTo* a = make<ScaleTo>(duration);
    a->_endX = sx;
    a->_endY = sy;
    return a;
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _deltaX = _endX - _startX;
    _deltaY = _endY - _startY;
}
void ScaleTo::update(float t) {
    if (_target) _target->setScale(_startX + _deltaX * t, _startY + _deltaY * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    ScaleBy* a = make<ScaleBy>(duration);
    a->_endX = sx;
    a->_endY = sy;
    return a;
}
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    // _endX and _endY hold factors here, not final scales: a scale of 2 with factor 1.5 gives a
    // delta of 1 and ends at 3.
    _deltaX = _startX * _endX - _startX;
    _deltaY = _startY * _endY - _startY;
}

RotateTo* RotateTo::create(float duration, float degrees) {
    RotateTo* a = make<RotateTo>(duration);
    a->_end = degrees;
    return a;
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Turn the short way round.
    _start = std::fmod(target->getRotation(), 360.0f);
    // Going from 350 to 10 gives -340, which becomes 20 below, so the node ends at 370, the same
    // angle as 10. A difference of exactly 180 keeps its sign.
    _delta = std::fmod(_end - _start, 360.0f);
    if (_delta > 180) _delta -= 360;
    if (_delta < -180) _delta += 360;
}
void RotateTo::update(float t) {
    if (_target) _target->setRotation(_start + _delta * t);
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    RotateBy* a = make<RotateBy>(duration);
    a->_delta = deltaDegrees;
    return a;
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Taken without fmod, and _delta is not reduced either, so a delta of 720 makes two full
    // turns.
    _start = target->getRotation();
}
void RotateBy::update(float t) {
    if (_target) _target->setRotation(_start + _delta * t);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    FadeTo* a = make<FadeTo>(duration);
    a->_to = opacity;
    return a;
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}
void FadeTo::update(float t) {
    // Rounds instead of cutting off: 0 to 255 at t = 0.5 is 127.5 and gives 128. With t in [0, 1]
    // the value fits a uint8_t.
    if (_target) _target->setOpacity(uint8_t(std::lround(lerp(_from, _to, t))));
}

FadeIn* FadeIn::create(float duration) {
    FadeIn* a = make<FadeIn>(duration);
    // Sets the end value alone; the node is not made transparent first.
    a->_to = 255;
    return a;
}

FadeOut* FadeOut::create(float duration) {
    FadeOut* a = make<FadeOut>(duration);
    a->_to = 0;
    return a;
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return create(duration, Color3B(r, g, b));
}
TintTo* TintTo::create(float duration, const Color3B& color) {
    TintTo* a = make<TintTo>(duration);
    a->_to = color;
    return a;
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}
void TintTo::update(float t) {
    if (!_target) return;
    // Blends and rounds one channel in the same way as FadeTo does the opacity.
    auto ch = [t](uint8_t a, uint8_t b) { return uint8_t(std::lround(lerp(a, b, t))); };
    _target->setColor(Color3B(ch(_from.r, _to.r), ch(_from.g, _to.g), ch(_from.b, _to.b)));
}

// Its length pushes back the start offsets of the parts that follow it in a Sequence.
DelayTime* DelayTime::create(float duration) { return make<DelayTime>(duration); }

}  // namespace qe
