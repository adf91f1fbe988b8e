#pragma once
// Packs drawn frames into one sheet texture and writes it with its XML
// property-list atlas (format 2, frames never rotated). Frames sit 2 px apart
// from each other, each frame's edge pixels extruded into that gap, so
// stretching and linear filtering never pull in a neighbour's colour.
#include "Image.h"

#include <string>
#include <vector>

struct PlacedFrame {
    std::string name;
    const Image* image;
    int x = 0, y = 0;
};

class Atlas {
public:
    static constexpr int kMaxSide = 4096;

    // Places the frames (kept in their given order in the plist) and picks the
    // smallest power-of-two sheet that holds them; throws when none fits.
    void pack(std::vector<PlacedFrame> frames);
    void write(const std::string& dir, const std::string& baseName) const;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    bool tryPack(int w, int h);

    std::vector<PlacedFrame> frames_;
    int width_ = 0, height_ = 0;
};
