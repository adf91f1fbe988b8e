/*
 * Keeps three lists of callbacks and runs them from update, each entry tied to a target pointer
 * that is compared but not dereferenced. Removal marks an entry dead, and compact erases it: at
 * once between frames, or at the end of update while one runs. Pausing is stored apart, by target,
 * and holds back that target's entries in all three lists. secondsUntilDue reads the same timers
 * and updates to tell how long a caller may wait.
 */
#include "engine/runtime/Scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/action/Action.h"

namespace qe {

void Scheduler::schedule(const Callback& callback, const void* target, float interval,
                         unsigned repeat, float delay, bool paused, const std::string& key) {
    // The replacement goes to the end of the list, so rescheduling a key also moves it behind the
    // other timers.
    unschedule(key, target);
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = callback;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    // Without a delay the first firing comes after one full interval. With interval 1, a delay of
    // 0.5 fires at 0.5, 1.5, 2.5; a delay of 0 fires at 1, 2, 3.
    timer->waitingForDelay = delay > 0;
    _timers.push_back(std::move(timer));
    // This pauses everything the target has, not just the new timer. Passing false does not resume
    // a target that is already paused.
    if (paused) pauseTarget(target);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (auto& t : _timers)
        if (!t->dead && t->target == target && t->key == key) t->dead = true;
    // During a frame the entry must stay, since update still holds a reference to the timer whose
    // callback is running.
    if (!_updating) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(_timers.begin(), _timers.end(), [&](const auto& t) {
        return !t->dead && t->target == target && t->key == key;
    });
}

void Scheduler::scheduleUpdate(const Callback& callback, const void* target, int priority,
                               bool paused) {
    unscheduleUpdate(target);
    auto update = std::make_unique<Update>();
    update->target = target;
    update->callback = callback;
    update->priority = priority;
    // Stable insertion keeps equal priorities in scheduling order.
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                [](int p, const auto& u) { return p < u->priority; });
    // Inserting priority 0 into 0, 5 puts it between them.
    _updates.insert(pos, std::move(update));
    if (paused) pauseTarget(target);
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& u : _updates)
        if (u->target == target) u->dead = true;
    if (!_updating) compact();
}

void Scheduler::scheduleAfterFrame(const Callback& callback, const void* target) {
    unscheduleAfterFrame(target);
    auto follower = std::make_unique<Update>();
    follower->target = target;
    follower->callback = callback;
    follower->priority = 0;
    _afterFrame.push_back(std::move(follower));
}

void Scheduler::unscheduleAfterFrame(const void* target) {
    for (auto& f : _afterFrame)
        if (f->target == target) f->dead = true;
    if (!_updating) compact();
}

bool Scheduler::isScheduledAfterFrame(const void* target) const {
    return std::any_of(_afterFrame.begin(), _afterFrame.end(),
                       [&](const auto& f) { return !f->dead && f->target == target; });
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& t : _timers)
        if (t->target == target) t->dead = true;
    for (auto& f : _afterFrame)
        if (f->target == target) f->dead = true;
    // Comes after the marking above because its compact call is what sweeps those timers and
    // followers out.
    unscheduleUpdate(target);
    // The pause is forgotten too, or a new object at the same address would start out paused.
    _paused.erase(std::remove(_paused.begin(), _paused.end(), target), _paused.end());
}

void Scheduler::unscheduleAll() {
    for (auto& t : _timers) t->dead = true;
    for (auto& u : _updates) u->dead = true;
    for (auto& f : _afterFrame) f->dead = true;
    _paused.clear();
    if (!_updating) compact();
}

void Scheduler::pauseTarget(const void* target) {
    // Pauses do not nest: one resume undoes any number of them.
    if (!isTargetPaused(target)) _paused.push_back(target);
}

void Scheduler::resumeTarget(const void* target) {
    _paused.erase(std::remove(_paused.begin(), _paused.end(), target), _paused.end());
}

bool Scheduler::isTargetPaused(const void* target) const {
    return std::find(_paused.begin(), _paused.end(), target) != _paused.end();
}

void Scheduler::fire(Timer& timer, float dt) {
    ++timer.fired;
    // A timer that has used up its repeats is gone before its last callback runs, so that
    // the callback may schedule the same key again.
    if (timer.repeat != REPEAT_FOREVER && timer.fired > timer.repeat) timer.dead = true;
    Callback callback = timer.callback;
    callback(dt);
}

void Scheduler::update(float dt) {
    _updating = true;
    const size_t updateCount = _updates.size();
    for (size_t i = 0; i < updateCount; ++i) {
        Update& u = *_updates[i];
        if (!u.dead && !isTargetPaused(u.target)) {
            Callback callback = u.callback;
            callback(dt);
        }
    }
    // Timers added by a timer's callback land beyond this count and wait for the next frame.
    // Growth of the vector leaves the reference below valid, as the entries are held by pointer.
    const size_t timerCount = _timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer& t = *_timers[i];
        // Time does not add up while a target is paused, so a resumed timer carries on with the
        // wait it had left.
        if (t.dead || isTargetPaused(t.target)) continue;
        t.elapsed += dt;
        if (t.waitingForDelay) {
            // The epsilon keeps a sum that rounding left just short from costing a whole extra
            // frame.
            if (t.elapsed + kTimeEpsilon < t.delay) continue;
            // Time beyond the delay counts towards the interval. With delay 0.5 and interval 0.2,
            // a frame of 1.0 fires three times, with 0.5, 0.2 and 0.2, and about 0.1 is carried
            // over.
            t.elapsed -= t.delay;
            t.waitingForDelay = false;
            fire(t, float(t.delay));
            // For a timer with no interval the delayed firing is this frame's one; falling through
            // would fire it twice.
            if (t.dead || t.interval <= 0) {
                t.elapsed = 0;
                continue;
            }
        }
        if (t.interval <= 0) {
            t.elapsed = 0;
            fire(t, dt);
            continue;
        }
        // Bounded catch-up after a long frame.
        for (int n = 0; n < 1000 && !t.dead && !isTargetPaused(t.target) &&
                        t.elapsed + kTimeEpsilon >= t.interval;
             ++n) {
            // Anything past the 1000 firings stays in elapsed for later frames. Death and pause
            // are tested before each round because the callback may stop its own timer.
            t.elapsed -= t.interval;
            fire(t, float(t.interval));
        }
    }
    const size_t followerCount = _afterFrame.size();
    for (size_t i = 0; i < followerCount; ++i) {
        Update& f = *_afterFrame[i];
        if (f.dead || isTargetPaused(f.target)) continue;
        Callback callback = f.callback;
        callback(dt);
    }
    _updating = false;
    compact();
}

double Scheduler::secondsUntilDue(const void* ignoredUpdateTarget) const {
    for (const auto& u : _updates)
        if (!u->dead && u->target != ignoredUpdateTarget && !isTargetPaused(u->target)) return 0;
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& t : _timers) {
        if (t->dead || isTargetPaused(t->target)) continue;
        const double wait = t->waitingForDelay ? t->delay : t->interval;
        // Elapsed may already exceed the wait after a capped catch-up, so the result is held at 0.
        // A delay of 2 with 0.5 elapsed gives 1.5.
        soonest = std::min(soonest, std::max(0.0, wait - t->elapsed));
    }
    return soonest;
}

// Frees the dead entries and keeps the order of the rest. It must not run while update is walking
// the lists.
void Scheduler::compact() {
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](const auto& t) { return t->dead; }),
                  _timers.end());
    _updates.erase(
        std::remove_if(_updates.begin(), _updates.end(), [](const auto& u) { return u->dead; }),
        _updates.end());
    _afterFrame.erase(
        std::remove_if(_afterFrame.begin(), _afterFrame.end(), [](const auto& f) { return f->dead; }),
        _afterFrame.end());
}

}  // namespace qe
