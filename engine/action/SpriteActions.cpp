#include "engine/action/SpriteActions.h"

#include "engine/scene/Sprite.h"

namespace qe {

FlipX* FlipX::create(bool flipped) {
    auto* a = new FlipX();
    a->_flipped = flipped;
    a->autorelease();
    return a;
}

void FlipX::execute() {
    if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setFlippedX(_flipped);
}

FlipY* FlipY::create(bool flipped) {
    auto* a = new FlipY();
    a->_flipped = flipped;
    a->autorelease();
    return a;
}

void FlipY::execute() {
    if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setFlippedY(_flipped);
}

}  // namespace qe
