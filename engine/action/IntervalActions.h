/*
 * Declares timed actions that move, scale, rotate, fade, tint or simply wait. Each is made by a
 * static create that takes the duration and, except for the wait and the two fixed fades, an end
 * value or a delta. The start values belong to one run on one node, so startWithTarget has to come
 * before the first update.
 */
#pragma once

#include "engine/action/Action.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace qe {

// Timed property changes. "To" actions read the start value when they start; "By" actions add
// their delta to whatever the value was at start.

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _delta, _start;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    // Ends exactly on the target, however far the start was (start + delta loses it).
    void update(float t) override;

private:
    // Kept apart from _delta because floats round: going from 100000000 to 1, the delta -99999999
    // is stored as -100000000, and start plus delta gives 0 instead of 1.
    Vec2 _end;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _endX = 1, _endY = 1, _startX = 1, _startY = 1, _deltaX = 0, _deltaY = 0;
};

// Declares no update of its own, so ScaleTo::update drives it too, and startWithTarget must leave
// the inherited fields as that update expects them.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float _end = 0, _start = 0, _delta = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float _delta = 0, _start = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // A difference of these two bytes is computed as int, so it can be negative: 0 - 255 = -255.
    uint8_t _to = 255, _from = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    static TintTo* create(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B _to, _from;
};

// Overrides neither startWithTarget nor update, so this class adds nothing that touches the
// target.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
};

}  // namespace qe
