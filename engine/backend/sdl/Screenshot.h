#pragma once

#include <string>

#include "engine/core/Geometry.h"

namespace qe {

// Draws the director's running scene once into an offscreen software surface of
// `framePixels` and writes it as a PNG. Needs no display: the director's frame size is set
// to `framePixels` for the duration and restored afterwards. False when there is no running
// scene or the file cannot be written.
bool saveScreenshot(const std::string& file, Size framePixels);

}  // namespace qe
