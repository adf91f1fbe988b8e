/*
 * Creates and releases a Cairo surface and writes it as PNG, turning a failed status into a
 * runtime_error.
 */
#include "Image.h"

#include <stdexcept>

Image::Image(int w, int h) : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make an image surface");
}

Image::~Image() {
    if (surface_) cairo_surface_destroy(surface_);
}

Image& Image::operator=(Image&& o) noexcept {
    // The self check matters because the old surface is released before the new one is taken.
    if (this != &o) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = o.surface_;
        o.surface_ = nullptr;
    }
    return *this;
}

void Image::writePng(const std::string& path) const {
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}
