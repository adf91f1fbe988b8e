/*
 * Arranges frames on the first sheet size that holds them, then draws the sheet and describes it
 * in a property list. pack tries growing sizes through tryPack, which stores each position in
 * frames_; write reads those positions and the chosen size, so pack has to succeed first. Frames
 * hold only pointers to their images, which must stay alive until write is done.
 */
#include "Atlas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numeric>
#include <stdexcept>

namespace {
constexpr int kPadding = 2;             // pixels between two frames
constexpr int kExtrude = kPadding / 2;  // each frame fills its half of the gap with its edge

// Copies raw 32-bit pixels without blending and also writes one pixel beyond the frame on each
// side, so x and y must leave that much room. tryPack provides it.
void blitExtruded(cairo_surface_t* dst, const Image& src, int x, int y) {
    // Cairo needs a flush before its pixels are touched directly, and mark_dirty afterwards so
    // that it notices the change.
    cairo_surface_flush(dst);
    cairo_surface_t* s = src.surface();
    cairo_surface_flush(s);
    const int w = src.width(), h = src.height();
    const int dstStride = cairo_image_surface_get_stride(dst);
    const int srcStride = cairo_image_surface_get_stride(s);
    uint8_t* d = cairo_image_surface_get_data(dst);
    const uint8_t* sp = cairo_image_surface_get_data(s);
    auto dpx = [&](int px, int py) { return reinterpret_cast<uint32_t*>(d + py * dstStride) + px; };
    for (int row = -kExtrude; row < h + kExtrude; ++row) {
        // Row -1 repeats row 0 and row h repeats row h - 1; with the side pixels below, the
        // corners are filled too.
        int sr = std::clamp(row, 0, h - 1);
        const uint32_t* srow = reinterpret_cast<const uint32_t*>(sp + sr * srcStride);
        uint32_t* drow = dpx(x, y + row);
        std::memcpy(drow, srow, static_cast<size_t>(w) * 4);
        for (int e = 1; e <= kExtrude; ++e) {
            drow[-e] = srow[0];
            drow[w - 1 + e] = srow[w - 1];
        }
    }
    cairo_surface_mark_dirty(dst);
}
}  // namespace

// A failed try leaves some frames with positions from that size; the next try places every frame
// again from an empty skyline.
bool Atlas::tryPack(int sheetW, int sheetH) {
    // Skyline packing, tallest frames first (ties keep the given order): each
    // frame goes where its top edge ends lowest, leftmost on a tie.
    std::vector<size_t> order(frames_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return frames_[a].image->height() > frames_[b].image->height();
    });
    // For each pixel column, the first y below everything placed so far.
    std::vector<int> sky(static_cast<size_t>(sheetW), 0);
    for (size_t i : order) {
        PlacedFrame& f = frames_[i];
        // The gap is part of the reserved cell: a 102 px wide frame takes 104 columns and starts
        // one pixel in, so two neighbours end up 2 px apart.
        const int w = f.image->width() + kPadding, h = f.image->height() + kPadding;
        if (w > sheetW) return false;
        int bestX = -1, bestY = 0;
        for (int x = 0; x + w <= sheetW; ++x) {
            // Within a flat run, moving one column left adds no greater height, so the run's first
            // column is at least as good as the rest.
            if (x > 0 && sky[x] == sky[x - 1]) continue;  // only try where the skyline steps
            const int y = *std::max_element(sky.begin() + x, sky.begin() + x + w);
            if (bestX < 0 || y < bestY) {
                bestX = x;
                bestY = y;
            }
        }
        if (bestX < 0 || bestY + h > sheetH) return false;
        // The whole width rises to the new bottom edge, so hollows left under the frame are not
        // used again.
        std::fill(sky.begin() + bestX, sky.begin() + bestX + w, bestY + h);
        f.x = bestX + kExtrude;
        f.y = bestY + kExtrude;
    }
    return true;
}

void Atlas::pack(std::vector<PlacedFrame> frames) {
    frames_ = std::move(frames);
    // Sizes are tried as 256 x 256, 512 x 256, 512 x 512, 1024 x 512 and so on; the height check
    // skips 256 x 128.
    for (int side = 256; side <= kMaxSide; side *= 2) {
        for (int h : {side / 2, side}) {
            if (h >= 256 && tryPack(side, h)) {
                width_ = side;
                height_ = h;
                return;
            }
        }
    }
    throw std::runtime_error("frames do not fit one 4096 x 4096 sheet");
}

void Atlas::write(const std::string& dir, const std::string& baseName) const {
    Image sheet(width_, height_);
    for (const PlacedFrame& f : frames_) blitExtruded(sheet.surface(), *f.image, f.x, f.y);
    const std::string png = baseName + ".png";
    sheet.writePng(dir + "/" + png);

    std::ofstream out(dir + "/" + baseName + ".plist");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const PlacedFrame& f : frames_) {
        const int w = f.image->width(), h = f.image->height();
        // The frame rectangle leaves out the extruded edge. Nothing is trimmed from the images,
        // hence the zero offset and a source size equal to the frame size.
        out << "        <key>" << f.name << "</key>\n        <dict>\n"
            << "            <key>frame</key>\n            <string>{{" << f.x << "," << f.y << "},{" << w << ","
            << h << "}}</string>\n"
            << "            <key>offset</key>\n            <string>{0,0}</string>\n"
            << "            <key>rotated</key>\n            <false/>\n"
            << "            <key>sourceColorRect</key>\n            <string>{{0,0},{" << w << "," << h
            << "}}</string>\n"
            << "            <key>sourceSize</key>\n            <string>{" << w << "," << h << "}</string>\n"
            << "        </dict>\n";
    }
    out << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
        << "        <key>format</key>\n        <integer>2</integer>\n"
        << "        <key>realTextureFileName</key>\n        <string>" << png << "</string>\n"
        << "        <key>size</key>\n        <string>{" << width_ << "," << height_ << "}</string>\n"
        << "        <key>textureFileName</key>\n        <string>" << png << "</string>\n"
        << "    </dict>\n</dict>\n</plist>\n";
    // A failed open leaves the stream in its error state through all the writes above, so this one
    // check reports it as well.
    if (!out) throw std::runtime_error("cannot write " + baseName + ".plist");
}
