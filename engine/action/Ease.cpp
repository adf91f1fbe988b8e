/*
 * Reshapes progress for a wrapped action. ActionEase copies the inner action's duration at
 * creation and counts its own elapsed time; update passes t through the virtual ease and hands the
 * result to the inner update. The inner action is therefore started, updated and stopped along
 * with the wrapper, but not stepped. The create methods return null for a null action and
 * otherwise an autoreleased object.
 */
#include "engine/action/Ease.h"

#include <cmath>
#include <numbers>

namespace qe {

namespace easing {
// The power alone gives 2^-10, about 0.001, at t = 0, so that end is pinned to 0. At t = 0.5 the
// result is 2^-5, about 0.031.
float exponentialIn(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }
float exponentialOut(float t) { return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }
float exponentialInOut(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    const float u = t * 2;
    // The halves join without a jump: at u = 1 both formulas give 0.5.
    return u < 1 ? 0.5f * std::pow(2.0f, 10 * (u - 1)) : 0.5f * (2 - std::pow(2.0f, -10 * (u - 1)));
}
float elasticOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    // Shifting by a quarter period makes the sine -1 at t = 0, so the curve leaves from 0. With
    // period 0.3, t = 0.15 gives 2^-1.5 + 1, about 1.35, so results can pass 1 on the way.
    const float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * std::numbers::pi_v<float> / period) + 1;
}
// Four pieces of one parabola. 7.5625 is 2.75 squared, so the first piece reaches 1 at t = 1 /
// 2.75; the others start and end at 1 and dip to 0.75, 0.9375 and 0.984375.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float bounceIn(float t) { return 1 - bounceOut(1 - t); }
// A rate of 2 turns 0.25 into 0.0625 here and into 0.5 in rateOut. The rate has to be above 0 for
// 0 to map to 0.
float rateIn(float t, float rate) { return std::pow(t, rate); }
float rateOut(float t, float rate) { return std::pow(t, 1 / rate); }
}  // namespace easing

ActionEase::~ActionEase() {
    if (_inner) _inner->release();
}

bool ActionEase::initWithAction(ActionInterval* inner) {
    if (!inner) return false;
    // Paired with the release in the destructor, which skips a null _inner when create deletes an
    // object that failed here.
    inner->retain();
    _inner = inner;
    return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::update(float t) { _inner->update(ease(t)); }

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}


// The formula argument is pasted into the body of ease, so it can use that method's parameter t.
#define QE_DEFINE_EASE(Name, formula)                                   \
    Name* Name::create(ActionInterval* action) {                        \
        Name* e = new Name();                                           \
        if (!e->initWithAction(action)) {                               \
            delete e;                                                   \
            return nullptr;                                             \
        }                                                               \
        e->autorelease();                                               \
        return e;                                                       \
    }                                                                   \
    float Name::ease(float t) const { return formula; }

QE_DEFINE_EASE(EaseExponentialIn, easing::exponentialIn(t))
QE_DEFINE_EASE(EaseExponentialOut, easing::exponentialOut(t))
QE_DEFINE_EASE(EaseExponentialInOut, easing::exponentialInOut(t))
QE_DEFINE_EASE(EaseBounceIn, easing::bounceIn(t))
QE_DEFINE_EASE(EaseBounceOut, easing::bounceOut(t))
#undef QE_DEFINE_EASE

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    EaseElasticOut* e = new EaseElasticOut();
    if (!e->initWithAction(action)) {
        // Deleted directly, since autorelease has not been called on it yet.
        delete e;
        return nullptr;
    }
    e->_period = period;
    e->autorelease();
    return e;
}
float EaseElasticOut::ease(float t) const { return easing::elasticOut(t, _period); }

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    EaseIn* e = new EaseIn();
    if (!e->initWithAction(action)) {
        delete e;
        return nullptr;
    }
    e->_rate = rate;
    e->autorelease();
    return e;
}
float EaseIn::ease(float t) const { return easing::rateIn(t, _rate); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    EaseOut* e = new EaseOut();
    if (!e->initWithAction(action)) {
        delete e;
        return nullptr;
    }
    e->_rate = rate;
    e->autorelease();
    return e;
}
float EaseOut::ease(float t) const { return easing::rateOut(t, _rate); }

}  // namespace qe
