/*
 * Takes a parentless node as the item's child, shows the press by scale and the disabled state by
 * colour, and saves the resting value of each before changing it.
 */
#include "engine/scene/MenuItemLabel.h"

namespace qe {

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
    return createWith(&MenuItemLabel::initWithLabel, label, callback);
}

bool MenuItemLabel::initWithLabel(Node* label, const Callback& callback) {
    if (!label || label->getParent() || !initWithCallback(callback)) return false;
    _label = label;
    _labelColor = label->getColor();
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(Vec2(0, 0));
    addChild(label);
    updateSize();
    return true;
}

void MenuItemLabel::updateSize() { setContentSize(_label->getContentSize()); }

void MenuItemLabel::selected() {
    if (!_enabled) return;
    // Read only on the first of repeated calls; otherwise a scale of 1 would grow to 1.2 and then
    // 1.44.
    if (!_selected) _restScale = getScale();
    MenuItem::selected();
    setScale(_restScale * kSelectedScale);
}

void MenuItemLabel::unselected() {
    // Does not test _enabled, so an item disabled while pressed still shrinks back.
    if (_selected) setScale(_restScale);
    MenuItem::unselected();
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Without this return a second disable would save the disabled colour as the label's own.
    if (enabled == _enabled) return;
    if (!enabled) {
        _labelColor = _label->getColor();
        _label->setColor(kDisabledColor);
    } else {
        _label->setColor(_labelColor);
    }
    MenuItem::setEnabled(enabled);
}

}  // namespace qe
