/*
 * Paints small pictures of boards from fixed layouts written as digit rows or block lists. Each
 * preview first calls `frame`, which paints the board and leaves the context moved and scaled, so
 * everything after it is drawn in full-size game units. That transform is not undone here, so the
 * caller gets the context back changed. Around each cell a save and restore pair keeps one cell's
 * offset from adding to the next.
 */
#include "Previews.h"

#include "Paint.h"
#include "Palette.h"

#include <cmath>
#include <string>

namespace {
constexpr Rgb kBoard{124, 80, 64};
constexpr Rgb kSlot{60, 30, 24};

// Draws the board rectangle and sets up a scale so `cellsW` x `cellsH` of
// `pitchX` x `pitchY` fit the preview.
void frame(cairo_t* cr, double contentW, double contentH, const Rgb& board) {
    const double s = kPreviewSize;
    cairo_new_path(cr);
    roundedRect(cr, 2, 2, s - 4, s - 4, 26);
    // This darker shape stays visible as a rim around the face painted next: 2 pixels at the
    // sides, 1 on top and 4 at the bottom.
    setColor(cr, board.shade(0.8));
    cairo_fill(cr);
    cairo_new_path(cr);
    roundedRect(cr, 4, 3, s - 8, s - 9, 24);
    setColor(cr, board);
    cairo_fill(cr);
    const double inner = s - 30;
    // The smaller ratio makes both directions fit without distortion. With 612 x 612 units and 160
    // pixels of room the scale is about 0.26.
    const double scale = std::min(inner / contentW, inner / contentH);
    // The offset is applied before the scale, so it is in preview pixels. Taking 3 from the height
    // centres the content at y 93.5, the middle of the face, which runs from 3 to 184.
    cairo_translate(cr, (s - contentW * scale) / 2, (s - 3 - contentH * scale) / 2);
    cairo_scale(cr, scale, scale);
}

// A fixed picture of a game in progress: 0 empty, 1..7 a colour.
constexpr const char* kSquareA[6] = {"000000", "003000", "033016", "255516", "244776", "241111"};
constexpr const char* kSquareB[6] = {"000060", "000066", "100506", "155500", "133240", "772244"};
}  // namespace

// Variant 0 picks the first layout and any other value the second.
void previewSquare(cairo_t* cr, int variant) {
    const auto& rows = variant == 0 ? kSquareA : kSquareB;
    frame(cr, 6 * 102, 6 * 102, kBoard);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            cairo_save(cr);
            cairo_translate(cr, c * 102, r * 102);
            // A digit is one more than its colour and mark index: '3' gives v = 3, which uses
            // cells[2] and mark 2. Zero must take the empty branch, as v - 1 would be -1.
            const int v = rows[r][c] - '0';
            if (v == 0) emptyCell(cr, rectShape(102, 102, 16), 102, kSlot, 0.3);
            else bevelCell(cr, rectShape(102, 102, 16), 102, 102, palette::cells[v - 1], {51, 51}, 34, v - 1);
            cairo_restore(cr);
        }
}

void previewHexa(cairo_t* cr) {
    // The width is 108 times half the square root of 3, which makes the hexagon regular.
    const double w = 93.53, h = 108;
    // The extra half width makes room for the shifted odd rows. Rows step by 81, three quarters of
    // the height, so the points of one row fit between those of the next.
    frame(cr, 5.5 * w, 81 * 4 + 108, kBoard);
    constexpr const char* rows[5] = {"00110", "02113", "04433", "05460", "00660"};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            cairo_save(cr);
            cairo_translate(cr, (c + 0.5 * (r % 2)) * w, r * 81);
            const int v = rows[r][c] - '0';
            ShapePath hex = polygonShape(hexagonPointyTop(w, h), 10);
            if (v == 0) emptyCell(cr, hex, h, kSlot, 0.3);
            else bevelCell(cr, hex, w, h, palette::cells[v - 1], {w / 2, h / 2}, 30, v - 1);
            cairo_restore(cr);
        }
}

void previewTri(cairo_t* cr) {
    constexpr const char* rows[4] = {"0001000", "0011440", "2226440", "0226550"};
    // Triangles are 112 wide but step by 56, so seven columns need 6 * 56 + 112 = 448 units, which
    // is 8 * 56.
    frame(cr, 8 * 56, 4 * 96, kBoard);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 7; ++c) {
            cairo_save(cr);
            cairo_translate(cr, c * 56, r * 96);
            // Orientation alternates along rows and columns: row 0, column 3 points up and the
            // cell below it points down, so the two share a full edge.
            const bool up = (c + r) % 2 == 1;
            Polygon p = up ? triangleUp(112, 96) : triangleDown(112, 96);
            const int v = rows[r][c] - '0';
            // The mark goes to the centroid, because the middle of a triangle's box lies nearer
            // its tip.
            Pt m = centroid(p);
            if (v == 0) emptyCell(cr, polygonShape(p, 9), 96, kSlot, 0.3);
            else bevelCell(cr, polygonShape(p, 9), 112, 96, palette::cells[v - 1], {m.x, m.y}, 24, v - 1);
            cairo_restore(cr);
        }
}

void previewSlide(cairo_t* cr) {
    struct B {
        int row, col, width, type;
    };
    const B blocks[] = {{4, 0, 2, 6}, {4, 3, 3, 2},  {3, 0, 1, 1}, {3, 1, 3, 4}, {3, 5, 1, 8},
                        {2, 0, 2, 3}, {2, 2, 1, 7},  {2, 4, 2, 5}, {1, 1, 4, 2}, {1, 5, 1, 6},
                        {0, 0, 1, 4}, {0, 2, 2, 1},  {0, 4, 2, 3}};
    frame(cr, 6 * 96, 6 * 96, palette::slideBg.shade(0.7));
    cairo_rectangle(cr, 0, 0, 6 * 96, 6 * 96);
    setColor(cr, palette::slideBg);
    cairo_fill(cr);
    for (const B& b : blocks) {
        cairo_save(cr);
        // Rows count from the bottom while y grows downwards: row 0 lands at y 480 and row 4 at y
        // 96. Row 5 has no blocks, so the top stays open.
        cairo_translate(cr, b.col * 96, (5 - b.row) * 96);
        bevelCell(cr, rectShape(b.width * 96, 96, 18), b.width * 96, 96, palette::slideBlocks[b.type], {0, 0}, 0, -1);
        cairo_restore(cr);
    }
}

void previewTens(cairo_t* cr, const Fonts& fonts) {
    constexpr const char* rows[4] = {"0030", "2140", "5236", "1400"};
    frame(cr, 4 * 128, 4 * 128, Rgb{236, 222, 208});
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            cairo_save(cr);
            // Each 124-pixel tile sits 2 pixels inside its 128 pitch, which leaves a gap of 4
            // between neighbours.
            cairo_translate(cr, c * 128 + 2, r * 128 + 2);
            const int v = rows[r][c] - '0';
            if (v == 0) {
                emptyCell(cr, rectShape(124, 124, 20), 124, Rgb{200, 180, 165}, 0.6);
            } else {
                // The number indexes its colour directly, without the - 1 of the other boards,
                // because entry 0 of this table is unused.
                bevelCell(cr, rectShape(124, 124, 20), 124, 124, palette::makeTen[v], {0, 0}, 0, -1);
                useFont(cr, fonts.bold(), 78);
                cairo_new_path(cr);
                textPathCentred(cr, std::to_string(v), 62, 58);
                setColor(cr, Rgb{255, 255, 255});
                cairo_fill(cr);
            }
            cairo_restore(cr);
        }
}
