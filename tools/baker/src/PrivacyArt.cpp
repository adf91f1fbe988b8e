// The consent screen's sheet: the stretchable box, the accept button (tinted
// by the game) and copies of the previews and the white square it shows, so
// the screen needs no other sheet.
#include "Fonts.h"
#include "Frame.h"
#include "Paint.h"
#include "Palette.h"
#include "Previews.h"

void addPrivacyFrames(FrameList& l, const Fonts& fonts) {
    // Nine-slice box: corners are 48 pixels, the centre stretches.
    l.add(Sheet::Priv, "GDPRbox.png", 144, 144, [](cairo_t* cr) {
        cairo_new_path(cr);
        roundedRect(cr, 0, 4, 144, 140, 44);
        setColor(cr, Rgb{0, 0, 0}, 0.14);
        cairo_fill(cr);
        cairo_new_path(cr);
        roundedRect(cr, 0, 0, 144, 138, 44);
        setColor(cr, palette::paper);
        cairo_fill(cr);
    });
    l.add(Sheet::Priv, "GDPRbutton.png", 480, 136, [](cairo_t* cr) {
        cairo_new_path(cr);
        roundedRect(cr, 0, 0, 480, 136, 44);
        setColor(cr, Rgb{160, 160, 160});
        cairo_fill(cr);
        // Grey, not white: the game's green tint must stay dark enough for a white caption.
        cairo_new_path(cr);
        roundedRect(cr, 0, 0, 480, 124, 44);
        verticalGradient(cr, 0, 124, Rgb{216, 216, 216}, Rgb{204, 204, 204});
        cairo_fill(cr);
    });
    l.add(Sheet::Priv, "titlePreview2.png", kPreviewSize, kPreviewSize, [](cairo_t* cr) { previewHexa(cr); });
    l.add(Sheet::Priv, "titleMainPreview1.png", kPreviewSize, kPreviewSize, [](cairo_t* cr) { previewSquare(cr, 1); });
    l.add(Sheet::Priv, "titlePreview3.png", kPreviewSize, kPreviewSize, [](cairo_t* cr) { previewTri(cr); });
    (void)fonts;
}
