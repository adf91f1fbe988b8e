/*
 * Keeps a texture, a rectangle in it and the trimming data of a frame, and turns them into one
 * coloured quad. The ways of choosing a picture lead to setFrameData, which swaps the texture
 * reference, resets the content size and clears the frame name; setTexture alone can swap the
 * texture and keep the rectangle. Callers that know a name therefore store it afterwards. At draw
 * time getQuad works out corners in node space, and draw moves them to world space and submits two
 * triangles.
 */
#include "engine/scene/Sprite.h"

#include <algorithm>

#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace qe {

Sprite* Sprite::create() { return createWith(&Sprite::init); }
Sprite* Sprite::create(const std::string& imageFile) { return createWith(&Sprite::initWithFile, imageFile); }

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return createWith(&Sprite::initWithTexture, texture, rect, rotated);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWith(&Sprite::initWithSpriteFrameName, name);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createWith(&Sprite::initWithSpriteFrame, frame);
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& imageFile) {
    Texture2D* texture = TextureCache::getInstance()->addImage(imageFile);
    if (!texture) return false;
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture || !init()) return false;
    setFrameData(texture, rect, rotated, Vec2(), rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init()) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame || !init()) return false;
    setSpriteFrame(frame);
    // Stored last because setSpriteFrame overwrites the name.
    _frameName = name;
    return true;
}

Sprite::~Sprite() {
    if (_texture) _texture->release();
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    // The texture is checked here as well as in the overload below: that one returns silently on a
    // refusal, and _frameName would then name a frame that isn't shown.
    if (!frame || !acceptsTexture(frame->getTexture())) return;
    setSpriteFrame(frame);
    _frameName = name;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame || !acceptsTexture(frame->getTexture())) return;
    setFrameData(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(),
                 frame->getOriginalSize());
    _frameName = SpriteFrameCache::getInstance()->nameOf(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    return SpriteFrame::create(_texture, _rect, _rectRotated, _offset, _originalSize);
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == _texture || !acceptsTexture(texture)) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
    // The rectangle now cuts from another texture, so the old atlas name no longer describes the
    // picture.
    _frameName.clear();
    // An empty sprite given a texture shows all of it.
    if (texture && (_rect.size.width <= 0 || _rect.size.height <= 0))
        setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    // Passing the current texture leaves its reference count alone; the trim offset goes back to
    // zero.
    setFrameData(_texture, rect, rotated, Vec2(), untrimmedSize);
}

bool Sprite::acceptsTexture(const Texture2D* texture) const {
    // The cast gives null for a sprite with no parent or an ordinary one, and then every texture
    // is accepted, null included.
    const auto* batch = dynamic_cast<const SpriteBatchNode*>(_parent);
    return !batch || texture == batch->getTexture();
}

void Sprite::setFrameData(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                          const Size& original) {
    if (texture != _texture) {
        if (texture) texture->retain();
        if (_texture) _texture->release();
        _texture = texture;
    }
    _rect = rect;
    _rectRotated = rotated;
    _offset = offset;
    _originalSize = original;
    _frameName.clear();
    // Discards a size set earlier for stretching, so a stretched sprite needs its size set again
    // after a frame change.
    setContentSize(original);
}

void Sprite::getQuad(Vertex corners[4]) const {
    // Trimmed picture inside the untrimmed box, then stretched to the content size.
    const float x0 = (_originalSize.width - _rect.size.width) / 2 + _offset.x;
    const float y0 = (_originalSize.height - _rect.size.height) / 2 + _offset.y;
    float sx = 1, sy = 1;
    if (_stretch) {
        // An original size of zero keeps the scale at 1 instead of dividing by zero.
        if (_originalSize.width > 0) sx = _contentSize.width / _originalSize.width;
        if (_originalSize.height > 0) sy = _contentSize.height / _originalSize.height;
    }
    // A picture 60 wide in a box 100 wide with offset 5 has x0 = 25. At content width 200, sx is 2
    // and the edges land at 50 and 170.
    float left = x0 * sx, right = (x0 + _rect.size.width) * sx;
    float bottom = y0 * sy, top = (y0 + _rect.size.height) * sy;
    const float boxW = _stretch ? _contentSize.width : _originalSize.width;
    const float boxH = _stretch ? _contentSize.height : _originalSize.height;
    // Mirroring swaps the sides: edges 50 and 170 in a box 200 wide become 150 and 30. The texture
    // coordinates stay with their corners, so the picture comes out reversed.
    if (_flippedX) {
        left = boxW - left;
        right = boxW - right;
    }
    if (_flippedY) {
        bottom = boxH - bottom;
        top = boxH - top;
    }
    corners[0].position = Vec2(left, bottom);
    corners[1].position = Vec2(right, bottom);
    corners[2].position = Vec2(right, top);
    corners[3].position = Vec2(left, top);

    // At least 1, so a texture reporting no pixels doesn't cause a division by zero.
    const float texW = _texture ? float(std::max(1, _texture->getPixelsWide())) : 1;
    const float texH = _texture ? float(std::max(1, _texture->getPixelsHigh())) : 1;
    if (!_texture) {
        corners[0].uv = Vec2(0, 1);
        corners[1].uv = Vec2(1, 1);
        corners[2].uv = Vec2(1, 0);
        corners[3].uv = Vec2(0, 0);
    } else if (_rectRotated) {
        // Stored a quarter turn clockwise: the picture's lower-left is the region's top-left.
        const float u0 = _rect.origin.x / texW, u1 = (_rect.origin.x + _rect.size.height) / texW;
        // _rect.size holds the upright size, so width and height trade places in the texture: a 60
        // by 30 picture stored at (10, 20) covers x 10 to 40 and y 20 to 80.
        const float v0 = _rect.origin.y / texH, v1 = (_rect.origin.y + _rect.size.width) / texH;
        corners[0].uv = Vec2(u0, v0);
        corners[1].uv = Vec2(u0, v1);
        corners[2].uv = Vec2(u1, v1);
        corners[3].uv = Vec2(u1, v0);
    } else {
        const float u0 = _rect.origin.x / texW, u1 = (_rect.origin.x + _rect.size.width) / texW;
        const float v0 = _rect.origin.y / texH, v1 = (_rect.origin.y + _rect.size.height) / texH;
        // Texture rows count down from the top while node space counts up, so the lower corners
        // take the larger v.
        corners[0].uv = Vec2(u0, v1);
        corners[1].uv = Vec2(u1, v1);
        corners[2].uv = Vec2(u1, v0);
        corners[3].uv = Vec2(u0, v0);
    }
    const Color4B color(_displayedColor, _displayedOpacity);
    for (int i = 0; i < 4; ++i) corners[i].color = color;
}

void Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    // A sprite that has no rectangle yet draws nothing, with or without a texture.
    if (_rect.size.width <= 0 || _rect.size.height <= 0) return;
    Vertex corners[4];
    getQuad(corners);
    for (Vertex& v : corners) v.position = nodeToWorld.apply(v.position);
    // Both triangles share the diagonal from lower-left to upper-right.
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    renderer->drawTriangles(_texture, corners, 4, indices, 6);
}

}  // namespace qe
