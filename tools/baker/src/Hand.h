#pragma once
// The tutorial hand, a white cartoon glove pointing up with its fingertip at
// (0.348, 0.82) of the picture measured from the lower left, which is the
// anchor the game gives it. The pressed form bends the finger and adds a ring.
#include <cairo.h>

inline constexpr int kHandW = 150, kHandH = 190;
void drawHand(cairo_t* cr, bool pressed);
