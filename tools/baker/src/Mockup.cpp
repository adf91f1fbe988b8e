/*
 * Composes game screens out of the baked frames and saves each as a PNG, with a text report of how
 * well the labels stand out from the art. writeMockups gives each screen a fresh Stage, runs one
 * drawing function on it and saves the result. The drawing functions use design coordinates with y
 * up; Stage turns them into Cairo's y-down pixels, looks frames up by name and measures labels as
 * they are drawn. Paint order matters twice: later drawing covers earlier drawing, and a label is
 * compared with whatever is already beneath it.
 */
#include "Mockup.h"

#include "Fonts.h"
#include "Paint.h"
#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {
// Stage size in pixels and in design units alike; a design height y lands on pixel row kH - y.
constexpr int kW = 960, kH = 1706;

// WCAG relative luminance of an 8-bit sRGB colour.
double luminance(int r, int g, int b) {
    auto lin = [](int c) {
        const double v = c / 255.0;
        // The straight segment covers the darkest channel values, 0 to 10, since 10 / 255 = 0.0392
        // is under the limit and 11 / 255 = 0.0431 is over it.
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

// Taking max and min makes the order of the arguments irrelevant, so the result is at least 1.
// Black against white gives 1.05 / 0.05 = 21.
double contrast(double la, double lb) { return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05); }

// Places frames in design coordinates (y up, anchors as the game uses them).
class Stage {
public:
    // Keeps references to the frame map, the fonts and the report, so all three must outlive the
    // stage.
    Stage(const std::map<std::string, const Image*>& frames, const Fonts& fonts, std::string& report)
        : frames_(frames), fonts_(fonts), report_(report), image_(kW, kH), cr_(cairo_create(image_.surface())) {}
    // Runs before the members are destroyed, so the context is released while image_ still holds
    // its surface.
    ~Stage() { cairo_destroy(cr_); }

    void fill(const Rgb& c) {
        setColor(cr_, c);
        cairo_paint(cr_);
    }
    void rect(double x, double y, double w, double h, const Rgb& c, double alpha = 1) {
        // Cairo wants the top edge, hence the extra - h: a 220-high bar at y = 0 starts at pixel
        // row 1486.
        cairo_rectangle(cr_, x, kH - y - h, w, h);
        setColor(cr_, c, alpha);
        cairo_fill(cr_);
    }
    void stripes() {
        // Half of each 84-unit period is painted, counting from the bottom edge; the last stripe
        // starts at 1680 and runs off the top.
        for (int y = 0; y < kH; y += 84) rect(0, y, kW, 42, palette::titleStripe);
    }

    // Callers fill this by position, as in {0, 1, sx, sy}, so reordering the fields would silently
    // change their meaning. ax and ay give the anchor as fractions of the picture from its lower
    // left, and tint is only borrowed for the call.
    struct Opt {
        double ax = 0.5, ay = 0.5, sx = 1, sy = 1, opacity = 1;
        const Rgb* tint = nullptr;
        bool flipX = false;
    };
    void put(const std::string& name, double x, double y, Opt o) { putImage(frame(name), x, y, o); }
    void putImage(const Image& img, double x, double y, Opt o) {
        // x - ax * w * sx is the left edge and kH - y - (1 - ay) * h * sy the top. A 100 x 50
        // picture centred on (480, 853) at scale 1 gets left 430 and top 828.
        const double w = img.width(), h = img.height();
        cairo_save(cr_);
        // The anchor places the unflipped box; a flip mirrors the picture inside it.
        cairo_translate(cr_, x - o.ax * w * o.sx, kH - y - (1 - o.ay) * h * o.sy);
        cairo_scale(cr_, o.sx, o.sy);
        if (o.flipX) {
            // Maps picture column x to w - x, so the mirrored picture fills the same box from 0 to
            // w. Both calls count in unscaled picture pixels because the scale above is already
            // active.
            cairo_translate(cr_, w, 0);
            cairo_scale(cr_, -1, 1);
        }
        cairo_surface_t* src = img.surface();
        cairo_surface_t* tinted = nullptr;
        if (o.tint) {
            // Tints a temporary copy, because a frame is shared and may be drawn again in another
            // colour, as buttonMenu.png is for its shadow and its face.
            tinted = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width(), img.height());
            cairo_t* t = cairo_create(tinted);
            cairo_set_source_surface(t, src, 0, 0);
            cairo_paint(t);
            // Multiplying scales each channel by the tint, so white becomes the tint itself and a
            // black tint gives a plain silhouette.
            cairo_set_operator(t, CAIRO_OPERATOR_MULTIPLY);
            setColor(t, *o.tint);
            cairo_paint(t);
            // The opaque tint has also filled the transparent area, so the copy is cut back to the
            // picture's own alpha.
            cairo_set_operator(t, CAIRO_OPERATOR_DEST_IN);
            cairo_set_source_surface(t, src, 0, 0);
            cairo_paint(t);
            cairo_destroy(t);
            src = tinted;
        }
        cairo_set_source_surface(cr_, src, 0, 0);
        // Clamp at the edges as the game's texture sampling does.
        cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
        // PAD extends the edge pixels without end, so without this clip the paint would cover the
        // whole stage.
        cairo_rectangle(cr_, 0, 0, w, h);
        cairo_clip(cr_);
        cairo_paint_with_alpha(cr_, o.opacity);
        cairo_restore(cr_);
        if (tinted) cairo_surface_destroy(tinted);
    }
    // Draws the part (sx0, sy0, sw, sh) of an image (pixels, y down) with its lower-left
    // corner at design (x, y), scaled.
    void putSlice(const Image& img, double sx0, double sy0, double sw, double sh, double x, double y, double scaleX,
                  double scaleY) {
        cairo_save(cr_);
        cairo_translate(cr_, x, kH - y - sh * scaleY);
        cairo_scale(cr_, scaleX, scaleY);
        cairo_rectangle(cr_, 0, 0, sw, sh);
        cairo_clip(cr_);
        // Shifts the whole image so that pixel (sx0, sy0) falls on the slice's upper left corner;
        // the clip above hides the rest.
        cairo_set_source_surface(cr_, img.surface(), -sx0, -sy0);
        cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
        cairo_paint(cr_);
        cairo_restore(cr_);
    }
    void text(const std::string& s, double x, double y, double size, const Rgb& c, bool bold = true, double ax = 0.5) {
        useFont(cr_, bold ? fonts_.bold() : fonts_.regular(), size);
        cairo_text_extents_t e;
        cairo_text_extents(cr_, s.c_str(), &e);
        // ax shifts by the advance: 0 starts the text at x, 0.5 centres it and 1 ends it there.
        // The baseline sits 0.35 of the size below y, which puts the letters roughly around y; at
        // size 60 that is 21 pixels.
        cairo_move_to(cr_, x - ax * e.x_advance, kH - y + size * 0.35);
        // Has to come before cairo_show_text, or the label would be compared with its own pixels.
        // The current point set above tells measure where the glyphs go.
        if (measured_) measure(s, c, bold, size, s);
        setColor(cr_, c);
        cairo_show_text(cr_, s.c_str());
    }
    // Measures a label that is drawn later over other labels (a raised front
    // copy over its shadow copy) against the art alone.
    void probe(const std::string& s, double x, double y, double size, const Rgb& c, bool bold = true) {
        // Works out the same position as text() with ax = 0.5, then only measures: nothing is
        // painted, measured_ is not consulted, and the current point is dropped at the end.
        useFont(cr_, bold ? fonts_.bold() : fonts_.regular(), size);
        cairo_text_extents_t e;
        cairo_text_extents(cr_, s.c_str(), &e);
        cairo_move_to(cr_, x - 0.5 * e.x_advance, kH - y + size * 0.35);
        measure(s + " (front)", c, bold, size, s);
        cairo_new_path(cr_);
    }
    const Image& frame(const std::string& name) const {
        auto it = frames_.find(name);
        // A misspelt or absent frame name throws here rather than leaving a gap in a picture.
        if (it == frames_.end()) throw std::runtime_error("mock-up names unknown frame " + name);
        return *it->second;
    }
    void save(const std::string& path) { image_.writePng(path); }

private:
    // Logs how the text colour stands against the pixels its glyphs will cover:
    // the 5th percentile (the darkest or lightest patches) and the median.
    void measure(const std::string& label, const Rgb& c, bool bold, double size, const std::string& s) {
        double px, py;
        cairo_get_current_point(cr_, &px, &py);
        // Renders the label alone into a coverage mask with the same font and start point, so the
        // mask shows which stage pixels the glyphs will cover.
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, kW, kH);
        cairo_t* m = cairo_create(mask);
        useFont(m, bold ? fonts_.bold() : fonts_.regular(), size);
        cairo_move_to(m, px, py);
        cairo_show_text(m, s.c_str());
        cairo_destroy(m);
        cairo_surface_flush(mask);
        // Cairo asks for a flush before a surface's memory is read directly, since drawing may
        // still be pending.
        cairo_surface_flush(image_.surface());
        const unsigned char* a = cairo_image_surface_get_data(mask);
        const int as = cairo_image_surface_get_stride(mask);
        const unsigned char* p = cairo_image_surface_get_data(image_.surface());
        const int ps = cairo_image_surface_get_stride(image_.surface());
        const double lt = luminance(c.r, c.g, c.b);
        std::vector<double> ratios;
        for (int yy = 0; yy < kH; ++yy)
            for (int xx = 0; xx < kW; ++xx) {
                // Keeps pixels that are about half covered or more, so faint glyph edges do not
                // count.
                if (a[yy * as + xx] < 128) continue;
                // The colour is read without undoing premultiplication, which is right only while
                // the stage is opaque; each screen starts with fill, which sees to that.
                const unsigned char* q = p + yy * ps + xx * 4;  // opaque stage: BGRA in memory order
                ratios.push_back(contrast(lt, luminance(q[2], q[1], q[0])));
            }
        cairo_surface_destroy(mask);
        // A blank label or one wholly off the stage covers no pixels and gets no report line; the
        // indexing below also needs at least one ratio.
        if (ratios.empty()) return;
        std::sort(ratios.begin(), ratios.end());
        char line[256];
        // After the ascending sort, index size / 20 marks the 5% point: with 400 ratios the two
        // figures come from indexes 20 and 200. snprintf cuts a line that would overrun the
        // buffer.
        std::snprintf(line, sizeof line, "%-22s %-34s (%3d,%3d,%3d)  p5 %5.2f  median %5.2f\n", screen_.c_str(),
                      ("\"" + label + "\"").c_str(), c.r, c.g, c.b, ratios[ratios.size() / 20], ratios[ratios.size() / 2]);
        report_ += line;
    }

public:
    // Printed at the start of each report line, so it has to be set before any text is drawn.
    std::string screen_;
    // Switches measuring off for text() alone; probe() measures regardless.
    bool measured_ = true;

private:
    const std::map<std::string, const Image*>& frames_;
    const Fonts& fonts_;
    std::string& report_;
    // Must stay declared ahead of cr_: members are built in this order and cr_ is made from this
    // surface.
    Image image_;
    cairo_t* cr_;
};

// Top bar, buttons, labels and the slot band of a Blocks-like screen.
struct ChromeLook {
    // Filled by position in the two tables below. front and back colour the raised and the lower
    // copy of the score.
    const char *bar, *tab, *caption, *score, *slot, *bottom;
    Rgb face, icon, highscore, value, front, back;
};
const ChromeLook kBlocksLook{"topBar.png", "topBar2.png", "LabelHighscore.png", "LabelScore.png", "slotBottom.png",
                            "bgBottom.png", {100, 175, 191}, {247, 232, 217}, {131, 80, 69}, {112, 128, 131},
                            {225, 184, 83}, {226, 123, 56}};
const ChromeLook kTensLook{"topBarMakeTen.png", "topBar2MakeTen.png", "makeTenHighscoreLabel.png",
                           "makeTenScoreLabel.png", "makeTenSlotBottom.png", "makeTenBarBottom.png",
                           {243, 236, 230}, {88, 170, 191}, {233, 223, 214}, {243, 236, 230}, {253, 244, 235},
                           {250, 230, 209}};

void chrome(Stage& s, const ChromeLook& l, bool slots) {
    const Image& bar = s.frame(l.bar);
    // Anchored at the top left and stretched sideways to the full 960; the height keeps its scale.
    s.put(l.bar, 0, kH, {0, 1, kW / static_cast<double>(bar.width()), 1});
    s.put(l.tab, kW, kH, {1, 1});
    const Image& button = s.frame("buttonMenu.png");
    const double bw = button.width(), bh = button.height();
    const Rgb black{0, 0, 0};
    for (int i = 0; i < 2; ++i) {
        // Counts from the right edge in button widths: a width of 116 puts the centres at 878.8
        // and 751.2.
        const double x = kW - 0.7 * bw - i * 1.1 * bw, y = kH - 0.8 * bh;
        // A black copy at 35% opacity lies 8 units below the tinted face and serves as its shadow.
        s.put("buttonMenu.png", x, y - 4, {0.5, 0.5, 1, 1, 0.35 * 255 / 255, &black});
        s.put("buttonMenu.png", x, y + 4, {0.5, 0.5, 1, 1, 1, &l.face});
        s.put(i == 0 ? "buttonIconMenu.png" : "buttonIconRepeat.png", x, y + 4, {0.5, 0.5, 1, 1, 1, &l.icon});
    }
    s.text("Highscore", 40, kH - 54, 46, l.highscore, false, 0);
    // Puts the caption's left edge at 275 whatever its width; the value is then centred on the
    // same x.
    const double capX = 40 + 210 + 25 + s.frame(l.caption).width() / 2.0;
    s.put(l.caption, capX, kH - 54, {});
    s.text("1280", capX, kH - 54, 42, l.value);
    s.put(l.score, kW / 2.0, kH - 200, {});
    // The score is drawn twice, 4 units apart, for a raised look. The front copy is probed before
    // the back one exists, so both are measured against the art; the later front pass switches
    // measuring off, or it would be compared with the back copy.
    s.probe("345", kW / 2.0, kH - 196, 58, l.front);
    s.text("345", kW / 2.0, kH - 200, 58, l.back);
    s.measured_ = false;
    s.text("345", kW / 2.0, kH - 196, 58, l.front);
    s.measured_ = true;
    if (!slots) return;
    const Image& slot = s.frame(l.slot);
    const double slotTop = 32 + slot.height();
    const Image& bottom = s.frame(l.bottom);
    // The band's top edge lies 50 above the top of the slots, which are drawn over it.
    s.put(l.bottom, 0, slotTop + 50, {0, 1, kW / static_cast<double>(bottom.width()), 1});
    // b = 33 leaves 894 for three slots, a step of 298, so they start at 50, 348 and 646.
    // pieceInSlot repeats the 50 and the 298, and both places must change together.
    const int b = (kW - 894) / 2;
    for (int j = 0; j < 3; ++j) s.put(l.slot, j * ((kW - 2 * b) / 3) + b + 17, 32, {0, 0});
}

void pieceInSlot(Stage& s, int slot, const char* cells, int w, int h, const std::string& frame, double cell) {
    const double scale = 0.5;
    const double cx = 50 + slot * 298 + 132, cy = 32 + 125;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (cells[r * w + c] == '#')
                s.put(frame, cx + (c - w / 2.0) * cell * scale, cy + (h / 2.0 - 1 - r) * cell * scale,
                      {0, 0, scale, scale});
}

void blocksScreen(Stage& s) {
    s.fill(palette::titleBg);
    s.stripes();
    chrome(s, kBlocksLook, true);
    // A 9 x 9 board between the slots and the score.
    const double cell = 102, n = 9, scale = 0.86, size = n * cell * scale;
    // Centres the board: 9 * 102 * 0.86 = 789.48 wide, so x0 = 85.26.
    const double x0 = (kW - size) / 2, y0 = 425;
    const Image& board = s.frame("boardOrtho.png");
    // The panel reaches 27 units past the cells on every side, so it spans 918 + 54 = 972 before
    // scaling; dividing by the picture's size stretches it to that.
    s.put("boardOrtho.png", x0 - 27 * scale, y0 - 27 * scale,
          {0, 0, (n * cell + 54) * scale / board.width(), (n * cell + 54) * scale / board.height()});
    const Rgb black{0, 0, 0};
    // Top row first. A digit picks the ortho tile of that number and a dot the picture ortho0.
    const char* rows[9] = {"..3......", ".33..7...", "..1..77..", "6.1....22", "6.1.5..2.",
                           "66.5554..", "2224.44..", "71111...6", "7.333.666"};
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            // Turns the row order round because y points up: row 0 lands at 425 + 8 * 87.72 =
            // 1126.76.
            const double x = x0 + c * cell * scale, y = y0 + (8 - r) * cell * scale;
            if ((r + c) % 2 == 0)
                s.put("t10x10.png", x, y, {0, 0, cell * scale / 10, cell * scale / 10, 20 / 255.0, &black});
            const char v = rows[r][c];
            s.put(v == '.' ? "ortho0.png" : std::string("ortho") + v + ".png", x, y, {0, 0, scale, scale});
        }
    pieceInSlot(s, 0, "###", 3, 1, "ortho5.png", cell);
    pieceInSlot(s, 1, "##.##", 1, 5, "ortho2.png", cell);
    pieceInSlot(s, 2, "#..###", 3, 2, "ortho6.png", cell);
    // The divisor 8 takes the strip to be 8 pixels wide, which makes it span the screen.
    s.put("OrmoTextBG.png", 0, y0 + size / 2, {0, 0.5, kW / 8.0, 1});
    s.put("OrmoTextGreat.png", kW / 2.0, y0 + size / 2, {});
    s.text("+40", kW / 2.0 + 230, y0 + size / 2 + 150, 60, palette::paper);
}

void tensScreen(Stage& s) {
    s.fill(palette::makeTenBg);
    chrome(s, kTensLook, true);
    const double cell = 128, scale = 0.85, n = 6, size = n * cell * scale;
    // Sits 40 left of centre, which leaves room for the figures at the right: the board spans
    // 113.6 to 766.4 and they are centred at 843.75.
    const double x0 = (kW - size) / 2 - 40, y0 = 460;
    const char* rows[6] = {"..3...", ".21.5.", "..4...", "6.1.32", "1255..", "..43.1"};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            const double x = x0 + c * cell * scale + 2 * scale, y = y0 + (5 - r) * cell * scale + 2 * scale;
            s.put("makeTenBlockBoard.png", x, y, {0, 0, scale, scale});
            const char v = rows[r][c];
            if (v != '.') s.put(std::string("makeTenBlock") + v + ".png", x, y, {0, 0, scale, scale});
        }
    const Rgb sum{184, 169, 165};
    for (int i = 0; i < 6; ++i) {
        // The figures come from i alone, not from the rows above. Each is centred on its column:
        // 66 is the tile inset of 2 plus half the 128 step.
        s.text(std::to_string(3 + i), x0 + (66 + 128 * i) * scale, y0 + size + (27 + 64) * scale, 48 * scale, sum);
        s.text(std::to_string(9 - i), x0 + size + (27 + 64) * scale, y0 + (66 + 128 * i) * scale, 48 * scale, sum);
    }
    pieceInSlot(s, 0, "##", 2, 1, "makeTenBlock4.png", cell);
    pieceInSlot(s, 2, "#", 1, 1, "makeTenBlock2.png", cell);
}

void slideScreen(Stage& s, const Image& board) {
    s.fill(palette::slideBg);
    const Image& bar = s.frame("topBarDark.png");
    s.put("topBarDark.png", 0, kH, {0, 1, kW / static_cast<double>(bar.width()), 1});
    s.put("topBar2Dark.png", kW, kH, {1, 1});
    const Rgb face{100, 175, 191}, icon{247, 232, 217};
    for (int i = 0; i < 2; ++i) {
        const double x = kW - 0.7 * 116 - i * 1.1 * 116, y = kH - 0.8 * 116;
        s.put("buttonMenu.png", x, y + 4, {0.5, 0.5, 1, 1, 1, &face});
        s.put(i == 0 ? "buttonIconMenu.png" : "buttonIconRepeat.png", x, y + 4, {0.5, 0.5, 1, 1, 1, &icon});
    }
    s.text("Highscore", 40, kH - 54, 46, palette::brownText, false, 0);
    // The offsets allow 35 for each cap: the parts meet at 290 and 440 and end at 475, so the
    // value below is centred at 365. The middle is taken to be 4 pixels wide and stretched to 150.
    s.put("titleLabelStar1.png", 40 + 215, kH - 54, {0, 0.5});
    s.put("titleLabelStar2.png", 40 + 215 + 35, kH - 54, {0, 0.5, 150 / 4.0, 1});
    s.put("titleLabelStar1.png", 40 + 215 + 35 + 150 + 35, kH - 54, {1, 0.5, 1, 1, 1, nullptr, true});
    s.text("1280", 40 + 215 + 110, kH - 54, 42, Rgb{112, 128, 131});
    s.put("LabelScoreDark.png", kW / 2.0, kH - 200, {});
    s.probe("120", kW / 2.0, kH - 196, 58, Rgb{225, 184, 83});
    s.text("120", kW / 2.0, kH - 200, 58, palette::scoreOrange);
    s.measured_ = false;
    s.text("120", kW / 2.0, kH - 196, 58, Rgb{225, 184, 83});
    s.measured_ = true;
    // Controller: preview label, then the board 5 above it, scaled to fit.
    const Image& label = s.frame("driftyPreviewLabel.png");
    const double scale = 0.98, w = board.width() * scale;
    const double left = (kW - w) / 2, bottom = 40;
    s.put("driftyPreviewLabel.png", kW / 2.0, bottom, {0.5, 0, scale, scale});
    const double boardY = bottom + (label.height() + 5) * scale;
    s.putImage(board, left, boardY, {0, 0, scale, scale});
    struct B {
        int row, col, width, type;
    };
    // Rows count from the bottom and columns from the left. width is in cells and picks the
    // picture together with type, so {1, 1, 4, 5} is driftyBlock5_4.png over columns 1 to 4.
    const B blocks[] = {{0, 0, 2, 1}, {0, 3, 1, 4}, {0, 4, 3, 6}, {1, 0, 1, 2}, {1, 1, 4, 5}, {1, 6, 2, 8},
                        {2, 2, 2, 3}, {2, 5, 1, 7}, {3, 1, 3, 4}, {3, 6, 1, 2}};
    // A cell is 96 block pixels, and 96 * 1.0625 = 102 is the step the preview row below uses, so
    // the two line up once both are scaled. in is the inset of the first cell.
    const double k = 1.0625 * scale, in = 28 * k;
    for (const B& b : blocks)
        s.put("driftyBlock" + std::to_string(b.type) + "_" + std::to_string(b.width) + ".png",
              left + in + b.col * 96 * k, boardY + in + b.row * 96 * k, {0, 0, k, k});
    s.put("driftyBlockPre2.png", left + in + 4 * 96 * k, boardY + in + 2 * 96 * k, {0, 0, k, k});
    s.put("driftyArrow.png", left + in + 2 * 96 * k - 5 * k, boardY + in + 2 * 96 * k + 48 * k, {0, 0.5, k, k, 1, nullptr, true});
    // Anchors the hand by its fingertip at the centre of column 3 in row 2, on the second cell of
    // the block there.
    s.put("tHand.png", left + in + 3.5 * 96 * k, boardY + in + 2.5 * 96 * k, {0.348, 0.82, k, k});
    const int preview[] = {2, 1, 3, 2};
    int col = 0;
    // col runs ahead by each width, so the pieces start at columns 0, 2, 3 and 6 and fill eight
    // columns without a gap.
    for (int w : preview) {
        s.put("driftyPreview" + std::to_string(w) + ".png", kW / 2.0 - label.width() * scale / 2 + (10 + col * 102) * scale,
              bottom + 10 * scale, {0, 0, scale, scale});
        col += w;
    }
}

void titleScreen(Stage& s) {
    s.fill(palette::titleBg);
    s.stripes();
    const Image& badge = s.frame("titleBadge.png");
    // Each strip is scaled by the wanted width itself, which suits a picture one pixel wide. Both
    // strips end under the badge, which is drawn after them and hides their ends.
    s.put("titleTopBar.png", 0, kH, {0, 1, (kW - badge.width()) / 2.0 + 1, 1});
    s.put("titleTopBar.png", kW / 2.0 - 1, kH, {0, 1, kW / 2.0 + 2, 1});
    s.put("titleBadge.png", kW / 2.0, kH, {0.5, 1});
    const double bc = kH - badge.height() / 2.0;
    s.text("RANK", kW / 2.0, bc + 50, 52, palette::orange);
    s.text("7", kW / 2.0, bc - 20, 64, palette::plum);
    // The middle part of 150 is centred, from 405 to 555, and each cap reaches 34 further out.
    const double capY = bc - 90, capW = 150;
    s.put("titleLabelStar1.png", kW / 2.0 - capW / 2 - 34, capY, {0, 0.5});
    s.put("titleLabelStar2.png", kW / 2.0 - capW / 2, capY, {0, 0.5, capW / 4.0, 1});
    s.put("titleLabelStar1.png", kW / 2.0 + capW / 2 + 34, capY, {1, 0.5, 1, 1, 1, nullptr, true});
    s.text("/84", kW / 2.0 + 50, capY, 46, Rgb{146, 95, 155}, true, 1);
    s.text("31", kW / 2.0 - 30, capY, 46, Rgb{135, 116, 138}, true, 1);
    s.put("titleStarTop.png", kW / 2.0 + capW / 2 + 34 - 33, capY, {0.5, 0.4});
    const Rgb backTint{77, 77, 77};
    s.put("titleBackButton.png", 60, kH - 60 + 8, {0.5, 0.5, 1, 1, 1, &backTint});
    // Main cards.
    const double cardW = kW - 2 * 96;
    struct Card {
        const char *cap, *mid, *caps, *preview, *title;
        Rgb text, count, max;
    };
    const Card cards[] = {
        {"titleSlot1.png", "titleSlot2.png", "titleSlotStarLabel.png", "titlePreview3.png", "Triangles", palette::ink, {63, 127, 157}, palette::ink},
        {"titleSlotSlide1.png", "titleSlotSlide2.png", "titleSlotStarLabelSlide.png", "titlePreviewSlide.png", "Block Slide", palette::cream, {255, 217, 64}, palette::cream},
        {"titleSlot1.png", "titleSlot2.png", "titleSlotStarLabel.png", "titlePreview1.png", "Blocks", palette::ink, {63, 127, 157}, palette::ink},
        {"titleSlotTens1.png", "titleSlotTens2.png", "titleSlotStarLabelMake10.png", "titlePreviewTens.png", "Make 10", palette::cream, {255, 217, 64}, palette::cream},
        {"titleSlot1.png", "titleSlot2.png", "titleSlotStarLabel.png", "titlePreview2.png", "Hexagons", palette::ink, {63, 127, 157}, palette::ink},
    };
    // y is the top of the next card and moves down by that card's height plus 10 at the end of
    // each pass.
    double y = kH - badge.height() - 20;
    for (const Card& c : cards) {
        const Image& cap = s.frame(c.cap);
        const double h = cap.height(), left = (kW - cardW) / 2, bottomY = y - h, G = 10;
        s.put(c.cap, left, bottomY + G, {0, 0});
        s.put(c.mid, left + cap.width(), bottomY + G, {0, 0, (cardW - 2 * cap.width()) / s.frame(c.mid).width(), 1});
        s.put(c.cap, left + cardW, bottomY + G, {1, 0, 1, 1, 1, nullptr, true});
        const Image& caps = s.frame(c.caps);
        s.put(c.caps, left + cardW - 15, bottomY + h + G - 5, {1, 1});
        const double capsX = left + cardW - 15 - caps.width(), capsY = bottomY + h + G - 5 - caps.height() * 0.55;
        // The count ends and the maximum starts at the same x, so 4 and /24 read as one figure in
        // two colours whatever the width of the count.
        s.text("4", capsX + 143, capsY, 42, c.count, true, 1);
        s.text("/24", capsX + 143, capsY, 42, c.max, true, 0);
        s.put("titleStar.png", capsX + 143 + 70 + 26, capsY, {0.5, 0.4});
        s.put(c.preview, left + h / 2, bottomY + h / 2 + G + 10, {});
        s.text(c.title, left + cardW * 2 / 3, bottomY + h / 2 + G, 72, c.text);
        y -= h + 10;
    }
    s.rect(0, 0, kW, 220, palette::titleBar);
    const Image& shadow = s.frame("titleBottomShadow.png");
    s.put("titleBottomShadow.png", 0, 220, {0, 1, kW / static_cast<double>(shadow.width()), 1});
    const Image& bb = s.frame("titleBottomButton.png");
    s.put("titleBottomButton.png", kW / 2.0 - 0.75 * bb.width(), 110, {});
    // This icon sits 12 above its button's centre, while the one on the pressed button is level
    // with the centre, so it looks pushed in.
    s.put("iconStats.png", kW / 2.0 - 0.75 * bb.width(), 122, {});
    s.put("titleBottomButtonPressed.png", kW / 2.0 + 0.75 * bb.width(), 110, {});
    s.put("iconSoundOn.png", kW / 2.0 + 0.75 * bb.width(), 110, {});
    s.put("buttonPrivacy.png", kW - 10, kH - badge.height() - 10, {1, 1});
}

void modesScreen(Stage& s) {
    s.fill(palette::titleBg);
    s.stripes();
    const char* icons[] = {"subHexaSmall.png", "subHexaBig.png", "subHexaRing.png", "subHexaHourglass.png",
                           "subTriSmiley.png", "subTriSpikes.png", "subOrthoCross.png", "subOrthoBall.png"};
    const char* names[] = {"Small", "Big", "Ring", "Hourglass", "Smiley", "Spikes", "Cross", "Ball"};
    const Image& cap = s.frame("modeSlot1.png");
    const double h = cap.height();
    for (int i = 0; i < 8; ++i) {
        // Two columns 448 wide with a gap of 16 around the middle: left edges at 24 and 488. i / 2
        // is the row, and each row goes down by the card height plus 20.
        const double left = i % 2 ? kW / 2.0 + 8 : kW / 2.0 - 8 - 448, bottom = kH - 60 - (i / 2 + 1) * (h + 20);
        s.put("modeSlot1.png", left, bottom, {0, 0});
        s.put("modeSlot2.png", left + cap.width(), bottom, {0, 0, (448 - 2 * cap.width()) / 8.0, 1});
        s.put("modeSlot1.png", left + 448, bottom, {1, 0, 1, 1, 1, nullptr, true});
        // A fixed choice of two cards, so that the picture shows both the locked and the open
        // state.
        const bool locked = i == 5 || i == 7;
        s.put(locked ? "modeLock.png" : icons[i], left + 224, bottom + h / 2, {});
        s.put("modeStarLabel.png", left + 448 - 57, bottom + 124, {0, 1, 1, 1, 1, nullptr, true});
        const Rgb nameColours[4] = {{255, 153, 66}, {76, 159, 202}, {48, 190, 162}, {218, 62, 109}};
        const Rgb piecesColours[4] = {{134, 92, 141}, {167, 129, 64}, {185, 91, 122}, {127, 149, 92}};
        s.text(names[i], left + 224, bottom + h - 55, 58, nameColours[i % 4]);
        if (locked) {
            const Rgb grey{82, 82, 82};
            s.text("- Locked -", left + 224, bottom + h - 120, 36, grey);
            // One sentence in four pieces at fixed offsets, so that its words can differ in colour
            // and size. New wording or another size needs new offsets.
            s.text("Get", left + 39, bottom + 80, 38, grey, true, 0);
            s.text("27", left + 104, bottom + 80, 52, Rgb{59, 193, 222}, true, 0);
            s.text("stars", left + 164, bottom + 80, 38, Rgb{250, 152, 59}, true, 0);
            s.text("to unlock", left + 254, bottom + 80, 38, grey, true, 0);
            continue;
        }
        s.text("Various Pieces", left + 224, bottom + h - 120, 36, piecesColours[i % 4]);
        s.text("Best", left + 100, bottom + 126, 34, Rgb{139, 139, 139});
        s.text("2380", left + 100, bottom + 80, 34, Rgb{82, 82, 82});
        s.text("4/6", left + 320, bottom + 75, 44, palette::plum, true, 1);
        s.put("titleStar.png", left + 360, bottom + 75, {0.5, 0.45});
    }
}

void boardsScreen(Stage& s) {
    s.fill(palette::titleBg);
    s.stripes();
    // Hexagonal board: stretched panel and lip, a light slot per cell, the tiles.
    const double w = 93.53074, scale = 0.9;
    const double ox = 120, oy = 1000;
    const char* hex[6] = {"..12..", ".0034.", "0.0500", "00.600", ".0110.", "..00.."};
    // The cells are pointy-topped hexagons 108 high, so w = 108 * 0.866 and rows step by 81, three
    // quarters of the height. Six columns, the half-cell shift of odd rows and 27 on either side
    // give 661.95 * 0.9 = 595.75 wide.
    const double boardW = (6 * w + w / 2 + 54) * scale, boardH = (5 * 81 + 108 + 54) * scale;
    for (const char* panel : {"boardHexaBottom.png", "boardHexa.png"}) {
        const Image& p = s.frame(panel);
        s.put(panel, ox - 27 * scale, oy - 27 * scale, {0, 0, boardW / p.width(), boardH / p.height()});
    }
    // All the slots go down in the first pass and the tiles in the second, so no slot can cover
    // part of a neighbour's tile.
    for (int pass = 0; pass < 2; ++pass)
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c) {
                const double x = ox + ((c + 0.5 * (r % 2)) * w + 47) * scale, y = oy + (r * 81 + 54) * scale;
                // hex is written top row first, so it is read backwards. A dot means no cell at
                // all and 0 a slot without a tile.
                const char v = hex[5 - r][c];
                if (v == '.') continue;
                if (pass == 0) s.put("boardHexaGrid.png", x, y, {0.5, 0.5, scale, scale});
                if (pass == 1 && v != '0') s.put(std::string("hexa") + v + ".png", x, y, {0.5, 0.5, scale, scale});
            }
    const char* tri[4] = {"00012300", "04400000", "00567770", "00000000"};
    const double tx = 120, ty = 300;
    const Image& board = s.frame("boardTri.png");
    s.put("boardTri.png", tx - 30, ty - 30, {0, 0, (9 * 56 + 60) / static_cast<double>(board.width()), (4 * 96 + 60) / static_cast<double>(board.height())});
    // String 0 is the bottom row here, unlike in hex above.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c) {
            // Orientation alternates along a row and from row to row, choosing the a or the b
            // picture.
            const bool up = (c + r) % 2 == 0;
            const char v = tri[r][c];
            const std::string name = std::string("tri") + (v == '0' ? '0' : v) + (up ? "a" : "b") + ".png";
            s.put(name, tx + c * 56, ty + r * 96, {0, 0});
        }
    s.put("OrmoTextAmazing.png", kW / 2.0, 150, {});
    s.put("rateBoxStar.png", 820, 1500, {});
}

// A three-part box: cap, stretched middle, mirrored cap; bottom-left at (x, y).
void threePart(Stage& s, const std::string& cap, const std::string& middle, double x, double y, double w) {
    // Needs w to be more than twice the cap's width, or the middle's scale is no longer positive.
    // With caps of 40 and w = 760 the middle is stretched to 680.
    const Image& c = s.frame(cap);
    s.put(cap, x, y, {0, 0});
    s.put(middle, x + c.width(), y, {0, 0, (w - 2 * c.width()) / s.frame(middle).width(), 1});
    s.put(cap, x + w, y, {1, 0, 1, 1, 1, nullptr, true});
}

// The two boxes that end a game, in the Blocks or the Make 10 colours the game gives their labels.
void boxesScreen(Stage& s, bool tens) {
    s.fill(tens ? palette::makeTenBg : palette::titleBg);
    if (!tens) s.stripes();
    // Dims the whole background, so it has to come before the boxes.
    s.rect(0, 0, kW, kH, Rgb{0, 0, 0}, 0.35);
    // Added to the box and button names to pick the set of pictures for the chosen look.
    const std::string v = tens ? "Make10" : "";
    const Rgb caption = tens ? Rgb{255, 181, 76} : Rgb{251, 158, 67};
    const Rgb words = tens ? palette::makeTenBg : palette::darkBrown;
    // Level-end box in the upper half.
    const double w = kW - 200, x = 100, h = s.frame("LevelEndBox1" + v + ".png").height(), y = kH - 80 - h;
    threePart(s, "LevelEndBox1" + v + ".png", "LevelEndBox2" + v + ".png", x, y, w);
    s.text("Game Over", x + w / 2, y + h - 85, 64, Rgb{255, 248, 242}, false);
    s.text("Score", x + w / 2 - 192, y + 316, 64, caption, true, 0);
    s.text("1240", x + w / 2 + 192, y + 316, 64, words, true, 1);
    // Dots between caption and value: they start at 458 and stop before 522, which gives four of
    // them 18 apart.
    for (double d = x + w / 2 - 192 + 170; d < x + w / 2 + 192 - 150; d += 18)
        s.put("t10x10.png", d, y + 296, {0, 0, 0.6, 0.6, 1, &words});
    s.text("Reach", x + w / 2 - 150, y + 215, 42, words);
    s.text("1500", x + w / 2 - 30, y + 215, 42, caption);
    s.text("points to", x + w / 2 + 110, y + 215, 42, words);
    s.text("get the next star.", x + w / 2, y + 163, 42, words);
    const Rgb bar = tens ? palette::magenta : Rgb{219, 234, 255};
    // A progress bar filled to 60%: 732 * 0.6 = 439.2 wide, with t10x10.png taken as 10 pixels
    // wide.
    s.put("t10x10.png", x + 14, y + 408, {0, 0, (w - 28) * 0.6 / 10, 1.2, 1, &bar});
    // Centred on y, the bottom edge of the box, so half the button hangs below it.
    s.put("LevelEndButtonRepeat" + v + ".png", x + w / 2, y, {});
    s.put("LevelEndButtonMenuPressed" + v + ".png", x + w / 2 - 244, y, {});
    // Rating box below it.
    const double rw = 784, rx = (kW - rw) / 2, rh = s.frame("rateBox1" + v + ".png").height(), ry = 140;
    threePart(s, "rateBox1" + v + ".png", "rateBox2" + v + ".png", rx, ry, rw);
    const Rgb title = tens ? palette::makeTenBg : Rgb{113, 73, 71};
    const Rgb question = tens ? palette::makeTenBg : Rgb{185, 125, 89};
    const Rgb name = tens ? Rgb{61, 184, 235} : Rgb{100, 175, 191};
    s.text("Rate Me", kW / 2.0, ry + rh - 70, 64, title, false);
    s.text("Do you enjoy", kW / 2.0 - 90, ry + rh - 150, 38, question);
    s.text("Quirnel", kW / 2.0 + 70, ry + rh - 150, 38, name);
    s.text("?", kW / 2.0 + 150, ry + rh - 150, 38, question);
    s.text("Please tell us how we are doing.", kW / 2.0, ry + rh - 200, 38, question);
    for (int i = 0; i < 5; ++i) s.put("rateBoxStar.png", kW / 2.0 + (i - 2) * 116, ry + rh / 2 - 10, {});
    const Rgb close = tens ? Rgb{145, 102, 94} : Rgb{165, 137, 156};
    const Rgb rate = tens ? Rgb{67, 174, 218} : Rgb{100, 175, 191};
    const Rgb black{0, 0, 0};
    const Image& b = s.frame("rateBoxButton.png");
    const double by = ry + 18 + b.height() / 2.0;
    for (int side : {-1, 1}) {
        // Puts the inner edges 6 from the middle, a gap of 12, whatever the button's width.
        const double bx = kW / 2.0 + side * (6 + b.width() / 2.0);
        s.put("rateBoxButton.png", bx, by, {0.5, 0.5, 1, 1, 0.4, &black});
        s.put("rateBoxButton.png", bx, by + 6, {0.5, 0.5, 1, 1, 1, side < 0 ? &close : &rate});
        s.text(side < 0 ? "Close" : "Rate", bx, by + 6, 40, Rgb{249, 243, 237});
    }
}

void statsScreen(Stage& s) {
    s.fill(palette::titleBg);
    s.stripes();
    const double w = 810, x = (kW - w) / 2, h = s.frame("boxStatistik1.png").height(), y = (kH - h) / 2;
    threePart(s, "boxStatistik1.png", "boxStatistik2.png", x, y, w);
    s.text("Statistics", x + w / 2, y + h - 130, 80, palette::cream, false);
    const Rgb dash{126, 96, 94};
    // Cut to a whole number: 750 / 16 = 46.875 becomes 46. Each dash is 0.07 * 46 * 10 = 32.2
    // long, so 13.8 stays open between two.
    const int step = int((w - 60) / 16);
    for (int i = 0; i < 16; ++i)
        s.put("t10x10.png", x + 30 + step / 2.0 + i * step, y + 800, {0.5, 0.5, 0.07 * step, 0.6, 1, &dash});
    // Bottom row first, since cy grows upwards and Title ends on top. values runs in parallel, and
    // both need the twelve entries the loop reads.
    const char* rows[] = {"Cleared Lines: 5+", "Cleared Lines: 4", "Cleared Lines: 3", "Cleared Lines: 2",
                          "Cleared Lines: 1", "Daily Average Points", "Total Points", "Rounds Played",
                          "Daily Playtime", "Time Played", "Next Rank", "Title"};
    const Rgb values[] = {{202, 214, 138}, {202, 214, 138}, {202, 214, 138}, {202, 214, 138}, {202, 214, 138},
                          {222, 158, 255}, {222, 158, 255}, {255, 208, 127}, {141, 219, 236}, {141, 219, 236},
                          {255, 160, 79},  {255, 160, 79}};
    double cy = y + 75;
    for (int i = 0; i < 12; ++i) {
        s.text(rows[i], x + 40, cy, 36, palette::cream, false, 0);
        s.text(std::to_string(12 * i + 3), x + w - 40, cy, 36, values[i], true, 1);
        if (i == 10) s.text("1200/", x + w - 180, cy, 36, palette::cream, true, 1);
        for (double d = x + 40 + 380; d < x + w - 120; d += 18) s.put("t10x10.png", d, cy - 10, {0, 0, 0.4, 0.4, 1, &dash});
        // Wider steps after rows 4, 6 and 9 split the list into four groups; the last row lands at
        // y + 737.5, under the dashes at y + 800.
        cy += (i == 4 || i == 6 || i == 9) ? 87.5 : 50;
    }
}

void consentScreen(Stage& s) {
    s.fill(palette::titleBg);
    // The box is stretched as nine slices of 48 pixels corners.
    const Image& box = s.frame("GDPRbox.png");
    const double bw = 860, bh = 1100, bx = (kW - bw) / 2, by = 340, c = 48;
    const double midW = box.width() - 2 * c, midH = box.height() - 2 * c;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Only the middle column stretches sideways and only the middle row upwards, so
            // corners keep their size and edges their thickness. For a box picture 144 wide, midW
            // is 48 and sx = 764 / 48 = 15.9.
            const double sx = col == 1 ? (bw - 2 * c) / midW : 1, sy = row == 1 ? (bh - 2 * c) / midH : 1;
            const double dx = col == 0 ? bx : col == 1 ? bx + c : bx + bw - c;
            // Row 0 is the top of the picture, which in design units is the highest y, hence by +
            // bh - c = 1392.
            const double dy = row == 0 ? by + bh - c : row == 1 ? by + c : by;
            s.putSlice(box, col == 0 ? 0 : col == 1 ? c : c + midW, row == 0 ? 0 : row == 1 ? c : c + midH,
                       col == 1 ? midW : c, row == 1 ? midH : c, dx, dy, sx, sy);
        }
    s.text("Before you start...", kW / 2.0, by + bh - 110, 64, palette::brownText);
    s.text("To start solving puzzles, you have", kW / 2.0, by + bh - 220, 40, Rgb{127, 110, 116}, false);
    s.text("to accept our terms of service!", kW / 2.0, by + bh - 270, 40, Rgb{0, 116, 209}, false);
    s.put("titlePreview2.png", kW / 2.0 - 250, by + 560, {});
    s.put("titleMainPreview1.png", kW / 2.0, by + 560, {});
    s.put("titlePreview3.png", kW / 2.0 + 250, by + 560, {});
    const Rgb row{226, 217, 201};
    for (int i = 0; i < 11; ++i) s.put("t10x10.png", kW / 2.0 + (i - 5) * 60, by + 380, {0.5, 0.5, 4, 4, 1, &row});
    const Rgb green{144, 185, 64};
    s.put("GDPRbutton.png", kW / 2.0, by + 170, {0.5, 0.5, 1, 1, 1, &green});
    s.text("Accept", kW / 2.0, by + 176, 60, Rgb{255, 255, 255});
}
}  // namespace

void writeMockups(const std::map<std::string, const Image*>& frames, const Image& slideBoard, const Fonts& fonts,
                  const std::string& dir) {
    std::string report = "label contrast against the art under its glyphs (WCAG ratio)\n";
    auto screen = [&](const char* name, const std::function<void(Stage&)>& draw) {
        // A fresh stage for each screen, so neither pixels nor the measured_ flag carry over; only
        // the report does.
        Stage s(frames, fonts, report);
        s.screen_ = name;
        draw(s);
        // A failed save throws out of here, so the later screens and the report are not written
        // then.
        s.save(dir + "/" + name + ".png");
    };
    screen("mock_blocks", blocksScreen);
    screen("mock_make10", tensScreen);
    screen("mock_slide", [&](Stage& s) { slideScreen(s, slideBoard); });
    screen("mock_title", titleScreen);
    screen("mock_modes", modesScreen);
    screen("mock_boards", boardsScreen);
    screen("mock_boxes", [](Stage& s) { boxesScreen(s, false); });
    screen("mock_boxes_make10", [](Stage& s) { boxesScreen(s, true); });
    screen("mock_statistics", statsScreen);
    screen("mock_consent", consentScreen);
    // Written last, when every screen has added its lines. If the file cannot be opened, the call
    // still returns normally with the pictures saved.
    if (FILE* f = std::fopen((dir + "/contrast.txt").c_str(), "w")) {
        std::fputs(report.c_str(), f);
        std::fclose(f);
    }
}
