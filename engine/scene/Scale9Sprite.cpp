/*
 * Stretches a frame to the node's size while keeping its borders at their own thickness. A held
 * sprite supplies the texture and the frame's quad; the cap insets cut both the frame and the
 * node's box at four places per axis. The resulting grid of sixteen vertices is drawn as nine
 * cells in one call.
 */
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

#include "engine/scene/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace qe {
namespace {
// Texture coordinate at (s, t) across the frame's quad.
Vec2 uvAt(const Vertex c[4], float s, float t) {
    // Blending the corners follows whatever orientation they carry, so the cutting code has no
    // separate case for a rotated frame.
    return c[0].uv * ((1 - s) * (1 - t)) + c[1].uv * (s * (1 - t)) + c[2].uv * (s * t) + c[3].uv * ((1 - s) * t);
}
}  // namespace

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    // A null frame is refused during initialisation, and the name is recorded only on success.
    Scale9Sprite* box = createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name), capInsets);
    if (box) box->_frameName = name;
    return box;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return createWith(&Scale9Sprite::initWithSpriteFrame, frame, capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame || !Node::init()) return false;
    _sprite = Sprite::createWithSpriteFrame(frame);
    if (!_sprite) return false;
    _sprite->retain();
    // The picture only, without trimmed borders: the nine parts cut the stored rectangle.
    _sprite->setTextureRect(frame->getRect(), frame->isRotated(), frame->getRect().size);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Must come after the sprite has its texture rectangle, because the default insets are
    // computed from that size.
    setCapInsets(capInsets);
    setContentSize(frame->getRect().size);
    return true;
}

Scale9Sprite::~Scale9Sprite() { safeRelease(_sprite); }

// The unstretched size of the picture; the node's own content size is the box it is stretched to.
Size Scale9Sprite::getOriginalSize() const { return _sprite ? _sprite->getContentSize() : Size(); }

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    const Size frame = getOriginalSize();
    // Insets without area select the middle third: a 30 by 60 frame gets (10, 20, 10, 20).
    _capInsets = capInsets.size.width > 0 && capInsets.size.height > 0
                     ? capInsets
                     : Rect(frame.width / 3, frame.height / 3, frame.width / 3, frame.height / 3);
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const Size frame = getOriginalSize();
    // The frame's size is a divisor below.
    if (frame.width <= 0 || frame.height <= 0 || _contentSize.width <= 0 || _contentSize.height <= 0) return;
    Vertex quad[4];
    _sprite->getQuad(quad);

    // Insets count from the frame's top left and are turned into border widths: in a frame 30
    // wide, x 10 and width 10 leave 10 on either side. Clamping the second border to what the
    // first leaves keeps the cuts from crossing.
    const float left = std::clamp(_capInsets.getMinX(), 0.f, frame.width);
    const float right = std::clamp(frame.width - _capInsets.getMaxX(), 0.f, frame.width - left);
    const float top = std::clamp(_capInsets.getMinY(), 0.f, frame.height);
    const float bottom = std::clamp(frame.height - _capInsets.getMaxY(), 0.f, frame.height - top);
    const float w = _contentSize.width, h = _contentSize.height;
    // A box too small for both borders squeezes them in proportion: two borders of 10 in a width
    // of 10 become 5 each, and the middle vanishes.
    const float shrinkX = left + right > w ? w / (left + right) : 1;
    const float shrinkY = top + bottom > h ? h / (top + bottom) : 1;
    // Cuts in node space (x right, y up) and the matching place in the frame (s, t up).
    const float xs[4] = {0, left * shrinkX, w - right * shrinkX, w};
    const float ys[4] = {0, bottom * shrinkY, h - top * shrinkY, h};
    // The texture cuts ignore the shrinking, so squeezed borders are scaled down rather than
    // cropped.
    const float ss[4] = {0, left / frame.width, 1 - right / frame.width, 1};
    const float ts[4] = {0, bottom / frame.height, 1 - top / frame.height, 1};

    const Color4B color(_displayedColor, _displayedOpacity);
    Vertex v[16];
    // Row 0 is the bottom edge; neighbouring cells share their vertices.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            v[row * 4 + col] = {nodeToWorld.apply(Vec2(xs[col], ys[row])), uvAt(quad, ss[col], ts[row]), color};
    // Nine cells of two triangles need 9 * 6 = 54 indices.
    int indices[54];
    int n = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Counter-clockwise from the cell's lower left: the centre cell has a = 5, b = 6, c =
            // 10, d = 9.
            const int a = row * 4 + col, b = a + 1, c = a + 5, d = a + 4;
            for (int k : {a, b, c, a, c, d}) indices[n++] = k;
        }
    renderer->drawTriangles(_sprite->getTexture(), v, 16, indices, n);
}

}  // namespace qe
