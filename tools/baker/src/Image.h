#pragma once
// Owning wrapper of a Cairo image surface (premultiplied ARGB32), the unit
// every baked picture passes through: drawn once, packed, shown on the
// contact sheet and written as PNG.
#include <cairo.h>

#include <string>

class Image {
public:
    Image(int w, int h);
    explicit Image(cairo_surface_t* adopted) : surface_(adopted) {}
    ~Image();
    Image(Image&& o) noexcept : surface_(o.surface_) { o.surface_ = nullptr; }
    Image& operator=(Image&& o) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    cairo_surface_t* surface() const { return surface_; }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }
    void writePng(const std::string& path) const;

private:
    cairo_surface_t* surface_ = nullptr;
};
