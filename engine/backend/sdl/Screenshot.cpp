#include "engine/backend/sdl/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

namespace qe {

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
        ok = IMG_SavePNG(surface, file.c_str()) == 0;
    }
    if (resized) director->setFrameSize(oldFrame.width, oldFrame.height);
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace qe
