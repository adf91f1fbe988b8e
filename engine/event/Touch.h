#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace qe {

// What the one finger really is: a finger hides what lies under it, a mouse pointer does not.
enum class PointerKind { Finger, Mouse };

// One finger on the screen, in world design points.
class Touch : public Ref {
public:
    Touch(int id, const Vec2& location, PointerKind kind = PointerKind::Finger)
        : _id(id), _kind(kind), _start(location), _previous(location), _location(location) {}
    int getID() const { return _id; }
    PointerKind getPointerKind() const { return _kind; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }
    void moveTo(const Vec2& location) {
        _previous = _location;
        _location = location;
    }

private:
    int _id;
    PointerKind _kind;
    Vec2 _start, _previous, _location;
};

}  // namespace qe
