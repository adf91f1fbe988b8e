// Block Slide: the sliding blocks of every colour and width, the hint ghost and
// arrow, the next-row preview strip, the tutorial hand and the board image.
// The block layer batches on sheet_b, so all of these go there.
#include "Extras.h"
#include "Fonts.h"
#include "Frame.h"
#include "Hand.h"
#include "Paint.h"
#include "Palette.h"

#include <cmath>
#include <string>

namespace {
constexpr int kCell = 96;
// Equals kCell * kScale, 96 * 1.0625, so a preview cell is as wide as a column of the board image.
constexpr int kPreviewCell = 102;
constexpr int kPreviewH = 44;
// The board image frames a block layer placed at 28 units inside a 1.0625
// scaled container: 768 x 960 units become 816 x 1020 pixels, 29.75 in.
constexpr double kScale = 1.0625;
constexpr double kInset = 28 * kScale;
// The 816 x 1020 well plus two insets of 29.75 comes to 875.5 x 1079.5, rounded up to whole
// pixels.
constexpr int kBoardW = 876, kBoardH = 1080;
// Eight preview cells take 816 pixels, so the label is 10 pixels wider on each side, and also 10
// taller above and below.
constexpr int kPreviewLabelW = 836, kPreviewLabelH = kPreviewH + 20;

// Adds one block frame. `type` indexes the nine block colours and must be 0..8; type 3 with width
// 2 becomes driftyBlock3_2.png, 192 x 96 pixels.
void block(FrameList& l, int type, int width) {
    const std::string name = "driftyBlock" + std::to_string(type) + "_" + std::to_string(width) + ".png";
    const Rgb c = palette::slideBlocks[type];
    l.add(Sheet::B, name, width * kCell, kCell, [=](cairo_t* cr) {
        const double w = width * kCell;
        // Mark -1 turns off bevelCell's own mark, since it takes a single centre and a wide block
        // needs one mark per cell.
        bevelCell(cr, rectShape(w, kCell, 18), w, kCell, c, {0, 0}, 0, -1);
        if (type == 0) return;  // the grey form only covers a block
        // One engraved mark per cell: the type reads without its colour.
        for (int i = 0; i < width; ++i) {
            // For width 2 the centres are x 48 and 144. The y of 45.5 is slightly above the middle
            // of the cell.
            const double cx = (i + 0.5) * kCell, cy = kCell / 2.0 - 2.5;
            cairo_new_path(cr);
            // The light copy goes first and 1.5 pixels lower, so the dark mark covers all but its
            // lower edge, which reads as engraving. Type 1 uses mark 0, and so on up to type 8
            // with mark 7.
            markPath(cr, type - 1, cx, cy + 1.5, 30);
            setColor(cr, Rgb{255, 255, 255}, 0.30);
            cairo_fill(cr);
            cairo_new_path(cr);
            markPath(cr, type - 1, cx, cy, 30);
            setColor(cr, c.shade(0.70), 0.85);
            cairo_fill(cr);
        }
    });
}
}  // namespace

void addSlideFrames(FrameList& l, const Fonts&) {
    // Nine types in four widths make 36 frames, including the grey form in each width.
    for (int type = 0; type <= 8; ++type)
        for (int width = 1; width <= 4; ++width) block(l, type, width);

    for (int width = 1; width <= 4; ++width) {
        l.add(Sheet::B, "driftyBlockPre" + std::to_string(width) + ".png", width * kCell, kCell, [width](cairo_t* cr) {
            const double w = width * kCell;
            cairo_new_path(cr);
            roundedRect(cr, 4, 4, w - 8, kCell - 8, 16);
            setColor(cr, Rgb{255, 255, 255}, 0.16);
            // Preserving the path lets the dashed stroke below follow the same outline; a plain
            // fill would clear it.
            cairo_fill_preserve(cr);
            const double dash[] = {14, 9};
            cairo_set_dash(cr, dash, 2, 0);
            // Half of the line lies outside the path, so with the 4-pixel inset the stroke stays 2
            // pixels clear of the frame edge.
            cairo_set_line_width(cr, 4);
            setColor(cr, Rgb{255, 255, 255}, 0.85);
            cairo_stroke(cr);
        });
        l.add(Sheet::B, "driftyPreview" + std::to_string(width) + ".png", width * kPreviewCell, kPreviewH,
              [width](cairo_t* cr) {
                  const double w = width * kPreviewCell;
                  cairo_new_path(cr);
                  roundedRect(cr, 3, 4, w - 6, kPreviewH - 8, 12);
                  setColor(cr, palette::cream.shade(0.8));
                  cairo_fill(cr);
                  cairo_new_path(cr);
                  // Same top but 3 pixels shorter, so the darker cream shows as a lip from y 37 to
                  // 40.
                  roundedRect(cr, 3, 4, w - 6, kPreviewH - 11, 12);
                  setColor(cr, palette::cream);
                  cairo_fill(cr);
                  for (int i = 0; i < width; ++i) {
                      cairo_new_path(cr);
                      // One dot per cell shows the width of the coming block: width 3 puts them at
                      // x 51, 153 and 255.
                      cairo_arc(cr, (i + 0.5) * kPreviewCell, kPreviewH / 2.0 - 2, 5, 0, 2 * M_PI);
                      setColor(cr, palette::slideBg, 0.35);
                      cairo_fill(cr);
                  }
              });
    }
    l.add(Sheet::B, "driftyArrow.png", 58, 76, [](cairo_t* cr) {
        // A chevron pointing left; the game mirrors it for moves to the right.
        auto chevron = [](cairo_t* c) {
            cairo_move_to(c, 44, 10);
            cairo_line_to(c, 14, 38);
            cairo_line_to(c, 44, 66);
        };
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 16);
        // The save and restore pair limits the 3-pixel drop to the shadow. Its stroke also clears
        // the path, so the white chevron starts from an empty one.
        cairo_save(cr);
        cairo_translate(cr, 0, 3);
        chevron(cr);
        setColor(cr, Rgb{0, 0, 0}, 0.3);
        cairo_stroke(cr);
        cairo_restore(cr);
        chevron(cr);
        setColor(cr, Rgb{255, 255, 255});
        cairo_stroke(cr);
    });
    l.add(Sheet::B, "driftyPreviewLabel.png", kPreviewLabelW, kPreviewLabelH, [](cairo_t* cr) {
        cairo_new_path(cr);
        roundedRect(cr, 0, 0, kPreviewLabelW, kPreviewLabelH, 22);
        setColor(cr, palette::slideBg.shade(0.7));
        cairo_fill(cr);
        cairo_new_path(cr);
        // The radius shrinks by the same 6 pixels as the inset, which keeps the rim equally wide
        // around the corners.
        roundedRect(cr, 6, 6, kPreviewLabelW - 12, kPreviewLabelH - 12, 16);
        setColor(cr, palette::slideBg.shade(0.85));
        cairo_fill(cr);
    });
    l.add(Sheet::B, "tHand.png", kHandW, kHandH, [](cairo_t* cr) { drawHand(cr, false); });
    l.add(Sheet::B, "tHand2.png", kHandW, kHandH, [](cairo_t* cr) { drawHand(cr, true); });
}

// Paints the board from back to front: outer frame, its lighter face, the well's edge, then the
// striped and dotted well. The order matters because each layer covers the middle of the one
// before.
Image drawSlideBoard() {
    Image img(kBoardW, kBoardH);
    cairo_t* cr = cairo_create(img.surface());
    const Rgb frame = palette::slideBg.shade(0.62);
    cairo_new_path(cr);
    roundedRect(cr, 0, 0, kBoardW, kBoardH, 34);
    setColor(cr, frame);
    cairo_fill(cr);
    cairo_new_path(cr);
    roundedRect(cr, 3, 2, kBoardW - 6, kBoardH - 8, 31);
    setColor(cr, frame.tint(0.08));
    cairo_fill(cr);
    // The well: eight columns of ten cells, 102 pixels each.
    const double cell = kCell * kScale;
    // The well is placed from the bottom edge, so the rounding of the image height goes to the
    // top: y0 is 1080 - 29.75 - 1020 = 30.25, while x0 is 29.75.
    const double x0 = kInset, y0 = kBoardH - kInset - 10 * cell, w = 8 * cell, h = 10 * cell;
    cairo_new_path(cr);
    roundedRect(cr, x0 - 4, y0 - 4, w + 8, h + 8, 14);
    setColor(cr, palette::slideBg.shade(0.78));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_new_path(cr);
    roundedRect(cr, x0, y0, w, h, 10);
    // The clip cuts the square column stripes and the top shadow to the well's rounded corners,
    // and the restore at the end lifts it.
    cairo_clip(cr);
    for (int c = 0; c < 8; ++c) {
        cairo_rectangle(cr, x0 + c * cell, y0, cell, h);
        // Even columns are 4 percent lighter, so neighbouring columns can be told apart.
        setColor(cr, c % 2 ? palette::slideBg : palette::slideBg.tint(0.04));
        cairo_fill(cr);
    }
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 8; ++c) {
            cairo_new_path(cr);
            cairo_arc(cr, x0 + (c + 0.5) * cell, y0 + (r + 0.5) * cell, 4, 0, 2 * M_PI);
            setColor(cr, Rgb{255, 255, 255}, 0.06);
            cairo_fill(cr);
        }
    // Inner shadow along the top of the well.
    cairo_rectangle(cr, x0, y0, w, 14);
    // Black fades from 0.3 to fully transparent over 14 pixels, so the shadow ends without a
    // visible line.
    verticalGradient(cr, y0, y0 + 14, Rgb{0, 0, 0}, Rgb{0, 0, 0}, 0.3, 0.0);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_destroy(cr);
    return img;
}
