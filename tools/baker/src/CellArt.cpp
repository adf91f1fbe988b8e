// Board cells of the three Blocks boards and of Make 10, in every colour, the
// empty and grey forms, and the board backgrounds they sit on.
#include "Fonts.h"
#include "Frame.h"
#include "Paint.h"
#include "Palette.h"

#include <cmath>
#include <string>

namespace {
constexpr int kSquare = 102;
// Close to a regular hexagon: 108 times 0.866 is 93.5, rounded up to 94.
constexpr int kHexW = 94, kHexH = 108;
constexpr int kTriW = 112, kTriH = 96;
constexpr int kMakeTen = 124;  // on a 128 grid, placed 2 points in

// The board panel and its empty cells, warm and darker than the title.
constexpr Rgb kBoard{124, 80, 64};
// Laid over the board at 30 percent, so an empty cell darkens the panel behind it instead of
// hiding it.
constexpr Rgb kSlotTone{60, 30, 24};
constexpr double kSlotAlpha = 0.30;
constexpr Rgb kMakeTenSlot{234, 220, 206};
constexpr Rgb kHexSlot{200, 170, 148};

// The colour is captured by value, so the drawing does not depend on the caller's Rgb still
// existing when it runs. mark is the colour's index, or -1 for the grey cell.
void squareCell(FrameList& l, const std::string& name, const Rgb& c, int mark) {
    l.add(Sheet::A, name, kSquare, kSquare, [c, mark](cairo_t* cr) {
        bevelCell(cr, rectShape(kSquare, kSquare, 16), kSquare, kSquare, c, {kSquare / 2.0, kSquare / 2.0}, 34, mark);
    });
}

void hexCell(FrameList& l, const std::string& name, const Rgb& c, int mark) {
    l.add(Sheet::A, name, kHexW, kHexH, [c, mark](cairo_t* cr) {
        bevelCell(cr, polygonShape(hexagonPointyTop(kHexW, kHexH), 10), kHexW, kHexH, c,
                  {kHexW / 2.0, kHexH / 2.0}, 30, mark);
    });
}

void triCell(FrameList& l, const std::string& name, bool up, const Rgb& c, int mark) {
    l.add(Sheet::A, name, kTriW, kTriH, [=](cairo_t* cr) {
        Polygon p = up ? triangleUp(kTriW, kTriH) : triangleDown(kTriW, kTriH);
        Pt m = centroid(p);
        // The mark goes by the centroid, not the middle of the frame. In a triangle filling the 96
        // px height the centroid is at y = 64 pointing up and 32 pointing down, which the nudge
        // turns into 67 and 31; the frame's middle would be 48 for both.
        bevelCell(cr, polygonShape(p, 9), kTriW, kTriH, c, {m.x, m.y + (up ? 3 : -1)}, 24, mark);
    });
}

void makeTenCell(FrameList& l, const Fonts& fonts, const std::string& name, const Rgb& c, int n) {
    // Fetched here so that the lambda holds just the face pointer; the face must remain valid
    // until the frame is drawn.
    cairo_font_face_t* face = fonts.bold();
    l.add(Sheet::A, name, kMakeTen, kMakeTen, [=](cairo_t* cr) {
        const double s = kMakeTen;
        bevelCell(cr, rectShape(s, s, 20), s, s, c, {0, 0}, 0, -1);
        // The number is the cell's identity, so it is part of the picture.
        useFont(cr, face, 78);
        // The digit is drawn twice: a darker copy centred at y = 61, then the white one at 58. The
        // 3 px left showing below give it a lower edge, so the dark copy has to come first.
        const std::string digit = std::to_string(n);
        cairo_new_path(cr);
        textPathCentred(cr, digit, s / 2, s / 2 - 1);
        setColor(cr, c.shade(0.62), 0.9);
        cairo_fill(cr);
        cairo_new_path(cr);
        textPathCentred(cr, digit, s / 2, s / 2 - 4);
        setColor(cr, Rgb{255, 255, 255});
        cairo_fill(cr);
    });
}

// Paints a dark base over the full size, then a lighter face on top of it. The face is inset 4 px
// at the sides, 2 at the top and 6 at the bottom, so the base shows as a rim that is thickest
// below.
void boardPanel(cairo_t* cr, double w, double h, double radius) {
    cairo_new_path(cr);
    roundedRect(cr, 0, 0, w, h, radius);
    setColor(cr, kBoard.shade(0.8));
    cairo_fill(cr);
    cairo_new_path(cr);
    roundedRect(cr, 4, 2, w - 8, h - 8, radius - 3);
    verticalGradient(cr, 0, h, kBoard.tint(0.06), kBoard);
    cairo_fill(cr);
    cairo_new_path(cr);
    // Same outline as the face: the 2 px line straddles its edge, one pixel on either side, as a
    // faint highlight.
    roundedRect(cr, 4, 2, w - 8, h - 8, radius - 3);
    cairo_set_line_width(cr, 2);
    setColor(cr, Rgb{255, 255, 255}, 0.10);
    cairo_stroke(cr);
}
}  // namespace

// Queues one drawing per picture under its file name. In the three Blocks shapes number 0 is the
// empty cell and 1 to 7 are the colours, so a file number is one above its palette index.
void addCellFrames(FrameList& l, const Fonts& fonts) {
    // Square cells.
    l.add(Sheet::A, "ortho0.png", kSquare, kSquare, [](cairo_t* cr) {
        emptyCell(cr, rectShape(kSquare, kSquare, 16), kSquare, kSlotTone, kSlotAlpha);
    });
    // ortho1.png takes cells[0] with mark 0, and ortho7.png takes cells[6] with mark 6.
    for (int i = 0; i < 7; ++i) squareCell(l, "ortho" + std::to_string(i + 1) + ".png", palette::cells[i], i);
    squareCell(l, "orthoGrey.png", palette::grey, -1);

    // Hexagonal cells.
    l.add(Sheet::A, "hexa0.png", kHexW, kHexH, [](cairo_t* cr) {
        emptyCell(cr, polygonShape(hexagonPointyTop(kHexW, kHexH), 10), kHexH, kSlotTone, kSlotAlpha);
    });
    for (int i = 0; i < 7; ++i) hexCell(l, "hexa" + std::to_string(i + 1) + ".png", palette::cells[i], i);
    hexCell(l, "hexaGrey.png", palette::grey, -1);

    // Triangular cells.
    for (bool up : {true, false}) {
        const std::string suffix = up ? "a" : "b";
        l.add(Sheet::A, "tri0" + suffix + ".png", kTriW, kTriH, [up](cairo_t* cr) {
            emptyCell(cr, polygonShape(up ? triangleUp(kTriW, kTriH) : triangleDown(kTriW, kTriH), 9), kTriH,
                      kSlotTone, kSlotAlpha);
        });
        for (int i = 0; i < 7; ++i)
            triCell(l, "tri" + std::to_string(i + 1) + suffix + ".png", up, palette::cells[i], i);
    }
    // The grey pair ends in a capital A and B, unlike tri1a.png, so it cannot share the suffix
    // built in the loop.
    triCell(l, "triGreyA.png", true, palette::grey, -1);
    triCell(l, "triGreyB.png", false, palette::grey, -1);
    // Plain white triangle: tinted for the grid, the preview and the highlight.
    l.add(Sheet::A, "triGrid.png", kTriW, kTriH, [](cairo_t* cr) {
        cairo_new_path(cr);
        polygonShape(triangleUp(kTriW, kTriH), 9)(cr, 3);
        // White multiplied by a tint gives the tint itself, so one picture can take on any colour.
        setColor(cr, Rgb{255, 255, 255});
        cairo_fill(cr);
    });

    // Make 10.
    for (int n = 1; n <= 6; ++n) {
        // Indexed by the number itself, not by number minus one as with cells, so palette::makeTen
        // has to reach index 6.
        makeTenCell(l, fonts, "makeTenBlock" + std::to_string(n) + ".png", palette::makeTen[n], n);
    }
    for (int n = 1; n <= 6; ++n) {
        // All six share one grey, which leaves the digit as the only difference between them.
        makeTenCell(l, fonts, "makeTenBlock" + std::to_string(n) + "Grey.png", Rgb{168, 160, 158}, n);
    }
    l.add(Sheet::A, "makeTenBlockBoard.png", kMakeTen, kMakeTen, [](cairo_t* cr) {
        // Opaque, unlike the see-through empty cells of the other boards, so its colour does not
        // depend on what lies behind.
        emptyCell(cr, rectShape(kMakeTen, kMakeTen, 20), kMakeTen, kMakeTenSlot.shade(0.9), 1.0);
    });

    // Board backgrounds. The square and triangular ones are stretched to the board.
    l.add(Sheet::A, "boardOrtho.png", 640, 640, [](cairo_t* cr) { boardPanel(cr, 640, 640, 34); });
    l.add(Sheet::A, "boardTri.png", 640, 640, [](cairo_t* cr) { boardPanel(cr, 640, 640, 34); });
    // Hexagonal boards: a panel and its darker lip, both stretched to the board, and a
    // light hexagon per cell that serves as slot, preview and highlight (tinted).
    l.add(Sheet::A, "boardHexaBottom.png", 640, 640, [](cairo_t* cr) {
        cairo_new_path(cr);
        roundedRect(cr, 0, 0, 640, 640, 34);
        setColor(cr, kBoard.shade(0.72));
        cairo_fill(cr);
    });
    l.add(Sheet::A, "boardHexa.png", 640, 640, [](cairo_t* cr) {
        cairo_new_path(cr);
        // The panel stops 10 px short of the frame, and with both pictures stretched over the same
        // area the darker one shows through there as the lip. The lip scales with the board: at a
        // height of 960 it is 15 px.
        roundedRect(cr, 0, 0, 640, 630, 34);
        verticalGradient(cr, 0, 630, kBoard.tint(0.06), kBoard);
        cairo_fill(cr);
        cairo_new_path(cr);
        // Inset by 2 px, with the radius reduced to match, so the 2 px line lies wholly inside the
        // panel.
        roundedRect(cr, 2, 2, 636, 626, 32);
        cairo_set_line_width(cr, 2);
        setColor(cr, Rgb{255, 255, 255}, 0.10);
        cairo_stroke(cr);
    });
    l.add(Sheet::A, "boardHexaGrid.png", kHexW, kHexH, [](cairo_t* cr) {
        ShapePath hex = polygonShape(hexagonPointyTop(kHexW, kHexH), 10);
        cairo_new_path(cr);
        hex(cr, 3);
        verticalGradient(cr, 0, kHexH, kHexSlot.shade(0.92), kHexSlot);
        cairo_fill(cr);
        cairo_new_path(cr);
        // Painted second, so this lighter gradient covers the darker one wherever the two shapes
        // overlap.
        hex(cr, 7);
        verticalGradient(cr, 0, kHexH, kHexSlot.tint(0.05), kHexSlot.tint(0.2));
        cairo_fill(cr);
    });

    // Both sheets get their own copy under the same name. Painting without a path fills all 10 x
    // 10 pixels, so the square has no soft edge to show when it is stretched.
    for (Sheet s : {Sheet::A, Sheet::Priv}) {
        l.add(s, "t10x10.png", 10, 10, [](cairo_t* cr) {
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
        });
    }
}
