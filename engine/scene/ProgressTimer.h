#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"

namespace qe {

class Sprite;

// Shows part of a sprite by a percentage in [0, 100]. A bar grows from the midpoint along
// the axes whose bar change rate is 1 (midpoint (0, y) with rate (1, 0): left to right;
// (x, 0) with rate (0, 1): bottom to top); axes with rate 0 stay whole. A radial timer
// sweeps clockwise from twelve o'clock around the midpoint (counter-clockwise when
// reversed). Coordinates are relative to the sprite's picture, (0, 0) its lower left. The
// sprite is held, not a child; the timer takes its size. Anchor (0.5, 0.5).
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    // Null when sprite is null.
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);
    ~ProgressTimer() override;
    const char* getTypeName() const override { return "ProgressTimer"; }

    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    void setReverseDirection(bool reverse) { _reverse = reverse; }
    bool isReverseDirection() const { return _reverse; }
    Sprite* getSprite() const { return _sprite; }
    void setSprite(Sprite* sprite);

    // The part of the picture a bar shows, in picture-relative coordinates.
    Rect getBarRect() const;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

private:
    // The sprite's own colour and opacity under the timer's.
    Color4B tinted(const Color4B& spriteColor) const;
    void drawBar(Renderer* renderer, const AffineTransform& nodeToWorld, const Vertex corners[4]);
    void drawRadial(Renderer* renderer, const AffineTransform& nodeToWorld, const Vertex corners[4]);

    Sprite* _sprite = nullptr;  // retained
    Type _type = Type::RADIAL;
    float _percentage = 0;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1, 1};
    bool _reverse = false;
};

}  // namespace qe
