/*
 * Builds actions out of other actions, retaining them at creation and releasing them in the
 * destructor. Sequence, Spawn and Repeat turn their own progress back into seconds and drive their
 * parts through update, so a part's step and isDone play no role there. RepeatForever has no
 * length to measure progress against and calls the inner step instead. After a part has run, a
 * null _target means that the composite itself was stopped meanwhile and must not go on.
 */
#include "engine/action/CompositeActions.h"

#include <algorithm>

namespace qe {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithVector(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    Sequence* s = new Sequence();
    double total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        s->_actions.push_back(a);
        // Offset in seconds, fixed at creation: parts of 0.5, 0 and 1 give offsets 0, 0.5 and 0.5
        // and a total of 1.5.
        s->_starts.push_back(total);
        total += a->getDuration();
    }
    s->initWithDuration(float(total));
    s->autorelease();
    return s;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : _actions) a->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::update(float t) {
    // With parts of 0.5 s and 1 s, t = 0.4 gives now = 0.6: the first part is finished and the
    // second gets (0.6 - 0.5) / 1 = 0.1.
    const double now = double(t) * _duration;
    while (_current < _actions.size() && _target) {
        FiniteTimeAction* part = _actions[_current];
        if (!_currentStarted) {
            // Started when reached and not earlier, so a part that reads the node's state sees
            // what the parts before it left.
            part->startWithTarget(_target);
            _currentStarted = true;
        }
        const double start = _starts[_current];
        const double length = part->getDuration();
        // At t = 1 the remaining parts are finished one after another, whatever the rounding in
        // now.
        if (t >= 1.0f || now + kTimeEpsilon >= start + length) {
            part->update(1);
            // The part may have removed the target (and so stopped this sequence).
            if (!_target) return;
            part->stop();
            ++_current;
            _currentStarted = false;
            continue;
        }
        part->update(float(length > 0 ? (now - start) / length : 1.0));
        return;
    }
}

void Sequence::stop() {
    // Earlier parts were stopped as they finished and later ones have not started, so the current
    // one is all that can need it.
    if (_current < _actions.size() && _currentStarted) _actions[_current]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    Spawn* s = new Spawn();
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        s->_actions.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    s->initWithDuration(longest);
    s->autorelease();
    return s;
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : _actions) a->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (FiniteTimeAction* a : _actions) a->startWithTarget(target);
}

void Spawn::update(float t) {
    const double now = double(t) * _duration;
    for (FiniteTimeAction* a : _actions) {
        if (!_target) return;
        const double d = a->getDuration();
        // A part of 0.5 s gets 1 at now = 0.75 and again in each later update; _done in
        // ActionInstant keeps execute from running twice.
        a->update(float(d <= 0 ? 1.0 : std::min(1.0, now / d)));
    }
}

void Spawn::stop() {
    for (FiniteTimeAction* a : _actions) a->stop();
    ActionInterval::stop();
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    Repeat* r = new Repeat();
    action->retain();
    r->_inner = action;
    // Zero times counts as one.
    r->_times = std::max(1u, times);
    r->initWithDuration(action->getDuration() * float(r->_times));
    r->autorelease();
    return r;
}

Repeat::~Repeat() {
    if (_inner) _inner->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _inner->startWithTarget(target);
}

void Repeat::update(float t) {
    const double length = _inner->getDuration();
    const double now = double(t) * _duration;
    // Finishes the rounds whose end has passed. Three rounds of 0.5 s at t = 0.5 give now = 0.75:
    // round one ends and the next gets 0.25 / 0.5 = 0.5.
    while (_completed < _times && _target &&
           (t >= 1.0f || now + kTimeEpsilon >= (_completed + 1) * length)) {
        _inner->update(1);
        if (!_target) return;
        _inner->stop();
        if (++_completed < _times) _inner->startWithTarget(_target);
        // A round of zero length ends as soon as it starts. Below t = 1 this lets one through per
        // update instead of using them all up at once.
        if (t < 1.0f && length <= 0) break;
    }
    if (_completed < _times && _target && length > 0)
        _inner->update(float((now - _completed * length) / length));
}

void Repeat::stop() {
    if (_completed < _times) _inner->stop();
    ActionInterval::stop();
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    RepeatForever* r = new RepeatForever();
    action->retain();
    r->_inner = action;
    r->autorelease();
    return r;
}

RepeatForever::~RepeatForever() {
    if (_inner) _inner->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    _inner->step(dt);
    // The inner step may have led to stop, which clears _target; no new round may start then.
    if (!_target || !_inner->isDone()) return;
    // Carry the time past the end into the next round so the rhythm does not drift.
    const double overflow = _inner->getElapsed() - _inner->getDuration();
    _inner->startWithTarget(_target);
    // A 0.5 s action that reached 0.51 begins its next round at 0.01. One of zero length gets no
    // second step, so it runs one round per step.
    if (overflow > kTimeEpsilon && _inner->getDuration() > 0) _inner->step(float(overflow));
}

void RepeatForever::stop() {
    _inner->stop();
    Action::stop();
}

}  // namespace qe
