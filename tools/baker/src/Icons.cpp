/*
 * Draws each icon as Cairo paths whose coordinates are fractions of the box size s, so one
 * function serves any button size. Strokes go through strokeStyle, which sets width, round caps
 * and joins, and colour together. Such settings stay changed on the context afterwards, so a
 * caller that needs its own must save and restore around the call. Only the fill rule and the
 * operator are set back here.
 */
#include "Icons.h"

#include "Paint.h"

#include <cmath>

namespace {
void strokeStyle(cairo_t* cr, double width, const Rgb& c, double alpha = 1.0) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, c, alpha);
}
}  // namespace

void iconMenu(cairo_t* cr, double s, const Rgb& c) {
    // Four rounded squares: back to the menu of games.
    const double g = s * 0.1, q = (s - 3 * g) / 2;
    // Three gaps and two squares fill the box: for s = 100 the gap is 10 and each square 35, so
    // they start at 10 and 55. i % 2 picks the column and i / 2 the row.
    for (int i = 0; i < 4; ++i) {
        cairo_new_path(cr);
        roundedRect(cr, g + (i % 2) * (q + g), g + (i / 2) * (q + g), q, q, q * 0.28);
        setColor(cr, c);
        cairo_fill(cr);
    }
}

void iconRepeat(cairo_t* cr, double s, const Rgb& c) {
    // A circular arrow running clockwise, its head at the top.
    const double cx = s / 2, cy = s / 2 + s * 0.03, r = s * 0.3;
    // Angles grow clockwise because y points down. The arc starts 0.55 radians past the top and
    // leaves 1.3 radians open for the head.
    const double a0 = -M_PI / 2 + 0.55, a1 = a0 + 2 * M_PI - 1.3;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, a0, a1);
    strokeStyle(cr, s * 0.13, c);
    cairo_stroke(cr);
    const double ex = cx + r * std::cos(a1), ey = cy + r * std::sin(a1);
    const double tx = -std::sin(a1), ty = std::cos(a1);  // direction of travel
    const double nx = std::cos(a1), ny = std::sin(a1);   // outward normal
    const double len = s * 0.26, half = s * 0.2;
    cairo_new_path(cr);
    // The tip lies ahead of the arc's end along its tangent and the base spans the normal there,
    // so the head follows any change of the angles.
    cairo_move_to(cr, ex + tx * len, ey + ty * len);
    cairo_line_to(cr, ex + nx * half, ey + ny * half);
    cairo_line_to(cr, ex - nx * half, ey - ny * half);
    cairo_close_path(cr);
    cairo_set_line_width(cr, s * 0.04);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void iconStats(cairo_t* cr, double s, const Rgb& c) {
    const double base = s * 0.84, bw = s * 0.18;
    const double heights[] = {0.32, 0.56, 0.44, 0.72};
    for (int i = 0; i < 4; ++i) {
        cairo_new_path(cr);
        const double h = heights[i] * s;
        // Bars step by 0.22 s from 0.1 s, so the fourth ends at 0.94 s, in line with the end of
        // the ground line.
        roundedRect(cr, s * 0.1 + i * (bw + s * 0.04), base - h, bw, h, bw * 0.3);
        setColor(cr, c);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.06, s * 0.92);
    cairo_line_to(cr, s * 0.94, s * 0.92);
    strokeStyle(cr, s * 0.06, c);
    cairo_stroke(cr);
}

void iconSound(cairo_t* cr, double s, const Rgb& c, bool on) {
    // Speaker.
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.1, s * 0.38);
    cairo_line_to(cr, s * 0.26, s * 0.38);
    cairo_line_to(cr, s * 0.48, s * 0.18);
    cairo_line_to(cr, s * 0.48, s * 0.82);
    cairo_line_to(cr, s * 0.26, s * 0.62);
    cairo_line_to(cr, s * 0.1, s * 0.62);
    cairo_close_path(cr);
    strokeStyle(cr, s * 0.06, c);
    // Stroking the outline as well as filling it rounds the speaker's corners.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    if (on) {
        for (double r : {0.18, 0.32}) {
            cairo_new_path(cr);
            cairo_arc(cr, s * 0.5, s * 0.5, s * r, -M_PI * 0.3, M_PI * 0.3);
            strokeStyle(cr, s * 0.07, c);
            cairo_stroke(cr);
        }
    } else {
        cairo_new_path(cr);
        cairo_move_to(cr, s * 0.62, s * 0.36);
        cairo_line_to(cr, s * 0.9, s * 0.64);
        cairo_move_to(cr, s * 0.9, s * 0.36);
        cairo_line_to(cr, s * 0.62, s * 0.64);
        strokeStyle(cr, s * 0.08, c);
        cairo_stroke(cr);
    }
}

void iconBack(cairo_t* cr, double s, const Rgb& c) {
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.86, s * 0.5);
    cairo_line_to(cr, s * 0.18, s * 0.5);
    cairo_move_to(cr, s * 0.46, s * 0.2);
    cairo_line_to(cr, s * 0.16, s * 0.5);
    cairo_line_to(cr, s * 0.46, s * 0.8);
    strokeStyle(cr, s * 0.15, c);
    cairo_stroke(cr);
}

void iconLock(cairo_t* cr, double s, const Rgb& c, double alpha) {
    cairo_new_path(cr);
    cairo_arc(cr, s * 0.5, s * 0.38, s * 0.2, M_PI, 2 * M_PI);
    cairo_line_to(cr, s * 0.7, s * 0.48);
    cairo_move_to(cr, s * 0.3, s * 0.48);
    cairo_line_to(cr, s * 0.3, s * 0.38);
    strokeStyle(cr, s * 0.1, c, alpha);
    cairo_stroke(cr);
    cairo_new_path(cr);
    roundedRect(cr, s * 0.16, s * 0.46, s * 0.68, s * 0.48, s * 0.1);
    cairo_arc_negative(cr, s * 0.5, s * 0.66, s * 0.07, 2 * M_PI, 0);
    cairo_close_path(cr);
    // Even-odd turns the circle inside the body into a hole whichever way the two outlines run;
    // winding is put back for later fills.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(cr, c, alpha);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void iconShield(cairo_t* cr, double s, const Rgb& c) {
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.5, s * 0.08);
    cairo_curve_to(cr, s * 0.66, s * 0.18, s * 0.8, s * 0.2, s * 0.88, s * 0.2);
    cairo_curve_to(cr, s * 0.88, s * 0.6, s * 0.74, s * 0.8, s * 0.5, s * 0.94);
    cairo_curve_to(cr, s * 0.26, s * 0.8, s * 0.12, s * 0.6, s * 0.12, s * 0.2);
    cairo_curve_to(cr, s * 0.2, s * 0.2, s * 0.34, s * 0.18, s * 0.5, s * 0.08);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
    // A check mark cut out of the shield.
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.33, s * 0.5);
    cairo_line_to(cr, s * 0.46, s * 0.63);
    cairo_line_to(cr, s * 0.68, s * 0.38);
    // CLEAR erases to transparent whatever the colour, including anything already drawn under the
    // mark, and OVER must return before the next drawing.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    strokeStyle(cr, s * 0.09, c);
    cairo_stroke(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}
