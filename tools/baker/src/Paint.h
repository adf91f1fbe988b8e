#pragma once
// Drawing helpers shared by every art file: paths for the cell shapes
// (rounded rectangles and rounded convex polygons, inset by a distance),
// the soft-bevel look of a cell, the seven inner marks, stars and text.
// All coordinates are Cairo's: pixels, origin top left, y down.
#include "Rgb.h"

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

struct Pt {
    double x, y;
};
using Polygon = std::vector<Pt>;

// Builds the outline of a shape shrunk by `inset` pixels (a new path).
using ShapePath = std::function<void(cairo_t*, double inset)>;

void setColor(cairo_t* cr, const Rgb& c, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void roundedPolygon(cairo_t* cr, const Polygon& pts, double r);
Polygon insetPolygon(const Polygon& pts, double d);

Polygon hexagonPointyTop(double w, double h);
Polygon triangleUp(double w, double h);
Polygon triangleDown(double w, double h);
Pt centroid(const Polygon& pts);

ShapePath rectShape(double w, double h, double radius);
ShapePath polygonShape(const Polygon& pts, double radius);

// The cell look: darker rim, lifted face, top gloss, inner mark (mark < 0: none).
void bevelCell(cairo_t* cr, const ShapePath& shape, double w, double h, const Rgb& base,
               Pt markCentre, double markSize, int mark);
// A recessed empty slot in the same shape.
void emptyCell(cairo_t* cr, const ShapePath& shape, double h, const Rgb& tone, double alpha);

void markPath(cairo_t* cr, int mark, double cx, double cy, double size);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5);
// A gold five-pointed star with a rim and a highlight, centred in the box.
void goldStar(cairo_t* cr, double cx, double cy, double outer, const Rgb& fill);

void verticalGradient(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom,
                      double alphaTop = 1.0, double alphaBottom = 1.0);
// A soft drop shadow under a path-building function.
void softShadow(cairo_t* cr, const std::function<void(cairo_t*)>& path, double dy, double alpha,
                int passes = 4);
