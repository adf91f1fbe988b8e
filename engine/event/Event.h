#pragma once

#include <string>

namespace qe {

class Touch;

class Event {
public:
    enum class Type { Touch, Keyboard, Custom };
    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;
    Type getType() const { return _type; }
    // Listeners after this one are not asked.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }

private:
    Type _type;
    bool _stopped = false;
};

class EventTouch : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };
    EventTouch(Phase phase, Touch* touch) : Event(Type::Touch), _phase(phase), _touch(touch) {}
    Phase getPhase() const { return _phase; }
    Touch* getTouch() const { return _touch; }

private:
    Phase _phase;
    Touch* _touch;
};

// Back is the device back key (Escape and Backspace on a keyboard). The digits run in order,
// so Digit0 + n is the key n.
enum class KeyCode {
    Back, Menu, Other,
    Up, Down, Left, Right, Enter, Space, Tab,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed, bool shift = false)
        : Event(Type::Keyboard), _key(key), _pressed(pressed), _shift(shift) {}
    KeyCode getKeyCode() const { return _key; }
    bool isPressed() const { return _pressed; }
    // Shift was held (Shift+Tab walks backwards).
    bool isShift() const { return _shift; }

private:
    KeyCode _key;
    bool _pressed;
    bool _shift;
};

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::Custom), _name(std::move(name)), _userData(userData) {}
    const std::string& getEventName() const { return _name; }
    void* getUserData() const { return _userData; }

private:
    std::string _name;
    void* _userData;
};

}  // namespace qe
