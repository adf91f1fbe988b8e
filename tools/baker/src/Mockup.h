#pragma once
// Screens put together from the baked frames roughly as the game lays them
// out (Blocks, Make 10, Block Slide, title, hexagonal and triangular boards),
// written as PNGs so the set can be judged in place, not only one by one.
#include "Image.h"

#include <map>
#include <string>

class Fonts;

void writeMockups(const std::map<std::string, const Image*>& frames, const Image& slideBoard, const Fonts& fonts,
                  const std::string& dir);
