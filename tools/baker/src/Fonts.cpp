/*
 * Opens two font files with FreeType and wraps them as Cairo font faces, then offers helpers that
 * set a face on a context and add text to its path. A Fonts object owns the library and the faces,
 * so it must outlive any use of the faces it returns.
 */
#include "Fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

Fonts::Fonts(const std::string& boldPath, const std::string& regularPath) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("FreeType did not start");
    library_ = lib;
    bold_ = load(boldPath);
    regular_ = load(regularPath);
}

cairo_font_face_t* Fonts::load(const std::string& path) {
    FT_Face face = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(library_), path.c_str(), 0, &face) != 0)
        throw std::runtime_error("cannot read font " + path);
    // bold_ is still null during the first load, so that face takes slot 0 and the second slot 1;
    // the constructor must therefore set bold_ before it loads the regular face.
    faces_[bold_ ? 1 : 0] = face;
    return cairo_ft_font_face_create_for_ft_face(face, 0);
}

Fonts::~Fonts() {
    cairo_font_face_destroy(bold_);
    cairo_font_face_destroy(regular_);
    for (void* f : faces_)
        if (f) FT_Done_Face(static_cast<FT_Face>(f));
    FT_Done_FreeType(static_cast<FT_Library>(library_));
}

void useFont(cairo_t* cr, cairo_font_face_t* face, double size) {
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

void textPathCentred(cairo_t* cr, const std::string& text, double cx, double cy) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, text.c_str());
}
