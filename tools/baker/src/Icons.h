#pragma once
// Flat line icons drawn in one colour into a size × size box: menu, repeat,
// statistics, sound on/off, back arrow, lock and privacy shield. Buttons
// whose icons the game tints get them in white.
#include "Rgb.h"

#include <cairo.h>

void iconMenu(cairo_t* cr, double size, const Rgb& c);
void iconRepeat(cairo_t* cr, double size, const Rgb& c);
void iconStats(cairo_t* cr, double size, const Rgb& c);
void iconSound(cairo_t* cr, double size, const Rgb& c, bool on);
void iconBack(cairo_t* cr, double size, const Rgb& c);
void iconLock(cairo_t* cr, double size, const Rgb& c, double alpha = 1.0);
void iconShield(cairo_t* cr, double size, const Rgb& c);
