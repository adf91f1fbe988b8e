#pragma once

#include <vector>

#include "engine/scene/Scene.h"

namespace qe {

class Event;
class EventListenerTouchOneByOne;
class MenuItem;
class ScrollView;
class Touch;

// Hands touches to its MenuItem children. The item under the finger is selected on touch
// down, unselected when the finger leaves it (another item under the finger is selected
// instead) and activated when the finger is lifted over it. Hears only while it is enabled
// and it and its ancestors are visible; takes only touches that land on an enabled, visible
// item. Swallows what it takes, except inside a ScrollView: there it lets the scroll view
// hear too, declines touches outside the view's visible rectangle, and never activates an
// item when the touch was a drag. Like a Layer, it is placed by its lower-left corner; by
// default at the centre of the screen, so items at (0, 0) are centred.
class Menu : public Layer {
public:
    static constexpr float kDefaultPadding = 5;

    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    template <class... Items>
    static Menu* create(Items*... items) {
        return createWithArray(std::vector<MenuItem*>{items...});
    }
    bool initWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;
    const char* getTypeName() const override { return "Menu"; }

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // Stacks the items centred on the menu's origin, first item on top (or on the left).
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void onEnter() override;
    void onExit() override;

private:
    MenuItem* itemForTouch(const Touch* touch) const;
    ScrollView* enclosingScrollView() const;
    bool isShownOnScreen() const;
    void setSelectedItem(MenuItem* item);

    bool _enabled = true;
    bool _tracking = false;
    MenuItem* _selectedItem = nullptr;  // retained while selected
    EventListenerTouchOneByOne* _listener = nullptr;
};

}  // namespace qe
