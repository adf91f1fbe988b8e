/*
 * Moves its target by a fresh offset on each update, measured from the position saved in
 * startWithTarget, so offsets do not add up over time. The noise seed mixes progress with a random
 * draw, and the last update and stop both put the saved position back.
 */
#include "ui/QV_ShakeAction.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Random.h"
#include "engine/scene/Node.h"

QV_ShakeAction* QV_ShakeAction::create(float duration, float speed, float strength) {
    auto* action = new QV_ShakeAction();
    // Until autorelease is called the new object belongs to this method, so a failed init has to
    // delete it here.
    if (action->initWithDuration(duration, speed, strength)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool QV_ShakeAction::initWithDuration(float duration, float speed, float strength) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _speed = speed;
    _strength = strength;
    _elapsedSeconds = 0;
    return true;
}

QV_ShakeAction* QV_ShakeAction::clone() const { return create(_duration, _speed, _strength); }

QV_ShakeAction* QV_ShakeAction::reverse() const { return create(_duration, _speed, _strength); }

void QV_ShakeAction::startWithTarget(qe::Node* target) {
    ActionInterval::startWithTarget(target);
    _elapsedSeconds = 0;
    _startPosition = target->getPosition();
}

float QV_ShakeAction::noise(int x, int y) {
    // Unsigned arithmetic wraps at 32 bits as the formula wants.
    uint32_t n = uint32_t(x) + 57u * uint32_t(y);
    n = (n << 13) ^ n;
    // The mask leaves 31 bits, and dividing by 2 to the 30th maps them to 0 up to just under 2; a
    // hash of 1073741824 gives noise 0.
    const uint32_t hashed = (n * (n * n * 15731u + 789221u) + 1376312589u) & 0x7fffffffu;
    return float(1.0 - double(hashed) / 1073741824.0);
}

void QV_ShakeAction::update(float t) {
    if (!_target || _duration <= 0) return;
    // One draw per update, the last one included, keeps the shared sequence predictable.
    const uint32_t u = uint32_t(qe::sharedRandomEngine()());
    _elapsedSeconds = t * _duration;
    if (_elapsedSeconds >= _duration) {
        _target->setPosition(_startPosition);
        return;
    }
    // The draw becomes a number from -1000 up to just under 1000.
    const double jitter = double(u) * (1.0 / 4294967296.0) * 2000.0 - 1000.0;
    const int seed = int(_speed * _elapsedSeconds / _duration + jitter);
    const float n = noise(seed, 0);
    // This runs from -1 to 1 over the shake. At three quarters of the time it is 0.5, so half the
    // strength is left.
    const float half = _elapsedSeconds / _duration * 2 - 1;
    const float damping = half < 0 ? 1.0f : 1.0f - std::min(half, 1.0f);
    _target->setPosition(_startPosition.x + (2 * n - 1) * damping * _strength, _startPosition.y);
}

void QV_ShakeAction::stop() {
    if (_target) _target->setPosition(_startPosition);
    ActionInterval::stop();
}
