#pragma once
// The two Titillium Web faces loaded through FreeType for Cairo, plus text
// helpers that place a string by its ink or advance box. Glyph outlines come
// from the shipped .ttf files so the praise pictures match the labels.
#include "Rgb.h"

#include <cairo.h>

#include <string>

class Fonts {
public:
    Fonts(const std::string& boldPath, const std::string& regularPath);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    cairo_font_face_t* bold() const { return bold_; }
    cairo_font_face_t* regular() const { return regular_; }

private:
    cairo_font_face_t* load(const std::string& path);

    void* library_ = nullptr;  // FT_Library, kept opaque here
    void* faces_[2] = {nullptr, nullptr};
    cairo_font_face_t* bold_ = nullptr;
    cairo_font_face_t* regular_ = nullptr;
};

// Sets the face and size; metrics hinting off so layout is exact.
void useFont(cairo_t* cr, cairo_font_face_t* face, double size);
// Adds the text outline as a path centred on (cx, cy) by its ink box.
void textPathCentred(cairo_t* cr, const std::string& text, double cx, double cy);
