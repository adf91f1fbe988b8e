#pragma once

#include "engine/action/Action.h"
#include "engine/core/Geometry.h"

namespace qe {
class Node;
}

// Shakes a node sideways around where it stood when the action started. The offset comes
// from integer noise over a randomly jittered seed and is damped to nothing over the second
// half; its range is (-3, 1] times the strength, wider to the left on purpose. Only x moves.
// The node always ends exactly where it started, also when the shake is stopped early.
class QV_ShakeAction : public qe::ActionInterval {
public:
    static QV_ShakeAction* create(float duration, float speed, float strength);
    bool initWithDuration(float duration, float speed, float strength);
    QV_ShakeAction* clone() const;
    // Shaking has no direction, so the reverse is the same shake.
    QV_ShakeAction* reverse() const;

    void startWithTarget(qe::Node* target) override;
    void update(float t) override;
    void stop() override;

    // Integer lattice noise in (-1, 1].
    static float noise(int x, int y);

    float getSpeed() const { return _speed; }
    float getStrength() const { return _strength; }
    const qe::Vec2& getStartPosition() const { return _startPosition; }

private:
    float _speed = 0;
    float _strength = 0;
    float _elapsedSeconds = 0;
    qe::Vec2 _startPosition;
};
