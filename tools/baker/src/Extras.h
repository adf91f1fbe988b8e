#pragma once
// The baked files that are not sprite frames: the digit font page, the Block
// Slide board image, the row-clear particle description and the sound effects.
#include "Image.h"

#include <string>

class Fonts;

// Writes numbers.fnt and numbers_0.png; returns the page for the contact sheet.
Image bakeNumbersFont(const Fonts& fonts, const std::string& dir);
// Draws boardSlide.png (an image file, loaded by name, not a frame).
Image drawSlideBoard();
// Writes p_drifty_destroy.plist; returns its particle texture (also written).
Image bakeDestroyParticle(const std::string& dir);
// Synthesises and encodes the nine sound effects.
void bakeSounds(const std::string& dir);
