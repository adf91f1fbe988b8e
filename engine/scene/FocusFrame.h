#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

namespace qe {

class Scale9Sprite;

// The mark of what the keys act on: a gold band between two dark rims, with round corners
// like the game's cards and buttons, so it reads on light cards, dark ones and the backdrop
// alike. It sits in any parent; frame() takes the box in world points and stands a little
// outside it.
class FocusFrame : public Node {
public:
    static constexpr float kRim = 3;
    static constexpr float kBand = 5;
    static constexpr float kGap = 4;
    // The outer edge's corner radius; the inner edge's is this less the ring's width.
    static constexpr float kCornerRadius = 36;

    static FocusFrame* create();
    bool init() override;
    const char* getTypeName() const override { return "FocusFrame"; }

    void frame(const Rect& worldBox);
    // The box last framed, in world points.
    const Rect& getFramedBox() const { return _framed; }

private:
    Scale9Sprite* _ring = nullptr;
    Rect _framed;
};

}  // namespace qe
