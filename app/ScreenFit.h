#pragma once

#include "engine/core/Geometry.h"
#include "engine/runtime/Director.h"

// How the portrait design area fits a window. The window holds a play area shaped like the
// phones the game is laid out for, from 3 : 4 to 9 : 19.5 (width : height), centred, with
// bars of the backdrop colour beside it. Play areas up to 1.4 times as long as they are wide
// keep the whole design height (tablets: extra width at the sides); longer ones keep the
// whole design width (phones: extra height at top and bottom). Orientation does not matter:
// the long side is divided by the short side.
constexpr float kDesignWidth = 960;
constexpr float kDesignHeight = 1706;
constexpr float kWidestPlayArea = 3.0f / 4.0f;
constexpr float kNarrowestPlayArea = 9.0f / 19.5f;

qe::ResolutionPolicy fitPolicyFor(const qe::Size& framePixels);

// Fits the play area to the director's current frame size and sets the design resolution for
// it. The scenes are laid out for that shape, so the play area keeps it from then on: a
// resize only scales it and moves the bars.
void applyDesignResolution();
