/*
 * Builds a single cell as a node with one sprite, for square, hexagonal and triangular boards.
 * Each create function goes through make to the init of its kind, which stores what the picture
 * depends on and leaves the rest to setUp. The picture names are put together by static functions
 * that need no tile. The square cell size is shared state, read when a tile is created.
 */
#include "blocks/GorvanTile.h"

#include "blocks/GorvanGeoHelper.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kDefaultTileSize = 102;
constexpr uint8_t kFaintOpacity = 30;
constexpr float kSlotDelay = 0.2f;
constexpr float kFadeInSeconds = 0.2f;
constexpr float kHexHeight = GorvanGeoHelper::kHexHeight;
constexpr float kTriWidth = GorvanGeoHelper::kTriWidth;

// A change affects only tiles created afterwards; existing ones keep their size.
int gTileWidth = kDefaultTileSize;
int gTileHeight = kDefaultTileSize;

bool isColour(int colour) { return colour >= 0 && colour <= 6; }

// Returns an autoreleased tile, or null after deleting one whose init failed. The caller has to
// give it a parent or retain it to keep it.
template <class Init, class... Args>
GorvanTile* make(Init init, Args... args) {
    auto* tile = new GorvanTile();
    if ((tile->*init)(args...)) {
        tile->autorelease();
        return tile;
    }
    delete tile;
    return nullptr;
}

}  // namespace

GorvanTile* GorvanTile::create(int colour, int appearance, int number) {
    // init is overloaded with the one from Node, so the typed pointer picks the version with three
    // arguments; the template could not deduce it from the bare name.
    bool (GorvanTile::*init)(int, int, int) = &GorvanTile::init;
    return make(init, colour, appearance, number);
}

GorvanTile* GorvanTile::createHexa(int colour, int appearance) {
    return make(&GorvanTile::initHexa, colour, appearance);
}

GorvanTile* GorvanTile::createTri(int colour, int appearance, bool orientationA) {
    return make(&GorvanTile::initTri, colour, appearance, orientationA);
}

bool GorvanTile::init(int colour, int appearance, int number) {
    _colour = colour;
    _number = number;
    return setUp('o', qe::Size(float(gTileWidth), float(gTileHeight)), appearance);
}

bool GorvanTile::initHexa(int colour, int appearance) {
    _colour = colour;
    return setUp('h', qe::Size(GorvanGeoHelper::kHexWidth, kHexHeight), appearance);
}

bool GorvanTile::initTri(int colour, int appearance, bool orientationA) {
    _colour = colour;
    _orientation = orientationA;
    return setUp('t', qe::Size(kTriWidth, GorvanGeoHelper::kTriHeight), appearance);
}

// Colour, number and orientation must be set before this call, since the picture name is made from
// them here.
bool GorvanTile::setUp(char kind, const qe::Size& size, int appearance) {
    if (!Node::init()) return false;
    _kind = kind;
    _marked = false;
    _special = false;
    setContentSize(size);
    setAnchorPoint(qe::Vec2(0, 0));
    // A missing picture still leaves a working cell.
    _sprite = qe::Sprite::createWithSpriteFrameName(frameName(kind, _colour, _number, _orientation));
    if (!_sprite) _sprite = qe::Sprite::create();
    if (!_sprite) return false;
    _sprite->setAnchorPoint(qe::Vec2(0, 0));
    _sprite->setPosition(0, 0);
    addChild(_sprite);
    if (appearance == kFaint) {
        _sprite->setOpacity(kFaintOpacity);
    } else if (appearance >= 0) {
        // Appearance 3 waits 3 x 0.2 = 0.6 s and is fully visible at 0.8 s. kShowAtOnce matches
        // neither branch and leaves the opacity alone.
        _sprite->setOpacity(0);
        _sprite->runAction(qe::Sequence::create({qe::DelayTime::create(float(appearance) * kSlotDelay),
                                                 qe::FadeTo::create(kFadeInSeconds, 255)}));
    }
    return true;
}

int GorvanTile::getTileWidth() { return gTileWidth; }
int GorvanTile::getTileHeight() { return gTileHeight; }
void GorvanTile::setTileWidth(int width) { gTileWidth = width; }
void GorvanTile::setTileHeight(int height) { gTileHeight = height; }

// Picture numbers start at 1, with 0 for the empty cell: colour 0 gives ortho1.png and -1 gives
// ortho0.png. On a square cell a number of 1 or more overrides the colour, so number 4 gives
// makeTenBlock4.png whatever the colour.
std::string GorvanTile::frameName(char kind, int colour, int number, bool orientationA) {
    const std::string index = isColour(colour) ? std::to_string(colour + 1) : "0";
    switch (kind) {
    case 'h': return "hexa" + index + ".png";
    case 't': return "tri" + index + (orientationA ? "a" : "b") + ".png";
    default:
        if (number >= 1) return "makeTenBlock" + std::to_string(number) + ".png";
        return "ortho" + index + ".png";
    }
}

std::string GorvanTile::greyFrameName(char kind, bool numbers, int number, bool orientationA) {
    switch (kind) {
    case 'h': return "hexaGrey.png";
    case 't': return orientationA ? "triGreyA.png" : "triGreyB.png";
    default:
        if (numbers)
            return "makeTenBlock" + std::to_string(number >= 2 && number <= 6 ? number : 1) + "Grey.png";
        return "orthoGrey.png";
    }
}
