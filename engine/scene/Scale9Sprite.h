#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace qe {

class Sprite;
class SpriteFrame;

// A box drawn from one frame cut into nine parts: the corners keep their size, the edges
// stretch along one axis and the centre along both, to fill the content size. Cap insets
// give the centre part in frame points from the frame's top-left corner; an empty rectangle
// takes the middle third. When the box is smaller than its caps, the caps shrink to fit.
// Anchor (0.5, 0.5); the content size starts as the frame's size.
class Scale9Sprite : public Node {
public:
    // Null when no loaded atlas has the name.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    ~Scale9Sprite() override;
    const char* getTypeName() const override { return "Scale9Sprite"; }

    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return _contentSize; }
    Size getOriginalSize() const;
    const std::string& getSpriteFrameName() const { return _frameName; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

private:
    Sprite* _sprite = nullptr;  // retained; holds the frame's texture and quad
    Rect _capInsets;
    std::string _frameName;
};

}  // namespace qe
