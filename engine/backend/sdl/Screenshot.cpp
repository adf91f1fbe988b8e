#include "engine/backend/sdl/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

namespace qe {

namespace {

// An SDL stream that appends whatever is written to a string.
size_t appendToString(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    static_cast<std::string*>(stream->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
}

}  // namespace

bool writePngFile(SDL_Surface* surface, const std::string& file) {
    std::string bytes;
    SDL_RWops* memory = SDL_AllocRW();
    if (!memory) return false;
    memory->type = SDL_RWOPS_UNKNOWN;
    memory->hidden.unknown.data1 = &bytes;
    memory->write = appendToString;
    const bool encoded = IMG_SavePNG_RW(surface, memory, 0) == 0;
    SDL_FreeRW(memory);
    if (!encoded || bytes.empty()) return false;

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
