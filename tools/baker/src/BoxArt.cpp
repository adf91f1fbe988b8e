// The boxes that follow a game and the statistics panel: each is a left cap
// and a stretched middle (the game mirrors the cap on the right), plus the
// rating stars and the tinted rating button and the level-end buttons.
#include "Fonts.h"
#include "Frame.h"
#include "Icons.h"
#include "Paint.h"
#include "Palette.h"
#include "Panel.h"

#include <cmath>
#include <string>

namespace {
constexpr int kCap = 64, kMiddle = 8;
constexpr int kRateH = 560;
constexpr int kLevelEndH = 600;
constexpr int kStatsH = 1000;
constexpr double kRadius = 44;
constexpr double kExpBarY = 408;  // the experience bar sits here, from the bottom
constexpr double kLip = 14;
constexpr double kLevelEndBand = 216;  // from the top to just under the experience bar
constexpr double kRateBand = 122;      // from the top to just under the title

// A box face with an optional band across its top (bandH > 0: its height in
// pixels). The band and the body each carry the labels the game draws on
// them, so their tones are picked for those label colours, not for looks alone.
struct BoxLook {
    Rgb face, rim;
    Rgb band{};
    double bandH = 0;
    Rgb groove = palette::darkBrown;  // under the experience bar
};
// Level-end: a near-white title on a dark band that also holds the
// experience bar; dark score and goal words on the light body.
constexpr BoxLook kLevelEnd{palette::paper, {222, 196, 176}, {112, 68, 58}, kLevelEndBand, {255, 255, 255}};
// Make 10 colours every level-end label light, so the whole face is dark.
constexpr BoxLook kMakeTenLevelEnd{{96, 60, 104}, {66, 40, 74}, {72, 42, 80}, kLevelEndBand, {255, 255, 255}};
// Rating: the dark title on a light band; the brown and teal question line on a dark body.
constexpr BoxLook kRate{{50, 33, 35}, {34, 22, 24}, palette::paper, kRateBand};
constexpr BoxLook kMakeTenRate{{80, 48, 88}, {56, 32, 62}};
constexpr BoxLook kStats{{84, 56, 56}, {58, 38, 40}};

PanelDraw box(const BoxLook& look, double expBarFromBottom = -1) {
    return [=](cairo_t* cr, double w, double h) {
        drawCard(cr, w, h, kRadius, kLip, look.face, look.rim);
        if (look.bandH > 0) {
            cairo_save(cr);
            cairo_new_path(cr);
            roundedRect(cr, 1, 0, w - 2, h - 1 - kLip, kRadius);  // the face, as drawCard shapes it
            cairo_clip(cr);
            cairo_rectangle(cr, 0, 0, w, look.bandH);
            verticalGradient(cr, 0, look.bandH, look.band.tint(0.06), look.band);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        if (expBarFromBottom > 0) {
            // A groove under the experience bar so any bar colour reads.
            const double y = h - expBarFromBottom - 12 - 4;
            cairo_new_path(cr);
            roundedRect(cr, 10, y, w - 20, 20, 10);
            setColor(cr, look.groove, 0.22);
            cairo_fill(cr);
        }
    };
}

void button(FrameList& l, const std::string& name, const Rgb& face, bool pressed, bool repeat) {
    constexpr int w = 220, h = 136, lip = 12;
    l.add(Sheet::B, name, w, h, [=](cairo_t* cr) {
        // Pressed: the face sinks onto its lip.
        const double dy = pressed ? lip - 4 : 0, faceBottom = pressed ? h - 4 : h - lip;
        cairo_new_path(cr);
        roundedRect(cr, 0, dy, w, h - dy, 36);
        setColor(cr, face.shade(0.72));
        cairo_fill(cr);
        cairo_new_path(cr);
        roundedRect(cr, 0, dy, w, faceBottom - dy, 36);
        verticalGradient(cr, dy, faceBottom, face.tint(0.12), pressed ? face.shade(0.92) : face);
        cairo_fill(cr);
        const double icon = 70;
        cairo_save(cr);
        cairo_translate(cr, (w - icon) / 2, (dy + faceBottom - icon) / 2);
        if (repeat) iconRepeat(cr, icon, palette::paper);
        else {
            cairo_translate(cr, icon * 0.07, icon * 0.07);  // the menu icon is drawn smaller, centred
            iconMenu(cr, icon * 0.86, palette::paper);
        }
        cairo_restore(cr);
    });
}
}  // namespace

void addBoxFrames(FrameList& l, const Fonts&) {
    addPanel(l, Sheet::B, "rateBox1.png", "rateBox2.png", kCap, kMiddle, kRateH, box(kRate));
    addPanel(l, Sheet::B, "rateBox1Make10.png", "rateBox2Make10.png", kCap, kMiddle, kRateH, box(kMakeTenRate));
    addPanel(l, Sheet::B, "LevelEndBox1.png", "LevelEndBox2.png", kCap, kMiddle, kLevelEndH, box(kLevelEnd, kExpBarY));
    addPanel(l, Sheet::B, "LevelEndBox1Make10.png", "LevelEndBox2Make10.png", kCap, kMiddle, kLevelEndH,
             box(kMakeTenLevelEnd, kExpBarY));
    addPanel(l, Sheet::B, "boxStatistik1.png", "boxStatistik2.png", kCap, kMiddle, kStatsH, box(kStats));

    // Grey so the game can tint each face; below white so that the light
    // caption still stands out on the lighter tints.
    l.add(Sheet::B, "rateBoxButton.png", 300, 100, [](cairo_t* cr) {
        cairo_new_path(cr);
        roundedRect(cr, 0, 0, 300, 100, 34);
        verticalGradient(cr, 0, 100, Rgb{210, 210, 210}, Rgb{196, 196, 196});
        cairo_fill(cr);
    });
    l.add(Sheet::B, "rateBoxStar.png", 104, 100, [](cairo_t* cr) { goldStar(cr, 52, 53, 48, palette::gold); });

    const Rgb repeat = palette::teal, menu{165, 137, 156};
    const Rgb repeatTen = palette::sky, menuTen{145, 102, 94};
    for (bool pressed : {false, true}) {
        const std::string p = pressed ? "Pressed" : "";
        button(l, "LevelEndButtonRepeat" + p + ".png", repeat, pressed, true);
        button(l, "LevelEndButtonMenu" + p + ".png", menu, pressed, false);
        button(l, "LevelEndButtonRepeat" + p + "Make10.png", repeatTen, pressed, true);
        button(l, "LevelEndButtonMenu" + p + "Make10.png", menuTen, pressed, false);
    }
}
