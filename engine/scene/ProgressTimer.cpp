/*
 * Draws the visible part of a sprite as triangles cut from the sprite's own quad. The shape is
 * worked out in unit coordinates across the picture, as a rectangle for a bar or a fan for a
 * radial timer. Those points are then blended from the quad's corners, which gives position and
 * texture coordinate together, and only the positions are moved to world space. The sprite
 * supplies quad, texture and colour, but its own node transform isn't applied here.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/scene/Sprite.h"

namespace qe {
namespace {

Vec2 clamp01(const Vec2& v) { return Vec2(std::clamp(v.x, 0.f, 1.f), std::clamp(v.y, 0.f, 1.f)); }

// The point at (s, t) across the sprite's quad, position and texture coordinate alike.
Vertex pointOnQuad(const Vertex c[4], float s, float t, const Color4B& color) {
    // Bilinear weights that add up to 1, with corners running lower left, lower right, upper
    // right, upper left. At (0.25, 0.5) they are 0.375, 0.125, 0.125 and 0.375.
    const float w0 = (1 - s) * (1 - t), w1 = s * (1 - t), w2 = s * t, w3 = (1 - s) * t;
    Vertex v;
    v.position = c[0].position * w0 + c[1].position * w1 + c[2].position * w2 + c[3].position * w3;
    v.uv = c[0].uv * w0 + c[1].uv * w1 + c[2].uv * w2 + c[3].uv * w3;
    v.color = color;
    return v;
}

// Clockwise angle from twelve o'clock of the direction d, in [0, 2 pi).
double sweepAngle(const Vec2& d, bool reverse) {
    // Passing x before y measures from +y clockwise: (1, 0) gives pi / 2, and (-1, 0) gives -pi /
    // 2, lifted to 3 pi / 2. Reversing mirrors x.
    double a = std::atan2(double(reverse ? -d.x : d.x), double(d.y));
    if (a < 0) a += 2 * std::numbers::pi;
    return a;
}

// Where the ray from mid at that sweep angle leaves the unit square.
Vec2 boundaryPoint(const Vec2& mid, double angle, bool reverse) {
    const double dx = (reverse ? -1 : 1) * std::sin(angle), dy = std::cos(angle);
    // The nearest side in the ray's direction wins; components near zero are skipped to avoid
    // dividing by them. From (0.5, 0.5) at pi / 2, t is 0.5 and the ray leaves at (1, 0.5).
    double t = 1e9;
    if (dx > 1e-9) t = std::min(t, (1 - mid.x) / dx);
    if (dx < -1e-9) t = std::min(t, -mid.x / dx);
    if (dy > 1e-9) t = std::min(t, (1 - mid.y) / dy);
    if (dy < -1e-9) t = std::min(t, -mid.y / dy);
    return clamp01(Vec2(float(mid.x + t * dx), float(mid.y + t * dy)));
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return createWith(&ProgressTimer::initWithSprite, sprite); }

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite || !Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

ProgressTimer::~ProgressTimer() { safeRelease(_sprite); }

void ProgressTimer::setSprite(Sprite* sprite) {
    // Null leaves the current sprite in place, so the timer can't lose its picture this way.
    if (!sprite || sprite == _sprite) return;
    // Retained before the old sprite is released, in case that one was keeping the new one alive.
    sprite->retain();
    safeRelease(_sprite);
    _sprite = sprite;
    setContentSize(sprite->getContentSize());
}

void ProgressTimer::setPercentage(float percentage) { _percentage = std::clamp(percentage, 0.f, 100.f); }
void ProgressTimer::setMidpoint(const Vec2& midpoint) { _midpoint = clamp01(midpoint); }
void ProgressTimer::setBarChangeRate(const Vec2& rate) { _barChangeRate = clamp01(rate); }

// Each side lies at its share of the distance from the midpoint to the picture's edge. At 25
// percent with midpoint (0, 0.5) and rate (1, 0), shown is (0.25, 1) and the result is (0, 0,
// 0.25, 1).
Rect ProgressTimer::getBarRect() const {
    const float alpha = _percentage / 100;
    const Vec2 shown((1 - _barChangeRate.x) + alpha * _barChangeRate.x,
                     (1 - _barChangeRate.y) + alpha * _barChangeRate.y);
    const Vec2 lo(_midpoint.x - shown.x * _midpoint.x, _midpoint.y - shown.y * _midpoint.y);
    const Vec2 hi(_midpoint.x + shown.x * (1 - _midpoint.x), _midpoint.y + shown.y * (1 - _midpoint.y));
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!_sprite || _percentage <= 0) return;
    Vertex corners[4];
    _sprite->getQuad(corners);
    if (_type == Type::BAR) drawBar(renderer, nodeToWorld, corners);
    else drawRadial(renderer, nodeToWorld, corners);
}

Color4B ProgressTimer::tinted(const Color4B& spriteColor) const {
    // 255 leaves a channel unchanged; 128 over 128 gives 64, rounded down.
    return Color4B(uint8_t(_displayedColor.r * spriteColor.r / 255), uint8_t(_displayedColor.g * spriteColor.g / 255),
                   uint8_t(_displayedColor.b * spriteColor.b / 255), uint8_t(_displayedOpacity * spriteColor.a / 255));
}

void ProgressTimer::drawBar(Renderer* renderer, const AffineTransform& nodeToWorld, const Vertex corners[4]) {
    const Rect r = getBarRect();
    const Color4B color = tinted(corners[0].color);
    Vertex v[4] = {pointOnQuad(corners, r.getMinX(), r.getMinY(), color),
                   pointOnQuad(corners, r.getMaxX(), r.getMinY(), color),
                   pointOnQuad(corners, r.getMaxX(), r.getMaxY(), color),
                   pointOnQuad(corners, r.getMinX(), r.getMaxY(), color)};
    for (Vertex& vertex : v) vertex.position = nodeToWorld.apply(vertex.position);
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    renderer->drawTriangles(_sprite->getTexture(), v, 4, indices, 6);
}

void ProgressTimer::drawRadial(Renderer* renderer, const AffineTransform& nodeToWorld, const Vertex corners[4]) {
    const Color4B color = tinted(corners[0].color);
    const double sweep = 2 * std::numbers::pi * _percentage / 100;
    // Fan around the midpoint: start at twelve o'clock, pass the corners inside the sweep.
    struct Corner {
        Vec2 point;
        double angle;
    };
    std::vector<Corner> square;
    for (Vec2 p : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
        // A corner lying on the midpoint has no direction to sort by and adds no area.
        if (p == _midpoint) continue;
        square.push_back({p, sweepAngle(p - _midpoint, _reverse)});
    }
    // Which corner comes first depends on the midpoint and the direction, so the order can't be
    // fixed.
    std::sort(square.begin(), square.end(), [](const Corner& a, const Corner& b) { return a.angle < b.angle; });
    std::vector<Vec2> rim{boundaryPoint(_midpoint, 0, _reverse)};
    // Corners on the starting or final ray are left out, as the boundary points already cover
    // them. At 25 percent around the centre, the rim is (0.5, 1), (1, 1), (1, 0.5).
    for (const Corner& c : square)
        if (c.angle > 1e-9 && c.angle < sweep) rim.push_back(c.point);
    rim.push_back(boundaryPoint(_midpoint, sweep, _reverse));

    std::vector<Vertex> v{pointOnQuad(corners, _midpoint.x, _midpoint.y, color)};
    for (const Vec2& p : rim) v.push_back(pointOnQuad(corners, p.x, p.y, color));
    for (Vertex& vertex : v) vertex.position = nodeToWorld.apply(vertex.position);
    std::vector<int> indices;
    // Vertex 0 is the midpoint; three rim points make two triangles, (0, 1, 2) and (0, 2, 3).
    for (int i = 1; i + 1 < int(v.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    renderer->drawTriangles(_sprite->getTexture(), v.data(), int(v.size()), indices.data(), int(indices.size()));
}

}  // namespace qe
