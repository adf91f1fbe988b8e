#pragma once
// Miniature boards shown on the main menu cards and on the consent screen:
// real cells drawn at full size and scaled down, so they match the game.
#include "Fonts.h"

#include <cairo.h>

inline constexpr int kPreviewSize = 190;

void previewSquare(cairo_t* cr, int variant);
void previewHexa(cairo_t* cr);
void previewTri(cairo_t* cr);
void previewSlide(cairo_t* cr);
void previewTens(cairo_t* cr, const Fonts& fonts);
