#pragma once

#include "engine/action/Action.h"

namespace qe {

// Instant flips for sprites; on any other node they do nothing.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
protected:
    void execute() override;
private:
    bool _flipped = false;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);
protected:
    void execute() override;
private:
    bool _flipped = false;
};

// Moves a ProgressTimer's percentage to `to` from where it stands at start (a timer at 100
// starts over from 0, so a repeated progress to 100 runs again). Other targets are left alone.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float to);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _from = 0, _to = 100;
};

// Like ProgressTo, but always from `from`.
class ProgressFromTo : public ProgressTo {
public:
    static ProgressFromTo* create(float duration, float from, float to);
    void startWithTarget(Node* target) override;

private:
    float _start = 0;
};

}  // namespace qe
