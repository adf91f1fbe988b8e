#pragma once

#include "engine/core/Ref.h"

namespace qe {

class Node;

// Something that changes a node over time. The action manager steps it once a frame with
// the frame's dt until it reports done; update(t) receives progress in [0, 1].
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual void startWithTarget(Node* target);
    // Called when the action ends or is removed; the target is forgotten.
    virtual void stop();
    virtual void step(float dt) = 0;
    virtual void update([[maybe_unused]] float t) {}
    virtual bool isDone() const = 0;

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

// An action with a known length in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

protected:
    float _duration = 0;
};

// Progress grows with elapsed time; derive from this for custom timed effects.
// Elapsed time counts from the first step, so an action started during frame N shows
// progress dt / duration at frame N + 1.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return _elapsed; }

protected:
    double _elapsed = 0;
};

// Happens at once, on its first step (or when a sequence reaches it).
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }
    // Instants act in update(1); they are called once.
    void update(float t) override;

protected:
    virtual void execute() = 0;
    bool _done = false;
};

// Tolerance for float time sums: 30 steps of 1/60 s must count as 0.5 s.
inline constexpr double kTimeEpsilon = 1e-5;

}  // namespace qe
