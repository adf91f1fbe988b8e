/*
 * Turns an SDL surface into a PNG on disk, and draws the running scene offscreen to get such a
 * surface. saveScreenshot borrows the director: it swaps in a temporary renderer and, if sizes
 * differ, another frame size, draws, then puts both back. writePngFile encodes before it opens the
 * file, so a failed encode leaves an existing file untouched.
 */
#include "engine/backend/sdl/Screenshot.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/backend/sdl/PngEncoder.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

namespace qe {

namespace {

// The surface's pixels as PNG bytes.
bool encodeSurface(SDL_Surface* surface, std::vector<uint8_t>& bytes) {
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    const bool ok = encodePng(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch, bytes);
    // Frees the converted copy but not the caller's own surface, which is encoded in place when
    // its bytes already run R, G, B, A.
    if (rgba != surface) SDL_FreeSurface(rgba);
    return ok;
}

}  // namespace

bool writePngFile(SDL_Surface* surface, const std::string& file) {
    std::vector<uint8_t> bytes;
    if (!surface || !encodeSurface(surface, bytes)) return false;

    std::error_code ec;
    // Asked before fopen, because "wb" creates the file.
    const bool existed = std::filesystem::exists(file, ec);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // The call stands left of && so that it runs even after a failed write; likewise fclose below,
    // which must release the file.
    ok = std::fflush(out) == 0 && ok;
    ok = std::fclose(out) == 0 && ok;
    // A cut-off picture we made is no use to anyone; what was there before is not ours.
    if (!ok && !existed && std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
    return ok;
}

bool saveScreenshot(const std::string& file, Size framePixels) {
    Director* director = Director::getInstance();
    if (!director->getRunningScene()) return false;
    const int w = int(std::lround(framePixels.width)), h = int(std::lround(framePixels.height));
    if (w <= 0 || h <= 0) return false;

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
    if (!software) {
        SDL_FreeSurface(surface);
        return false;
    }

    const Size oldFrame = director->getFrameSize();
    Renderer* oldRenderer = director->getRenderer();
    const bool resized = oldFrame != framePixels;
    if (resized) director->setFrameSize(framePixels.width, framePixels.height);
    bool ok = false;
    {
        // The block ends this wrapper's life before the SDL renderer it draws with is destroyed.
        SdlRenderer renderer(software, surface);
        director->setRenderer(&renderer);
        renderer.prepareTextures(director->getRunningScene());
        renderer.beginFrame();
        director->drawScene();
        // SDL may queue draw commands; presenting carries them out, so the surface holds the
        // picture before it is encoded.
        SDL_RenderPresent(software);
        director->setRenderer(oldRenderer);
        ok = writePngFile(surface, file);
    }
    if (resized) director->setFrameSize(oldFrame.width, oldFrame.height);
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace qe
