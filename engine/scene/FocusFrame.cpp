/*
 * Draws a rounded two-colour ring into a small texture and stretches it nine-sliced around a box.
 * init() makes the texture and the ring sprite once; each frame() call then moves and resizes the
 * node and its ring for a box in world points, using the parent's transform at that moment. So the
 * node must be in its parent before frame() is called, and framed again when the parent moves.
 */
#include "engine/scene/FocusFrame.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"

namespace qe {
namespace {

const Color4B kRimColour{44, 28, 30, 235};
const Color4B kBandColour{255, 200, 40, 255};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// One rounded ring, corners whole and a two-point middle that stretches: drawn nine-sliced
// to any size. Edges are smoothed over a point.
Texture2D* ringTexture() {
    const float radius = FocusFrame::kCornerRadius;
    // A radius of 36 gives 74 pixels a side: two whole corners and the 2 in the middle that init()
    // lets stretch.
    const int side = int(2 * radius) + 2;
    const float half = float(side) / 2, straight = half - radius;
    const float rim = FocusFrame::kRim, band = FocusFrame::kBand, width = 2 * rim + band;
    std::vector<uint8_t> pixels(size_t(side) * size_t(side) * 4, 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // How deep inside the outer edge this pixel's centre lies.
            const float dx = std::max(std::abs(float(x) + 0.5f - half) - straight, 0.0f);
            const float dy = std::max(std::abs(float(y) + 0.5f - half) - straight, 0.0f);
            const float depth = radius - std::sqrt(dx * dx + dy * dy);
            // Each factor is a ramp one pixel wide, at half on its edge: cover is 0.5 at depth 0
            // and at depth 11, full from 0.5 to 10.5 and 0 beyond 11.5.
            const float cover = clamp01(depth + 0.5f) * clamp01(width - depth + 0.5f);
            if (cover <= 0) continue;
            // Full gold lies from depth 3.5 to 7.5, with half at 3 and 8, where band meets rim.
            const float gold = clamp01(depth - rim + 0.5f) * clamp01(rim + band - depth + 0.5f);
            uint8_t* p = &pixels[(size_t(y) * size_t(side) + size_t(x)) * 4];
            auto mix = [gold](uint8_t a, uint8_t b) { return uint8_t(std::lround(float(a) * (1 - gold) + float(b) * gold)); };
            p[0] = mix(kRimColour.r, kBandColour.r);
            p[1] = mix(kRimColour.g, kBandColour.g);
            p[2] = mix(kRimColour.b, kBandColour.b);
            p[3] = uint8_t(std::lround(float(mix(kRimColour.a, kBandColour.a)) * cover));
        }
    return Texture2D::createWithPixels(side, side, std::move(pixels));
}

}  // namespace

FocusFrame* FocusFrame::create() { return createWith(&FocusFrame::init); }

bool FocusFrame::init() {
    if (!Node::init()) return false;
    Texture2D* texture = ringTexture();
    if (!texture) return false;
    const float side = float(texture->getPixelsWide());
    _ring = Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, side, side)),
                                                Rect(kCornerRadius, kCornerRadius, side - 2 * kCornerRadius,
                                                     side - 2 * kCornerRadius));
    if (!_ring) return false;
    addChild(_ring);
    return true;
}

void FocusFrame::frame(const Rect& worldBox) {
    _framed = worldBox;
    // The node is placed in its parent's space, so the box is converted first. Only two opposite
    // corners are converted, which takes a parent that is not rotated.
    const Vec2 low = _parent ? _parent->convertToNodeSpace(worldBox.origin) : worldBox.origin;
    const Vec2 high = _parent ? _parent->convertToNodeSpace({worldBox.getMaxX(), worldBox.getMaxY()})
                              : Vec2(worldBox.getMaxX(), worldBox.getMaxY());
    setPosition(low);
    const float width = high.x - low.x, height = high.y - low.y;
    // Its own box is the framed one, so tools reading the tree see what it marks.
    setContentSize({width, height});
    // 4 + 2 * 3 + 5 = 15 on each side, so a box of 100 by 60 gets a ring of 130 by 90.
    const float outside = kGap + 2 * kRim + kBand;
    _ring->setPosition(width / 2, height / 2);
    _ring->setContentSize({width + 2 * outside, height + 2 * outside});
}

}  // namespace qe
