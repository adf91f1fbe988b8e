#include "slide/DragDragTileData.h"

#include <string>

#include "ui/GorvanSprite.h"
#include "engine/scene/Sprite.h"

DragDragTileData::DragDragTileData(int32_t width, int32_t type) : width(width), type(type) {}

DragDragTileData::~DragDragTileData() {
    if (sprite) sprite->release();
}

void DragDragTileData::build() {
    if (sprite) sprite->release();
    sprite = GorvanSprite::frame("driftyBlock" + std::to_string(type + 1) + "_" + std::to_string(width) + ".png");
    sprite->setAnchorPoint({0, 0});
    sprite->retain();
}
