#pragma once
// An 8-bit RGB colour as the game's palette is written, with the few
// operations the art needs: darker and lighter shades and mixing.
// Channels stay 0..255; conversion to Cairo's 0..1 happens at paint time.
#include <algorithm>

struct Rgb {
    int r = 0, g = 0, b = 0;

    Rgb shade(double f) const {  // f < 1 darkens towards black
        return {clamp(r * f), clamp(g * f), clamp(b * f)};
    }
    Rgb tint(double f) const {  // f in 0..1 moves towards white
        return {clamp(r + (255 - r) * f), clamp(g + (255 - g) * f), clamp(b + (255 - b) * f)};
    }
    Rgb mix(const Rgb& o, double f) const {
        return {clamp(r + (o.r - r) * f), clamp(g + (o.g - g) * f), clamp(b + (o.b - b) * f)};
    }

private:
    static int clamp(double v) { return std::clamp(static_cast<int>(v + 0.5), 0, 255); }
};
