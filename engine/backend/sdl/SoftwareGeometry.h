#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace qe {

// Draws textured triangles on SDL's software renderer in the forms it gets right. Its
// triangle blitter interpolates texture coordinates in 32-bit fixed point, which overflows
// for large triangles far into a big atlas: it samples wrong texels and can read outside the
// texture. So each pair of triangles that tiles an axis-aligned rectangle is drawn as a
// (flipped, or quarter-turned for rotated atlas frames) texture copy, and every other
// triangle is split until the blitter's numbers fit. Inputs as SDL_RenderGeometryRaw takes
// them: positions in target pixels, uv in [0, 1], RGBA8 colours, indices already checked.
// The texture may hold only some rows of the picture the uv refer to (from firstRow, of a
// picture pictureHeight rows high): every texel is then taken from the same picture row as
// if it held them all. Given the renderer's target surface, rectangles are copied by our own
// scaler instead of SDL's: each pixel's texel follows from the whole rectangle, whatever the
// clip, so a repaint clipped to part of a copy paints the same pixels a whole frame does.
// What a draw samples: an SDL texture, or rows of RGBA8 pixels of the caller's, which need an
// SDL texture only for triangles SDL draws itself (made on first need by makeTexture).
struct SoftwareTexture {
    SDL_Texture* texture = nullptr;
    const uint8_t* pixels = nullptr;
    int pitch = 0, width = 0, height = 0;
    std::function<SDL_Texture*()> makeTexture;
};

class SoftwareGeometry {
public:
    void draw(SDL_Renderer* renderer, SDL_Surface* target, const SoftwareTexture& source, int firstRow,
              int pictureHeight, const float* xy, const float* uv, const uint8_t* rgba, const int* indices,
              int indexCount);

private:
    struct Corner {
        float x, y, u, v;
        uint8_t rgba[4];
    };
    // True when triangles a and b tile a rectangle it could copy (and copied it).
    bool copyRectangle(const int* a, const int* b);
    void addTriangle(const Corner& p0, const Corner& p1, const Corner& p2, int depth);
    void flush();
    // Filtered, tinted, blended copy of texels [s0, s1) × [t0, t1) (columns × texture rows)
    // onto the target's pixels [left, right) × [top, bottom), cut to the clip. u runs across
    // the target's columns and v down its rows (swapped when turned), each backwards where
    // reversed. False when the target's pixels are not in a form it writes.
    bool scaledCopy(int s0, int s1, int t0, int t1, bool uReversed, bool vReversed, bool turned, int left, int top,
                    int right, int bottom, const uint8_t* tint);
    Corner corner(int index) const;
    float textureV(float v) const;
    // The SDL texture to hand SDL, made now if the source has none yet; null when none can be.
    SDL_Texture* sdlTexture();

    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _target = nullptr;
    const SoftwareTexture* _source = nullptr;
    SDL_Texture* _texture = nullptr;
    int _texW = 1, _texH = 1;
    // The picture's height, and its row at the texture's top.
    int _pictureH = 1, _firstRow = 0;
    const float* _xy = nullptr;
    const float* _uv = nullptr;
    const uint8_t* _rgba = nullptr;
    std::vector<float> _xyOut, _uvOut;
    std::vector<uint8_t> _rgbaOut;
    std::vector<int> _colOffset, _colNext, _colWeight;
};

}  // namespace qe
