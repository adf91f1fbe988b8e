/*
 * Scrolls a vertical list and turns touches into presses, selections and clicks. Menu items and
 * static items sit in two containers inside one scrolled layer, and updateViewAndPosition()
 * measures both to set the content and view sizes. A touch marks at most one item when it begins,
 * drops the mark once it becomes a drag, and is tested against the items afresh when it ends. The
 * mode given to init() decides which class of item takes part: CollectionPressableItem when it is
 * nonzero, qe::MenuItem when it is 0.
 */
#include "menu/CollectionScrollMenu.h"

#include <algorithm>

#include "app/VLInterface.h"
#include "engine/core/Ref.h"
#include "engine/event/Touch.h"
#include "engine/runtime/Director.h"
#include "engine/scene/MenuItem.h"
#include "menu/CollectionPressableItem.h"

CollectionScrollMenu* CollectionScrollMenu::createSubmenu(const qe::Vec2& position, int extraHeight, float topMargin,
                                                          int pressableMode, const qe::Size& viewSize) {
    // Named in full: the engine's own init() overloads the name.
    return qe::createWith<CollectionScrollMenu, const qe::Vec2&, int, float, int, const qe::Size&>(
        &CollectionScrollMenu::init, position, extraHeight, topMargin, pressableMode, viewSize);
}

bool CollectionScrollMenu::init(const qe::Vec2& position, int extraHeight, float topMargin, int pressableMode,
                                const qe::Size& viewSize) {
    qe::Layer* content = qe::Layer::create();
    if (!content || !initWithViewSize(viewSize, content)) return false;
    _storedPosition = position;
    _extraHeight = extraHeight;
    _topMargin = topMargin;
    _pressableMode = pressableMode;
    _enabled = true;
    _itemClicked = nullptr;
    _itemContainer = qe::Node::create();
    _staticContainer = qe::Node::create();
    content->addChild(_itemContainer);
    content->addChild(_staticContainer);
    setDelegate(this);
    setPosition(position);
    setDirection(Direction::VERTICAL);
    return true;
}

// A null node is ignored. When adding several items, pass update only with the last one, so the
// list is measured once with all of them in place.
void CollectionScrollMenu::addMenuItem(qe::Node* node, bool update) {
    if (!node) return;
    _itemContainer->addChild(node);
    if (update) updateViewAndPosition();
}

void CollectionScrollMenu::addStaticItem(qe::Node* node, bool update) {
    if (!node) return;
    _staticContainer->addChild(node);
    if (update) updateViewAndPosition();
}

// Takes the farthest right and top edges over the children, starting from 0, so an empty menu
// still gets the screen's width. An item at y 300, 200 high and anchored at its middle, reaches
// 300 + 200 * 0.5 = 400.
void CollectionScrollMenu::updateViewAndPosition() {
    float w = 0, h = 0;
    for (qe::Node* node : _itemContainer->getChildren()) {
        const qe::Size size = node->getContentSize();
        const qe::Vec2 anchor = node->getAnchorPoint();
        w = std::max(w, node->getPositionX() + size.width * (1 - anchor.x));
        h = std::max(h, node->getPositionY() + size.height * (1 - anchor.y));
    }
    for (qe::Node* node : _staticContainer->getChildren()) {
        const qe::Size size = node->getContentSize();
        const qe::Vec2 anchor = node->getAnchorPoint();
        w = std::max(w, node->getPositionX() + size.width * (1 - anchor.x));
        // Only half of a static item's height above its anchor counts: the same node at y 300
        // reaches 350 here, not 400.
        h = std::max(h, node->getPositionY() + size.height * (1 - anchor.y) * 0.5f);
    }
    // The current y goes into the content height before the stored y is put back below, so a
    // caller that moves the menu must set both before calling.
    h += getPositionY() + _topMargin + float(_extraHeight);
    const qe::Size visible = qe::Director::getInstance()->getVisibleSize();
    w = std::max(w, visible.width);
    setContentSize(qe::Size(w, h));
    setPositionY(_storedPosition.y);
    const float banner = float(VLInterface::getBannerHeight());
    setViewSize(qe::Size(visible.width, visible.height - (getPositionY() - _topMargin - banner)));
}

void CollectionScrollMenu::releasePressed() {
    if (!_pressedItem) return;
    _pressedItem->release();
    _pressedItem = nullptr;
}

void CollectionScrollMenu::unselectSelected() {
    if (!_selectedItem) return;
    // The member is cleared before the call, so code run by unselected() already finds no selected
    // item.
    qe::MenuItem* item = _selectedItem;
    _selectedItem = nullptr;
    item->unselected();
}

// The base view must accept the touch first. The result is true even when no item is hit, so a
// drag can also start between items.
bool CollectionScrollMenu::onTouchBegan(qe::Touch* touch, qe::Event* event) {
    if (!_enabled || !ScrollView::onTouchBegan(touch, event)) return false;
    releasePressed();
    unselectSelected();
    const qe::Vec2 point = touch->getLocation();
    for (qe::Node* child : _itemContainer->getChildren()) {
        if (!child->isVisible()) continue;
        if (_pressableMode) {
            auto* item = dynamic_cast<CollectionPressableItem*>(child);
            if (!item || !item->isPressable() || !item->hits(point)) continue;
            _pressedItem = item;
            item->press();
            break;
        }
        auto* item = dynamic_cast<qe::MenuItem*>(child);
        if (!item || !item->containsWorldPoint(point)) continue;
        _selectedItem = item;
        item->selected();
        break;
    }
    return true;
}

void CollectionScrollMenu::onTouchMoved(qe::Touch* touch, qe::Event* event) {
    ScrollView::onTouchMoved(touch, event);
    // Asked after the base has handled the move, so the answer takes this move into account.
    if (!_enabled || !isTouchMoved()) return;
    releasePressed();
    unselectSelected();
}

// Items are hit-tested again where the finger lifts; the one marked at the start is not consulted.
// Disabling the menu during a touch drops the click but still clears the marks.
void CollectionScrollMenu::onTouchEnded(qe::Touch* touch, qe::Event* event) {
    unselectSelected();
    if (isShownOnScreen() && _enabled && !isDrag(touch)) {
        const qe::Vec2 point = touch->getLocation();
        // Pressable mode reports just the first item hit, while ordinary mode activates every item
        // under the point.
        if (_pressableMode) {
            for (qe::Node* child : _itemContainer->getChildren()) {
                auto* item = dynamic_cast<CollectionPressableItem*>(child);
                if (!item || !item->isVisible() || !item->isPressable() || !item->hits(point)) continue;
                releasePressed();
                reportClick(item->getTag());
                break;
            }
        } else {
            // A callback may change the list; walk a copy that keeps the items alive.
            std::vector<qe::MenuItem*> hit;
            for (qe::Node* child : _itemContainer->getChildren()) {
                auto* item = dynamic_cast<qe::MenuItem*>(child);
                if (item && item->isVisible() && item->containsWorldPoint(point)) hit.push_back(item);
            }
            for (qe::MenuItem* item : hit) item->retain();
            for (qe::MenuItem* item : hit) item->activate();
            for (qe::MenuItem* item : hit) item->release();
        }
    }
    releasePressed();
    ScrollView::onTouchEnded(touch, event);
}

void CollectionScrollMenu::onTouchCancelled(qe::Touch* touch, qe::Event* event) {
    releasePressed();
    unselectSelected();
    ScrollView::onTouchCancelled(touch, event);
}

// The callback runs from the scheduler and not from inside the touch handler's loop over the
// items. The entry removes itself on its first run, so one tap gives one call.
void CollectionScrollMenu::reportClick(int tag) {
    schedule(
        [this, tag](float) {
            // Unscheduling drops this lambda; keep what it needs on the stack first.
            CollectionScrollMenu* self = this;
            const int clicked = tag;
            self->unschedule(kClickKey);
            if (self->_itemClicked) self->_itemClicked(clicked);
        },
        kClickKey);
}
