/*
 * Turns frame time into progress: step adds dt to the elapsed time and passes a value up to 1 to
 * update, while an instant action runs execute once per start, however often it is updated.
 */
#include "engine/action/Action.h"

#include <algorithm>

namespace qe {

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() { _target = nullptr; }

bool ActionInterval::initWithDuration(float duration) {
    _duration = std::max(0.0f, duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    // A zero duration counts as complete, which also avoids a division by zero.
    const double t = _duration <= 0 ? 1.0 : _elapsed / _duration;
    update(float(t + kTimeEpsilon >= 1.0 ? 1.0 : std::max(0.0, t)));
}

bool ActionInterval::isDone() const { return _elapsed + kTimeEpsilon >= _duration; }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) { update(1); }

void ActionInstant::update(float) {
    if (_done) return;
    // Set before execute so that an update made from inside it does nothing.
    _done = true;
    execute();
}

}  // namespace qe
