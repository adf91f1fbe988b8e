#include "engine/backend/sdl/Screenshot.h"

#include <SDL.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

namespace qe {

namespace {

// The surface's pixels as PNG bytes. Encoded for speed rather than size (a screenshot of a
// full screen writes in a fifth of the time for a file a quarter larger).
bool encodePng(SDL_Surface* surface, std::string& bytes) {
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(rgba->w);
    image.height = png_uint_32(rgba->h);
    image.format = PNG_FORMAT_RGBA;
    image.flags = PNG_IMAGE_FLAG_FAST;
    png_alloc_size_t size = 0;
    bool ok = png_image_write_get_memory_size(image, size, 0, rgba->pixels, rgba->pitch, nullptr) && size > 0;
    if (ok) {
        bytes.resize(size);
        ok = png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba->pixels, rgba->pitch, nullptr);
        bytes.resize(ok ? size : 0);
    }
    if (rgba != surface) SDL_FreeSurface(rgba);
    return ok && !bytes.empty();
}

}  // namespace

bool writePngFile(SDL_Surface* surface, const std::string& file) {
    std::string bytes;
    if (!surface || !encodePng(surface, bytes)) return false;

    std::error_code ec;
    const bool existed = std::filesystem::exists(file, ec);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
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
        SdlRenderer renderer(software);
        director->setRenderer(&renderer);
        renderer.prepareTextures(director->getRunningScene());
        renderer.beginFrame();
        director->drawScene();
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
