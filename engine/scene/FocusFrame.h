#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

namespace qe {

class LayerColor;

// The mark of what the keys act on: a gold band between two dark rims around a box, so it
// reads on light and dark backgrounds alike. It sits in any parent; frame() takes the box in
// world points and stands a little outside it.
class FocusFrame : public Node {
public:
    static constexpr float kRim = 3;
    static constexpr float kBand = 5;
    static constexpr float kGap = 4;

    static FocusFrame* create();
    bool init() override;
    const char* getTypeName() const override { return "FocusFrame"; }

    void frame(const Rect& worldBox);
    // The box last framed, in world points.
    const Rect& getFramedBox() const { return _framed; }

private:
    // Outer rim, band, inner rim; each as bottom, top, left, right bars.
    LayerColor* _bars[3][4] = {};
    Rect _framed;
};

}  // namespace qe
