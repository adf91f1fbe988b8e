#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Color.h"
#include "engine/runtime/Director.h"

namespace qe {

inline std::ostream& operator<<(std::ostream& out, const Color4B& c) {
    return out << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

// Close enough after rounding in the blender: each colour channel within `tolerance`.
inline ::testing::AssertionResult sameColor(const Color4B& got, const Color4B& want, int tolerance = 4) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

// An offscreen RGBA surface with a software SDL renderer and our SdlRenderer on top; the
// director's frame size is set to the surface size. Pixels are read from the top-left.
class SoftwareCanvas {
public:
    SoftwareCanvas(int width, int height) {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        _sdl = SDL_CreateSoftwareRenderer(_surface);
        Director::getInstance()->setFrameSize(float(width), float(height));
        _renderer = std::make_unique<SdlRenderer>(_sdl, _surface);
        Director::getInstance()->setRenderer(_renderer.get());
    }
    ~SoftwareCanvas() {
        Director::getInstance()->setRenderer(nullptr);
        _renderer.reset();
        SDL_DestroyRenderer(_sdl);
        SDL_FreeSurface(_surface);
    }
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    // Draws the director's running scene once.
    void drawScene() {
        _renderer->beginFrame();
        Director::getInstance()->drawScene();
        SDL_RenderPresent(_sdl);
    }
    Color4B at(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch;
        const Uint8* p = row + x * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    }
    SdlRenderer& renderer() { return *_renderer; }
    SDL_Renderer* sdl() { return _sdl; }

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
};

}  // namespace qe
