/*
 * Turns one touch at a time into the selection and activation of child items. onTouchBegan takes
 * the touch and sets _tracking, moves pick the item under the finger anew, and the end or a cancel
 * clears both. While touches are handled the selection changes through setSelectedItem, which
 * keeps the reference count and the item's pressed state in step. The two align methods only place
 * children and share no state with the touch code.
 */
#include "engine/scene/Menu.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/runtime/Director.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ScrollView.h"

namespace qe {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createWith(&Menu::initWithArray, items);
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    setPosition(Vec2(win.width / 2, win.height / 2));
    for (MenuItem* item : items)
        if (item) addChild(item);

    _listener = EventListenerTouchOneByOne::createForwardingTo(this, true);
    // Held for the menu's whole life, because onEnter changes its swallowing each time the menu
    // enters; the destructor gives it back.
    _listener->retain();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
    return true;
}

Menu::~Menu() {
    safeRelease(_selectedItem);
    safeRelease(_listener);
}

void Menu::onEnter() {
    Layer::onEnter();
    // Inside a scroll view the view must hear the touch as well, to scroll.
    _listener->setSwallowTouches(enclosingScrollView() == nullptr);
}

void Menu::onExit() {
    // Leaving in mid-touch drops that touch: a late onTouchEnded returns at once, and a new touch
    // can begin after the menu enters again.
    setSelectedItem(nullptr);
    _tracking = false;
    Layer::onExit();
}

ScrollView* Menu::enclosingScrollView() const {
    for (Node* n = _parent; n; n = n->getParent())
        if (auto* view = dynamic_cast<ScrollView*>(n)) return view;
    return nullptr;
}

bool Menu::isShownOnScreen() const { return isVisibleInTree(); }

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    // Top-most first: later children are drawn above earlier ones.
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(touch->getLocation()))
            return item;
    }
    return nullptr;
}

void Menu::setSelectedItem(MenuItem* item) {
    // A finger moving within one item ends here, so selected() is not called again for every move.
    if (item == _selectedItem) return;
    if (_selectedItem) {
        _selectedItem->unselected();
        _selectedItem->release();
    }
    _selectedItem = item;
    if (item) {
        item->retain();
        item->selected();
    }
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // A second finger is declined while the first is tracked, so two touches cannot fight over the
    // one selection.
    if (!_enabled || _tracking || !isShownOnScreen()) return false;
    if (ScrollView* view = enclosingScrollView())
        if (!view->containsWorldPoint(touch->getLocation())) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    _tracking = true;
    setSelectedItem(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!_tracking) return;
    ScrollView* view = enclosingScrollView();
    if (view && view->isDrag(touch)) {
        // _tracking stays set during a drag, so the end of the touch still comes through
        // onTouchEnded and resets it.
        setSelectedItem(nullptr);
        return;
    }
    setSelectedItem(itemForTouch(touch));
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!_tracking) return;
    _tracking = false;
    ScrollView* view = enclosingScrollView();
    const bool drag = view && view->isDrag(touch);
    // Released over the item that is still selected: that is the tap.
    MenuItem* item = drag ? nullptr : _selectedItem;
    // Tested again because the finger may lift away from its last move, or the item may have been
    // hidden or disabled since then.
    if (item && itemForTouch(touch) != item) item = nullptr;
    // Clearing the selection gives up the menu's own reference, so this one carries the item
    // through to activate().
    if (item) item->retain();
    setSelectedItem(nullptr);
    if (item) {
        if (_enabled) item->activate();
        item->release();
    }
}

void Menu::onTouchCancelled(Touch*, Event*) {
    _tracking = false;
    setSelectedItem(nullptr);
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at minus one padding leaves one gap fewer than items. Heights 20 and 30 with
    // padding 5 give 55, so y starts at 27.5 and the centres land at 17.5 and -12.5.
    float height = -padding;
    for (Node* child : _children) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : _children) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* child : _children) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (Node* child : _children) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

}  // namespace qe
