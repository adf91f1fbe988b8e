/*
 * Offers easing curves as plain functions and as actions that wrap an ActionInterval. A subclass
 * supplies its curve in ease, and ActionEase does the rest: it holds a reference to the inner
 * action, forwards start and stop to it and feeds it the eased progress. Curves without a
 * parameter get their class from a macro, while those with a period or rate are written out to
 * store it.
 */
#pragma once

#include "engine/action/Action.h"

namespace qe {

// Easing curves on progress t in [0, 1]; each maps 0 to 0 and 1 to 1.
namespace easing {
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
// The period is measured in progress, not seconds: 0.3 means one full swing per 0.3 of t.
float elasticOut(float t, float period);
float bounceOut(float t);
float bounceIn(float t);
float rateIn(float t, float rate);
float rateOut(float t, float rate);
}  // namespace easing

// Wraps a timed action and bends its progress.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    // Returns false for null and leaves _inner null; such an object must not be started, as
    // startWithTarget uses _inner unchecked.
    bool initWithAction(ActionInterval* inner);
    // The result may leave [0, 1] between the ends, as elasticOut does.
    virtual float ease(float t) const = 0;
    ActionInterval* _inner = nullptr;
};

#define QE_DECLARE_EASE(Name)                         \
    class Name : public ActionEase {                  \
    public:                                           \
        static Name* create(ActionInterval* action);  \
                                                      \
    protected:                                        \
        float ease(float t) const override;           \
    };

QE_DECLARE_EASE(EaseExponentialIn)
QE_DECLARE_EASE(EaseExponentialOut)
QE_DECLARE_EASE(EaseExponentialInOut)
QE_DECLARE_EASE(EaseBounceIn)
QE_DECLARE_EASE(EaseBounceOut)
#undef QE_DECLARE_EASE

class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);

protected:
    float ease(float t) const override;

private:
    float _period = 0.3f;
};

class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);

protected:
    float ease(float t) const override;

private:
    float _rate = 2;
};

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);

protected:
    float ease(float t) const override;

private:
    float _rate = 2;
};

}  // namespace qe
