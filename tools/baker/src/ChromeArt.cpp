// The Blocks, Make 10 and Block Slide screens around the board: top bars in
// the three looks, round top-bar buttons and their icons, score captions,
// the slot trays and bottom band, and the praise pictures with their banner.
#include "Fonts.h"
#include "Frame.h"
#include "Icons.h"
#include "Paint.h"
#include "Palette.h"

#include <cmath>
#include <string>

namespace {
constexpr int kBarH = 112;       // top bar body; labels sit at 54 below the top
constexpr int kBarShadow = 10;
constexpr int kTabW = 300, kTabH = 168;  // right piece holding the two buttons
constexpr int kButton = 116;
constexpr int kSlotW = 264, kSlotH = 250;
constexpr int kBottomH = kSlotH + 32 + 50 + 14;  // slots + gaps + lip

struct Look {
    Rgb bar;
    Rgb caption;   // high-score caption pill
    Rgb score;     // score caption pill
};
constexpr Look kBlocks{palette::cream, {255, 251, 246}, {104, 62, 50}};
// Deep enough blue for the light "Highscore" and score texts of Make 10.
constexpr Look kMakeTen{{56, 118, 146}, {44, 94, 118}, {56, 118, 146}};
// The Block Slide bar is a light mauve, not dark: its "Highscore" text is the
// same brown as on the Blocks bar and must stay readable.
constexpr Look kSlide{{220, 208, 220}, {40, 32, 42}, {40, 32, 42}};

void barShadow(cairo_t* cr, double w, double y) {
    cairo_rectangle(cr, 0, y, w, kBarShadow);
    verticalGradient(cr, y, y + kBarShadow, Rgb{0, 0, 0}, Rgb{0, 0, 0}, 0.22, 0.0);
    cairo_fill(cr);
}

void topBar(FrameList& l, const std::string& name, const Rgb& c) {
    l.add(Sheet::A, name, 8, kBarH + kBarShadow, [c](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, 8, kBarH);
        verticalGradient(cr, 0, kBarH, c.tint(0.05), c.shade(0.97));
        cairo_fill(cr);
        cairo_rectangle(cr, 0, kBarH - 3, 8, 3);
        setColor(cr, c.shade(0.85));
        cairo_fill(cr);
        barShadow(cr, 8, kBarH);
    });
}

void topTab(FrameList& l, const std::string& name, const Rgb& c) {
    // Drops below the bar on the right, rounded at its lower left.
    l.add(Sheet::A, name, kTabW, kTabH + kBarShadow, [c](cairo_t* cr) {
        auto shape = [](cairo_t* k, double dy) {
            const double r = 60;
            cairo_new_sub_path(k);
            cairo_move_to(k, 0, 0);
            cairo_line_to(k, kTabW, 0);
            cairo_line_to(k, kTabW, kTabH + dy);
            cairo_line_to(k, r, kTabH + dy);
            cairo_arc(k, r, kTabH + dy - r, r, M_PI / 2, M_PI);
            cairo_close_path(k);
        };
        for (int i = kBarShadow; i > 0; i -= 2) {
            cairo_new_path(cr);
            shape(cr, i);
            setColor(cr, Rgb{0, 0, 0}, 0.045);
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        shape(cr, 0);
        setColor(cr, c.shade(0.85));
        cairo_fill(cr);
        cairo_new_path(cr);
        shape(cr, -3);
        verticalGradient(cr, 0, kTabH, c.tint(0.05), c.shade(0.97));
        cairo_fill(cr);
    });
}

void pill(FrameList& l, const std::string& name, int w, int h, const Rgb& c, bool sunk) {
    l.add(Sheet::A, name, w, h, [=](cairo_t* cr) {
        cairo_new_path(cr);
        roundedRect(cr, 0, 0, w, h, h / 2.0);
        setColor(cr, sunk ? c.shade(0.9) : c.shade(0.75));
        cairo_fill(cr);
        cairo_new_path(cr);
        if (sunk) roundedRect(cr, 2, 4, w - 4, h - 6, h / 2.0 - 3);
        else roundedRect(cr, 2, 2, w - 4, h - 7, h / 2.0 - 3);
        setColor(cr, c);
        cairo_fill(cr);
    });
}

void slotTray(FrameList& l, const std::string& name, const Rgb& tone, double alpha) {
    l.add(Sheet::A, name, kSlotW, kSlotH, [=](cairo_t* cr) {
        emptyCell(cr, rectShape(kSlotW, kSlotH, 30), kSlotH, tone, alpha);
    });
}

void bottomBand(FrameList& l, const std::string& name, const Rgb& c) {
    l.add(Sheet::A, name, 8, kBottomH, [c](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, 8, 14);
        verticalGradient(cr, 0, 14, Rgb{0, 0, 0}, Rgb{0, 0, 0}, 0.0, 0.18);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, 10, 8, 4);
        setColor(cr, c.tint(0.25));
        cairo_fill(cr);
        cairo_rectangle(cr, 0, 14, 8, kBottomH - 14);
        setColor(cr, c);
        cairo_fill(cr);
    });
}

void praise(FrameList& l, const Fonts& fonts, const std::string& name, const std::string& text, double size,
            const Rgb& top, const Rgb& bottom) {
    // Measure first: the frame fits the word plus its outline and shadow.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* pc = cairo_create(probe);
    useFont(pc, fonts.bold(), size);
    cairo_text_extents_t e;
    cairo_text_extents(pc, text.c_str(), &e);
    cairo_destroy(pc);
    cairo_surface_destroy(probe);
    const double outline = size * 0.16, margin = outline + 8;
    const int w = static_cast<int>(std::ceil(e.width + 2 * margin));
    const int h = static_cast<int>(std::ceil(e.height + 2 * margin + 8));
    cairo_font_face_t* face = fonts.bold();
    l.add(Sheet::A, name, w, h, [=](cairo_t* cr) {
        useFont(cr, face, size);
        const double cx = w / 2.0, cy = (h - 8) / 2.0;
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Drop shadow, dark outline, light inner outline, gradient face.
        cairo_new_path(cr);
        textPathCentred(cr, text, cx, cy + 8);
        cairo_set_line_width(cr, outline * 2);
        setColor(cr, Rgb{60, 30, 30}, 0.35);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        cairo_new_path(cr);
        textPathCentred(cr, text, cx, cy);
        cairo_set_line_width(cr, outline * 2);
        setColor(cr, Rgb{92, 48, 52});
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, outline * 0.9);
        setColor(cr, Rgb{255, 255, 255});
        cairo_stroke_preserve(cr);
        verticalGradient(cr, cy - e.height / 2, cy + e.height / 2, top, bottom);
        cairo_fill(cr);
        // Gloss on the upper half of the letters.
        cairo_new_path(cr);
        textPathCentred(cr, text, cx, cy);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 0, w, cy - e.height * 0.05);
        setColor(cr, Rgb{255, 255, 255}, 0.22);
        cairo_fill(cr);
    });
}
}  // namespace

void addGameChromeFrames(FrameList& l, const Fonts& fonts) {
    topBar(l, "topBar.png", kBlocks.bar);
    topBar(l, "topBarMakeTen.png", kMakeTen.bar);
    topBar(l, "topBarDark.png", kSlide.bar);
    topTab(l, "topBar2.png", kBlocks.bar);
    topTab(l, "topBar2MakeTen.png", kMakeTen.bar);
    topTab(l, "topBar2Dark.png", kSlide.bar);

    // The face is tinted by the game, so it is drawn in white with a soft shade.
    l.add(Sheet::A, "buttonMenu.png", kButton, kButton, [](cairo_t* cr) {
        const double c = kButton / 2.0;
        cairo_new_path(cr);
        cairo_arc(cr, c, c, c - 1, 0, 2 * M_PI);
        setColor(cr, Rgb{214, 214, 214});
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_arc(cr, c, c - 2, c - 5, 0, 2 * M_PI);
        verticalGradient(cr, 0, kButton, Rgb{255, 255, 255}, Rgb{238, 238, 238});
        cairo_fill(cr);
    });
    l.add(Sheet::A, "buttonIconMenu.png", 52, 52, [](cairo_t* cr) { iconMenu(cr, 52, Rgb{255, 255, 255}); });
    l.add(Sheet::A, "buttonIconRepeat.png", 60, 60, [](cairo_t* cr) { iconRepeat(cr, 60, Rgb{255, 255, 255}); });

    pill(l, "LabelHighscore.png", 220, 66, kBlocks.caption, true);
    pill(l, "makeTenHighscoreLabel.png", 220, 66, kMakeTen.caption, true);
    pill(l, "LabelScore.png", 360, 112, kBlocks.score, false);
    pill(l, "makeTenScoreLabel.png", 360, 112, kMakeTen.score, false);
    pill(l, "LabelScoreDark.png", 360, 112, kSlide.score, false);

    slotTray(l, "slotBottom.png", Rgb{70, 36, 24}, 0.22);
    slotTray(l, "makeTenSlotBottom.png", Rgb{150, 120, 100}, 0.18);
    bottomBand(l, "bgBottom.png", palette::titleBar);
    bottomBand(l, "makeTenBarBottom.png", Rgb{240, 226, 212});

    // Praise: a darkened band across the board and the five words.
    l.add(Sheet::A, "OrmoTextBG.png", 8, 240, [](cairo_t* cr) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 240);
        cairo_pattern_add_color_stop_rgba(g, 0.0, 0.16, 0.08, 0.10, 0.0);
        cairo_pattern_add_color_stop_rgba(g, 0.2, 0.16, 0.08, 0.10, 0.55);
        cairo_pattern_add_color_stop_rgba(g, 0.8, 0.16, 0.08, 0.10, 0.55);
        cairo_pattern_add_color_stop_rgba(g, 1.0, 0.16, 0.08, 0.10, 0.0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    });
    praise(l, fonts, "OrmoTextGood.png", "Good", 150, Rgb{170, 232, 110}, Rgb{70, 170, 70});
    praise(l, fonts, "OrmoTextNice.png", "Nice", 150, Rgb{120, 220, 245}, Rgb{40, 140, 210});
    praise(l, fonts, "OrmoTextGreat.png", "Great", 160, Rgb{255, 226, 100}, Rgb{250, 150, 40});
    praise(l, fonts, "OrmoTextAmazing.png", "Amazing", 150, Rgb{255, 160, 200}, Rgb{220, 60, 120});
    praise(l, fonts, "OrmoTextPhenomenal.png", "Phenomenal", 136, Rgb{225, 175, 255}, Rgb{140, 70, 210});

    l.add(Sheet::B, "titleStar.png", 52, 52, [](cairo_t* cr) { goldStar(cr, 26, 27, 25, palette::gold); });
}
