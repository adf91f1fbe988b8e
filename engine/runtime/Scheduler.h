#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qe {

// Runs timed callbacks. Each frame, in this order:
//   1. per-frame update callbacks, by priority (lower first), equal priority in the order
//      they were scheduled (the action manager runs first, at the lowest priority);
//   2. keyed timers, in the order they were scheduled;
//   3. after-frame callbacks, in the order they were scheduled.
// A timer first waits `delay`, fires, then fires every `interval` (0: every frame); it fires
// 1 + repeat times in all, or forever. Several due firings in one long frame all happen.
// Scheduling a key that the target already has replaces that timer. Callbacks added while a
// frame runs start with the next frame; removed ones never fire again.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;
    static constexpr int PRIORITY_SYSTEM = INT_MIN;

    void schedule(const Callback& callback, const void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(const Callback& callback, const void* target, float interval, bool paused,
                  const std::string& key) {
        schedule(callback, target, interval, REPEAT_FOREVER, 0, paused, key);
    }
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    void scheduleUpdate(const Callback& callback, const void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);
    // One callback a target, run at the end of every frame that runs, to keep something in step
    // with what the frame changed (a mark on a node that may move). It is no reason for a frame
    // of its own: an idle window sleeps through it, since nothing it follows moves then.
    void scheduleAfterFrame(const Callback& callback, const void* target);
    void unscheduleAfterFrame(const void* target);
    bool isScheduledAfterFrame(const void* target) const;

    // Timers and updates of the target, not of others.
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    void update(float dt);
    // Seconds of game time until the next callback is due: 0 while a per-frame update other
    // than `ignoredUpdateTarget`'s runs, infinity when nothing is scheduled. Paused targets
    // do not count. Lets an idle window sleep until there is work.
    double secondsUntilDue(const void* ignoredUpdateTarget) const;

private:
    struct Timer {
        const void* target;
        std::string key;
        Callback callback;
        double interval, delay, elapsed = 0;
        unsigned repeat, fired = 0;
        bool waitingForDelay;
        bool dead = false;
    };
    struct Update {
        const void* target;
        Callback callback;
        int priority;
        bool dead = false;
    };
    void fire(Timer& timer, float dt);
    void compact();

    std::vector<std::unique_ptr<Timer>> _timers;
    std::vector<std::unique_ptr<Update>> _updates;
    std::vector<std::unique_ptr<Update>> _afterFrame;
    std::vector<const void*> _paused;
    bool _updating = false;
};

}  // namespace qe
