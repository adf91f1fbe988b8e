#pragma once

#include <functional>

#include "engine/core/Geometry.h"

namespace qe {
class Node;
}

// The praise shown when one placement clears three or more lines: a stripe across the board
// and a word that pops up over it, with a sound per tier. Sprites are added to `parent` (the
// scene layer) at the board's position; each removes itself when its animation ends.
class GorvanPraise {
public:
    static constexpr int kBannerZ = 100;
    static constexpr int kWordZ = 101;

    // Sound id for a clear of `lines` lines: -1 none, 6 the first tier, 7 the higher one.
    static int soundFor(int lines);
    // Adds the stripe (3 or more lines) and the word for `lines`; nothing below 3.
    static void show(qe::Node* parent, int lines, const qe::Vec2& boardPosition, float screenWidth,
                     float tileHeight);

    // The stripe across the screen at height y: grows from nothing, stays, fades.
    static qe::Node* showBanner(qe::Node* parent, float y, float screenWidth);
    // "OrmoTextGreat.png" popping up at `position`; `done` runs once it has gone.
    static qe::Node* showGreat(qe::Node* parent, const qe::Vec2& position,
                               const std::function<void()>& done = nullptr);
};
