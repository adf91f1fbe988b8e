#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace qe {

// Something a Menu can select and activate. selected() / unselected() show the pressed
// state; activate() runs the callback with the item as argument, only while enabled. Items
// also work without a Menu (a scroll list may drive them itself). Anchor (0.5, 0.5).
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create();
    static MenuItem* create(const Callback& callback);
    bool initWithCallback(const Callback& callback);
    const char* getTypeName() const override { return "MenuItem"; }

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _selected; }
    void setCallback(const Callback& callback) { _callback = callback; }
    // The item's rectangle in its parent's space.
    Rect rect() const { return getBoundingBox(); }
    // Whether the world point falls on the item (its content rectangle).
    bool containsWorldPoint(const Vec2& world) const;

protected:
    Callback _callback;
    bool _enabled = true;
    bool _selected = false;
};

}  // namespace qe
