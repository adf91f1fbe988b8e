/*
 * Checks the row blender that scales texels and blends them onto 32-bit pixels, by comparing
 * blendScaledRow with the plain version on random rows and by testing the two extreme alphas
 * against exact values. Random rows come from a fixed seed, and both versions start from a copy of
 * the same target. The comparison is made per channel through the layout's shifts, so one test
 * body serves all the pixel formats.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/backend/sdl/ScaledBlend.h"

namespace qe {
namespace {

struct LayoutCase {
    const char* name;
    PixelLayout layout;
};

// The window's and the screenshot's formats, one without alpha, and one only the plain path
// writes.
const LayoutCase kLayouts[] = {
    {"RGBA32", {0, 8, 16, 24, true}},
    {"ARGB8888", {16, 8, 0, 24, true}},
    {"XRGB8888", {16, 8, 0, 24, false}},
    {"RGBA8888", {24, 16, 8, 0, true}},
};

// Picks one byte out of a pixel: 0x12345678 with shift 8 gives 0x56, which is 86.
int channel(uint32_t pixel, int shift) { return int((pixel >> shift) & 0xff); }

// Two texel rows and a target row of random pixels, sampled at random columns and weights
// (the ends included), with texels fully clear and fully opaque among them.
struct RowCase {
    // Texels take four bytes each, with alpha last. For a target pixel, offset is the byte
    // position of its left texel, next the byte step to the right neighbour, and weight the
    // neighbour's share from 0 to 256. In the same range, wy is the weight between the two rows.
    std::vector<uint8_t> above, below;
    std::vector<int> offset, next, weight;
    std::vector<uint32_t> target;
    int wy = 0;
    uint8_t tint[4] = {255, 255, 255, 255};
};

RowCase randomRow(std::mt19937& random, size_t pixels, int texels) {
    RowCase row;
    std::uniform_int_distribution<int> byte(0, 255), texel(0, texels - 1), weight(0, 256), kind(0, 3);
    for (std::vector<uint8_t>* line : {&row.above, &row.below}) {
        for (int i = 0; i < texels; ++i) {
            // Two separate draws are made, so about a quarter of the texels are clear, three
            // sixteenths are set to opaque and the rest get a random alpha.
            const int alpha = kind(random) == 0 ? 0 : kind(random) == 1 ? 255 : byte(random);
            line->insert(line->end(), {uint8_t(byte(random)), uint8_t(byte(random)), uint8_t(byte(random)), uint8_t(alpha)});
        }
    }
    for (size_t i = 0; i < pixels; ++i) {
        const int t = texel(random);
        row.offset.push_back(t * 4);
        // The last texel has no right neighbour, so its step is 0 and it is mixed with itself.
        // With 23 texels, t = 22 gives offset 88 and next 0, which keeps reads inside the row.
        row.next.push_back(t + 1 < texels ? 4 : 0);
        row.weight.push_back(kind(random) == 0 ? 0 : weight(random));
        row.target.push_back(uint32_t(random()));
    }
    row.wy = kind(random) == 0 ? 0 : weight(random);
    // About a quarter of the rows keep the white tint, so the untinted case is covered as well.
    if (kind(random) != 0)
        for (uint8_t& t : row.tint) t = uint8_t(byte(random));
    return row;
}

std::vector<uint32_t> blended(const RowCase& row, const PixelLayout& layout, bool plain) {
    // Blending overwrites its target, so it works on a copy and the row can be used again for the
    // other version.
    std::vector<uint32_t> out = row.target;
    (plain ? blendScaledRowPlain : blendScaledRow)(out.data(), out.size(), row.above.data(), row.below.data(), row.wy,
                                                   row.offset.data(), row.next.data(), row.weight.data(), row.tint,
                                                   layout);
    return out;
}

TEST(ScaledBlend, EveryPathGivesThePlainPathsPixels) {
    std::mt19937 random(7);
    for (const LayoutCase& c : kLayouts) {
        const PixelLayout& l = c.layout;
        int worst = 0;
        for (int trial = 0; trial < 400; ++trial) {
            // The width of 37 is no multiple of 4 or 8, so code that works on groups of pixels
            // also has a remainder to handle.
            const RowCase row = randomRow(random, 37, 23);
            const std::vector<uint32_t> fast = blended(row, l, false), plain = blended(row, l, true);
            for (size_t i = 0; i < fast.size(); ++i) {
                for (int shift : {l.rShift, l.gShift, l.bShift})
                    worst = std::max(worst, std::abs(channel(fast[i], shift) - channel(plain[i], shift)));
                if (l.hasAlpha) {
                    worst = std::max(worst, std::abs(channel(fast[i], l.aShift) - channel(plain[i], l.aShift)));
                } else {
                    // A format without alpha leaves the top byte unused, and here the two versions
                    // must agree exactly, not just within one step.
                    ASSERT_EQ(fast[i] & 0xff000000u, plain[i] & 0xff000000u) << c.name << ": the unused byte";
                }
            }
        }
        // A difference of one step per channel is allowed, which leaves room for different
        // rounding.
        EXPECT_LE(worst, 1) << c.name;
    }
}

TEST(ScaledBlend, ClearTexelsKeepTheTargetAndOpaqueOnesReplaceIt) {
    // One texel, so every weight samples it alone.
    for (const LayoutCase& c : kLayouts) {
        for (const uint8_t alpha : {uint8_t(0), uint8_t(255)}) {
            // Three different colour values make swapped channels show up. The weights 0 and 256
            // are both ends of the range, and with a step of 0 they must give the same texel.
            const std::vector<uint8_t> texel{200, 100, 50, alpha};
            const std::vector<int> offset{0, 0}, next{0, 0}, weight{0, 256};
            const uint8_t white[4] = {255, 255, 255, 255};
            std::vector<uint32_t> out{0x12345678u, 0x9abcdef0u};
            blendScaledRow(out.data(), out.size(), texel.data(), texel.data(), 128, offset.data(), next.data(),
                           weight.data(), white, c.layout);
            for (size_t i = 0; i < out.size(); ++i) {
                const std::string where = std::string(c.name) + ", pixel " + std::to_string(i);
                if (alpha == 0) {
                    // The whole word is compared, so a clear texel may not disturb the alpha or
                    // the unused byte either.
                    EXPECT_EQ(out[i], i == 0 ? 0x12345678u : 0x9abcdef0u) << where;
                    continue;
                }
                EXPECT_EQ(channel(out[i], c.layout.rShift), 200) << where;
                EXPECT_EQ(channel(out[i], c.layout.gShift), 100) << where;
                EXPECT_EQ(channel(out[i], c.layout.bShift), 50) << where;
                if (c.layout.hasAlpha) {
                    EXPECT_EQ(channel(out[i], c.layout.aShift), 255) << where;
                }
            }
        }
    }
}

}  // namespace
}  // namespace qe
