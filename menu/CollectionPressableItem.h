#pragma once

#include "engine/scene/Node.h"

// A tappable card for a pressable scroll menu: a face that drops 12 points while pressed and a
// shadow that hides meanwhile. It is hit inside the face's own rectangle, so a card's shadow
// or margin never takes a tap.
class CollectionPressableItem : public qe::Node {
public:
    static constexpr float kPressedDrop = 12;

    // face is required; shadow may be null.
    static CollectionPressableItem* create(qe::Node* face, qe::Node* shadow);
    bool initWithParts(qe::Node* face, qe::Node* shadow);
    const char* getTypeName() const override { return "CollectionPressableItem"; }

    qe::Node* getFace() const { return _face; }
    qe::Node* getShadow() const { return _shadow; }
    bool isPressable() const { return _pressable; }
    void setPressable(bool pressable) { _pressable = pressable; }
    bool isPressed() const { return _pressed; }

    void press();
    void release();
    bool hits(const qe::Vec2& worldPoint) const;

private:
    qe::Node* _face = nullptr;
    qe::Node* _shadow = nullptr;
    bool _pressable = true;
    bool _pressed = false;
};
