/*
 * Loads a picture, converts it to RGBA32 so that halveIcon can rely on four bytes per pixel with
 * alpha last, then halves it until its width fits. Each step frees the surface it replaces, so one
 * surface reaches the caller.
 */
#include "engine/backend/sdl/WindowIcon.h"

#include <SDL.h>
#include <SDL_image.h>

namespace qe {

SDL_Surface* halveIcon(SDL_Surface* rgba) {
    // An odd last row or column is dropped: 5 pixels become 2.
    const int w = rgba->w / 2, h = rgba->h / 2;
    if (w < 1 || h < 1) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    const auto* src = static_cast<const Uint8*>(rgba->pixels);
    auto* dst = static_cast<Uint8*>(out->pixels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned sum[3] = {0, 0, 0}, alpha = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const Uint8* p = src + (2 * y + dy) * rgba->pitch + (2 * x + dx) * 4;
                    // Transparent pixels carry no colour: weighting by alpha keeps the edge
                    // from darkening.
                    for (int c = 0; c < 3; ++c) sum[c] += unsigned(p[c]) * p[3];
                    alpha += p[3];
                }
            }
            Uint8* q = dst + y * out->pitch + x * 4;
            // Both divisions round to nearest. One opaque pixel of value 200 beside three
            // transparent ones keeps 200, with alpha (255 + 2) / 4 = 64.
            for (int c = 0; c < 3; ++c) q[c] = Uint8(alpha ? (sum[c] + alpha / 2) / alpha : 0);
            q[3] = Uint8((alpha + 2) / 4);
        }
    }
    return out;
}

SDL_Surface* loadWindowIcon(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* icon = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    while (icon && icon->w > kLargestIconSide) {
        SDL_Surface* half = halveIcon(icon);
        // A failed halving keeps the larger icon rather than none.
        if (!half) break;
        SDL_FreeSurface(icon);
        icon = half;
    }
    return icon;
}

}  // namespace qe
