/*
 * Picks the design side to keep whole and pins the play area's shape.
 */
#include "app/ScreenFit.h"

#include <algorithm>

// For example, 900 x 1260 compares 6300 with 6300 and keeps the height; 900 x 1300 compares 6500
// with 6300 and keeps the width.
qe::ResolutionPolicy fitPolicyFor(const qe::Size& framePixels) {
    const double longSide = std::max(framePixels.width, framePixels.height);
    const double shortSide = std::min(framePixels.width, framePixels.height);
    // long / short <= 7 / 5, compared without dividing so that exactly 1.4 is not lost to rounding.
    return longSide * 5 <= shortSide * 7 ? qe::ResolutionPolicy::FIXED_HEIGHT : qe::ResolutionPolicy::FIXED_WIDTH;
}

void applyDesignResolution() {
    qe::Director* director = qe::Director::getInstance();
    // Set before measuring, or the shape pinned by an earlier call would still apply.
    director->setPlayAreaAspectRange(kNarrowestPlayArea, kWidestPlayArea);
    const qe::Size area = director->getPlayAreaInPixels().size;
    const float aspect = area.width / area.height;
    director->setPlayAreaAspectRange(aspect, aspect);
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight, fitPolicyFor(area));
}
