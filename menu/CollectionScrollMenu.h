#pragma once

#include <functional>

#include "engine/scene/ScrollView.h"

namespace qe {
class MenuItem;
}

class CollectionPressableItem;

// A vertically scrolling list of tappable items over the engine's scroll view. In pressable
// mode the items are CollectionPressableItems: the one under the finger shows pressed, a drag
// cancels it, and a tap reports the item's tag one scheduler tick later under "TaggingItem".
// In ordinary mode the items are engine menu items that are selected, unselected and activated.
// The view's height follows its items and the advertising banner, so the list never hides
// behind the banner; the menu keeps the y it was given whenever it is resized.
class CollectionScrollMenu : public qe::ScrollView, public qe::ScrollViewDelegate {
public:
    static constexpr const char* kClickKey = "TaggingItem";
    using ItemClicked = std::function<void(int tag)>;

    static CollectionScrollMenu* createSubmenu(const qe::Vec2& position, int extraHeight, float topMargin,
                                               int pressableMode, const qe::Size& viewSize);
    using qe::ScrollView::init;
    bool init(const qe::Vec2& position, int extraHeight, float topMargin, int pressableMode,
              const qe::Size& viewSize);
    const char* getTypeName() const override { return "CollectionScrollMenu"; }

    void addMenuItem(qe::Node* node, bool update);
    void addStaticItem(qe::Node* node, bool update);
    void updateViewAndPosition();

    void setItemClickedCallback(ItemClicked callback) { _itemClicked = std::move(callback); }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // Where the menu stands; updateViewAndPosition() puts its y back there.
    void setStoredPosition(const qe::Vec2& position) { _storedPosition = position; }
    const qe::Vec2& getStoredPosition() const { return _storedPosition; }

    qe::Node* getItemContainer() const { return _itemContainer; }
    qe::Node* getStaticContainer() const { return _staticContainer; }
    CollectionPressableItem* getPressedItem() const { return _pressedItem; }
    qe::MenuItem* getSelectedItem() const { return _selectedItem; }

    bool onTouchBegan(qe::Touch* touch, qe::Event* event) override;
    void onTouchMoved(qe::Touch* touch, qe::Event* event) override;
    void onTouchEnded(qe::Touch* touch, qe::Event* event) override;
    void onTouchCancelled(qe::Touch* touch, qe::Event* event) override;

private:
    void releasePressed();
    void unselectSelected();
    void reportClick(int tag);

    qe::Vec2 _storedPosition;
    int _extraHeight = 0;
    float _topMargin = 0;
    int _pressableMode = 0;
    bool _enabled = true;
    qe::Node* _itemContainer = nullptr;
    qe::Node* _staticContainer = nullptr;
    CollectionPressableItem* _pressedItem = nullptr;
    qe::MenuItem* _selectedItem = nullptr;
    ItemClicked _itemClicked;
};
