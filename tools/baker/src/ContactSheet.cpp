/*
 * Draws the entries as a grid of labelled tiles on one Cairo surface and saves it as a single PNG.
 * Each entry goes through the same steps in its tile: checkerboard, centred picture, label, pixel
 * size. The entries only point at their images, so those must be non-null and stay alive for the
 * whole call.
 */
#include "ContactSheet.h"

#include "Fonts.h"
#include "Paint.h"

#include <algorithm>

void writeContactSheet(const std::vector<ContactEntry>& entries, const Fonts& fonts, const std::string& path) {
    constexpr int kCols = 10, kTileW = 190, kTileH = 200, kPicH = 160, kMargin = 10;
    // Rounds up so a part-filled last row still gets its height: 21 entries give (21 + 9) / 10 = 3
    // rows.
    const int rows = static_cast<int>((entries.size() + kCols - 1) / kCols);
    Image sheet(kCols * kTileW, rows * kTileH);
    cairo_t* cr = cairo_create(sheet.surface());
    setColor(cr, Rgb{58, 56, 62});
    cairo_paint(cr);
    for (size_t i = 0; i < entries.size(); ++i) {
        const int tx = static_cast<int>(i % kCols) * kTileW, ty = static_cast<int>(i / kCols) * kTileH;
        // Checkerboard behind the picture so white and transparent parts show.
        for (int cy = 0; cy < kPicH; cy += 10)
            for (int cx = 0; cx < kTileW - 2 * kMargin + 10; cx += 10) {
                if (cx >= kTileW - 2 * kMargin) continue;
                setColor(cr, ((cx + cy) / 10) % 2 ? Rgb{120, 118, 124} : Rgb{96, 94, 100});
                cairo_rectangle(cr, tx + kMargin + cx, ty + kMargin / 2 + cy, 10, 10);
                cairo_fill(cr);
            }
        const Image& img = *entries[i].image;
        const double boxW = kTileW - 2 * kMargin, boxH = kPicH;
        // The 1.0 in the list stops small pictures from being enlarged. A 340 x 160 picture gets
        // min(1, 0.5, 1) = 0.5 and is drawn 170 x 80.
        const double scale = std::min({1.0, boxW / img.width(), boxH / img.height()});
        const double w = img.width() * scale, h = img.height() * scale;
        cairo_save(cr);
        cairo_translate(cr, tx + kMargin + (boxW - w) / 2, ty + kMargin / 2 + (boxH - h) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, img.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        // Long names shrink to fit their tile.
        double fontSize = 14;
        cairo_text_extents_t e;
        // Steps down from 14 by half a unit until the label fits 170 pixels; at 8 it is accepted
        // even if too wide, which ends the loop.
        for (;; fontSize -= 0.5) {
            useFont(cr, fonts.regular(), fontSize);
            cairo_text_extents(cr, entries[i].label.c_str(), &e);
            if (e.x_advance <= kTileW - 2 * kMargin || fontSize <= 8) break;
        }
        setColor(cr, Rgb{235, 235, 235});
        cairo_move_to(cr, tx + kMargin, ty + kPicH + 22);
        cairo_show_text(cr, entries[i].label.c_str());
        useFont(cr, fonts.regular(), 14);
        setColor(cr, Rgb{170, 170, 170});
        cairo_move_to(cr, tx + kMargin, ty + kPicH + 38);
        const std::string size = std::to_string(img.width()) + " x " + std::to_string(img.height());
        cairo_show_text(cr, size.c_str());
    }
    cairo_destroy(cr);
    sheet.writePng(path);
}
