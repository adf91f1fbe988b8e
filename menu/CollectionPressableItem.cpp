/*
 * Builds a card from a face and an optional shadow, changes both on press and release, and tests
 * points against the face.
 */
#include "menu/CollectionPressableItem.h"

#include "engine/core/Ref.h"

CollectionPressableItem* CollectionPressableItem::create(qe::Node* face, qe::Node* shadow) {
    return qe::createWith(&CollectionPressableItem::initWithParts, face, shadow);
}

bool CollectionPressableItem::initWithParts(qe::Node* face, qe::Node* shadow) {
    if (!face || !qe::Node::init()) return false;
    _face = face;
    _shadow = shadow;
    if (_shadow) addChild(_shadow, 0);
    addChild(_face, 1);
    setContentSize(_face->getContentSize());
    return true;
}

void CollectionPressableItem::press() {
    _pressed = true;
    // The position is absolute, so a second press leaves the face at -12, not -24.
    _face->setPosition(0, -kPressedDrop);
    if (_shadow) _shadow->setVisible(false);
}

void CollectionPressableItem::release() {
    _pressed = false;
    _face->setPosition(0, 0);
    if (_shadow) _shadow->setVisible(true);
}

bool CollectionPressableItem::hits(const qe::Vec2& worldPoint) const {
    // Converting into the face's own space makes the hit area drop along with a pressed face.
    const qe::Vec2 local = _face->convertToNodeSpace(worldPoint);
    const qe::Size size = _face->getContentSize();
    // Lower limits count as inside and upper ones as outside: a width of 100 takes x = 0 but not x
    // = 100.
    return local.x >= 0 && local.x < size.width && local.y >= 0 && local.y < size.height;
}
