#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"

namespace qe {

class SpriteFrame;
class Texture2D;

// A node that draws a rectangle of a texture (or a flat colour when it has none). Its content
// size is the frame's untrimmed size. Sprites stretch: a content size other than the frame's
// draws the frame scaled to fill it, which is how boxes are built from caps and a stretched
// middle; with stretching off the frame keeps its own size inside the content box. Flipping
// mirrors the picture inside the content box. Anchor (0.5, 0.5) by default.
class Sprite : public Node {
public:
    static Sprite* create();
    // Null when the image is missing.
    static Sprite* create(const std::string& imageFile);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    // Null when no loaded atlas has the name.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    bool init() override;
    bool initWithFile(const std::string& imageFile);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);
    ~Sprite() override;
    const char* getTypeName() const override { return "Sprite"; }

    // A missing name leaves the sprite as it was.
    void setSpriteFrame(const std::string& name);
    void setSpriteFrame(SpriteFrame* frame);
    // The atlas name of the frame shown, "" when it shows no named frame.
    const std::string& getSpriteFrameName() const { return _frameName; }
    // A frame describing what the sprite shows now.
    SpriteFrame* getSpriteFrame() const;

    Texture2D* getTexture() const { return _texture; }
    // Keeps the texture rectangle; an empty sprite shows the whole texture.
    void setTexture(Texture2D* texture);
    // Shows that rectangle of the texture (pixels from its top-left), untrimmed; the content
    // size becomes the rectangle's size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    const Vec2& getOffsetPosition() const { return _offset; }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }
    void setStretchEnabled(bool enabled) { _stretch = enabled; }
    bool isStretchEnabled() const { return _stretch; }

    // The four corners in node space (lower-left, lower-right, upper-right, upper-left) with
    // their texture coordinates and the displayed colour.
    void getQuad(Vertex corners[4]) const;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

protected:
    // False when a batch node holds the sprite and the texture is not the batch's.
    bool acceptsTexture(const Texture2D* texture) const;
    void setFrameData(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                      const Size& original);

    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _offset;
    Size _originalSize;
    std::string _frameName;
    bool _flippedX = false, _flippedY = false;
    bool _stretch = true;
};

}  // namespace qe
