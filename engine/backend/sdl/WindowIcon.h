#pragma once

#include <string>

struct SDL_Surface;

namespace qe {

// The window's own icon from the packaged picture. Taskbars and switchers show it at 16 to
// 128 pixels, so a larger picture is halved (averaging each 2 × 2 block, weighted by alpha)
// until it is no wider than kLargestIconSide: the X property then stays small enough for every
// reader of it. Null when the file cannot be read. The caller frees the surface.
constexpr int kLargestIconSide = 128;
SDL_Surface* loadWindowIcon(const std::string& file);
// The halving step alone, on an RGBA32 surface; a new surface, or null.
SDL_Surface* halveIcon(SDL_Surface* rgba);

}  // namespace qe
