#pragma once

#include "engine/core/Geometry.h"
#include "engine/runtime/Director.h"

// How the portrait design area fits a window. Windows up to 1.4 times as long as they
// are wide keep the whole design height (tablets: extra width at the sides); longer ones
// keep the whole design width (phones: extra height at top and bottom). Orientation does
// not matter: the long side is divided by the short side.
constexpr float kDesignWidth = 960;
constexpr float kDesignHeight = 1706;

qe::ResolutionPolicy fitPolicyFor(const qe::Size& framePixels);

// Sets the design resolution for the director's current frame size; run again after resizes.
void applyDesignResolution();
