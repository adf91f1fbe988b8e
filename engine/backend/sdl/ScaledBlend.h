#pragma once

#include <cstddef>
#include <cstdint>

namespace qe {

// Where a 32-bit target pixel keeps its channels: the bit shift of each (alpha's only when
// hasAlpha; without it the fourth byte is written as zero).
struct PixelLayout {
    int rShift = 0, gShift = 8, bShift = 16, aShift = 24;
    bool hasAlpha = true;
};

// One target row of a bilinear-filtered, tinted copy of RGBA8 texels (bytes R, G, B, A),
// blended over what the row holds. Pixel i samples the texels at above + offset[i] and
// + next[i] (weight weight[i] of 256 for the second) and the same two in below (weight wy of
// 256 for below); tint scales R, G, B and A (255 keeps them). Uses SIMD where the machine
// and the layout allow it; any path gives the same pixels as the plain one, within one
// level where rounding differs.
void blendScaledRow(uint32_t* out, size_t count, const uint8_t* above, const uint8_t* below, int wy,
                    const int* offset, const int* next, const int* weight, const uint8_t tint[4],
                    const PixelLayout& layout);

// The plain path, one channel at a time: the reference the SIMD path is held to.
void blendScaledRowPlain(uint32_t* out, size_t count, const uint8_t* above, const uint8_t* below, int wy,
                         const int* offset, const int* next, const int* weight, const uint8_t tint[4],
                         const PixelLayout& layout);

}  // namespace qe
