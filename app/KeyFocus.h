#pragma once

#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/event/Event.h"

namespace qe {
class FocusFrame;
class Node;
}  // namespace qe

// The keyboard's way over whatever a touch could press on the running screen: the menu items
// of enabled, shown menus and scroll lists (a locked item too: it can be looked at, its menu
// does nothing with it). Tab and Shift+Tab go through them in reading order, the arrows to the
// nearest one that way; Return or Space presses the focused one with a touch at its centre
// (down with the key, up with its release), so the item's own press runs. A scroll list moves
// to show its focused item. The focus is framed (FocusFrame) from the first key on and the
// frame goes when a finger or the mouse touches. It hears only keys nothing else took (the
// screens' own piece and block keys come first) and leaves the back key to the screens.
class KeyFocus {
public:
    // Starts hearing the director's dispatcher; the listeners keep the focus alive.
    static std::shared_ptr<KeyFocus> install();

    // Everything Tab would go through now, in Tab order.
    static std::vector<qe::Node*> focusables();

    bool onKey(qe::KeyCode key, bool pressed, bool shift);
    qe::Node* focused() const { return _focused; }
    ~KeyFocus();

private:
    KeyFocus() = default;
    bool handle(qe::KeyCode key, bool pressed, bool shift);
    void focus(qe::Node* node);
    void move(qe::KeyCode key, bool shift);
    void pressDown();
    void pressUp();
    // Re-frames the focus, or hides the frame when the keys are not in use or the focused
    // item is gone; runs after every frame that runs while the frame shows.
    void refresh();
    void hideFrame();

    qe::Node* _focused = nullptr;  // retained
    qe::FocusFrame* _frame = nullptr;  // retained
    bool _pressing = false;
    // Inside onKey: the ring's own key shows it again.
    bool _claiming = false;
    qe::Vec2 _pressPoint;
    std::weak_ptr<KeyFocus> _self;
};
