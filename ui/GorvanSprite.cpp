/*
 * Looks frames up by name and falls back to an empty sprite, so callers can go on without testing
 * for null.
 */
#include "ui/GorvanSprite.h"

#include "engine/scene/Sprite.h"

qe::Sprite* GorvanSprite::frame(const std::string& name) {
    if (qe::Sprite* sprite = qe::Sprite::createWithSpriteFrameName(name)) return sprite;
    qe::Sprite* blank = qe::Sprite::create();
    blank->setName(name);
    return blank;
}

std::string GorvanSprite::frameNameOf(const qe::Sprite* sprite) {
    if (!sprite) return "";
    return sprite->getSpriteFrameName().empty() ? sprite->getName() : sprite->getSpriteFrameName();
}
