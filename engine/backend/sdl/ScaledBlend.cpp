#include "engine/backend/sdl/ScaledBlend.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qe {
namespace {

// x / 255, rounded, for x up to 255 × 255 × 2.
inline int div255(int x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

#if defined(__SSE2__)
inline uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// div255 in each 16-bit lane.
inline __m128i div255Lanes(__m128i x) {
    const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// The bytes of two texels interleaved and widened to 16-bit lanes: r0 r1 g0 g1 b0 b1 a0 a1.
inline __m128i texelPair(const uint8_t* first, const uint8_t* second) {
    const __m128i pair = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(load32(first))), _mm_cvtsi32_si128(int(load32(second))));
    return _mm_unpacklo_epi8(pair, _mm_setzero_si128());
}

// A pixel's filtered texel, its four channels in the four 32-bit lanes.
inline __m128i filtered(const uint8_t* above, const uint8_t* below, int offset, int next, int weight, __m128i wAbove,
                        __m128i wBelow) {
    const __m128i top = texelPair(above + offset, above + offset + next);
    const __m128i bottom = texelPair(below + offset, below + offset + next);
    // Down first, halved so that the pair fits the signed lanes of the multiply-add across.
    const __m128i column =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, wAbove), _mm_mullo_epi16(bottom, wBelow)), 1);
    const uint32_t wx = uint32_t(weight);
    const __m128i across = _mm_madd_epi16(column, _mm_set1_epi32(int((256 - wx) | (wx << 16))));
    return _mm_srli_epi32(_mm_add_epi32(across, _mm_set1_epi32(1 << 14)), 15);
}

// Two pixels per step, their channels in the low and high four 16-bit lanes. kSwapRB: the
// target keeps blue in the byte where the texels keep red.
template <bool kSwapRB>
void blendRowSse2(uint32_t* out, size_t count, const uint8_t* above, const uint8_t* below, int wy, const int* offset,
                  const int* next, const int* weight, const uint8_t tint[4], bool hasAlpha) {
    const __m128i wAbove = _mm_set1_epi16(short(256 - wy)), wBelow = _mm_set1_epi16(short(wy));
    const short t0 = kSwapRB ? tint[2] : tint[0], t1 = tint[1], t2 = kSwapRB ? tint[0] : tint[2], t3 = tint[3];
    const __m128i tintLanes = _mm_setr_epi16(t0, t1, t2, t3, t0, t1, t2, t3);
    const __m128i colourLanes = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
    const __m128i fullAlphaLanes = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    const __m128i full = _mm_set1_epi16(255);
    const uint32_t keptBits = hasAlpha ? 0xffffffffu : 0x00ffffffu;
    for (size_t i = 0; i < count; i += 2) {
        // An odd last pixel goes as its own pair and is written once.
        const size_t j = i + 1 < count ? i + 1 : i;
        __m128i colour = _mm_packs_epi32(filtered(above, below, offset[i], next[i], weight[i], wAbove, wBelow),
                                         filtered(above, below, offset[j], next[j], weight[j], wAbove, wBelow));
        if (kSwapRB) colour = _mm_shufflehi_epi16(_mm_shufflelo_epi16(colour, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
        const __m128i tinted = div255Lanes(_mm_mullo_epi16(colour, tintLanes));
        const int alphaI = _mm_extract_epi16(tinted, 3), alphaJ = _mm_extract_epi16(tinted, 7);
        if ((alphaI | alphaJ) == 0) continue;
        __m128i result = tinted;
        if ((alphaI & alphaJ) != 255) {
            // The alpha lane blends 255 over the old alpha: alpha + old × (255 − alpha) / 255.
            const __m128i source = _mm_or_si128(_mm_and_si128(tinted, colourLanes), fullAlphaLanes);
            const __m128i alphaLanes =
                _mm_shufflehi_epi16(_mm_shufflelo_epi16(tinted, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
            const __m128i was = _mm_unpacklo_epi8(
                _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(out[i])), _mm_cvtsi32_si128(int(out[j]))), _mm_setzero_si128());
            result = div255Lanes(_mm_add_epi16(_mm_mullo_epi16(source, alphaLanes),
                                               _mm_mullo_epi16(was, _mm_sub_epi16(full, alphaLanes))));
        }
        const __m128i packed = _mm_packus_epi16(result, result);
        // A clear texel leaves its pixel as it was, unused byte and all.
        if (alphaI) out[i] = uint32_t(_mm_cvtsi128_si32(packed)) & keptBits;
        if (alphaJ && j != i) out[j] = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(packed, 4))) & keptBits;
    }
}
#endif

}  // namespace

void blendScaledRowPlain(uint32_t* out, size_t count, const uint8_t* above, const uint8_t* below, int wy,
                         const int* offset, const int* next, const int* weight, const uint8_t tint[4],
                         const PixelLayout& layout) {
    const int tintR = tint[0], tintG = tint[1], tintB = tint[2], tintA = tint[3];
    for (size_t i = 0; i < count; ++i) {
        const int wx = weight[i];
        const uint8_t* a0 = above + offset[i];
        const uint8_t* a1 = a0 + next[i];
        const uint8_t* b0 = below + offset[i];
        const uint8_t* b1 = b0 + next[i];
        int c[4];
        for (int k = 0; k < 4; ++k) {
            const int upper = a0[k] * (256 - wx) + a1[k] * wx;
            const int lower = b0[k] * (256 - wx) + b1[k] * wx;
            c[k] = (upper * (256 - wy) + lower * wy + 32768) >> 16;
        }
        const int alpha = div255(c[3] * tintA);
        if (alpha == 0) continue;
        const uint32_t was = out[i];
        const int keep = 255 - alpha;
        const auto blend = [&](int value, int tintOf, int shift) {
            return uint32_t(div255(div255(value * tintOf) * alpha + int((was >> shift) & 0xff) * keep)) << shift;
        };
        uint32_t pixel = blend(c[0], tintR, layout.rShift) | blend(c[1], tintG, layout.gShift) |
                         blend(c[2], tintB, layout.bShift);
        if (layout.hasAlpha)
            pixel |= uint32_t(alpha + div255(int((was >> layout.aShift) & 0xff) * keep)) << layout.aShift;
        out[i] = pixel;
    }
}

void blendScaledRow(uint32_t* out, size_t count, const uint8_t* above, const uint8_t* below, int wy,
                    const int* offset, const int* next, const int* weight, const uint8_t tint[4],
                    const PixelLayout& layout) {
#if defined(__SSE2__)
    if (layout.gShift == 8 && (!layout.hasAlpha || layout.aShift == 24)) {
        if (layout.rShift == 0 && layout.bShift == 16)
            return blendRowSse2<false>(out, count, above, below, wy, offset, next, weight, tint, layout.hasAlpha);
        if (layout.rShift == 16 && layout.bShift == 0)
            return blendRowSse2<true>(out, count, above, below, wy, offset, next, weight, tint, layout.hasAlpha);
    }
#endif
    blendScaledRowPlain(out, count, above, below, wy, offset, next, weight, tint, layout);
}

}  // namespace qe
