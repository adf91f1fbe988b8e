// The title: top bar and rank badge, star counter capsule, back and privacy
// buttons, the bottom bar buttons and icons, the main menu cards with their
// previews, and the mode cards with their board icons and lock.
#include "Fonts.h"
#include "Frame.h"
#include "Icons.h"
#include "Paint.h"
#include "Palette.h"
#include "Panel.h"
#include "Previews.h"

#include <cmath>
#include <functional>
#include <string>

namespace {
// The bar's frame is 132 pixels high, 120 of bar and 12 of shadow below it, so the bar's lower
// edge lies above the bottom of the frame.
constexpr int kTopBarH = 120, kTopShadow = 12;
constexpr int kBadgeW = 300, kBadgeH = 272;
constexpr int kBadgeBand = 128;  // ends just below the badge's centre, where "RANK" stands on
constexpr Rgb kBadgeDark{92, 58, 52};
constexpr int kModeBand = 96;    // the mode name's band at the top of a mode card
constexpr Rgb kModeBandTone{44, 33, 40};
// A cap must be wider than the card's corner radius, so that the curve ends inside the cap and the
// middle piece holds straight edges alone: 64 against a radius of 40 here, 56 against 36 for the
// mode cards.
constexpr int kCardH = 230, kCardCap = 64, kCardMiddle = 8, kCardLip = 12;
constexpr int kModeH = 300, kModeCap = 56;
constexpr int kBottomButtonW = 190, kBottomButtonH = 176;
constexpr int kCapsuleH = 66;
constexpr int kIcon = 180;

const Rgb kTopBar = palette::cream;

struct CardLook {
    Rgb face, lip, capsule;
};
// The colours stand in the order face, lip, capsule. The lip of this look also edges the mode
// cards, so a change here shows on both kinds of card.
constexpr CardLook kBlocksCard{palette::cream, {214, 186, 160}, {232, 212, 192}};
constexpr CardLook kSlideCard{palette::slideBg, {44, 35, 46}, {48, 38, 50}};
constexpr CardLook kTensCard{{182, 49, 159}, {130, 30, 112}, {140, 32, 120}};

// Draws a darker pill and a lighter one over it, set in by 2 at the sides and bottom but 4 at the
// top, so the dark rim is thicker above. The inner height is 60 and its radius 33 - 3 = 30, which
// keeps its ends full half circles.
void capsule(FrameList& l, const std::string& name, int w, const Rgb& c) {
    // The drawing runs only when the baker goes through the list, long after this call has
    // returned, so the width and the colour are captured by value.
    l.add(Sheet::B, name, w, kCapsuleH, [=](cairo_t* cr) {
        cairo_new_path(cr);
        roundedRect(cr, 0, 0, w, kCapsuleH, kCapsuleH / 2.0);
        setColor(cr, c.shade(0.86));
        cairo_fill(cr);
        cairo_new_path(cr);
        roundedRect(cr, 2, 4, w - 4, kCapsuleH - 6, kCapsuleH / 2.0 - 3);
        setColor(cr, c);
        cairo_fill(cr);
    });
}

// Both states share one drawing. Released, the face spans 0 to 162 and leaves a lip of 14;
// pressed, it spans 10 to 172 and leaves 4. The face is 162 high either way, so it seems to sink
// by 10 pixels without changing size.
void bottomButton(FrameList& l, const std::string& name, bool pressed) {
    l.add(Sheet::B, name, kBottomButtonW, kBottomButtonH, [pressed](cairo_t* cr) {
        const double lip = 14, dy = pressed ? lip - 4 : 0;
        const double faceBottom = pressed ? kBottomButtonH - 4 : kBottomButtonH - lip;
        cairo_new_path(cr);
        roundedRect(cr, 0, dy, kBottomButtonW, kBottomButtonH - dy, 40);
        setColor(cr, Rgb{200, 160, 130});
        cairo_fill(cr);
        cairo_new_path(cr);
        roundedRect(cr, 0, dy, kBottomButtonW, faceBottom - dy, 40);
        verticalGradient(cr, dy, faceBottom, palette::paper, pressed ? palette::cream.shade(0.95) : palette::cream);
        cairo_fill(cr);
    });
}

// Faint board outlines for the mode cards; the card's texts lie over them.
using CellAt = std::function<bool(int c, int r)>;
constexpr Rgb kIconInk{150, 112, 92};
constexpr double kIconAlpha = 0.11;  // faint enough that the pieces text over it keeps its contrast

// Divides the icon into n by n cells and draws those that `at` accepts, row 0 at the top. For n =
// 8 the pitch is 22.5 and each cell is 19.5 wide, because 1.5 is left free on every side.
void squareIcon(FrameList& l, const std::string& name, int n, CellAt at) {
    l.add(Sheet::B, name, kIcon, kIcon, [=](cairo_t* cr) {
        const double pitch = static_cast<double>(kIcon) / n;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                if (at(c, r)) {
                    cairo_new_path(cr);
                    roundedRect(cr, c * pitch + 1.5, r * pitch + 1.5, pitch - 3, pitch - 3, pitch * 0.2);
                    // The cells never overlap, so the low alpha stays even across the icon;
                    // touching cells would show darker seams.
                    setColor(cr, kIconInk, kIconAlpha);
                    cairo_fill(cr);
                }
    });
}

// Where a cell's centre lies, from -1 to 1 across the icon, y up.
using Inside = std::function<bool(double x, double y)>;

// Draws a hexagon-shaped board of pointy-top cells, `radius` rings around the middle one. For
// radius 3 the widest row has 7 cells of width 180 / 7.2 = 25, which leaves 2.5 free at each side.
// Rows overlap by a quarter of a cell's height, and the whole is centred vertically.
void hexIcon(FrameList& l, const std::string& name, int radius, Inside inside) {
    l.add(Sheet::B, name, kIcon, kIcon, [=](cairo_t* cr) {
        const int n = 2 * radius + 1;
        // The factor 108 / 93.53 is the height to width ratio of a regular pointy-top hexagon,
        // about 1.1547, so the cells are not squashed.
        const double w = kIcon / (n + 0.2), h = w * 108 / 93.53, pitchY = h * 0.75;
        const double totalH = pitchY * (n - 1) + h;
        for (int r = -radius; r <= radius; ++r)
            for (int q = -radius; q <= radius; ++q) {
                // q and r are axial coordinates and their ranges alone give a rhombus. This test
                // cuts off its two far corners: with radius 3, 37 of the 49 pairs remain.
                if (std::abs(q + r) > radius) continue;
                // Each row shifts by half a cell against the one before, hence r / 2. x and y are
                // the upper left corner of the cell's bounding box, not its centre.
                const double x = kIcon / 2.0 + (q + r / 2.0) * w - w / 2, y = (kIcon - totalH) / 2 + (r + radius) * pitchY;
                // Adds half a cell to get the centre, scales it to -1 to 1 and turns y upwards, as
                // `inside` expects. The cell q = 0, r = 0 comes out at 0, 0.
                const double nx = (x + w / 2) / (kIcon / 2.0) - 1, ny = 1 - (y + h / 2) / (kIcon / 2.0);
                if (!inside(nx, ny)) continue;
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_new_path(cr);
                polygonShape(hexagonPointyTop(w, h), 3)(cr, 1.2);
                setColor(cr, kIconInk, kIconAlpha);
                cairo_fill(cr);
                cairo_restore(cr);
            }
    });
}

// Neighbouring triangles overlap by half their width, so a row of `cols` is (cols + 1) / 2 widths
// wide. With 11 columns that makes 6 widths of 30 pixels, and 5 rows of about 25.7 are centred
// vertically.
void triIcon(FrameList& l, const std::string& name, int cols, int rows, Inside inside) {
    l.add(Sheet::B, name, kIcon, kIcon, [=](cairo_t* cr) {
        const double tw = kIcon / ((cols + 1) / 2.0), th = tw * 96 / 112;
        const double ox = (kIcon - (cols + 1) / 2.0 * tw) / 2, oy = (kIcon - rows * th) / 2;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // Triangles alternate along a row and from row to row. Row 0 is the bottom one, as
                // the y below counts from the last row, so the bottom left triangle points up.
                const bool up = (c + r) % 2 == 0;
                const double x = ox + c * tw / 2, y = oy + (rows - 1 - r) * th;
                const Polygon p = up ? triangleUp(tw, th) : triangleDown(tw, th);
                // A triangle's centre of mass is not at half its height, and it lies lower when
                // the triangle points up. Testing the centroid treats both kinds alike at the edge
                // of a shape.
                const Pt m = centroid(p);
                const double nx = (x + m.x) / (kIcon / 2.0) - 1, ny = 1 - (y + m.y) / (kIcon / 2.0);
                if (!inside(nx, ny)) continue;
                // The save and restore around each cell undo its translation; otherwise the
                // offsets would add up from cell to cell.
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_new_path(cr);
                polygonShape(p, 2)(cr, 1.4);
                setColor(cr, kIconInk, kIconAlpha);
                cairo_fill(cr);
                cairo_restore(cr);
            }
    });
}

// Inside a triangle of circumradius r centred on the origin, pointing up or down.
bool inTriangle(double x, double y, double r, bool up) {
    // Mirroring y turns the downward case into the upward one. That triangle has its base at -r /
    // 2 and its tip at r: for r = 0.95 it reaches from -0.475 to 0.95 and is about 0.82 wide to
    // each side at the base.
    if (!up) y = -y;
    return y >= -r / 2 && y <= r - std::sqrt(3.0) * std::abs(x);
}
}  // namespace

// Only registers the frames; each lambda draws later, onto an image of the size given here.
// `fonts` is held by reference for the tens preview, so it must outlive the drawing of the list.
void addTitleFrames(FrameList& l, const Fonts& fonts) {
    l.add(Sheet::B, "titleTopBar.png", 1, kTopBarH + kTopShadow, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, 1, kTopBarH);
        setColor(cr, kTopBar);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, kTopBarH - 4, 1, 4);
        setColor(cr, kTopBar.shade(0.85));
        cairo_fill(cr);
        cairo_rectangle(cr, 0, kTopBarH, 1, kTopShadow);
        // The shadow is black throughout and only its alpha falls, from 0.22 at the bar's edge to
        // 0 at the frame's end.
        verticalGradient(cr, kTopBarH, kTopBarH + kTopShadow, Rgb{0, 0, 0}, Rgb{0, 0, 0}, 0.22, 0.0);
        cairo_fill(cr);
    });
    l.add(Sheet::B, "titleBadge.png", kBadgeW, kBadgeH, [](cairo_t* cr) {
        // A banner hanging from the top bar, its lower edge rounded.
        auto shape = [](cairo_t* k, double inset) {
            // The 14 pixels kept free at the bottom are room for the shadow. The inset narrows the
            // sides and the bottom but leaves the top edge at 0, where the banner meets the bar.
            const double w = kBadgeW - 2 * inset, h = kBadgeH - 14 - inset;
            // The radius shrinks with the inset, so the arc centres stay at (90, 168) and (210,
            // 168) for every inset and the orange border keeps an even width round the corners.
            const double r = 90 - inset;
            cairo_new_sub_path(k);
            cairo_move_to(k, inset, 0);
            cairo_line_to(k, inset + w, 0);
            cairo_line_to(k, inset + w, h - r);
            cairo_arc(k, inset + w - r, h - r, r, 0, M_PI / 2);
            cairo_line_to(k, inset + r, h);
            cairo_arc(k, inset + r, h - r, r, M_PI / 2, M_PI);
            cairo_close_path(k);
        };
        // Seven faint copies, shifted down by 14, 12 and so on to 2, make a soft shadow. Where all
        // of them overlap the alpha adds up to about 0.22; at the lowest edge just one copy
        // remains. The last edge lies at 254 + 14 = 268, still within the frame's 272.
        for (int i = 14; i > 0; i -= 2) {
            cairo_save(cr);
            cairo_translate(cr, 0, i);
            cairo_new_path(cr);
            shape(cr, 4);
            setColor(cr, Rgb{0, 0, 0}, 0.035);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        cairo_new_path(cr);
        shape(cr, 0);
        setColor(cr, palette::orange.shade(0.92));
        cairo_fill(cr);
        cairo_new_path(cr);
        shape(cr, 9);
        verticalGradient(cr, 0, kBadgeH, palette::paper, palette::cream);
        cairo_fill(cr);
        // The orange "RANK" stands above the centre and needs a dark ground;
        // the plum level number below it keeps the light one.
        cairo_save(cr);
        shape(cr, 9);
        // Clipping also empties the path, so the rectangle after it starts afresh. The clip keeps
        // the band off the orange border, and the restore below lifts it again.
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 0, kBadgeW, kBadgeBand);
        verticalGradient(cr, 0, kBadgeBand, kBadgeDark.tint(0.05), kBadgeDark);
        cairo_fill(cr);
        cairo_restore(cr);
    });
    l.add(Sheet::B, "titleBackButton.png", 64, 64, [](cairo_t* cr) { iconBack(cr, 64, Rgb{255, 255, 255}); });
    // A light line of 3 pixels, then a shadow of 21 that fades out. The gradient must start at 3,
    // where its rectangle does, to begin at full strength.
    l.add(Sheet::B, "titleBottomShadow.png", 4, 24, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, 4, 3);
        setColor(cr, Rgb{255, 255, 255}, 0.14);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, 3, 4, 21);
        verticalGradient(cr, 3, 24, Rgb{0, 0, 0}, Rgb{0, 0, 0}, 0.20, 0.0);
        cairo_fill(cr);
    });
    bottomButton(l, "titleBottomButton.png", false);
    bottomButton(l, "titleBottomButtonPressed.png", true);
    l.add(Sheet::B, "iconStats.png", 84, 84, [](cairo_t* cr) { iconStats(cr, 84, palette::brownText); });
    l.add(Sheet::B, "iconSoundOn.png", 84, 84, [](cairo_t* cr) { iconSound(cr, 84, palette::brownText, true); });
    l.add(Sheet::B, "iconSoundOff.png", 84, 84, [](cairo_t* cr) { iconSound(cr, 84, palette::brownText, false); });
    l.add(Sheet::B, "buttonPrivacy.png", 88, 88, [](cairo_t* cr) {
        cairo_new_path(cr);
        cairo_arc(cr, 44, 46, 42, 0, 2 * M_PI);
        setColor(cr, Rgb{0, 0, 0}, 0.15);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_arc(cr, 44, 43, 41, 0, 2 * M_PI);
        setColor(cr, palette::cream);
        cairo_fill(cr);
        // Centres the 48 pixel shield on the disc: 20 + 24 = 44 and 19 + 24 = 43, the disc's own
        // centre.
        cairo_translate(cr, 20, 19);
        iconShield(cr, 48, palette::brownText);
    });

    // Star counter capsule: end cap (mirrored for the right end) and middle.
    addPanel(l, Sheet::B, "titleLabelStar1.png", "titleLabelStar2.png", kCapsuleH / 2 + 2, 4, kCapsuleH,
             [](cairo_t* cr, double w, double h) {
                 cairo_new_path(cr);
                 roundedRect(cr, 0, 0, w, h, h / 2);
                 setColor(cr, Rgb{214, 196, 214});
                 cairo_fill(cr);
                 cairo_new_path(cr);
                 roundedRect(cr, 3, 5, w - 6, h - 8, h / 2 - 4);
                 setColor(cr, Rgb{255, 250, 252});
                 cairo_fill(cr);
             });
    l.add(Sheet::B, "titleStarTop.png", 78, 78, [](cairo_t* cr) { goldStar(cr, 39, 41, 37, palette::gold); });

    // Main menu cards and their star capsules.
    struct Card {
        const char* cap;
        const char* middle;
        const char* capsuleName;
        CardLook look;
    };
    const Card cards[] = {{"titleSlot1.png", "titleSlot2.png", "titleSlotStarLabel.png", kBlocksCard},
                          {"titleSlotSlide1.png", "titleSlotSlide2.png", "titleSlotStarLabelSlide.png", kSlideCard},
                          {"titleSlotTens1.png", "titleSlotTens2.png", "titleSlotStarLabelMake10.png", kTensCard}};
    for (const Card& c : cards) {
        // `cards` is gone by the time the frames are drawn, so each lambda gets its own copy of
        // the look.
        const CardLook look = c.look;
        addPanel(l, Sheet::B, c.cap, c.middle, kCardCap, kCardMiddle, kCardH, [look](cairo_t* cr, double w, double h) {
            drawCard(cr, w, h, 40, kCardLip, look.face, look.lip);
        });
        capsule(l, c.capsuleName, 280, look.capsule);
    }
    l.add(Sheet::B, "titlePreview1.png", kPreviewSize, kPreviewSize, [](cairo_t* cr) { previewSquare(cr, 0); });
    l.add(Sheet::B, "titlePreview2.png", kPreviewSize, kPreviewSize, [](cairo_t* cr) { previewHexa(cr); });
    l.add(Sheet::B, "titlePreview3.png", kPreviewSize, kPreviewSize, [](cairo_t* cr) { previewTri(cr); });
    l.add(Sheet::B, "titlePreviewSlide.png", kPreviewSize, kPreviewSize, [](cairo_t* cr) { previewSlide(cr); });
    l.add(Sheet::B, "titlePreviewTens.png", kPreviewSize, kPreviewSize, [&fonts](cairo_t* cr) { previewTens(cr, fonts); });
    l.add(Sheet::B, "titleMainPreview1.png", kPreviewSize, kPreviewSize, [](cairo_t* cr) { previewSquare(cr, 1); });

    // Mode cards.
    addPanel(l, Sheet::B, "modeSlot1.png", "modeSlot2.png", kModeCap, kCardMiddle, kModeH,
             [](cairo_t* cr, double w, double h) {
                 drawCard(cr, w, h, 36, kCardLip, palette::paper, kBlocksCard.lip);
                 // The four name colours are bright and only read on a dark ground;
                 // the texts lower on the card are dark and keep the light face.
                 cairo_save(cr);
                 cairo_new_path(cr);
                 // The clip follows the card's rounded top so the band does not fill the corners.
                 // It runs down to the lip, well below the band's 96 pixels, so its lower rounding
                 // leaves the band's straight bottom edge alone.
                 roundedRect(cr, 1, 0, w - 2, h - 1 - kCardLip, 36);
                 cairo_clip(cr);
                 cairo_rectangle(cr, 0, 0, w, kModeBand);
                 verticalGradient(cr, 0, kModeBand, kModeBandTone.tint(0.05), kModeBandTone);
                 cairo_fill(cr);
                 cairo_restore(cr);
             });
    l.add(Sheet::B, "modeStarLabel.png", 46, 96, [](cairo_t* cr) {
        // A ribbon hanging from the card's top edge.
        cairo_new_path(cr);
        cairo_move_to(cr, 4, 0);
        cairo_line_to(cr, 42, 0);
        cairo_line_to(cr, 42, 92);
        // The point between the two tails lies 16 pixels above their tips and gives the ribbon its
        // notch.
        cairo_line_to(cr, 23, 76);
        cairo_line_to(cr, 4, 92);
        cairo_close_path(cr);
        setColor(cr, palette::orange);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, 4, 0, 38, 8);
        setColor(cr, palette::orange.shade(0.8));
        cairo_fill(cr);
        goldStar(cr, 23, 38, 14, palette::gold.tint(0.3));
    });
    l.add(Sheet::B, "modeLock.png", 150, 150, [](cairo_t* cr) { iconLock(cr, 150, kIconInk, 0.30); });

    const auto all = [](int, int) { return true; };
    squareIcon(l, "subOrthoSmall.png", 8, all);
    squareIcon(l, "subOrthoBig.png", 10, all);
    // Three full columns and three full rows through the middle of the 9 by 9 board, 45 cells in
    // all.
    squareIcon(l, "subOrthoCross.png", 9, [](int c, int r) { return (c >= 3 && c <= 5) || (r >= 3 && r <= 5); });
    squareIcon(l, "subOrthoBall.png", 9, [](int c, int r) {
        const double dx = c - 4, dy = r - 4;
        // Offsets of 4 and 2 give 20 and are kept, 4 and 3 give 25 and are dropped. The rows thus
        // hold 5, 7, then five times 9, then 7 and 5 cells.
        return dx * dx + dy * dy <= 20.5;
    });
    const auto whole = [](double, double) { return true; };
    hexIcon(l, "subHexaSmall.png", 3, whole);
    hexIcon(l, "subHexaBig.png", 4, whole);
    // Leaves out the middle cell and the six around it: their squared distance is about 0.047,
    // while the nearest cells of the next ring have about 0.14.
    hexIcon(l, "subHexaRing.png", 4, [](double x, double y) { return x * x + y * y > 0.12; });
    // The 0.12 keeps the waist open at y = 0. Cells there are about 0.22 apart, so exactly one
    // remains in the middle row.
    hexIcon(l, "subHexaHourglass.png", 4, [](double x, double y) { return std::abs(x) <= std::abs(y) * 0.9 + 0.12; });
    triIcon(l, "subTriSmall.png", 11, 5, whole);
    triIcon(l, "subTriBig.png", 15, 7, whole);
    // Eyes and mouth are cells left out of a disc. Taking the absolute value of x lets one test
    // cover both eyes. `d` is a squared distance, so the mouth is a piece of a ring between radii
    // of about 0.46 and 0.59, cut to the lower half.
    triIcon(l, "subTriSmiley.png", 17, 9, [](double x, double y) {
        const double d = x * x + y * y;
        const bool eye = std::hypot(std::abs(x) - 0.34, y - 0.3) < 0.15;
        const bool mouth = y < -0.05 && y > -0.5 && std::abs(d - 0.28) < 0.07;
        return d < 0.85 && !eye && !mouth;
    });
    // Two opposite triangles overlap to form a six-pointed star. The shifts of 0.02 move each
    // towards the middle, so the tips lie at 0.93 and -0.93.
    triIcon(l, "subTriSpikes.png", 17, 9, [](double x, double y) {
        return inTriangle(x, y + 0.02, 0.95, true) || inTriangle(x, y - 0.02, 0.95, false);
    });
}
