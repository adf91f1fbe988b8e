#pragma once

#include <string>

#include "engine/core/Geometry.h"

struct SDL_Surface;

namespace qe {

// Draws the director's running scene once into an offscreen software surface of
// `framePixels` and writes it as a PNG. Needs no display: the director's frame size is set
// to `framePixels` for the duration and restored afterwards. False when there is no running
// scene or the file cannot be written.
bool saveScreenshot(const std::string& file, Size framePixels);

// Writes the surface as a PNG file. The picture is encoded in memory first and then
// written and flushed with every error checked, so a full disk or a device that takes
// no data gives false rather than a file reported saved.
bool writePngFile(SDL_Surface* surface, const std::string& file);

}  // namespace qe
