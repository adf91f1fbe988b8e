#pragma once

#include <functional>

#include "engine/action/Action.h"
#include "engine/core/Geometry.h"

namespace qe {

class Show : public ActionInstant {
public:
    static Show* create();
protected:
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
protected:
    void execute() override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
protected:
    void execute() override;
private:
    Vec2 _position;
};

// Takes the target out of its parent (with cleanup unless asked not to).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
protected:
    void execute() override;
private:
    bool _cleanup = true;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback);
protected:
    void execute() override;
private:
    std::function<void()> _callback;
};

// Like CallFunc, but hands the target to the callback.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> callback);
protected:
    void execute() override;
private:
    std::function<void(Node*)> _callback;
};

}  // namespace qe
