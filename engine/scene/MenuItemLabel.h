#pragma once

#include "engine/scene/MenuItem.h"

namespace qe {

// A menu item showing a label (any node will do) as its child at its lower-left corner.
// Pressed, the item grows by kSelectedScale; disabled, the label turns kDisabledColor.
class MenuItemLabel : public MenuItem {
public:
    static constexpr float kSelectedScale = 1.2f;
    static constexpr Color3B kDisabledColor{126, 126, 126};

    // Null when label is null.
    static MenuItemLabel* create(Node* label, const Callback& callback = Callback());
    bool initWithLabel(Node* label, const Callback& callback);
    const char* getTypeName() const override { return "MenuItemLabel"; }

    Node* getLabel() const { return _label; }
    // Re-reads the label's size (after its text changed).
    void updateSize();

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    Node* _label = nullptr;
    float _restScale = 1;
    Color3B _labelColor;
};

}  // namespace qe
