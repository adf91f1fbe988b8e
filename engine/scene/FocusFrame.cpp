#include "engine/scene/FocusFrame.h"

#include "engine/scene/Scene.h"

namespace qe {
namespace {

const Color4B kRimColour{28, 22, 44, 235};
const Color4B kBandColour{255, 200, 40, 255};

}  // namespace

FocusFrame* FocusFrame::create() { return createWith(&FocusFrame::init); }

bool FocusFrame::init() {
    if (!Node::init()) return false;
    for (int ring = 0; ring < 3; ++ring)
        for (int side = 0; side < 4; ++side) {
            _bars[ring][side] = LayerColor::create(ring == 1 ? kBandColour : kRimColour, 1, 1);
            if (!_bars[ring][side]) return false;
            addChild(_bars[ring][side]);
        }
    return true;
}

void FocusFrame::frame(const Rect& worldBox) {
    _framed = worldBox;
    const Vec2 low = _parent ? _parent->convertToNodeSpace(worldBox.origin) : worldBox.origin;
    const Vec2 high = _parent ? _parent->convertToNodeSpace({worldBox.getMaxX(), worldBox.getMaxY()})
                              : Vec2(worldBox.getMaxX(), worldBox.getMaxY());
    setPosition(low);
    const float width = high.x - low.x, height = high.y - low.y;
    // Its own box is the framed one, so tools reading the tree see what it marks.
    setContentSize({width, height});
    const float widths[3] = {kRim, kBand, kRim};
    // Outward from the inner rim, which starts kGap outside the box.
    float inset = kGap + kRim + kBand + kRim;
    for (int ring = 0; ring < 3; ++ring) {
        const float t = widths[ring];
        const float x0 = -inset, y0 = -inset, w = width + 2 * inset, h = height + 2 * inset;
        LayerColor** bars = _bars[ring];
        bars[0]->setPosition(x0, y0);
        bars[0]->setContentSize({w, t});
        bars[1]->setPosition(x0, y0 + h - t);
        bars[1]->setContentSize({w, t});
        bars[2]->setPosition(x0, y0 + t);
        bars[2]->setContentSize({t, h - 2 * t});
        bars[3]->setPosition(x0 + w - t, y0 + t);
        bars[3]->setContentSize({t, h - 2 * t});
        inset -= t;
    }
}

}  // namespace qe
