#pragma once

#include <cstdint>
#include <vector>

struct SDL_Renderer;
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
// if it held them all.
class SoftwareGeometry {
public:
    void draw(SDL_Renderer* renderer, SDL_Texture* texture, int firstRow, int pictureHeight, const float* xy,
              const float* uv, const uint8_t* rgba, const int* indices, int indexCount);

private:
    struct Corner {
        float x, y, u, v;
        uint8_t rgba[4];
    };
    // True when triangles a and b tile a rectangle it could copy (and copied it).
    bool copyRectangle(const int* a, const int* b);
    void addTriangle(const Corner& p0, const Corner& p1, const Corner& p2, int depth);
    void flush();
    Corner corner(int index) const;
    float textureV(float v) const;

    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
    int _texW = 1, _texH = 1;
    // The picture's height, and its row at the texture's top.
    int _pictureH = 1, _firstRow = 0;
    const float* _xy = nullptr;
    const float* _uv = nullptr;
    const uint8_t* _rgba = nullptr;
    std::vector<float> _xyOut, _uvOut;
    std::vector<uint8_t> _rgbaOut;
};

}  // namespace qe
