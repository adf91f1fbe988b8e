/*
 * Registers a panel's cap and middle frames as two windows onto one drawing: both call `draw` with
 * the same full size and only the offset differs. The card painter works back to front, from
 * shadow to lip to face, and the lip shows because the face above it is shorter.
 */
#include "Panel.h"

#include "Paint.h"

namespace {
constexpr int kMockWidth = 4;  // extra middle width so the caps' corners are whole
}

void addPanel(FrameList& l, Sheet sheet, const std::string& capName, const std::string& middleName, int capW,
              int middleW, int h, PanelDraw draw) {
    const double full = 2.0 * capW + middleW + kMockWidth;
    l.add(sheet, capName, capW, h, [=](cairo_t* cr) { draw(cr, full, h); });
    l.add(sheet, middleName, middleW, h, [=](cairo_t* cr) {
        // Skips the left cap and half of the 4 spare pixels: with capW 40 the frame starts at
        // panel x 42, and 2 spare pixels remain before the right cap.
        cairo_translate(cr, -capW - kMockWidth / 2.0, 0);
        draw(cr, full, h);
    });
}

void drawCard(cairo_t* cr, double w, double h, double radius, double lip, const Rgb& face, const Rgb& lipColour) {
    cairo_new_path(cr);
    roundedRect(cr, 0, 0, w, h, radius);
    setColor(cr, Rgb{0, 0, 0}, 0.10);
    cairo_fill(cr);
    cairo_new_path(cr);
    roundedRect(cr, 1, 0, w - 2, h - 1, radius);
    setColor(cr, lipColour);
    cairo_fill(cr);
    cairo_new_path(cr);
    roundedRect(cr, 1, 0, w - 2, h - 1 - lip, radius);
    verticalGradient(cr, 0, h - lip, face.tint(0.10), face);
    cairo_fill(cr);
    // A faint light line just inside the top edge.
    cairo_new_path(cr);
    roundedRect(cr, 3, 2, w - 6, h - 6 - lip, radius - 2);
    cairo_set_line_width(cr, 2);
    setColor(cr, Rgb{255, 255, 255}, 0.22);
    cairo_stroke(cr);
}
