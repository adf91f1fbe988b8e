#include "engine/backend/sdl/SoftwareGeometry.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/backend/sdl/ScaledBlend.h"

namespace qe {
namespace {

// The blitter goes wrong once twice the triangle's area in pixels times its largest texel
// coordinate nears 2^29; a quarter of that leaves room for rounding.
constexpr double kMaxAreaTimesTexel = double(1 << 27);
// Halving that many times covers any triangle that reaches the screen; what still does not
// fit is dropped rather than risk the blitter's out-of-range reads.
constexpr int kMaxSplitDepth = 16;
// Positions within this many pixels count as the same edge of a rectangle.
constexpr float kPixelTolerance = 0.01f;
// Farther out than this a quad is left to the triangle path, which drops what it cannot draw.
constexpr float kMaxCoordinate = float(1 << 24);
// Texture coordinates within this many texels count as the same.
constexpr float kTexelTolerance = 0.01f;

bool near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

// Where a target pixel's centre falls among the texels [first, end) along one axis, for a
// copy `length` pixels long starting at `start`: the texel before it (as a byte offset), the
// step to the one after (none at the end) and the after one's weight out of 256. It depends
// on the copy's whole extent only, never on how much of it is drawn.
inline void sampleAt(int pixel, int start, int length, int first, int end, bool reversed, int stride, int& offset,
                     int& next, int& weight) {
    double f = (double(pixel - start) + 0.5) / double(length);
    if (reversed) f = 1 - f;
    const double at = std::clamp(double(first) + f * double(end - first) - 0.5, double(first), double(end - 1));
    const int texel = int(at);
    offset = texel * stride;
    next = texel + 1 < end ? stride : 0;
    weight = int(std::lround((at - double(texel)) * 256));
}

}  // namespace

SoftwareGeometry::Corner SoftwareGeometry::corner(int index) const {
    Corner c{_xy[2 * index], _xy[2 * index + 1], _uv[2 * index], _uv[2 * index + 1], {}};
    std::memcpy(c.rgba, _rgba + 4 * index, 4);
    return c;
}

void SoftwareGeometry::draw(SDL_Renderer* renderer, SDL_Surface* target, const SoftwareTexture& source, int firstRow,
                            int pictureHeight, const float* xy, const float* uv, const uint8_t* rgba,
                            const int* indices, int indexCount) {
    _renderer = renderer;
    _target = target;
    _source = &source;
    _texture = source.texture;
    if (source.pixels) {
        _texW = source.width;
        _texH = source.height;
    } else if (!_texture || SDL_QueryTexture(_texture, nullptr, nullptr, &_texW, &_texH) != 0) {
        return;
    }
    if (_texW <= 0 || _texH <= 0) return;
    _firstRow = firstRow;
    _pictureH = std::max(pictureHeight, _texH);
    _xy = xy;
    _uv = uv;
    _rgba = rgba;
    const int triangles = indexCount / 3;
    for (int t = 0; t < triangles;) {
        const int* a = indices + 3 * t;
        if (t + 1 < triangles && copyRectangle(a, a + 3)) {
            t += 2;
            continue;
        }
        addTriangle(corner(a[0]), corner(a[1]), corner(a[2]), 0);
        ++t;
    }
    flush();
    _source = nullptr;
}

bool SoftwareGeometry::copyRectangle(const int* a, const int* b) {
    if (a[0] == a[1] || a[1] == a[2] || a[0] == a[2] || b[0] == b[1] || b[1] == b[2] || b[0] == b[2]) return false;
    // Two corners shared (the diagonal) and one of its own in each triangle.
    int ownA = -1, ownB = -1, shared = 0;
    for (int i = 0; i < 3; ++i) {
        const bool inB = a[i] == b[0] || a[i] == b[1] || a[i] == b[2];
        shared += inB;
        if (!inB) ownA = a[i];
        if (b[i] != a[0] && b[i] != a[1] && b[i] != a[2]) ownB = b[i];
    }
    if (shared != 2) return false;
    const int ids[4] = {a[0], a[1], a[2], ownB};

    Corner c[4];
    float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        c[i] = corner(ids[i]);
        if (!(std::fabs(c[i].x) <= kMaxCoordinate) || !(std::fabs(c[i].y) <= kMaxCoordinate)) return false;
        minX = std::min(minX, c[i].x);
        maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y);
        maxY = std::max(maxY, c[i].y);
    }
    if (maxX - minX <= kPixelTolerance || maxY - minY <= kPixelTolerance) return false;

    // Slots: bit 0 set on the right, bit 1 set at the bottom (pixel y grows down).
    const Corner* slot[4] = {};
    int slotOfOwnA = -1, slotOfOwnB = -1;
    for (int i = 0; i < 4; ++i) {
        const bool left = near(c[i].x, minX, kPixelTolerance), right = near(c[i].x, maxX, kPixelTolerance);
        const bool top = near(c[i].y, minY, kPixelTolerance), bottom = near(c[i].y, maxY, kPixelTolerance);
        if (!(left || right) || !(top || bottom)) return false;
        const int s = (right ? 1 : 0) | (bottom ? 2 : 0);
        if (slot[s]) return false;
        slot[s] = &c[i];
        if (ids[i] == ownA) slotOfOwnA = s;
        if (ids[i] == ownB) slotOfOwnB = s;
    }
    // The corners of their own must be opposite, else the triangles overlap.
    if ((slotOfOwnA ^ slotOfOwnB) != 3) return false;
    for (int i = 1; i < 4; ++i)
        if (std::memcmp(c[i].rgba, c[0].rgba, 4) != 0) return false;

    const Corner &tl = *slot[0], &tr = *slot[1], &bl = *slot[2], &br = *slot[3];
    const float du = kTexelTolerance / float(_texW), dv = kTexelTolerance / float(_pictureH);
    const bool straight = near(tl.v, tr.v, dv) && near(bl.v, br.v, dv) && near(tl.u, bl.u, du) && near(tr.u, br.u, du);
    const bool turned = near(tl.u, tr.u, du) && near(bl.u, br.u, du) && near(tl.v, bl.v, dv) && near(tr.v, br.v, dv);
    if (!straight && !turned) return false;

    const float uMin = std::min({tl.u, tr.u, bl.u, br.u}), uMax = std::max({tl.u, tr.u, bl.u, br.u});
    const float vMin = std::min({tl.v, tr.v, bl.v, br.v}), vMax = std::max({tl.v, tr.v, bl.v, br.v});
    if (!std::isfinite(uMin) || !std::isfinite(uMax) || !std::isfinite(vMin) || !std::isfinite(vMax)) return false;
    const int x0 = std::clamp(int(std::lround(std::clamp(uMin, 0.f, 1.f) * float(_texW))), 0, _texW - 1);
    const int x1 = std::clamp(int(std::lround(std::clamp(uMax, 0.f, 1.f) * float(_texW))), x0 + 1, _texW);
    const int y0 = std::clamp(int(std::lround(std::clamp(vMin, 0.f, 1.f) * float(_pictureH))), 0, _pictureH - 1);
    const int y1 = std::clamp(int(std::lround(std::clamp(vMax, 0.f, 1.f) * float(_pictureH))), y0 + 1, _pictureH);
    const int sourceTop = std::clamp(y0 - _firstRow, 0, _texH - 1);
    const SDL_Rect source{x0, sourceTop, x1 - x0, std::clamp(y1 - _firstRow, sourceTop + 1, _texH) - sourceTop};

    // Whole pixels, rounded the same way on every shared edge: SDL would truncate position and
    // size apart, leaving gaps or double-blended seams between neighbouring quads.
    const int left = int(std::lround(minX)), right = int(std::lround(maxX));
    const int top = int(std::lround(minY)), bottom = int(std::lround(maxY));
    if (right <= left || bottom <= top) return true;
    const float w = float(right - left), h = float(bottom - top);
    SDL_FRect target{float(left), float(top), w, h};
    double angle = 0;
    int flip = SDL_FLIP_NONE;
    if (straight) {
        if (tl.u > tr.u) flip |= SDL_FLIP_HORIZONTAL;
        if (tl.v > bl.v) flip |= SDL_FLIP_VERTICAL;
    } else {
        // A quarter turn clockwise of the unturned picture sends its u down the screen and
        // its v leftwards; flips before the turn reverse those.
        angle = 90;
        target = SDL_FRect{float(left) + (w - h) / 2, float(top) + (h - w) / 2, h, w};
        if (bl.u < tl.u) flip |= SDL_FLIP_HORIZONTAL;
        if (tr.v > tl.v) flip |= SDL_FLIP_VERTICAL;
    }

    flush();
    const bool uReversed = straight ? tl.u > tr.u : tl.u > bl.u;
    const bool vReversed = straight ? tl.v > bl.v : tl.v > tr.v;
    if (_target && scaledCopy(source.x, source.x + source.w, source.y, source.y + source.h, uReversed, vReversed,
                              !straight, left, top, right, bottom, tl.rgba))
        return true;
    SDL_Texture* texture = sdlTexture();
    if (!texture) return true;
    SDL_SetTextureColorMod(texture, tl.rgba[0], tl.rgba[1], tl.rgba[2]);
    SDL_SetTextureAlphaMod(texture, tl.rgba[3]);
    SDL_RenderCopyExF(_renderer, texture, &source, &target, angle, nullptr, SDL_RendererFlip(flip));
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

bool SoftwareGeometry::scaledCopy(int s0, int s1, int t0, int t1, bool uReversed, bool vReversed, bool turned,
                                  int left, int top, int right, int bottom, const uint8_t* tint) {
    SDL_Surface* dst = _target;
    const SDL_PixelFormat* format = dst->format;
    if (format->BytesPerPixel != 4 || format->Rloss || format->Gloss || format->Bloss) return false;
    SDL_Rect clip{0, 0, dst->w, dst->h};
    if (SDL_RenderIsClipEnabled(_renderer)) {
        SDL_Rect set;
        SDL_RenderGetClipRect(_renderer, &set);
        if (!SDL_IntersectRect(&clip, &set, &clip)) return true;
    }
    const int x0 = std::max(left, clip.x), x1 = std::min(right, clip.x + clip.w);
    const int y0 = std::max(top, clip.y), y1 = std::min(bottom, clip.y + clip.h);
    if (x0 >= x1 || y0 >= y1) return true;

    // What SDL has queued lands first; our pixels go straight onto the surface after it.
    SDL_RenderFlush(_renderer);
    const uint8_t* texels = _source->pixels;
    int texturePitch = _source->pitch;
    SDL_Texture* locked = nullptr;
    if (!texels) {
        void* texturePixels = nullptr;
        if (!_texture || SDL_LockTexture(_texture, nullptr, &texturePixels, &texturePitch) != 0) return false;
        locked = _texture;
        texels = static_cast<const uint8_t*>(texturePixels);
    }
    if (SDL_MUSTLOCK(dst) && SDL_LockSurface(dst) != 0) {
        if (locked) SDL_UnlockTexture(locked);
        return false;
    }
    // Texels side by side in u are 4 bytes apart, in v a row apart.
    const int colFirst = turned ? t0 : s0, colEnd = turned ? t1 : s1, colStride = turned ? texturePitch : 4;
    const int rowFirst = turned ? s0 : t0, rowEnd = turned ? s1 : t1, rowStride = turned ? 4 : texturePitch;
    const bool colReversed = turned ? vReversed : uReversed, rowReversed = turned ? uReversed : vReversed;
    const size_t n = size_t(x1 - x0);
    _colOffset.resize(n);
    _colNext.resize(n);
    _colWeight.resize(n);
    for (size_t i = 0; i < n; ++i)
        sampleAt(x0 + int(i), left, right - left, colFirst, colEnd, colReversed, colStride, _colOffset[i], _colNext[i],
                 _colWeight[i]);

    const PixelLayout layout{format->Rshift, format->Gshift, format->Bshift, format->Ashift, format->Amask != 0};
    for (int y = y0; y < y1; ++y) {
        int rowOffset, rowNext, wy;
        sampleAt(y, top, bottom - top, rowFirst, rowEnd, rowReversed, rowStride, rowOffset, rowNext, wy);
        const uint8_t* above = texels + rowOffset;
        auto* row = static_cast<uint8_t*>(dst->pixels) + size_t(y) * size_t(dst->pitch);
        blendScaledRow(reinterpret_cast<uint32_t*>(row) + x0, n, above, above + rowNext, wy, _colOffset.data(),
                       _colNext.data(), _colWeight.data(), tint, layout);
    }
    if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
    if (locked) SDL_UnlockTexture(locked);
    return true;
}

void SoftwareGeometry::addTriangle(const Corner& p0, const Corner& p1, const Corner& p2, int depth) {
    for (const Corner* p : {&p0, &p1, &p2})
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->u) || !std::isfinite(p->v)) return;
    const double area2 = std::fabs(double(p1.x - p0.x) * (p2.y - p0.y) - double(p2.x - p0.x) * (p1.y - p0.y));
    double texel = 1;
    for (const Corner* p : {&p0, &p1, &p2})
        texel = std::max({texel, std::fabs(double(p->u) * _texW) + 1, std::fabs(double(p->v) * _pictureH) + 1});
    if (area2 * texel > kMaxAreaTimesTexel) {
        if (depth >= kMaxSplitDepth) return;
        // Halve across the longest edge so the pieces stay well shaped.
        const auto length2 = [](const Corner& a, const Corner& b) {
            return double(a.x - b.x) * (a.x - b.x) + double(a.y - b.y) * (a.y - b.y);
        };
        const double e01 = length2(p0, p1), e12 = length2(p1, p2), e20 = length2(p2, p0);
        const Corner *a = &p0, *b = &p1, *opposite = &p2;
        if (e12 >= e01 && e12 >= e20) {
            a = &p1;
            b = &p2;
            opposite = &p0;
        } else if (e20 >= e01 && e20 >= e12) {
            a = &p2;
            b = &p0;
            opposite = &p1;
        }
        Corner mid{(a->x + b->x) / 2, (a->y + b->y) / 2, (a->u + b->u) / 2, (a->v + b->v) / 2, {}};
        for (int k = 0; k < 4; ++k) mid.rgba[k] = uint8_t((a->rgba[k] + b->rgba[k] + 1) / 2);
        addTriangle(*a, mid, *opposite, depth + 1);
        addTriangle(mid, *b, *opposite, depth + 1);
        return;
    }
    // SDL would turn two such pieces that make up a rectangle back into one copy of its own,
    // which mishandles turned frames: a piece with two edges along the axes goes alone.
    const auto axisEdges = [](const Corner& a, const Corner& b) { return int(a.x == b.x || a.y == b.y); };
    const bool alone = axisEdges(p0, p1) + axisEdges(p1, p2) + axisEdges(p2, p0) >= 2;
    if (alone) flush();
    for (const Corner* p : {&p0, &p1, &p2}) {
        _xyOut.insert(_xyOut.end(), {p->x, p->y});
        _uvOut.insert(_uvOut.end(), {p->u, textureV(p->v)});
        _rgbaOut.insert(_rgbaOut.end(), p->rgba, p->rgba + 4);
    }
    if (alone) flush();
}

// The blitter takes each corner's texel row as the whole part of v times the texture's
// height; this v gives the row the whole picture would have given, moved up to the texture.
float SoftwareGeometry::textureV(float v) const {
    // Out of range it is refused whichever texture it samples.
    if ((_firstRow == 0 && _texH == _pictureH) || !(v >= 0 && v <= 1)) return v;
    const int row = std::clamp(int(v * float(_pictureH)) - _firstRow, 0, _texH - 1);
    return (float(row) + 0.5f) / float(_texH);
}

SDL_Texture* SoftwareGeometry::sdlTexture() {
    if (!_texture && _source && _source->makeTexture) _texture = _source->makeTexture();
    return _texture;
}

void SoftwareGeometry::flush() {
    if (_xyOut.empty()) return;
    constexpr int kStride2 = int(sizeof(float) * 2), kStride4 = 4;
    if (SDL_Texture* texture = sdlTexture())
        SDL_RenderGeometryRaw(_renderer, texture, _xyOut.data(), kStride2,
                              reinterpret_cast<const SDL_Color*>(_rgbaOut.data()), kStride4, _uvOut.data(), kStride2,
                              int(_xyOut.size() / 2), nullptr, 0, 0);
    _xyOut.clear();
    _uvOut.clear();
    _rgbaOut.clear();
}

}  // namespace qe
