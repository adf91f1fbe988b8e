/*
 * Draws the hand from overlapping rounded rectangles laid out relative to the fingertip. drawHand
 * paints the optional tap ring first, then a shadow, an outline and a white fill from the same
 * handPath, and last the creases and the palm shade. In the pressed form the hand moves down 6
 * pixels while the ring stays put. The transforms and the clip are undone before it returns.
 */
#include "Hand.h"

#include "Paint.h"

#include <cmath>

namespace {
constexpr Rgb kOutline{62, 48, 60};
constexpr Rgb kGlove{255, 255, 255};

constexpr double kScale = 0.88;

// Index finger, palm with three curled fingers and thumb, fingertip at (tipX, tipY).
void handPath(cairo_t* cr, double tipX, double tipY) {
    const double fw = 30;
    roundedRect(cr, tipX - fw / 2, tipY, fw, 92, fw / 2);
    roundedRect(cr, tipX - fw / 2 + 2, tipY + 54, 78, 34, 16);
    roundedRect(cr, tipX - fw / 2 + 30, tipY + 60, 30, 34, 14);
    roundedRect(cr, tipX - fw / 2 + 56, tipY + 66, 28, 34, 13);
    roundedRect(cr, tipX - fw / 2 - 22, tipY + 74, 42, 26, 13);
    roundedRect(cr, tipX - fw / 2 - 8, tipY + 66, 96, 68, 26);
}
}  // namespace

void drawHand(cairo_t* cr, bool pressed) {
    const double tipX = kHandW * 0.348, tipY = kHandH * (1 - 0.82);
    const double sink = pressed ? 6 : 0;
    if (pressed) {
        // A tap ring around the fingertip, readable on light and dark boards.
        cairo_new_path(cr);
        cairo_arc(cr, tipX, tipY + 2, 25, 0, 2 * M_PI);
        cairo_set_line_width(cr, 8);
        setColor(cr, kOutline, 0.35);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 4);
        setColor(cr, Rgb{255, 255, 255}, 0.9);
        cairo_stroke(cr);
    }
    cairo_save(cr);
    // Scales about the fingertip: (tipX, tipY) maps to (tipX, tipY + sink), so kScale can change
    // without moving the anchor point.
    cairo_translate(cr, tipX, tipY + sink);
    cairo_scale(cr, kScale, kScale);
    cairo_translate(cr, -tipX, -tipY);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Shadow, outline, glove; drawn as the union of the parts.
    cairo_save(cr);
    cairo_translate(cr, 5, 7);
    cairo_new_path(cr);
    handPath(cr, tipX, tipY);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setColor(cr, Rgb{0, 0, 0}, 0.22);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    handPath(cr, tipX, tipY);
    cairo_set_line_width(cr, 9);
    setColor(cr, kOutline);
    // The stroke also runs along edges inside the union; the fill that follows covers those and
    // the inner half of the outline, so it must come second.
    cairo_stroke_preserve(cr);
    setColor(cr, kGlove);
    cairo_fill(cr);
    // Knuckle creases.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3.5);
    setColor(cr, kOutline, 0.55);
    for (double dx : {30.0, 56.0}) {
        // 30 and 56 match the left edges of two finger boxes in handPath.
        cairo_move_to(cr, tipX - 15 + dx, tipY + 72);
        cairo_line_to(cr, tipX - 15 + dx, tipY + 90);
    }
    cairo_stroke(cr);
    // Soft shade along the lower palm.
    cairo_new_path(cr);
    roundedRect(cr, tipX - 23, tipY + 66, 96, 68, 26);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, tipY + 110, kHandW, 40);
    setColor(cr, Rgb{210, 200, 215}, 0.55);
    cairo_fill(cr);
    cairo_restore(cr);
}
