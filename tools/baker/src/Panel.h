#pragma once
// Pictures the game assembles from a left cap, a stretched middle and the
// mirrored cap. One drawing of the whole panel is cut into the two frames, so
// the seams always match; the panel must not change along x in its middle.
#include "Frame.h"

#include <functional>
#include <string>

// Draws a complete panel `w` wide and `h` high.
using PanelDraw = std::function<void(cairo_t*, double w, double h)>;

void addPanel(FrameList& l, Sheet sheet, const std::string& capName, const std::string& middleName, int capW,
              int middleW, int h, PanelDraw draw);

// A rounded card with a darker lip below its face; `lip` pixels of the height
// belong to the lip.
void drawCard(cairo_t* cr, double w, double h, double radius, double lip, const struct Rgb& face,
              const struct Rgb& lipColour);
