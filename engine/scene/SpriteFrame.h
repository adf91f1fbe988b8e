#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace qe {

class Texture2D;

// A picture inside a texture. rect is in texture pixels from the texture's top-left corner,
// with the picture's own (unrotated) width and height; a rotated frame is stored turned a
// quarter clockwise, so it covers rect.height × rect.width in the texture. Atlas tools trim
// transparent borders: originalSize is the untrimmed size, and offset moves the trimmed
// picture's centre away from the untrimmed centre (y up).
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return _texture; }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }

private:
    SpriteFrame() = default;
    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace qe
